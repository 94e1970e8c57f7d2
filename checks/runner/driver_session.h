#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/win32/base/win32_handles.h"

// The end-to-end driver (tests/e2e/driver), elevated as the installer is, so that the system lets it
// read and press the installer's windows. Started once through the shell, whose prompt a person
// answers, it serves the runner's requests over a named pipe that only it may connect to.
class TDriverSession {
public:
  // Throws EFailure when the driver does not start or connect within a minute.
  explicit TDriverSession(const std::wstring &driver);
  ~TDriverSession();
  TDriverSession(const TDriverSession &) = delete;
  TDriverSession &operator=(const TDriverSession &) = delete;

  struct TAnswer {
    int code = -1; // the verb's exit code: 0 when done
    std::wstring output;
  };
  // One verb and its arguments (see the driver's usage). Throws EFailure when the driver is gone.
  TAnswer Ask(std::initializer_list<std::wstring_view> words);

private:
  TUniqueKernelHandle pipe_;
  TUniqueKernelHandle driver_;
};
