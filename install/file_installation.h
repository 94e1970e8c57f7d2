#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "install/payload_catalogue.h"
#include "install/run_log.h"
#include "platform/seams/system_services.h"

// A catalogue file: its name, the resource that holds its bytes, the path it goes to, which of the
// folders that is and whose rights it is written with there.
struct TFileToInstall {
  std::wstring fileName;
  std::wstring resourceName;
  std::wstring destination;
  TFileActor actor = TFileActor::Installer;
  TTargetKind kind = TTargetKind::tkGameFolder;
};

// Puts the files in place in their order, each one's bytes on the disk before it replaces its
// destination. Every file goes to its temporary file first, hashed on the way and flushed, then
// each is moved over its destination in order. A failure before the first move replaces nothing and
// leaves no temporary file: a file that cannot be made, written or flushed (a missing folder, a file
// in use, a full disk), a payload that cannot be opened or read (EPayloadUnreadable), or one whose
// bytes differ from what the build recorded (a damaged or swapped installer). The first file's failure
// in the catalogue's order propagates. A move that fails leaves the files before it in place and
// those after it as they were; placed counts the files in place however it ends. A file's EFileFailure
// gets one sentence more where the player can act on it: a missing db or Documents\NHL09 folder, a
// file in use. Every step with a file runs on worker threads; onInput answers the window meanwhile.
// However it ends, the log gets a line for each file: its size, digest, destination, whose rights and whether
// it replaced the old one. The hasher comes from the caller, started before its checks, so that it is ready
// when the first bytes come; it is released once every file is copied. beforeFirstMove runs on the
// calling thread once every file is written and checked, before the first move: what else must be
// ready before anything is replaced, the worker's files among them; what it throws ends the run as a
// failure before the first move does.
void InstallFilesInOrder(
    std::span<const TFileToInstall> files, TSystemServices &system, std::unique_ptr<THasher> hasher,
    const std::function<void()> &onInput, TRunLog &log, std::size_t &placed,
    const std::function<void()> &beforeFirstMove = [] {});
