// The worker's end of its pipe to the installer: only the process that started it, and only messages
// of the conversation's form.
#include <windows.h>

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/processes/win32_worker_pipe.h"
#include "tests/win32/system_services/test_support.h"

namespace {
// The worker child: this test program started again with this variable naming the pipe. It connects
// as the worker does and ends with what it heard.
constexpr wchar_t kWorkerVariable[] = L"INSTALLZARNIK_WORKER_PIPE";
constexpr UINT kHeardAMessage = 11, kConversationEnded = 12, kRefused = 13;

[[maybe_unused]] const bool kIsWorker = [] {
  wchar_t pipe[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(kWorkerVariable, pipe, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return false;
  UINT code = kRefused;
  try {
    const std::unique_ptr<TWorkerChannel> installer = ConnectToInstaller(std::wstring(pipe, length));
    code = installer->Receive() ? kHeardAMessage : kConversationEnded;
  } catch (const EFailure &) {
  }
  ExitProcess(code);
}();

const std::wstring kPipe = L"\\\\.\\pipe\\InstallZarnik-0123456789abcdef0123456789abcdef";

TUniqueFile MakePipe(const std::wstring &name) {
  return TUniqueFile(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                      PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096,
                                      0, nullptr));
}

// Starts the child on the pipe, lets it connect, sends bytes, and gives its exit code.
DWORD WorkerHearing(const std::wstring &name, const std::string &bytes) {
  const TUniqueFile pipe = MakePipe(kPipe);
  if (!pipe)
    return GetLastError();
  const TUniqueKernelHandle child = StartThisProgramWith(kWorkerVariable, name.c_str());
  if (!child)
    return GetLastError();
  if (name == kPipe && (ConnectNamedPipe(pipe.Get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED)) {
    DWORD written = 0;
    WriteFile(pipe.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(pipe.Get());
  }
  DWORD exitCode = 0;
  if (WaitForSingleObject(child.Get(), 30000) != WAIT_OBJECT_0 || !GetExitCodeProcess(child.Get(), &exitCode))
    return STILL_ACTIVE;
  return exitCode;
}

std::string Message(std::uint32_t length, char kind, const std::string &text) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8)
    bytes += static_cast<char>((length >> shift) & 0xFF);
  return bytes + kind + text;
}

TEST(WorkerPipeTest, AMessageOfAnotherFormEndsTheConversation) {
  const struct {
    const char *what;
    std::string bytes;
    DWORD heard;
  } cases[] = {
      {"a folder", Message(5, 'I', std::string("C\0:\0", 4)), kHeardAMessage},
      {"a length past the bound", Message(0x7FFFFFFF, 'I', "C"), kConversationEnded},
      {"an unknown kind", Message(3, 'Z', std::string("C\0", 2)), kConversationEnded},
      {"half a character", Message(2, 'I', "C"), kConversationEnded},
      {"an empty message", Message(0, 'I', ""), kConversationEnded},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WorkerHearing(kPipe, c.bytes), c.heard) << c.what;
}

// A pipe not of the installer's naming, or one whose server is not the process that started the
// worker, is refused before anything is read from it.
TEST(WorkerPipeTest, OnlyTheInstallersPipeFromTheProcessThatStartedItIsTaken) {
  EXPECT_EQ(WorkerHearing(L"\\\\.\\pipe\\someone-elses", Message(5, 'I', std::string("C\0:\0", 4))),
            kRefused);
  const TUniqueFile pipe = MakePipe(kPipe);
  ASSERT_TRUE(pipe);
  // This test program made the pipe, but its parent did not: as another program of the player's
  // that would speak to a worker in the installer's place.
  EXPECT_TRUE(
      FailureMessageOf([] { ConnectToInstaller(kPipe); }).starts_with(L"The installer's elevated part"));
}
} // namespace
