// Where a run's log goes by default: the player's temporary folder.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/win32/files/win32_temporary_folder.h"

namespace {
TEST(TemporaryFolder, IsTheUsersOwnTemporaryFolderEndingInASeparator) {
  wchar_t own[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, own), 0u);
  const std::wstring folder = TemporaryFolder();
  EXPECT_EQ(folder, own);
  EXPECT_TRUE(folder.ends_with(L'\\')) << folder;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << folder;
}
} // namespace
