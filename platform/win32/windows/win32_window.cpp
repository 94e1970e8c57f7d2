#include "platform/win32/windows/win32_window.h"

#include <string>

#include "platform/win32/windows/win32_dpi.h"
#include "platform/win32/windows/win32_failure_report.h"

TWin32Window::~TWin32Window() { DestroyNativeWindow(); }

void TWin32Window::DestroyNativeWindow() noexcept {
  if (hwnd_) {
    // The object is half destroyed: its window hears no more of it.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
}

void TWin32Window::CreateNativeWindow(const wchar_t *className, DWORD exStyle, DWORD style,
                                      const wchar_t *caption, int x, int y, int width, int height, HWND owner,
                                      TClassIcons icons) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExW(instance, className, &windowClass)) {
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icons.big;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    windowClass.hIconSm = icons.small;
    RegisterClassExW(&windowClass);
  }
  CreateWindowExW(exStyle, className, caption, style, x, y, width, height, owner, nullptr, instance, this);
}

HWND TWin32Window::CreateControl(const wchar_t *className, const TControlLayout &layout, DWORD style,
                                 DWORD exStyle) {
  style |= WS_CHILD | (layout.visible ? WS_VISIBLE : 0) | (layout.tabStop ? WS_TABSTOP : 0);
  const TBounds bounds = ScaleToDpi(layout.bounds, Dpi());
  return CreateWindowExW(exStyle, className, std::wstring(layout.text).c_str(), style, bounds.left,
                         bounds.top, bounds.width, bounds.height, hwnd_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), GetModuleHandleW(nullptr),
                         nullptr);
}

void TWin32Window::PlaceControls(std::span<const TControlLayout *const> stackingOrder) const {
  const int dpi = Dpi();
  HWND previous = HWND_TOP;
  for (const TControlLayout *control : stackingOrder) {
    const HWND child = GetDlgItem(hwnd_, control->id);
    const TBounds bounds = ScaleToDpi(control->bounds, dpi);
    SetWindowPos(child, previous, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOACTIVATE);
    previous = child;
  }
}

int TWin32Window::Dpi() const {
  const TWin32Window *top = FromHandle(GetAncestor(hwnd_, GA_ROOT));
  return top ? top->dpi_ : dpi_;
}

int TWin32Window::DpiOf(HWND parent) {
  const TWin32Window *top = FromHandle(GetAncestor(parent, GA_ROOT));
  return top ? top->dpi_ : DpiForWindow(parent);
}

// Only a window of a class registered here has an object behind its user data.
TWin32Window *TWin32Window::FromHandle(HWND window) {
  if (!window || reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)) != WindowProc)
    return nullptr;
  return reinterpret_cast<TWin32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool TWin32Window::IsTopLevel() const { return !(GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD); }

void TWin32Window::OnDpiChanged(int dpi, const RECT &suggested) {
  dpi_ = dpi;
  // Moved and sized in one step: sized first at the old place, the window could cross back to
  // the monitor it is being dragged from.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyDensity(dpi);
  // A child that only got new pictures or a new size would keep showing the old ones.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TWin32Window::OnDeactivate() {
  const HWND focus = GetFocus();
  if (focus && IsChild(hwnd_, focus))
    focusWhenDeactivated_ = focus;
}

// The activated window has the focus (DefWindowProcW gives it on WM_ACTIVATE): it goes on to the
// control that had it before, or to the first tab stop.
void TWin32Window::OnSetFocus() {
  HWND target = focusWhenDeactivated_;
  if (!target || !IsWindow(target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
    target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  if (target)
    SetFocus(target);
}

void TWin32Window::FocusControl(HWND control) {
  if (GetActiveWindow() == hwnd_)
    SetFocus(control);
  else
    focusWhenDeactivated_ = control;
}

LRESULT TWin32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_DPICHANGED:
    OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
    return 0;
  case WM_GETDPISCALEDSIZE:
    if (const std::optional<SIZE> size = FixedWindowSize(static_cast<int>(wParam))) {
      *reinterpret_cast<SIZE *>(lParam) = *size;
      return TRUE;
    }
    break;
  case WM_ACTIVATE:
    if (LOWORD(wParam) == WA_INACTIVE)
      OnDeactivate();
    break;
  case WM_SETFOCUS:
    if (IsTopLevel()) {
      OnSetFocus();
      return 0;
    }
    break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK TWin32Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto *window = static_cast<TWin32Window *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
    window->hwnd_ = hwnd;
    window->dpi_ = DpiForWindow(hwnd);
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
