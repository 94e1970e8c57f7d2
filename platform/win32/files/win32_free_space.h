#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/seams/system_services.h"

// The free space this program sees on folder's volume, disk quotas counted; nothing when the system
// cannot tell.
std::optional<TFreeSpace> FreeSpaceOf(const std::wstring &folder);
