#pragma once

#include <functional>
#include <string>

#include "install/exit_code.h"
#include "install/run_log.h"
#include "platform/base/failure.h"
#include "platform/seams/host_system.h"
#include "platform/seams/system_services.h"
#include "platform/seams/window_services.h"

// The main window's controls that the install run reads.
struct TInstallForm {
  const TTextField &CestaEdit; // the game folder
  const TItemList &FilesList;  // the payload catalogue
  const TTextField &StartEdit; // the launch target
  TWindowHandle Handle;        // owner of every box the run shows
  // Told once the last file is in place: from then on a log-off harms no roster file.
  std::function<void()> FilesInPlace = [] {};
  // Started by a program, silently: no thanks and no page, and the script runs without a console, its
  // output to the log, the run returning once it has ended.
  bool unattended = false;
  // The folder came from the command line, chosen by whoever started the installer: it must be the
  // game's, or the run stops before anything is written.
  bool folderMustHoldGame = false;
  // /CURRENTUSER: the elevated worker is never started; a tree that only administrators can change
  // gets the report that their rights are needed.
  bool neverElevate = false;
};

// A run that stopped before it put any file in place: every destination holds what it held, and the
// message ends with "Nothing was installed."
class ENothingInstalled : public EFailure {
public:
  using EFailure::EFailure;
};

// Writes every catalogue file to its destination, starts the launch target in the game folder, thanks
// the user and opens the web page, each with the rights that the host and the game's tree call for
// (install_rights.h). Before the first write it checks the folder (run_folder_check.h), whose rights
// write where, on Windows whether the desktop user can put the game folder's files in place, and the
// room on each drive (free_space_check.h). A failure before the first file is put in place propagates
// as ENothingInstalled, and replaces nothing (file_installation.h); one after it as EFailure. Returns
// how the run ended where it ends without a failure: installed, stopped by a warning before anything
// was written, or failed when the folder went away after its files were put in place. The log gets
// each step, and the reason when the run ends short of installing.
TRunOutcome RunInstall(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                       const std::wstring &webPageUrl, THostSystem host, TRunLog &log);
