#include "failure_report.h"

std::wstring FailureReportText(const std::wstring &message) {
  const std::wstring lineEnd = L"\r\n";
  std::wstring text = message;
  if (!text.ends_with(L'.'))
    text += L'.';
  return text + lineEnd + lineEnd + L"Press OK to ignore and risk data corruption." + lineEnd +
         L"Press Abort to kill the program.";
}
