#pragma once

#include <windows.h>

#include "platform/win32/trust/win32_host_system.h"

// A test whose behaviour Wine does not have skips there alone; Wine is told as the program tells it.
inline bool RunningOnWine() { return DetectHostSystem() == THostSystem::kWine; }

// Drops what the windows of a test left posted, a quit message among them, so the next test starts
// with an empty queue; only once they are gone, as a window waiting to be drawn makes WM_PAINT for
// ever.
inline void DrainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    ;
}
