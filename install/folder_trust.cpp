#include "install/folder_trust.h"

#include "platform/base/path_text.h"

#include <algorithm>

namespace {
// winnt.h's values.
constexpr std::uint32_t kGenericRead = 0x80000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;
constexpr std::uint32_t kGenericExecute = 0x20000000;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kFileGenericRead = 0x00120089;
constexpr std::uint32_t kFileGenericWrite = 0x00120116;
constexpr std::uint32_t kFileGenericExecute = 0x001200A0;
constexpr std::uint32_t kFileAllAccess = 0x001F01FF;
constexpr std::uint8_t kObjectInheritAce = 0x01;
constexpr std::uint8_t kContainerInheritAce = 0x02;
constexpr std::uint8_t kInheritOnlyAce = 0x08;

std::uint32_t RightsThatCount(TFolderRole role) {
  using namespace file_right;
  const std::uint32_t repermit = kDelete | kWriteDac | kWriteOwner;
  switch (role) {
  case TFolderRole::kGameTree:
    return repermit | kDeleteChild | kAddFile | kAddSubdirectory;
  case TFolderRole::kParent:
    return repermit | kDeleteChild;
  case TFolderRole::kScriptFile:
    return repermit | kWriteData | kAppendData;
  }
  return ~0u;
}

bool IsDriveRoot(const std::wstring &path) { return path.size() == 3 && StartsWithDriveRoot(path); }

// CREATOR OWNER and CREATOR GROUP: an inheritable entry's placeholders for whoever makes the child.
bool IsCreatorPlaceholder(const std::wstring &sid) { return sid == L"S-1-3-0" || sid == L"S-1-3-1"; }

std::wstring Child(const std::wstring &folder, const wchar_t *name) {
  return folder.ends_with(L'\\') ? folder + name : folder + L'\\' + name;
}

enum class TJudged { kUntrusted, kMissing, kAdministrators };

// A folder or file that cannot be read, or a link, is untrusted whatever its role.
TJudged Judge(const std::optional<TFolderSecurity> &security, TFolderRole role) {
  if (!security || security->link)
    return TJudged::kUntrusted;
  if (security->missing)
    return TJudged::kMissing;
  return OnlyAdministratorsCanChange(*security, role) ? TJudged::kAdministrators : TJudged::kUntrusted;
}
} // namespace

std::optional<std::vector<TFolderToCheck>> FoldersToCheck(const std::wstring &gameFolder) {
  std::wstring folder = gameFolder;
  while (folder.size() > 3 && folder.ends_with(L'\\'))
    folder.pop_back();
  if (folder.size() < 3 || !IsDriveRoot(folder.substr(0, 3)) || folder.find(L'/') != std::wstring::npos ||
      folder.find(L"\\\\") != std::wstring::npos)
    return std::nullopt;
  for (std::size_t start = 3; start < folder.size();) {
    const std::size_t end = std::min(folder.find(L'\\', start), folder.size());
    const std::wstring name = folder.substr(start, end - start);
    if (name == L"." || name == L"..") // a path the system would resolve elsewhere
      return std::nullopt;
    start = end + 1;
  }
  std::vector<TFolderToCheck> folders{{folder, TFolderRole::kGameTree}};
  for (std::wstring parent = folder; !IsDriveRoot(parent);) {
    parent.erase(parent.rfind(L'\\'));
    if (parent.size() == 2)
      parent += L'\\';
    folders.push_back({parent, TFolderRole::kParent});
  }
  return folders;
}

std::uint32_t MapGenericFileRights(std::uint32_t mask) {
  const std::pair<std::uint32_t, std::uint32_t> mapping[] = {{kGenericRead, kFileGenericRead},
                                                             {kGenericWrite, kFileGenericWrite},
                                                             {kGenericExecute, kFileGenericExecute},
                                                             {kGenericAll, kFileAllAccess}};
  for (const auto &[generic, specific] : mapping)
    if (mask & generic)
      mask = (mask & ~generic) | specific;
  return mask;
}

bool IsAdministratorEquivalent(const std::wstring &sid) {
  static const wchar_t *const kAdministrators[] = {
      L"S-1-5-32-544", // BUILTIN\Administrators
      L"S-1-5-18",     // NT AUTHORITY\SYSTEM
      // NT SERVICE\TrustedInstaller: the service SID made from the service's name.
      L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"};
  return std::ranges::any_of(kAdministrators,
                             [&](const wchar_t *administrator) { return sid == administrator; });
}

bool OnlyAdministratorsCanChange(const TFolderSecurity &folder, TFolderRole role) {
  if (!folder.hasDacl || !IsAdministratorEquivalent(folder.owner))
    return false;
  const auto counts = [role](const TAccessEntry &entry) {
    if ((entry.flags & kInheritOnlyAce) == 0)
      return true;
    // The files and folders made in the game tree take these; a file's FILE_WRITE_DATA and
    // FILE_APPEND_DATA are a folder's adding rights. The creator's placeholders name whoever makes
    // the child: the installer gives its files their owner itself.
    return role == TFolderRole::kGameTree &&
           (entry.flags & (kObjectInheritAce | kContainerInheritAce)) != 0 &&
           !IsCreatorPlaceholder(entry.trustee);
  };
  // Deny entries are left out: without them the answer can only be stricter.
  return std::ranges::none_of(folder.dacl, [&](const TAccessEntry &entry) {
    return entry.allows && counts(entry) && (MapGenericFileRights(entry.mask) & RightsThatCount(role)) != 0 &&
           !IsAdministratorEquivalent(entry.trustee);
  });
}

bool OnlyAdministratorsCanChangeTree(const std::wstring &gameFolder,
                                     std::span<const wchar_t *const> scriptFiles, TTreeSecurityReader &read) {
  const auto folders = FoldersToCheck(gameFolder);
  if (!folders || !std::ranges::all_of(*folders, [&](const TFolderToCheck &folder) {
        return Judge(read.Folder(folder.path), folder.role) == TJudged::kAdministrators;
      }))
    return false;
  // The path to each folder is held before the folder is opened, and each folder is judged before it
  // is listed: no child is reached through a folder that others can change.
  const std::wstring &game = folders->front().path;
  std::vector<std::wstring> toJudge;
  for (std::wstring folder = game;;) {
    const auto names = read.SubFolderNames(folder);
    if (!names)
      return false;
    for (const std::wstring &name : *names)
      toJudge.push_back(Child(folder, name.c_str()));
    TJudged judged = TJudged::kMissing;
    while (judged == TJudged::kMissing && !toJudge.empty()) {
      folder = std::move(toJudge.back());
      toJudge.pop_back();
      judged = Judge(read.Folder(folder), TFolderRole::kGameTree);
    }
    if (judged == TJudged::kUntrusted)
      return false;
    if (judged == TJudged::kMissing)
      break;
  }
  return std::ranges::all_of(scriptFiles, [&](const wchar_t *file) {
    return Judge(read.File(Child(game, file)), TFolderRole::kScriptFile) != TJudged::kUntrusted;
  });
}
