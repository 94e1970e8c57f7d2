#include "platform/base/failure_report.h"

#include <exception>

#include "platform/base/failure.h"

std::wstring FailureReportText(const std::wstring &message) {
  const std::wstring lineEnd = L"\r\n";
  std::wstring text = message;
  if (!text.ends_with(L'.'))
    text += L'.';
  return text + lineEnd + lineEnd + L"Press OK to ignore and risk data corruption." + lineEnd +
         L"Press Abort to kill the program.";
}

std::wstring CurrentFailureMessage() {
  try {
    throw;
  } catch (const EFailure &failure) {
    return failure.Message();
  } catch (const std::exception &error) {
    std::wstring wide;
    for (const char *c = error.what(); *c; ++c)
      wide += static_cast<unsigned char>(*c);
    return wide;
  } catch (...) {
    return L"Unknown failure";
  }
}
