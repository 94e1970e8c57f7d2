#include <gtest/gtest.h>

#include "app/main_window/button_theme.h"

namespace {

// Every role its own colour, channels unlike each other, so that a role taken for another shows.
constexpr TSystemColours kColours{.face = {0x10, 0x20, 0x30},
                                  .text = {0xF0, 0xE0, 0xD0},
                                  .highlight = {0x30, 0x60, 0x90},
                                  .highlightText = {0x01, 0x02, 0x03},
                                  .grayText = {0x80, 0x70, 0x60}};

TEST(HighContrastLook, ThemesPushButtonColoursPerStateAndEnabling) {
  const struct {
    TButtonState state;
    bool enabled;
    TRgb face, text, border;
  } cases[] = {
      {TButtonState::normal, true, kColours.face, kColours.text, kColours.text},
      {TButtonState::hover, true, kColours.highlight, kColours.highlightText, kColours.text},
      {TButtonState::pressed, true, kColours.highlight, kColours.highlightText, kColours.text},
      {TButtonState::normal, false, kColours.face, kColours.grayText, kColours.grayText},
      // Disabled while Space is held: it no longer looks active.
      {TButtonState::pressed, false, kColours.face, kColours.grayText, kColours.grayText},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << ", enabled " << c.enabled);
    const TFlatLook look = HighContrastLook(kColours, c.state, c.enabled);
    EXPECT_EQ(look.face, c.face);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.border, c.border);
  }
}

} // namespace
