#pragma once

#include <windows.h>

#include "platform/win32/base/win32_handles.h"

// An 8-bit run-length encoded bitmap resource smoothly scaled to the size, as a 32-bit DIB section;
// empty on failure.
TUniqueGdiObject LoadScaledBitmap(int resourceId, int width, int height);
