#pragma once

#include <memory>

#include "platform/seams/system_services.h"

// The program's SHA-256 on a thread of its own: Add hands over a copy of the bytes and returns while
// the caller writes them, so hashing a large file costs little more than writing it.
std::unique_ptr<THasher> StartBackgroundSha256();
