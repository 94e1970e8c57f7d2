#pragma once

#include <memory>

#include "system_services.h"

// The system's SHA-256 (bcrypt.dll, loaded at the first use, so start-up does not pay for it). The
// hashing runs on a thread of its own: Add hands over a copy of the bytes and returns while the
// caller writes them, so hashing a large file costs little more than writing it.
std::unique_ptr<THasher> StartSystemSha256();

// Loads bcrypt.dll and opens its SHA-256 once (under Wine, its crypto library's start), so that
// the first digest does not wait for them. Throws EFailure when bcrypt.dll cannot be had.
void PrepareSystemSha256();
