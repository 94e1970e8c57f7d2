#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/seams/tree_facts.h"

// The owner and DACL of a security descriptor; nothing when it holds an entry of a kind that this
// reading does not know (an object or compound entry), which then cannot be checked.
std::optional<TFolderSecurity> FolderSecurityOf(PSECURITY_DESCRIPTOR descriptor);

// The security of a folder or file opened with READ_CONTROL, FILE_READ_ATTRIBUTES and
// FILE_FLAG_OPEN_REPARSE_POINT: its own, not that of where a link leads, which is marked a link;
// nothing when it cannot be read.
std::optional<TFolderSecurity> ReadFolderSecurity(HANDLE folder);
