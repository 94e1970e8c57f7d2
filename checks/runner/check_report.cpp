#include "checks/runner/check_report.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "checks/runner/console_text.h"
#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"

namespace {
std::size_t Counted(const std::vector<TCheckResult> &results, TOutcome outcome) {
  return static_cast<std::size_t>(std::count_if(results.begin(), results.end(),
                                                [&](const TCheckResult &r) { return r.outcome == outcome; }));
}

// Each line of text, indented, with Windows line ends.
std::wstring Indented(const std::wstring &text) {
  std::wstring indented;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos)
      end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r')
      line.pop_back();
    indented += L"    " + line + L"\r\n";
    start = end + 1;
  }
  return indented;
}
} // namespace

std::wstring ResultLine(const TCheckResult &result) {
  const wchar_t *word = result.outcome == TOutcome::kPassed   ? L"PASS "
                        : result.outcome == TOutcome::kFailed ? L"FAIL "
                                                              : L"SKIP ";
  return word + result.name + (result.why.empty() ? L"" : L": " + result.why);
}

TCheckReport::TCheckReport(std::vector<std::wstring> systemFacts) : systemFacts_(std::move(systemFacts)) {}

void TCheckReport::Add(TCheckResult result) {
  PrintLine(ResultLine(result));
  results_.push_back(std::move(result));
}

void TCheckReport::AddAnswer(const std::wstring &step, const std::wstring &answer) {
  answers_.push_back(step + L": " + answer);
}

std::size_t TCheckReport::Failed() const { return Counted(results_, TOutcome::kFailed); }

std::wstring TCheckReport::Summary() const {
  const std::size_t skipped = Counted(results_, TOutcome::kSkipped);
  return (skipped ? DecimalText(skipped) + L" skipped\r\n" : L"") +
         DecimalText(Counted(results_, TOutcome::kPassed)) + L" passed, " + DecimalText(Failed()) +
         L" failed";
}

void TCheckReport::Write(const std::wstring &path) const {
  std::wstring text;
  for (const auto &fact : systemFacts_)
    text += fact + L"\r\n";
  text += L"\r\nChecks:\r\n";
  for (const auto &result : results_) {
    text += L"  " + ResultLine(result) + L"\r\n";
    if (result.outcome == TOutcome::kFailed && !result.output.empty())
      text += Indented(result.output);
  }
  text += L"\r\nKnown to differ under Wine, as they came out here:\r\n";
  for (const auto &result : results_)
    if (result.knownToDifferUnderWine)
      text += L"  " + ResultLine(result) + L"\r\n";
  text += L"\r\nGuided steps:\r\n";
  for (const auto &answer : answers_)
    text += L"  " + answer + L"\r\n";
  text += L"\r\n" + Summary() + L"\r\n";

  const std::string bytes = "\xEF\xBB\xBF" + Utf8Of(text);
  const TUniqueFile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file || !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    throw EFailure(L"The report could not be written to " + path + L": " + SystemErrorText(GetLastError()));
}
