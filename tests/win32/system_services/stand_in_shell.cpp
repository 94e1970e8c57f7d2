#include "stand_in_shell.h"

#include "failure.h"
#include "test_support.h"
#include "win32_user_folders.h"

namespace {
constexpr wchar_t kStandInShellVariable[] = L"INSTALLZARNIK_STAND_IN_SHELL";

[[maybe_unused]] const bool kIsStandInShell = [] {
  if (GetEnvironmentVariableW(kStandInShellVariable, nullptr, 0) == 0)
    return false;
  // Exported by user32 but declared in no header.
  using TSetShellWindow = BOOL(WINAPI *)(HWND);
  const auto setShellWindow = reinterpret_cast<TSetShellWindow>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetShellWindow")));
  const HWND shell = CreateWindowExW(0, L"STATIC", L"stand-in shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr);
  if (!shell || !setShellWindow || !setShellWindow(shell))
    ExitProcess(1);
  Sleep(INFINITE);
  return true;
}();
} // namespace

TShellOnDesktop::TShellOnDesktop() {
  if (GetShellWindow())
    return;
  standIn_ = StartThisProgramWith(kStandInShellVariable, L"1");
  if (!standIn_)
    return;
  for (int i = 0; i < 200 && !GetShellWindow() && WaitForSingleObject(standIn_.Get(), 50) == WAIT_TIMEOUT;)
    ++i;
}

TShellOnDesktop::~TShellOnDesktop() {
  if (standIn_) {
    TerminateProcess(standIn_.Get(), 0);
    WaitForSingleObject(standIn_.Get(), 10000);
  }
}

TUniqueKernelHandle ShellOwnersToken() {
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(GetShellWindow(), &processId))
    return {};
  const TUniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  HANDLE token = nullptr;
  if (!process || !OpenProcessToken(process.Get(), TOKEN_QUERY | TOKEN_IMPERSONATE, &token))
    return {};
  return TUniqueKernelHandle(token);
}

bool ShellTokenActsForTheDesktopUser() {
  TWin32UserFolders folders;
  try {
    const TUserToken token = DesktopUserToken(folders);
    return token != kOwnToken && token == folders.ShellUserToken();
  } catch (const EFailure &) {
    return false;
  }
}
