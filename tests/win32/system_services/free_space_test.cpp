// The free space that this program sees, and the check before the first write on a volume too small
// for the payload.
#include <windows.h>

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "install/free_space_check.h"
#include "platform/base/decimal_text.h"
#include "platform/win32/files/win32_free_space.h"
#include "platform/win32/win32_system_services.h"
#include "tests/win32/system_services/test_support.h"

namespace {
std::uint64_t FreeBytes(const std::wstring &folder) {
  ULARGE_INTEGER available{};
  EXPECT_TRUE(GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr));
  return available.QuadPart;
}

class TFreeSpaceTest : public testing::Test {
protected:
  void SetUp() override {
    if (SmallVolume().empty())
      GTEST_SKIP() << "no small volume mounted (mounting a tmpfs needs root)";
  }
  TScratchFolder folder_{SmallVolume()};
  const std::wstring path_ = folder_.Path() + L"\\";
};

TEST_F(TFreeSpaceTest, TellsTheVolumeAndTheRoomLeft) {
  {
    const std::optional<TFreeSpace> space = FreeSpaceOf(path_);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->freeBytes, FreeBytes(path_));
    EXPECT_LE(space->freeBytes, 1u << 20);
    EXPECT_GE(space->clusterBytes, 512u) << "the volume's cluster";
    EXPECT_EQ(space->clusterBytes & (space->clusterBytes - 1), 0u) << space->clusterBytes;
    EXPECT_TRUE(space->volume.ends_with(L'\\')) << space->volume;
    EXPECT_EQ(CompareStringOrdinal(space->volume.c_str(), static_cast<int>(space->volume.size()),
                                   path_.c_str(), static_cast<int>(space->volume.size()), TRUE),
              CSTR_EQUAL)
        << "the volume's root holds the folder: " << space->volume;
  }
  EXPECT_FALSE(FreeSpaceOf(folder_ / L"missing\\")) << "a missing folder is the write's to report";
}

TEST_F(TFreeSpaceTest, NoRoomOnTheVolumeStopsBeforeTheFileIsReplaced) {
  const std::wstring destination = folder_ / L"db.viv";
  WriteBytes(destination, "old");
  TWin32SystemServices system;
  const std::uint64_t payloadBytes = system.OpenPayload(L"LARGE")->Size();
  const TFileToInstall files[] = {{L"db.viv", L"LARGE", destination, TFileActor::Installer}};
  const std::wstring report = FailureMessageOf([&] { CheckFreeSpace(files, system, [] {}); });
  const TFreeSpace space = *FreeSpaceOf(path_);
  const std::wstring drive = space.volume;
  // The payload in whole clusters, and a cluster for the folder's listing.
  const std::uint64_t clusters = (payloadBytes + space.clusterBytes - 1) / space.clusterBytes + 1;
  EXPECT_NE(report.find(L"need " + DecimalText(clusters * space.clusterBytes) + L" bytes on drive " + drive +
                        L", and " + DecimalText(FreeBytes(path_)) + L" bytes are free there."),
            std::wstring::npos)
      << report;
  EXPECT_TRUE(report.ends_with(L"Nothing was installed.")) << report;
  EXPECT_EQ(ReadBytes(destination), "old");
  EXPECT_EQ(folder_.Names(), std::set<std::wstring>{L"db.viv"});
}
} // namespace
