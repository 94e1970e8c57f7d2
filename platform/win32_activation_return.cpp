#include "win32_activation_return.h"

TActivationReturn::TActivationReturn(HWND owner) : owner_(owner), focus_(GetFocus()) {}

TActivationReturn::~TActivationReturn() {
  if (!owner_ || !IsWindow(owner_) || !IsWindowEnabled(owner_))
    return;
  if (GetForegroundWindow() != owner_)
    SetForegroundWindow(owner_);
  if (GetActiveWindow() != owner_)
    SetActiveWindow(owner_);
  if (focus_ && IsWindow(focus_) && IsChild(owner_, focus_) && GetFocus() != focus_)
    SetFocus(focus_);
}
