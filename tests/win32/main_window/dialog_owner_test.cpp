// The boxes a run shows, and the failure report, over the real window services: owned by the main
// window even when another window is active, so that the main window takes no input beneath them.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/main_window/form1.h"
#include "install/payload_catalogue.h"
#include "platform/win32/windows/win32_application.h"
#include "platform/win32/windows/win32_window_services.h"
#include "tests/unit/fakes.h"
#include "tests/win32/main_window/players_record.h"
#include "tests/win32/test_queue.h"

namespace {

const std::wstring kGame = L"C:\\Games\\NHL 09";

// The window services of the program, with a hook before each turn of the message pump.
class THookedWindows : public TWindowServices {
public:
  std::function<void()> beforeProcessing = [] {};

  void MessageDlg(TWindowHandle owner, const std::wstring &caption, const std::wstring &text) override {
    real_.MessageDlg(owner, caption, text);
  }
  void ProcessMessages() override {
    beforeProcessing();
    real_.ProcessMessages();
  }
  std::optional<std::wstring> SelectDirectory(TWindowHandle owner) override {
    return real_.SelectDirectory(owner);
  }

private:
  TWin32WindowServices real_;
};

// What a box looked like when it came up; each box is dismissed with OK once looked at.
struct TSeenBox {
  std::wstring caption;
  HWND owner;
  bool mainWindowEnabled;
};

std::vector<TSeenBox> seenBoxes;
HWND watchedMainWindow = nullptr;

BOOL CALLBACK LookAtBox(HWND window, LPARAM) {
  wchar_t className[32] = L"";
  GetClassNameW(window, className, ARRAYSIZE(className));
  if (std::wstring(className) != L"#32770" || !IsWindowVisible(window))
    return TRUE;
  wchar_t caption[128] = L"";
  GetWindowTextW(window, caption, ARRAYSIZE(caption));
  seenBoxes.push_back({caption, GetWindow(window, GW_OWNER), IsWindowEnabled(watchedMainWindow) != FALSE});
  SendMessageW(window, TDM_CLICK_BUTTON, IDOK, 0);          // a task dialog
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0); // a message box
  return FALSE;
}

// Runs inside the box's own message loop.
void CALLBACK WatchForBox(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), LookAtBox, 0);
}

class DialogOwnerTest : public ::testing::Test {
protected:
  DialogOwnerTest() {
    system.registry[L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe"] = {true,
                                                                                                  kGame};
    system.directories = {kGame, kGame + L"\\db", system.documents + L"\\NHL09"};
    for (const auto fileName : kForm1Layout.catalogue)
      system.payloads[ResourceNameFor(std::wstring(fileName))] = BytesOf("bytes");
    SetApplicationTitle(L"Failure report title");
    seenBoxes.clear();
    form = std::make_unique<TForm1>(system, windows, THostSystem::kWindows, TFormStart{}, players.record);
    form->Show(SW_SHOWNORMAL);
    watchedMainWindow = form->Handle();
    // Another program's window, which the user turns to while the run writes.
    other = CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                            100, nullptr, nullptr, nullptr, nullptr);
    windows.beforeProcessing = [this] {
      if (GetActiveWindow() != other)
        SetActiveWindow(other);
    };
    timer = SetTimer(nullptr, 0, 50, WatchForBox);
  }
  ~DialogOwnerTest() override {
    KillTimer(nullptr, timer);
    DestroyWindow(other);
    form.reset();
    DrainMessages();
  }

  void PressOk() const {
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(kBitBtn1Id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form->Handle(), kBitBtn1Id)));
  }

  TFakeSystem system;

  TPlayersRecord players{system};
  THookedWindows windows;
  std::unique_ptr<TForm1> form;
  HWND other = nullptr;
  UINT_PTR timer = 0;
};

TEST_F(DialogOwnerTest, TheThankYouBoxBelongsToTheMainWindowWhileAnotherIsActive) {
  PressOk();
  ASSERT_EQ(seenBoxes.size(), 1u);
  EXPECT_EQ(seenBoxes[0].caption, L"Thank you");
  EXPECT_EQ(seenBoxes[0].owner, form->Handle());
  EXPECT_FALSE(seenBoxes[0].mainWindowEnabled) << "OK and Close stayed usable beneath the box";
  EXPECT_TRUE(IsWindowEnabled(form->Handle())) << "not enabled again after the box";
}

TEST_F(DialogOwnerTest, TheFailureReportBelongsToTheWindowWhoseHandlerFailed) {
  system.payloads.erase(L"GFXPAK");
  PressOk();
  ASSERT_EQ(seenBoxes.size(), 1u);
  EXPECT_EQ(seenBoxes[0].caption, L"Failure report title");
  EXPECT_EQ(seenBoxes[0].owner, form->Handle());
  EXPECT_FALSE(seenBoxes[0].mainWindowEnabled) << "OK and Close stayed usable beneath the report";
}

} // namespace
