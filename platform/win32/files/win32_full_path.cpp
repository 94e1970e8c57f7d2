#include "platform/win32/files/win32_full_path.h"

DWORD FullPathName(const std::wstring &path, std::wstring &full) {
  full.resize(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0)
      return GetLastError();
    if (length < full.size()) {
      full.resize(length);
      return ERROR_SUCCESS;
    }
    full.resize(length); // too small: length counts the terminator
  }
}
