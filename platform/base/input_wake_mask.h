#pragma once

// The version of Windows that runs the program.
struct TSystemVersion {
  unsigned long major = 0, minor = 0;
};

// Queue-status bits (QS_*) of MsgWaitForMultipleObjectsEx, named here so that the choice below
// can be tested on any system.
constexpr unsigned long kAllInputOfWindows7 = 0x04FF;   // QS_ALLINPUT before touch and pointer input
constexpr unsigned long kTouchAndPointerInput = 0x1800; // QS_TOUCH | QS_POINTER

// All input, so that a touch or a pen wakes the window's wait too. Windows 8 brought those bits;
// Windows 7's wait fails on bits it does not know.
constexpr unsigned long AllInputWakeMask(TSystemVersion version) {
  const bool windows8OrLater = version.major > 6 || (version.major == 6 && version.minor >= 2);
  return kAllInputOfWindows7 | (windows8OrLater ? kTouchAndPointerInput : 0);
}
