#pragma once

#include <windows.h>

#include <string_view>

// Input as a person would give it, posted so that the driver never waits on the program's
// handlers (a click that opens a modal box returns at once).

// Buttons get BM_CLICK; any other control the mouse messages of a left click at the point
// (in its client coordinates; the centre when x is negative).
void Click(HWND control, int x = -1, int y = -1);

// A named key ("enter", "escape", "space", "tab", "backspace") or one character: key down,
// character, key up.
bool PressKey(HWND control, std::wstring_view key);

// A named key, as above, from the keyboard itself: it goes to whichever window has the focus of
// the window in the foreground, as a key the user presses does.
bool PressKeyOnKeyboard(std::wstring_view key);

// The mouse itself moved to the control's centre and clicked there: the system moves the
// activation and the focus as it does for a person's click. False when the pointer does not get
// there.
bool ClickWithMouse(HWND control);

// Each character as WM_CHAR, as if typed.
void Type(HWND control, std::wstring_view text);
