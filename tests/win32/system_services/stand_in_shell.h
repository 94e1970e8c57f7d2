#pragma once

#include <windows.h>

#include "win32_handles.h"

// A desktop with a shell: the system's, or else a stand-in started for the test and ended with it.
// The stand-in is this test program started again: it makes a window of its own the desktop's
// shell window, as Explorer does, and waits to be ended.
class TShellOnDesktop {
public:
  TShellOnDesktop();
  TShellOnDesktop(const TShellOnDesktop &) = delete;
  TShellOnDesktop &operator=(const TShellOnDesktop &) = delete;
  ~TShellOnDesktop();

private:
  TUniqueKernelHandle standIn_;
};

// The token of the process that owns the shell window, opened to be read; none without one.
TUniqueKernelHandle ShellOwnersToken();

// True when the shell's token acts for the desktop user here, as it does on Windows. Wine's window
// station names no logon and every token of its is elevated, so there it never does.
bool ShellTokenActsForTheDesktopUser();

// Why a test of the shell's token skips under Wine.
inline constexpr const char kWineTakesNoShellToken[] =
    "known to differ under Wine: its window station names no logon SID and its tokens are all "
    "elevated, so the shell's token never acts for the desktop user there (the seam tests show it)";
