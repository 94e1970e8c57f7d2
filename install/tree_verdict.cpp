// Only the verdict: tests that take the worker's way under Wine link a definition of their own in its
// place, so nothing in the shipped program can choose it.
#include "install/tree_verdict.h"

#include "package_script_files.h"

TGameTreeVerdict JudgeTreeFacts(TGameTreeReader &facts) { return JudgeGameTree(facts, kPackageScriptFiles); }
