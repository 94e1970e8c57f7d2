#include <gtest/gtest.h>

#include "install/payload_catalogue.h"

namespace {

struct TResourceNameCase {
  std::wstring fileName;
  std::wstring resourceName;
};

TEST(ResourceNameFor, DropsTheLastFourCharactersAndUpperCasesLetters) {
  const TResourceNameCase cases[] = {
      {L"addon_installer23.bat", L"ADDON_INSTALLER23"},
      {L"BHimport23.bat", L"BHIMPORT23"},
      {L"db.viv", L"DB"},
      {L"exhibition.exha.tdb", L"EXHIBITION.EXHA"}, // only the last extension goes
      {L"IMPBIG.EXE", L"IMPBIG"},
      {L"name.jpeg", L"NAME."},                 // four characters, whatever they are
      {L"\u00e9t\u00e9.bat", L"\u00e9T\u00e9"}, // only a to z change case
      {L".bat", L""},
      {L"ab", L""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ResourceNameFor(c.fileName), c.resourceName) << c.fileName;
}

struct TTargetCase {
  std::wstring fileName;
  std::wstring gameFolder;
  std::wstring documents;
  std::wstring destination;
  TTargetKind kind;
};

TEST(ResolveTarget, JoinsPathsAsPlainStrings) {
  const std::wstring docs = L"C:\\Users\\u\\Documents\\";
  const TTargetCase cases[] = {
      {L"exhibition.exh", L"D:\\Games\\NHL 09", docs, L"C:\\Users\\u\\Documents\\\\NHL09\\exhibition.exh",
       TTargetKind::tkUserGameData},
      {L"exhibition.exha.tdb", L"D:\\G", docs, L"C:\\Users\\u\\Documents\\\\NHL09\\exhibition.exha.tdb",
       TTargetKind::tkUserGameData},
      {L"db.viv", L"D:\\Games\\NHL 09", docs, L"D:\\Games\\NHL 09\\db\\db.viv", TTargetKind::tkGameDbFolder},
      {L"db.viv", L"D:\\Games\\NHL 09\\", docs, L"D:\\Games\\NHL 09\\\\db\\db.viv",
       TTargetKind::tkGameDbFolder},
      {L"DB.VIV", L"D:\\G", docs, L"D:\\G\\DB.VIV", TTargetKind::tkGameFolder}, // case-sensitive
      {L"Exhibition.exh", L"D:\\G", docs, L"D:\\G\\Exhibition.exh", TTargetKind::tkGameFolder},
      {L"IMPBIG.EXE", L" D:\\G ", docs, L" D:\\G \\IMPBIG.EXE", TTargetKind::tkGameFolder}, // no trimming
      {L"exhibition.exh", L"D:\\G", L"", L"\\NHL09\\exhibition.exh", TTargetKind::tkUserGameData},
      {L"gfxpak.exe", L"", docs, L"\\gfxpak.exe", TTargetKind::tkGameFolder},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ResolveTarget(c.fileName, c.gameFolder, c.documents), c.destination) << c.fileName;
    EXPECT_EQ(TargetKindFor(c.fileName), c.kind) << c.fileName;
  }
}

} // namespace
