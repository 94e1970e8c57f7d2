#pragma once

#include <cstddef>
#include <span>
#include <string>

// Writes a file that is not there yet, with this process's token: CREATE_NEW refuses an existing
// file, and a link that stands at path is not followed. Throws EFailure "Unable to create file
// "<path>": <reason>".
void WriteNewWin32File(const std::wstring &path, std::span<const std::byte> bytes);
