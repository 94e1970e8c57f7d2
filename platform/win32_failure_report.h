#pragma once

#include <exception>
#include <string>

// The generic failure report: the message, then the choice to go on (OK, also Escape) or to
// end the program at once (Abort, exit code 0).
void ShowFailureReport(const std::wstring &message);

// Reports the exception being handled; call only inside a catch block.
void ReportCurrentException();
