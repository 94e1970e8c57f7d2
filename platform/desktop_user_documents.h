#pragma once

#include <string>

// An access token as the system hands it out; nullptr stands for this process's own.
using TUserToken = void *;

// The user folders of the people at this computer. A standard user who installs types an
// administrator's password, and the program then runs as that administrator; the roster belongs
// to the user at the desktop, whose shell owns the desktop's shell window.
class TUserFolders {
public:
  virtual ~TUserFolders() = default;
  // A token of the user at the desktop, held by this object: the one of the process that owns the
  // shell window; nullptr when there is no shell window or its token does not open.
  virtual TUserToken DesktopUserToken() = 0;
  // The Documents folder of the token's user, ending in "\" (created if missing); "" when
  // unresolved.
  virtual std::wstring DocumentsFolder(TUserToken token) = 0;
};

// The Documents of the user at the desktop; this process's own when that user's token cannot be
// had.
inline std::wstring DesktopUserDocuments(TUserFolders &folders) {
  return folders.DocumentsFolder(folders.DesktopUserToken());
}
