// Only the detection: tests that show the Windows path under Wine link a definition of their own in
// its place, so nothing in the shipped program can choose it.
#include "platform/win32/trust/win32_host_system.h"

#include <windows.h>

THostSystem DetectHostSystem() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"); // always loaded, never unloaded
  return ntdll && GetProcAddress(ntdll, "wine_get_version") ? THostSystem::kWine : THostSystem::kWindows;
}
