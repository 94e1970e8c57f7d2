// The add-ons information window, in process: its notes, look, layout and modal behaviour.
#include "info/oaddonech.h"
#include "info/oaddonech_layout.h"
#include "platform/seams/program_resources.h"
#include "platform/win32/windows/win32_dpi.h"
#include "tests/win32/child_rect.h"
#include "tests/win32/icon_image.h"
#include "tests/win32/sent_messages.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring RichText(HWND richEdit) {
  GETTEXTLENGTHEX lengthQuery{GTL_USECRLF | GTL_NUMCHARS, 1200};
  const auto length = SendMessageW(richEdit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthQuery), 0);
  std::wstring text(length + 1, L'\0');
  GETTEXTEX query{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
  text.resize(SendMessageW(richEdit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query),
                           reinterpret_cast<LPARAM>(text.data())));
  return text;
}

std::vector<std::wstring> Lines(const std::wstring &text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

void ExpectRectIs(HWND child, const TBounds &box) {
  const RECT rect = ChildRect(child);
  EXPECT_EQ(rect.left, box.left);
  EXPECT_EQ(rect.top, box.top);
  EXPECT_EQ(rect.right - rect.left, box.width);
  EXPECT_EQ(rect.bottom - rect.top, box.height);
}

bool HasStyle(HWND window, LONG_PTR style) { return (GetWindowLongPtrW(window, GWL_STYLE) & style) == style; }

// Windows caps a window at a little more than the screen: a window at that cap may have been cut.
bool AtScreenCap(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  return frame.right - frame.left >= GetSystemMetrics(SM_CXMAXTRACK) ||
         frame.bottom - frame.top >= GetSystemMetrics(SM_CYMAXTRACK);
}

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

class InfoWindow : public testing::Test {
public:
  HWND RichMemo1() const { return GetDlgItem(form.Handle(), kOAddonechLayout.RichMemo1.id); }
  HWND BitBtn1() const { return GetDlgItem(form.Handle(), kOAddonechLayout.BitBtn1.id); }

  TOAddonechForm form;
};

// --- The notes ---

constexpr std::wstring_view kDashLine =
    L"---------------------------------------------------------------------------------------------------";
// Lines that are the package maker's own content, checked only for their kind.
constexpr std::wstring_view kWebAddress = L"<web address>";
constexpr std::wstring_view kCredit = L"<credit>";

constexpr std::wstring_view kExpectedNotes[] = {
    L"ZARNIK ROSTER 2023-2024",
    L"",
    L"VERSION - 0.9.8b (22.05.2024)",
    kDashLine,
    L"1. Paste Essential files into NHL 09 game folder (for example D/Games/NHL 09)",
    L"",
    L"- addon_installer24.bat, BHimport24.bat, genbhnhl.exe, gfxpak.exe, IMPBIG.EXE",
    L"",
    L"These files are necessary for installing roster files and addons files",
    L"(Installation folder C:\\Program Files (x86)\\EA Sports\\NHL 09 does not work correctly with addons)",
    L"",
    L"2. Run BHimport24.bat",
    L"",
    L"If you see errors in command lines please disable User Account Control (UAC) and",
    L"change NHL 09 folder security to full control and try it again.",
    L"",
    L"3. Paste db.bh and db.viv files into NHL 09 / DB folder and replace them.",
    L"",
    L"4. Paste exhibition.exh and exhibition.exha.tdb files into Documents/NHL09 folder and replace them.",
    L"",
    L"These 4 files contain new roster database and they have to be pasted correctly",
    L"",
    L"5. Run BHimport24.bat",
    L"",
    L"6. Run nhl2009.exe",
    L"",
    kDashLine,
    L"SUPPORT MY WORK HERE:",
    kWebAddress,
    kWebAddress,
    L"",
    L"ZARNIK ADDONS 2023-2024",
    kCredit,
    kDashLine,
    L"Please respect my work and do NOT edit or upload these files on external websites as your own work.",
};

TEST_F(InfoWindow, ShowsTheNotesLineByLine) {
  const std::vector<std::wstring> lines = Lines(RichText(RichMemo1()));
  ASSERT_EQ(lines.size(), std::size(kExpectedNotes));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "line " << i + 1);
    if (kExpectedNotes[i] == kWebAddress)
      EXPECT_TRUE(lines[i].starts_with(L"https://") || lines[i].starts_with(L"http://"));
    else if (kExpectedNotes[i] == kCredit)
      EXPECT_FALSE(lines[i].empty());
    else
      EXPECT_EQ(lines[i], kExpectedNotes[i]);
  }
  EXPECT_EQ(kDashLine.size(), 99u);
  EXPECT_EQ(WindowText(RichMemo1()).substr(0, 23), L"ZARNIK ROSTER 2023-2024");
}

// The character format of the whole text; a mask bit set means all of the text agrees on it.
CHARFORMAT2W WholeTextFormat(HWND richEdit) {
  SendMessageW(richEdit, EM_SETSEL, 0, -1);
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(richEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessageW(richEdit, EM_SETSEL, 0, 0);
  return format;
}

void ExpectNinePointSegoeUiInBlack(HWND richEdit) {
  const CHARFORMAT2W format = WholeTextFormat(richEdit);
  for (const DWORD property :
       std::initializer_list<DWORD>{CFM_FACE, CFM_SIZE, CFM_BOLD, CFM_ITALIC, CFM_COLOR, CFM_CHARSET})
    EXPECT_TRUE(format.dwMask & property) << "mixed property " << std::hex << property;
  EXPECT_STREQ(format.szFaceName, L"Segoe UI");
  EXPECT_EQ(format.yHeight, 180); // twips
  EXPECT_FALSE(format.dwEffects & CFE_BOLD);
  EXPECT_FALSE(format.dwEffects & CFE_ITALIC);
  EXPECT_EQ(format.crTextColor, RGB(0, 0, 0));
  EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
  EXPECT_EQ(format.bCharSet, EASTEUROPE_CHARSET);
}

TEST_F(InfoWindow, WholeTextIsNinePointSegoeUiInBlack) { ExpectNinePointSegoeUiInBlack(RichMemo1()); }

// --- Controls and their settings ---

TEST_F(InfoWindow, IsCreatedHiddenWithItsCaptions) {
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
  EXPECT_EQ(WindowText(form.Handle()), L"About Addons");
  EXPECT_EQ(WindowText(BitBtn1()), L"&Close");
}

TEST_F(InfoWindow, FrameIsResizableWithAllTitleBarButtons) {
  EXPECT_TRUE(
      HasStyle(form.Handle(), WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

TEST_F(InfoWindow, TextViewIsEditableWithVerticalScrollingOnly) {
  wchar_t className[64] = {};
  GetClassNameW(RichMemo1(), className, 64);
  EXPECT_EQ(_wcsicmp(className, MSFTEDIT_CLASS), 0) << className;
  EXPECT_TRUE(
      HasStyle(RichMemo1(), ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_TABSTOP));
  EXPECT_FALSE(HasStyle(RichMemo1(), ES_READONLY));
  EXPECT_FALSE(SendMessageW(RichMemo1(), EM_GETOPTIONS, 0, 0) & ECO_READONLY);
  EXPECT_FALSE(HasStyle(RichMemo1(), WS_HSCROLL));
  EXPECT_FALSE(HasStyle(RichMemo1(), ES_AUTOHSCROLL));
  EXPECT_FALSE(HasStyle(RichMemo1(), ES_DISABLENOSCROLL));
  WPARAM numerator = 1;
  LPARAM denominator = 1;
  SendMessageW(RichMemo1(), EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator),
               reinterpret_cast<LPARAM>(&denominator));
  EXPECT_EQ(numerator, static_cast<WPARAM>(denominator)) << "zoom factor other than 1";
}

TEST_F(InfoWindow, VerticalScrollBarOnlyWhenTheTextIsTallerThanTheView) {
  // The notes are taller than the view at every density.
  EXPECT_TRUE(HasStyle(RichMemo1(), WS_VSCROLL));
  SetWindowTextW(RichMemo1(), L"One short line");
  EXPECT_FALSE(HasStyle(RichMemo1(), WS_VSCROLL));
}

TEST_F(InfoWindow, LongLinesWrapAtTheViewWidth) {
  const LRESULT designLines = SendMessageW(RichMemo1(), EM_GETLINECOUNT, 0, 0);
  SetWindowPos(RichMemo1(), nullptr, 0, 0, 200, 400, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_GT(SendMessageW(RichMemo1(), EM_GETLINECOUNT, 0, 0), designLines);
  EXPECT_FALSE(HasStyle(RichMemo1(), WS_HSCROLL));
}

TEST_F(InfoWindow, ButtonUsesTheSystemMessageFont) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  LOGFONTW font{};
  ASSERT_TRUE(
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(BitBtn1(), WM_GETFONT, 0, 0)), sizeof font, &font));
  EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight);
  EXPECT_STREQ(font.lfFaceName, metrics.lfMessageFont.lfFaceName);
}

// --- Layout and density ---

struct TScaledLayoutCase {
  int dpi;
  TPlace place;
  int clientWidth, clientHeight;
  TBounds richMemo1, bitBtn1;
};

void PrintTo(const TScaledLayoutCase &layout, std::ostream *out) { *out << layout.dpi << " dpi"; }

class ScaledLayout : public testing::TestWithParam<TScaledLayoutCase> {};

TEST_P(ScaledLayout, ScalesEveryLength) {
  const TScaledLayoutCase &expected = GetParam();
  const TOAddonechLayout &layout = kOAddonechLayout;
  const TPlace place = ScaleToDpi(layout.place, expected.dpi);
  EXPECT_EQ(place.left, expected.place.left);
  EXPECT_EQ(place.top, expected.place.top);
  EXPECT_EQ(ScaleToDpi(layout.clientWidth, expected.dpi), expected.clientWidth);
  EXPECT_EQ(ScaleToDpi(layout.clientHeight, expected.dpi), expected.clientHeight);
  for (const auto &[got, want] :
       {std::pair{ScaleToDpi(layout.RichMemo1.bounds, expected.dpi), expected.richMemo1},
        std::pair{ScaleToDpi(layout.BitBtn1.bounds, expected.dpi), expected.bitBtn1}}) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Densities, ScaledLayout,
    testing::Values(TScaledLayoutCase{96, {205, 116}, 1096, 536, {8, 8, 1072, 466}, {480, 488, 75, 30}},
                    TScaledLayoutCase{120, {256, 145}, 1370, 670, {10, 10, 1340, 582}, {600, 610, 94, 38}},
                    TScaledLayoutCase{144, {307, 174}, 1644, 804, {12, 12, 1608, 698}, {720, 732, 113, 46}}),
    [](const auto &info) { return std::to_string(info.param.dpi) + "dpi"; });

void ExpectControlsAt(const InfoWindow &test, int dpi) {
  ExpectRectIs(test.RichMemo1(), ScaleToDpi(kOAddonechLayout.RichMemo1.bounds, dpi));
  ExpectRectIs(test.BitBtn1(), ScaleToDpi(kOAddonechLayout.BitBtn1.bounds, dpi));
}

TEST_F(InfoWindow, IsPlacedAndSizedForTheScreenDensity) {
  const int dpi = SystemDpi();
  const TPlace place = ScaleToDpi(kOAddonechLayout.place, dpi);
  RECT client, frame;
  GetClientRect(form.Handle(), &client);
  GetWindowRect(form.Handle(), &frame);
  if (AtScreenCap(form.Handle()))
    GTEST_SKIP() << "the screen is too small for the window at this density";
  EXPECT_EQ(client.right, ScaleToDpi(kOAddonechLayout.clientWidth, dpi));
  EXPECT_EQ(client.bottom, ScaleToDpi(kOAddonechLayout.clientHeight, dpi));
  EXPECT_EQ(frame.left, place.left);
  EXPECT_EQ(frame.top, place.top);
  ExpectControlsAt(*this, dpi);
}

// Grows or shrinks the window by the given amount, within what the screen allows.
struct TResize {
  const char *name;
  int dx, dy;
};

void PrintTo(const TResize &resize, std::ostream *out) { *out << resize.name; }

class InfoWindowResized : public InfoWindow, public testing::WithParamInterface<TResize> {};

TEST_P(InfoWindowResized, ControlsKeepTheirPlaceAndSize) {
  if (GetParam().dx > 0 && AtScreenCap(form.Handle()))
    GTEST_SKIP() << "the screen is too small to enlarge the window at this density";
  RECT before, after;
  GetWindowRect(form.Handle(), &before);
  const int width =
      std::min<int>(before.right - before.left + GetParam().dx, GetSystemMetrics(SM_CXMAXTRACK));
  const int height =
      std::min<int>(before.bottom - before.top + GetParam().dy, GetSystemMetrics(SM_CYMAXTRACK));
  SetWindowPos(form.Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(form.Handle(), &after);
  ASSERT_NE(after.right - after.left, before.right - before.left) << "the window was not resized";
  ExpectControlsAt(*this, SystemDpi());
}

INSTANTIATE_TEST_SUITE_P(Sizes, InfoWindowResized,
                         testing::Values(TResize{"Larger", 150, 100}, TResize{"Smaller", -600, -300}),
                         [](const auto &info) { return std::string(info.param.name); });

void SendDensityChange(HWND window, int dpi, RECT suggested) {
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Away to a density below any real screen's, and back.
TEST_F(InfoWindow, DensityChangeRescalesTheLayoutButNotTheText) {
  SendDensityChange(form.Handle(), 72, {40, 30, 500, 400});
  ExpectControlsAt(*this, 72);
  ExpectNinePointSegoeUiInBlack(RichMemo1());
  SendDensityChange(form.Handle(), SystemDpi(), {0, 0, 100, 100});
  ExpectControlsAt(*this, SystemDpi());
}

struct TDensityChange {
  const char *name;
  int percent; // of the system density
};

void PrintTo(const TDensityChange &change, std::ostream *out) { *out << change.name; }

class InfoWindowDensityChange : public InfoWindow, public testing::WithParamInterface<TDensityChange> {};

// The user's size, scaled as Windows suggests, at another place: taken in one move, with the
// controls, the text's zoom, the glyph and the icons at the new density.
TEST_P(InfoWindowDensityChange, TakesTheSuggestedRectangleAndScalesTheRest) {
  const int systemDpi = SystemDpi(), dpi = MulDiv(systemDpi, GetParam().percent, 100);
  SetWindowPos(form.Handle(), nullptr, 50, 40, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE); // by the user
  const RECT suggested{120, 80, 120 + MulDiv(500, dpi, systemDpi), 80 + MulDiv(300, dpi, systemDpi)};
  EXPECT_EQ(CountSent(form.Handle(), WM_WINDOWPOSCHANGED,
                      [&] { SendDensityChange(form.Handle(), dpi, suggested); }),
            1);
  RECT frame;
  GetWindowRect(form.Handle(), &frame);
  EXPECT_TRUE(EqualRect(&frame, &suggested))
      << frame.left << "," << frame.top << " " << frame.right - frame.left << "x" << frame.bottom - frame.top;
  EXPECT_EQ(form.Dpi(), dpi);
  ExpectControlsAt(*this, dpi);

  WPARAM numerator = 1;
  LPARAM denominator = 1;
  SendMessageW(RichMemo1(), EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator),
               reinterpret_cast<LPARAM>(&denominator));
  if (dpi == systemDpi) {
    EXPECT_EQ(numerator, 0u);
    EXPECT_EQ(denominator, 0);
  } else {
    EXPECT_GT(denominator, 0) << "no zoom";
    EXPECT_EQ(static_cast<LPARAM>(numerator) * systemDpi, denominator * dpi)
        << numerator << "/" << denominator;
  }
  ExpectNinePointSegoeUiInBlack(RichMemo1());

  EXPECT_EQ(ButtonGlyphSize(BitBtn1()), MulDiv(16, dpi, USER_DEFAULT_SCREEN_DPI));
  EXPECT_EQ(WindowIconSize(form.Handle(), ICON_BIG), SystemMetricForDpi(SM_CXICON, dpi));
  EXPECT_EQ(WindowIconSize(form.Handle(), ICON_SMALL), SystemMetricForDpi(SM_CXSMICON, dpi));
  LOGFONTW font{}, expected{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(BitBtn1(), WM_GETFONT, 0, 0)), sizeof font, &font);
  GetObjectW(CreateMessageFont(dpi).Get(), sizeof expected, &expected);
  EXPECT_EQ(font.lfHeight, expected.lfHeight);
}

INSTANTIATE_TEST_SUITE_P(Densities, InfoWindowDensityChange,
                         testing::Values(TDensityChange{"Same", 100}, TDensityChange{"Doubled", 200},
                                         TDensityChange{"OneAndAHalf", 150}),
                         [](const auto &info) { return std::string(info.param.name); });

// The same glyph as the main window's Close button.
TEST_F(InfoWindow, CloseButtonShowsTheCloseGlyph) {
  const int size = MulDiv(16, form.Dpi(), USER_DEFAULT_SCREEN_DPI);
  EXPECT_EQ(ButtonGlyphSize(BitBtn1()), size);
  const auto glyph = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_CLOSE_GLYPH), IMAGE_ICON, size, size, 0));
  ASSERT_TRUE(glyph);
  EXPECT_EQ(IconPixels(reinterpret_cast<HICON>(SendMessageW(BitBtn1(), BM_GETIMAGE, IMAGE_ICON, 0))),
            IconPixels(glyph));
  DestroyIcon(glyph);
}

// Its own icons: a window that lent its icons would take them away when its density changed.
TEST_F(InfoWindow, HasProgramIconsOfItsOwnAtItsDensity) {
  const TOAddonechForm other;
  for (const auto &[kind, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
    EXPECT_EQ(WindowIconSize(form.Handle(), kind), SystemMetricForDpi(metric, form.Dpi()));
    EXPECT_NE(SendMessageW(form.Handle(), WM_GETICON, kind, 0),
              SendMessageW(other.Handle(), WM_GETICON, kind, 0));
  }
}

// --- Modal use ---

// Runs actions from inside whichever message loop is running, in the order posted. A modal loop
// that does not end is broken after a while with a quit message, so that a fault fails the test
// instead of hanging it.
class TModalDriver {
public:
  TModalDriver() {
    static const ATOM windowClass = [] {
      WNDCLASSW definition{};
      definition.lpfnWndProc = Procedure;
      definition.hInstance = GetModuleHandleW(nullptr);
      definition.lpszClassName = L"InfoWindowTestDriver";
      return RegisterClassW(&definition);
    }();
    window_ = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TModalDriver() { DestroyWindow(window_); }

  void Post(std::function<void()> action) {
    actions_.push_back(std::move(action));
    PostMessageW(window_, WM_APP, 0, 0);
  }

  // False when the modal loop had to be broken.
  bool ShowModalEnds(TOAddonechForm &form, HWND owner) {
    SetTimer(window_, 1, 10000, nullptr);
    form.ShowModal(owner);
    KillTimer(window_, 1);
    MSG quit;
    return !PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto *driver = reinterpret_cast<TModalDriver *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP && driver) {
      const std::function<void()> action = std::move(driver->actions_.front());
      driver->actions_.pop_front();
      action();
      return 0;
    }
    if (message == WM_TIMER) {
      KillTimer(window, wParam);
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  std::deque<std::function<void()>> actions_;
};

class InfoWindowModal : public InfoWindow {
public:
  InfoWindowModal() {
    // Not shown: hiding a window waits for a window manager under Wine without one.
    owner = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  }
  ~InfoWindowModal() override { DestroyWindow(owner); }

  void PostKey(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
  }

  HWND owner = nullptr;
  TModalDriver driver;
};

struct TCloseWay {
  const char *name;
  void (*close)(InfoWindowModal &test);
};

void PrintTo(const TCloseWay &way, std::ostream *out) { *out << way.name; }

class InfoWindowClosed : public InfoWindowModal, public testing::WithParamInterface<TCloseWay> {};

TEST_P(InfoWindowClosed, ReturnsWithTheOwnerEnabledAndTheWindowHiddenNotDestroyed) {
  bool ownerEnabledWhileOpen = true, visibleWhileOpen = false;
  driver.Post([&] {
    ownerEnabledWhileOpen = IsWindowEnabled(owner);
    visibleWhileOpen = IsWindowVisible(form.Handle());
  });
  GetParam().close(*this);
  ASSERT_TRUE(driver.ShowModalEnds(form, owner)) << "the window did not close";
  EXPECT_FALSE(ownerEnabledWhileOpen);
  EXPECT_TRUE(visibleWhileOpen);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
  EXPECT_TRUE(IsWindow(form.Handle()));
  EXPECT_TRUE(IsWindow(RichMemo1()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InfoWindowClosed,
    testing::Values(
        TCloseWay{"CloseButton", [](InfoWindowModal &t) { PostMessageW(t.BitBtn1(), BM_CLICK, 0, 0); }},
        TCloseWay{"TitleBar",
                  [](InfoWindowModal &t) { PostMessageW(t.form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        TCloseWay{"EscapeInText", [](InfoWindowModal &t) { t.PostKey(t.RichMemo1(), VK_ESCAPE); }},
        TCloseWay{"EscapeOnButton", [](InfoWindowModal &t) { t.PostKey(t.BitBtn1(), VK_ESCAPE); }},
        TCloseWay{"EnterOnButton",
                  [](InfoWindowModal &t) {
                    t.driver.Post([&t] { SetFocus(t.BitBtn1()); });
                    t.PostKey(t.BitBtn1(), VK_RETURN);
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(InfoWindowModal, ReopeningShowsTheSameWindowWithEarlierEdits) {
  const HWND before = form.Handle();
  driver.Post([&] {
    SendMessageW(RichMemo1(), EM_SETSEL, 0, 0);
    SendMessageW(RichMemo1(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Edited. "));
  });
  PostMessageW(BitBtn1(), BM_CLICK, 0, 0);
  ASSERT_TRUE(driver.ShowModalEnds(form, owner));

  std::wstring textWhenReopened;
  driver.Post([&] { textWhenReopened = RichText(RichMemo1()); });
  PostMessageW(BitBtn1(), BM_CLICK, 0, 0);
  ASSERT_TRUE(driver.ShowModalEnds(form, owner));
  EXPECT_EQ(form.Handle(), before);
  EXPECT_TRUE(textWhenReopened.starts_with(L"Edited. ZARNIK ROSTER 2023-2024\r\n"));
}

TEST_F(InfoWindowModal, ShowsItsOwnIconsNotTheOwners) {
  const HICON icon = LoadIconW(nullptr, IDI_INFORMATION);
  SendMessageW(owner, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SendMessageW(owner, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  HICON smallIcon = nullptr, bigIcon = nullptr;
  driver.Post([&] {
    smallIcon = reinterpret_cast<HICON>(SendMessageW(form.Handle(), WM_GETICON, ICON_SMALL, 0));
    bigIcon = reinterpret_cast<HICON>(SendMessageW(form.Handle(), WM_GETICON, ICON_BIG, 0));
  });
  PostMessageW(BitBtn1(), BM_CLICK, 0, 0);
  ASSERT_TRUE(driver.ShowModalEnds(form, owner));
  EXPECT_NE(smallIcon, icon);
  EXPECT_NE(bigIcon, icon);
  EXPECT_EQ(IconSize(smallIcon), SystemMetricForDpi(SM_CXSMICON, form.Dpi()));
  EXPECT_EQ(IconSize(bigIcon), SystemMetricForDpi(SM_CXICON, form.Dpi()));
}

TEST_F(InfoWindowModal, OwnerDisabledBeforeStaysDisabled) {
  EnableWindow(owner, FALSE);
  PostMessageW(BitBtn1(), BM_CLICK, 0, 0);
  ASSERT_TRUE(driver.ShowModalEnds(form, owner));
  EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(InfoWindowModal, TextHasTheFocusAndTabMovesItToTheButton) {
  HWND focusedOnOpen = nullptr, focusedAfterTab = nullptr, focusedAfterSecondTab = nullptr;
  std::wstring textAfterTabs;
  driver.Post([&] { focusedOnOpen = GetFocus(); });
  PostKey(RichMemo1(), VK_TAB);
  driver.Post([&] { focusedAfterTab = GetFocus(); });
  PostKey(BitBtn1(), VK_TAB);
  driver.Post([&] {
    focusedAfterSecondTab = GetFocus();
    textAfterTabs = RichText(RichMemo1());
  });
  PostMessageW(BitBtn1(), BM_CLICK, 0, 0);
  ASSERT_TRUE(driver.ShowModalEnds(form, owner));
  EXPECT_EQ(focusedOnOpen, RichMemo1());
  EXPECT_EQ(focusedAfterTab, BitBtn1());
  EXPECT_EQ(focusedAfterSecondTab, RichMemo1());
  EXPECT_TRUE(textAfterTabs.starts_with(L"ZARNIK ROSTER")) << "Tab went into the text";
}

} // namespace
