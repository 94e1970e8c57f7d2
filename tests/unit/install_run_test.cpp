#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "install/run_folder_check.h"
#include "install/unattended_run.h"
#include "install/virtual_store.h"
#include "platform/base/decimal_text.h"
#include "tests/unit/install_run_fixture.h"

namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture's tree, whose descriptors cannot be read, is one that others can change: before the first
// write, the installer's access to each game file is checked.
TEST_F(InstallRunTest, WritesTheCatalogueInOrderThenLaunchesThanksAndOpensThePage) {
  Run();
  std::vector<std::wstring> expected = {L"check who can change " + kGame, L"documents"};
  for (const std::wstring &path : Destinations())
    if (!path.starts_with(kDocs))
      expected.push_back(L"access " + path);
  expected.push_back(L"lock " + kGame); // one install at a time, from before the first write
  for (const std::wstring &path : Destinations())
    expected.push_back(L"write " + path);
  expected.insert(expected.end(), {L"cd " + kGame, kStartAsUser, L"open url " + kUrl});
  EXPECT_EQ(system.calls, expected);
  EXPECT_THAT(windows.messages,
              ElementsAre(TMessage{L"Thank you", L"Thanks for Addons install - Zarnik Addons"}));
  EXPECT_THAT(windows.owners, ElementsAre(&owner)) << "the box belongs to the main window";
  EXPECT_EQ(system.files.at(kGame + L"\\db\\db.viv"), BytesOf("payload of DB"));
  EXPECT_EQ(system.files.at(kGame + L"\\IMPBIG.EXE"), BytesOf("payload of IMPBIG"));
  EXPECT_GE(windows.processMessagesCalls, 8); // the window answers between files
  EXPECT_EQ(system.placed, Destinations());
  EXPECT_EQ(system.stepsOffWorker, 0) << "the window's thread wrote, flushed or moved a file";
  EXPECT_EQ(system.placedUnflushed, 0);
  EXPECT_EQ(system.openFiles, 0);
}

TEST_F(InstallRunTest, TheWindowAnswersWhileTheScriptStartsAndAFailedStartShowsNoThanks) {
  std::vector<std::wstring> answeredAfter;
  windows.onProcessMessages = [&] { answeredAfter.push_back(system.calls.back()); };
  std::wstring beforeThanks;
  windows.onMessage = [&](const TMessage &) { beforeThanks = system.calls.back(); };
  Run();
  EXPECT_EQ(answeredAfter.back().rfind(L"start ", 0), 0u) << "no input answered while the script started";
  EXPECT_EQ(beforeThanks.rfind(L"start ", 0), 0u) << "the thank-you box came before the script's start";

  TFakeSystem broken = system;
  broken.scriptStartFailure = L"the shell failed";
  TFakeWindows quiet;
  try {
    RunOn(broken, quiet);
    ADD_FAILURE() << "no failure";
  } catch (const EFailure &failure) {
    EXPECT_EQ(failure.Message(), L"the shell failed");
  }
  EXPECT_THAT(quiet.messages, IsEmpty()) << "thanks for a script that did not start";
  EXPECT_EQ(broken.calls.back().rfind(L"start ", 0), 0u) << "the page opened after a failed start";
}

struct TTrustCase {
  const char *tree;
  std::function<void(std::map<std::wstring, TFolderSecurity> &)> describe;
  bool closed; // only administrators can change it: the game folder's files are theirs alone
};

// The game at D:\Games\NHL 09 with its db folder; the script's other folders are not there yet. An
// installer elevated without a linked token writes every file itself.
TEST_F(InstallRunTest, OnlyATreeThatOnlyAdministratorsCanChangeGetsFilesForAdministrators) {
  const TTrustCase cases[] = {
      {"only administrators can change it", AdministratorsOnlyTree, true},
      {"users may modify the game folder",
       [&](auto &folders) {
         AdministratorsOnlyTree(folders);
         folders[kGame] = UsersMayModify();
       },
       false},
      {"users may modify db",
       [&](auto &folders) {
         AdministratorsOnlyTree(folders);
         folders[kGame + L"\\db"] = UsersMayModify();
       },
       false},
      {"a parent cannot be read",
       [&](auto &folders) {
         AdministratorsOnlyTree(folders);
         folders.erase(L"D:\\Games");
       },
       false},
      {"the game folder is a link",
       [&](auto &folders) {
         AdministratorsOnlyTree(folders);
         folders[kGame] = {.link = true};
       },
       false},
  };
  for (const TTrustCase &c : cases) {
    TFakeSystem fresh = system;
    c.describe(fresh.folderSecurity);
    TFakeWindows quiet;
    RunOn(fresh, quiet);
    EXPECT_EQ(fresh.calls.front(), L"check who can change " + kGame)
        << c.tree << ": not before the first write";
    EXPECT_THAT(fresh.calls, testing::Contains(kStartAsUser)) << c.tree;
    EXPECT_EQ(fresh.placed, Destinations()) << c.tree;
    for (const std::wstring &path : fresh.placed)
      EXPECT_EQ(fresh.actors.at(path), c.closed && !path.starts_with(kDocs)
                                           ? TFileActor::InstallerForAdministrators
                                           : TFileActor::Installer)
          << c.tree << ": " << testing::PrintToString(path);
  }
}

struct TTreeFactCase {
  const char *what;
  std::function<void(TFakeSystem &)> change; // to a tree that only administrators can change
  bool closed;                               // it still counts as one
};

// Besides the descriptors, where the system names the tree, its drive and what its folder holds.
TEST_F(InstallRunTest, WhatIsMadeInTheTreeItsDriveAndAComFileDecideToo) {
  constexpr std::uint8_t kObjectInheritOnly = 0x09;
  const TTreeFactCase cases[] = {
      {"users may modify what is made in the game folder",
       [](TFakeSystem &s) {
         s.folderSecurity[kGame].dacl.push_back({kUsers, true, kModify, kObjectInheritOnly});
       },
       false},
      {"users may modify what is made in a parent",
       [](TFakeSystem &s) {
         s.folderSecurity[L"D:\\Games"].dacl.push_back({kUsers, true, kModify, kObjectInheritOnly});
       },
       true},
      {"a genbhnhl.com beside the tools", [](TFakeSystem &s) { s.files[kGame + L"\\genbhnhl.com"] = {}; },
       false},
      {"users may modify the db.viv the script rebuilds",
       [](TFakeSystem &s) { s.fileSecurity[kGame + L"\\db\\db.viv"] = UsersMayModify(); }, false},
      {"users may modify a folder of the game's own",
       [](TFakeSystem &s) { s.folderSecurity[kGame + L"\\movies"] = UsersMayModify(); }, false},
      {"a USB disk", [](TFakeSystem &s) { s.drive->busType = 0x7; }, false},
      {"a network path", [](TFakeSystem &s) { s.finalPaths[kGame] = L"\\\\?\\UNC\\server\\NHL 09"; }, false},
  };
  for (const TTreeFactCase &c : cases) {
    TFakeSystem fresh = system;
    AdministratorsOnlyTree(fresh.folderSecurity);
    c.change(fresh);
    TFakeWindows quiet;
    RunOn(fresh, quiet);
    EXPECT_EQ(fresh.placed, Destinations()) << c.what;
    EXPECT_EQ(fresh.actors.at(kGame + L"\\db\\db.viv"),
              c.closed ? TFileActor::InstallerForAdministrators : TFileActor::Installer)
        << c.what;
  }
}

// A substituted drive S: for D:\Games: the folder checked is D:\Games\NHL 09, and so is the one written
// and started in, held as checked until the script has started.
TEST_F(InstallRunTest, TheFolderCheckedIsTheOneWrittenAndStartedInHeldUntilTheStart) {
  const std::wstring substituted = L"S:\\NHL 09";
  cestaEdit.SetText(substituted);
  system.directories.insert(substituted);
  system.finalPaths[substituted] = L"\\\\?\\" + kGame;
  AdministratorsOnlyTree(system.folderSecurity);
  int treesHeldAtThanks = -1;
  windows.onMessage = [&](const TMessage &) { treesHeldAtThanks = system.treesHeld; };
  Run();
  EXPECT_EQ(system.calls.front(), L"check who can change " + substituted);
  EXPECT_EQ(system.placed, Destinations());
  EXPECT_THAT(system.calls, testing::Contains(kStartAsUser));
  EXPECT_EQ(system.actors.at(kGame + L"\\db\\db.viv"), TFileActor::InstallerForAdministrators);
  EXPECT_EQ(system.treesHeldAtScriptStart, 1) << "the tree let go before the script started";
  EXPECT_EQ(treesHeldAtThanks, 0) << "the tree still held after the script started";
}

// The game's tree as the run finds it.
enum class TTree {
  kTrusted,       // only administrators can change it
  kOpen,          // Users may modify db, and so may the player
  kClosedFolder,  // Users may modify db, but the player may not create files in the game folder
  kUndeletableDb, // the player may write in db, but not delete the db.viv that is there
};

void Describe(TTree tree, TFakeSystem &system) {
  AdministratorsOnlyTree(system.folderSecurity);
  if (tree != TTree::kTrusted)
    system.folderSecurity[kGame + L"\\db"] = UsersMayModify();
  if (tree == TTree::kClosedFolder)
    system.closedFolders.insert(kGame);
  if (tree == TTree::kUndeletableDb)
    system.closedFiles.insert(kGame + L"\\db\\db.viv");
}

struct TRightsCase {
  const char *row;
  THostSystem host;
  TOwnToken token;
  TTree tree;
  bool declined = false;      // the elevation prompt is declined
  std::wstring workerStops{}; // the worker's report, when it stops before it is ready
  // The outcome: a report that stops the run before the first write, or who did what.
  const wchar_t *report = nullptr; // its start; nullptr: installed
  bool byWorker = false;           // the game folder's files and the script went through the worker
  TFileActor gameFiles = TFileActor::Installer; // else how this program made them
};

// Who writes each file and starts the script, or which report stops the run before anything is
// written, from the facts: Wine or Windows, this program's own token, the prompt, whether the tree is
// closed to all but administrators, and whether the player can write there.
TEST_F(InstallRunTest, WhoDoesEachStepByHostTokenPromptAndTree) {
  using enum TTree;
  using enum TOwnToken;
  constexpr auto kWine = THostSystem::kWine, kWindows = THostSystem::kWindows;
  constexpr auto kForAdministrators = TFileActor::InstallerForAdministrators;
  const wchar_t *const kFolderClosed = L"Unable to install \"D:\\Games\\NHL 09\": users other than";
  const wchar_t *const kDbClosed = L"Unable to install \"D:\\Games\\NHL 09\\db\\db.viv\": users other than";
  const wchar_t *const kNeedsAdministrator =
      L"Unable to install into \"D:\\Games\\NHL 09\": only administrators can change this folder, so the "
      L"installer needs an administrator's rights";
  const wchar_t *const kStartNormally = L"Unable to install into \"D:\\Games\\NHL 09\": users other than "
                                        L"administrators can change this folder, and the installer runs";
  const wchar_t *const kAsAdministrator =
      L"Unable to install into \"D:\\Games\\NHL 09\": the installer runs with an administrator's rights, "
      L"which must not write the add-ons' files in your Documents folder";
  const wchar_t *const kNoPlayer = L"Unable to install: the installer runs as the system's own account";
  const std::wstring kNoGame =
      L"Unable to install into \"D:\\Games\\NHL 09\": the installer's elevated part found no game";
  const TRightsCase cases[] = {
      // Under Wine every process has the same rights: no tree is closed, no worker starts.
      {"Wine, trusted", kWine, kElevatedWithLinkedToken, kTrusted},
      {"Wine, open", kWine, kLimited, kOpen},
      {"Wine, closed folder", kWine, kLimited, kClosedFolder},
      {"Wine, SYSTEM", kWine, kSystem, kTrusted},
      // The player's own token: only a closed tree takes the prompt.
      {"limited, closed tree", kWindows, kLimited, kTrusted, false, L"", nullptr, true},
      {"limited, closed tree, declined", kWindows, kLimited, kTrusted, true, L"", kNeedsAdministrator},
      {"limited, closed tree, the worker finds no game", kWindows, kLimited, kTrusted, false, kNoGame,
       kNoGame.c_str()},
      {"limited, open tree", kWindows, kLimited, kOpen},
      {"limited, open tree, declined", kWindows, kLimited, kOpen, true},
      {"limited, open tree, a folder the player cannot write", kWindows, kLimited, kClosedFolder, false, L"",
       kFolderClosed},
      {"limited, open tree, an undeletable db.viv", kWindows, kLimited, kUndeletableDb, false, L"",
       kDbClosed},
      // Started as administrator above the player's own token: the player's Documents are not its to
      // write, nor an open tree.
      {"elevated with a linked token, closed tree", kWindows, kElevatedWithLinkedToken, kTrusted, false, L"",
       kAsAdministrator},
      {"elevated with a linked token, open tree", kWindows, kElevatedWithLinkedToken, kOpen, false, L"",
       kStartNormally},
      {"UAC off, closed tree", kWindows, kFullWithoutLinkedToken, kTrusted, false, L"", nullptr, false,
       kForAdministrators},
      {"UAC off, open tree", kWindows, kFullWithoutLinkedToken, kOpen},
      {"SYSTEM, closed tree", kWindows, kSystem, kTrusted, false, L"", kNoPlayer},
      {"SYSTEM, open tree", kWindows, kSystem, kOpen, false, L"", kNoPlayer},
  };
  for (const TRightsCase &c : cases) {
    TFakeSystem fresh = system;
    fresh.ownToken = c.token;
    fresh.worker.declined = c.declined;
    fresh.worker.stops = c.workerStops;
    Describe(c.tree, fresh);
    TFakeWindows quiet;
    std::wstring failure;
    try {
      RunOn(fresh, quiet, c.host);
    } catch (const EFailure &e) {
      failure = e.Message();
    }
    EXPECT_EQ(fresh.worker.channelsOpen, 0) << c.row << ": the worker's channel left open";
    if (c.report) {
      EXPECT_TRUE(failure.starts_with(c.report)) << c.row << ": " << testing::PrintToString(failure);
      EXPECT_TRUE(failure.ends_with(L"Nothing was installed.")) << c.row;
      EXPECT_THAT(fresh.placed, IsEmpty()) << c.row << ": replaced before the report";
      EXPECT_EQ(fresh.openFiles, 0) << c.row << ": a temporary file left";
      EXPECT_THAT(quiet.messages, IsEmpty()) << c.row;
      continue;
    }
    EXPECT_EQ(failure, L"") << c.row;
    EXPECT_EQ(std::ranges::count(fresh.calls, L"start the worker"), c.byWorker ? 1 : 0) << c.row;
    if (c.byWorker) {
      EXPECT_THAT(fresh.worker.told, ElementsAre(TWorkerMessage{TWorkerMessageKind::kInstall, kGame},
                                                 TWorkerMessage{TWorkerMessageKind::kGo, L""}))
          << c.row;
      // This program's files are only the Documents ones, in place before the worker is told to go.
      const std::vector<std::wstring> all = Destinations();
      EXPECT_EQ(fresh.placed, std::vector<std::wstring>(all.begin() + 3, all.begin() + 5)) << c.row;
      EXPECT_EQ(fresh.worker.placedAtGo, 2u) << c.row;
      EXPECT_TRUE(std::ranges::none_of(
          fresh.calls, [](const std::wstring &call) { return call.starts_with(L"start D:"); }))
          << c.row << ": the script started by this program too";
    } else {
      EXPECT_EQ(fresh.placed, Destinations()) << c.row;
      for (const std::wstring &path : fresh.placed)
        EXPECT_EQ(fresh.actors.at(path), path.starts_with(kGame) ? c.gameFiles : TFileActor::Installer)
            << c.row << ": " << testing::PrintToString(path);
      EXPECT_THAT(fresh.calls, testing::Contains(kStartAsUser)) << c.row;
    }
    EXPECT_EQ(fresh.calls.back(), L"open url " + kUrl) << c.row;
    EXPECT_EQ(quiet.messages.size(), 1u) << c.row;
  }
}

// The installer goes on with the worker only while it answers as it should: one that ends without a
// word stops the run, and one that fails once told to go leaves this program's files in place.
TEST_F(InstallRunTest, AWorkerThatGoesOrFailsEndsTheRun) {
  AdministratorsOnlyTree(system.folderSecurity);
  system.ownToken = TOwnToken::kLimited;
  TFakeSystem silent = system;
  silent.worker.goesSilent = true;
  TFakeWindows quiet;
  try {
    RunOn(silent, quiet);
    ADD_FAILURE() << "a silent worker's run went on";
  } catch (const EFailure &failure) {
    EXPECT_EQ(failure.Message(),
              L"The installer's elevated part ended before it had finished. Nothing was installed.");
  }
  EXPECT_THAT(silent.placed, IsEmpty());
  EXPECT_EQ(silent.openFiles, 0);

  TFakeSystem failing = system;
  failing.worker.fails = L"Unable to create file \"D:\\Games\\NHL 09\\gfxpak.exe\": Sharing violation.";
  try {
    RunOn(failing, quiet);
    ADD_FAILURE() << "a failed worker's run went on";
  } catch (const EFailure &failure) {
    EXPECT_EQ(failure.Message(), failing.worker.fails) << "a partial install reported as nothing installed";
  }
  EXPECT_EQ(failing.placed.size(), 2u) << "this program's files";
  EXPECT_TRUE(std::ranges::none_of(failing.calls,
                                   [](const std::wstring &call) { return call.starts_with(L"open url"); }));
}

// The old game runs virtualized under Program Files: copies of the package's files in the player's
// VirtualStore would hide the new ones. One box names them after the thanks; nothing is deleted.
TEST_F(InstallRunTest, CopiesInThePlayersVirtualStoreAreNamedOnWindowsOnly) {
  const std::wstring store = system.localAppData + L"VirtualStore\\Games\\NHL 09\\";
  const std::vector<std::wstring> copies = {
      store + L"db\\db.viv", store + L"IMPBIG.EXE", store + L"nhl2009.exe",
      system.localAppData + L"VirtualStore\\Users\\u\\Documents\\\\NHL09\\exhibition.exh"};
  for (const std::wstring &copy : copies)
    system.files[copy] = BytesOf("an old copy");
  for (const THostSystem host : {THostSystem::kWindows, THostSystem::kWine}) {
    TFakeSystem fresh = system;
    TFakeWindows boxes;
    RunOn(fresh, boxes, host);
    if (host == THostSystem::kWine) {
      EXPECT_EQ(fresh.virtualStoreLooks, 0) << "looked for under Wine";
      EXPECT_EQ(boxes.messages.size(), 1u);
      continue;
    }
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].caption, L"Thank you");
    EXPECT_EQ(boxes.messages[1].text,
              L"Windows keeps older copies of these add-on files for the game, and the game would use them "
              L"instead of the new ones:\r\n\r\n" +
                  store + L"db\\db.viv\r\n" + store +
                  L"IMPBIG.EXE\r\n\r\nPlease delete these files (they are in your own AppData folder), then "
                  L"start the game.");
    for (const std::wstring &copy : copies)
      EXPECT_TRUE(fresh.files.contains(copy)) << "deleted";
    EXPECT_TRUE(fresh.calls.back().starts_with(L"open url")) << "the page did not open";
  }
  // None there: no box.
  for (const std::wstring &copy : copies)
    system.files.erase(copy);
  Run();
  EXPECT_EQ(windows.messages.size(), 1u);
}

TEST(VirtualStorePathOf, MirrorsThePathBelowItsDrive) {
  const std::wstring local = L"C:\\Users\\u\\AppData\\Local\\";
  const struct {
    std::wstring path, copy;
  } cases[] = {
      {L"C:\\Program Files (x86)\\EA Sports\\NHL 09\\db\\db.viv",
       local + L"VirtualStore\\Program Files (x86)\\EA Sports\\NHL 09\\db\\db.viv"},
      {L"d:\\Games\\NHL 09\\IMPBIG.EXE", local + L"VirtualStore\\Games\\NHL 09\\IMPBIG.EXE"},
      {L"\\\\server\\share\\NHL 09\\IMPBIG.EXE", L""},
      {L"NHL 09\\IMPBIG.EXE", L""},
      {L"C:\\", L""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(VirtualStorePathOf(local, c.path), c.copy) << testing::PrintToString(c.path);
  EXPECT_EQ(VirtualStorePathOf(L"", L"C:\\Games\\x"), L"");
}

TEST_F(InstallRunTest, ASecondRunWritesTheSameBytes) {
  Run();
  const auto first = system.files;
  Run();
  EXPECT_EQ(system.files, first);
  EXPECT_EQ(windows.messages.size(), 2u);
}

TEST_F(InstallRunTest, AMissingOrEmptyFolderIsReportedAndNothingIsWritten) {
  for (const std::wstring folder : {L"D:\\Nowhere", L""}) {
    TFakeSystem fresh = system;
    cestaEdit.SetText(folder);
    RunOn(fresh, windows);
    EXPECT_THAT(fresh.calls, IsEmpty()) << folder;
  }
  EXPECT_THAT(windows.messages, ElementsAre(TMessage{L"Warging", L"Directory D:\\Nowhere not exist!"},
                                            TMessage{L"Warging", L"Directory  not exist!"}));
  EXPECT_THAT(windows.owners, ElementsAre(&owner, &owner));
}

TEST_F(InstallRunTest, AFolderEndingInASeparatorStillWorks) {
  cestaEdit.SetText(kGame + L"\\");
  system.directories.insert(kGame + L"\\");
  system.directories.insert(kGame + L"\\\\db");
  Run();
  EXPECT_TRUE(system.files.contains(kGame + L"\\\\db\\db.viv"));
  EXPECT_TRUE(system.files.contains(kGame + L"\\\\IMPBIG.EXE"));
  EXPECT_EQ(windows.messages.size(), 1u);
}

// The payloads' temporary copies would fill the game's drive: the run stops before its first write,
// after the checks of whose rights write where, and the player is told how much room it needs.
TEST_F(InstallRunTest, NoRoomOnTheGamesDriveStopsTheRunBeforeAnyWrite) {
  std::uint64_t gameBytes = 0;
  for (const wchar_t *name : {L"ADDON_INSTALLER23", L"BHIMPORT23", L"DB", L"GENBHNHL", L"GFXPAK", L"IMPBIG"})
    gameBytes += system.payloads.at(name).size();
  gameBytes += 2; // a byte for each of the two folders' listings, on a volume that counts in bytes
  system.freeOnVolume = {{L"D:\\", gameBytes - 1}};
  try {
    Run();
    ADD_FAILURE() << "no failure";
  } catch (const EFailure &failure) {
    EXPECT_EQ(failure.Message(), L"Unable to install into \"" + kGame + L"\\\": the add-ons need " +
                                     DecimalText(gameBytes) + L" bytes on drive D:\\, and " +
                                     DecimalText(gameBytes - 1) +
                                     L" bytes are free there. Please make room on that drive, then start "
                                     L"the installer again. Nothing was installed.");
  }
  EXPECT_THAT(Writes(system), IsEmpty());
  EXPECT_THAT(system.placed, IsEmpty());
  EXPECT_EQ(system.calls.back(), L"lock " + kGame) << "after the rights' checks and the folder's lock";
  EXPECT_THAT(windows.messages, IsEmpty());
}

struct TRunStepCase {
  std::string row;
  std::function<void(TFakeSystem &, TFakeTextField &)> arrange;
  std::wstring report;  // the warning's or the failure report's text
  std::size_t replaced; // files 1 to this one hold their new bytes, the others their old ones
  int exitCode;         // of the same run started by a launcher
  bool folderFromCommandLine = false;
};

const std::wstring kNothingInstalled = L" Nothing was installed.";

// The game folder at D:\ of that many characters, with its db folder, holding the game.
void GameFolderOfLength(TFakeSystem &system, TFakeTextField &folder, std::size_t length) {
  const std::wstring game = L"D:\\" + std::wstring(length - 3, L'a');
  system.directories.insert({game, game + L"\\db"});
  folder.SetText(game);
}

// to: the catalogue's destinations.
std::vector<TRunStepCase> RunStepCases(const std::vector<std::wstring> &to) {
  const std::wstring game = kGame;
  std::vector<TRunStepCase> cases = {
      {"no such folder", [](TFakeSystem &s, TFakeTextField &) { s.directories.erase(kGame); },
       L"Directory " + game + L" not exist!", 0, 7},
      {"a command line's folder without the game", [](TFakeSystem &, TFakeTextField &) {},
       L"Directory " + game + L" does not hold the game (nhl2009.exe)." + kNothingInstalled, 0, 7, true},
      {"a relative folder that exists from the current one",
       [](TFakeSystem &s, TFakeTextField &f) {
         s.directories.insert({L"..\\games\\NHL 09", L"..\\games\\NHL 09\\db"});
         f.SetText(L"..\\games\\NHL 09");
       },
       L"Unable to install into \"..\\games\\NHL 09\": the game folder must be given in full, from its "
       L"drive, "
       L"such as C:\\Games\\NHL 09." +
           kNothingInstalled,
       0, 7},
      {"a drive's current folder",
       [](TFakeSystem &s, TFakeTextField &f) {
         s.directories.insert(L"D:");
         f.SetText(L"D:");
       },
       L"Unable to install into \"D:\": the game folder must be given in full, from its drive, such as "
       L"C:\\Games\\NHL 09." +
           kNothingInstalled,
       0, 7},
      {"a folder typed with a trailing dot",
       [](TFakeSystem &s, TFakeTextField &f) {
         s.directories.insert({kGame + L".", kGame + L".\\db"});
         f.SetText(kGame + L".");
       },
       L"Unable to install into \"" + game +
           L".\": the name \"NHL 09.\" ends in a space or a dot, which "
           L"Windows drops from a folder's name, so the path does not name the folder as it was typed." +
           kNothingInstalled,
       0, 7},
      {"a game folder one past the script's limit",
       [](TFakeSystem &s, TFakeTextField &f) { GameFolderOfLength(s, f, kLongestGameFolder + 1); },
       L"Unable to install into \"D:\\" + std::wstring(kLongestGameFolder - 2, L'a') +
           L"\": its path is 249 characters long, and the import script can run only in a folder of at most "
           L"248. Please move the game to a folder with a shorter path, then start the installer again." +
           kNothingInstalled,
       0, 7},
      {"no room", [](TFakeSystem &s, TFakeTextField &) { s.freeOnVolume[L"C:\\"] = 10; },
       L"Unable to install into \"" + kDocs + L"\\NHL09\\\": the add-ons need " +
           DecimalText(1 + std::string("payload of EXHIBITION").size() +
                       std::string("payload of EXHIBITION.EXHA").size()) +
           L" bytes on drive C:\\, and 10 bytes are free there. Please make room on that drive, then start "
           L"the "
           L"installer again." +
           kNothingInstalled,
       0, 7},
      {"no db folder", [](TFakeSystem &s, TFakeTextField &) { s.directories.erase(kGame + L"\\db"); },
       L"Unable to create file \"" + to[2] +
           L"\": The system cannot find the path specified. The folder chosen has no db folder: is it the "
           L"game's folder?" +
           kNothingInstalled,
       0, 7},
      {"no Documents\\NHL09",
       [](TFakeSystem &s, TFakeTextField &) { s.directories.erase(kDocs + L"\\NHL09"); },
       L"Unable to create file \"" + to[3] +
           L"\": The system cannot find the path specified. The game makes its NHL09 folder in Documents "
           L"when "
           L"it first starts: please start the game once, then start the installer again." +
           kNothingInstalled,
       0, 7},
      {"no Documents folder", [](TFakeSystem &s, TFakeTextField &) { s.documents = L""; },
       L"Unable to find the Documents folder" + kNothingInstalled, 0, 7},
      {"the script held by the console of a run before",
       [path = to[1]](TFakeSystem &s, TFakeTextField &) { s.inUse.insert(path); },
       L"Unable to create file \"" + to[1] +
           L"\": Sharing violation. The game or another program is using this file: please close the game, "
           L"then start the installer again." +
           kNothingInstalled,
       0, 7},
      {"a missing resource", [](TFakeSystem &s, TFakeTextField &) { s.payloads.erase(L"GFXPAK"); },
       L"Resource \"GFXPAK\" not found" + kNothingInstalled, 0, 7},
      {"the rename of file 1", [path = to[0]](TFakeSystem &s, TFakeTextField &) { s.failPlace.insert(path); },
       L"Unable to create file \"" + to[0] + L"\": rename failed" + kNothingInstalled, 0, 7},
      {"the rename of file 3", [path = to[2]](TFakeSystem &s, TFakeTextField &) { s.failPlace.insert(path); },
       L"Unable to create file \"" + to[2] + L"\": rename failed", 2, 4},
      {"the game started before the rename of file 8",
       [path = to[7]](TFakeSystem &s, TFakeTextField &) { s.inUseWhenPlaced.insert(path); },
       L"Unable to create file \"" + to[7] +
           L"\": Sharing violation. The game or another program is using this file: please close the game, "
           L"then start the installer again.",
       7, 4},
  };
  const struct {
    const char *name;
    std::set<std::wstring> TFakeSystem::*failing;
    const wchar_t *reason;
  } steps[] = {{"create", &TFakeSystem::failCreate, L"create failed"},
               {"write", &TFakeSystem::failWrite, L"write failed"},
               {"flush", &TFakeSystem::failFlush, L"flush failed"}};
  for (const auto &step : steps)
    for (const std::size_t k : {0u, 2u, 7u})
      cases.push_back({std::string("the ") + step.name + " of file " + std::to_string(k + 1),
                       [path = to[k], failing = step.failing](TFakeSystem &s, TFakeTextField &) {
                         (s.*failing).insert(path);
                       },
                       L"Unable to create file \"" + to[k] + L"\": " + step.reason + kNothingInstalled, 0,
                       7});
  return cases;
}

// Every way a run can stop or fail, with the player's old files in place: what each destination holds
// afterwards, the report, and the exit code a launcher gets. Until the first file is put in place,
// nothing is replaced and no temporary file stays.
TEST_F(InstallRunTest, AFailureBeforeTheFirstFileIsInPlaceReplacesNothing) {
  const std::vector<std::wstring> destinations = Destinations();
  for (const std::wstring &path : destinations)
    system.files[path] = BytesOf("old");
  system.files[kGame + L"\\nhl2009.exe"] = {};
  for (const TRunStepCase &c : RunStepCases(destinations)) {
    TFakeSystem broken = system;
    TFakeTextField folder(kGame);
    c.arrange(broken, folder);
    if (c.folderFromCommandLine)
      broken.files.erase(kGame + L"\\nhl2009.exe");
    TFakeSystem launched = broken;
    TFakeWindows boxes, quiet;
    std::wstring report;
    try {
      RunInstall({folder, filesList, startEdit, &owner, [] {}, false, c.folderFromCommandLine}, broken, boxes,
                 kUrl, THostSystem::kWindows, log);
    } catch (const EFailure &failure) {
      report = failure.Message();
    }
    if (!boxes.messages.empty())
      report = boxes.messages.front().text;
    EXPECT_EQ(report, c.report) << c.row;
    for (std::size_t i = 0; i < destinations.size(); ++i)
      EXPECT_EQ(broken.files.at(destinations[i]) == BytesOf("old"), i >= c.replaced)
          << c.row << ": file " << i + 1;
    EXPECT_EQ(broken.openFiles, 0) << c.row << ": a temporary file left";
    EXPECT_EQ(broken.placedUnflushed, 0) << c.row;
    EXPECT_EQ(broken.stepsOffWorker, 0) << c.row;
    if (c.exitCode == 7) {
      EXPECT_TRUE(log.Reason().ends_with(kNothingInstalled))
          << c.row << ": " << testing::PrintToString(log.Reason());
      EXPECT_EQ(std::count_if(broken.calls.begin(), broken.calls.end(),
                              [](const std::wstring &call) {
                                return call.starts_with(L"cd ") || call.starts_with(L"start ") ||
                                       call.starts_with(L"open url");
                              }),
                0)
          << c.row << ": the run went on after the stop";
    }
    if (report.starts_with(L"Unable to install into") || report.starts_with(L"Directory ")) {
      EXPECT_THAT(Writes(broken), IsEmpty()) << c.row << ": a file was started before a check";
    }

    log = {};
    const TRunOutcome outcome =
        RunUnattended({folder, filesList, startEdit, &owner, [] {}, true, c.folderFromCommandLine}, launched,
                      quiet, THostSystem::kWindows, log);
    EXPECT_EQ(ExitCodeOf(outcome), c.exitCode) << c.row;
    EXPECT_EQ(launched.files, broken.files) << c.row << ": a launcher's run left other files";
    if (c.exitCode != 0) {
      EXPECT_TRUE(log.Reason().starts_with(c.report))
          << c.row << ": " << testing::PrintToString(log.Reason());
    }
    log = {};
  }
}

// The longest folder the script can run in is one the run installs into and starts the script in.
TEST_F(InstallRunTest, AGameFolderAtTheScriptsLimitIsInstalledInto) {
  GameFolderOfLength(system, cestaEdit, kLongestGameFolder);
  Run();
  const std::wstring game = cestaEdit.Text();
  EXPECT_EQ(system.placed.size(), 8u);
  EXPECT_TRUE(system.files.contains(game + L"\\db\\db.viv"));
  EXPECT_EQ(system.currentDirectory, game);
  EXPECT_THAT(windows.messages,
              ElementsAre(TMessage{L"Thank you", L"Thanks for Addons install - Zarnik Addons"}));
}

TEST_F(InstallRunTest, AFileWhoseBytesAreNotTheRecordedOnesReplacesNoFileAtAll) {
  const wchar_t *const names[] = {L"addon_installer23.bat", L"db.viv", L"IMPBIG.EXE"};
  const std::size_t files[] = {0, 2, 7};
  for (std::size_t i = 0; i < std::size(files); ++i) {
    const std::size_t k = files[i];
    TFakeSystem broken = system;
    broken.damaged.insert(kResources[k]);
    TFakeWindows quiet;
    const std::string where = "damaged file " + std::to_string(k + 1);
    try {
      RunOn(broken, quiet);
      ADD_FAILURE() << where << ": no failure";
    } catch (const EFailure &failure) {
      EXPECT_EQ(failure.Message(), L"The installer is damaged: its copy of \"" + std::wstring(names[i]) +
                                       L"\" is not the package's file. Please download the installer again. "
                                       L"Nothing was installed.")
          << where;
    }
    EXPECT_THAT(broken.placed, IsEmpty())
        << where << ": files before it passed their checks, yet none may go";
    EXPECT_EQ(broken.openFiles, 0) << where << ": a temporary file left";
    EXPECT_THAT(quiet.messages, IsEmpty()) << where;
    EXPECT_EQ(std::count_if(broken.calls.begin(), broken.calls.end(),
                            [](const std::wstring &call) {
                              return call.starts_with(L"start ") || call.starts_with(L"open url");
                            }),
              0)
        << where << ": the script or the page after a damaged install";
  }
}

// The installer's own file gone (a share or stick) or its path re-pointed: what was read may be
// anything, so no file is replaced, however far the copy got.
TEST_F(InstallRunTest, APayloadTheInstallerCannotReadReplacesNoFileAtAll) {
  const struct {
    const char *how;
    std::set<std::wstring> TFakeSystem::*failing;
    const wchar_t *reason;
  } ways[] = {{"opened", &TFakeSystem::unopenable, L"re-pointed"},
              {"read", &TFakeSystem::unreadable, L"drive gone"}};
  for (const auto &way : ways)
    for (const std::size_t k : {0u, 2u, 7u}) {
      TFakeSystem broken = system;
      (broken.*way.failing).insert(kResources[k]);
      TFakeWindows quiet;
      const std::string where = std::string(way.how) + " file " + std::to_string(k + 1);
      try {
        RunOn(broken, quiet);
        ADD_FAILURE() << where << ": no failure";
      } catch (const EFailure &failure) {
        EXPECT_EQ(failure.Message(), L"Unable to read resource \"" + std::wstring(kResources[k]) + L"\": " +
                                         way.reason + L" Nothing was installed.")
            << where;
      }
      EXPECT_THAT(broken.placed, IsEmpty()) << where;
      EXPECT_EQ(broken.openFiles, 0) << where << ": a temporary file left";
      EXPECT_THAT(quiet.messages, IsEmpty()) << where;
    }
}

TEST_F(InstallRunTest, EveryPlacedFileWasCheckedAndADamagedFileBeforeAnotherFailureWins) {
  // Healthy run: all eight checked.
  Run();
  EXPECT_EQ(system.digestsChecked, 8);

  // File 2 damaged, file 6 cannot be created: the damage is reported and nothing is replaced.
  const std::vector<std::wstring> destinations = Destinations();
  TFakeSystem broken = system;
  broken.files.clear();
  broken.placed.clear();
  broken.damaged.insert(L"BHIMPORT23");
  broken.failCreate.insert(destinations[5]);
  TFakeWindows quiet;
  EXPECT_THROW(RunOn(broken, quiet), EFailure);
  EXPECT_THAT(broken.placed, IsEmpty());
  EXPECT_EQ(broken.openFiles, 0);
}

TEST_F(InstallRunTest, TheFirstFileToFailInCatalogueOrderIsTheOneReported) {
  // The later file fails at an earlier step: a run that wrote file by file would never reach it.
  const std::vector<std::wstring> destinations = Destinations();
  system.failFlush.insert(destinations[1]);
  system.failWrite.insert(destinations[4]);
  system.failCreate.insert(destinations[6]);
  try {
    Run();
    ADD_FAILURE() << "no failure";
  } catch (const EFailure &failure) {
    EXPECT_EQ(failure.Message(),
              L"Unable to create file \"" + destinations[1] + L"\": flush failed Nothing was installed.");
  }
  EXPECT_THAT(system.placed, IsEmpty());
  EXPECT_EQ(system.openFiles, 0);
}

// The window holds a log-off only while files are written, not while the thank-you box waits.
TEST_F(InstallRunTest, TheFormIsToldOnceTheLastFileIsInPlaceBeforeTheLaunchAndTheThanks) {
  std::vector<std::size_t> placedWhenTold;
  std::size_t callsWhenTold = 0;
  RunInstall({cestaEdit, filesList, startEdit, &owner,
              [&] {
                placedWhenTold.push_back(system.placed.size());
                callsWhenTold = system.calls.size();
                EXPECT_THAT(windows.messages, IsEmpty()) << "told after the thank-you box";
              }},
             system, windows, kUrl, THostSystem::kWindows, log);
  EXPECT_THAT(placedWhenTold, ElementsAre(8u));
  EXPECT_EQ(system.calls.at(callsWhenTold), L"cd " + kGame)
      << "not told between the last file and the launch";
}

TEST_F(InstallRunTest, AFolderThatVanishesDuringTheRunStopsBeforeTheLaunch) {
  windows.onProcessMessages = [&] {
    if (system.files.size() == 8) // the user renames the folder after the last file
      system.directories.erase(kGame);
  };
  Run();
  EXPECT_EQ(system.files.size(), 8u);
  EXPECT_THAT(windows.messages, ElementsAre(TMessage{L"Warging", L"Directory " + kGame + L" not exist!"}));
  EXPECT_EQ(system.currentDirectory, L"C:\\start");
}

TEST_F(InstallRunTest, LargeFilesAreCopiedWholeWhileTheWindowKeepsAnswering) {
  TBytes large(5 * (1 << 20) + 123);
  for (std::size_t i = 0; i < large.size(); ++i)
    large[i] = static_cast<std::byte>(i * 7);
  system.payloads[L"DB"] = large;
  Run();
  EXPECT_EQ(system.files.at(kGame + L"\\db\\db.viv"), large);
  EXPECT_GE(windows.processMessagesCalls, 8 + 5);
}

TEST_F(InstallRunTest, TheWindowKeepsAnsweringWhileEachFileGoesToTheDisk) {
  int answeredWhileCommitting = 0;
  windows.onProcessMessages = [&] { answeredWhileCommitting += system.committing; };
  Run();
  EXPECT_EQ(answeredWhileCommitting, 8);
}

} // namespace
