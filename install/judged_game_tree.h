#pragma once

#include <memory>
#include <string>

#include "platform/seams/system_services.h"

// The game's tree as held through the system, and the package's verdict on it, taken where it is held
// (JudgeTreeFacts). Until this is destroyed, no folder of it or of the path to it can be renamed,
// moved or replaced. Made and read on one thread; throws nothing.
class TJudgedGameTree {
public:
  // held: the tree at gameFolder, as the system holds it.
  TJudgedGameTree(std::unique_ptr<TGameTree> held, const std::wstring &gameFolder);

  // True when only administrators (Administrators, SYSTEM, TrustedInstaller) can change the game
  // folder, every folder under it, what is made in them, the files its script hands to its tools and
  // the path to it, as their security descriptors say, on a drive of this PC's own, and no file there
  // would run in place of a tool; false also when that cannot be told (a network, removable or
  // external drive, a volume without ACLs, a link in the tree or on the way, any failed call, a folder
  // above it replaced while it was held).
  bool OnlyAdministratorsCanChange() const { return onlyAdministrators_; }
  // The folder checked, as the system names it after links and substituted drives ("X:\..."): where
  // the files go and the script starts. The path as given when the system names it otherwise.
  const std::wstring &Folder() const { return folder_; }

private:
  std::unique_ptr<TGameTree> held_;
  bool onlyAdministrators_ = false;
  std::wstring folder_;
};
