#pragma once

#include <functional>
#include <string>

#include "system_services.h"
#include "window_services.h"

// The main window's controls that the install run reads.
struct TInstallForm {
  const TTextField &CestaEdit; // the game folder
  const TItemList &FilesList;  // the payload catalogue
  const TTextField &StartEdit; // the launch target
  TWindowHandle Handle;        // owner of every box the run shows
  // Told once the last file is in place: from then on a log-off harms no roster file.
  std::function<void()> FilesInPlace = [] {};
};

// Writes every catalogue file to its destination, starts the launch target in the game
// folder (elevated only when only administrators can change the game's tree, else as the desktop
// user), thanks the user and opens the web page. Failures propagate as EFailure.
void RunInstall(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                const std::wstring &webPageUrl);
