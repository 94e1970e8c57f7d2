#include "platform/base/path_text.h"

#include <gtest/gtest.h>

// A drive path only with an ASCII letter: the system names no drive by another, and a check that took
// one (as iswalpha does, by the locale) would let a path through that no drive's rules describe.
TEST(PathText, ADrivePathHasAnAsciiLetterAColonAndABackslash) {
  const struct {
    const wchar_t *path;
    bool onADrive;
  } cases[] = {
      {L"C:\\", true},
      {L"z:\\Games\\NHL 09", true},
      {L"C:", false},
      {L"C:Games", false},
      {L"C:/Games", false},
      {L"1:\\Games", false},
      {L"\u00C9:\\Games", false},
      {L"\\\\server\\share", false},
      {L"\\\\?\\C:\\", false},
      {L"", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(StartsWithDriveRoot(c.path), c.onADrive) << testing::PrintToString(std::wstring(c.path));
}

TEST(PathText, AFilesFolderKeepsADrivesRootARoot) {
  EXPECT_EQ(FolderOf(L"C:\\Games\\nhl2009.exe"), L"C:\\Games\\");
  EXPECT_EQ(FolderOf(L"C:\\nhl2009.exe"), L"C:\\");
  EXPECT_EQ(FolderNameOf(L"C:\\Games\\db\\db.viv"), L"C:\\Games\\db");
  EXPECT_EQ(WithBackslash(L"C:\\Games"), L"C:\\Games\\");
  EXPECT_EQ(WithBackslash(L"C:\\"), L"C:\\");
}
