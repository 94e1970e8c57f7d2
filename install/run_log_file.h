#pragma once

#include <string>

#include "host_system.h"
#include "run_log.h"
#include "system_services.h"

// The name /LOG gives the log in a temporary folder: "InstallZarnik 2026-12-16 19-05-09.log".
std::wstring DefaultLogName(const TLocalTime &now);

// Writes the log to file, or under the default name in the desktop user's temporary folder when file
// is "". On Windows as the user at the desktop, since the folder is theirs to change; with no one at
// the desktop (a launcher running as SYSTEM), as the installer in its own temporary folder, and only as
// a new file, never over an existing one or through a link. Under Wine as the installer. A log that
// cannot be written is left out: it never fails the install.
void SaveRunLog(const TRunLog &log, const std::wstring &file, THostSystem host,
                TSystemServices &system) noexcept;
