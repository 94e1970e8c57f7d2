#include "platform/win32/files/win32_folder_lock.h"

#include <windows.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"

namespace {
class TWin32FolderLock final : public TFolderLock {
public:
  explicit TWin32FolderLock(TUniqueFile file) : file_(std::move(file)) {}
  void *Inheritable() const override { return file_.Get(); }

private:
  TUniqueFile file_;
};
} // namespace

std::unique_ptr<TFolderLock> LockWin32GameFolder(const std::wstring &folder) {
  const std::wstring path = (folder.ends_with(L'\\') ? folder : folder + L'\\') + kFolderLockName;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  TUniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &inheritable,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    // A lock file being deleted, as the last run's handles close, refuses access until it is gone.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
        (error == ERROR_ACCESS_DENIED && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES))
      throw EFolderBusy(L"Unable to install into \"" + folder +
                        L"\": another installer, or the import script it started, is running in this folder. "
                        L"Please wait until it has finished, then start the installer again.");
    throw EFailure(L"Unable to install into \"" + folder + L"\": its lock file \"" + path +
                   L"\" cannot be made: " + SystemErrorText(error, path));
  }
  return std::make_unique<TWin32FolderLock>(std::move(file));
}
