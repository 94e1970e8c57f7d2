#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "install/worker_run.h"
#include "tests/unit/install_run_fixture.h"

namespace {
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The installer's end as a program of the player's might speak it: the messages it sends, one at each
// Receive, then nothing, as when it has gone.
class TScriptedInstaller : public TWorkerChannel {
public:
  explicit TScriptedInstaller(std::vector<TWorkerMessage> says) : says_(std::move(says)) {}
  void Send(const TWorkerMessage &message) override { heard.push_back(message); }
  std::optional<TWorkerMessage> Receive() override { return says_.Next(); }
  std::vector<TWorkerMessage> heard;

private:
  TQueuedMessages says_;
};

const TWorkerMessage kInstall{TWorkerMessageKind::kInstall, kGame};
const TWorkerMessage kGo{TWorkerMessageKind::kGo, L""};

class WorkerRunTest : public InstallRunTest {
protected:
  WorkerRunTest() {
    AdministratorsOnlyTree(system.folderSecurity);
    system.files[kGame + L"\\nhl2009.exe"] = BytesOf("the game");
  }
  int RunWorkerOn(TFakeSystem &on, TScriptedInstaller &installer) {
    return RunWorker(installer, on, kForm1Layout.catalogue, kForm1Layout.StartEdit.text);
  }
  static std::vector<TWorkerMessageKind> Kinds(const std::vector<TWorkerMessage> &messages) {
    std::vector<TWorkerMessageKind> kinds;
    for (const TWorkerMessage &message : messages)
      if (message.kind != TWorkerMessageKind::kLog)
        kinds.push_back(message.kind);
    return kinds;
  }
};

TEST_F(WorkerRunTest, WritesItsOwnPayloadForAdministratorsThenStartsTheScript) {
  TScriptedInstaller installer({kInstall, kGo});
  EXPECT_EQ(RunWorkerOn(system, installer), 0);
  EXPECT_THAT(Kinds(installer.heard),
              ElementsAreArray({TWorkerMessageKind::kReady, TWorkerMessageKind::kDone}));
  const std::vector<std::wstring> all = Destinations();
  std::vector<std::wstring> gameFiles;
  for (const std::wstring &path : all)
    if (path.starts_with(kGame))
      gameFiles.push_back(path);
  EXPECT_EQ(system.placed, gameFiles) << "only the game folder's files";
  for (const std::wstring &path : system.placed)
    EXPECT_EQ(system.actors.at(path), TFileActor::InstallerForAdministrators) << testing::PrintToString(path);
  EXPECT_EQ(system.files.at(kGame + L"\\db\\db.viv"), BytesOf("payload of DB"));
  EXPECT_EQ(system.calls.back(), L"start " + kGame + L"\\BHimport23.bat in " + kGame +
                                     L" from C:\\start on the "
                                     L"window's thread");
  EXPECT_EQ(system.treesHeldAtScriptStart, 1) << "the tree let go before the script started";
  EXPECT_NE(std::ranges::find(installer.heard, TWorkerMessage{TWorkerMessageKind::kLog,
                                                              L"Started " + kGame +
                                                                  L"\\BHimport23.bat with an "
                                                                  L"administrator's rights, by cmd"}),
            installer.heard.end())
      << "the log's lines are relayed";
}

// Nothing sent is trusted beyond a folder to judge: the worker judges it itself and writes nothing
// where its own rules refuse.
TEST_F(WorkerRunTest, RefusesAFolderItsOwnRulesDoNotTrust) {
  const struct {
    const char *what;
    std::function<void(TFakeSystem &)> change;
    std::wstring folder;
    const wchar_t *report; // how its report starts
  } cases[] = {
      {"no game in it", [](TFakeSystem &s) { s.files.erase(kGame + L"\\nhl2009.exe"); }, kGame,
       L"Unable to install into \"D:\\Games\\NHL 09\": the installer's elevated part found no game"},
      {"users may modify it", [](TFakeSystem &s) { s.folderSecurity[kGame] = UsersMayModify(); }, kGame,
       L"Unable to install into \"D:\\Games\\NHL 09\": the installer's elevated part found that users other"},
      {"a path the system names otherwise",
       [](TFakeSystem &s) { s.finalPaths[L"S:\\NHL 09"] = L"\\\\?\\" + kGame; }, L"S:\\NHL 09",
       L"Unable to install into \"S:\\NHL 09\": the installer's elevated part found that the folder is not"},
      {"a relative folder", [](TFakeSystem &) {}, L"NHL 09",
       L"Unable to install into \"NHL 09\": the game folder"},
  };
  for (const auto &c : cases) {
    TFakeSystem fresh = system;
    c.change(fresh);
    fresh.directories.insert(c.folder);
    TScriptedInstaller installer({{TWorkerMessageKind::kInstall, c.folder}, kGo});
    EXPECT_EQ(RunWorkerOn(fresh, installer), 7) << c.what;
    ASSERT_FALSE(installer.heard.empty()) << c.what;
    EXPECT_EQ(installer.heard.back().kind, TWorkerMessageKind::kStopped) << c.what;
    EXPECT_TRUE(installer.heard.back().text.starts_with(c.report))
        << c.what << ": " << testing::PrintToString(installer.heard.back().text);
    EXPECT_THAT(fresh.placed, IsEmpty()) << c.what;
    EXPECT_EQ(fresh.openFiles, 0) << c.what;
    EXPECT_FALSE(std::ranges::any_of(fresh.calls, [](const std::wstring &call) {
      return call.starts_with(L"start ");
    })) << c.what;
  }
}

// The installer that goes, or says something else, before the order to go has nothing put in place,
// and no temporary file stays; a first word that is not a folder is not acted on at all.
TEST_F(WorkerRunTest, AnInstallerThatGoesOrSaysOtherwiseHasNothingPutInPlace) {
  const struct {
    const char *what;
    std::vector<TWorkerMessage> says;
    int exitCode;
  } cases[] = {
      {"gone after the folder", {kInstall}, 2},
      {"a second folder instead of the order", {kInstall, kInstall}, 2},
      {"the order first", {kGo, kGo}, 1},
      {"an empty folder", {{TWorkerMessageKind::kInstall, L""}, kGo}, 1},
      {"nothing at all", {}, 1},
  };
  for (const auto &c : cases) {
    TFakeSystem fresh = system;
    TScriptedInstaller installer(c.says);
    EXPECT_EQ(RunWorkerOn(fresh, installer), c.exitCode) << c.what;
    EXPECT_THAT(fresh.placed, IsEmpty()) << c.what;
    EXPECT_EQ(fresh.openFiles, 0) << c.what << ": a temporary file left";
    EXPECT_FALSE(std::ranges::any_of(fresh.calls, [](const std::wstring &call) {
      return call.starts_with(L"start ");
    })) << c.what;
  }
}

// A failure once files are in place is told as such: the installer reports a partial install.
TEST_F(WorkerRunTest, AFailureWhilePuttingFilesInPlaceIsToldAsOne) {
  system.failPlace.insert(kGame + L"\\gfxpak.exe");
  TScriptedInstaller installer({kInstall, kGo});
  EXPECT_EQ(RunWorkerOn(system, installer), 4);
  EXPECT_EQ(installer.heard.back().kind, TWorkerMessageKind::kFailed);
  EXPECT_EQ(system.placed.size(), 4u) << "the files before gfxpak.exe";
}
} // namespace

namespace {
// Told to go unattended, the worker holds the folder, runs the script without a console and sends
// its output as log lines, then says it has ended; a folder another run holds stops it before anything
// is written.
TEST_F(WorkerRunTest, RunsTheScriptUnattendedWhenToldAndHoldsTheFolder) {
  system.scriptOutput = {L"C:\\games>genbhnhl gamedata\\players.viv   ", L"",
                         L"Press any key to continue..."};
  TScriptedInstaller installer({kInstall, {TWorkerMessageKind::kGo, kWorkerUnattended}});
  EXPECT_EQ(RunWorkerOn(system, installer), 0);
  ASSERT_EQ(system.scriptRuns.size(), 1u);
  EXPECT_TRUE(system.scriptRuns[0].unattended);
  EXPECT_TRUE(system.scriptRuns[0].locked) << "the script's cmd holds the folder";
  EXPECT_EQ(system.locksHeld, 0);
  std::vector<std::wstring> lines;
  for (const TWorkerMessage &message : installer.heard)
    if (message.kind == TWorkerMessageKind::kLog && !message.text.starts_with(L"File "))
      lines.push_back(message.text);
  EXPECT_THAT(lines,
              testing::ElementsAre(L"Started " + kGame +
                                       L"\\BHimport23.bat with an administrator's "
                                       L"rights, by cmd",
                                   L"Script: C:\\games>genbhnhl gamedata\\players.viv",
                                   L"Script: Press any key to continue...", L"The import script ended"));
  EXPECT_EQ(installer.heard.back().kind, TWorkerMessageKind::kDone);

  // Any other text of kGo's, as a hostile program might send: the script in its own console.
  TFakeSystem other = system;
  other.scriptRuns.clear();
  TScriptedInstaller odd({kInstall, {TWorkerMessageKind::kGo, L"unattended please"}});
  EXPECT_EQ(RunWorkerOn(other, odd), 0);
  ASSERT_EQ(other.scriptRuns.size(), 1u);
  EXPECT_FALSE(other.scriptRuns[0].unattended);

  TFakeSystem busy = system;
  busy.files.erase(kGame + L"\\db\\db.viv");
  busy.placed.clear();
  busy.calls.clear();
  busy.busyFolders.insert(kGame);
  TScriptedInstaller refused({kInstall, kGo});
  EXPECT_EQ(RunWorkerOn(busy, refused), 7);
  EXPECT_THAT(busy.placed, IsEmpty());
  EXPECT_THAT(Writes(busy), IsEmpty());
  EXPECT_EQ(refused.heard.back().kind, TWorkerMessageKind::kStopped);
}
} // namespace
