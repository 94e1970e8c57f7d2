// InstallZarnik: the program's entry.
#include <windows.h>

#include "app/elevated_worker.h"
#include "app/main_window/form1.h"
#include "app/program_facts.h"
#include "app/run_record.h"
#include "install/command_line.h"
#include "install/exit_code.h"
#include "platform/base/failure_report.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/trust/win32_host_system.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/windows/win32_application.h"
#include "platform/win32/windows/win32_failure_report.h"
#include "platform/win32/windows/win32_message_loop.h"
#include "platform/win32/windows/win32_window_services.h"

namespace {
// /?, or a line that cannot be followed, with what is wrong with it first.
void ShowSwitches(const std::wstring &problem) {
  const std::wstring text = (problem.empty() ? L"" : problem + L"\r\n\r\n") + std::wstring(kSwitchesText);
  MessageBoxW(nullptr, text.c_str(), ApplicationTitle().c_str(),
              MB_OK | (problem.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
}

// The exe held open for the program's life, shared for reading only: no one can rename or replace it
// before a worker is started from its path through the prompt.
TUniqueFile HoldOwnExe() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH)
    return {};
  return TUniqueFile(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  RestrictDllSearchToSystemFolder();
  SetApplicationTitle(std::wstring(kApplicationTitle));
  // Density scaling: the manifest makes the program per-monitor aware; each window scales its
  // 120 DPI layout to its monitor's density.

  const TUniqueFile ownExe = HoldOwnExe();
  // Whoever started the installer chose the line: the prompt for elevation does not show it.
  const std::wstring_view arguments = ArgumentsAfterProgram(GetCommandLineW());
  if (const std::optional<std::wstring> pipe = WorkerPipeOf(arguments))
    return RunAsElevatedWorker(*pipe);
  const TCommandLine line = ParseCommandLine(arguments);
  const THostSystem host = DetectHostSystem();
  TWin32SystemServices system;
  TRunRecord record(line, arguments, host, system);
  // /S or /VERYSILENT anywhere on the line, or /SILENT with /SUPPRESSMSGBOXES: no box waits for anyone.
  const bool boxes = line.mode == TWindowMode::kInteractive ||
                     (line.mode == TWindowMode::kSilent && !line.suppressMessageBoxes);
  if (!line.error.empty()) {
    record.Log().Add(L"The command line cannot be followed: " + line.error);
    record.Log().SetReason(L"The command line cannot be followed: " + line.error);
    if (boxes)
      ShowSwitches(line.error);
    return record.Finish(ExitCodeOf(TRunOutcome::kCouldNotStart));
  }
  if (line.showSwitches) { // 0, as Inno Setup's /? ends
    if (boxes)
      ShowSwitches(L"");
    return record.Finish(0);
  }

  try {
    TWin32WindowServices windows;
    // Runs FormCreate; first created, so the main window.
    const TFormStart start{line.mode, line.gameFolder,
                           line.mode == TWindowMode::kSilent && !line.suppressMessageBoxes, line.currentUser};
    TForm1 form1(system, windows, host, start, record);
    form1.Show(showCommand);
    RunMessageLoop();
    return record.Finish(form1.ExitCode());
  } catch (...) { // a window that could not be built
    if (line.mode == TWindowMode::kInteractive) {
      ReportCurrentException(nullptr);
      return record.Finish(0);
    }
    record.Log().Add(L"Failed: " + CurrentFailureMessage());
    record.Log().SetReason(CurrentFailureMessage());
    return record.Finish(ExitCodeOf(TRunOutcome::kCouldNotStart));
  }
}
