#pragma once

#include <windows.h>

#include <string>

#include "platform/seams/system_services.h"

// What stops this program from putting a file at path as an output file does: creating the temporary
// file in its folder, then renaming it over the file that is there, which needs DELETE on that file.
// Asked by opening both, so that every entry, group and privilege counts as it will for the write.
TAccess AccessTo(const std::wstring &path);
