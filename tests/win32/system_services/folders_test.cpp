#include <windows.h>

#include <shlobj.h>

#include <string>

#include <gtest/gtest.h>

#include "stand_in_shell.h"
#include "test_queue.h"
#include "test_support.h"
#include "win32_handles.h"
#include "win32_system_services.h"
#include "win32_user_folders.h"

namespace {
class TFoldersTest : public testing::Test {
protected:
  TScratchFolder folder_;
  TCurrentDirectoryKeeper keeper_;
  TWin32SystemServices system_;
};

// A desktop has its shell: without one, the Documents come through a restricted copy of the
// program's own token, which Wine cannot make (see
// RestrictedCopyOfTheOwnTokenIsTheUsersWithoutAdministrators).
TEST_F(TFoldersTest, DocumentsFolderExistsAndEndsWithOneSeparator) {
  const TShellOnDesktop shell;
  for (const TFileActor whose : {TFileActor::Installer, TFileActor::DesktopUser}) {
    if (whose == TFileActor::DesktopUser && !ShellTokenActsForTheDesktopUser() && RunningOnWine())
      GTEST_SKIP() << kWineTakesNoShellToken;
    const std::wstring documents = system_.DocumentsFolder(whose);
    ASSERT_GE(documents.size(), 4u) << testing::PrintToString(documents);
    EXPECT_EQ(documents.back(), L'\\');
    EXPECT_NE(documents[documents.size() - 2], L'\\');
    EXPECT_TRUE(system_.DirectoryExists(documents));
  }
}

// The Documents of the user at the desktop, as the token of the shell window's owner gives them.
std::wstring ShellUsersDocuments() {
  const TUniqueKernelHandle token = ShellOwnersToken();
  if (!token)
    return L"(no shell window, or its token does not open)";
  wchar_t folder[MAX_PATH] = L"";
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, token.Get(), SHGFP_TYPE_CURRENT, folder) != S_OK)
    return L"(no Documents for the shell's token)";
  return std::wstring(folder) + L"\\";
}

// An administrator who typed a password over a standard user's shoulder installs into that
// user's Documents. Wine runs the shell and the tests as one user: this shows that the folder
// comes through the shell's token, not that it differs from the program's own.
TEST_F(TFoldersTest, DocumentsAreTheShellUsersOnes) {
  const TShellOnDesktop shell;
  if (!ShellTokenActsForTheDesktopUser() && RunningOnWine())
    GTEST_SKIP() << kWineTakesNoShellToken;
  EXPECT_EQ(system_.DocumentsFolder(TFileActor::DesktopUser), ShellUsersDocuments());
}

// Under Wine this program's own Documents stand for the player's: no shell window is asked for.
TEST_F(TFoldersTest, TheInstallersOwnDocumentsNeedNoShell) {
  wchar_t folder[MAX_PATH] = L"";
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
  EXPECT_EQ(system_.DocumentsFolder(TFileActor::Installer), std::wstring(folder) + L"\\");
}

// The user's settings may point Documents anywhere, a network share included: the path is asked for
// while the thread acts as that user, so that no administrator's login goes there.
TEST_F(TFoldersTest, DocumentsAreAskedForAsTheUser) {
  const TUniqueKernelHandle user = OwnImpersonationToken();
  ASSERT_TRUE(user);
  bool asTheUser = false;
  const std::wstring named = folder_ / L"Documents";
  const std::wstring documents =
      UserFolderAs(user.Get(), CSIDL_PERSONAL, [&](HANDLE, int, wchar_t(&folder)[MAX_PATH]) {
        HANDLE token = nullptr;
        asTheUser = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token);
        const TUniqueKernelHandle owned(token);
        named.copy(folder, named.size());
        return S_OK;
      });
  EXPECT_TRUE(asTheUser);
  EXPECT_EQ(documents, named + L"\\");
  HANDLE after = nullptr;
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &after)) << "the thread kept the user";
}

// A Documents folder that the user's settings name but that is not there is reported as it is, and
// not made: folders are never created as administrator at a path the user names.
TEST_F(TFoldersTest, AMissingDocumentsFolderIsNotCreated) {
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
  const std::wstring documents = system_.DocumentsFolder(TFileActor::Installer);
  if (hadValue)
    RegSetValueExW(key.Get(), L"Personal", 0, type, reinterpret_cast<const BYTE *>(before), size);
  else
    RegDeleteValueW(key.Get(), L"Personal");
  EXPECT_EQ(documents, missing + L"\\");
  EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES) << "created";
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
