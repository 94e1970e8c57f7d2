#include "win32_activation_return.h"

namespace {
// The owner a guard of this thread holds, and whether its modal window has disabled it yet: an
// owner enabled again afterwards means that the modal window is ending.
thread_local HWND heldOwner = nullptr;
thread_local bool ownerWasDisabled = false;

LRESULT CALLBACK KeepHiddenWindowsInactive(int code, WPARAM wParam, LPARAM lParam) {
  if (heldOwner && code >= 0) {
    const bool ownerEnabled = IsWindowEnabled(heldOwner);
    ownerWasDisabled = ownerWasDisabled || !ownerEnabled;
    const auto activated = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && ownerWasDisabled && ownerEnabled && activated != heldOwner &&
        !IsWindowVisible(activated))
      return 1; // refused
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

TActivationReturn::TActivationReturn(HWND owner)
    : owner_(owner), focus_(GetFocus()),
      keepHiddenWindowsInactive_(
          SetWindowsHookExW(WH_CBT, KeepHiddenWindowsInactive, nullptr, GetCurrentThreadId())) {
  heldOwner = owner;
  ownerWasDisabled = false;
}

TActivationReturn::~TActivationReturn() {
  heldOwner = nullptr;
  if (!owner_ || !IsWindow(owner_) || !IsWindowEnabled(owner_))
    return;
  if (GetForegroundWindow() != owner_)
    SetForegroundWindow(owner_);
  if (GetActiveWindow() != owner_)
    SetActiveWindow(owner_);
  if (focus_ && IsWindow(focus_) && IsChild(owner_, focus_) && GetFocus() != focus_)
    SetFocus(focus_);
}
