// After a system window such as the folder picker, the owner has the keyboard again, whatever the
// picker left behind: the states are those seen under Wine after the picker's Cancel.
#include <windows.h>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "test_queue.h"
#include "win32_activation_return.h"

namespace {

HWND TopLevel(const wchar_t *caption) {
  return CreateWindowExW(0, L"STATIC", caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                         nullptr, nullptr, nullptr);
}

HWND Child(HWND parent, const wchar_t *className) {
  return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 24, parent,
                         nullptr, nullptr, nullptr);
}

// What is sent and posted until now is handled, as the program's message loop would.
void HandlePending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

struct TLeftBehind {
  const char *name;
  void (*leave)(HWND pane);
};

void PrintTo(const TLeftBehind &leftBehind, std::ostream *out) { *out << leftBehind.name; }

// What the picker leaves: its pane in the foreground with the focus, or a focus on a window gone.
const TLeftBehind kLeftBehind[] = {
    {"a pane in the foreground",
     [](HWND pane) {
       SetForegroundWindow(pane);
       SetFocus(pane);
     }},
    {"the focus in a window that is gone",
     [](HWND) {
       const HWND picker = TopLevel(L"picker");
       SetForegroundWindow(picker);
       SetFocus(Child(picker, L"EDIT"));
       DestroyWindow(picker);
     }},
};

class ActivationReturnTest : public ::testing::Test {
protected:
  // The edit comes first, so that the focus is seen to go back to the button, where it was, and
  // not merely to the first control.
  ActivationReturnTest() : owner(TopLevel(L"owner")) {
    Child(owner, L"EDIT");
    button = Child(owner, L"BUTTON");
    SetForegroundWindow(owner);
    SetFocus(button);
  }
  ~ActivationReturnTest() override {
    DestroyWindow(pane);
    DestroyWindow(owner);
    DrainMessages();
  }

  HWND owner;
  HWND button;
  HWND pane = TopLevel(L"pane left behind");
};

class ActivationReturnAfterTest : public ActivationReturnTest,
                                  public ::testing::WithParamInterface<TLeftBehind> {};

TEST_P(ActivationReturnAfterTest, TheOwnerHasTheKeyboardAgain) {
  ASSERT_EQ(GetFocus(), button);
  {
    const TActivationReturn activationReturn(owner);
    GetParam().leave(pane);
    HandlePending();
    ASSERT_NE(GetFocus(), button) << "the state to repair was not made";
  }
  HandlePending();
  EXPECT_EQ(GetForegroundWindow(), owner);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), button);
}

INSTANTIATE_TEST_SUITE_P(LeftBehind, ActivationReturnAfterTest, ::testing::ValuesIn(kLeftBehind),
                         [](const auto &info) {
                           std::string name;
                           for (const char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c)))
                               name += c;
                           return name;
                         });

// A box of the owner's own is up: the box has the keyboard, not the owner beneath it.
TEST_F(ActivationReturnTest, ADisabledOwnerIsLeftAlone) {
  {
    const TActivationReturn activationReturn(owner);
    kLeftBehind[0].leave(pane);
    EnableWindow(owner, FALSE);
  }
  EXPECT_EQ(GetForegroundWindow(), pane);
  EnableWindow(owner, TRUE);
}

} // namespace
