#include "platform/win32/processes/win32_elevated_script.h"

#include <windows.h>

#include <userenv.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/environment_block.h"
#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/base/win32_system_library.h"

namespace {
[[noreturn]] void FailToStart(const std::wstring &script, DWORD error) {
  throw EFailure(L"Unable to start \"" + script + L"\": " + SystemErrorText(error, script));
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

  // The block with its entries' NULs and the one after the last.
  std::wstring Block() const {
    const auto *entries = static_cast<const wchar_t *>(block_);
    std::size_t length = 0;
    while (entries[length] != L'\0' || entries[length + 1] != L'\0')
      ++length;
    return std::wstring(entries, length + 2);
  }

private:
  template <typename TFunction> TFunction Function(const char *name) const {
    return LoadedFunction<TFunction>(library_.Get(), name);
  }

  TUniqueModule library_;
  decltype(&DestroyEnvironmentBlock) destroy_ = nullptr;
  void *block_ = nullptr;
};

// System32 and the Windows folder; "" when the system does not tell.
std::wstring FolderTheSystemNames(UINT(WINAPI *ask)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH];
  const UINT length = ask(buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return L"";
  return std::wstring(buffer, length);
}

std::wstring SystemFolder() { return FolderTheSystemNames(GetSystemDirectoryW); }
// The system's, not a user's own under Terminal Services as GetWindowsDirectoryW may give.
std::wstring WindowsFolder() { return FolderTheSystemNames(GetSystemWindowsDirectoryW); }

// Has the system's cmd run the script and nothing else: /d skips the AutoRun commands of the
// registry (the user's among them), and /v:off the user's delayed expansion. The script goes by its
// name, found in the current folder: the folder's path never passes through cmd's expansion of
// "%...%" or "!...!". /s with the outer quotes keeps a quoted name whole even with "(" or "&" in it.
std::wstring CommandLine(const std::wstring &cmd, const std::wstring &scriptName) {
  return L"\"" + cmd + L"\" /d /v:off /s /c \"\"" + scriptName + L"\"\"";
}

// The script's path within folder.
std::wstring NameInFolder(const std::wstring &folder, const std::wstring &script) {
  const std::wstring prefix = folder.ends_with(L'\\') ? folder : folder + L'\\';
  if (!script.starts_with(prefix) || script.size() == prefix.size())
    FailToStart(script, ERROR_BAD_PATHNAME);
  return script.substr(prefix.size());
}
// The handles a child inherits, and only those: the list goes to CreateProcess as an attribute.
class THandleList {
public:
  explicit THandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    if (handles_.empty())
      return;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!InitializeProcThreadAttributeList(list_, 1, 0, &size) ||
        !UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                   handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      if (list_)
        DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
      valid_ = false;
    }
  }
  THandleList(const THandleList &) = delete;
  THandleList &operator=(const THandleList &) = delete;
  ~THandleList() {
    if (list_)
      DeleteProcThreadAttributeList(list_);
  }
  bool Valid() const { return valid_; }
  bool Any() const { return !handles_.empty(); }
  LPPROC_THREAD_ATTRIBUTE_LIST List() const { return list_; }

private:
  std::vector<HANDLE> handles_;
  std::vector<std::byte> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool valid_ = true;
};

// The script's output, split into lines as it comes, each line's CR dropped.
class TOutputLines {
public:
  explicit TOutputLines(const std::function<void(const std::wstring &)> &output)
      : output_(output), codePage_(GetOEMCP()) {}
  void Add(const char *bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (bytes[i] == '\n')
        Emit();
      else
        pending_ += bytes[i];
    }
  }
  void End() {
    if (!pending_.empty())
      Emit();
  }

private:
  void Emit() {
    if (!pending_.empty() && pending_.back() == '\r')
      pending_.pop_back();
    std::wstring line;
    if (!pending_.empty()) {
      const int length =
          MultiByteToWideChar(codePage_, 0, pending_.data(), static_cast<int>(pending_.size()), nullptr, 0);
      line.resize(static_cast<std::size_t>(length > 0 ? length : 0));
      if (length > 0)
        MultiByteToWideChar(codePage_, 0, pending_.data(), static_cast<int>(pending_.size()), line.data(),
                            length);
    }
    pending_.clear();
    output_(line);
  }

  const std::function<void(const std::wstring &)> &output_;
  UINT codePage_;
  std::string pending_;
};
} // namespace

void StartScriptElevated(const std::wstring &folder, const std::wstring &script, const TScriptRun &run) {
  const std::wstring scriptName = NameInFolder(folder, script);
  const std::wstring systemFolder = SystemFolder(), windowsFolder = WindowsFolder();
  if (systemFolder.empty() || windowsFolder.empty())
    FailToStart(script, GetLastError());
  const std::wstring cmd = systemFolder + L"\\cmd.exe";
  // PATH cut to the system's own folders: the system's PATH often holds folders that users can write,
  // where the old tools would look for a DLL they miss.
  std::wstring environment = WithPath(TSystemEnvironment(script).Block(),
                                      systemFolder + L";" + windowsFolder + L";" + systemFolder + L"\\Wbem");
  std::wstring commandLine = CommandLine(cmd, scriptName);
  std::wstring title = script;
  const bool unattended = static_cast<bool>(run.output);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.lpTitle = title.data();
  std::vector<HANDLE> inherited;
  if (run.lock && run.lock->Inheritable())
    inherited.push_back(run.lock->Inheritable());
  TUniqueFile input, outputRead, outputWrite;
  if (unattended) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    input = TUniqueFile(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    HANDLE read = nullptr, write = nullptr;
    if (!input || !CreatePipe(&read, &write, &inheritable, 0))
      FailToStart(script, GetLastError());
    outputRead = TUniqueFile(read);
    outputWrite = TUniqueFile(write);
    SetHandleInformation(outputRead.Get(), HANDLE_FLAG_INHERIT, 0); // this end stays here
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.Get();
    startup.StartupInfo.hStdOutput = outputWrite.Get();
    startup.StartupInfo.hStdError = outputWrite.Get();
    inherited.push_back(input.Get());
    inherited.push_back(outputWrite.Get());
  }
  const THandleList handles(std::move(inherited));
  if (!handles.Valid())
    FailToStart(script, GetLastError());
  startup.lpAttributeList = handles.List();
  PROCESS_INFORMATION process{};
  const DWORD flags = (unattended ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE) | CREATE_UNICODE_ENVIRONMENT |
                      (handles.Any() ? EXTENDED_STARTUPINFO_PRESENT : 0);
  if (!CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, handles.Any() ? TRUE : FALSE, flags,
                      environment.data(), folder.c_str(), &startup.StartupInfo, &process))
    FailToStart(script, GetLastError());
  const TUniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
  if (run.started)
    run.started();
  if (!unattended)
    return; // not waited for: the script pauses at its end for a key
  // The pipe closes once cmd and every tool it started have gone.
  outputWrite.Reset();
  input.Reset();
  TOutputLines lines(run.output);
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(outputRead.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
    lines.Add(buffer, read);
  lines.End();
  WaitForSingleObject(processHandle.Get(), INFINITE);
}
