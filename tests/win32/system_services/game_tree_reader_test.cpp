#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install/game_tree_trust.h"
#include "package_script_files.h"
#include "platform/win32/trust/win32_game_tree_reader.h"
#include "tests/win32/system_services/test_support.h"

namespace {
// The Win32 reader's answers, recorded, with every folder and file it reads passed on to the judge as
// the administrators' and the drive as an internal disk: Wine makes every descriptor from Unix
// permissions and tells no bus, so only this way does the judge walk a tree there to its end.
class TAsIfAdministrators final : public TGameTreeReader {
public:
  explicit TAsIfAdministrators(const std::wstring &gameFolder) : reader(gameFolder) {}

  TWin32GameTreeReader reader;
  std::map<std::wstring, std::optional<TFolderSecurity>> folders, files; // as the reader read them
  std::vector<std::wstring> listed;

  std::optional<std::wstring> FinalPath() override { return reader.FinalPath(); }
  std::optional<TDriveFacts> Drive(const std::wstring &) override {
    return TDriveFacts{.fixed = true, .persistentAcls = true, .busType = 0xB};
  }
  std::optional<std::vector<std::wstring>> GameFolderNames() override { return reader.GameFolderNames(); }
  std::optional<TFolderSecurity> Folder(const std::wstring &path) override {
    return Passed(folders[path] = reader.Folder(path));
  }
  std::optional<std::vector<std::wstring>> SubFolderNames(const std::wstring &path) override {
    listed.push_back(path);
    return reader.SubFolderNames(path);
  }
  std::optional<TFolderSecurity> File(const std::wstring &path) override {
    return Passed(files[path] = reader.File(path));
  }

private:
  static std::optional<TFolderSecurity> Passed(const std::optional<TFolderSecurity> &read) {
    if (!read || read->missing || read->link)
      return read;
    return TFolderSecurity{.owner = L"S-1-5-32-544", .dacl = {{L"S-1-5-32-544", true, 0x1F01FF, 0}}};
  }
};

// The game's tree as the real game lays it out: the folders the script uses, with some of the files
// it names, and folders of the game's own below them.
void MakeTree(const std::wstring &game, const std::vector<std::wstring> &folders,
              const std::vector<std::wstring> &files) {
  ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr));
  for (const std::wstring &folder : folders)
    ASSERT_TRUE(CreateDirectoryW((game + L"\\" + folder).c_str(), nullptr)) << testing::PrintToString(folder);
  for (const std::wstring &file : files)
    WriteBytes(game + L"\\" + file, "archive");
}

const std::vector<std::wstring> kGameFolders = {L"db",
                                                L"gamedata",
                                                L"fe",
                                                L"preload",
                                                L"audio",
                                                L"audio\\speech",
                                                L"audio\\streams",
                                                L"audio\\sfx",
                                                L"audio\\sfx\\RAM",
                                                L"movies",
                                                L"movies\\intro",
                                                L"movies\\intro\\hd"};

TEST(GameTreeReaderTest, EveryFolderUnderTheGameFolderIsReadAndHeldAndEachScriptFileThereRead) {
  const TScratchFolder parent;
  const std::wstring game = parent / L"NHL 09";
  MakeTree(game, kGameFolders, {L"gamedata\\players.viv", L"audio\\speech\\audpbpe.idx"});
  const wchar_t *const scriptFiles[] = {L"gamedata\\players.viv", L"audio\\speech\\audpbpe.idx",
                                        L"preload\\czone.viv"};
  auto tree = std::make_unique<TAsIfAdministrators>(game);
  ASSERT_TRUE(tree->reader.Opened());
  const std::optional<std::wstring> finalPath = tree->FinalPath();
  ASSERT_TRUE(finalPath);
  const std::wstring folder = finalPath->substr(4);

  EXPECT_TRUE(JudgeGameTree(*tree, scriptFiles).onlyAdministrators);
  for (const std::wstring &name : kGameFolders) {
    const auto read = tree->folders.find(folder + L"\\" + name);
    ASSERT_NE(read, tree->folders.end()) << testing::PrintToString(name) << " not read";
    EXPECT_TRUE(read->second && !read->second->missing && !read->second->link)
        << testing::PrintToString(name);
  }
  EXPECT_EQ(tree->listed.size(), kGameFolders.size() + 1) << "not every folder listed once";
  for (const wchar_t *there : {L"\\gamedata\\players.viv", L"\\audio\\speech\\audpbpe.idx"}) {
    const std::optional<TFolderSecurity> &read = tree->files.at(folder + there);
    ASSERT_TRUE(read && !read->missing && !read->link) << testing::PrintToString(std::wstring(there));
    EXPECT_FALSE(read->owner.empty()) << "no descriptor read";
  }
  EXPECT_TRUE(tree->files.at(folder + L"\\preload\\czone.viv")->missing);

  // Held until the reader goes; a file is not, as the tools rewrite it.
  const std::wstring deep = game + L"\\movies\\intro\\hd";
  EXPECT_FALSE(MoveFileW(deep.c_str(), (game + L"\\moved").c_str()))
      << "a folder deep in the tree was renamed";
  EXPECT_TRUE(
      MoveFileW((game + L"\\gamedata\\players.viv").c_str(), (game + L"\\gamedata\\players.old").c_str()))
      << "error " << GetLastError();
  tree.reset();
  EXPECT_TRUE(MoveFileW(deep.c_str(), (game + L"\\moved").c_str())) << "error " << GetLastError();
}

// A link anywhere in the tree is read as one, not followed.
TEST(GameTreeReaderTest, ALinkInTheTreeIsUntrusted) {
  const TScratchFolder parent;
  const std::wstring game = parent / L"NHL 09";
  MakeTree(game, {L"audio", L"elsewhere"}, {L"speech.idx"});
  CreateSymbolicLinkW((game + L"\\audio\\speech").c_str(), (game + L"\\elsewhere").c_str(),
                      SYMBOLIC_LINK_FLAG_DIRECTORY);
  CreateSymbolicLinkW((game + L"\\elsewhere\\audpbpe.idx").c_str(), (game + L"\\speech.idx").c_str(), 0);
  // Wine 8 reports success but creates no link; Windows needs the right to create links.
  if ((GetFileAttributesW((game + L"\\audio\\speech").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
      GetFileAttributesW((game + L"\\audio\\speech").c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "known to differ under Wine: this system created no symbolic link";
  const wchar_t *const linkedFile[] = {L"elsewhere\\audpbpe.idx"};
  TAsIfAdministrators folderLink(game);
  EXPECT_FALSE(JudgeGameTree(folderLink, {}).onlyAdministrators) << "a folder link followed";
  RemoveDirectoryW((game + L"\\audio\\speech").c_str());
  TAsIfAdministrators fileLink(game);
  EXPECT_FALSE(JudgeGameTree(fileLink, linkedFile).onlyAdministrators) << "a file link followed";
}

// The real game's tree with thousands of folders below the script's, and every file the release's
// script names there: judged within a second, as the player waits for it before the first write.
TEST(GameTreeReaderTest, AGameTreeOfThousandsOfFoldersIsJudgedWithinASecond) {
  constexpr int kGroups = 40, kFoldersInEach = 60;
  const TScratchFolder parent;
  const std::wstring game = parent / L"NHL 09";
  std::vector<std::wstring> folders = kGameFolders,
                            files(kPackageScriptFiles.begin(), kPackageScriptFiles.end());
  for (int group = 0; group < kGroups; ++group) {
    const std::wstring groupFolder = L"gamedata\\teams" + std::to_wstring(group);
    folders.push_back(groupFolder);
    for (int i = 0; i < kFoldersInEach; ++i)
      folders.push_back(groupFolder + L"\\t" + std::to_wstring(i));
  }
  MakeTree(game, folders, files);

  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  TAsIfAdministrators tree(game);
  const bool trusted = JudgeGameTree(tree, kPackageScriptFiles).onlyAdministrators;
  QueryPerformanceCounter(&end);
  const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
  RecordProperty("folders", static_cast<int>(folders.size()));
  RecordProperty("milliseconds", static_cast<int>(seconds * 1000));
  std::printf("%zu folders and %zu files judged in %.0f ms\n", folders.size(), files.size(), seconds * 1000);
  EXPECT_TRUE(trusted);
  EXPECT_EQ(tree.listed.size(), folders.size() + 1);
  EXPECT_LT(seconds, 1.0);
}
} // namespace
