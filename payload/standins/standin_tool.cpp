// Stand-in for one of the package's console tools (genbhnhl.exe, gfxpak.exe, IMPBIG.EXE): it only
// records how it was called, so that tests can check what the import scripts run. Each call appends
//   <tool name> TAB <working folder> TAB <argument 1> TAB <argument 2> ...
// as one UTF-8 line to standin-tools.log in the working folder and exits 0.
#include <cstdio>
#include <string>

#include <windows.h>

#include "platform/win32/base/win32_handles.h"

#ifndef STANDIN_TOOL_NAME
#error "STANDIN_TOOL_NAME names the tool this build stands in for"
#endif

namespace {

std::string ToUtf8(const std::wstring &text) {
  if (text.empty())
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

std::wstring CurrentFolder() {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  std::wstring line = STANDIN_TOOL_NAME L"\t" + CurrentFolder();
  for (int i = 1; i < argc; ++i)
    line += L"\t" + std::wstring(argv[i]);
  const std::string record = ToUtf8(line) + "\r\n";

  // Append-only access: every write lands whole at the end, even when two tools log at once.
  const TUniqueFile log(CreateFileW(L"standin-tools.log", FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!log || !WriteFile(log.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr) ||
      written != record.size()) {
    const DWORD error = GetLastError();
    std::fprintf(stderr, "%s: could not log this call to standin-tools.log (error %lu)\n",
                 ToUtf8(STANDIN_TOOL_NAME).c_str(), error);
    return 1;
  }
  return 0;
}
