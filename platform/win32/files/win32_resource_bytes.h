#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

// The bytes of the program's own resource, as they lie in its mapped image: only an address, so the
// resource's pages are not touched. A null data() when the exe has no such resource. Throws nothing.
std::span<const std::uint8_t> ProgramResourceBytes(const wchar_t *name, const wchar_t *type);
