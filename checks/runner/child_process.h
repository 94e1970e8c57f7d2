#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/base/win32_handles.h"

// How a program that the runner started ended, with everything it wrote.
struct TProgramRun {
  DWORD exitCode = 0;
  bool timedOut = false;
  std::wstring output; // its standard output and error, interleaved as written
};

// Runs commandLine in folder, unelevated as the runner is, with nothing on its standard input, and
// reads its output. The program is ended when timeoutMs passes. It is held in no job: the processes
// that the tests start through the desktop's shell must be free of the runner's.
// Throws EFailure when it cannot start.
TProgramRun RunAndRead(const std::wstring &commandLine, const std::wstring &folder, DWORD timeoutMs);

// A program started as a player starts it, through the shell: one whose manifest asks for an
// administrator's rights shows the prompt. verb is "runas" for a program that asks for nothing itself.
// Throws EFailure when it does not start, as when the prompt is refused.
TUniqueKernelHandle StartThroughShell(const std::wstring &program, const std::wstring &parameters,
                                      const wchar_t *verb = nullptr);

// The program's exit code once it has ended within timeoutMs; none while it still runs.
std::optional<DWORD> ExitCodeWithin(HANDLE process, DWORD timeoutMs);

// The text of bytes a program wrote: UTF-8, as the test programs and the driver write.
std::wstring TextOfBytes(const std::string &bytes);
