// Linked into the tests' InstallZarnikWindowsWay in place of the program's detection: the installer
// then takes Windows' way under Wine, for the tests of that way. Never part of the shipped exe.
#include "platform/win32/trust/win32_host_system.h"

THostSystem DetectHostSystem() { return THostSystem::kWindows; }
