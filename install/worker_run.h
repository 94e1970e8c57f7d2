#pragma once

#include <span>
#include <string_view>

#include "platform/base/worker_protocol.h"
#include "platform/seams/system_services.h"

// The elevated worker's run: this program started again through the prompt by the player's own copy,
// to write the game folder's files into a tree that only administrators can change and start the
// import script there. Any program of the player's can start a worker and speak to it, so it takes
// nothing from the channel but a folder to judge and the order to go: it judges the folder itself,
// from its own view of the drives, as a tree that only administrators can change and that holds the
// game, and writes only its own payload, checked against the digests the build recorded. It answers
// as worker_protocol.h says. When the installer goes before the order to go, nothing is put in place
// and no temporary file is left. catalogue and launchTarget are the main window's design data.
// Returns the process's exit code: 0 when the script started.
int RunWorker(TWorkerChannel &installer, TSystemServices &system,
              std::span<const std::wstring_view> catalogue, std::wstring_view launchTarget);
