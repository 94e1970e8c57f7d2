#include "platform/win32/trust/win32_user_access.h"

#include "platform/base/path_text.h"

#include "platform/win32/base/win32_handles.h"

namespace {
// ERROR_SUCCESS, or why the open failed. Nothing is changed: the handle only proves the access.
DWORD OpenError(const std::wstring &path, DWORD access, DWORD flags) {
  const TUniqueFile opened(CreateFileW(path.c_str(), access,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, flags, nullptr));
  return opened ? ERROR_SUCCESS : GetLastError();
}

} // namespace

TAccess AccessTo(const std::wstring &path) {
  const DWORD folderError = OpenError(FolderOf(path), FILE_ADD_FILE, FILE_FLAG_BACKUP_SEMANTICS);
  DWORD fileError = ERROR_SUCCESS;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A folder in the file's place is left to the write to report. The rename replaces a link itself,
  // not where it leads.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    fileError = OpenError(path, DELETE | FILE_WRITE_DATA, FILE_FLAG_OPEN_REPARSE_POINT);
  // Anything but a refusal (a missing folder, a file in use) is for the write to report as it
  // always has.
  if (folderError == ERROR_ACCESS_DENIED)
    return TAccess::kFolderRefused;
  if (fileError == ERROR_ACCESS_DENIED)
    return TAccess::kFileRefused;
  return TAccess::kGranted;
}
