// Linked into the tests' installers of a closed tree in place of the program's verdict: every tree at
// a drive path then counts as one that only administrators can change, which none is under Wine.
// Never part of the shipped exe.
#include "install/tree_verdict.h"

TGameTreeVerdict JudgeTreeFacts(TGameTreeReader &facts) {
  const std::optional<std::wstring> finalPath = facts.FinalPath();
  const std::optional<std::wstring> folder = finalPath ? DrivePathOf(*finalPath) : std::nullopt;
  return {folder.has_value(), folder};
}
