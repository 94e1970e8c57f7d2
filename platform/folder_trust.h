#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Who can change a folder, as its security descriptor says, without the system's types: the owner and
// the allow entries of the DACL, trustees as SID strings ("S-1-5-32-544").

// The file rights that let someone steer what an elevated program finds in a folder. The values are
// winnt.h's; the Win32 reader checks that they agree.
namespace file_right {
constexpr std::uint32_t kAddFile = 0x0002;         // FILE_ADD_FILE: plant a file (an ImpBIG.com)
constexpr std::uint32_t kAddSubdirectory = 0x0004; // FILE_ADD_SUBDIRECTORY: plant a folder or a junction
constexpr std::uint32_t kDeleteChild = 0x0040;     // FILE_DELETE_CHILD: move any entry away
constexpr std::uint32_t kDelete = 0x00010000;      // DELETE: move the folder itself away
constexpr std::uint32_t kWriteDac = 0x00040000;    // WRITE_DAC: grant oneself anything
constexpr std::uint32_t kWriteOwner = 0x00080000;  // WRITE_OWNER: take the folder
} // namespace file_right

// What an entry grants, before generic rights are mapped; ACE flags as in winnt.h.
struct TAccessEntry {
  std::wstring trustee;
  bool allows = true; // false: a deny entry, which can only take rights away
  std::uint32_t mask = 0;
  std::uint8_t flags = 0;
};

struct TFolderSecurity {
  bool missing = false; // not there: only who can add folders to its parent can make it
  bool link = false;    // a junction or symbolic link: the link and where it leads are two objects
  std::wstring owner{}; // the owner may always rewrite the DACL
  bool hasDacl = true;  // false: a NULL DACL, which lets everyone do everything
  std::vector<TAccessEntry> dacl{};
};

// The folders whose descriptors decide, and the rights that count in each.
enum class TFolderRole {
  kGameTree, // the game folder and the folders its script reads: nothing may be added or moved away
  kParent,   // a folder above it, up to the drive's root: the path must not be moved away
};

struct TFolderToCheck {
  std::wstring path;
  TFolderRole role;
};

// The game folder, db, gamedata, fe, preload, then each parent up to the drive's root, for a full
// path "X:\...". Nothing for any other form (a UNC or device path): such a tree cannot be checked.
std::optional<std::vector<TFolderToCheck>> FoldersToCheck(const std::wstring &gameFolder);

// The file right that a generic right stands for, as AccessCheck maps it.
std::uint32_t MapGenericFileRights(std::uint32_t mask);

// True when the SID is the Administrators group, SYSTEM or TrustedInstaller.
bool IsAdministratorEquivalent(const std::wstring &sid);

// True when only administrator-equivalents own the folder and hold one of the role's rights through
// an allow entry that applies to the folder itself (inherited or not) or, in the game tree, to the
// files and folders made in it (an inherit-only entry with OI or CI, but for the creator's
// placeholders): what the install and the script make there must be the administrators' too.
bool OnlyAdministratorsCanChange(const TFolderSecurity &folder, TFolderRole role);

// Reads a folder's security; nothing when it cannot be read.
using TFolderSecurityReader = std::function<std::optional<TFolderSecurity>(const std::wstring &path)>;

// The whole tree's verdict. A folder that cannot be read, a link on the way, or a missing game folder
// or parent makes the tree untrusted; a missing sub-folder does not, as only who can add folders to the
// game folder could make it, and that is checked.
bool OnlyAdministratorsCanChangeTree(const std::wstring &gameFolder, const TFolderSecurityReader &read);
