#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "install/file_installation.h"
#include "install/judged_game_tree.h"
#include "platform/seams/host_system.h"
#include "platform/seams/system_services.h"

// Who does each step of the run, decided once, before the first write. The program runs as whoever
// started it; only the writes into a tree that administrators alone can change, and the script started
// there, take an administrator's rights.
struct TInstallRights {
  // The game folder's files and the script go through the elevated worker, this program started
  // again through the prompt; otherwise this program writes them and starts it.
  bool worker = false;
  TFileActor gameFiles = TFileActor::Installer; // how this program makes them when it writes them
  std::wstring gameFolder; // where the game folder's files go and the script starts: the one checked
  std::unique_ptr<TJudgedGameTree> tree{}; // on Windows, held as checked until the script has started
};

// Under Wine every process has the same rights and no tree counts as closed: this program does it
// all, and nothing is asked. On Windows, by this program's own token and whether only administrators
// can change the game's tree (closed) or others can too (open):
//
//   token                         closed tree                       open tree
//   limited (the player's)        the worker, through the prompt    this program
//   elevated, with a linked one   stopped: start it normally        stopped: start it normally
//   elevated, without one         this program, for administrators  this program
//   SYSTEM                        stopped: no player                stopped: no player
//
// The Documents files are always this program's, so never an administrator's above the player's own
// rights: the player's programs can change that folder. Throws EFailure with the report of a stop.
TInstallRights DecideInstallRights(THostSystem host, const std::wstring &gameFolder, TSystemServices &system);

// Before the first write, when this program writes the game folder's files in a tree that others
// can change: it must be able to put each of them in place, so that a tree open to others but closed
// to the player is not left half installed. Throws EFailure naming the folder or file, why, and what
// the player can do. Runs on a worker thread; onInput answers the window meanwhile.
void CheckPlayerCanInstall(std::span<const TFileToInstall> gameFiles, TSystemServices &system,
                           const std::function<void()> &onInput);
