#pragma once

#include <windows.h>

#include "win32_handles.h"

// A bitmap resource smoothly scaled to the size, as a 32-bit DIB section; empty on failure.
TUniqueGdiObject LoadScaledBitmap(int resourceId, int width, int height);
