#include "platform/win32/files/win32_temporary_folder.h"

std::wstring TemporaryFolder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH)
    return L"";
  std::wstring folder(path, length);
  if (!folder.ends_with(L'\\'))
    folder += L'\\';
  return folder;
}
