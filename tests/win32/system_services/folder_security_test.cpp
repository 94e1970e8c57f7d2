#include <windows.h>

#include <sddl.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "install/folder_trust.h"
#include "install/judged_game_tree.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/trust/win32_folder_security.h"
#include "platform/win32/trust/win32_game_tree.h"
#include "tests/win32/system_services/test_support.h"
#include "tests/win32/test_queue.h"

namespace {
// NT SERVICE\TrustedInstaller, which owns Program Files and the system's folders.
#define TI L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
#define ADMIN_ONLY L"(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"

struct TDescriptorCase {
  const char *what;
  const wchar_t *sddl;
  bool gameTree; // the verdict for the game folder or a folder its script uses
  bool parent;   // for a folder above it
};

// Descriptors as the system builds them, read as the install reads a folder's, then judged.
TEST(FolderSecurityTest, TheVerdictOnRealDescriptors) {
  const TDescriptorCase cases[] = {
      {"administrator-only entries", L"O:BAD:" ADMIN_ONLY, true, true},
      // Program Files' own: its inheritable entries give users only reading and running, and the
      // CREATOR OWNER one names whoever makes the child.
      {"Program Files",
       L"O:" TI L"D:(A;;FA;;;" TI L")(A;CIIO;GA;;;" TI L")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)"
       L"(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)",
       true, true},
      // The drive's root: every user may add a folder there, and modify only what is made below.
      {"a drive's root", L"O:SYD:" ADMIN_ONLY L"(A;OICIIO;SDGXGWGR;;;AU)(A;;0x4;;;AU)", false, true},
      {"an inherited Authenticated Users modify entry", L"O:BAD:" ADMIN_ONLY L"(A;OICIID;0x1301bf;;;AU)",
       false, false},
      {"an owner that is a user", L"O:S-1-5-21-1004336348-1177238915-682003330-1001D:" ADMIN_ONLY, false,
       false},
      {"no DACL: everyone may do everything", L"O:BA", false, false},
      {"an empty DACL: only the owner", L"O:BAD:", true, true},
      {"an entry granting only delete-child", L"O:BAD:" ADMIN_ONLY L"(A;;0x40;;;BU)", false, false},
      {"an inherit-only CREATOR OWNER entry", L"O:BAD:" ADMIN_ONLY L"(A;OICIIO;GA;;;CO)", true, true},
      // New files in the folder would take it: users could change what the installer writes.
      {"an inherit-only modify entry for users", L"O:BAD:" ADMIN_ONLY L"(A;OIIO;0x1301bf;;;BU)", false, true},
      // Generic write maps to adding files and folders, not to deleting or rewriting the DACL.
      {"generic write for users", L"O:BAD:" ADMIN_ONLY L"(A;;GW;;;BU)", false, true},
      {"generic all for users", L"O:BAD:" ADMIN_ONLY L"(A;;GA;;;BU)", false, false},
      {"WRITE_DAC for everyone", L"O:BAD:" ADMIN_ONLY L"(A;;WD;;;WD)", false, false},
      {"a deny entry", L"O:BAD:(D;;0x40;;;BU)" ADMIN_ONLY, true, true},
      {"TrustedInstaller's", L"O:" TI L"D:(A;;FA;;;" TI L")", true, true},
  };
  for (const TDescriptorCase &c : cases) {
    PSECURITY_DESCRIPTOR made = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &made, nullptr))
        << c.what << ": error " << GetLastError();
    const TUniqueLocalMemory<void> descriptor(made);
    const std::optional<TFolderSecurity> security = FolderSecurityOf(descriptor.Get());
    ASSERT_TRUE(security) << c.what;
    EXPECT_EQ(OnlyAdministratorsCanChange(*security, TFolderRole::kGameTree), c.gameTree) << c.what;
    EXPECT_EQ(OnlyAdministratorsCanChange(*security, TFolderRole::kParent), c.parent) << c.what;
  }
}

bool Trusted(const std::wstring &gameFolder) {
  return TJudgedGameTree(HoldWin32GameTree(gameFolder), gameFolder).OnlyAdministratorsCanChange();
}

// A folder this test makes, in the user's temporary folder: the user may change it.
TEST(FolderSecurityTest, AFolderInTheUsersTemporaryFolderIsNotTrusted) {
  const TScratchFolder game;
  CreateDirectoryW((game / L"db").c_str(), nullptr);
  EXPECT_FALSE(Trusted(game.Path()));
}

TEST(FolderSecurityTest, ANetworkPathIsNotTrusted) { EXPECT_FALSE(Trusted(L"\\\\localhost\\C$\\Windows")); }

// The system's own folder is the system's: only administrators can change it or the path to it.
TEST(FolderSecurityTest, TheSystemFolderIsTrusted) {
  if (RunningOnWine())
    GTEST_SKIP() << "known to differ under Wine: its folders carry descriptors made from Unix permissions";
  wchar_t system[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  EXPECT_TRUE(Trusted(system));
}

// The folder written and started in is the one the system names: without "." or "..", whatever the case
// it was given in.
TEST(FolderSecurityTest, TheHeldTreesFolderIsTheGameFoldersFinalPath) {
  const TScratchFolder game;
  ASSERT_TRUE(CreateDirectoryW((game / L"db").c_str(), nullptr));
  std::wstring upper = game.Path();
  CharUpperW(upper.data());
  for (const std::wstring &given : {game / L"db\\..", upper}) {
    const std::wstring folder = TJudgedGameTree(HoldWin32GameTree(given), given).Folder();
    EXPECT_EQ(CompareStringOrdinal(folder.c_str(), -1, game.Path().c_str(), -1, TRUE), CSTR_EQUAL)
        << testing::PrintToString(given) << " held as " << testing::PrintToString(folder);
    EXPECT_EQ(folder.find(L"\\\\?\\"), std::wstring::npos);
  }
}

// From the check to the script's start no folder of the tree or its path can be renamed away; once the
// tree is let go, it can.
TEST(FolderSecurityTest, TheHeldTreesFoldersCannotBeRenamedUntilItIsLetGo) {
  const TScratchFolder parent;
  const std::wstring game = parent / L"NHL 09", db = game + L"\\db";
  ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(db.c_str(), nullptr));
  auto tree = HoldWin32GameTree(game);
  // Untrusted here, so the folders that decided it are the ones opened: the game folder at least.
  EXPECT_FALSE(MoveFileW(game.c_str(), (parent / L"moved").c_str())) << "the game folder was renamed";
  tree.reset();
  EXPECT_TRUE(MoveFileW(game.c_str(), (parent / L"moved").c_str())) << "error " << GetLastError();
}
} // namespace
