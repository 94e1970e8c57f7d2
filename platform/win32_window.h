#pragma once

#include <windows.h>

// Base of every window class: one C++ object per window, reached from the window procedure
// through the window's user data. No exception leaves the window procedure: a failure in a
// handler goes to the generic failure report and the message loop carries on.
class TWin32Window {
public:
  TWin32Window() = default;
  TWin32Window(const TWin32Window &) = delete;
  TWin32Window &operator=(const TWin32Window &) = delete;
  virtual ~TWin32Window();

  HWND Handle() const { return hwnd_; }

protected:
  // Registers className once per process and creates the window with this object behind it.
  void CreateNativeWindow(const wchar_t *className, DWORD exStyle, DWORD style, const wchar_t *caption, int x,
                          int y, int width, int height, HWND owner, HICON icon);

  // Handlers override this; unhandled messages go to DefaultHandling.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

  // A top-level window moved to a monitor of another density lays itself out again.
  virtual void ApplyDensity(int /*dpi*/) {}

  // Called once the failure report for one of this window's handlers has been dismissed.
  virtual void AfterFailureReport() noexcept {}

private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};
