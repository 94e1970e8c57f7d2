#include "win32_folder_security.h"

#include <aclapi.h>
#include <sddl.h>

#include "win32_handles.h"

static_assert(file_right::kAddFile == FILE_ADD_FILE &&
              file_right::kAddSubdirectory == FILE_ADD_SUBDIRECTORY &&
              file_right::kDeleteChild == FILE_DELETE_CHILD && file_right::kDelete == DELETE &&
              file_right::kWriteDac == WRITE_DAC && file_right::kWriteOwner == WRITE_OWNER);

namespace {
std::optional<std::wstring> SidText(PSID sid) {
  wchar_t *text = nullptr;
  if (!sid || !IsValidSid(sid) || !ConvertSidToStringSidW(sid, &text))
    return std::nullopt;
  const TUniqueLocalMemory<wchar_t> owned(text);
  return std::wstring(text);
}

// Entries laid out as ACCESS_ALLOWED_ACE: header, mask, SID. A callback entry's condition follows the
// SID and is not read: it may grant, so it counts as granting.
std::optional<TAccessEntry> EntryOf(const ACE_HEADER *header) {
  bool allows = false;
  switch (header->AceType) {
  case ACCESS_ALLOWED_ACE_TYPE:
  case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
    allows = true;
    break;
  case ACCESS_DENIED_ACE_TYPE:
  case ACCESS_DENIED_CALLBACK_ACE_TYPE:
    break;
  default:
    return std::nullopt;
  }
  const auto *entry = reinterpret_cast<const ACCESS_ALLOWED_ACE *>(header);
  const auto trustee = SidText(const_cast<DWORD *>(&entry->SidStart));
  if (!trustee)
    return std::nullopt;
  return TAccessEntry{*trustee, allows, entry->Mask, header->AceFlags};
}
} // namespace

std::optional<TFolderSecurity> FolderSecurityOf(PSECURITY_DESCRIPTOR descriptor) {
  TFolderSecurity security;
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!IsValidSecurityDescriptor(descriptor) || !GetSecurityDescriptorOwner(descriptor, &owner, &defaulted))
    return std::nullopt;
  security.owner = SidText(owner).value_or(L"");
  BOOL present = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted))
    return std::nullopt;
  security.hasDacl = present && dacl;
  for (DWORD i = 0; security.hasDacl && i < dacl->AceCount; ++i) {
    void *header = nullptr;
    if (!GetAce(dacl, i, &header))
      return std::nullopt;
    const auto entry = EntryOf(static_cast<const ACE_HEADER *>(header));
    if (!entry)
      return std::nullopt;
    security.dacl.push_back(*entry);
  }
  return security;
}

std::optional<TFolderSecurity> ReadFolderSecurity(const std::wstring &path) {
  const TUniqueFile folder(
      CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!folder) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return TFolderSecurity{.missing = true};
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(folder.Get(), &information))
    return std::nullopt;
  if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return TFolderSecurity{.link = true};
  // The group grants nothing by itself, and a label can only take write rights away.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(folder.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      nullptr, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return std::nullopt;
  const TUniqueLocalMemory<void> owned(descriptor);
  return FolderSecurityOf(descriptor);
}

bool GameTreeOnlyAdministratorsCanChange(const std::wstring &gameFolder) {
  const DWORD length = GetFullPathNameW(gameFolder.c_str(), 0, nullptr, nullptr);
  std::wstring full(length, L'\0');
  if (length == 0 || GetFullPathNameW(gameFolder.c_str(), length, full.data(), nullptr) != length - 1)
    return false;
  full.resize(length - 1);
  // A drive letter, not a UNC path: FoldersToCheck refuses any other form.
  const std::wstring root = full.substr(0, 3);
  // A network or removable drive's descriptors say nothing about who else can change it, and a volume
  // without persistent ACLs (FAT32, exFAT) may show an invented everyone-may-do-all descriptor.
  DWORD volumeFlags = 0;
  if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED ||
      !GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0) ||
      (volumeFlags & FILE_PERSISTENT_ACLS) == 0)
    return false;
  return OnlyAdministratorsCanChangeTree(full, ReadFolderSecurity);
}
