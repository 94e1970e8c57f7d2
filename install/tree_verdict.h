#pragma once

#include "install/game_tree_trust.h"

// The package's verdict on the tree's facts: JudgeGameTree over the files its import script names.
// Tests that take the worker's way under Wine, where no tree is closed, link a definition of their own
// in its place. Reads the facts on the thread that holds the tree; throws nothing.
TGameTreeVerdict JudgeTreeFacts(TGameTreeReader &facts);
