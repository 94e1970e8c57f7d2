#pragma once

#include "platform/seams/host_system.h"

// This process's token as TOwnToken tells it, read once at start. A token that cannot be read counts
// as elevated with a linked token, whose rules write nothing the player can change. Tests that show
// the player's way under Wine, where every token is elevated, link a definition of their own.
TOwnToken DetectOwnToken();
