#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The system's text for a Win32 error code, as one line without trailing line breaks. The subject (a
// file's path, say) fills the text's inserts; a text with inserts and no subject gives way to "System
// error <code>".
std::wstring SystemErrorText(DWORD code, std::wstring_view subject = {});
