#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "platform/base/window_layout.h"

// A window class's icons, big and small; none: the system's.
struct TClassIcons {
  HICON big = nullptr;
  HICON small = nullptr;
};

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

  // The density the window was last told: at its creation, then by WM_DPICHANGED. A child goes
  // by its top-level window's.
  int Dpi() const;

  // The density that a child of parent is laid out at: its top-level window's.
  static int DpiOf(HWND parent);

protected:
  // Registers className once per process, with icons that outlive every window of the class, and
  // creates the window with this object behind it.
  void CreateNativeWindow(const wchar_t *className, DWORD exStyle, DWORD style, const wchar_t *caption, int x,
                          int y, int width, int height, HWND owner, TClassIcons icons = {});

  // The window goes before the derived object's fonts, icons and pictures, which its controls use
  // until they are destroyed: a derived destructor calls this first.
  void DestroyNativeWindow() noexcept;

  // A child control as its layout describes it, in its place at the window's density, below the
  // children made before it; null on failure.
  HWND CreateControl(const wchar_t *className, const TControlLayout &layout, DWORD style, DWORD exStyle = 0);

  // Gives a child the focus; a window in the background gives it when it is activated again, as
  // SetFocus would activate it.
  void FocusControl(HWND control);

  // Sizes and places the children at the window's density and stacks them in the given order,
  // which is the tab order.
  void PlaceControls(std::span<const TControlLayout *const> stackingOrder) const;

  // Handles what every window of the program handles: density changes, and the focus kept across
  // deactivation. The rest goes to DefWindowProcW. A derived handler passes on what it leaves.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Lays the window out for a density: fonts, pictures, control places; not its own size.
  virtual void ApplyDensity(int /*dpi*/) {}

  // A window of a fixed size gives its size at the density. A resizable one gives none and keeps
  // the size the user gave it, scaled.
  virtual std::optional<SIZE> FixedWindowSize(int /*dpi*/) const { return std::nullopt; }

  // Called once the failure report for one of this window's handlers has been dismissed.
  virtual void AfterFailureReport() noexcept {}

private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static TWin32Window *FromHandle(HWND window);
  bool IsTopLevel() const;
  void OnDpiChanged(int dpi, const RECT &suggested);
  void OnDeactivate();
  void OnSetFocus();

  HWND hwnd_ = nullptr;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  HWND focusWhenDeactivated_ = nullptr; // given the focus back when the window is active again
};
