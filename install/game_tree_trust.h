#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "install/folder_trust.h"

// Whether the import script may run as administrator from the game's tree as the system names and
// holds it: where the tree lies, what its folder holds and who can change it, without the system's
// types.

// True for a drive whose descriptors this PC's administrators wrote. An external disk reports itself
// as fixed, yet its descriptors may come from another PC, where the same well-known SIDs meant that
// PC's administrators. Hot-plug alone does not make a disk travel: many internal SATA and NVMe disks
// report it. A Thunderbolt or USB4 enclosure shows as NVMe, which no fact here tells apart.
bool IsTrustedDrive(const TDriveFacts &drive);

// "C:\..." for a final path "\\?\C:\..."; nothing for any other form (a UNC path, a volume GUID),
// whose folders cmd would not take as its current folder or the drive's facts would not describe.
std::optional<std::wstring> DrivePathOf(const std::wstring &finalPath);

// True when cmd, looking for one of the package's tools by its bare name, would find a file of this
// name first: it tries .com before .exe.
bool ShadowsATool(const std::wstring &name);

struct TGameTreeVerdict {
  bool onlyAdministrators = false;    // the script may start elevated, and the files go as the installer
  std::optional<std::wstring> folder; // the drive path checked; nothing when the final path has none
};

// Trusted only on a trusted drive, with no file that would stand in for a tool, and when only
// administrators can change the tree and the script's files (OnlyAdministratorsCanChangeTree) at its
// final path.
TGameTreeVerdict JudgeGameTree(TGameTreeReader &tree, std::span<const wchar_t *const> scriptFiles);
