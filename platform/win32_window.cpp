#include "win32_window.h"

#include "win32_failure_report.h"

TWin32Window::~TWin32Window() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void TWin32Window::CreateNativeWindow(const wchar_t *className, DWORD exStyle, DWORD style,
                                      const wchar_t *caption, int x, int y, int width, int height, HWND owner,
                                      HICON icon) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExW(instance, className, &windowClass)) {
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    windowClass.hIconSm = icon;
    RegisterClassExW(&windowClass);
  }
  CreateWindowExW(exStyle, className, caption, style, x, y, width, height, owner, nullptr, instance, this);
}

LRESULT TWin32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(message, wParam, lParam);
}

LRESULT TWin32Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DPICHANGED) {
    ApplyDensity(HIWORD(wParam));
    const auto *suggested = reinterpret_cast<const RECT *>(lParam);
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK TWin32Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto *window = static_cast<TWin32Window *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto *window = reinterpret_cast<TWin32Window *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window)
    return DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      window->hwnd_ = nullptr;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // Owned by the top-level window: a child's handler may have failed.
    ReportCurrentException(GetAncestor(hwnd, GA_ROOT));
    // The report runs a message loop: the window may be gone by now.
    if (auto *stillThere = reinterpret_cast<TWin32Window *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      stillThere->AfterFailureReport();
    return 0;
  }
}
