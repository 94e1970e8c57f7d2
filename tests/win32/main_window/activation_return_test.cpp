// After a system window such as the folder picker, the owner has the keyboard again, whatever the
// picker left behind: the states are those seen under Wine after the picker's Cancel.
#include <windows.h>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/windows/win32_activation_return.h"
#include "tests/win32/test_queue.h"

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

// A case's test name: the letters and digits of its name.
std::string CaseName(const char *name) {
  std::string letters;
  for (const char c : std::string(name))
    if (std::isalnum(static_cast<unsigned char>(c)))
      letters += c;
  return letters;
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
                         [](const auto &info) { return CaseName(info.param.name); });

// While the guard is held, a hidden window of the thread asks for the activation: the modal window's
// own, before it shows, or the pane Wine's file dialog activates while it is torn down, after it has
// enabled its owner again.
struct THiddenActivation {
  const char *name;
  bool modalEnded;
  bool hiddenWindowActive;
};

void PrintTo(const THiddenActivation &activation, std::ostream *out) { *out << activation.name; }

const THiddenActivation kHiddenActivations[] = {
    {"the modal window before it shows", false, true},
    {"a pane while the modal window is torn down", true, false},
};

class HiddenActivationTest : public ActivationReturnTest,
                             public ::testing::WithParamInterface<THiddenActivation> {};

TEST_P(HiddenActivationTest, TakesTheActivationOnlyBeforeTheModalWindowEnds) {
  ShowWindow(pane, SW_HIDE);
  const TActivationReturn activationReturn(owner);
  if (GetParam().modalEnded) {
    EnableWindow(owner, FALSE);
    const HWND picker = TopLevel(L"picker");
    SetForegroundWindow(picker);
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
    DestroyWindow(picker);
    HandlePending();
    ASSERT_EQ(GetActiveWindow(), owner) << "the modal window's end was not made";
  }
  SetActiveWindow(pane);
  HandlePending();
  EXPECT_EQ(GetActiveWindow() == pane, GetParam().hiddenWindowActive);
  EXPECT_EQ(GetActiveWindow() == owner, !GetParam().hiddenWindowActive);
}

INSTANTIATE_TEST_SUITE_P(Hidden, HiddenActivationTest, ::testing::ValuesIn(kHiddenActivations),
                         [](const auto &info) { return CaseName(info.param.name); });

// The modal window enables its owner again as it ends, before it hides: the owner has the keyboard
// from then on, while the modal window is still shown.
TEST_F(ActivationReturnTest, TheOwnerTakesTheKeyboardWhenEnabledAgain) {
  const TActivationReturn activationReturn(owner);
  EnableWindow(owner, FALSE);
  const HWND picker = TopLevel(L"picker");
  SetForegroundWindow(picker);
  SetFocus(Child(picker, L"EDIT"));
  ASSERT_EQ(GetActiveWindow(), picker) << "the modal window did not take the keyboard";
  EnableWindow(owner, TRUE);
  EXPECT_EQ(GetForegroundWindow(), owner);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), button);
  DestroyWindow(picker);
}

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
