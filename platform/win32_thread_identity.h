#pragma once

#include <windows.h>

// Makes the calling thread act as token's user while it lives, and as the process again when it
// ends, however the scope is left. A thread that cannot be put back would go on with another
// user's rights: the process ends at once instead. Keep the span to the calls that need the
// identity: no DLL load, COM or message formatting inside it, which would run as that user too.
class TThreadIdentity {
public:
  // A null token leaves the thread as it is.
  explicit TThreadIdentity(HANDLE token) noexcept;
  TThreadIdentity(const TThreadIdentity &) = delete;
  TThreadIdentity &operator=(const TThreadIdentity &) = delete;
  ~TThreadIdentity();

  // ERROR_SUCCESS when the thread acts as the token's user; the system's reason when it does not.
  DWORD Error() const { return error_; }

private:
  bool impersonating_ = false;
  DWORD error_ = ERROR_SUCCESS;
};

// Runs step, which returns a system error code, as token's user; the error of the impersonation
// itself when that fails.
template <typename TStep> DWORD RunAs(HANDLE token, TStep step) {
  const TThreadIdentity identity(token);
  if (identity.Error() != ERROR_SUCCESS)
    return identity.Error();
  return step();
}
