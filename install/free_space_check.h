#pragma once

#include <functional>
#include <span>

#include "install/file_installation.h"
#include "platform/seams/system_services.h"

// Before the first write: each file's temporary copy sits beside the file it replaces until the
// last rename, so every destination folder's writer must see room on its volume for all the new
// files that go to that volume, each in whole clusters, and one cluster more for each folder's own
// listing. Throws EFailure naming the drive, what is needed and what is free,
// before anything is written. A payload or folder that cannot be looked at is left to the write to
// report, as it always has been. Runs on a worker thread; onInput answers the window meanwhile.
void CheckFreeSpace(std::span<const TFileToInstall> files, TSystemServices &system,
                    const std::function<void()> &onInput);
