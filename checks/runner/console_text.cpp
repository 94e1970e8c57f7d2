#include "checks/runner/console_text.h"

#include <windows.h>

#include <optional>

namespace {
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}
} // namespace

std::string Utf8Of(const std::wstring &text) {
  std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

void PrintLine(const std::wstring &line) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::wstring text = line + L"\r\n";
  DWORD written = 0;
  if (IsConsole(out)) {
    WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const std::string bytes = Utf8Of(text);
  WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::optional<std::wstring> AskLine(const std::wstring &question) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!IsConsole(in))
    return std::nullopt;
  PrintLine(question);
  wchar_t typed[256];
  DWORD read = 0;
  if (!ReadConsoleW(in, typed, ARRAYSIZE(typed), &read, nullptr))
    return std::nullopt;
  std::wstring answer(typed, read);
  while (!answer.empty() && (answer.back() == L'\n' || answer.back() == L'\r' || answer.back() == L' '))
    answer.pop_back();
  return answer;
}
