// High contrast, focus rectangles and the names screen readers give the main window's controls.
#include <windows.h>

#include <initguid.h> // IID_IAccessible

#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/main_window/banner_button.h"
#include "app/main_window/form1.h"
#include "app/main_window/speed_button.h"
#include "app/resource_ids.h"
#include "platform/base/dpi_scale.h"
#include "platform/win32/windows/win32_application.h"
#include "platform/win32/windows/win32_dpi.h"
#include "platform/win32/windows/win32_message_loop.h"
#include "tests/unit/fakes.h"
#include "tests/win32/client_picture.h"
#include "tests/win32/main_window/players_record.h"
#include "tests/win32/test_queue.h"

namespace {

// A colour as the pictures hold it: 0x00RRGGBB.
std::uint32_t Pixel(COLORREF colour) {
  return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}
std::uint32_t Pixel(TRgb colour) { return Pixel(RGB(colour.r, colour.g, colour.b)); }

// The designed colours that the tests look for.
constexpr std::uint32_t kBannerBorder = 0x181818, kBannerNormal = 0x686868, kBannerHover = 0x767676,
                        kBannerPressed = 0x5C5C5C, kBannerCaption = 0xFFFFFF;
// The folder's fill in the browse glyph: normal, and its disabled grey.
constexpr std::uint32_t kGlyphFill = 0xF5C83C, kGlyphFillDisabled = 0xC0C0C0;

// Colours unlike any system's, every role its own and channels unlike each other, so that a
// role taken for another or red and blue swapped show.
constexpr TSystemColours kColours{.face = {0x1E, 0x3C, 0x5A},
                                  .text = {0xF0, 0xE0, 0xD0},
                                  .highlight = {0x5A, 0x78, 0x3C},
                                  .highlightText = {0x0A, 0x14, 0x28},
                                  .grayText = {0x8C, 0x78, 0x64}};
constexpr TButtonTheme kDesignTheme{false, kColours}, kHighContrastTheme{true, kColours};

// The theme the buttons made by TTestButtons read.
TButtonTheme testTheme = kDesignTheme;
TButtonTheme TestTheme() { return testTheme; }

class THostWindow final : public TWin32Window {
public:
  THostWindow() {
    CreateNativeWindow(L"AccessibilityTestHost", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, L"Host", 100, 100, 900,
                       300, nullptr);
  }
};

// A banner and a browse button at their designed sizes, reading the test's theme.
class TTestButtons {
public:
  explicit TTestButtons(HWND host) {
    banner_.Create(host, kForm1Layout.BCButton1);
    browse_.Create(host, kForm1Layout.SpeedButton1, IDB_FOLDER_GLYPH);
    for (const TControlLayout *layout : {&kForm1Layout.BCButton1, &kForm1Layout.SpeedButton1}) {
      const TBounds &b = layout->bounds;
      SetWindowPos(GetDlgItem(host, layout->id), nullptr, ScaleToDpi(b.left - 150, Dpi()),
                   ScaleToDpi(b.top, Dpi()), ScaleToDpi(b.width, Dpi()), ScaleToDpi(b.height, Dpi()),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  HWND Banner() const { return banner_.Handle(); }
  HWND Browse() const { return browse_.Handle(); }
  int Dpi() const { return DpiForWindow(banner_.Handle()); }

private:
  TBannerButton banner_{kForm1Layout.banner, TestTheme};
  TSpeedButton browse_{TestTheme};
};

// The width of a one-pixel design line at the density, as the buttons draw it.
int LineWidth(int dpi) { return std::max(ScaleToDpi(1, dpi), 1); }

// A point of the banner's face: under the border and light line, above the caption and any
// focus rectangle.
std::uint32_t BannerFace(const TClientPicture &picture, int dpi) {
  return picture.At(picture.Width() / 2, 2 * LineWidth(dpi));
}
// A point of the browse button's face: inside its border or edge, outside the glyph.
std::uint32_t BrowseFace(const TClientPicture &picture, int dpi) {
  return picture.At(LineWidth(dpi), LineWidth(dpi));
}

int CountOf(const TClientPicture &picture, std::uint32_t colour) {
  int count = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      count += picture.At(x, y) == colour;
  return count;
}

// The focus rectangle's dots in the colour along its top edge, inset pixels in.
int FocusDots(HWND button, int inset, std::uint32_t colour) {
  const TClientPicture picture(button);
  int dots = 0;
  for (int x = inset; x < picture.Width() - inset; ++x)
    dots += picture.At(x, inset) == colour;
  return dots;
}
// Every other pixel of that edge.
int FullFocusEdge(HWND button, int inset) {
  RECT client;
  GetClientRect(button, &client);
  return (client.right - 2 * inset) / 2;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// How close the picture comes to a colour: the least, over its pixels, of the largest channel
// difference. Smoothed text rarely hits its colour exactly.
int NearestDistance(const TClientPicture &picture, std::uint32_t colour) {
  int nearest = 255;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      int distance = 0;
      for (const int shift : {0, 8, 16})
        distance = std::max(distance, std::abs(Channel(picture.At(x, y), shift) - Channel(colour, shift)));
      nearest = std::min(nearest, distance);
    }
  return nearest;
}

// Whether every pixel inside the border lies between two colours in each channel: a flat face
// with text, and nothing else (no gradient, light line or shadow).
bool OnlyBlendsOf(const TClientPicture &picture, int border, std::uint32_t a, std::uint32_t b) {
  for (int y = border; y < picture.Height() - border; ++y)
    for (int x = border; x < picture.Width() - border; ++x)
      for (const int shift : {0, 8, 16}) {
        const int channel = Channel(picture.At(x, y), shift);
        if (channel < std::min(Channel(a, shift), Channel(b, shift)) ||
            channel > std::max(Channel(a, shift), Channel(b, shift)))
          return false;
      }
  return true;
}

enum class TSetup { normal, hover, pressed, disabled };

const char *NameOf(TSetup setup) {
  const char *names[] = {"normal", "hover", "pressed", "disabled"};
  return names[static_cast<int>(setup)];
}

// Puts a drawn button into the state by the messages the user's mouse and keyboard send.
void Apply(TSetup setup, HWND button) {
  switch (setup) {
  case TSetup::normal:
    break;
  case TSetup::hover:
    SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    break;
  case TSetup::pressed:
    SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
    break;
  case TSetup::disabled:
    EnableWindow(button, FALSE);
    break;
  }
}

// The buttons of each case are made in one window for the whole test: Wine takes seconds to
// destroy a shown top-level window.
class DrawnButtonTest : public testing::Test {
protected:
  DrawnButtonTest() {
    SetCursorPos(0, 0); // the real mouse stays away; the tests move it by messages
    SetForegroundWindow(host->Handle());
  }
  void TearDown() override {
    testTheme = kDesignTheme;
    host.reset();
    DrainMessages();
  }
  HWND Host() const { return host->Handle(); }

  // The focus put on the button and keyboard cues shown or hidden, as the dialog keys do.
  bool Focus(HWND button, bool cuesShown) const {
    SetFocus(button);
    SendMessageW(Host(), WM_CHANGEUISTATE, MAKEWPARAM(cuesShown ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS), 0);
    return GetFocus() == button;
  }

  std::unique_ptr<THostWindow> host = std::make_unique<THostWindow>();
};

TEST_F(DrawnButtonTest, EachStateInEachThemeHasItsColours) {
  const std::uint32_t face = Pixel(kColours.face), text = Pixel(kColours.text),
                      highlight = Pixel(kColours.highlight), highlightText = Pixel(kColours.highlightText),
                      grayText = Pixel(kColours.grayText);
  const struct {
    bool highContrast;
    TSetup setup;
    std::uint32_t bannerFace, bannerBorder, caption, browseFace;
  } cases[] = {
      {false, TSetup::normal, kBannerNormal, kBannerBorder, kBannerCaption, face},
      {false, TSetup::hover, kBannerHover, kBannerBorder, kBannerCaption, face},
      {false, TSetup::pressed, kBannerPressed, kBannerBorder, kBannerCaption, face},
      {false, TSetup::disabled, kBannerNormal, kBannerBorder, 0xB4B4B4, face},
      {true, TSetup::normal, face, text, text, face},
      {true, TSetup::hover, highlight, text, highlightText, highlight},
      {true, TSetup::pressed, highlight, text, highlightText, highlight},
      {true, TSetup::disabled, face, grayText, grayText, face},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.highContrast ? "high contrast, " : "design, ") << NameOf(c.setup));
    testTheme = c.highContrast ? kHighContrastTheme : kDesignTheme;
    const TTestButtons buttons(Host());
    Apply(c.setup, buttons.Banner());
    Apply(c.setup, buttons.Browse());

    const TClientPicture banner(buttons.Banner());
    EXPECT_EQ(BannerFace(banner, buttons.Dpi()), c.bannerFace);
    EXPECT_EQ(banner.At(0, 0), c.bannerBorder);
    EXPECT_EQ(banner.At(banner.Width() - 1, banner.Height() - 1), c.bannerBorder);
    EXPECT_LE(NearestDistance(banner, c.caption), 0x30) << "the caption's colour";
    if (c.highContrast) {
      EXPECT_TRUE(OnlyBlendsOf(banner, LineWidth(buttons.Dpi()), c.bannerFace, c.caption))
          << "a flat face and the caption, no gradient, light line or shadow";
    }

    const TClientPicture browse(buttons.Browse());
    EXPECT_EQ(BrowseFace(browse, buttons.Dpi()), c.browseFace);
    if (c.highContrast) {
      EXPECT_EQ(browse.At(0, 0), c.bannerBorder) << "a border in the theme's text colour";
      EXPECT_EQ(browse.At(browse.Width() - 1, browse.Height() - 1), c.bannerBorder);
    }
    EXPECT_GT(CountOf(browse, c.setup == TSetup::disabled ? kGlyphFillDisabled : kGlyphFill), 0)
        << "the glyph in its own colours";
  }
}

// The messages by which the system tells of a new theme.
const struct {
  const char *name;
  UINT message;
  WPARAM wParam;
} kThemeChanges[] = {{"WM_SETTINGCHANGE SPI_SETHIGHCONTRAST", WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
                     {"WM_SYSCOLORCHANGE", WM_SYSCOLORCHANGE, 0}};

// The system tells only top-level windows; whoever passes a change on, the buttons take it.
TEST_F(DrawnButtonTest, ThemeIsReadAgainWhenTheSystemSaysItChanged) {
  const std::uint32_t face = Pixel(kColours.face);
  for (const auto &change : kThemeChanges) {
    SCOPED_TRACE(change.name);
    testTheme = kDesignTheme;
    const TTestButtons buttons(Host());
    const auto tell = [&](const TButtonTheme &theme) {
      testTheme = theme;
      SendMessageW(buttons.Banner(), change.message, change.wParam, 0);
      SendMessageW(buttons.Browse(), change.message, change.wParam, 0);
    };
    tell(kHighContrastTheme);
    EXPECT_EQ(BannerFace(TClientPicture(buttons.Banner()), buttons.Dpi()), face) << "high contrast on";
    const TClientPicture browse(buttons.Browse());
    EXPECT_EQ(browse.At(0, 0), Pixel(kColours.text)) << "high contrast on: a border";
    tell(kDesignTheme);
    EXPECT_EQ(BannerFace(TClientPicture(buttons.Banner()), buttons.Dpi()), kBannerNormal) << "off again";
    EXPECT_EQ(TClientPicture(buttons.Browse()).At(0, 0), face) << "off again: flat, no border";
  }
}

// A focus rectangle when the keyboard has been used, dotted in the caption's colour, which the
// design or the theme sets off from the face.
TEST_F(DrawnButtonTest, FocusRectangleShowsWithKeyboardCuesInEitherTheme) {
  const struct {
    const char *name;
    bool banner;
    int inset;
    std::uint32_t designColour;
  } kinds[] = {{"banner", true, 4, kBannerCaption}, {"browse", false, 3, Pixel(kColours.text)}};
  for (const TButtonTheme &theme : {kDesignTheme, kHighContrastTheme})
    for (const auto &kind : kinds) {
      SCOPED_TRACE(testing::Message() << (theme.highContrast ? "high contrast, " : "design, ") << kind.name);
      testTheme = theme;
      const TTestButtons buttons(Host());
      const HWND button = kind.banner ? buttons.Banner() : buttons.Browse();
      if (!Focus(button, true))
        GTEST_SKIP() << "the test process cannot take the keyboard focus here";
      const std::uint32_t colour = theme.highContrast ? Pixel(kColours.text) : kind.designColour;
      const int inset = ScaleToDpi(kind.inset, buttons.Dpi());
      EXPECT_GE(FocusDots(button, inset, colour), FullFocusEdge(button, inset));
    }
}

TEST_F(DrawnButtonTest, NoFocusRectangleWhileKeyboardCuesAreHidden) {
  testTheme = kHighContrastTheme;
  const TTestButtons buttons(Host());
  for (const HWND button : {buttons.Banner(), buttons.Browse()}) {
    if (!Focus(button, false))
      GTEST_SKIP() << "the test process cannot take the keyboard focus here";
    if (!(SendMessageW(button, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) && RunningOnWine())
      GTEST_SKIP() << "known to differ under Wine: it keeps no keyboard cue state (WM_QUERYUISTATE is 0)";
    EXPECT_EQ(FocusDots(button, ScaleToDpi(3, buttons.Dpi()), Pixel(kColours.text)), 0);
    EXPECT_EQ(FocusDots(button, ScaleToDpi(4, buttons.Dpi()), Pixel(kColours.text)), 0);
  }
}

// The main window over the fakes, as in main_window_test.cpp.
class MainWindowAccessibilityTest : public testing::Test {
protected:
  MainWindowAccessibilityTest() {
    SetCursorPos(0, 0);
    form = std::make_unique<TForm1>(system, windows, THostSystem::kWindows, TFormStart{}, players.record);
    form->Show(SW_SHOWNORMAL);
    SetForegroundWindow(form->Handle());
  }
  ~MainWindowAccessibilityTest() override {
    form.reset();
    DrainMessages();
  }
  HWND Item(int id) const { return GetDlgItem(form->Handle(), id); }
  int Dpi() const { return DpiForWindow(form->Handle()); }

  const TComApartment com;
  TFakeSystem system;
  TPlayersRecord players{system};
  TFakeWindows windows;
  std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowAccessibilityTest, ThemeChangesReachTheDrawnButtons) {
  for (const auto &change : kThemeChanges)
    for (const int id : {kBCButton1Id, kSpeedButton1Id}) {
      SCOPED_TRACE(testing::Message() << change.name << " to " << id);
      UpdateWindow(form->Handle());
      ValidateRect(Item(id), nullptr);
      SendMessageW(form->Handle(), change.message, change.wParam, 0);
      EXPECT_TRUE(GetUpdateRect(Item(id), nullptr, FALSE)) << "to be drawn again";
    }
}

// Restores the system's button face however the test ends.
class TButtonFaceColour {
public:
  TButtonFaceColour() : saved_(GetSysColor(COLOR_BTNFACE)) {}
  TButtonFaceColour(const TButtonFaceColour &) = delete;
  TButtonFaceColour &operator=(const TButtonFaceColour &) = delete;
  ~TButtonFaceColour() { Set(saved_); }
  bool Set(COLORREF colour) {
    const int element = COLOR_BTNFACE;
    return SetSysColors(1, &element, &colour);
  }

private:
  COLORREF saved_;
};

TEST_F(MainWindowAccessibilityTest, ChangedSystemColoursReachTheBrowseButton) {
  const HWND browse = Item(kSpeedButton1Id);
  const COLORREF changed = RGB(0x5A, 0x3C, 0x1E);
  TButtonFaceColour face;
  ASSERT_NE(BrowseFace(TClientPicture(browse), Dpi()), Pixel(changed));
  if (!face.Set(changed))
    GTEST_SKIP() << "the system colours cannot be changed here (error " << GetLastError() << ")";
  EXPECT_EQ(BrowseFace(TClientPicture(browse), Dpi()), Pixel(changed));
}

// Turns the system's high-contrast setting on or off; the setting the test found is restored
// however it ends.
class THighContrastSetting {
public:
  THighContrastSetting() {
    saved_.cbSize = sizeof saved_;
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof saved_, &saved_, 0);
    if (saved_.lpszDefaultScheme)
      scheme_ = saved_.lpszDefaultScheme;
  }
  THighContrastSetting(const THighContrastSetting &) = delete;
  THighContrastSetting &operator=(const THighContrastSetting &) = delete;
  ~THighContrastSetting() {
    if (!changed_)
      return;
    HIGHCONTRASTW restored = saved_;
    restored.lpszDefaultScheme = saved_.lpszDefaultScheme ? scheme_.data() : nullptr;
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof restored, &restored, SPIF_SENDCHANGE);
  }
  bool Set(bool on) {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    setting.dwFlags = (saved_.dwFlags & ~HCF_HIGHCONTRASTON) | (on ? HCF_HIGHCONTRASTON : 0);
    if (!SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof setting, &setting, SPIF_SENDCHANGE))
      return false;
    changed_ = true;
    // The system applies the theme's colours and tells the windows in its own time.
    for (int wait = 0; wait < 100 && SystemButtonTheme().highContrast != on; ++wait) {
      ProcessPendingMessages();
      Sleep(50);
    }
    ProcessPendingMessages();
    return true;
  }

private:
  HIGHCONTRASTW saved_{};
  std::wstring scheme_;
  bool changed_ = false;
};

TEST_F(MainWindowAccessibilityTest, HighContrastSettingRedrawsTheButtonsInTheThemesColours) {
  THighContrastSetting setting;
  if (!setting.Set(true)) {
    const DWORD error = GetLastError();
    if (RunningOnWine())
      GTEST_SKIP() << "known to differ under Wine: SPI_SETHIGHCONTRAST is not implemented (error " << error
                   << "); the colours per theme and state are tested with a given theme";
    FAIL() << "high contrast could not be turned on (error " << error << ")";
  }
  const struct {
    TSetup setup;
    int faceRole;
  } cases[] = {{TSetup::normal, COLOR_BTNFACE},
               {TSetup::hover, COLOR_HIGHLIGHT},
               {TSetup::pressed, COLOR_HIGHLIGHT},
               {TSetup::disabled, COLOR_BTNFACE}};
  for (const auto &c : cases) {
    SCOPED_TRACE(NameOf(c.setup));
    for (const int id : {kBCButton1Id, kSpeedButton1Id}) {
      const HWND button = Item(id);
      Apply(c.setup, button);
      const TClientPicture picture(button);
      const std::uint32_t face = id == kBCButton1Id ? BannerFace(picture, Dpi()) : BrowseFace(picture, Dpi());
      EXPECT_EQ(face, Pixel(GetSysColor(c.faceRole))) << id;
      EXPECT_EQ(picture.At(0, 0),
                Pixel(GetSysColor(c.setup == TSetup::disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT)))
          << id << ": border";
      // Back to normal for the next state.
      EnableWindow(button, TRUE);
      SendMessageW(button, WM_KILLFOCUS, 0, 0);
      SendMessageW(button, WM_MOUSELEAVE, 0, 0);
    }
  }

  ASSERT_TRUE(setting.Set(false));
  EXPECT_EQ(BannerFace(TClientPicture(Item(kBCButton1Id)), Dpi()), kBannerNormal) << "the design again";
  EXPECT_EQ(TClientPicture(Item(kBCButton1Id)).At(0, 0), kBannerBorder) << "the design again";
  EXPECT_EQ(BrowseFace(TClientPicture(Item(kSpeedButton1Id)), Dpi()), Pixel(GetSysColor(COLOR_BTNFACE)));
}

// Tab reaches the browse button and then the banner, and with it the focus rectangle shows.
TEST_F(MainWindowAccessibilityTest, KeyboardReachesTheDrawnButtonsWithAFocusRectangle) {
  SetFocus(Item(kCestaEditId));
  if (GetFocus() != Item(kCestaEditId))
    GTEST_SKIP() << "the test process cannot take the keyboard focus here";
  const struct {
    int id, inset;
    std::uint32_t colour;
  } stops[] = {{kSpeedButton1Id, 3, Pixel(GetSysColor(COLOR_BTNTEXT))}, {kBCButton1Id, 4, kBannerCaption}};
  for (const auto &stop : stops) {
    SCOPED_TRACE(stop.id);
    const HWND from = GetFocus();
    PostMessageW(from, WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(from, WM_KEYUP, VK_TAB, 0xC0000001);
    ProcessPendingMessages();
    ASSERT_EQ(GetFocus(), Item(stop.id));
    const int inset = ScaleToDpi(stop.inset, Dpi());
    EXPECT_GE(FocusDots(Item(stop.id), inset, stop.colour), FullFocusEdge(Item(stop.id), inset));
  }
}

// What a screen reader gets for a window: its IAccessible's name and role.
struct TAccessibleView {
  HRESULT result;
  std::wstring name;
  long role;
};

TAccessibleView AccessibleViewOf(HWND window) {
  TComPtr<IAccessible> accessible;
  const HRESULT result = AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                                    reinterpret_cast<void **>(accessible.Put()));
  if (FAILED(result))
    return {result, L"", 0};
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  TAccessibleView view{result, L"", 0};
  BSTR name = nullptr;
  if (accessible->get_accName(self, &name) == S_OK && name) {
    view.name = name;
    SysFreeString(name);
  }
  VARIANT role{};
  if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
    view.role = role.lVal;
  return view;
}

// A screen reader names a field by the label just before it in the child order.
TEST_F(MainWindowAccessibilityTest, FolderFieldIsNamedByItsLabel) {
  const HWND field = Item(kCestaEditId);
  EXPECT_EQ(GetWindow(field, GW_HWNDPREV), Item(kLabel1Id));
  const TAccessibleView view = AccessibleViewOf(field);
  ASSERT_EQ(view.result, S_OK);
  EXPECT_EQ(view.name, kForm1Layout.Label1.text);
  EXPECT_EQ(view.role, ROLE_SYSTEM_TEXT);
}

TEST_F(MainWindowAccessibilityTest, DrawnButtonsAreNamedByTheirCaptions) {
  for (const TControlLayout *control : {&kForm1Layout.BCButton1, &kForm1Layout.SpeedButton1}) {
    SCOPED_TRACE(control->id);
    const TAccessibleView view = AccessibleViewOf(Item(control->id));
    ASSERT_EQ(view.result, S_OK);
    EXPECT_EQ(view.name, control->text);
  }
}

// The role comes from the annotation the buttons set when an accessibility client first asks.
TEST_F(MainWindowAccessibilityTest, DrawnButtonsArePushButtons) {
  for (const int id : {kBCButton1Id, kSpeedButton1Id}) {
    SCOPED_TRACE(id);
    const TAccessibleView view = AccessibleViewOf(Item(id));
    ASSERT_EQ(view.result, S_OK);
    if (view.role == ROLE_SYSTEM_CLIENT && RunningOnWine())
      GTEST_SKIP() << "known to differ under Wine: its oleacc ignores roles set through IAccPropServices";
    EXPECT_EQ(view.role, ROLE_SYSTEM_PUSHBUTTON);
  }
}

} // namespace
