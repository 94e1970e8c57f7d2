#include <gtest/gtest.h>

#include "command_line.h"
#include "exit_code.h"

namespace {

// What launchers read: Inno Setup's meanings where they fit.
TEST(ExitCodeOf, GivesEachOutcomeItsDocumentedCode) {
  const struct {
    TRunOutcome outcome;
    int code;
    const wchar_t *switchesText; // how the /? box tells it
  } cases[] = {
      {TRunOutcome::kInstalled, 0, L" 0 installed;"},
      {TRunOutcome::kNothingDone, 2, L" 2 nothing done;"},
      {TRunOutcome::kFailed, 4, L" 4 failed during the install;"},
      {TRunOutcome::kEnded, 5, L" 5 ended by the user or by log-off;"},
      {TRunOutcome::kNoDesktopUser, 10, L" 10 no user signed in"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ExitCodeOf(c.outcome), c.code) << static_cast<int>(c.outcome);
    EXPECT_NE(kSwitchesText.find(c.switchesText), std::wstring_view::npos) << static_cast<int>(c.outcome);
  }
}

} // namespace
