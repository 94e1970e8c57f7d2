#include "platform/win32/windows/win32_ok_abort_box.h"

#include <string_view>

#include "platform/win32/base/win32_handles.h"

namespace {
// The message box has no OK-and-Abort set, and Escape and the close button always answer its
// Cancel button. So the Cancel button is labelled OK, and the OK button Abort.
LRESULT CALLBACK LabelButtons(int code, WPARAM wParam, LPARAM lParam) {
  wchar_t className[8] = L"";
  if (code == HCBT_ACTIVATE && GetClassNameW(reinterpret_cast<HWND>(wParam), className, 8) &&
      std::wstring_view(className) == L"#32770") { // the box, not another window of the program
    const HWND box = reinterpret_cast<HWND>(wParam);
    SetDlgItemTextW(box, IDCANCEL, L"OK");
    SetDlgItemTextW(box, IDOK, L"Abort");
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Unhook(HHOOK hook) { UnhookWindowsHookEx(hook); }
} // namespace

int AskOkOrAbort(HWND owner, const std::wstring &text, const std::wstring &title) {
  const TUniqueHandle<HHOOK, Unhook> hook(
      SetWindowsHookExW(WH_CBT, LabelButtons, nullptr, GetCurrentThreadId()));
  if (!hook) { // unlabelled buttons would mislead: offer OK alone
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONERROR | MB_OK);
    return IDOK;
  }
  const int pressed =
      MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONERROR | MB_OKCANCEL | MB_DEFBUTTON2);
  return pressed == IDOK ? IDABORT : IDOK;
}
