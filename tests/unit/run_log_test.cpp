#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/main_window/main_window_layout.h"
#include "install/command_line.h"
#include "install/run_log.h"
#include "install/run_log_file.h"
#include "tests/unit/fakes.h"

namespace {
TEST(RunLog, IsUtf8WithAByteOrderMarkAndCrlfLineEnds) {
  TRunLog log;
  log.Add(L"D:\\Spiele\\NHL 09 \u00e9t\u00e9");
  log.Add(L"\u20ac \U0001F3D2"); // a character of three bytes, one beyond the 16-bit plane
  log.Add(L"");
  EXPECT_EQ(log.FileText(), "\xEF\xBB\xBF"
                            "D:\\Spiele\\NHL 09 \xC3\xA9t\xC3\xA9\r\n"
                            "\xE2\x82\xAC \xF0\x9F\x8F\x92\r\n"
                            "\r\n");
}

TEST(RunLog, ALoneSurrogateBecomesTheReplacementCharacter) {
  const std::wstring lone = {L'a', static_cast<wchar_t>(0xD83C), L'b'};
  EXPECT_EQ(Utf8Of(lone), "a\xEF\xBF\xBD"
                          "b");
  const std::wstring pair = {static_cast<wchar_t>(0xD83C), static_cast<wchar_t>(0xDFD2)};
  EXPECT_EQ(Utf8Of(pair), "\xF0\x9F\x8F\x92");
}

TEST(RunLog, TheDefaultNameHasTheDateAndANumberAsInnoSetupsOwn) {
  EXPECT_EQ(DefaultLogName({2026, 12, 6, 9, 5, 7}, 1), L"InstallZarnik 2026-12-06 #001.log");
  EXPECT_EQ(DefaultLogName({2026, 12, 6, 9, 5, 7}, 42), L"InstallZarnik 2026-12-06 #042.log");
  EXPECT_EQ(DefaultLogName({2026, 1, 16, 0, 0, 0}, 999), L"InstallZarnik 2026-01-16 #999.log");
}

const std::wstring kTemp = L"C:\\Users\\u\\AppData\\Local\\Temp\\";
const std::wstring kFirstDefault = kTemp + L"InstallZarnik 2026-12-06 #001.log";
const std::wstring kGameFolder = L"C:\\Games\\NHL 09";
const std::wstring kDocuments = L"C:\\Users\\u\\Documents\\";

TFakeSystem LogSystem() {
  TFakeSystem system;
  system.directories = {L"C:\\Logs",           L"C:\\Launcher\\logs", kGameFolder,
                        kGameFolder + L"\\db", kDocuments + L"NHL09", kTemp.substr(0, kTemp.size() - 1)};
  system.currentDirectory = L"C:\\Launcher";
  return system;
}

std::string TextOf(const std::vector<std::wstring> &lines) {
  TRunLog log;
  for (const std::wstring &line : lines)
    log.Add(line);
  return log.FileText();
}

TLogPlaces GamePlaces() { return PlacesOfRun(kGameFolder, kDocuments, kForm1Layout.catalogue); }

// Where the log goes, for the line that asks for it: as the file names, a relative one from the folder
// the installer was started in, or under the default name in the player's temporary folder. A line
// that cannot be followed has nothing followed, its log's file included.
TEST(LogWriter, GoesWhereTheLineSays) {
  const std::wstring chosen = L"C:\\Logs\\zarnik.log";
  const std::wstring started = L"C:\\Launcher\\logs\\run.log"; // a relative one, where the installer started
  const struct {
    const char *what;
    std::wstring line;
    bool before;                // a file of the player's is at the chosen path already
    std::wstring path;          // where the log ends up
    std::wstring refused = L""; // the file the log names as refused
  } cases[] = {
      {"/LOG", L"/S /LOG", false, kFirstDefault},
      {"/LOG=", L"/S \"/LOG=C:\\Logs\\zarnik.log\"", false, chosen},
      {"/LOG= over the player's file", L"/S /LOG=C:\\Logs\\zarnik.log", true, chosen},
      {"/LOG= relative", L"/S /LOG=logs\\run.log", false, started},
      {"a refused line", L"/S /LOG=C:\\Logs\\zarnik.log &echo", false, kFirstDefault, chosen},
      {"a refused line, relative", L"/S /LOG=logs\\run.log &echo", false, kFirstDefault, started},
  };
  for (const auto &c : cases) {
    TFakeSystem system = LogSystem();
    if (c.before)
      system.files[chosen] = BytesOf("the player's own file");
    const TLogTarget target = LogTargetOf(ParseCommandLine(c.line), system);
    EXPECT_EQ(target.refused, c.refused) << c.what;
    system.ChangeCurrentDirectory(kGameFolder); // as the run does before the log ends
    TLogWriter writer(target, system);
    writer.Add(L"a line");
    writer.Avoid(GamePlaces());
    writer.Add(L"the exit code");
    writer.Close();
    ASSERT_TRUE(system.files.contains(c.path)) << c.what;
    EXPECT_EQ(system.files.at(c.path), BytesOf(TextOf({L"a line", L"the exit code"}))) << c.what;
    EXPECT_EQ(system.files.size(), 1u + (c.before && c.path != chosen)) << c.what << ": a log elsewhere too";
    EXPECT_EQ(system.actors.at(c.path), TFileActor::Installer) << c.what;
  }
}

// Each line is in the file once it is added: a run killed at any moment leaves its log up to then.
TEST(LogWriter, WritesEachLineWhenItIsAdded) {
  for (const std::wstring &file : {std::wstring(L""), std::wstring(L"C:\\Logs\\zarnik.log")}) {
    TFakeSystem system = LogSystem();
    TLogWriter writer({file, L""}, system);
    writer.Add(L"first");
    writer.Avoid(GamePlaces()); // a chosen file waits for the run's places, then has every line so far
    const std::wstring path = file.empty() ? kFirstDefault : file;
    EXPECT_EQ(system.files.at(path), BytesOf(TextOf({L"first"})));
    writer.Add(L"second \u00e9");
    EXPECT_EQ(system.files.at(path), BytesOf(TextOf({L"first", L"second \u00e9"})));
  }
}

// Two runs at once, or in one second, never share the default log: the next free number is taken.
TEST(LogWriter, TheDefaultPlaceTakesTheFirstFreeNumber) {
  TFakeSystem system = LogSystem();
  system.files[kFirstDefault] = BytesOf("another run's log");
  system.files[kTemp + L"InstallZarnik 2026-12-06 #002.log"] = BytesOf("and another's");
  TLogWriter writer({}, system);
  writer.Add(L"a line");
  EXPECT_EQ(system.files.at(kFirstDefault), BytesOf("another run's log"));
  EXPECT_EQ(system.files.at(kTemp + L"InstallZarnik 2026-12-06 #003.log"), BytesOf(TextOf({L"a line"})));
}

// /LOG= never writes over a file that the run installs or checks, by whatever path it is named: the
// chosen file is left as it was, and the log goes to the default place, naming it.
TEST(LogWriter, NeverWritesOverAFileTheRunInstallsOrChecks) {
  const std::wstring dbViv = kGameFolder + L"\\db\\db.viv";
  const struct {
    const char *what;
    std::wstring chosen;
  } cases[] = {
      {"the installed roster", dbViv},
      {"another case", L"c:\\games\\nhl 09\\DB\\DB.VIV"},
      {"the game's exe", kGameFolder + L"\\nhl2009.exe"},
      {"the import script", kGameFolder + L"\\BHimport23.bat"},
      {"a new file in the game folder", kGameFolder + L"\\zarnik.log"},
      {"a Documents file", kDocuments + L"NHL09\\exhibition.exh"},
      {"a short name of the roster", L"C:\\GAMES\\NHL09~1\\db\\db.viv"},
      {"a link to the exe", L"C:\\Logs\\link.log"},
  };
  for (const auto &c : cases) {
    TFakeSystem system = LogSystem();
    system.files[dbViv] = BytesOf("the roster");
    system.files[kGameFolder + L"\\nhl2009.exe"] = BytesOf("the game");
    system.files[kDocuments + L"NHL09\\exhibition.exh"] = BytesOf("the exhibition");
    system.aliases[L"C:\\GAMES\\NHL09~1\\db\\db.viv"] = dbViv;
    system.aliases[L"C:\\Logs\\link.log"] = kGameFolder + L"\\nhl2009.exe";
    const std::map<std::wstring, TBytes> before = system.files;
    TLogWriter writer({c.chosen, L""}, system);
    writer.Add(L"a line");
    writer.Avoid(GamePlaces());
    writer.Add(L"the exit code");
    writer.Close();
    for (const auto &[path, bytes] : before)
      EXPECT_EQ(system.files.at(path), bytes) << c.what << ": " << testing::PrintToString(path);
    if (!before.contains(c.chosen)) {
      EXPECT_FALSE(system.files.contains(c.chosen)) << c.what << ": made";
    }
    ASSERT_TRUE(system.files.contains(kFirstDefault)) << c.what;
    EXPECT_EQ(system.files.at(kFirstDefault),
              BytesOf(TextOf({L"a line",
                              L"The log's file on the command line was refused, as the run installs or "
                              L"checks it: " +
                                  c.chosen,
                              L"the exit code"})))
        << c.what;
  }
}

// A second run in the window into another folder, whose tree holds the log's file: the log moves to
// the default place from then on, and the file is left to the install.
TEST(LogWriter, MovesWhenALaterRunGoesWhereTheLogIs) {
  TFakeSystem system = LogSystem();
  system.directories.insert(L"D:\\NHL");
  const std::wstring chosen = L"D:\\NHL\\zarnik.log";
  TLogWriter writer({chosen, L""}, system);
  writer.Add(L"first run");
  writer.Avoid(GamePlaces());
  EXPECT_EQ(system.files.at(chosen), BytesOf(TextOf({L"first run"})));
  writer.Avoid(PlacesOfRun(L"D:\\NHL", kDocuments, kForm1Layout.catalogue));
  writer.Add(L"second run");
  EXPECT_EQ(system.files.at(kFirstDefault),
            BytesOf(TextOf({L"first run",
                            L"The log's file on the command line was refused, as the run installs or checks "
                            L"it: " +
                                chosen,
                            L"second run"})));
}

TEST(LogWriter, ALogThatCannotBeWrittenIsLeftOut) {
  TFakeSystem system; // no folder exists
  EXPECT_NO_THROW({
    TLogWriter writer({L"C:\\Nowhere\\x.log", L""}, system);
    writer.Add(L"a line");
    writer.Avoid(GamePlaces());
    writer.Close();
  });
  EXPECT_NO_THROW({
    TLogWriter writer({}, system);
    writer.Add(L"a line");
    writer.Close();
  });
  EXPECT_TRUE(system.files.empty());
}

// The places a run installs or checks: its trees, and every destination with the game's exe.
TEST(LogWriter, ThePlacesOfARunAreItsTreesAndFiles) {
  const TLogPlaces places = GamePlaces();
  EXPECT_EQ(places.trees, (std::vector<std::wstring>{kGameFolder, kDocuments + L"NHL09"}));
  EXPECT_THAT(places.files, testing::UnorderedElementsAre(
                                kGameFolder + L"\\nhl2009.exe", kGameFolder + L"\\addon_installer23.bat",
                                kGameFolder + L"\\BHimport23.bat", kGameFolder + L"\\db\\db.viv",
                                kDocuments + L"\\NHL09\\exhibition.exh",
                                kDocuments + L"\\NHL09\\exhibition.exha.tdb", kGameFolder + L"\\genbhnhl.exe",
                                kGameFolder + L"\\gfxpak.exe", kGameFolder + L"\\IMPBIG.EXE"));
}
} // namespace
