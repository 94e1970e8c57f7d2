#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "install/exit_code.h"
#include "install/unattended_run.h"
#include "platform/base/decimal_text.h"
#include "tests/unit/install_run_fixture.h"

namespace {
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

bool LogHas(const TRunLog &log, const std::wstring &part) {
  for (const std::wstring &line : log.Lines())
    if (line.find(part) != std::wstring::npos)
      return true;
  return false;
}

class UnattendedRunTest : public InstallRunTest {
protected:
  TRunOutcome RunUnattendedOn(TFakeSystem &on, TFakeWindows &boxes, bool folderFromCommandLine = false,
                              THostSystem host = THostSystem::kWindows) {
    return RunUnattended({cestaEdit, filesList, startEdit, &owner, [] {}, true, folderFromCommandLine}, on,
                         boxes, host, log);
  }

  static bool OpenedAPage(const TFakeSystem &of) {
    for (const std::wstring &call : of.calls)
      if (call.starts_with(L"open url "))
        return true;
    return false;
  }
};

// Each way a launcher's run ends, what it leaves, and what the log says of it. Nothing is ever shown:
// no box, no page.
TEST_F(UnattendedRunTest, EachWayTheRunEndsHasItsOutcomeAndNoBoxOrPage) {
  const std::wstring game = kGame + L"\\nhl2009.exe";
  const struct {
    const char *what;
    std::function<void(TFakeSystem &, TFakeWindows &)> arrange;
    bool folderFromCommandLine;
    TRunOutcome outcome;
    std::size_t placed;  // files put in place
    std::wstring logged; // a line of the log holds this
  } cases[] = {
      {"installed", [](TFakeSystem &, TFakeWindows &) {}, false, TRunOutcome::kInstalled, 8,
       L"Started " + kGame},
      {"a command line's folder with the game", [&](TFakeSystem &s, TFakeWindows &) { s.files[game] = {}; },
       true, TRunOutcome::kInstalled, 8, L"Started " + kGame},
      {"a command line's folder without the game", [](TFakeSystem &, TFakeWindows &) {}, true,
       TRunOutcome::kStopped, 0, L"does not hold the game (nhl2009.exe)"},
      {"no such folder", [](TFakeSystem &s, TFakeWindows &) { s.directories.erase(kGame); }, false,
       TRunOutcome::kStopped, 0, L"Directory " + kGame + L" not exist!"},
      {"no db folder", [](TFakeSystem &s, TFakeWindows &) { s.directories.erase(kGame + L"\\db"); }, false,
       TRunOutcome::kStopped, 0, L"Failed: Unable to create file \"" + kGame + L"\\db\\db.viv\""},
      {"started as SYSTEM", [](TFakeSystem &s, TFakeWindows &) { s.ownToken = TOwnToken::kSystem; }, false,
       TRunOutcome::kStopped, 0,
       L"Failed: Unable to install: the installer runs as the system's own account"},

      {"the folder gone after the files",
       [](TFakeSystem &s, TFakeWindows &w) {
         w.onProcessMessages = [&s] {
           if (s.placed.size() == 8) // the user renames the folder after the last file
             s.directories.erase(kGame);
         };
       },
       false, TRunOutcome::kFailed, 8, L"Directory " + kGame + L" not exist!"},
  };
  for (const auto &c : cases) {
    TFakeSystem fresh = system;
    TFakeWindows boxes;
    c.arrange(fresh, boxes);
    log = {};
    EXPECT_EQ(RunUnattendedOn(fresh, boxes, c.folderFromCommandLine), c.outcome) << c.what;
    EXPECT_EQ(fresh.placed.size(), c.placed) << c.what;
    EXPECT_TRUE(LogHas(log, c.logged)) << c.what;
    if (c.outcome == TRunOutcome::kStopped) {
      EXPECT_TRUE(log.Reason().ends_with(L"Nothing was installed.")) << c.what;
      EXPECT_EQ(log.Lines().back().ends_with(L"Nothing was installed."), true) << c.what;
    }
    EXPECT_THAT(boxes.messages, IsEmpty()) << c.what;
    EXPECT_FALSE(OpenedAPage(fresh)) << c.what;
  }
}

// The log of a run names every file with its size, digest, destination, whose rights and outcome, so
// that a run whose rename failed after others, as when the game started meanwhile, says which files
// were already replaced.
TEST_F(UnattendedRunTest, TheLogNamesEachFileAndWhetherItWasReplaced) {
  system.failPlace.insert(kGame + L"\\genbhnhl.exe"); // the sixth file
  EXPECT_EQ(ExitCodeOf(RunUnattendedOn(system, windows)), 4);
  const std::vector<std::wstring> destinations = Destinations();
  std::vector<std::wstring> fileLines;
  for (const std::wstring &line : log.Lines())
    if (line.starts_with(L"File "))
      fileLines.push_back(line);
  ASSERT_EQ(fileLines.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    const TBytes &bytes = system.payloads.at(kResources[i]);
    EXPECT_THAT(fileLines[i], HasSubstr(L" to " + destinations[i] + L" as ")) << i;
    EXPECT_THAT(fileLines[i], HasSubstr(DecimalText(bytes.size()) + L" bytes, SHA-256 " +
                                        HexText(FakeDigestOf(bytes)) + L", "))
        << i;
    EXPECT_TRUE(fileLines[i].ends_with(i < 5 ? L": replaced" : L": written, not put in place")) << i;
  }
  EXPECT_EQ(log.Lines().back(),
            L"Failed: Unable to create file \"" + kGame + L"\\genbhnhl.exe\": rename failed");
  EXPECT_EQ(log.Reason(), L"Unable to create file \"" + kGame + L"\\genbhnhl.exe\": rename failed");

  // Before the first rename, no file is replaced, and the log says so of each.
  TFakeSystem held = system;
  held.files.clear();
  held.placed.clear();
  held.failPlace.clear();
  held.inUse.insert(kGame + L"\\BHimport23.bat");
  log = {};
  EXPECT_EQ(ExitCodeOf(RunUnattendedOn(held, windows)), 7);
  EXPECT_THAT(held.placed, IsEmpty());
  for (const std::wstring &line : log.Lines()) {
    if (line.starts_with(L"File ")) {
      EXPECT_FALSE(line.ends_with(L": replaced")) << testing::PrintToString(line);
    }
  }
}

// Whose rights the log says wrote each folder, and the tree's verdict, as the run decided them.
TEST_F(UnattendedRunTest, TheLogTellsTheTreesVerdictAndWhoseRightsWroteWhere) {
  EXPECT_EQ(RunUnattendedOn(system, windows), TRunOutcome::kInstalled);
  EXPECT_THAT(log.Lines(), Contains(L"Only administrators can change the game's tree: no"));
  EXPECT_TRUE(
      LogHas(log, L"game folder's files are written as the installer; the Documents files as the installer"));
  EXPECT_TRUE(LogHas(log, L"with the installer's rights, by cmd"));

  TFakeSystem wine = system;
  log = {};
  EXPECT_EQ(RunUnattendedOn(wine, windows, false, THostSystem::kWine), TRunOutcome::kInstalled);
  EXPECT_TRUE(LogHas(log, L"Under Wine: the installer's own rights for every step"));
  EXPECT_TRUE(LogHas(log, L"with the installer's rights, by cmd"));
}

} // namespace

namespace {
// Unattended, the script runs without a console, holding the folder, and the run returns once it has
// ended, its output in the log; clicked, it gets its own console and the run goes on at once. Another
// run that holds the folder stops this one before anything is written.
TEST_F(UnattendedRunTest, WaitsForTheScriptAndLogsItsOutputHoldingTheFolder) {
  system.scriptOutput = {L"C:\\games\\NHL 09>ImpBIG /r preload\\gaudiofa.viv ", L"  ", L"ZARNIK ROSTER"};
  EXPECT_EQ(RunUnattendedOn(system, windows), TRunOutcome::kInstalled);
  ASSERT_EQ(system.scriptRuns.size(), 1u);
  EXPECT_TRUE(system.scriptRuns[0].unattended);
  EXPECT_TRUE(system.scriptRuns[0].locked);
  EXPECT_EQ(system.locksHeld, 0) << "the folder held after the run";
  const std::vector<std::wstring> &lines = log.Lines();
  const auto started = std::ranges::find(lines, L"Started " + kGame +
                                                    L"\\BHimport23.bat with the installer's "
                                                    L"rights, by cmd");
  ASSERT_NE(started, lines.end());
  EXPECT_THAT(std::vector<std::wstring>(started + 1, lines.end()),
              ElementsAre(L"Script: C:\\games\\NHL 09>ImpBIG /r preload\\gaudiofa.viv",
                          L"Script: ZARNIK ROSTER", L"The import script ended"));

  TFakeSystem clicked = system;
  clicked.scriptRuns.clear();
  RunOn(clicked, windows);
  ASSERT_EQ(clicked.scriptRuns.size(), 1u);
  EXPECT_FALSE(clicked.scriptRuns[0].unattended);
  EXPECT_TRUE(clicked.scriptRuns[0].locked);

  TFakeSystem busy = InstallRunTest::system;
  busy.files.clear();
  busy.placed.clear();
  busy.scriptRuns.clear();
  busy.calls.clear();
  busy.busyFolders.insert(kGame);
  log = {};
  EXPECT_EQ(ExitCodeOf(RunUnattendedOn(busy, windows)), 7);
  EXPECT_THAT(busy.placed, IsEmpty());
  EXPECT_THAT(Writes(busy), IsEmpty());
  EXPECT_TRUE(busy.scriptRuns.empty());
  EXPECT_TRUE(log.Reason().ends_with(L"Nothing was installed.")) << testing::PrintToString(log.Reason());
}

// /CURRENTUSER: the worker is never started; a closed tree gets the report that an administrator's
// rights are needed, with nothing written. Unattended, the worker is told to run the script so.
TEST_F(UnattendedRunTest, CurrentUserNeverStartsTheWorker) {
  AdministratorsOnlyTree(system.folderSecurity);
  system.ownToken = TOwnToken::kLimited;
  TFakeSystem never = system;
  const TInstallForm form{cestaEdit, filesList, startEdit, &owner, [] {}, true, false, true};
  EXPECT_EQ(RunUnattended(form, never, windows, THostSystem::kWindows, log), TRunOutcome::kStopped);
  EXPECT_EQ(std::ranges::count(never.calls, L"start the worker"), 0);
  EXPECT_THAT(never.placed, IsEmpty());
  EXPECT_THAT(log.Reason(),
              HasSubstr(L"needs an administrator's rights to write into it, and they were not given "
                        L"(/CURRENTUSER asks the installer never to ask for them)"));

  log = {};
  EXPECT_EQ(RunUnattendedOn(system, windows), TRunOutcome::kInstalled);
  EXPECT_THAT(system.worker.told, Contains(TWorkerMessage{TWorkerMessageKind::kGo, kWorkerUnattended}));
}

// /SILENT without /SUPPRESSMSGBOXES: a failure shows its report, and a warning its box.
TEST_F(UnattendedRunTest, SilentShowsItsFailuresOnlyWhenAsked) {
  TFakeSystem noDb = system;
  noDb.directories.erase(kGame + L"\\db");
  TFakeWindows shown;
  EXPECT_EQ(RunUnattended({cestaEdit, filesList, startEdit, &owner, [] {}, true}, noDb, shown,
                          THostSystem::kWindows, log, L"InstallZarnik - Risters"),
            TRunOutcome::kStopped);
  ASSERT_EQ(shown.messages.size(), 1u);
  EXPECT_EQ(shown.messages[0].caption, L"InstallZarnik - Risters");
  EXPECT_THAT(shown.messages[0].text, HasSubstr(L"Nothing was installed."));

  TFakeSystem missing = system;
  missing.directories.erase(kGame);
  TFakeWindows warned;
  EXPECT_EQ(RunUnattended({cestaEdit, filesList, startEdit, &owner, [] {}, true}, missing, warned,
                          THostSystem::kWindows, log, L"InstallZarnik - Risters"),
            TRunOutcome::kStopped);
  ASSERT_EQ(warned.messages.size(), 1u);
  EXPECT_EQ(warned.messages[0].caption, L"Warging");
}
} // namespace
