#include "platform/win32/files/win32_free_space.h"

std::optional<TFreeSpace> FreeSpaceOf(const std::wstring &folder) {
  // A volume's root is never longer than the path it is found from.
  std::wstring root(folder.size() + 2, L'\0');
  ULARGE_INTEGER available{};
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  if (!GetVolumePathNameW(folder.c_str(), root.data(), static_cast<DWORD>(root.size())) ||
      !GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) ||
      !GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
    return std::nullopt;
  root.resize(root.find(L'\0'));
  const std::uint64_t clusterBytes = std::uint64_t{sectorsPerCluster} * bytesPerSector;
  return TFreeSpace{root, available.QuadPart, clusterBytes == 0 ? 1 : clusterBytes};
}
