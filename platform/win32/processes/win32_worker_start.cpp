// Only the start: tests that show a declined prompt under Wine link a definition of their own in its
// place, so nothing in the shipped program can choose it.
#include "platform/win32/processes/win32_worker_start.h"

#include <windows.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_late_bound.h"
#include "platform/win32/windows/win32_application.h"

namespace {
std::wstring OwnExePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return L"";
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}
} // namespace

TUniqueKernelHandle StartElevatedCopy(const std::wstring &arguments, HWND owner) {
  const std::wstring exe = OwnExePath();
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  // No window of the shell's, and the call waits until the process runs or is refused.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"runas";
  execute.lpFile = exe.c_str();
  execute.lpParameters = arguments.c_str();
  execute.nShow = SW_HIDE;
  execute.hwnd = owner;          // the prompt belongs to the window the player pressed OK in
  const TComApartment apartment; // the shell may hand the request to COM objects; this is a pool thread
  if (exe.empty() || !late::ShellExecuteExW(&execute) || !execute.hProcess) {
    const DWORD error = GetLastError();
    throw EWorkerNotStarted(SystemErrorText(error == ERROR_SUCCESS ? ERROR_CANCELLED : error));
  }
  return TUniqueKernelHandle(execute.hProcess);
}
