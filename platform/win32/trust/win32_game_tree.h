#pragma once

#include <memory>
#include <string>

#include "platform/seams/system_services.h"

// Opens the game folder and each folder above it up to the drive's root, once each, and holds them:
// each is opened as itself, not where a link leads, and shared with no one who would delete or rename
// it. The folders under it are opened and held as the package's rules walk them. Its facts are read
// from those handles, at the path the system names the game folder by; a file is opened only to read
// its descriptor.
std::unique_ptr<TGameTree> HoldWin32GameTree(const std::wstring &gameFolder);
