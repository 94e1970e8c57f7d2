#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// '*' matches any run of characters, '?' any one character.
bool GlobMatch(std::wstring_view pattern, std::wstring_view text, bool ignoreCase);

std::wstring ClassOf(HWND window);
// The window's text as its own process reports it (WM_GETTEXT), so edits and rich-text views
// of another process read back what they show.
std::wstring TextOf(HWND window);
// The text without the '&' marks of keyboard accelerators ("&&" stays one '&').
std::wstring WithoutAccelerators(std::wstring_view text);

// The top-level windows whose class and caption match the patterns, visible ones first.
std::vector<HWND> FindTopLevel(std::wstring_view classPattern, std::wstring_view captionPattern);

// A top-level window given as a handle ("0x1a2b") or a caption pattern; null when none matches.
HWND ResolveWindow(std::wstring_view selector);

// A control of the window, given as:
//   "."                the window itself
//   "id=N"             the control id (decimal, or hex with 0x)
//   "class=PATTERN:N"  the N-th (from 0; ":N" optional) child whose class matches, visible ones first
//   "text=PATTERN" or any other text: the child whose text, with or without its '&' marks, matches
// Null when none matches.
HWND ResolveControl(HWND window, std::wstring_view selector);

std::vector<HWND> ChildrenOf(HWND window);
