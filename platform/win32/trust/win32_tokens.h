#pragma once

#include <windows.h>

#include "platform/seams/host_system.h"

// This process's token: the SYSTEM account's, not elevated, elevated with a linked token (split by
// UAC), or elevated without one (UAC off, the built-in Administrator). One that cannot be read
// counts as elevated with a linked token, whose rules write nothing the player can change.
TOwnToken OwnTokenKind();
