#include "platform/win32/trust/win32_drive_facts.h"

#include <winioctl.h>

#include <cstddef>

#include "platform/win32/base/win32_handles.h"

static_assert(storage_bus::k1394 == BusType1394 && storage_bus::kUsb == BusTypeUsb &&
              storage_bus::kSd == BusTypeSd && storage_bus::kMmc == BusTypeMmc &&
              storage_bus::kScsi == BusTypeScsi && storage_bus::kRaid == BusTypeRAID &&
              storage_bus::kSas == BusTypeSas && storage_bus::kSata == BusTypeSata &&
              storage_bus::kNvme == BusTypeNvme);

namespace {
// True when the device answered at least the first `needed` bytes.
bool AskDevice(HANDLE device, DWORD code, void *question, DWORD questionSize, void *answer, DWORD answerSize,
               std::size_t needed) {
  DWORD returned = 0;
  return DeviceIoControl(device, code, question, questionSize, answer, answerSize, &returned, nullptr) &&
         returned >= needed;
}
} // namespace

std::optional<TDriveFacts> ReadDriveFacts(HANDLE onTheVolume, const std::wstring &root) {
  TDriveFacts drive;
  drive.fixed = GetDriveTypeW(root.c_str()) == DRIVE_FIXED;
  DWORD flags = 0;
  if (!GetVolumeInformationByHandleW(onTheVolume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
    return std::nullopt;
  drive.persistentAcls = (flags & FILE_PERSISTENT_ACLS) != 0;
  // The volume passes the questions on to the disk that holds it.
  const std::wstring volume = L"\\\\.\\" + root.substr(0, 2);
  const TUniqueFile device(
      CreateFileW(volume.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  STORAGE_PROPERTY_QUERY query{StorageDeviceProperty, PropertyStandardQuery, {}};
  union {
    STORAGE_DEVICE_DESCRIPTOR fields;
    std::byte withItsTexts[1024]; // the vendor's and product's names follow
  } descriptor{};
  STORAGE_HOTPLUG_INFO hotplug{};
  if (!device ||
      !AskDevice(device.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &descriptor,
                 sizeof descriptor, offsetof(STORAGE_DEVICE_DESCRIPTOR, RawPropertiesLength)) ||
      !AskDevice(device.Get(), IOCTL_STORAGE_GET_HOTPLUG_INFO, nullptr, 0, &hotplug, sizeof hotplug,
                 sizeof hotplug))
    return std::nullopt;
  const STORAGE_DEVICE_DESCRIPTOR &disk = descriptor.fields;
  drive.busType = disk.BusType;
  drive.removableMedia = disk.RemovableMedia || hotplug.MediaRemovable;
  drive.hotplug = hotplug.MediaHotplug || hotplug.DeviceHotplug;
  return drive;
}
