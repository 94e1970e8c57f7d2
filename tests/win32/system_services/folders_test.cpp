#include <windows.h>

#include <shlobj.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/win32_system_services.h"
#include "tests/win32/system_services/test_support.h"
#include "tests/win32/test_queue.h"

namespace {
class TFoldersTest : public testing::Test {
protected:
  TScratchFolder folder_;
  TCurrentDirectoryKeeper keeper_;
  TWin32SystemServices system_;
};

TEST_F(TFoldersTest, DocumentsFolderExistsAndEndsWithOneSeparator) {
  const std::wstring documents = system_.DocumentsFolder();
  ASSERT_GE(documents.size(), 4u) << testing::PrintToString(documents);
  EXPECT_EQ(documents.back(), L'\\');
  EXPECT_NE(documents[documents.size() - 2], L'\\');
  EXPECT_TRUE(system_.DirectoryExists(documents));
}

// The program runs as the player: their Documents are its own user's.
TEST_F(TFoldersTest, TheDocumentsAreThisProgramsUsersOwn) {
  wchar_t folder[MAX_PATH] = L"";
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
  EXPECT_EQ(system_.DocumentsFolder(), std::wstring(folder) + L"\\");
}

// A Documents folder that the user's settings name but that is not there is made, as the player
// whose settings they are: the program runs with their rights.
TEST_F(TFoldersTest, AMissingDocumentsFolderIsMadeAsThePlayer) {
  const wchar_t *const kUserShellFolders =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kUserShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &opened),
            ERROR_SUCCESS);
  const TUniqueKey key(opened);
  wchar_t before[MAX_PATH] = L"";
  DWORD type = 0, size = sizeof before;
  const bool hadValue = RegQueryValueExW(key.Get(), L"Personal", nullptr, &type,
                                         reinterpret_cast<BYTE *>(before), &size) == ERROR_SUCCESS;
  const std::wstring missing = folder_ / L"Moved Documents";
  RegSetValueExW(key.Get(), L"Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE *>(missing.c_str()),
                 static_cast<DWORD>((missing.size() + 1) * sizeof(wchar_t)));
  const std::wstring documents = system_.DocumentsFolder();
  if (hadValue)
    RegSetValueExW(key.Get(), L"Personal", 0, type, reinterpret_cast<const BYTE *>(before), size);
  else
    RegDeleteValueW(key.Get(), L"Personal");
  EXPECT_EQ(documents, missing + L"\\");
  const DWORD attributes = GetFileAttributesW(missing.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      << "not made";
}

TEST_F(TFoldersTest, DirectoryExistsOnlyForDirectories) {
  WriteBytes(folder_ / L"nhl2009.exe", "exe");
  ASSERT_TRUE(CreateDirectoryW((folder_ / L"NHL 09").c_str(), nullptr));
  const struct {
    std::wstring path;
    bool exists;
  } cases[] = {
      {folder_ / L"NHL 09", true},
      {folder_ / L"NHL 09\\", true},
      {folder_ / L"nhl 09", true},
      {folder_ / L"nhl2009.exe", false},
      {folder_ / L"missing", false},
      {folder_ / L"nhl2009.exe\\db", false},
      {L"", false},
      {folder_ / L"NHL 09\\\\..", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(system_.DirectoryExists(c.path), c.exists) << testing::PrintToString(c.path);
}

TEST_F(TFoldersTest, DirectoryExistsFollowsLinks) {
  ASSERT_TRUE(CreateDirectoryW((folder_ / L"target").c_str(), nullptr));
  const std::wstring link = folder_ / L"link";
  const std::wstring dangling = folder_ / L"dangling";
  CreateSymbolicLinkW(link.c_str(), (folder_ / L"target").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
  CreateSymbolicLinkW(dangling.c_str(), (folder_ / L"gone").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
  // Wine 8 reports success but creates no link; Windows needs the right to create links.
  if ((GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
      GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "this system created no symbolic link";
  EXPECT_TRUE(system_.DirectoryExists(link));
  EXPECT_FALSE(system_.DirectoryExists(dangling));
}

TEST_F(TFoldersTest, ChangeCurrentDirectoryEntersFolder) {
  system_.ChangeCurrentDirectory(folder_.Path());
  EXPECT_EQ(CurrentDirectory(), folder_.Path());
}

TEST_F(TFoldersTest, ChangeCurrentDirectoryFailureCarriesTheReason) {
  const std::wstring before = CurrentDirectory();
  const std::wstring missing = folder_ / L"missing";
  const std::wstring message = FailureMessageOf([&] { system_.ChangeCurrentDirectory(missing); });
  const std::wstring prefix = L"Unable to change directory to \"" + missing + L"\": ";
  EXPECT_TRUE(message.starts_with(prefix)) << testing::PrintToString(message);
  EXPECT_GT(message.size(), prefix.size()) << "no reason given";
  EXPECT_EQ(CurrentDirectory(), before);
}
} // namespace
