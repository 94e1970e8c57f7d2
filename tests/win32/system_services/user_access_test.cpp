// What the desktop user may do, as themselves, with the game folder's files before the first write.
#include <windows.h>

#include <gtest/gtest.h>

#include "test_queue.h"
#include "test_support.h"
#include "win32_user_access.h"

namespace {
// Turns the answer into words, so that a mismatch prints "file refused" and not a bare number.
const char *NameOf(TDesktopUserAccess access) {
  switch (access) {
  case TDesktopUserAccess::kGranted:
    return "granted";
  case TDesktopUserAccess::kFolderRefused:
    return "folder refused";
  case TDesktopUserAccess::kFileRefused:
    return "file refused";
  }
  // Reached only by a value that none of the cases above names.
  return "?";
}

// Checked without changing anything; what the write would report otherwise is left to it.
TEST(TUserAccessTest, TellsWhatStopsTheDesktopUserFromReplacingAFile) {
  // Asked as a user: this program's own.
  const TUniqueKernelHandle user = OwnImpersonationToken();
  // Without a token there is no user to ask as, so the test ends here.
  ASSERT_TRUE(user);
  TScratchFolder game;
  WriteBytes(game / L"IMPBIG.EXE", "old");
  WriteBytes(game / L"gfxpak.exe", "read-only");
  ASSERT_TRUE(SetFileAttributesW((game / L"gfxpak.exe").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateDirectoryW((game / L"genbhnhl.exe").c_str(), nullptr));
  // db is never created, so the last path lacks its parent folder; that and a folder in the file's
  // place still count as granted, since neither is a refusal of access.
  const struct {
    const char *what;
    std::wstring path;
    TDesktopUserAccess access;
    // Off unless a case sets it, as only the read-only file does.
    bool knownToDifferUnderWine = false;
  } cases[] = {
      {"a new file", game / L"BHimport23.bat", TDesktopUserAccess::kGranted},
      {"a file to replace", game / L"IMPBIG.EXE", TDesktopUserAccess::kGranted},
      {"a read-only file", game / L"gfxpak.exe", TDesktopUserAccess::kFileRefused, true},
      {"a folder in the file's place", game / L"genbhnhl.exe", TDesktopUserAccess::kGranted},
      {"a missing folder", game / L"db\\db.viv", TDesktopUserAccess::kGranted},
  };
  for (const auto &c : cases) {
    const TDesktopUserAccess access = UserAccessTo(c.path, user.Get());
    // All three must hold: on Windows itself, the read-only case fails on a mismatch like the
    // others.
    if (access != c.access && c.knownToDifferUnderWine && RunningOnWine()) {
      std::printf("known to differ under Wine: %s is %s\n", c.what, NameOf(access));
      continue;
    }
    EXPECT_STREQ(NameOf(access), NameOf(c.access)) << c.what;
  }
  EXPECT_EQ(ReadBytes(game / L"IMPBIG.EXE"), "old");
  // BHimport23.bat and db were granted, yet neither may appear here.
  EXPECT_EQ(game.Names(), (std::set<std::wstring>{L"IMPBIG.EXE", L"gfxpak.exe", L"genbhnhl.exe"}))
      << "the check left something behind";
  // TRUE has the token opened with the process's own rights, so a user left on the thread can't
  // hide by lacking them.
  HANDLE token = nullptr;
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) << "the thread kept the user";
  // Windows won't delete a read-only file, so this comes before game's destructor clears the
  // folder.
  SetFileAttributesW((game / L"gfxpak.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
}
} // namespace
