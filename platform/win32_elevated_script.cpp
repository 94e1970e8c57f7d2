#include "win32_elevated_script.h"

#include <windows.h>

#include <userenv.h>

#include "failure.h"
#include "win32_error_text.h"
#include "win32_handles.h"

namespace {
void DestroyEnvironment(void *block) { DestroyEnvironmentBlock(block); }
using TUniqueEnvironment = TUniqueHandle<void *, DestroyEnvironment>;

std::wstring SystemFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return L"";
  return std::wstring(buffer, length);
}

// Has the system's cmd run the script and nothing else: /d skips the AutoRun commands of the
// registry (the user's among them), and /s with the outer quotes keeps the script's quoted path whole
// even when it holds "(" or "&", as "Program Files (x86)" does.
std::wstring CommandLine(const std::wstring &cmd, const std::wstring &script) {
  return L"\"" + cmd + L"\" /d /s /c \"\"" + script + L"\"\"";
}

[[noreturn]] void FailToStart(const std::wstring &script, DWORD error) {
  throw EFailure(L"Unable to start \"" + script + L"\": " + SystemErrorText(error));
}
} // namespace

void StartScriptElevated(const std::wstring &folder, const std::wstring &script) {
  const std::wstring systemFolder = SystemFolder();
  if (systemFolder.empty())
    FailToStart(script, GetLastError());
  const std::wstring cmd = systemFolder + L"\\cmd.exe";
  // No token: the system's variables only, the user's profile not read.
  void *block = nullptr;
  if (!CreateEnvironmentBlock(&block, nullptr, FALSE))
    FailToStart(script, GetLastError());
  const TUniqueEnvironment environment(block);
  std::wstring commandLine = CommandLine(cmd, script);
  std::wstring title = script;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.lpTitle = title.data();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, environment.Get(), folder.c_str(),
                      &startup, &process))
    FailToStart(script, GetLastError());
  // Not waited for: the script pauses at its end for a key.
  const TUniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
}
