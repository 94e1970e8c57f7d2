// Linked into the tests' installer whose prompt is declined, in place of the program's worker start:
// it fails as "runas" does when the player answers No. Never part of the shipped exe.
#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/processes/win32_worker_start.h"

TUniqueKernelHandle StartElevatedCopy(const std::wstring &, HWND) {
  throw EWorkerNotStarted(SystemErrorText(ERROR_CANCELLED));
}
