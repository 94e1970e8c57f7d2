#include "install/free_space_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"
#include "platform/base/path_text.h"

namespace {
// The payload's size; 0 when it cannot be opened, which the copy then reports in its turn.
std::uint64_t PayloadSize(const TFileToInstall &file, TSystemServices &system) {
  try {
    return system.OpenPayload(file.resourceName)->Size();
  } catch (const EFailure &) {
    return 0;
  }
}

// A destination folder and the free space this program sees there; none when it cannot be asked.
struct TAskedFolder {
  std::wstring folder;
  std::optional<TFreeSpace> space;
};

// What the new files need on one volume.
struct TVolumeNeed {
  std::wstring volume;
  std::uint64_t bytes;
};

// A handful of folders and volumes: lists searched in turn, not maps.
TAskedFolder &Asked(std::vector<TAskedFolder> &asked, const std::wstring &folder, TSystemServices &system) {
  const auto found =
      std::find_if(asked.begin(), asked.end(), [&](const TAskedFolder &a) { return a.folder == folder; });
  if (found != asked.end())
    return *found;
  return asked.emplace_back(TAskedFolder{folder, system.FreeSpaceFor(folder)});
}

// A file takes whole clusters: one of 1 byte takes 4 KiB on a common NTFS volume.
std::uint64_t InClusters(std::uint64_t bytes, std::uint64_t clusterBytes) {
  return (bytes + clusterBytes - 1) / clusterBytes * clusterBytes;
}

std::uint64_t &NeededOn(std::vector<TVolumeNeed> &needs, const std::wstring &volume) {
  const auto found = std::find_if(needs.begin(), needs.end(),
                                  [&](const TVolumeNeed &need) { return need.volume == volume; });
  return found != needs.end() ? found->bytes : needs.emplace_back(TVolumeNeed{volume, 0}).bytes;
}

EFailure NoRoom(const std::wstring &folder, const TFreeSpace &space, std::uint64_t needed) {
  return EFailure(L"Unable to install into \"" + folder + L"\": the add-ons need " + DecimalText(needed) +
                  L" bytes on drive " + space.volume + L", and " + DecimalText(space.freeBytes) +
                  L" bytes are free there. Please make room on that drive, then start the installer "
                  L"again. Nothing was installed.");
}
} // namespace

void CheckFreeSpace(std::span<const TFileToInstall> files, TSystemServices &system,
                    const std::function<void()> &onInput) {
  const TJob check = [&] {
    std::vector<TAskedFolder> asked; // in the catalogue's order, each folder once
    std::vector<TVolumeNeed> needs;
    for (const TFileToInstall &file : files) {
      const std::wstring folderPath = FolderOf(file.destination);
      const bool firstInFolder = std::none_of(asked.begin(), asked.end(),
                                              [&](const TAskedFolder &a) { return a.folder == folderPath; });
      const TAskedFolder &folder = Asked(asked, folderPath, system);
      if (!folder.space)
        continue;
      std::uint64_t &needed = NeededOn(needs, folder.space->volume);
      // The new names may take the folder's own listing one cluster further: eight short names
      // fill far less than one.
      if (firstInFolder)
        needed += folder.space->clusterBytes;
      needed += InClusters(PayloadSize(file, system), folder.space->clusterBytes);
    }
    for (const TAskedFolder &where : asked)
      if (where.space)
        if (const std::uint64_t needed = NeededOn(needs, where.space->volume);
            needed > where.space->freeBytes)
          throw NoRoom(where.folder, *where.space, needed);
  };
  if (const std::exception_ptr failure = RunOnWorker(system, check, onInput))
    std::rethrow_exception(failure);
}
