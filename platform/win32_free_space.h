#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "system_services.h"

// The free space that token's user (an impersonation token; null: this program's own) sees on
// folder's volume, asked as that user, since disk quotas are each user's; nothing when the system
// cannot tell. Throws EFailure when the thread cannot take on the user.
std::optional<TFreeSpace> FreeSpaceAs(const std::wstring &folder, HANDLE token);
