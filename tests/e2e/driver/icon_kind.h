#pragma once

#include <windows.h>

#include <string_view>

// Which standard icon a message box shows, told from the colours of its icon control on the
// screen (another process's icon handle cannot be compared): "warning" (yellow), "error"
// (red), "information" (blue), or "none". A dialog without an icon control gives "unknown".
std::wstring_view IconKindOf(HWND dialog);
