#pragma once

#include <optional>
#include <string_view>

#include "platform/base/sha256.h"

// The build's table of payload digests: a line per resource, "<resource name> <SHA-256 in 64 hex
// digits>", in ASCII. The digest of the named resource (names compared without regard to case, as
// resource names are), or nothing when the table has no well-formed line for it.
std::optional<TDigest> DigestInTable(std::string_view table, std::wstring_view resourceName);
