#pragma once

#include <optional>
#include <string>
#include <string_view>

// A system message read without its inserts ("Bad EXE format for %1."), with each insert, %1 to %99
// with or without its "!format!", given the subject; nothing when the message has inserts and there
// is no subject to give them. Throws std::bad_alloc.
std::optional<std::wstring> FillInserts(std::wstring_view message, std::wstring_view subject);
