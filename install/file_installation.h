#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "run_log.h"
#include "system_services.h"

// A catalogue file: its name, the resource that holds its bytes, the path it goes to and whose
// rights it is written with there.
struct TFileToInstall {
  std::wstring fileName;
  std::wstring resourceName;
  std::wstring destination;
  TFileActor actor = TFileActor::Installer;
};

// Puts the files in place in their order, each one's bytes on the disk before it replaces its
// destination. Every file goes to its temporary file first, hashed on the way and flushed, then
// each is moved over its destination in order. When file k fails at any step, files before k are put in
// place, those from k on are not and leave no temporary file, and k's EFailure propagates. A file whose bytes
// differ from what the build recorded fails before anything is replaced, so then no file is put in place at
// all: a damaged or swapped installer changes nothing; nor does one whose payload cannot be read
// (EPayloadUnreadable). Every step with a file runs on worker threads; onInput answers the window meanwhile.
// However it ends, the log gets a line for each file: its size, digest, destination, whose rights and whether
// it replaced the old one. The hasher comes from the caller, started before its checks, so that it is ready
// when the first bytes come; it is released once every file is copied.
void InstallFilesInOrder(std::span<const TFileToInstall> files, TSystemServices &system,
                         std::unique_ptr<THasher> hasher, const std::function<void()> &onInput, TRunLog &log);
