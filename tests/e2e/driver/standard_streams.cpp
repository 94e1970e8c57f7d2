#include "tests/e2e/driver/standard_streams.h"

#include <windows.h>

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

bool ReadLine(std::wstring &line) {
  std::string bytes;
  char c = 0;
  DWORD read = 0;
  // Byte by byte: the next line belongs to the next request and must stay in the pipe.
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, nullptr) && read == 1 && c != '\n')
    bytes += c;
  if (bytes.empty() && c != '\n')
    return false;
  if (bytes.ends_with('\r'))
    bytes.pop_back();
  line.assign(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0),
              L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), line.data(),
                      static_cast<int>(line.size()));
  return true;
}
