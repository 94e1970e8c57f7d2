#include "checks/runner/test_programs.h"

#include <windows.h>

#include <algorithm>
#include <sstream>

#include "checks/runner/child_process.h"
#include "platform/win32/base/win32_handles.h"

namespace {
constexpr DWORD kListTimeoutMs = 60000, kCaseTimeoutMs = 120000;
constexpr std::wstring_view kWineMark = L"known to differ under Wine";

using TFindHandle = TUniqueHandle<HANDLE, FindClose, -1>;

std::vector<std::wstring> ProgramsIn(const std::wstring &folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const TFindHandle find(FindFirstFileW((folder + L"\\*.exe").c_str(), &found));
  if (find)
    do
      names.emplace_back(found.cFileName);
    while (FindNextFileW(find.Get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::wstring> Lines(const std::wstring &text) {
  std::vector<std::wstring> lines;
  std::wistringstream in(text);
  for (std::wstring line; std::getline(in, line);) {
    if (!line.empty() && line.back() == L'\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// GoogleTest's list: a suite's line ("Suite.", maybe with a comment), then its cases, indented.
std::vector<std::wstring> CaseNames(const std::wstring &listing) {
  std::vector<std::wstring> cases;
  std::wstring suite;
  for (const auto &line : Lines(listing)) {
    if (line.starts_with(L"  ") && !suite.empty())
      cases.push_back(suite + line.substr(2, line.find(L' ', 2) - 2));
    else if (!line.empty() && line.find(L'.') != std::wstring::npos && !line.starts_with(L" "))
      suite = line.substr(0, line.find(L'.') + 1);
  }
  return cases;
}

// "Suite.Name" marks the case itself and each of its parameters ("Prefix/Suite.Name/3").
bool Marked(const std::wstring &caseName, const std::vector<std::wstring> &knownToDiffer) {
  const std::size_t slash = caseName.find(L'/');
  const std::size_t dot = caseName.find(L'.');
  std::wstring plain = slash < dot ? caseName.substr(slash + 1) : caseName;
  plain = plain.substr(0, plain.find(L'/'));
  return std::find(knownToDiffer.begin(), knownToDiffer.end(), plain) != knownToDiffer.end();
}

// The line that gave a skip's reason, or the case's mark under Wine.
std::wstring LineWith(const std::wstring &output, std::wstring_view text) {
  for (const auto &line : Lines(output))
    if (const std::size_t at = line.find(text); at != std::wstring::npos)
      return line.substr(at);
  return L"";
}

// GoogleTest prints a skip's message on the line after "file:line: Skipped".
std::wstring SkipReason(const std::wstring &output) {
  const auto lines = Lines(output);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].ends_with(L": Skipped"))
      return lines[i + 1];
  return L"";
}

TCheckResult RunCase(const std::wstring &program, const std::wstring &caseName,
                     const std::wstring &workFolder, const std::vector<std::wstring> &knownToDiffer) {
  const TProgramRun run =
      RunAndRead(L"\"" + program + L"\" --gtest_filter=" + caseName, workFolder, kCaseTimeoutMs);
  TCheckResult result;
  result.output = run.output;
  result.knownToDifferUnderWine = Marked(caseName, knownToDiffer);
  const bool skipped = run.output.find(L"[  SKIPPED ] " + caseName) != std::wstring::npos;
  if (run.timedOut) {
    result.outcome = TOutcome::kFailed;
    result.why = L"ended after " + std::to_wstring(kCaseTimeoutMs / 1000) + L" s";
  } else if (run.exitCode != 0) {
    result.outcome = TOutcome::kFailed;
    result.why = L"exit code " + std::to_wstring(run.exitCode);
  } else if (skipped) {
    result.outcome = TOutcome::kSkipped;
    result.why = SkipReason(run.output);
  }
  if (result.outcome != TOutcome::kFailed && result.why.empty())
    result.why = LineWith(run.output, kWineMark); // a case that goes on past its mark
  return result;
}
} // namespace

std::vector<std::wstring> ReadKnownToDifferList(const std::wstring &path) {
  const TUniqueFile file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (file && ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0)
    bytes.append(chunk, read);
  std::vector<std::wstring> names;
  for (auto &line : Lines(TextOfBytes(bytes)))
    if (!line.empty())
      names.push_back(line);
  return names;
}

void RunTestPrograms(const std::wstring &testsFolder, const std::wstring &workFolder,
                     const std::vector<std::wstring> &knownToDiffer, TCheckReport &report) {
  for (const auto &name : ProgramsIn(testsFolder)) {
    const std::wstring program = testsFolder + L"\\" + name;
    const std::wstring stem = name.substr(0, name.size() - 4);
    const TProgramRun listing =
        RunAndRead(L"\"" + program + L"\" --gtest_list_tests", workFolder, kListTimeoutMs);
    const std::vector<std::wstring> cases = CaseNames(listing.output);
    if (listing.exitCode != 0 || cases.empty()) {
      report.Add({stem + L": its list of tests", TOutcome::kFailed,
                  L"exit code " + std::to_wstring(listing.exitCode), listing.output});
      continue;
    }
    for (const auto &caseName : cases) {
      TCheckResult result = RunCase(program, caseName, workFolder, knownToDiffer);
      result.name = stem + L": " + caseName;
      report.Add(std::move(result));
    }
  }
}
