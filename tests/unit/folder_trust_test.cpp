#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "folder_trust.h"

namespace {

using ::testing::ElementsAreArray;

const std::wstring kAdministrators = L"S-1-5-32-544";
const std::wstring kAuthenticatedUsers = L"S-1-5-11";
const std::wstring kUsers = L"S-1-5-32-545";
const std::wstring kCreatorOwner = L"S-1-3-0", kCreatorGroup = L"S-1-3-1";
constexpr std::uint8_t kObjectInherit = 0x01, kContainerInherit = 0x02;
constexpr std::uint32_t kFullControl = 0x1F01FF;

struct TWalkCase {
  std::wstring gameFolder;
  std::vector<std::wstring> parents; // after the game folder and its four sub-folders
};

TEST(FoldersToCheckTest, TheGameTreeThenEachParentUpToTheRoot) {
  const TWalkCase cases[] = {
      {L"C:\\Program Files (x86)\\EA Sports\\NHL 09",
       {L"C:\\Program Files (x86)\\EA Sports", L"C:\\Program Files (x86)", L"C:\\"}},
      {L"C:\\Games\\NHL 09\\\\", {L"C:\\Games", L"C:\\"}},
      {L"d:\\NHL 09", {L"d:\\"}},
      {L"E:\\", {}},
  };
  for (const TWalkCase &c : cases) {
    const auto folders = FoldersToCheck(c.gameFolder);
    ASSERT_TRUE(folders);
    std::vector<std::wstring> tree, parents;
    for (const TFolderToCheck &folder : *folders)
      (folder.role == TFolderRole::kGameTree ? tree : parents).push_back(folder.path);
    std::wstring game = c.gameFolder;
    while (game.size() > 3 && game.ends_with(L'\\'))
      game.pop_back();
    const std::wstring prefix = game.ends_with(L'\\') ? game : game + L'\\';
    EXPECT_THAT(tree, ElementsAreArray(
                          {game, prefix + L"db", prefix + L"gamedata", prefix + L"fe", prefix + L"preload"}));
    EXPECT_EQ(parents, c.parents);
  }
}

TEST(FoldersToCheckTest, APathOfAnyOtherFormCannotBeChecked) {
  for (const std::wstring path :
       {L"\\\\server\\games\\NHL 09", L"\\\\?\\C:\\Games\\NHL 09", L"C:Games", L"C:\\Games\\..\\Windows",
        L"C:\\Games\\.\\NHL 09", L"C:/Games/NHL 09", L"C:\\Games\\\\NHL 09", L""})
    EXPECT_FALSE(FoldersToCheck(path)) << testing::PrintToString(path);
}

TFolderSecurity AdministratorsOnly() {
  TFolderSecurity security;
  security.owner = kAdministrators;
  security.dacl = {{kAdministrators, true, kFullControl, 0}};
  return security;
}

TFolderSecurity Granting(std::uint32_t rights) {
  TFolderSecurity security = AdministratorsOnly();
  security.dacl.push_back({kAuthenticatedUsers, true, rights, 0});
  return security;
}

// An entry that only files (OI) or folders (CI) made in the folder take.
TFolderSecurity InheritOnly(const std::wstring &trustee, std::uint8_t inheritTo) {
  constexpr std::uint8_t kInheritOnly = 0x08;
  constexpr std::uint32_t kModify = 0x1301BF;
  TFolderSecurity security = AdministratorsOnly();
  security.dacl.push_back({trustee, true, kModify, static_cast<std::uint8_t>(inheritTo | kInheritOnly)});
  return security;
}

TFolderSecurity Missing() {
  TFolderSecurity security;
  security.missing = true;
  return security;
}

TFolderSecurity Link() {
  TFolderSecurity security = AdministratorsOnly();
  security.link = true;
  return security;
}

const std::wstring kGame = L"C:\\Games\\NHL 09";

struct TTreeCase {
  const char *what;
  std::map<std::wstring, std::optional<TFolderSecurity>> changes; // to a tree that administrators own
  bool trusted;
};

TEST(GameTreeTrustTest, EveryFolderOfTheTreeAndThePathDecides) {
  using namespace file_right;
  const TTreeCase cases[] = {
      {"administrators only", {}, true},
      {"the script's folders not there yet",
       {{kGame + L"\\gamedata", Missing()}, {kGame + L"\\fe", Missing()}, {kGame + L"\\preload", Missing()}},
       true},
      // As on C:\ itself: every user may make a folder there.
      {"users may add folders to a parent", {{L"C:\\", Granting(kAddSubdirectory | kAddFile)}}, true},
      {"users may add folders to the game folder", {{kGame, Granting(kAddSubdirectory)}}, false},
      {"users may add files to preload", {{kGame + L"\\preload", Granting(kAddFile)}}, false},
      {"users may delete in a parent", {{L"C:\\Games", Granting(kDeleteChild)}}, false},
      {"users may delete a parent", {{L"C:\\Games", Granting(kDelete)}}, false},
      {"users may rewrite the root's DACL", {{L"C:\\", Granting(kWriteDac)}}, false},
      {"users may take fe", {{kGame + L"\\fe", Granting(kWriteOwner)}}, false},
      // What the installer and the script make in the tree takes the inheritable entries.
      {"users may modify new files in the game folder",
       {{kGame, InheritOnly(kUsers, kObjectInherit)}},
       false},
      {"users may modify new folders in gamedata",
       {{kGame + L"\\gamedata", InheritOnly(kUsers, kContainerInherit)}},
       false},
      {"users may modify new files in a parent", {{L"C:\\Games", InheritOnly(kUsers, kObjectInherit)}}, true},
      {"the creator may modify new files and folders",
       {{kGame, InheritOnly(kCreatorOwner, kObjectInherit | kContainerInherit)},
        {kGame + L"\\db", InheritOnly(kCreatorGroup, kObjectInherit)}},
       true},
      {"an inherit-only entry that nothing takes", {{kGame, InheritOnly(kUsers, 0)}}, true},
      {"the game folder missing", {{kGame, Missing()}}, false},
      {"a parent missing", {{L"C:\\Games", Missing()}}, false},
      {"a parent unreadable", {{L"C:\\Games", std::nullopt}}, false},
      {"db unreadable", {{kGame + L"\\db", std::nullopt}}, false},
      {"db a link", {{kGame + L"\\db", Link()}}, false},
      {"a parent a link", {{L"C:\\Games", Link()}}, false},
  };
  const auto tree = FoldersToCheck(kGame);
  for (const TTreeCase &c : cases) {
    std::map<std::wstring, std::optional<TFolderSecurity>> folders;
    for (const TFolderToCheck &folder : *tree)
      folders[folder.path] = AdministratorsOnly();
    for (const auto &[path, security] : c.changes)
      folders[path] = security;
    EXPECT_EQ(
        OnlyAdministratorsCanChangeTree(kGame, [&](const std::wstring &path) { return folders.at(path); }),
        c.trusted)
        << c.what;
  }
}

} // namespace
