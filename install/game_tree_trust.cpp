#include "install/game_tree_trust.h"

#include "platform/base/path_text.h"

#include <algorithm>
#include <cwctype>

namespace {
// The package's tools that the script starts by their bare names, as .com files.
const wchar_t *const kToolsAsCom[] = {L"genbhnhl.com", L"gfxpak.com", L"ImpBIG.com"};

bool SameNameIgnoringCase(const std::wstring &a, const wchar_t *b) {
  return std::ranges::equal(a, std::wstring_view(b),
                            [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}
} // namespace

bool IsTrustedDrive(const TDriveFacts &drive) {
  using namespace storage_bus;
  const std::uint32_t bus = drive.busType;
  const bool travellingBus = bus == k1394 || bus == kUsb || bus == kSd || bus == kMmc;
  const bool internalBus = bus == kScsi || bus == kRaid || bus == kSas || bus == kSata || bus == kNvme;
  const bool travels = travellingBus || drive.removableMedia || (drive.hotplug && !internalBus);
  return drive.fixed && drive.persistentAcls && !travels;
}

std::optional<std::wstring> DrivePathOf(const std::wstring &finalPath) {
  const std::wstring prefix = L"\\\\?\\";
  if (!finalPath.starts_with(prefix) || finalPath.size() < prefix.size() + 3)
    return std::nullopt;
  std::wstring path = finalPath.substr(prefix.size());
  if (!StartsWithDriveRoot(path))
    return std::nullopt;
  return path;
}

bool ShadowsATool(const std::wstring &name) {
  return std::ranges::any_of(kToolsAsCom,
                             [&](const wchar_t *tool) { return SameNameIgnoringCase(name, tool); });
}

TGameTreeVerdict JudgeGameTree(TGameTreeReader &tree, std::span<const wchar_t *const> scriptFiles) {
  const std::optional<std::wstring> finalPath = tree.FinalPath();
  if (!finalPath)
    return {};
  const std::optional<std::wstring> folder = DrivePathOf(*finalPath);
  if (!folder)
    return {};
  const std::optional<TDriveFacts> drive = tree.Drive(folder->substr(0, 3));
  if (!drive || !IsTrustedDrive(*drive))
    return {false, folder};
  // A planted tool would run as administrator; the tree then goes as the desktop user, as one that
  // others can change.
  const auto names = tree.GameFolderNames();
  if (!names || std::ranges::any_of(*names, ShadowsATool))
    return {false, folder};
  return {OnlyAdministratorsCanChangeTree(*folder, scriptFiles, tree), folder};
}
