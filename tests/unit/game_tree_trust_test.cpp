#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "install/game_tree_trust.h"

namespace {

using ::testing::ElementsAre;

TEST(GameTreeTrustTest, OnlyADriveLettersFinalPathNamesAFolderToCheck) {
  const struct {
    std::wstring finalPath;
    std::optional<std::wstring> drivePath;
  } cases[] = {
      {L"\\\\?\\C:\\Program Files (x86)\\NHL 09", L"C:\\Program Files (x86)\\NHL 09"},
      {L"\\\\?\\d:\\", L"d:\\"},
      {L"\\\\?\\UNC\\server\\games\\NHL 09", std::nullopt},
      {L"\\\\?\\Volume{6c2b4a1e-0000-0000-0000-100000000000}\\NHL 09", std::nullopt},
      {L"\\\\.\\C:\\Games\\NHL 09", std::nullopt},
      {L"C:\\Games\\NHL 09", std::nullopt},
      {L"\\\\?\\C:", std::nullopt},
      {L"\\\\?\\1:\\Games", std::nullopt},
      {L"", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(DrivePathOf(c.finalPath), c.drivePath) << testing::PrintToString(c.finalPath);
}

TDriveFacts InternalDisk(std::uint32_t bus = storage_bus::kSata) {
  return {.fixed = true, .persistentAcls = true, .busType = bus};
}

TDriveFacts HotPlug(std::uint32_t bus) {
  TDriveFacts drive = InternalDisk(bus);
  drive.hotplug = true;
  return drive;
}

TEST(GameTreeTrustTest, OnlyADiskThatStaysInThisPCIsTrusted) {
  using namespace storage_bus;
  const struct {
    const char *what;
    TDriveFacts drive;
    bool trusted;
  } cases[] = {
      {"SATA", InternalDisk(kSata), true},
      {"NVMe", InternalDisk(kNvme), true},
      {"SAS", InternalDisk(kSas), true},
      // External disks report themselves as fixed.
      {"a USB disk", InternalDisk(kUsb), false},
      {"a FireWire disk", InternalDisk(k1394), false},
      {"an SD card", InternalDisk(kSd), false},
      {"an MMC card", InternalDisk(kMmc), false},
      {"removable media",
       {.fixed = true, .persistentAcls = true, .busType = kSata, .removableMedia = true},
       false},
      // Internal disks on hot-plug ports and bays, shown in "Safely Remove Hardware".
      {"a hot-plug SATA disk", HotPlug(kSata), true},
      {"a hot-plug NVMe disk", HotPlug(kNvme), true},
      {"a hot-plug SAS disk", HotPlug(kSas), true},
      {"a hot-plug SCSI disk", HotPlug(kScsi), true},
      {"a hot-plug disk behind RAID", HotPlug(kRaid), true},
      {"a hot-plug USB disk", HotPlug(kUsb), false},
      {"a hot-plug disk on another bus", HotPlug(0xE), false},
      {"a hot-plug SATA disk with removable media",
       {.fixed = true, .persistentAcls = true, .busType = kSata, .removableMedia = true, .hotplug = true},
       false},
      {"FAT32 or exFAT", {.fixed = true, .persistentAcls = false, .busType = kSata}, false},
      {"not a fixed drive", {.fixed = false, .persistentAcls = true, .busType = kSata}, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsTrustedDrive(c.drive), c.trusted) << c.what;
}

// cmd tries .com before .exe, in any case; .bat and .cmd come after .exe.
TEST(GameTreeTrustTest, AComFileOfAToolsNameWouldRunInItsPlace) {
  for (const wchar_t *name : {L"genbhnhl.com", L"GENBHNHL.COM", L"gfxpak.Com", L"ImpBIG.com", L"impbig.COM"})
    EXPECT_TRUE(ShadowsATool(name)) << testing::PrintToString(std::wstring(name));
  for (const wchar_t *name : {L"genbhnhl.exe", L"IMPBIG.EXE", L"genbhnhl.bat", L"gfxpak.cmd",
                              L"genbhnhl.com.txt", L"xgenbhnhl.com", L"BHimport23.bat", L"impbig", L""})
    EXPECT_FALSE(ShadowsATool(name)) << testing::PrintToString(std::wstring(name));
}

TFolderSecurity AdministratorsOnly() {
  return {.owner = L"S-1-5-32-544", .dacl = {{L"S-1-5-32-544", true, 0x1F01FF, 0}}};
}

// A tree that only administrators can change, as the system tells it; the test changes one fact.
class TTree : public TGameTreeReader {
public:
  std::optional<std::wstring> finalPath = L"\\\\?\\C:\\Games\\NHL 09";
  std::optional<TDriveFacts> drive = InternalDisk();
  std::optional<std::vector<std::wstring>> names = std::vector<std::wstring>{L"genbhnhl.exe", L"IMPBIG.EXE"};
  std::map<std::wstring, TFolderSecurity> folders; // not here: administrators only
  std::vector<std::wstring> drivesAsked, foldersAsked, filesAsked;

  std::optional<std::wstring> FinalPath() override { return finalPath; }
  std::optional<TDriveFacts> Drive(const std::wstring &root) override {
    drivesAsked.push_back(root);
    return drive;
  }
  std::optional<std::vector<std::wstring>> GameFolderNames() override { return names; }
  std::optional<TFolderSecurity> Folder(const std::wstring &path) override {
    foldersAsked.push_back(path);
    const auto found = folders.find(path);
    return found == folders.end() ? AdministratorsOnly() : found->second;
  }
  std::optional<std::vector<std::wstring>> SubFolderNames(const std::wstring &) override {
    return std::vector<std::wstring>{};
  }
  std::optional<TFolderSecurity> File(const std::wstring &path) override {
    filesAsked.push_back(path);
    return AdministratorsOnly();
  }
};

const wchar_t *const kScriptFiles[] = {L"gamedata\\players.viv"};

TEST(GameTreeTrustTest, TheTreeIsJudgedWhereTheSystemNamesItOnItsDriveWithWhatItsFolderHolds) {
  using namespace storage_bus;
  const std::wstring kGame = L"C:\\Games\\NHL 09";
  const struct {
    const char *what;
    std::function<void(TTree &)> change;
    bool trusted;
    std::optional<std::wstring> folder;
  } cases[] = {
      {"administrators only", [](TTree &) {}, true, kGame},
      {"a network path", [](TTree &t) { t.finalPath = L"\\\\?\\UNC\\server\\games\\NHL 09"; }, false,
       std::nullopt},
      {"a volume without a drive letter",
       [](TTree &t) { t.finalPath = L"\\\\?\\Volume{6c2b4a1e-0000-0000-0000-100000000000}\\NHL 09"; }, false,
       std::nullopt},
      {"no final path", [](TTree &t) { t.finalPath.reset(); }, false, std::nullopt},
      {"a USB disk", [](TTree &t) { t.drive->busType = kUsb; }, false, kGame},
      {"a drive that cannot be told", [](TTree &t) { t.drive.reset(); }, false, kGame},
      {"a genbhnhl.com beside the tools", [](TTree &t) { t.names->push_back(L"genbhnhl.com"); }, false,
       kGame},
      {"an IMPBIG.COM beside the tools", [](TTree &t) { t.names->push_back(L"IMPBIG.COM"); }, false, kGame},
      {"names that cannot be read", [](TTree &t) { t.names.reset(); }, false, kGame},
      {"users may add files to the game folder",
       [&](TTree &t) {
         t.folders[kGame] = AdministratorsOnly();
         t.folders[kGame].dacl.push_back({L"S-1-5-32-545", true, 0x2, 0});
       },
       false, kGame},
  };
  for (const auto &c : cases) {
    TTree tree;
    c.change(tree);
    const TGameTreeVerdict verdict = JudgeGameTree(tree, kScriptFiles);
    EXPECT_EQ(verdict.onlyAdministrators, c.trusted) << c.what;
    EXPECT_EQ(verdict.folder, c.folder) << c.what;
  }
}

// A substituted drive S: for C:\Users\player\Games: the real folders above the drive's root are checked,
// on the real drive.
TEST(GameTreeTrustTest, TheFoldersCheckedAreThoseOfTheFinalPath) {
  TTree tree;
  tree.finalPath = L"\\\\?\\C:\\Users\\player\\Games\\NHL 09";
  tree.folders[L"C:\\Users\\player"] = AdministratorsOnly();
  tree.folders[L"C:\\Users\\player"].owner = L"S-1-5-21-1004336348-1177238915-682003330-1001";
  const TGameTreeVerdict verdict = JudgeGameTree(tree, kScriptFiles);
  EXPECT_FALSE(verdict.onlyAdministrators);
  EXPECT_EQ(verdict.folder, L"C:\\Users\\player\\Games\\NHL 09");
  EXPECT_THAT(tree.drivesAsked, ElementsAre(L"C:\\"));
  EXPECT_EQ(tree.foldersAsked.back(), L"C:\\Users\\player") << "the real parents not checked";
  tree.folders.clear();
  EXPECT_TRUE(JudgeGameTree(tree, kScriptFiles).onlyAdministrators);
  EXPECT_THAT(tree.filesAsked, ElementsAre(L"C:\\Users\\player\\Games\\NHL 09\\gamedata\\players.viv"));
}

} // namespace
