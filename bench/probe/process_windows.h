#pragma once

#include <windows.h>

#include <string>

// A shown top-level window of process id (any process when 0) with exactly this caption (any when
// empty) and window class (any when empty); null when there is none.
HWND FindShownWindow(DWORD processId, const std::wstring &caption, const std::wstring &className = L"");

// The first descendant of window with this control id; null when there is none.
HWND FindControl(HWND window, int controlId);
