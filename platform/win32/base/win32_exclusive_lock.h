#pragma once

#include <windows.h>

// Holds a slim reader/writer lock exclusively while it lives.
class TExclusiveLock {
public:
  explicit TExclusiveLock(SRWLOCK &lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  TExclusiveLock(const TExclusiveLock &) = delete;
  TExclusiveLock &operator=(const TExclusiveLock &) = delete;
  ~TExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }

private:
  SRWLOCK &lock_;
};
