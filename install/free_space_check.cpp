#include "free_space_check.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "decimal_text.h"
#include "failure.h"

namespace {
// The folder with its separator, so that a drive's root stays a root.
std::wstring FolderOf(const std::wstring &path) { return path.substr(0, path.rfind(L'\\') + 1); }

// The payload's size; 0 when it cannot be opened, which the copy then reports in its turn.
std::uint64_t PayloadSize(const TFileToInstall &file, TSystemServices &system) {
  try {
    return system.OpenPayload(file.resourceName)->Size();
  } catch (const EFailure &) {
    return 0;
  }
}

// A destination folder and the free space its writer sees there.
struct TFolderSpace {
  std::wstring folder;
  TFreeSpace space;
};

EFailure NoRoom(const TFolderSpace &where, std::uint64_t needed) {
  return EFailure(L"Unable to install into \"" + where.folder + L"\": the add-ons need " +
                  DecimalText(needed) + L" bytes on drive " + where.space.volume + L", and " +
                  DecimalText(where.space.freeBytes) +
                  L" bytes are free there. Please make room on that drive, then start the installer "
                  L"again. Nothing was installed.");
}
} // namespace

void CheckFreeSpace(std::span<const TFileToInstall> files, TSystemServices &system,
                    const std::function<void()> &onInput) {
  const TJob check = [&] {
    std::vector<TFolderSpace> folders; // in the catalogue's order, each folder and writer once
    std::map<std::pair<std::wstring, TFileActor>, std::optional<TFreeSpace>> asked;
    std::map<std::wstring, std::uint64_t> neededOnVolume;
    for (const TFileToInstall &file : files) {
      const std::wstring folder = FolderOf(file.destination);
      const auto [found, first] = asked.try_emplace({folder, file.actor});
      if (first) {
        found->second = system.FreeSpaceFor(folder, file.actor);
        if (found->second)
          folders.push_back({folder, *found->second});
      }
      if (found->second)
        neededOnVolume[found->second->volume] += PayloadSize(file, system);
    }
    for (const TFolderSpace &where : folders)
      if (const std::uint64_t needed = neededOnVolume[where.space.volume]; needed > where.space.freeBytes)
        throw NoRoom(where, needed);
  };
  if (const std::exception_ptr failure = RunOnWorker(system, check, onInput))
    std::rethrow_exception(failure);
}
