#pragma once

#include <string>

// The text of the generic failure report for a failure's message.
std::wstring FailureReportText(const std::wstring &message);
