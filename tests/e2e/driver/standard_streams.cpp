#include "output.h"

#include <windows.h>

#include <string>

namespace {
void WriteUtf8(DWORD which, std::wstring_view text) {
  if (text.empty())
    return;
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
} // namespace

void Print(std::wstring_view text) { WriteUtf8(STD_OUTPUT_HANDLE, text); }

void PrintError(std::wstring_view text) { WriteUtf8(STD_ERROR_HANDLE, text); }
