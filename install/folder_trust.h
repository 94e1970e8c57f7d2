#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/seams/tree_facts.h"

// Who can change a folder or a file, judged by the package's rules from what its security descriptor
// says (platform/seams/tree_facts.h).

// The folders and files whose descriptors decide, and the rights that count in each.
enum class TFolderRole {
  kGameTree,   // the game folder and every folder under it: nothing may be added or moved away
  kParent,     // a folder above it, up to the drive's root: the path must not be moved away
  kScriptFile, // a file the script hands to a tool: it may not be written, moved away or re-permitted
};

struct TFolderToCheck {
  std::wstring path;
  TFolderRole role;
};

// The game folder, then each parent up to the drive's root, for a full path "X:\...". Nothing for any
// other form (a UNC or device path): such a tree cannot be checked. The folders under the game folder
// are found by walking it.
std::optional<std::vector<TFolderToCheck>> FoldersToCheck(const std::wstring &gameFolder);

// The file right that a generic right stands for, as AccessCheck maps it.
std::uint32_t MapGenericFileRights(std::uint32_t mask);

// True when the SID is the Administrators group, SYSTEM or TrustedInstaller.
bool IsAdministratorEquivalent(const std::wstring &sid);

// True when only administrator-equivalents own the folder or file and hold one of the role's rights
// through an allow entry that applies to it itself (inherited or not) or, in the game tree, to the
// files and folders made in it (an inherit-only entry with OI or CI, but for the creator's
// placeholders): what the install and the script make there must be the administrators' too.
bool OnlyAdministratorsCanChange(const TFolderSecurity &folder, TFolderRole role);

// The whole tree's verdict: the game folder, each parent, every folder under the game folder, and each
// of scriptFiles (paths relative to the game folder, "gamedata\players.viv") that is there. A folder
// or file that cannot be read, a link, or a missing game folder or parent makes the tree untrusted; a
// missing sub-folder or file does not, as only who can add to the folder above could make it, and
// that is checked. A folder's sub-folders are read only once it and the path to it are judged.
bool OnlyAdministratorsCanChangeTree(const std::wstring &gameFolder,
                                     std::span<const wchar_t *const> scriptFiles, TTreeSecurityReader &read);
