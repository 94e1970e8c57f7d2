#pragma once

#include <windows.h>

#include "platform/win32/base/win32_handles.h"

// Windows gives the activation back to the owner when a modal window of the system, such as the
// folder picker, closes. Wine and Proton may leave the thread's focus on a window that is gone and
// the foreground on a pane the file dialog left behind, so that the keyboard reaches nothing. Held
// across the modal window, on the owner's thread, one at a time. The owner takes the foreground and
// the activation back, and the focus goes to the control that had it: the moment the modal window
// enables the owner again (under Wine, the picker then takes a while to hide and tear itself down,
// on a busy machine hundreds of milliseconds), and once more when the guard ends. In between, no
// hidden window takes the activation (Wine's file dialog gives it to a hidden pane of its own while
// it is torn down). Where the system did it already, nothing changes; a disabled owner (a box of
// its own is up) is left alone.
class TActivationReturn {
public:
  explicit TActivationReturn(HWND owner);
  TActivationReturn(const TActivationReturn &) = delete;
  TActivationReturn &operator=(const TActivationReturn &) = delete;
  ~TActivationReturn();

private:
  static LRESULT CALLBACK KeepHiddenWindowsInactive(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TakeBackWhenEnabled(int code, WPARAM wParam, LPARAM lParam);
  void TakeBack() const;

  HWND owner_;
  HWND focus_;
  // An owner enabled again after its modal window disabled it means that the modal window is ending.
  bool ownerWasDisabled_ = false;
  TUniqueHook keepHiddenWindowsInactive_;
  TUniqueHook takeBackWhenEnabled_;
};

// Runs the modal window and gives the activation back the moment it returns, before its result is
// read and its objects are released: the user's next key may come that soon.
template <typename TModal> auto WithActivationReturn(HWND owner, TModal runModal) {
  const TActivationReturn activationReturn(owner);
  return runModal();
}
