#pragma once

#include <memory>
#include <string>

#include "platform/seams/system_services.h"

// The lock file's name in the game folder.
inline constexpr wchar_t kFolderLockName[] = L"InstallZarnik.lock";

// Holds the game folder for one install: its lock file opened without sharing, deleted once its last
// handle closes, and inheritable, so that the import script's cmd (and the tools it starts) holds it
// until the import has ended, also after this process. Throws EFolderBusy when another run holds it,
// EFailure with the system's reason otherwise.
std::unique_ptr<TFolderLock> LockWin32GameFolder(const std::wstring &folder);
