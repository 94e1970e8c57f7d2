#include "platform/win32/trust/win32_game_tree.h"

#include "platform/win32/trust/win32_game_tree_reader.h"

namespace {
class TWin32GameTree final : public TGameTree {
public:
  explicit TWin32GameTree(const std::wstring &gameFolder) : reader_(gameFolder) {}

  TGameTreeReader *Facts() override { return reader_.Opened() ? &reader_ : nullptr; }
  bool StillAtItsFinalPath() const override { return reader_.StillAtItsFinalPath(); }

private:
  TWin32GameTreeReader reader_; // holds the folders while the tree is held
};
} // namespace

std::unique_ptr<TGameTree> HoldWin32GameTree(const std::wstring &gameFolder) {
  return std::make_unique<TWin32GameTree>(gameFolder);
}
