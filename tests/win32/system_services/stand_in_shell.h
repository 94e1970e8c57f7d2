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
