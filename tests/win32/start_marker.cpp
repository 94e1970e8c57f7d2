// The first thing a Win32 test program does: it writes the file that cmake/wine-run.sh names, so
// that a run that ends without it is known to have ended before the program's own code ran.
#include <windows.h>

namespace {
[[maybe_unused]] const bool kStartMarked = [] {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"INSTALLZARNIK_START_MARKER", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return false;
  const HANDLE marker =
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(marker);
  return true;
}();
} // namespace
