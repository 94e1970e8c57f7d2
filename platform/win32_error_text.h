#pragma once

#include <windows.h>

#include <string>

// The system's text for a Win32 error code, as one line without trailing line breaks.
std::wstring SystemErrorText(DWORD code);
