#pragma once

#include <windows.h>

#include <string>

// The generic failure report, owned by owner (the top-level window whose handler failed, or
// none): the message, then the choice to go on (OK, also Escape) or to end the program at once
// (Abort, exit code 0).
void ShowFailureReport(HWND owner, const std::wstring &message);

// Reports the exception being handled; call only inside a catch block.
void ReportCurrentException(HWND owner);
