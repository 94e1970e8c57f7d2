#pragma once

#include "platform/seams/system_services.h"

// Copies the payload's bytes into the file through a buffer of fixed size, so that memory stays
// flat however large the payload is, flushes them to the disk, and gives the digest of the very
// bytes written. Failures propagate as EFailure.
TDigest CopyPayload(const TPayload &payload, TOutputFile &file, THasher &hasher);
