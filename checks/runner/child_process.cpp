#include "checks/runner/child_process.h"

#include <shellapi.h>

#include <optional>
#include <vector>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"

namespace {
constexpr DWORD kPollMs = 20;

// Reads what the pipe holds now, without waiting for more.
void ReadWhatIsThere(HANDLE pipe, std::string &bytes) {
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    std::vector<char> chunk(available);
    DWORD read = 0;
    if (!ReadFile(pipe, chunk.data(), available, &read, nullptr) || read == 0)
      return;
    bytes.append(chunk.data(), read);
  }
}
} // namespace

std::wstring TextOfBytes(const std::string &bytes) {
  std::wstring text(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0),
                    L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                      static_cast<int>(text.size()));
  return text;
}

TProgramRun RunAndRead(const std::wstring &commandLine, const std::wstring &folder, DWORD timeoutMs) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
    throw EFailure(L"No pipe for a program's output: " + SystemErrorText(GetLastError()));
  const TUniqueKernelHandle output(readEnd);
  TUniqueKernelHandle childsOutput(writeEnd);
  SetHandleInformation(output.Get(), HANDLE_FLAG_INHERIT, 0);
  const TUniqueFile nothing(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                        OPEN_EXISTING, 0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.Get();
  startup.hStdOutput = childsOutput.Get();
  startup.hStdError = childsOutput.Get();
  PROCESS_INFORMATION started{};
  std::wstring line = commandLine; // CreateProcessW may write into it
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                      &startup, &started))
    throw EFailure(L"Could not start " + commandLine + L": " + SystemErrorText(GetLastError()));
  const TUniqueKernelHandle process(started.hProcess);
  const TUniqueKernelHandle thread(started.hThread);
  childsOutput.Reset(); // the program's copy is the one it writes to

  TProgramRun run;
  std::string bytes;
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (WaitForSingleObject(process.Get(), kPollMs) == WAIT_TIMEOUT) {
    ReadWhatIsThere(output.Get(), bytes);
    if (GetTickCount64() >= end) {
      run.timedOut = true;
      TerminateProcess(process.Get(), ERROR_TIMEOUT);
      WaitForSingleObject(process.Get(), INFINITE);
      break;
    }
  }
  ReadWhatIsThere(output.Get(), bytes);
  GetExitCodeProcess(process.Get(), &run.exitCode);
  run.output = TextOfBytes(bytes);
  return run;
}

TUniqueKernelHandle StartThroughShell(const std::wstring &program, const std::wstring &parameters,
                                      const wchar_t *verb) {
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_NO_CONSOLE | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = verb;
  execute.lpFile = program.c_str();
  execute.lpParameters = parameters.c_str();
  execute.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&execute) || !execute.hProcess)
    throw EFailure(L"Could not start " + program + L" " + parameters + L": " +
                   SystemErrorText(GetLastError()));
  return TUniqueKernelHandle(execute.hProcess);
}

std::optional<DWORD> ExitCodeWithin(HANDLE process, DWORD timeoutMs) {
  DWORD code = 0;
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code))
    return std::nullopt;
  return code;
}
