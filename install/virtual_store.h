#pragma once

#include <span>
#include <string>

#include "install/file_installation.h"
#include "platform/seams/system_services.h"
#include "platform/seams/window_services.h"

// Where Windows keeps a virtualized program's own copy of path (the old game writes under Program
// Files as a standard user): "<localAppData>VirtualStore\<path without its drive>". "" for a path that
// is not on a drive ("X:\...") or an unresolved localAppData.
std::wstring VirtualStorePathOf(const std::wstring &localAppData, const std::wstring &path);

// Copies of the game folder's files that the player's VirtualStore keeps hide the new files from the
// virtualized game. Looks for them as the player and, where there are some, shows one box that names
// them and says how to remove them. Nothing is deleted.
void ReportVirtualStoreCopies(std::span<const TFileToInstall> gameFiles, TSystemServices &system,
                              TWindowServices &windows, TWindowHandle owner);
