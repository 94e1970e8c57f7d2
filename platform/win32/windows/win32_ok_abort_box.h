#pragma once

#include <windows.h>

#include <string>

// Asks with the system's message box, for systems without the task dialog, whether to go on or to
// end: OK (the default; also Escape and the close button) or Abort. Returns IDOK or IDABORT.
int AskOkOrAbort(HWND owner, const std::wstring &text, const std::wstring &title);
