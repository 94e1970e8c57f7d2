#pragma once

#include <windows.h>

#include <string>

#include "system_services.h"

// What stops token's user (an impersonation token) from putting a file at path as an output file
// does with their rights: creating the temporary file in its folder, then renaming it over the file
// that is there, which needs DELETE on that file. Asked by opening both as that user, so that every
// entry, group and privilege counts as it will for the write. Throws EFailure when the thread cannot
// take on the user.
TDesktopUserAccess UserAccessTo(const std::wstring &path, HANDLE token);
