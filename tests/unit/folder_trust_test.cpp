#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "install/folder_trust.h"

namespace {

using ::testing::ElementsAre;

const std::wstring kAdministrators = L"S-1-5-32-544";
const std::wstring kAuthenticatedUsers = L"S-1-5-11";
const std::wstring kUsers = L"S-1-5-32-545";
const std::wstring kCreatorOwner = L"S-1-3-0", kCreatorGroup = L"S-1-3-1";
constexpr std::uint8_t kObjectInherit = 0x01, kContainerInherit = 0x02;
constexpr std::uint32_t kFullControl = 0x1F01FF;

struct TWalkCase {
  std::wstring gameFolder;
  std::vector<std::wstring> parents; // after the game folder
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
    EXPECT_THAT(tree, ElementsAre(game));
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

TFolderSecurity Unowned() {
  TFolderSecurity security = AdministratorsOnly();
  security.owner = L"S-1-5-21-1004336348-1177238915-682003330-1001";
  return security;
}

TFolderSecurity NullDacl() {
  TFolderSecurity security = AdministratorsOnly();
  security.hasDacl = false;
  security.dacl.clear();
  return security;
}

const std::wstring kGame = L"C:\\Games\\NHL 09";
using TSecurities = std::map<std::wstring, std::optional<TFolderSecurity>>;

// The game's tree with the script's folders, a folder of the game's own and the files the script
// names, all the administrators'; a test changes some. A folder or file left out is not there.
class TTree : public TTreeSecurityReader {
public:
  TSecurities folders, files;
  std::vector<std::wstring> calls;

  TTree() {
    for (const wchar_t *folder : {L"C:\\", L"C:\\Games"})
      folders[folder] = AdministratorsOnly();
    for (const wchar_t *folder : {L"", L"\\db", L"\\gamedata", L"\\fe", L"\\preload", L"\\audio",
                                  L"\\audio\\speech", L"\\audio\\sfx", L"\\audio\\sfx\\RAM", L"\\movies"})
      folders[kGame + folder] = AdministratorsOnly();
    for (const wchar_t *file :
         {L"\\gamedata\\players.viv", L"\\preload\\czone.viv", L"\\audio\\speech\\audpbpe.idx"})
      files[kGame + file] = AdministratorsOnly();
  }
  bool Trusted() { return OnlyAdministratorsCanChangeTree(kGame, kScriptFiles, *this); }

  std::optional<TFolderSecurity> Folder(const std::wstring &path) override {
    calls.push_back(L"folder " + path);
    return Read(folders, path);
  }
  std::optional<std::vector<std::wstring>> SubFolderNames(const std::wstring &path) override {
    calls.push_back(L"list " + path);
    std::vector<std::wstring> names;
    for (const auto &[folder, security] : folders)
      if (folder.starts_with(path + L"\\") && folder.find(L'\\', path.size() + 1) == std::wstring::npos)
        names.push_back(folder.substr(path.size() + 1));
    return names;
  }
  std::optional<TFolderSecurity> File(const std::wstring &path) override {
    calls.push_back(L"file " + path);
    return Read(files, path);
  }

  static constexpr const wchar_t *kScriptFiles[] = {L"gamedata\\players.viv", L"preload\\czone.viv",
                                                    L"audio\\speech\\audpbpe.idx", L"gamedata\\players.bh",
                                                    L"audio\\streams\\streams.dat"};

private:
  static std::optional<TFolderSecurity> Read(const TSecurities &securities, const std::wstring &path) {
    const auto found = securities.find(path);
    return found == securities.end() ? Missing() : found->second;
  }
};

struct TTreeCase {
  const char *what;
  TSecurities folders, files; // changed from the administrators'; nothing: cannot be read
  bool trusted;
};

TEST(GameTreeTrustTest, EveryFolderOfTheTreeAndThePathDecides) {
  using namespace file_right;
  const TTreeCase cases[] = {
      {"administrators only", {}, {}, true},
      // As on C:\ itself: every user may make a folder there.
      {"users may add folders to a parent", {{L"C:\\", Granting(kAddSubdirectory | kAddFile)}}, {}, true},
      {"users may add folders to the game folder", {{kGame, Granting(kAddSubdirectory)}}, {}, false},
      {"users may add files to preload", {{kGame + L"\\preload", Granting(kAddFile)}}, {}, false},
      {"users may add files to audio\\speech", {{kGame + L"\\audio\\speech", Granting(kAddFile)}}, {}, false},
      {"users may delete in audio\\sfx\\RAM",
       {{kGame + L"\\audio\\sfx\\RAM", Granting(kDeleteChild)}},
       {},
       false},
      {"users may add folders to a folder the script does not name",
       {{kGame + L"\\movies", Granting(kAddSubdirectory)}},
       {},
       false},
      {"users may delete in a parent", {{L"C:\\Games", Granting(kDeleteChild)}}, {}, false},
      {"users may delete a parent", {{L"C:\\Games", Granting(kDelete)}}, {}, false},
      {"users may rewrite the root's DACL", {{L"C:\\", Granting(kWriteDac)}}, {}, false},
      {"users may take fe", {{kGame + L"\\fe", Granting(kWriteOwner)}}, {}, false},
      // What the installer and the script make in the tree takes the inheritable entries.
      {"users may modify new files in the game folder",
       {{kGame, InheritOnly(kUsers, kObjectInherit)}},
       {},
       false},
      {"users may modify new folders in gamedata",
       {{kGame + L"\\gamedata", InheritOnly(kUsers, kContainerInherit)}},
       {},
       false},
      {"users may modify new files in audio\\speech",
       {{kGame + L"\\audio\\speech", InheritOnly(kUsers, kObjectInherit)}},
       {},
       false},
      {"users may modify new files in a parent",
       {{L"C:\\Games", InheritOnly(kUsers, kObjectInherit)}},
       {},
       true},
      {"the creator may modify new files and folders",
       {{kGame, InheritOnly(kCreatorOwner, kObjectInherit | kContainerInherit)},
        {kGame + L"\\db", InheritOnly(kCreatorGroup, kObjectInherit)}},
       {},
       true},
      {"an inherit-only entry that nothing takes", {{kGame, InheritOnly(kUsers, 0)}}, {}, true},
      {"the game folder missing", {{kGame, Missing()}}, {}, false},
      {"a parent missing", {{L"C:\\Games", Missing()}}, {}, false},
      // Listed, then gone: only who can delete in the game tree could take it away.
      {"a folder of the tree gone once listed", {{kGame + L"\\audio", Missing()}}, {}, true},
      {"a parent unreadable", {{L"C:\\Games", std::nullopt}}, {}, false},
      {"db unreadable", {{kGame + L"\\db", std::nullopt}}, {}, false},
      {"audio\\sfx\\RAM unreadable", {{kGame + L"\\audio\\sfx\\RAM", std::nullopt}}, {}, false},
      {"db a link", {{kGame + L"\\db", Link()}}, {}, false},
      {"audio\\speech a link", {{kGame + L"\\audio\\speech", Link()}}, {}, false},
      {"a parent a link", {{L"C:\\Games", Link()}}, {}, false},
  };
  for (const TTreeCase &c : cases) {
    TTree tree;
    for (const auto &[path, security] : c.folders)
      tree.folders[path] = security;
    EXPECT_EQ(tree.Trusted(), c.trusted) << c.what;
  }
}

// A file that a tool reads or rebuilds as administrator must be the administrators' to write.
TEST(GameTreeTrustTest, TheFilesTheScriptHandsToItsToolsDecide) {
  using namespace file_right;
  constexpr std::uint32_t kGenericWrite = 0x40000000, kReadExecute = 0x1200A9;
  const std::wstring archive = kGame + L"\\preload\\czone.viv",
                     source = kGame + L"\\audio\\speech\\audpbpe.idx";
  const TTreeCase cases[] = {
      {"users may read the files",
       {},
       {{archive, Granting(kReadExecute)}, {source, Granting(kReadExecute)}},
       true},
      {"users may write an archive the script rebuilds", {}, {{archive, Granting(kWriteData)}}, false},
      {"users may append to a source it imports", {}, {{source, Granting(kAppendData)}}, false},
      {"users hold generic write on an archive", {}, {{archive, Granting(kGenericWrite)}}, false},
      {"users may delete an archive", {}, {{archive, Granting(kDelete)}}, false},
      {"users may rewrite a source's DACL", {}, {{source, Granting(kWriteDac)}}, false},
      {"users may take an archive", {}, {{archive, Granting(kWriteOwner)}}, false},
      {"an archive owned by a user", {}, {{archive, Unowned()}}, false},
      {"a source with no DACL", {}, {{source, NullDacl()}}, false},
      {"a source a link", {}, {{source, Link()}}, false},
      {"an archive unreadable", {}, {{archive, std::nullopt}}, false},
      // A file has no children to take it.
      {"an inherit-only entry on an archive", {}, {{archive, InheritOnly(kUsers, kObjectInherit)}}, true},
      {"the script's files not there yet", {}, {{archive, Missing()}, {source, Missing()}}, true},
      {"a file the script does not name",
       {},
       {{kGame + L"\\gamedata\\readme.txt", Granting(kWriteData)}},
       true},
  };
  for (const TTreeCase &c : cases) {
    TTree tree;
    for (const auto &[path, security] : c.files)
      tree.files[path] = security;
    EXPECT_EQ(tree.Trusted(), c.trusted) << c.what;
  }
}

// A folder is listed, and so what is in it opened, only once it and the path to it are judged.
TEST(GameTreeTrustTest, NothingIsOpenedThroughAFolderNotJudgedTrusted) {
  TTree trusted;
  EXPECT_TRUE(trusted.Trusted());
  std::set<std::wstring> judged;
  for (const std::wstring &call : trusted.calls) {
    if (call.starts_with(L"folder ")) {
      judged.insert(call.substr(7));
    } else if (call.starts_with(L"list ")) {
      EXPECT_TRUE(judged.contains(call.substr(5)) && judged.contains(L"C:\\Games") &&
                  judged.contains(L"C:\\"))
          << testing::PrintToString(call) << " before its folder or a parent is judged";
    }
  }
  for (const auto &[folder, security] : trusted.folders)
    EXPECT_TRUE(judged.contains(folder)) << testing::PrintToString(folder) << " not judged";

  // The verdict is given there: nothing more is opened, below it or elsewhere.
  for (const std::wstring &untrusted : {std::wstring(L"C:\\Games"), kGame + L"\\audio"}) {
    TTree tree;
    tree.folders[untrusted] = Granting(file_right::kDelete);
    EXPECT_FALSE(tree.Trusted());
    EXPECT_EQ(tree.calls.back(), L"folder " + untrusted);
  }
}

} // namespace
