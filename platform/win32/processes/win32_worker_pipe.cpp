#include "platform/win32/processes/win32_worker_pipe.h"

#include <windows.h>

#include <ntsecapi.h>
#include <sddl.h>
#include <tlhelp32.h>

#include <array>
#include <cstddef>
#include <vector>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/processes/win32_worker_start.h"

namespace {
const std::wstring kPipePrefix = L"\\\\.\\pipe\\InstallZarnik-";
// The worker waits this long for the installer's next word; the installer for the worker's, which
// may be writing a large payload.
constexpr DWORD kWorkerIdle = 60 * 1000;
constexpr DWORD kInstallerPatience = 10 * 60 * 1000;
// How long the installer waits for its worker to connect once it runs, and to end once told to.
constexpr DWORD kWorkerStartAndEnd = 30 * 1000;

[[noreturn]] void Fail(const std::wstring &what, DWORD error) {
  throw EFailure(L"The installer's elevated part: " + what + L": " + SystemErrorText(error));
}

std::wstring RandomPipeName() {
  std::array<unsigned char, 16> random{};
  if (!RtlGenRandom(random.data(), static_cast<ULONG>(random.size())))
    Fail(L"no random name for its pipe", GetLastError());
  std::wstring name = kPipePrefix;
  for (const unsigned char byte : random) {
    name += L"0123456789abcdef"[byte >> 4];
    name += L"0123456789abcdef"[byte & 0xF];
  }
  return name;
}

// Waits for an overlapped call; false when it did not finish in time (it is then cancelled).
bool Finish(HANDLE pipe, OVERLAPPED &overlapped, BOOL started, DWORD timeout, DWORD &transferred) {
  if (!started && GetLastError() != ERROR_IO_PENDING)
    return false;
  if (WaitForSingleObject(overlapped.hEvent, timeout) != WAIT_OBJECT_0) {
    CancelIoEx(pipe, &overlapped);
    GetOverlappedResult(pipe, &overlapped, &transferred, TRUE);
    return false;
  }
  return GetOverlappedResult(pipe, &overlapped, &transferred, FALSE) != FALSE;
}

// Either end of the pipe, each call bounded in time.
class TPipeChannel final : public TWorkerChannel {
public:
  TPipeChannel(TUniqueFile pipe, DWORD timeout)
      : pipe_(std::move(pipe)), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), timeout_(timeout) {
    if (!event_)
      Fail(L"no event for its pipe", GetLastError());
  }

  void Send(const TWorkerMessage &message) override {
    const std::vector<std::byte> bytes = EncodeWorkerMessage(message);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event_.Get();
    DWORD written = 0;
    const BOOL started =
        WriteFile(pipe_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &overlapped);
    if (!Finish(pipe_.Get(), overlapped, started, timeout_, written) || written != bytes.size())
      throw EFailure(L"The installer's elevated part has gone");
  }

  std::optional<TWorkerMessage> Receive() override {
    std::array<std::byte, 4> header{};
    if (!ReadAll(header))
      return std::nullopt;
    const std::optional<std::uint32_t> length = WorkerMessageLength(header);
    if (!length)
      return std::nullopt;
    std::vector<std::byte> body(*length);
    if (!ReadAll(body))
      return std::nullopt;
    return DecodeWorkerMessage(body);
  }

  HANDLE Pipe() const { return pipe_.Get(); }

private:
  bool ReadAll(std::span<std::byte> buffer) {
    for (std::size_t done = 0; done < buffer.size();) {
      OVERLAPPED overlapped{};
      overlapped.hEvent = event_.Get();
      DWORD read = 0;
      const BOOL started = ReadFile(pipe_.Get(), buffer.data() + done,
                                    static_cast<DWORD>(buffer.size() - done), &read, &overlapped);
      if (!Finish(pipe_.Get(), overlapped, started, timeout_, read) || read == 0)
        return false;
      done += read;
    }
    return true;
  }

  TUniqueFile pipe_;
  TUniqueKernelHandle event_;
  DWORD timeout_;
};

// The installer's channel, which also holds the worker's process until it ends.
class TWorkerConnection final : public TWorkerChannel {
public:
  TWorkerConnection(std::unique_ptr<TPipeChannel> pipe, TUniqueKernelHandle worker)
      : pipe_(std::move(pipe)), worker_(std::move(worker)) {}
  TWorkerConnection(const TWorkerConnection &) = delete;
  TWorkerConnection &operator=(const TWorkerConnection &) = delete;
  // A worker started through the prompt is outside any job of the installer's launcher: the
  // installer ends after it.
  ~TWorkerConnection() override {
    pipe_.reset();
    WaitForSingleObject(worker_.Get(), kWorkerStartAndEnd);
  }

  void Send(const TWorkerMessage &message) override { pipe_->Send(message); }
  std::optional<TWorkerMessage> Receive() override { return pipe_->Receive(); }

private:
  std::unique_ptr<TPipeChannel> pipe_;
  TUniqueKernelHandle worker_;
};

// The pipe's descriptor: Administrators only, and its owner, the player, without the right to
// rewrite that (OWNER RIGHTS takes the owner's implicit WRITE_DAC away).
class TPipeSecurity {
public:
  TPipeSecurity() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;BA)(A;;RC;;;OW)", SDDL_REVISION_1,
                                                              &descriptor, nullptr))
      Fail(L"no descriptor for its pipe", GetLastError());
    descriptor_ = TUniqueLocalMemory<void>(descriptor);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor;
  }
  SECURITY_ATTRIBUTES *Attributes() { return &attributes_; }

private:
  TUniqueLocalMemory<void> descriptor_;
  SECURITY_ATTRIBUTES attributes_{};
};

DWORD ParentProcessId() {
  const DWORD own = GetCurrentProcessId();
  const TUniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  if (!snapshot || !Process32FirstW(snapshot.Get(), &entry))
    return 0;
  do {
    if (entry.th32ProcessID == own)
      return entry.th32ParentProcessID;
  } while (Process32NextW(snapshot.Get(), &entry));
  return 0;
}

bool IsHexName(std::wstring_view name) {
  return name.size() == 32 && name.find_first_not_of(L"0123456789abcdef") == std::wstring_view::npos;
}
} // namespace

std::unique_ptr<TWorkerChannel> StartElevatedWorker(HWND owner) {
  const std::wstring name = RandomPipeName();
  TPipeSecurity security;
  TUniqueFile pipe(CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096, 0,
      security.Attributes()));
  if (!pipe)
    Fail(L"no pipe", GetLastError());
  auto channel = std::make_unique<TPipeChannel>(std::move(pipe), kInstallerPatience);
  TUniqueKernelHandle worker = StartElevatedCopy(std::wstring(kWorkerSwitch) + name, owner);
  // The worker connects, or ends, or neither in time.
  const TUniqueKernelHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED overlapped{};
  overlapped.hEvent = connected.Get();
  if (!ConnectNamedPipe(channel->Pipe(), &overlapped)) {
    const DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING) {
      const HANDLE waits[] = {connected.Get(), worker.Get()};
      if (WaitForMultipleObjects(2, waits, FALSE, kWorkerStartAndEnd) != WAIT_OBJECT_0) {
        CancelIoEx(channel->Pipe(), &overlapped);
        DWORD ignored = 0;
        GetOverlappedResult(channel->Pipe(), &overlapped, &ignored, TRUE);
        Fail(L"it did not connect", ERROR_TIMEOUT);
      }
    } else if (error != ERROR_PIPE_CONNECTED)
      Fail(L"it did not connect", error);
  }
  ULONG client = 0;
  if (!GetNamedPipeClientProcessId(channel->Pipe(), &client) || client != GetProcessId(worker.Get()))
    Fail(L"another program connected in its place", ERROR_ACCESS_DENIED);
  return std::make_unique<TWorkerConnection>(std::move(channel), std::move(worker));
}

std::unique_ptr<TWorkerChannel> ConnectToInstaller(const std::wstring &pipeName) {
  if (!pipeName.starts_with(kPipePrefix) ||
      !IsHexName(std::wstring_view(pipeName).substr(kPipePrefix.size())))
    Fail(L"not the installer's pipe", ERROR_INVALID_NAME);
  TUniqueFile pipe(CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                               nullptr));
  if (!pipe)
    Fail(L"the installer's pipe does not open", GetLastError());
  ULONG server = 0;
  if (!GetNamedPipeServerProcessId(pipe.Get(), &server) || server != ParentProcessId())
    Fail(L"the pipe is not the installer's that started it", ERROR_ACCESS_DENIED);
  return std::make_unique<TPipeChannel>(std::move(pipe), kWorkerIdle);
}
