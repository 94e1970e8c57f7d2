#pragma once

#include <windows.h>

#include <string>

// Makes path full against the process's current directory into full, as GetFullPathNameW does;
// returns ERROR_SUCCESS or the system's error.
DWORD FullPathName(const std::wstring &path, std::wstring &full);
