// What the player may do with the game folder's files before the first write.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/trust/win32_user_access.h"
#include "tests/win32/system_services/test_support.h"
#include "tests/win32/test_queue.h"

namespace {
const char *NameOf(TAccess access) {
  switch (access) {
  case TAccess::kGranted:
    return "granted";
  case TAccess::kFolderRefused:
    return "folder refused";
  case TAccess::kFileRefused:
    return "file refused";
  }
  return "?";
}

// Checked without changing anything; what the write would report otherwise is left to it.
TEST(TUserAccessTest, TellsWhatStopsThisProgramFromReplacingAFile) {
  TScratchFolder game;
  WriteBytes(game / L"IMPBIG.EXE", "old");
  WriteBytes(game / L"gfxpak.exe", "read-only");
  ASSERT_TRUE(SetFileAttributesW((game / L"gfxpak.exe").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateDirectoryW((game / L"genbhnhl.exe").c_str(), nullptr));
  const struct {
    const char *what;
    std::wstring path;
    TAccess access;
    bool knownToDifferUnderWine = false;
  } cases[] = {
      {"a new file", game / L"BHimport23.bat", TAccess::kGranted},
      {"a file to replace", game / L"IMPBIG.EXE", TAccess::kGranted},
      {"a read-only file", game / L"gfxpak.exe", TAccess::kFileRefused, true},
      {"a folder in the file's place", game / L"genbhnhl.exe", TAccess::kGranted},
      {"a missing folder", game / L"db\\db.viv", TAccess::kGranted},
  };
  for (const auto &c : cases) {
    const TAccess access = AccessTo(c.path);
    if (access != c.access && c.knownToDifferUnderWine && RunningOnWine()) {
      std::printf("known to differ under Wine: %s is %s\n", c.what, NameOf(access));
      continue;
    }
    EXPECT_STREQ(NameOf(access), NameOf(c.access)) << c.what;
  }
  EXPECT_EQ(ReadBytes(game / L"IMPBIG.EXE"), "old");
  EXPECT_EQ(game.Names(), (std::set<std::wstring>{L"IMPBIG.EXE", L"gfxpak.exe", L"genbhnhl.exe"}))
      << "the check left something behind";
  SetFileAttributesW((game / L"gfxpak.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
}
} // namespace
