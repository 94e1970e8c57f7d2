#include "platform/win32/files/win32_resource_bytes.h"

std::span<const std::uint8_t> ProgramResourceBytes(const wchar_t *name, const wchar_t *type) {
  const HMODULE exe = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(exe, name, type);
  const HGLOBAL loaded = resource ? LoadResource(exe, resource) : nullptr;
  const void *bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes)
    return {};
  return {static_cast<const std::uint8_t *>(bytes), SizeofResource(exe, resource)};
}
