#include "win32_elevated_script.h"

#include <windows.h>

#include <userenv.h>

#include "failure.h"
#include "win32_error_text.h"
#include "win32_handles.h"
#include "win32_system_library.h"

namespace {
[[noreturn]] void FailToStart(const std::wstring &script, DWORD error) {
  throw EFailure(L"Unable to start \"" + script + L"\": " + SystemErrorText(error));
}

// The system's environment variables only, as CreateEnvironmentBlock gives them without a token: the
// user's profile is not read. userenv.dll is not among the DLLs that Windows always takes from the
// system folder, so it is loaded from there by name rather than imported.
class TSystemEnvironment {
public:
  explicit TSystemEnvironment(const std::wstring &script) : library_(LoadSystemLibrary(L"userenv.dll")) {
    const auto create = Function<decltype(&CreateEnvironmentBlock)>("CreateEnvironmentBlock");
    destroy_ = Function<decltype(&DestroyEnvironmentBlock)>("DestroyEnvironmentBlock");
    if (!create || !destroy_ || !create(&block_, nullptr, FALSE))
      FailToStart(script, GetLastError());
  }
  TSystemEnvironment(const TSystemEnvironment &) = delete;
  TSystemEnvironment &operator=(const TSystemEnvironment &) = delete;
  ~TSystemEnvironment() { destroy_(block_); }

  void *Block() const { return block_; }

private:
  template <typename TFunction> TFunction Function(const char *name) const {
    return reinterpret_cast<TFunction>(reinterpret_cast<void *>(GetProcAddress(library_.Get(), name)));
  }

  TUniqueModule library_;
  decltype(&DestroyEnvironmentBlock) destroy_ = nullptr;
  void *block_ = nullptr;
};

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
} // namespace

void StartScriptElevated(const std::wstring &folder, const std::wstring &script) {
  const std::wstring systemFolder = SystemFolder();
  if (systemFolder.empty())
    FailToStart(script, GetLastError());
  const std::wstring cmd = systemFolder + L"\\cmd.exe";
  const TSystemEnvironment environment(script);
  std::wstring commandLine = CommandLine(cmd, script);
  std::wstring title = script;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.lpTitle = title.data();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, environment.Block(), folder.c_str(),
                      &startup, &process))
    FailToStart(script, GetLastError());
  // Not waited for: the script pauses at its end for a key.
  const TUniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
}
