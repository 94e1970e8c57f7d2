#pragma once

#include <string>

#include "checks/runner/check_report.h"
#include "platform/seams/host_system.h"

// Where the kit's parts are, and the folder the checks make their files in.
struct TKit {
  std::wstring runner, installer, driver, plantedFolder, work;
  THostSystem host = THostSystem::kWindows;
};

// The installer as a player meets it, each scene a check: an install into a folder of the player's, the
// notes window, the folder picker's Cancel, a silent install with its exit code and log, DLLs planted
// beside it, and an install into a tree under Program Files that only administrators can change. The
// player's Documents\NHL09 is put aside meanwhile and back after.
void RunInstallerScenes(const TKit &kit, TCheckReport &report);
