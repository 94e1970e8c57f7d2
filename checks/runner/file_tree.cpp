#include "checks/runner/file_tree.h"

#include <windows.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"

namespace {
using TFindHandle = TUniqueHandle<HANDLE, FindClose, -1>;
}

void MakeFolders(const std::wstring &path) {
  for (std::size_t at = path.find(L'\\', 3);; at = path.find(L'\\', at + 1)) {
    const std::wstring folder = path.substr(0, at);
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      throw EFailure(L"Could not make " + folder + L": " + SystemErrorText(GetLastError()));
    if (at == std::wstring::npos)
      return;
  }
}

void MakeEmptyFile(const std::wstring &path) {
  const TUniqueFile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    throw EFailure(L"Could not make " + path + L": " + SystemErrorText(GetLastError()));
}

bool RemoveTree(const std::wstring &path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return true;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW found{};
    const TFindHandle find(FindFirstFileW((path + L"\\*").c_str(), &found));
    if (find)
      do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
          RemoveTree(path + L"\\" + name);
      } while (FindNextFileW(find.Get(), &found));
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL | (attributes & FILE_ATTRIBUTE_DIRECTORY));
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    RemoveDirectoryW(path.c_str());
  else
    DeleteFileW(path.c_str());
  return !Exists(path);
}

bool Exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<std::string> ReadWholeFile(const std::wstring &path) {
  const TUniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
  if (!file)
    return std::nullopt;
  std::string bytes;
  char chunk[64 * 1024];
  DWORD read = 0;
  while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0)
    bytes.append(chunk, read);
  return bytes;
}

void CopyOneFile(const std::wstring &from, const std::wstring &to) {
  if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
    throw EFailure(L"Could not copy " + from + L" to " + to + L": " + SystemErrorText(GetLastError()));
}
