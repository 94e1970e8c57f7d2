// Stand-in for one of the package's console tools (genbhnhl.exe, gfxpak.exe, IMPBIG.EXE): it only
// records how it was called, so that tests can check what the import scripts run. Each call appends
//   <tool name> TAB <working folder> TAB <argument 1> TAB <argument 2> ...
// as one UTF-8 line to standin-tools.log in the working folder and exits 0.
#include <cstdio>
#include <memory>
#include <string>

#include <windows.h>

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

  // One write of the whole record, so that each call stays one line.
  std::unique_ptr<std::FILE, decltype(&std::fclose)> log(_wfopen(L"standin-tools.log", L"ab"), &std::fclose);
  if (!log)
    return 1;
  const bool written = std::fwrite(record.data(), 1, record.size(), log.get()) == record.size();
  return std::fclose(log.release()) == 0 && written ? 0 : 1;
}
