#include "platform/win32/windows/win32_failure_report.h"

#include <windows.h>

#include <commctrl.h> // needs windows.h first

#include "platform/base/failure.h"
#include "platform/base/failure_report.h"
#include "platform/win32/base/win32_system_library.h"
#include "platform/win32/windows/win32_application.h"
#include "platform/win32/windows/win32_ok_abort_box.h"

namespace {
using TTaskDialogIndirect = HRESULT(WINAPI *)(const TASKDIALOGCONFIG *, int *, int *, BOOL *);

// comctl32 is no KnownDLL: take it from the system folder (the manifest redirects to version 6).
// Kept loaded for the program's life.
TTaskDialogIndirect TaskDialogFunction() {
  static const auto function = []() -> TTaskDialogIndirect {
    try {
      const HMODULE comctl = LoadSystemLibrary(L"comctl32.dll").Release();
      return LoadedFunction<TTaskDialogIndirect>(comctl, "TaskDialogIndirect");
    } catch (const EFailure &) {
      return nullptr; // the message box stands in
    }
  }();
  return function;
}
} // namespace

void ShowFailureReport(HWND owner, const std::wstring &message) {
  const std::wstring text = FailureReportText(message);
  const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"OK"}, {IDABORT, L"Abort"}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner; // disabled while the report is up, so no handler runs beneath it
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION; // Escape: same as OK
  config.pszWindowTitle = ApplicationTitle().c_str();
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszContent = text.c_str();
  config.cButtons = ARRAYSIZE(buttons);
  config.pButtons = buttons;
  config.nDefaultButton = IDOK;
  int pressed = IDOK;
  if (const auto taskDialog = TaskDialogFunction())
    taskDialog(&config, &pressed, nullptr, nullptr);
  else
    pressed = AskOkOrAbort(config.hwndParent, text, config.pszWindowTitle);
  if (pressed == IDABORT)
    ExitProcess(0);
}

void ReportCurrentException(HWND owner) { ShowFailureReport(owner, CurrentFailureMessage()); }
