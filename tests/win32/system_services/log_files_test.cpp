// Where a run's log goes: a user's temporary folder, and a file made only where none is.
#include <windows.h>

#include <cstddef>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "win32_new_file.h"
#include "win32_temporary_folder.h"

namespace {
std::span<const std::byte> BytesOf(const std::string &text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// This program's own user acts as the desktop user here: their environment names the same folder.
TEST(TemporaryFolderOf, IsTheUsersOwnTemporaryFolderEndingInASeparator) {
  wchar_t own[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, own), 0u);
  EXPECT_EQ(TemporaryFolderOf(nullptr), own);
  const TUniqueKernelHandle user = OwnImpersonationToken();
  ASSERT_TRUE(user);
  const std::wstring folder = TemporaryFolderOf(user.Get());
  EXPECT_TRUE(folder.ends_with(L'\\')) << folder;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << folder;
}

TEST(WriteNewWin32File, WritesWhereNoFileIsAndNeverOverOne) {
  const TScratchFolder folder;
  const std::wstring log = folder / L"InstallZarnik.log";
  WriteNewWin32File(log, BytesOf("\xEF\xBB\xBFline\r\n"));
  EXPECT_EQ(ReadBytes(log), "\xEF\xBB\xBFline\r\n");

  const std::wstring report = FailureMessageOf([&] { WriteNewWin32File(log, BytesOf("other")); });
  EXPECT_TRUE(report.starts_with(L"Unable to create file \"" + log + L"\": ")) << report;
  EXPECT_EQ(ReadBytes(log), "\xEF\xBB\xBFline\r\n") << "written over";

  EXPECT_FALSE(
      FailureMessageOf([&] { WriteNewWin32File(folder / L"missing\\x.log", BytesOf("x")); }).empty());
}
} // namespace
