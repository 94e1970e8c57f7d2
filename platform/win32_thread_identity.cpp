#include "win32_thread_identity.h"

namespace {
void RevertOrEnd() {
  if (!SetThreadToken(nullptr, nullptr))
    RaiseFailFastException(nullptr, nullptr, 0);
}
} // namespace

TThreadIdentity::TThreadIdentity(HANDLE token) noexcept {
  if (!token)
    return;
  if (SetThreadToken(nullptr, token)) {
    impersonating_ = true;
    return;
  }
  error_ = GetLastError();
  RevertOrEnd(); // a failed call must not leave the thread in between
}

TThreadIdentity::~TThreadIdentity() {
  if (impersonating_)
    RevertOrEnd();
}
