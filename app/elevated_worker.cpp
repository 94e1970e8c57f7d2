#include "app/elevated_worker.h"

#include "app/main_window/main_window_layout.h"
#include "install/exit_code.h"
#include "install/worker_run.h"
#include "platform/win32/processes/win32_worker_pipe.h"
#include "platform/win32/win32_system_services.h"

std::optional<std::wstring> WorkerPipeOf(std::wstring_view arguments) {
  while (arguments.starts_with(L' ') || arguments.starts_with(L'\t'))
    arguments.remove_prefix(1);
  if (!arguments.starts_with(kWorkerSwitch))
    return std::nullopt;
  return std::wstring(arguments.substr(kWorkerSwitch.size()));
}

int RunAsElevatedWorker(const std::wstring &pipe) noexcept {
  try {
    TWin32SystemServices system;
    const std::unique_ptr<TWorkerChannel> installer = ConnectToInstaller(pipe);
    return RunWorker(*installer, system, kForm1Layout.catalogue, kForm1Layout.StartEdit.text);
  } catch (...) { // no installer to tell
    return ExitCodeOf(TRunOutcome::kCouldNotStart);
  }
}
