#include "platform/win32/base/win32_error_text.h"

#include "platform/base/decimal_text.h"
#include "platform/base/message_inserts.h"

std::wstring SystemErrorText(DWORD code, std::wstring_view subject) {
  wchar_t buffer[1024];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                buffer, ARRAYSIZE(buffer), nullptr);
  while (length > 0 &&
         (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' || buffer[length - 1] == L' '))
    --length;
  if (length == 0)
    return L"System error " + DecimalText(code);
  return FillInserts(std::wstring_view(buffer, length), subject)
      .value_or(L"System error " + DecimalText(code));
}
