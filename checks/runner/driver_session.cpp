#include "checks/runner/driver_session.h"

#include <string>

#include "checks/runner/child_process.h"
#include "checks/runner/console_text.h"
#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"

namespace {
constexpr DWORD kConnectTimeoutMs = 60000;

std::wstring PipeName() {
  return L"\\\\.\\pipe\\InstallZarnik-checks-" + DecimalText(GetCurrentProcessId()) + L"-" +
         DecimalText(GetTickCount64());
}

// Waits for the driver to connect, or to end first.
void AwaitConnection(HANDLE pipe, HANDLE driver) {
  const TUniqueKernelHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED overlapped{};
  overlapped.hEvent = connected.Get();
  if (ConnectNamedPipe(pipe, &overlapped) || GetLastError() == ERROR_PIPE_CONNECTED)
    return;
  if (GetLastError() != ERROR_IO_PENDING)
    throw EFailure(L"The driver's pipe did not wait: " + SystemErrorText(GetLastError()));
  const HANDLE waited[] = {connected.Get(), driver};
  if (WaitForMultipleObjects(2, waited, FALSE, kConnectTimeoutMs) != WAIT_OBJECT_0) {
    CancelIo(pipe);
    throw EFailure(L"The driver did not connect within a minute");
  }
}
} // namespace

TDriverSession::TDriverSession(const std::wstring &driver) {
  const std::wstring name = PipeName();
  // One instance, the first of its name: no other program can stand in for it.
  pipe_.Reset(CreateNamedPipeW(name.c_str(),
                               PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                               PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                               1, 4096, 4096, 0, nullptr));
  if (pipe_.Get() == INVALID_HANDLE_VALUE) {
    pipe_.Release();
    throw EFailure(L"No pipe for the driver: " + SystemErrorText(GetLastError()));
  }
  driver_ = StartThroughShell(driver, L"serve " + name);
  AwaitConnection(pipe_.Get(), driver_.Get());
  ULONG client = 0;
  if (!GetNamedPipeClientProcessId(pipe_.Get(), &client) || client != GetProcessId(driver_.Get()))
    throw EFailure(L"Another program than the driver connected to its pipe");
}

TDriverSession::~TDriverSession() {
  if (pipe_)
    DisconnectNamedPipe(pipe_.Get()); // the driver ends at the end of its input
  if (driver_)
    WaitForSingleObject(driver_.Get(), 5000);
}

TDriverSession::TAnswer TDriverSession::Ask(std::initializer_list<std::wstring_view> words) {
  std::wstring line;
  for (const auto word : words)
    line += (line.empty() ? L"" : L"\t") + std::wstring(word);
  const std::string request = Utf8Of(line + L"\n");
  OVERLAPPED overlapped{};
  const TUniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  overlapped.hEvent = done.Get();
  DWORD count = 0;
  auto transfer = [&](BOOL started) {
    return (started || GetLastError() == ERROR_IO_PENDING) &&
           GetOverlappedResult(pipe_.Get(), &overlapped, &count, TRUE);
  };
  if (!transfer(
          WriteFile(pipe_.Get(), request.data(), static_cast<DWORD>(request.size()), nullptr, &overlapped)))
    throw EFailure(L"The driver is gone: " + SystemErrorText(GetLastError()));
  // Its output, the character 0x1E, then the verb's exit code on a line of its own.
  std::string bytes;
  bool separated = false;
  std::string code;
  for (char c = 0;;) {
    if (!transfer(ReadFile(pipe_.Get(), &c, 1, nullptr, &overlapped)) || count != 1)
      throw EFailure(L"The driver is gone: " + SystemErrorText(GetLastError()));
    if (!separated && c == '\x1e')
      separated = true;
    else if (!separated)
      bytes += c;
    else if (c == '\n')
      break;
    else
      code += c;
  }
  return {std::atoi(code.c_str()), TextOfBytes(bytes)};
}
