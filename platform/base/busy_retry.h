#pragma once

#include <functional>

// A step that another program may hold up for a moment, as antivirus scanners and indexers do
// when they open a file just closed. Calls step until it returns 0, or an error that busy does
// not accept, or it has been called attempts times, with pause between calls. Returns the last
// result.
inline unsigned long RetryWhileBusy(int attempts, const std::function<unsigned long()> &step,
                                    const std::function<bool(unsigned long)> &busy,
                                    const std::function<void()> &pause) {
  unsigned long error = step();
  for (int attempt = 1; error != 0 && busy(error) && attempt < attempts; ++attempt) {
    pause();
    error = step();
  }
  return error;
}
