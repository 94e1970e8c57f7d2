#include <gtest/gtest.h>

#include "install/game_folder.h"
#include "tests/unit/fakes.h"

namespace {

const std::wstring kKey = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";
const std::wstring kDesignText = L"H:\\Origin\\NHL 09";

struct TLocateCase {
  const char *what;
  std::optional<TRegistryValue> registered; // nothing: no key
  std::wstring field;
  bool fails;
};

TEST(LocateGameFolder, FillsTheFieldFromTheRegistration) {
  const TLocateCase cases[] = {
      {"registered path", TRegistryValue{true, L"C:\\Program Files (x86)\\EA Sports\\NHL 09\\nhl2009.exe"},
       L"C:\\Program Files (x86)\\EA Sports\\NHL 09", false},
      {"other letter case", TRegistryValue{true, L"C:\\Games\\NHL 09\\NHL2009.EXE"},
       L"C:\\Games\\NHL 09\\NHL2009.EXE", false},
      {"every occurrence", TRegistryValue{true, L"C:\\a\\nhl2009.exe\\b\\nhl2009.exe"}, L"C:\\a\\b", false},
      {"no separator before the name", TRegistryValue{true, L"C:\\Gnhl2009.exe"}, L"C:\\Gnhl2009.exe", false},
      {"unexpanded variable", TRegistryValue{true, L"%ProgramFiles%\\NHL 09\\nhl2009.exe"},
       L"%ProgramFiles%\\NHL 09", false},
      {"empty value", TRegistryValue{true, L""}, L"", false},
      {"no default value", TRegistryValue{true, std::nullopt}, L"", false},
      {"no key", std::nullopt, kDesignText, false},
      {"value of another type", TRegistryValue{false, std::nullopt}, kDesignText, true},
  };
  for (const auto &c : cases) {
    TFakeSystem system;
    if (c.registered)
      system.registry[kKey] = *c.registered;
    TFakeTextField field{kDesignText};
    bool failed = false;
    try {
      LocateGameFolder(field, system);
    } catch (const EFailure &failure) {
      failed = true;
      EXPECT_EQ(failure.Message(), L"Invalid registry data type: \"\"") << c.what;
    }
    EXPECT_EQ(failed, c.fails) << c.what;
    EXPECT_EQ(field.Text(), c.field) << c.what;
    EXPECT_EQ(system.openKeys, 0) << c.what << ": key left open";
    EXPECT_EQ(system.calls, std::vector<std::wstring>{L"open key " + kKey}) << c.what;
  }
}

TEST(BrowseForGameFolder, TakesThePickedFolderAndKeepsTheFieldOnCancel) {
  TFakeWindows windows;
  TFakeTextField field{L"typed by hand"};
  int window = 0;
  BrowseForGameFolder(field, windows, &window);
  EXPECT_EQ(field.Text(), L"typed by hand");
  windows.pickedFolder = L"E:\\Spiele\\NHL 09";
  BrowseForGameFolder(field, windows, &window);
  EXPECT_EQ(field.Text(), L"E:\\Spiele\\NHL 09");
  EXPECT_EQ(windows.owners, (std::vector<TWindowHandle>{&window, &window})) << "the picker's owner";
}

} // namespace
