// The checks on a Windows PC: every Win32 test program, the installer's scenes and the guided steps,
// one line each, and a report to send back. See docs/windows-checks.md.
//   run-checks [--report FILE] [--test-programs-only]
//   run-checks program-files-tree make|remove   (the elevated helper, asked for by the runner)
#include <windows.h>

#include <string>
#include <string_view>

#include "checks/runner/check_report.h"
#include "checks/runner/console_text.h"
#include "checks/runner/file_tree.h"
#include "checks/runner/guided_steps.h"
#include "checks/runner/installer_scenes.h"
#include "checks/runner/program_files_tree.h"
#include "checks/runner/system_facts.h"
#include "checks/runner/test_programs.h"
#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"
#include "platform/win32/trust/win32_host_system.h"

namespace {
std::wstring OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring TemporaryFolder() {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(ARRAYSIZE(temporary), temporary);
  if (length == 0 || length > MAX_PATH)
    throw EFailure(L"The temporary folder is not known");
  return std::wstring(temporary, length);
}

int RunChecks(const std::wstring &reportPath, bool testProgramsOnly) {
  const std::wstring runner = OwnPath();
  const std::wstring kit = runner.substr(0, runner.rfind(L'\\'));
  const TKit parts{runner,
                   kit + L"\\InstallZarnik.exe",
                   kit + L"\\driver.exe",
                   kit + L"\\planted",
                   TemporaryFolder() + L"InstallZarnik checks " + DecimalText(GetCurrentProcessId()),
                   DetectHostSystem()};
  TCheckReport report(SystemFacts(parts.installer));
  MakeFolders(parts.work);
  RunTestPrograms(kit + L"\\tests", parts.work, ReadKnownToDifferList(kit + L"\\tests\\known-to-differ.txt"),
                  report);
  if (!testProgramsOnly) {
    RunInstallerScenes(parts, report);
    AskGuidedSteps(report);
  }
  RemoveTree(parts.work);
  const std::wstring path = reportPath.empty() ? kit + L"\\checks-report.txt" : reportPath;
  report.Write(path);
  PrintLine(L"The report to send back: " + path);
  PrintLine(report.Summary());
  return report.Failed() == 0 ? 0 : 1;
}
} // namespace

int wmain(int argc, wchar_t **argv) {
  // A drive without its medium is skipped, not asked about in a box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  if (argc == 3 && std::wstring_view(argv[1]) == L"program-files-tree")
    return ServeProgramFilesTree(argv[2]);
  std::wstring reportPath;
  bool testProgramsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view arg = argv[i];
    if (arg == L"--report" && i + 1 < argc)
      reportPath = argv[++i];
    else if (arg == L"--test-programs-only")
      testProgramsOnly = true;
    else {
      PrintLine(L"usage: run-checks [--report FILE] [--test-programs-only]");
      return 2;
    }
  }
  try {
    return RunChecks(reportPath, testProgramsOnly);
  } catch (const EFailure &failure) {
    PrintLine(L"The checks could not go on: " + failure.Message());
    return 2;
  }
}
