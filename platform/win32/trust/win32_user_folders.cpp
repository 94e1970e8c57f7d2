#include "platform/win32/trust/win32_user_folders.h"

#include <shlobj.h>

#include "platform/win32/base/win32_late_bound.h"

std::wstring UserFolder(int folderId, const TUserFolderResolver &resolve) {
  wchar_t folder[MAX_PATH] = {};
  if (resolve(folderId, folder) != S_OK || folder[0] == L'\0')
    return L"";
  std::wstring path = folder;
  if (path.back() != L'\\')
    path += L'\\';
  return path;
}

HRESULT ResolveUserFolder(int folderId, wchar_t (&folder)[MAX_PATH]) {
  return late::SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, folder);
}
