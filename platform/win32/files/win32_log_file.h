#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/seams/system_services.h"

// The log's file, opened with this process's own token and shared for reading, so that a launcher can
// follow it while the run goes: onlyNew makes a new file (CREATE_NEW: nothing at the path is followed
// or replaced), otherwise it is made or emptied (CREATE_ALWAYS). Each Append is one WriteFile: a
// process killed after it leaves the bytes in the file. Throws EFailure.
std::unique_ptr<TAppendFile> OpenWin32LogFile(const std::wstring &path, bool onlyNew);

// The volume and file number of what path leads to (links followed); nothing when it does not open.
std::optional<TFileIdentity> Win32FileIdentity(const std::wstring &path);
