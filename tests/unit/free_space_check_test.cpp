#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "install/free_space_check.h"
#include "tests/unit/fakes.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr auto kInstaller = TFileActor::Installer,
               kForAdministrators = TFileActor::InstallerForAdministrators;
const std::wstring kGame = L"D:\\Games\\NHL 09";
const std::wstring kDocs = L"C:\\Users\\u\\Documents\\NHL09";

// Four files: two in the game folder, one in its db folder, one in Documents.
std::vector<TFileToInstall> Files(TFileActor gameWriter, const std::wstring &docs = kDocs) {
  return {{L"a.bat", L"A", kGame + L"\\a.bat", gameWriter},
          {L"db.viv", L"DB", kGame + L"\\db\\db.viv", gameWriter},
          {L"b.exe", L"B", kGame + L"\\b.exe", gameWriter},
          {L"e.exh", L"E", docs + L"\\e.exh", kInstaller}};
}

struct TSpaceCase {
  const char *row;
  std::vector<TFileToInstall> files;
  std::map<std::wstring, std::uint64_t> freeOnVolume; // as this program sees it, quotas counted
  const wchar_t *report;                              // nullptr: the files fit
};

std::wstring NoRoom(const std::wstring &folder, const wchar_t *needed, const wchar_t *drive,
                    const wchar_t *free) {
  return L"Unable to install into \"" + folder + L"\\\": the add-ons need " + needed + L" bytes on drive " +
         drive + L", and " + free +
         L" bytes are free there. Please make room on that drive, then start the installer again. Nothing "
         L"was installed.";
}

// The payloads: A 1000 bytes, DB 5000, B 2000, E 300, on volumes that count in bytes: D: needs 8000
// and a byte for each of its two folders' listings, C: 300 and one.
TEST(CheckFreeSpace, TheInstallerMustSeeRoomForAllTheNewFilesOnEachVolume) {
  const std::wstring gameShort = NoRoom(kGame, L"8002", L"D:\\", L"8001");
  const std::wstring quotaShort = NoRoom(kGame, L"8002", L"D:\\", L"4000");
  const std::wstring docsShort = NoRoom(kDocs, L"301", L"C:\\", L"300");
  const std::wstring sharedShort = NoRoom(kGame, L"8303", L"D:\\", L"8302");
  const TSpaceCase cases[] = {
      {"room to spare", Files(kInstaller), {}, nullptr},
      {"exactly the room needed", Files(kInstaller), {{L"D:\\", 8002}, {L"C:\\", 301}}, nullptr},
      // The temporary copies sit beside the old files: what those free later does not count.
      {"one byte short on the game's drive", Files(kInstaller), {{L"D:\\", 8001}}, gameShort.c_str()},
      {"one byte short in Documents", Files(kInstaller), {{L"C:\\", 300}}, docsShort.c_str()},
      {"the player's quota", Files(kInstaller), {{L"D:\\", 4000}}, quotaShort.c_str()},
      {"files for administrators count alike",
       Files(kForAdministrators),
       {{L"D:\\", 4000}},
       quotaShort.c_str()},
      {"Documents on the game's drive: one sum",
       Files(kInstaller, L"D:\\Users\\u\\Documents\\NHL09"),
       {{L"D:\\", 8302}},
       sharedShort.c_str()},
      {"Documents on the game's drive, with room",
       Files(kInstaller, L"D:\\Users\\u\\Documents\\NHL09"),
       {{L"D:\\", 8303}},
       nullptr},
  };
  for (const TSpaceCase &c : cases) {
    TFakeSystem system;
    system.directories = {kGame, kGame + L"\\db", kDocs, L"D:\\Users\\u\\Documents\\NHL09"};
    system.payloads = {
        {L"A", TBytes(1000)}, {L"DB", TBytes(5000)}, {L"B", TBytes(2000)}, {L"E", TBytes(300)}};
    system.freeOnVolume = c.freeOnVolume;
    int answered = 0;
    try {
      CheckFreeSpace(c.files, system, [&] { ++answered; });
      EXPECT_EQ(c.report, nullptr) << c.row << ": no report";
    } catch (const EFailure &failure) {
      EXPECT_EQ(failure.Message(), c.report ? c.report : L"") << c.row;
    }
    EXPECT_EQ(system.stepsOffWorker, 0) << c.row;
    EXPECT_THAT(system.calls, IsEmpty()) << c.row << ": nothing is written";
  }
}

// The volume gives space in clusters: each file takes whole ones, and each folder's listing one more.
// The payloads' 8000 bytes on D: take four clusters of 4 KiB, and its two folders two more.
TEST(CheckFreeSpace, EachFileTakesWholeClustersAndEachFolderOneMore) {
  const struct {
    const char *row;
    std::uint64_t freeOnD;
    const wchar_t *report; // nullptr: the files fit
  } cases[] = {
      {"the clusters needed", 6 * 4096, nullptr},
      {"a byte short of them, with thousands of bytes more than the files", 6 * 4096 - 1, L"24576"},
  };
  for (const auto &c : cases) {
    TFakeSystem system;
    system.directories = {kGame, kGame + L"\\db", kDocs};
    system.payloads = {
        {L"A", TBytes(1000)}, {L"DB", TBytes(5000)}, {L"B", TBytes(2000)}, {L"E", TBytes(300)}};
    system.freeOnVolume = {{L"D:\\", c.freeOnD}, {L"C:\\", 2 * 4096}};
    system.clusterOnVolume = {{L"D:\\", 4096}, {L"C:\\", 4096}};
    try {
      CheckFreeSpace(Files(kInstaller), system, [] {});
      EXPECT_EQ(c.report, nullptr) << c.row << ": no report";
    } catch (const EFailure &failure) {
      ASSERT_NE(c.report, nullptr) << c.row;
      EXPECT_EQ(failure.Message(), NoRoom(kGame, c.report, L"D:\\", L"24575")) << c.row;
    }
  }
}

// The first folder in the catalogue's order that has no room is named; each folder is asked once.
TEST(CheckFreeSpace, EachFolderIsAskedOnceAndTheFirstShortOneNamed) {
  TFakeSystem system;
  system.directories = {kGame, kGame + L"\\db", kDocs};
  system.payloads = {{L"A", TBytes(1000)}, {L"DB", TBytes(5000)}, {L"B", TBytes(2000)}, {L"E", TBytes(300)}};
  system.freeOnVolume = {{L"D:\\", 7000}};
  try {
    CheckFreeSpace(Files(kInstaller), system, [] {});
    ADD_FAILURE() << "no report";
  } catch (const EFailure &failure) {
    EXPECT_EQ(failure.Message(), NoRoom(kGame, L"8002", L"D:\\", L"7000"));
  }
  EXPECT_THAT(system.spaceAsked, ElementsAreArray({kGame + L"\\", kGame + L"\\db\\", kDocs + L"\\"}));
}
} // namespace
