#pragma once

#include "platform/seams/host_system.h"

// Wine when the loaded ntdll.dll exports wine_get_version. No program of the desktop user can add an
// export to an elevated process's ntdll on Windows, whereas the registry, the environment and the
// files that Wine keeps are all theirs to set: none of those is looked at. Where a Wine setting hides
// the export, the program takes Windows' way, which is the safe one.
THostSystem DetectHostSystem();
