#pragma once

#include <string>
#include <string_view>

// An environment block as CreateProcessW takes it: "NAME=value" entries, each ended by a NUL, and one
// more NUL after the last.

// The block with the value of PATH (named in any case) replaced by path, or PATH added where the block
// has none; every other entry stays as it was, in its place.
std::wstring WithPath(std::wstring_view block, std::wstring_view path);
