#include "platform/win32/trust/win32_folder_security.h"

#include <sddl.h>

#include <cstddef>
#include <vector>

#include "platform/win32/base/win32_handles.h"

static_assert(file_right::kAddFile == FILE_ADD_FILE &&
              file_right::kAddSubdirectory == FILE_ADD_SUBDIRECTORY &&
              file_right::kWriteData == FILE_WRITE_DATA && file_right::kAppendData == FILE_APPEND_DATA &&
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

// By handle, at one call each where the answer fits: a tree of thousands of folders is read so.
std::optional<TFolderSecurity> ReadFolderSecurity(HANDLE folder) {
  FILE_ATTRIBUTE_TAG_INFO attributes{};
  if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &attributes, sizeof attributes))
    return std::nullopt;
  if (attributes.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return TFolderSecurity{.link = true};
  // The group grants nothing by itself, and a label can only take write rights away.
  std::vector<std::byte> descriptor(1024); // aligned as new aligns, as the descriptor needs
  DWORD needed = 0;
  while (!GetKernelObjectSecurity(folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                  descriptor.data(), static_cast<DWORD>(descriptor.size()), &needed)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= descriptor.size())
      return std::nullopt;
    descriptor.resize(needed);
  }
  return FolderSecurityOf(descriptor.data());
}
