#include <gtest/gtest.h>

#include "install/command_line.h"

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
      {L"/HELP", kInteractive, nullptr, nullptr, true},
      {L"/help", kInteractive, nullptr, nullptr, true},
      // Inno's order, and switches written with "-".
      {L"/SP- /VERYSILENT /SUPPRESSMSGBOXES", kVerySilent},
      {L"-VERYSILENT", kVerySilent},
      {L"-s -DIR=\"C:\\Games\\NHL 09\"", kVerySilent, L"C:\\Games\\NHL 09"},
      {L"/S -D=C:\\Games\\NHL 09", kVerySilent, L"C:\\Games\\NHL 09"},
      // winget's for Inno Setup and NSIS.
      {L"/VERYSILENT /NORESTART /LOG=\"C:\\l.log\" /SUPPRESSMSGBOXES", kVerySilent, nullptr, L"C:\\l.log"},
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
      {L"/S /SPX", L"Unknown switch: /SPX"},
      {L"/S /SAVEINF=C:\\x.inf", L"Unknown switch: /SAVEINF=C:\\x.inf"},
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

// What each switch does here: the silent ones, the folder, the log, the help, the two that change
// the run, those of NSIS and Inno Setup that mean nothing for this installer (named in the log), and
// those refused because they would choose what is installed.
TEST(ParseCommandLine, TakesIgnoresOrRefusesEachSwitch) {
  const struct {
    const wchar_t *argument;
    const wchar_t *error = L""; // "": followed
    bool ignored = false;
    bool suppress = false, currentUser = false;
  } cases[] = {
      {L"/SUPPRESSMSGBOXES", L"", false, true},
      {L"/suppressmsgboxes", L"", false, true},
      {L"/CURRENTUSER", L"", false, false, true},
      {L"/ALLUSERS", L"", true},
      {L"/NORESTART", L"", true},
      {L"/RESTARTEXITCODE=3010", L"", true},
      {L"/SP-", L"", true},
      {L"/NOCANCEL", L"", true},
      {L"/CLOSEAPPLICATIONS", L"", true},
      {L"/NOCLOSEAPPLICATIONS", L"", true},
      {L"/FORCECLOSEAPPLICATIONS", L"", true},
      {L"/NOFORCECLOSEAPPLICATIONS", L"", true},
      {L"/LOGCLOSEAPPLICATIONS", L"", true},
      {L"/RESTARTAPPLICATIONS", L"", true},
      {L"/NORESTARTAPPLICATIONS", L"", true},
      {L"/NOICONS", L"", true},
      {L"/NOSTYLE", L"", true},
      {L"/GROUP=\"Zarnik Addons\"", L"", true},
      {L"/LANG=english", L"", true},
      {L"/PASSWORD=x", L"", true},
      {L"/NCRC", L"", true},
      {L"-norestart", L"", true},
      {L"/COMPONENTS=\"a,b\"",
       L"Refused: /COMPONENTS=a,b would choose what is installed; the installer installs its whole package, "
       L"into the game folder alone"},
      {L"/TASKS=x", L"Refused: /TASKS=x would choose what is installed; the installer installs its whole "
                    L"package, into the game folder alone"},
      {L"/MERGETASKS=x", L"Refused: /MERGETASKS=x would choose what is installed; the installer installs its "
                         L"whole package, into the game folder alone"},
      {L"/TYPE=full", L"Refused: /TYPE=full would choose what is installed; the installer installs its whole "
                      L"package, into the game folder alone"},
      {L"/LOADINF=C:\\s.inf", L"Refused: /LOADINF=C:\\s.inf would choose what is installed; the installer "
                              L"installs its whole package, into the game folder alone"},
  };
  for (const auto &c : cases) {
    const TCommandLine line = ParseCommandLine(std::wstring(L"/S ") + c.argument);
    EXPECT_EQ(line.error, c.error) << testing::PrintToString(std::wstring(c.argument));
    EXPECT_EQ(line.mode, kVerySilent);
    EXPECT_EQ(line.ignored.size(), c.ignored ? 1u : 0u) << testing::PrintToString(std::wstring(c.argument));
    if (c.ignored) {
      EXPECT_EQ(line.ignored[0],
                std::wstring(c.argument).substr(0, std::wstring(c.argument).find(L'"')) +
                    (std::wstring(c.argument).find(L'"') == std::wstring::npos ? L"" : L"Zarnik Addons"));
    }
    EXPECT_EQ(line.suppressMessageBoxes, c.suppress);
    EXPECT_EQ(line.currentUser, c.currentUser);
  }
  // Every switch of the table is one of these kinds, and each name is upper case.
  for (const TSwitch &known : KnownSwitches())
    for (const wchar_t ch : known.name)
      EXPECT_FALSE(ch >= L'a' && ch <= L'z') << testing::PrintToString(std::wstring(known.name));
}

// A line that cannot be followed still says how quiet it must be, wherever its silent switch stands:
// a launcher's line never leaves a box waiting for a person.
TEST(ParseCommandLine, ReadsTheModeOfALineItCannotFollowFromTheWholeLine) {
  const struct {
    const wchar_t *arguments;
    TWindowMode mode;
    bool suppress = false;
  } cases[] = {
      {L"/Q /VERYSILENT", kVerySilent},
      {L"/Q /S /D=C:\\x", kVerySilent},
      {L"/TASKS=x /SILENT /SUPPRESSMSGBOXES", kSilent, true},
      {L"/DIR=\"C:\\a\" /DIR=\"C:\\b\" -verysilent", kVerySilent},
      {L"/Q", kInteractive},
      {L"/Q /D=C:\\x /S", kInteractive}, // the folder's rest is the folder
  };
  for (const auto &c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_FALSE(line.log) << testing::PrintToString(std::wstring(c.arguments));
    EXPECT_NE(line.error, L"") << testing::PrintToString(std::wstring(c.arguments));
    EXPECT_EQ(line.mode, c.mode) << testing::PrintToString(std::wstring(c.arguments));
    EXPECT_EQ(line.suppressMessageBoxes, c.suppress) << testing::PrintToString(std::wstring(c.arguments));
  }
}

// The log a refused line asks for, wherever it stands, goes to the default place: its file is refused.
TEST(ParseCommandLine, ALineItCannotFollowStillAsksForItsLog) {
  for (const wchar_t *arguments : {L"/Q /VERYSILENT /LOG=C:\\l.log", L"/LOG=C:\\l.log /Q /S"}) {
    const TCommandLine line = ParseCommandLine(arguments);
    EXPECT_NE(line.error, L"");
    EXPECT_TRUE(line.log);
    EXPECT_EQ(line.logFile, L"C:\\l.log");
    EXPECT_EQ(line.mode, kVerySilent);
  }
  EXPECT_TRUE(ParseCommandLine(L"/Q /LOG").log);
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
