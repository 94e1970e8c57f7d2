#pragma once

#include <windows.h>

// Wine's ntdll names itself: a test whose behaviour Wine does not have skips there alone.
inline bool RunningOnWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Drops what the windows of a test left posted, a quit message among them, so the next test starts
// with an empty queue; only once they are gone, as a window waiting to be drawn makes WM_PAINT for
// ever.
inline void DrainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    ;
}
