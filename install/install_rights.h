#pragma once

#include <memory>
#include <span>
#include <string>

#include "file_installation.h"
#include "host_system.h"
#include "system_services.h"

// Whose rights each step of the run takes, decided once, before the first write.
struct TInstallRights {
  TFileActor gameFiles;      // the game folder's and its db folder's files
  TFileActor documentsFiles; // Documents\NHL09's files, and whose Documents they are
  bool scriptElevated;       // the script starts as this program; else through the desktop's shell
  std::wstring gameFolder;   // where the game folder's files go and the script starts: the one checked
  std::unique_ptr<TGameTree> tree{}; // on Windows, held as checked until the script has started
};

// Under Wine, this program's own rights everywhere: nothing is asked. On Windows the desktop user's
// Documents are theirs to change, so always written as them; the game folder's files go, made the
// administrators' alone, and the script starts, as this program only when only administrators can
// change the game's tree.
TInstallRights DecideInstallRights(THostSystem host, const std::wstring &gameFolder, TSystemServices &system);

// Before the first write, when the game folder's files go as the desktop user: the desktop's shell
// must be there to start the script, and the user must be able to put each of those files in place
// as themselves, so that a tree open to others but closed to the player is not left half installed.
// Throws EFailure naming the folder or file, why, and what the player can do. Runs on a worker thread;
// onInput answers the window meanwhile.
void CheckDesktopUserCanInstall(const std::wstring &gameFolder, std::span<const TFileToInstall> gameFiles,
                                TSystemServices &system, const std::function<void()> &onInput);
