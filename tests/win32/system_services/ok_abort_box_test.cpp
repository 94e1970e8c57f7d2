#include <windows.h>

#include <future>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/windows/win32_ok_abort_box.h"

namespace {
constexpr wchar_t kTitle[] = L"iz-ok-abort-box-test";
constexpr DWORD kBoxTimeoutMs = 10000;

HWND WaitForBox() {
  for (DWORD waited = 0; waited < kBoxTimeoutMs; waited += 20) {
    if (const HWND box = FindWindowW(L"#32770", kTitle); box && IsWindowVisible(box))
      return box;
    Sleep(20);
  }
  return nullptr;
}

std::wstring TextOf(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, ARRAYSIZE(text));
  return text;
}

// The button that reads label, whatever its id.
HWND ButtonLabelled(HWND box, const std::wstring &label) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (TextOf(child) == label)
      return child;
  return nullptr;
}

// Sends a key to the box's focused control, as the keyboard would.
void PressKey(HWND box, WPARAM key) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread);
  const HWND target = thread.hwndFocus ? thread.hwndFocus : box;
  PostMessageW(target, WM_KEYDOWN, key, 0);
  PostMessageW(target, WM_KEYUP, key, 0xC0000000);
}

struct TAnswerCase {
  const char *label;
  void (*answer)(HWND box);
  int expected;
};

void PrintTo(const TAnswerCase &c, std::ostream *os) { *os << c.label; }

class TOkAbortBoxTest : public testing::TestWithParam<TAnswerCase> {};

// Enter answers the default button.
TEST_P(TOkAbortBoxTest, EscapeAndTheDefaultMeanOkOnlyAbortEnds) {
  auto asked =
      std::async(std::launch::async, [] { return AskOkOrAbort(nullptr, L"Something failed", kTitle); });
  const HWND box = WaitForBox();
  ASSERT_NE(box, nullptr) << "no box";
  const HWND ok = ButtonLabelled(box, L"OK");
  const HWND abort = ButtonLabelled(box, L"Abort");
  EXPECT_NE(ok, nullptr);
  EXPECT_NE(abort, nullptr);
  GetParam().answer(box);
  const bool answered = asked.wait_for(std::chrono::milliseconds(kBoxTimeoutMs)) == std::future_status::ready;
  if (!answered)
    PostMessageW(box, WM_CLOSE, 0, 0); // so that the test can end
  ASSERT_TRUE(answered) << "the box stayed";
  EXPECT_EQ(asked.get(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TOkAbortBoxTest,
    testing::Values(TAnswerCase{"Escape", [](HWND box) { PressKey(box, VK_ESCAPE); }, IDOK},
                    TAnswerCase{"Enter", [](HWND box) { PressKey(box, VK_RETURN); }, IDOK},
                    TAnswerCase{"CloseButton", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }, IDOK},
                    TAnswerCase{"OkButton",
                                [](HWND box) { PostMessageW(ButtonLabelled(box, L"OK"), BM_CLICK, 0, 0); },
                                IDOK},
                    TAnswerCase{"AbortButton",
                                [](HWND box) { PostMessageW(ButtonLabelled(box, L"Abort"), BM_CLICK, 0, 0); },
                                IDABORT}),
    [](const auto &info) { return std::string(info.param.label); });
} // namespace
