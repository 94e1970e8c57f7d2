#include "checks/runner/system_facts.h"

#include <windows.h>

#include <array>
#include <optional>
#include <utility>

#include "install/game_tree_trust.h"
#include "platform/base/decimal_text.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/base/win32_system_version.h"
#include "platform/win32/trust/win32_drive_facts.h"

namespace {
// STORAGE_BUS_TYPE's names, by value.
constexpr std::array<const wchar_t *, 20> kBusNames = {
    L"unknown",        L"SCSI",  L"ATAPI", L"ATA",  L"1394", L"SSA", L"Fibre Channel", L"USB",
    L"RAID",           L"iSCSI", L"SAS",   L"SATA", L"SD",   L"MMC", L"virtual",       L"file-backed virtual",
    L"Storage Spaces", L"NVMe",  L"SCM",   L"UFS"};

std::wstring YesNo(bool value) { return value ? L"yes" : L"no"; }

std::wstring DriveLine(const std::wstring &root) {
  std::wstring line = L"  " + root + L" ";
  const UINT type = GetDriveTypeW(root.c_str());
  line += type == DRIVE_FIXED ? L"fixed" : type == DRIVE_REMOVABLE ? L"removable" : L"other";
  wchar_t fileSystem[MAX_PATH + 1] = L"";
  GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem,
                        ARRAYSIZE(fileSystem));
  line += std::wstring(L", file system ") + (*fileSystem ? fileSystem : L"unknown");
  const TUniqueFile folder(CreateFileW(root.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const std::optional<TDriveFacts> facts = folder ? ReadDriveFacts(folder.Get(), root) : std::nullopt;
  if (!facts)
    return line + L", the storage stack did not answer";
  const wchar_t *bus = facts->busType < kBusNames.size() ? kBusNames[facts->busType] : L"other";
  return line + L", keeps descriptors " + YesNo(facts->persistentAcls) + L", bus " + bus + L" (" +
         DecimalText(facts->busType) + L"), hot-plug " + YesNo(facts->hotplug) + L", removable " +
         YesNo(facts->removableMedia) + L", trusted by the rules " + YesNo(IsTrustedDrive(*facts));
}
} // namespace

bool RunsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  const TUniqueKernelHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated != 0;
}

std::vector<std::wstring> SystemFacts(const std::wstring &installer) {
  std::vector<std::wstring> facts = {L"InstallZarnik checks on " + SystemVersionText(),
                                     L"The runner ran elevated: " + YesNo(RunsElevated()),
                                     L"The installer checked: " + installer, L"Drives:"};
  const DWORD drives = GetLogicalDrives();
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    const std::wstring root = std::wstring(1, letter) + L":\\";
    const UINT type = GetDriveTypeW(root.c_str());
    if ((drives & (1u << (letter - L'A'))) && (type == DRIVE_FIXED || type == DRIVE_REMOVABLE))
      facts.push_back(DriveLine(root));
  }
  return facts;
}
