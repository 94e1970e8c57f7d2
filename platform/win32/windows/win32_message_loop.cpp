#include "platform/win32/windows/win32_message_loop.h"

#include "platform/base/input_wake_mask.h"
#include "platform/win32/base/win32_system_library.h"

namespace {
static_assert(kAllInputOfWindows7 == QS_ALLINPUT, "built for Windows 7: QS_ALLINPUT without touch");

// The version the system reports itself, which no compatibility setting of the program changes.
TSystemVersion RunningVersion() {
  using TRtlGetVersion = LONG(WINAPI *)(OSVERSIONINFOW *);
  const auto getVersion = LoadedFunction<TRtlGetVersion>(L"ntdll.dll", "RtlGetVersion");
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!getVersion || getVersion(&version) != 0)
    return {};
  return {version.dwMajorVersion, version.dwMinorVersion};
}

// A key held down repeats its WM_KEYDOWN; bit 30 of lParam marks the repeats.
bool IsRepeat(const MSG &message) { return (message.lParam & 0x40000000) != 0; }

// An Enter that the focused control leaves to the dialog manager, which would press a button.
bool PressesAButton(const MSG &message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN)
    return false;
  const LRESULT wants =
      SendMessageW(message.hwnd, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&message));
  return (wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) == 0;
}
} // namespace

void DispatchWithDialogKeys(MSG &message) {
  const HWND topLevel = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  // A held Enter presses a button once: its repeats would start what it started again as soon as
  // that returns, an install after the thank-you box that the first repeat dismissed.
  if (topLevel && IsRepeat(message) && PressesAButton(message))
    return;
  if (topLevel && IsDialogMessageW(topLevel, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    DispatchWithDialogKeys(message);
  return static_cast<int>(message.wParam);
}

void ProcessPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchWithDialogKeys(message);
  }
}

namespace {
bool QuitPending() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}
} // namespace

void WaitAnsweringInput(HANDLE object, const std::function<void()> &onInput) {
  // All input counts, and input already seen but left in the queue wakes the wait too.
  static const DWORD allInput = AllInputWakeMask(RunningVersion());
  DWORD wakeMask = allInput, flags = MWMO_INPUTAVAILABLE;
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &object, INFINITE, wakeMask, flags);
    if (woken == WAIT_OBJECT_0 + 1) {
      onInput();
      // A quit stays queued for the outer loop and would wake the wait at once, again and again:
      // from then on only messages sent by others wake it.
      if (wakeMask != QS_SENDMESSAGE && QuitPending()) {
        wakeMask = QS_SENDMESSAGE;
        flags = 0;
      }
      continue;
    }
    if (woken == WAIT_FAILED) // a handle the wait refuses: wait without answering
      WaitForSingleObject(object, INFINITE);
    return;
  }
}
