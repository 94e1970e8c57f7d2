#include "install/judged_game_tree.h"

#include "install/tree_verdict.h"

TJudgedGameTree::TJudgedGameTree(std::unique_ptr<TGameTree> held, const std::wstring &gameFolder)
    : held_(std::move(held)), folder_(gameFolder) {
  TGameTreeReader *facts = held_->Facts();
  if (facts == nullptr)
    return;
  const TGameTreeVerdict verdict = JudgeTreeFacts(*facts);
  onlyAdministrators_ = verdict.onlyAdministrators && held_->StillAtItsFinalPath();
  folder_ = verdict.folder.value_or(gameFolder);
}
