#pragma once

#include <functional>
#include <string>

#include "exit_code.h"
#include "host_system.h"
#include "run_log.h"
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
  bool unattended = false; // started by a program, silently: no thanks and no page
  // The folder came from the command line, chosen by whoever started the installer: it must be the
  // game's, or the run stops before anything is written.
  bool folderMustHoldGame = false;
};

// Writes every catalogue file to its destination, starts the launch target in the game folder, thanks
// the user and opens the web page, each with the rights that the host and the game's tree call for
// (install_rights.h). Failures propagate as EFailure; on Windows, where the game folder's files go as
// the desktop user, one that the checks before the first write foresee comes before anything is
// written, as does a drive without room for the new files (free_space_check.h). Returns how the run
// ended where it ends without a failure. The log gets each step, and a failure's message.
TRunOutcome RunInstall(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                       const std::wstring &webPageUrl, THostSystem host, TRunLog &log);
