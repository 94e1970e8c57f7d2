#pragma once

#include <windows.h>

#include <string>

// The temporary folder of a token's user, as their own environment names it (TEMP), ending in "\\";
// this program's own (GetTempPathW) for a null token; "" when unresolved. An elevated program's own
// TEMP is its administrator's, not the desktop user's.
std::wstring TemporaryFolderOf(HANDLE token);
