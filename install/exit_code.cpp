#include "install/exit_code.h"

namespace {
struct TCodeMeaning {
  TRunOutcome outcome;
  int code;
  std::wstring_view meaning;
};

// Inno Setup's codes 3, 6 and 8 have no case here: no restart is ever needed.
constexpr TCodeMeaning kCodes[] = {
    {TRunOutcome::kInstalled, 0, L""},
    {TRunOutcome::kCouldNotStart, 1, L"the installer could not start"},
    {TRunOutcome::kCancelled, 2, L"cancelled before anything was written"},
    {TRunOutcome::kFailed, 4, L"failed while the files were being put in place"},
    {TRunOutcome::kEnded, 5, L"ended while installing"},
    {TRunOutcome::kStopped, 7, L"stopped before the first file was put in place"},
};
} // namespace

int ExitCodeOf(TRunOutcome outcome) {
  for (const TCodeMeaning &c : kCodes)
    if (c.outcome == outcome)
      return c.code;
  return 4;
}

std::wstring_view ExitCodeMeaning(int exitCode) {
  for (const TCodeMeaning &c : kCodes)
    if (c.code == exitCode)
      return c.meaning;
  return L"";
}

std::wstring EndingReason(int exitCode, const std::wstring &reason) {
  if (exitCode == 0)
    return L"";
  std::wstring text = L", " + std::wstring(ExitCodeMeaning(exitCode));
  return reason.empty() ? text : text + L": " + reason;
}
