#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window/form1.h"
#include "app/main_window/win32_pictures.h"
#include "app/resource_ids.h"
#include "install/payload_catalogue.h"
#include "platform/base/dpi_scale.h"
#include "platform/win32/windows/win32_dpi.h"
#include "platform/win32/windows/win32_message_loop.h"
#include "tests/unit/fakes.h"
#include "tests/win32/child_rect.h"
#include "tests/win32/client_picture.h"
#include "tests/win32/main_window/players_record.h"
#include "tests/win32/test_queue.h"

namespace {

const std::wstring kAppPathsKey = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";
const std::wstring kGame = L"C:\\Games\\NHL 09";

std::wstring TextOf(HWND window) {
  wchar_t text[512] = L"";
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

// A form over an in-memory system; the window it leaves behind is destroyed with the form and
// its quit message dropped, so each test starts with an empty queue.
class MainWindowTest : public ::testing::Test {
protected:
  void TearDown() override {
    form.reset();
    DrainMessages();
  }

  HWND MakeForm() {
    form = std::make_unique<TForm1>(system, windows, THostSystem::kWindows, TFormStart{}, players.record);
    form->Show(SW_SHOWNORMAL);
    SetForegroundWindow(form->Handle());
    return form->Handle();
  }
  HWND Item(int id) const { return GetDlgItem(form->Handle(), id); }
  void Click(int id) const {
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
  }
  int Dpi() const { return DpiForWindow(form->Handle()); }

  TFakeSystem system;

  TPlayersRecord players{system};
  TFakeWindows windows;
  std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowTest, ControlsStandAtTheirScaledPlacesWithTheirCaptions) {
  const HWND window = MakeForm();
  RECT workArea;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  if (ScaleToDpi(kForm1Layout.clientWidth, Dpi()) > workArea.right - workArea.left)
    GTEST_SKIP() << "the screen is too small for the window at " << Dpi() << " DPI: the system caps its size";
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, ScaleToDpi(kForm1Layout.clientWidth, Dpi()));
  EXPECT_EQ(client.bottom, ScaleToDpi(kForm1Layout.clientHeight, Dpi()));
  EXPECT_EQ(TextOf(window), kForm1Layout.caption);

  for (const TControlLayout *control : kForm1Layout.Controls()) {
    SCOPED_TRACE(control->id);
    const HWND child = Item(control->id);
    ASSERT_TRUE(child);
    EXPECT_EQ(TextOf(child), control->text);
    EXPECT_EQ(IsWindowVisible(child) != FALSE, control->visible);
    const RECT rect = ChildRect(child);
    EXPECT_EQ(rect.left, ScaleToDpi(control->bounds.left, Dpi()));
    EXPECT_EQ(rect.top, ScaleToDpi(control->bounds.top, Dpi()));
    EXPECT_EQ(rect.bottom - rect.top, ScaleToDpi(control->bounds.height, Dpi()));
    EXPECT_EQ(rect.right - rect.left, ScaleToDpi(control->bounds.width, Dpi()));
  }
}

TEST_F(MainWindowTest, FixedSingleBorderWithMinimiseButNoMaximise) {
  const LONG style = GetWindowLongW(MakeForm(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
}

TEST_F(MainWindowTest, HiddenListHoldsTheCatalogue) {
  MakeForm();
  const HWND list = Item(kFilesListId);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(kForm1Layout.catalogue.size()));
  for (int i = 0; i < static_cast<int>(kForm1Layout.catalogue.size()); ++i) {
    wchar_t item[64] = L"";
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(item, kForm1Layout.catalogue[i]);
  }
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), ScaleToDpi(kForm1Layout.filesListItemHeight, Dpi()));
}

TEST_F(MainWindowTest, CreationFillsTheFolderFieldFromTheGamesRegistration) {
  system.registry[kAppPathsKey] = {true, kGame + L"\\nhl2009.exe"};
  MakeForm();
  EXPECT_EQ(TextOf(Item(kCestaEditId)), kGame);
  EXPECT_EQ(system.openKeys, 0);
}

TEST_F(MainWindowTest, TabVisitsTheVisibleControlsInTheDesignedOrder) {
  const HWND window = MakeForm();
  const int expected[] = {kBitBtn1Id, kBitBtn2Id, kCestaEditId, kSpeedButton1Id, kBCButton1Id, kBitBtn1Id};
  HWND at = GetNextDlgTabItem(window, nullptr, FALSE);
  for (const int id : expected) {
    ASSERT_TRUE(at);
    EXPECT_EQ(GetDlgCtrlID(at), id);
    at = GetNextDlgTabItem(window, at, FALSE);
  }
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButtonOtherwiseOk) {
  const HWND window = MakeForm();
  const struct {
    int focused, pressed;
  } cases[] = {{kCestaEditId, kBitBtn1Id},
               {kBitBtn1Id, kBitBtn1Id},
               {kBitBtn2Id, kBitBtn2Id},
               {kSpeedButton1Id, kSpeedButton1Id},
               {kBCButton1Id, kBCButton1Id}};
  for (const auto &c : cases) {
    SetFocus(Item(c.focused));
    if (GetFocus() != Item(c.focused))
      GTEST_SKIP() << "the test process cannot take the keyboard focus here";
    const LRESULT defaultId = SendMessageW(window, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), c.pressed) << c.focused;
  }
}

TEST_F(MainWindowTest, BrowsePutsThePickedFolderIntoTheField) {
  windows.pickedFolder = L"D:\\Picked";
  MakeForm();
  Click(kSpeedButton1Id);
  EXPECT_EQ(TextOf(Item(kCestaEditId)), L"D:\\Picked");
}

TEST_F(MainWindowTest, BannerDrawsEachStateWithItsColours) {
  SetCursorPos(0, 0); // the real mouse stays away; the test moves it by messages
  MakeForm();
  const HWND banner = Item(kBCButton1Id);
  const auto topColour = [&] {
    const TClientPicture picture(banner);
    EXPECT_EQ(picture.At(0, 0), 0x181818u) << "border";
    EXPECT_EQ(picture.At(picture.Width() - 1, picture.Height() - 1), 0x181818u) << "border";
    // The first row inside the border and the light line, above any focus rectangle.
    return picture.At(picture.Width() / 2, 2 * ScaleToDpi(1, Dpi()));
  };
  EXPECT_EQ(topColour(), 0x686868u) << "normal";
  SendMessageW(banner, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(topColour(), 0x767676u) << "hover";
  SendMessageW(banner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(topColour(), 0x5C5C5Cu) << "pressed";
  SendMessageW(banner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, -20)); // released outside: no click
  SendMessageW(banner, WM_LBUTTONUP, 0, MAKELPARAM(-20, -20));
  EXPECT_EQ(topColour(), 0x767676u) << "hover again";

  const TClientPicture picture(banner);
  std::uint32_t brightest = 0;
  for (int x = 0; x < picture.Width(); ++x)
    brightest = std::max(brightest, picture.At(x, picture.Height() / 2) & 0xFF);
  EXPECT_GE(brightest, 0xE0u) << "a white caption across the middle";
}

BOOL CALLBACK KeepNotesWindow(HWND window, LPARAM result) {
  wchar_t className[64] = L"";
  GetClassNameW(window, className, 64);
  if (std::wstring_view(className) != L"TOAddonechForm")
    return TRUE;
  *reinterpret_cast<HWND *>(result) = window;
  return FALSE;
}

// The notes window of this thread, shown or hidden; none before it is made.
HWND NotesWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), KeepNotesWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Closes the notes from inside the next message loop, theirs once the banner has opened them,
// noting the window that was shown; with no notes shown, that loop is broken instead of left to
// hang the test.
std::vector<HWND> notesShown;
void CALLBACK CloseShownNotes(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  const HWND notes = NotesWindow();
  notesShown.push_back(notes && IsWindowVisible(notes) ? notes : nullptr);
  if (notes)
    PostMessageW(notes, WM_CLOSE, 0, 0);
  else
    PostQuitMessage(0);
}
void CloseNotesWhenShown() { SetTimer(nullptr, 0, 0, CloseShownNotes); }

TEST_F(MainWindowTest, BannerMakesTheNotesWindowWhenFirstOpenedThenOpensItAgain) {
  MakeForm();
  EXPECT_FALSE(NotesWindow()) << "made at start-up";
  notesShown.clear();
  for (int opening = 0; opening < 2; ++opening) {
    CloseNotesWhenShown();
    Click(kBCButton1Id);
  }
  ASSERT_EQ(notesShown.size(), 2u);
  EXPECT_TRUE(notesShown[0]) << "the banner showed no notes";
  EXPECT_EQ(notesShown[1], notesShown[0]) << "a second window";
  EXPECT_EQ(NotesWindow(), notesShown[0]) << "destroyed on close";
  EXPECT_FALSE(IsWindowVisible(notesShown[0])) << "still shown after close";
}

// A run lets messages through between files: what the user does meanwhile starts nothing new,
// and a close waits until the run has returned.
class MainWindowRunTest : public MainWindowTest {
protected:
  MainWindowRunTest() {
    system.registry[kAppPathsKey] = {true, kGame};
    system.directories = {kGame, kGame + L"\\db", system.documents + L"\\NHL09"};
    for (const auto fileName : kForm1Layout.catalogue)
      system.payloads[ResourceNameFor(std::wstring(fileName))] = BytesOf("bytes");
  }

  int Count(const std::wstring &prefix) const {
    return static_cast<int>(
        std::count_if(system.calls.begin(), system.calls.end(),
                      [&](const std::wstring &call) { return call.starts_with(prefix); }));
  }
};

TEST_F(MainWindowRunTest, OkInstallsAndTheWindowStaysOpen) {
  const HWND window = MakeForm();
  Click(kBitBtn1Id);
  EXPECT_EQ(Count(L"write "), 8);
  // The test's game tree is not one that only administrators can change: this program starts it.
  EXPECT_EQ(Count(L"start " + kGame + L"\\BHimport23.bat in " + kGame), 1);
  ASSERT_EQ(windows.messages.size(), 1u);
  EXPECT_EQ(windows.messages[0].caption, L"Thank you");
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowEnabled(Item(kBitBtn1Id)));
}

TEST_F(MainWindowRunTest, DuringARunNothingNewStartsAndCloseWaits) {
  const HWND window = MakeForm();
  windows.pickedFolder = L"D:\\Elsewhere";
  bool checked = false;
  windows.onProcessMessages = [&] {
    if (checked)
      return;
    checked = true;
    EXPECT_FALSE(IsWindowEnabled(Item(kBitBtn1Id)));
    EXPECT_FALSE(IsWindowEnabled(Item(kSpeedButton1Id)));
    EXPECT_FALSE(IsWindowEnabled(Item(kBCButton1Id)));
    EXPECT_TRUE(GetWindowLongW(Item(kCestaEditId), GWL_STYLE) & ES_READONLY);
    Click(kBitBtn1Id);                    // a second OK
    Click(kSpeedButton1Id);               // browse
    Click(kBCButton1Id);                  // the banner
    Click(kBitBtn2Id);                    // Close
    SendMessageW(window, WM_CLOSE, 0, 0); // the title bar's close
    ProcessPendingMessages();
    EXPECT_TRUE(IsWindow(window)) << "closed during the run";
    EXPECT_EQ(TextOf(Item(kCestaEditId)), kGame) << "browsed during the run";
  };
  Click(kBitBtn1Id);
  EXPECT_TRUE(checked);
  EXPECT_EQ(Count(L"start "), 1) << "one run only";
  EXPECT_EQ(Count(L"write "), 8);
  EXPECT_EQ(Count(L"open url "), 1);
  EXPECT_FALSE(IsWindow(window)) << "the held close follows the run";
}

// A key as the keyboard delivers it to the focused control; repeat marks an auto-repeated press.
void PressKey(WPARAM key, bool repeat = false) {
  const LPARAM flags = repeat ? 0x40000001 : 1;
  PostMessageW(GetFocus(), WM_KEYDOWN, key, flags);
  PostMessageW(GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
  ProcessPendingMessages();
}

TEST_F(MainWindowRunTest, EnterAndSpaceDuringARunPressNothing) {
  const HWND window = MakeForm();
  SetFocus(Item(kBitBtn1Id));
  if (GetFocus() != Item(kBitBtn1Id))
    GTEST_SKIP() << "the test process cannot take the keyboard focus here";
  bool checked = false;
  windows.onProcessMessages = [&] {
    if (checked)
      return;
    checked = true;
    EXPECT_EQ(GetFocus(), Item(kCestaEditId)) << "the focus rests on the read-only field";
    PressKey(VK_RETURN, true); // the held Enter that started the run
    PressKey(VK_RETURN);
    PressKey(VK_SPACE);
    PressKey(VK_TAB); // nowhere to go: the field is the one control that takes the focus now
    PressKey(VK_SPACE);
    PressKey(VK_RETURN);
    EXPECT_EQ(GetFocus(), Item(kCestaEditId));
  };
  Click(kBitBtn1Id);
  ASSERT_TRUE(checked);
  EXPECT_TRUE(IsWindow(window)) << "an Enter during the run closed the program";
  EXPECT_EQ(Count(L"start "), 1);
  EXPECT_EQ(GetFocus(), Item(kBitBtn1Id)) << "the focus goes back to OK";
  EXPECT_TRUE(GetWindowLongW(Item(kBitBtn2Id), GWL_STYLE) & WS_TABSTOP) << "Close a tab stop again";
}

TEST_F(MainWindowRunTest, AHeldEnterInstallsOnce) {
  MakeForm();
  SetFocus(Item(kCestaEditId));
  if (GetFocus() != Item(kCestaEditId))
    GTEST_SKIP() << "the test process cannot take the keyboard focus here";
  PressKey(VK_RETURN);
  ASSERT_EQ(Count(L"start "), 1);
  // The key is still down when the run has returned: its repeats start nothing.
  for (int i = 0; i < 3; ++i)
    PressKey(VK_RETURN, true);
  EXPECT_EQ(Count(L"start "), 1);
  EXPECT_EQ(Count(L"open url "), 1);
  PressKey(VK_RETURN); // pressed again
  EXPECT_EQ(Count(L"start "), 2);
}

TEST_F(MainWindowRunTest, AMouseClickLeavesTheFocusWhereItWas) {
  MakeForm();
  SetFocus(Item(kCestaEditId));
  if (GetFocus() != Item(kCestaEditId))
    GTEST_SKIP() << "the test process cannot take the keyboard focus here";
  for (const int id : {kSpeedButton1Id, kBCButton1Id}) {
    if (id == kBCButton1Id)
      CloseNotesWhenShown(); // the banner opens them
    SendMessageW(Item(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(Item(id), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus(), Item(kCestaEditId)) << id;
  }
  ASSERT_EQ(windows.pickerCalls, 1) << "the browse click opened the picker";
  // The user cancelled the picker and presses Enter: the install runs, the picker stays shut.
  PressKey(VK_RETURN);
  EXPECT_EQ(Count(L"write "), 8);
  EXPECT_EQ(windows.pickerCalls, 1);
}

// The reason Windows shows while the session waits; Wine keeps none (known to differ).
std::optional<std::wstring> ShutdownBlockReason(HWND window) {
  wchar_t reason[256] = L"";
  DWORD size = ARRAYSIZE(reason);
  if (!ShutdownBlockReasonQuery(window, reason, &size))
    return std::nullopt;
  return std::wstring(reason);
}

// A log-off waits while files are written, and only then: a player who leaves the thank-you box
// open must not hold every log-off and update restart.
TEST_F(MainWindowRunTest, TheSessionWaitsForTheWritingAndIsToldWhy) {
  const HWND window = MakeForm();
  const auto logOffAllowed = [&] {
    return SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0;
  };
  bool writing = false, thanking = false;
  windows.onProcessMessages = [&] {
    if (writing || Count(L"write ") == 0)
      return;
    writing = true;
    EXPECT_FALSE(logOffAllowed()) << "log-off during the writing";
    if (!RunningOnWine()) {
      EXPECT_EQ(ShutdownBlockReason(window), std::wstring(kForm1Layout.runningReason));
    }
  };
  windows.onMessage = [&](const TMessage &message) {
    if (message.caption != L"Thank you")
      return;
    thanking = true;
    EXPECT_TRUE(logOffAllowed()) << "log-off while the thank-you box is shown";
    if (!RunningOnWine()) {
      EXPECT_EQ(ShutdownBlockReason(window), std::nullopt) << "a reason left after the writing";
    }
  };
  Click(kBitBtn1Id);
  ASSERT_TRUE(writing);
  ASSERT_TRUE(thanking);
  EXPECT_TRUE(logOffAllowed()) << "log-off after the run";
}

// The logo is stored run-length encoded; a loader that cannot read that shows no logo at all.
TEST(Pictures, LogoLoadsAtItsOwnSizeAndScaled) {
  struct TCase {
    int size, x, y;
    std::uint32_t colour;
  } cases[] = {
      {400, 0, 0, 0xFFA8A8A8},     // the grey ground
      {400, 230, 82, 0xFF101010},  // inside the helmet
      {400, 399, 399, 0xFFA8A8A8}, // the last pixel: the whole picture was decoded
      {100, 57, 20, 0xFF101010},   // the helmet, scaled down
  };
  for (const TCase &c : cases) {
    const TUniqueGdiObject logo = LoadScaledBitmap(IDB_LOGO, c.size, c.size);
    ASSERT_TRUE(logo) << c.size;
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectW(logo.Get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    ASSERT_EQ(dib.dsBm.bmWidth, c.size);
    const auto *pixels = static_cast<const std::uint32_t *>(dib.dsBm.bmBits);
    EXPECT_EQ(pixels[c.y * c.size + c.x], c.colour) << c.size << " at " << c.x << "," << c.y;
  }
}

} // namespace
