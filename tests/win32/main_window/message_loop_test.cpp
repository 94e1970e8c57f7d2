#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/windows/win32_message_loop.h"

namespace {

// A window that counts the messages it is sent.
struct TCounter {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP)
      ++count;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static inline int count = 0;
};

TEST(MessageLoop, ProcessingHandlesWhatIsPendingAndLeavesQuitToTheLoop) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = TCounter::Proc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"MessageLoopTestCounter";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      windowClass.hInstance, nullptr);
  ASSERT_TRUE(window);
  TCounter::count = 0;

  PostMessageW(window, WM_APP, 0, 0);
  PostQuitMessage(7);
  PostMessageW(window, WM_APP, 0, 0);
  ProcessPendingMessages();
  EXPECT_EQ(TCounter::count, 2);
  ProcessPendingMessages(); // returns again with the quit message still pending

  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "quit left for the loop";
  EXPECT_EQ(message.wParam, 7u);
  DestroyWindow(window);
}

} // namespace
