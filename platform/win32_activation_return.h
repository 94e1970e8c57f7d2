#pragma once

#include <windows.h>

#include "win32_handles.h"

// Windows gives the activation back to the owner when a modal window of the system, such as the
// folder picker, closes. Wine and Proton may leave the thread's focus on a window that is gone and
// the foreground on a pane the file dialog left behind, so that the keyboard reaches nothing. Held
// across the modal window: once the modal window has enabled its owner again, no hidden window of
// the thread takes the activation (Wine's file dialog gives it to a hidden pane of its own while it
// is torn down, before Show returns); when it ends, the owner takes the foreground and the
// activation back, and the focus goes to the control that had it. Where the system did it already,
// nothing changes; a disabled owner (a box of its own is up) is left alone. One at a time a thread.
class TActivationReturn {
public:
  explicit TActivationReturn(HWND owner);
  TActivationReturn(const TActivationReturn &) = delete;
  TActivationReturn &operator=(const TActivationReturn &) = delete;
  ~TActivationReturn();

private:
  HWND owner_;
  HWND focus_;
  TUniqueHook keepHiddenWindowsInactive_;
};

// Runs the modal window and gives the activation back the moment it returns, before its result is
// read and its objects are released: the user's next key may come that soon.
template <typename TModal> auto WithActivationReturn(HWND owner, TModal runModal) {
  const TActivationReturn activationReturn(owner);
  return runModal();
}
