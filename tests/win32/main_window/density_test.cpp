// The main window moved to a monitor of another density: Windows asks its size there, then
// hands it the suggested rectangle with WM_DPICHANGED.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/main_window/form1.h"
#include "platform/base/dpi_scale.h"
#include "platform/win32/windows/win32_dpi.h"
#include "tests/unit/fakes.h"
#include "tests/win32/child_rect.h"
#include "tests/win32/client_picture.h"
#include "tests/win32/icon_image.h"
#include "tests/win32/main_window/players_record.h"
#include "tests/win32/sent_messages.h"
#include "tests/win32/test_queue.h"

namespace {

class MainWindowDensity : public testing::Test {
protected:
  MainWindowDensity() {
    form = std::make_unique<TForm1>(system, windows, THostSystem::kWindows, TFormStart{}, players.record);
    form->Show(SW_SHOWNORMAL);
  }
  void TearDown() override {
    form.reset();
    DrainMessages();
  }

  HWND Window() const { return form->Handle(); }
  HWND Item(int id) const { return GetDlgItem(Window(), id); }

  SIZE AskedSize(int dpi) const {
    SIZE size{};
    EXPECT_TRUE(SendMessageW(Window(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size))) << dpi;
    return size;
  }

  // As Windows sends it: the size asked before, at another place.
  RECT MoveToDensity(int dpi) {
    RECT frame;
    GetWindowRect(Window(), &frame);
    const SIZE size = AskedSize(dpi);
    const RECT suggested{frame.left + 37, frame.top + 21, frame.left + 37 + size.cx,
                         frame.top + 21 + size.cy};
    SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
  }

  // The controls' places, the fonts, glyphs and icons of the density.
  void ExpectLaidOutAt(int dpi) const {
    LOGFONTW expectedFont{};
    GetObjectW(CreateMessageFont(dpi).Get(), sizeof expectedFont, &expectedFont);
    for (const TControlLayout *control : kForm1Layout.Controls()) {
      SCOPED_TRACE(control->id);
      const RECT rect = ChildRect(Item(control->id));
      const TBounds expected = ScaleToDpi(control->bounds, dpi);
      EXPECT_EQ(rect.left, expected.left);
      EXPECT_EQ(rect.top, expected.top);
      EXPECT_EQ(rect.right - rect.left, expected.width);
      EXPECT_EQ(rect.bottom - rect.top, expected.height);
      if (const auto font = reinterpret_cast<HFONT>(SendMessageW(Item(control->id), WM_GETFONT, 0, 0))) {
        LOGFONTW face{};
        GetObjectW(font, sizeof face, &face);
        EXPECT_EQ(face.lfHeight, expectedFont.lfHeight);
      }
    }
    for (const int button : {kBitBtn1Id, kBitBtn2Id})
      EXPECT_EQ(ButtonGlyphSize(Item(button)), MulDiv(16, dpi, USER_DEFAULT_SCREEN_DPI)) << button;
    EXPECT_EQ(WindowIconSize(Window(), ICON_BIG), SystemMetricForDpi(SM_CXICON, dpi));
    EXPECT_EQ(WindowIconSize(Window(), ICON_SMALL), SystemMetricForDpi(SM_CXSMICON, dpi));
  }

  TFakeSystem system;

  TPlayersRecord players{system};
  TFakeWindows windows;
  std::unique_ptr<TForm1> form;
};

// Made at its density, centred on the primary monitor's work area, with nothing left to lay out.
TEST_F(MainWindowDensity, StartsLaidOutAtItsDensityInTheMiddleOfTheScreen) {
  RECT frame;
  GetWindowRect(Window(), &frame);
  const SIZE size = AskedSize(form->Dpi());
  EXPECT_EQ(frame.right - frame.left, size.cx);
  EXPECT_EQ(frame.bottom - frame.top, size.cy);
  RECT workArea;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  EXPECT_LE(std::abs((frame.left - workArea.left) - (workArea.right - frame.right)), 1);
  EXPECT_LE(std::abs((frame.top - workArea.top) - (workArea.bottom - frame.bottom)), 1);
  ExpectLaidOutAt(form->Dpi());
}

// Windows' suggested rectangle is then exactly the design size at the new density.
TEST_F(MainWindowDensity, AnswersItsDesignSizeForANewDensity) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(Window(), GWL_STYLE)),
              exStyle = static_cast<DWORD>(GetWindowLongW(Window(), GWL_EXSTYLE));
  for (const int dpi : {96, 120, 144, 192, 288}) {
    const SIZE expected =
        WindowSizeAt(kForm1Layout.clientWidth, kForm1Layout.clientHeight, style, exStyle, dpi);
    const SIZE size = AskedSize(dpi);
    EXPECT_EQ(size.cx, expected.cx) << dpi;
    EXPECT_EQ(size.cy, expected.cy) << dpi;
  }
}

struct TDensityChange {
  const char *name;
  int percent; // of the density at the start
};

void PrintTo(const TDensityChange &change, std::ostream *out) { *out << change.name; }

class MainWindowDensityChange : public MainWindowDensity,
                                public testing::WithParamInterface<TDensityChange> {};

// One move and size to the suggested rectangle, then the controls, fonts, glyphs and icons of
// the new density.
TEST_P(MainWindowDensityChange, TakesTheSuggestedRectangleInOneStepAndScalesTheRest) {
  const int dpi = MulDiv(form->Dpi(), GetParam().percent, 100);
  RECT suggested{};
  EXPECT_EQ(CountSent(Window(), WM_WINDOWPOSCHANGED, [&] { suggested = MoveToDensity(dpi); }), 1);
  RECT frame;
  GetWindowRect(Window(), &frame);
  EXPECT_TRUE(EqualRect(&frame, &suggested))
      << frame.left << "," << frame.top << " " << frame.right - frame.left << "x" << frame.bottom - frame.top;
  EXPECT_EQ(form->Dpi(), dpi);
  ExpectLaidOutAt(dpi);
}

INSTANTIATE_TEST_SUITE_P(Densities, MainWindowDensityChange,
                         testing::Values(TDensityChange{"Same", 100}, TDensityChange{"Doubled", 200},
                                         TDensityChange{"OneAndAHalf", 150}, TDensityChange{"Halved", 50}),
                         [](const auto &info) { return std::string(info.param.name); });

// Every visible control is drawn again whole: one that only grew would keep its old picture
// where it was.
TEST_F(MainWindowDensity, EveryChildIsRedrawnWhole) {
  RedrawWindow(Window(), nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
  MoveToDensity(form->Dpi() * 2);
  for (const TControlLayout *control : kForm1Layout.Controls()) {
    if (!control->visible)
      continue;
    SCOPED_TRACE(control->id);
    const HWND child = Item(control->id);
    RECT client;
    GetClientRect(child, &client);
    const HRGN whole = CreateRectRgnIndirect(&client), update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetUpdateRgn(child, update, FALSE), NULLREGION);
    EXPECT_TRUE(EqualRgn(update, whole));
    DeleteObject(whole);
    DeleteObject(update);
  }
}

std::uint32_t RgbOf(COLORREF colour) {
  return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}

// The program's own controls draw at the density the window was told, not the one it started at.
TEST_F(MainWindowDensity, OwnControlsDrawAtTheNewDensity) {
  const int before = form->Dpi(), after = 2 * before;
  const auto glyphScale = [](int dpi) { return std::max(1, dpi / USER_DEFAULT_SCREEN_DPI); };
  const auto glyphWidth = [&] {
    const RECT extent =
        TClientPicture(Item(kSpeedButton1Id)).ExtentOnGround(RgbOf(GetSysColor(COLOR_BTNFACE)));
    return extent.right - extent.left;
  };
  const int widthBefore = glyphWidth();
  ASSERT_GT(widthBefore, 0);
  MoveToDensity(after);
  EXPECT_EQ(glyphWidth(), widthBefore / glyphScale(before) * glyphScale(after)) << "folder glyph";

  // The banner's border is a pixel at the design density, scaled.
  const int border = std::max(ScaleToDpi(kForm1Layout.banner.borderWidth, after), 1);
  const TClientPicture banner(Item(kBCButton1Id));
  EXPECT_EQ(banner.At(border - 1, border - 1), 0x181818u);
  EXPECT_NE(banner.At(border, border), 0x181818u);
}

} // namespace
