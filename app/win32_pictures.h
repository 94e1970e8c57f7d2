#pragma once

#include <windows.h>

#include "win32_handles.h"

// A bitmap resource smoothly scaled to the size, as a 32-bit DIB section; empty on failure.
TUniqueGdiObject LoadScaledBitmap(int resourceId, int width, int height);

// The icon resource's image of the given size (or the best one scaled to it).
TUniqueIcon LoadIconOfSize(int resourceId, int size);
