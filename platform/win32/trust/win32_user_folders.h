#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Resolves a folder of this program's user, a CSIDL_ value with its flags, into folder, as
// SHGetFolderPathW does.
using TUserFolderResolver = std::function<HRESULT(int folderId, wchar_t (&folder)[MAX_PATH])>;

// The system's resolution, shell32 bound at the first call.
HRESULT ResolveUserFolder(int folderId, wchar_t (&folder)[MAX_PATH]);

// The folder (a CSIDL_ value with its flags) of this program's user, ending in "\\"; "" when
// unresolved.
std::wstring UserFolder(int folderId, const TUserFolderResolver &resolve = ResolveUserFolder);
