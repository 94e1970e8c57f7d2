#include "win32_error_text.h"

#include "decimal_text.h"

std::wstring SystemErrorText(DWORD code) {
  wchar_t buffer[1024];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                buffer, ARRAYSIZE(buffer), nullptr);
  if (length == 0)
    return L"System error " + DecimalText(code);
  while (length > 0 &&
         (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' || buffer[length - 1] == L' '))
    --length;
  return std::wstring(buffer, length);
}
