#include <gtest/gtest.h>

#include "command_line.h"

namespace {

constexpr auto kInteractive = TWindowMode::kInteractive, kSilent = TWindowMode::kSilent,
               kVerySilent = TWindowMode::kVerySilent;

struct TLineCase {
  const wchar_t *arguments;
  TWindowMode mode;
  const wchar_t *folder = nullptr;  // nullptr: none given
  const wchar_t *logFile = nullptr; // nullptr: no log; L"": the default one
  bool showSwitches = false;
};

void PrintTo(const TLineCase &c, std::ostream *os) {
  for (const wchar_t *p = c.arguments; *p; ++p)
    *os << static_cast<char>(*p < 128 ? *p : '?');
}

TEST(ParseCommandLine, ReadsTheSwitchesOfLaunchersAndModManagers) {
  const TLineCase cases[] = {
      {L"", kInteractive},
      {L"   ", kInteractive},
      {L"/S", kVerySilent},
      {L"/s", kVerySilent},
      {L"/VERYSILENT", kVerySilent},
      {L"/VerySilent", kVerySilent},
      {L"/SILENT", kSilent},
      {L"/silent", kSilent},
      {L"/SILENT /VERYSILENT", kVerySilent},
      {L"/VERYSILENT /SILENT", kVerySilent}, // the quieter one asked for wins
      // NSIS: last, unquoted, spaces kept; only the line's trailing blanks go.
      {L"/S /D=C:\\Games\\NHL 09", kVerySilent, L"C:\\Games\\NHL 09"},
      {L"/S /d=C:\\Games\\NHL 09  ", kVerySilent, L"C:\\Games\\NHL 09"},
      {L"/D=C:\\Games\\NHL 09 /S", kInteractive, L"C:\\Games\\NHL 09 /S"}, // all of the rest is the folder
      {L"/D=D:\\Spiele\\NHL 09 \u00e9t\u00e9", kInteractive, L"D:\\Spiele\\NHL 09 \u00e9t\u00e9"},
      {L"/S \"/D=C:\\Games\\NHL 09\"", kVerySilent, L"C:\\Games\\NHL 09"}, // quoted whole by a launcher
      // Inno: quoted; a backslash before the closing quote is only a backslash.
      {L"/VERYSILENT /DIR=\"C:\\Games\\NHL 09\"", kVerySilent, L"C:\\Games\\NHL 09"},
      {L"/dir=\"C:\\Games\\NHL 09\\\" /SILENT", kSilent, L"C:\\Games\\NHL 09\\"},
      {L"/DIR=C:\\Games\\NHL09", kInteractive, L"C:\\Games\\NHL09"},
      {L"\t/S\t/DIR=\"C:\\x y\"\t", kVerySilent, L"C:\\x y"},
      {L"/LOG", kInteractive, nullptr, L""},
      {L"/S /log", kVerySilent, nullptr, L""},
      {L"/LOG=\"C:\\Users\\u\\my log.txt\" /S", kVerySilent, nullptr, L"C:\\Users\\u\\my log.txt"},
      {L"/Log=C:\\l.txt", kInteractive, nullptr, L"C:\\l.txt"},
      {L"/?", kInteractive, nullptr, nullptr, true},
      {L"/S /?", kVerySilent, nullptr, nullptr, true},
  };
  for (const TLineCase &c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.error, L"") << testing::PrintToString(c);
    EXPECT_EQ(line.mode, c.mode) << testing::PrintToString(c);
    EXPECT_EQ(line.gameFolder, c.folder ? std::optional<std::wstring>(c.folder) : std::nullopt)
        << testing::PrintToString(c);
    EXPECT_EQ(line.log, c.logFile != nullptr) << testing::PrintToString(c);
    EXPECT_EQ(line.logFile, c.logFile ? c.logFile : L"") << testing::PrintToString(c);
    EXPECT_EQ(line.showSwitches, c.showSwitches) << testing::PrintToString(c);
  }
}

// A line that cannot be followed is never half followed: the caller is told, and nothing is installed.
TEST(ParseCommandLine, RefusesALineItCannotFollow) {
  const struct {
    const wchar_t *arguments, *error;
  } cases[] = {
      {L"/Q", L"Unknown switch: /Q"},
      {L"/S /SP-", L"Unknown switch: /SP-"},
      {L"C:\\Games", L"Unknown switch: C:\\Games"},
      {L"/Sx", L"Unknown switch: /Sx"},
      {L"/DIR=\"C:\\Games", L"A quote is not closed"},
      {L"/DIR=", L"No game folder follows /DIR="},
      {L"/DIR=\"\"", L"No game folder follows /DIR="},
      {L"/S /D=", L"No game folder follows /D="},
      {L"/S /D=   ", L"No game folder follows /D="},
      {L"/D=\"C:\\Games\\NHL 09\"", L"/D= takes the folder without quotes: /D=C:\\Games\\NHL 09"},
      {L"/DIR=\"C:\\a\" /D=C:\\b", L"The game folder is given twice: /D="},
      {L"/DIR=C:\\a /DIR=C:\\b", L"The game folder is given twice: /DIR="},
      {L"/LOG=", L"No file follows /LOG="},
      {L"/LOG=\"\"", L"No file follows /LOG="},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParseCommandLine(c.arguments).error, c.error);
}

TEST(ArgumentsAfterProgram, DropsTheProgramsOwnName) {
  const struct {
    const wchar_t *commandLine, *arguments;
  } cases[] = {
      {L"\"C:\\Program Files\\Zarnik\\InstallZarnik.exe\" /S /D=C:\\x y", L" /S /D=C:\\x y"},
      {L"InstallZarnik.exe /S", L" /S"},
      {L"InstallZarnik.exe", L""},
      {L"\"C:\\a b\\InstallZarnik.exe\"", L""},
      {L"\"C:\\a b\\InstallZarnik.exe\"/S", L"/S"},
      {L"\"unclosed /S", L""},
      {L"", L""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ArgumentsAfterProgram(c.commandLine), c.arguments);
}

} // namespace
