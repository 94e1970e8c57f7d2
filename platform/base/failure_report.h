#pragma once

#include <string>

// The text of the generic failure report for a failure's message.
std::wstring FailureReportText(const std::wstring &message);

// The message of the exception being handled: an EFailure's own, what() of another; call only inside a
// catch block.
std::wstring CurrentFailureMessage();
