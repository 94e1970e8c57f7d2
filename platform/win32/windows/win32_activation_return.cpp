#include "platform/win32/windows/win32_activation_return.h"

namespace {
// The guard of this thread: the hooks' procedures have no other way to it.
thread_local TActivationReturn *held = nullptr;
} // namespace

TActivationReturn::TActivationReturn(HWND owner)
    : owner_(owner), focus_(GetFocus()),
      keepHiddenWindowsInactive_(
          SetWindowsHookExW(WH_CBT, KeepHiddenWindowsInactive, nullptr, GetCurrentThreadId())),
      takeBackWhenEnabled_(
          SetWindowsHookExW(WH_CALLWNDPROCRET, TakeBackWhenEnabled, nullptr, GetCurrentThreadId())) {
  held = this;
}

TActivationReturn::~TActivationReturn() {
  held = nullptr;
  TakeBack();
}

LRESULT CALLBACK TActivationReturn::KeepHiddenWindowsInactive(int code, WPARAM wParam, LPARAM lParam) {
  if (held && code >= 0) {
    const bool ownerEnabled = IsWindowEnabled(held->owner_);
    held->ownerWasDisabled_ = held->ownerWasDisabled_ || !ownerEnabled;
    const auto activated = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && held->ownerWasDisabled_ && ownerEnabled && activated != held->owner_ &&
        !IsWindowVisible(activated))
      return 1; // refused
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK TActivationReturn::TakeBackWhenEnabled(int code, WPARAM wParam, LPARAM lParam) {
  const auto *handled = reinterpret_cast<const CWPRETSTRUCT *>(lParam);
  if (held && code >= 0 && handled->hwnd == held->owner_ && handled->message == WM_ENABLE && handled->wParam)
    held->TakeBack();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TActivationReturn::TakeBack() const {
  if (!owner_ || !IsWindow(owner_) || !IsWindowEnabled(owner_))
    return;
  if (GetForegroundWindow() != owner_)
    SetForegroundWindow(owner_);
  if (GetActiveWindow() != owner_)
    SetActiveWindow(owner_);
  if (focus_ && IsWindow(focus_) && IsChild(owner_, focus_) && GetFocus() != focus_)
    SetFocus(focus_);
}
