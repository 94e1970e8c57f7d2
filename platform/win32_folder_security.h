#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "folder_trust.h"

// The owner and DACL of a security descriptor; nothing when it holds an entry of a kind that this
// reading does not know (an object or compound entry), which then cannot be checked.
std::optional<TFolderSecurity> FolderSecurityOf(PSECURITY_DESCRIPTOR descriptor);

// The folder's own security, not that of where a link leads; marked missing when the path does not
// exist, nothing when it cannot be read.
std::optional<TFolderSecurity> ReadFolderSecurity(const std::wstring &path);

// True when the game folder lies on a fixed local volume that keeps ACLs, and only administrators can
// change it, the folders its script uses and the path to it.
bool GameTreeOnlyAdministratorsCanChange(const std::wstring &gameFolder);
