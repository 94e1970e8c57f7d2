#pragma once

#include <windows.h>

#include "platform/win32/base/win32_handles.h"

// Asked of a per-monitor (v2) window before a density change; the headers give it only to
// programs that require Windows 10.
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

// Density helpers for a per-monitor aware program. The newer calls are looked up at run time,
// so the program also starts on Windows versions that lack them.

// The density of the monitor the window is on.
int DpiForWindow(HWND window);

// The density of the primary monitor (the system density of a per-monitor aware process).
int SystemDpi();

// The size of a window of these styles whose client area is the design's (at 96 DPI) scaled to the
// density.
SIZE WindowSizeAt(int designClientWidth, int designClientHeight, DWORD style, DWORD exStyle, int dpi);

// The system's message font at the density: the font of the program's controls.
TUniqueGdiObject CreateMessageFont(int dpi);

// A system metric (SM_CXICON and the like) at the density.
int SystemMetricForDpi(int index, int dpi);
