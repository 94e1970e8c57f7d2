#pragma once

#include <windows.h>

#include <string>

// This program's user's temporary folder (GetTempPathW), ending in "\\"; "" when unresolved.
std::wstring TemporaryFolder();
