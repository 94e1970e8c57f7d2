#include "desktop_shell.h"

#include <windows.h>

namespace {
DWORD WINAPI ShellThread(void *ready) {
  // Exported by user32 but declared in no header.
  using TSetShellWindow = BOOL(WINAPI *)(HWND);
  const auto setShellWindow = reinterpret_cast<TSetShellWindow>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetShellWindow")));
  const HWND shell = CreateWindowExW(0, L"STATIC", L"stand-in shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr);
  const bool set = shell && setShellWindow && setShellWindow(shell);
  SetEvent(static_cast<HANDLE>(ready));
  if (!set)
    return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    DispatchMessageW(&message);
  return 0;
}
} // namespace

bool StandInForTheShell() {
  if (GetShellWindow())
    return true;
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ready)
    return false;
  if (const HANDLE thread = CreateThread(nullptr, 0, ShellThread, ready, 0, nullptr)) {
    WaitForSingleObject(ready, 10000);
    CloseHandle(thread); // it runs as long as the driver does
  }
  CloseHandle(ready);
  return GetShellWindow() != nullptr;
}
