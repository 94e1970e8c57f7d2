#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/seams/tree_facts.h"

// The facts of the drive whose root is root ("C:\"), as the system and the storage stack describe it;
// onTheVolume is a handle to a file or folder on it. None when the volume or its disk does not answer.
std::optional<TDriveFacts> ReadDriveFacts(HANDLE onTheVolume, const std::wstring &root);
