#pragma once

#include "system_services.h"

// Copies the payload's bytes into the file through a buffer of fixed size, so that memory stays
// flat however large the payload is. Failures propagate as EFailure.
void CopyPayload(const TPayload &payload, TOutputFile &file);
