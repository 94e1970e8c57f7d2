#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/windows/win32_application.h"
#include "platform/win32/windows/win32_message_loop.h"
#include "tests/win32/system_services/test_support.h"

namespace {
// cmd runs the script in its own console window; give it time to start.
constexpr DWORD kProcessStartTimeoutMs = 20000;

std::wstring SystemFolder() {
  wchar_t buffer[MAX_PATH];
  return std::wstring(buffer, GetSystemDirectoryW(buffer, MAX_PATH));
}

// The folders' names are ASCII, as cmd's output is in the console's code page.
std::string Narrow(const std::wstring &text) { return std::string(text.begin(), text.end()); }

class TShellTest : public testing::Test {
protected:
  TScratchFolder folder_;
  TCurrentDirectoryKeeper keeper_;
  TWin32SystemServices system_;
};

// The two ways the install starts the import script.
struct TStartCase {
  const char *label;
  void (*start)(TSystemServices &system, const std::wstring &folder, const std::wstring &script);
};

void PrintTo(const TStartCase &c, std::ostream *os) { *os << c.label; }

class TScriptStartTest : public TShellTest, public testing::WithParamInterface<TStartCase> {};

struct TScriptCase {
  const char *label;
  const wchar_t *folder; // the game folder, in the scratch folder
  const wchar_t *name;
};

// The script is given by its full path and writes by a relative one: it must run in the game folder,
// whatever the current directory, and see none of this program's own environment.
TEST_P(TScriptStartTest, RunsTheScriptInTheGameFolderWithTheSystemsEnvironment) {
  // "\u20ac" (euro) is 0x80 in code page 1252; "(x86)" ends a quoted command of cmd's unless it is
  // quoted again.
  const TScriptCase cases[] = {{"plain", L"NHL09", L"BHimport23.bat"},
                               {"with a blank", L"NHL 09", L"import script.bat"},
                               {"with a euro", L"NHL \u20ac", L"import \u20ac.bat"},
                               {"under Program Files (x86)", L"Program Files (x86)", L"BHimport23.bat"}};
  ASSERT_TRUE(SetEnvironmentVariableW(L"IZ_USER_SETTING", L"1"));
  for (const TScriptCase &c : cases) {
    const std::wstring game = folder_ / c.folder;
    ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr)) << c.label;
    WriteBytes(game + L"\\" + c.name,
               "@if defined IZ_USER_SETTING (echo inherited> ran.txt) else (echo system> ran.txt)\r\n");
    GetParam().start(system_, game, game + L"\\" + c.name);
    EXPECT_TRUE(WaitForFile(game + L"\\ran.txt", kProcessStartTimeoutMs)) << c.label;
    EXPECT_EQ(ReadBytes(game + L"\\ran.txt"), "system\r\n") << c.label;
  }
  SetEnvironmentVariableW(L"IZ_USER_SETTING", nullptr);
}

// The install starts the script on a worker thread, which has no COM apartment of its own, while
// the window answers; the window's thread can enter its apartment afterwards as before.
TEST_P(TScriptStartTest, StartsTheScriptFromAWorkerWhileTheWindowAnswers) {
  WriteBytes(folder_ / L"BHimport23.bat", "@echo ran> ran.txt\r\n");
  const HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  DWORD_PTR result = 0;
  bool answered = false;
  const TJob startScript = [&] {
    GetParam().start(system_, folder_.Path(), folder_ / L"BHimport23.bat");
    // Another program asks the window something before the job ends.
    answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
  };
  const auto failures = system_.RunOnWorkers(std::span(&startScript, 1), [] { ProcessPendingMessages(); });
  DestroyWindow(window);
  EXPECT_FALSE(failures.at(0));
  EXPECT_TRUE(answered);
  EXPECT_TRUE(WaitForFile(folder_ / L"ran.txt", kProcessStartTimeoutMs));
  EnsureComApartment(); // as the folder picker does later
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE)
      << "no apartment on the window's thread";
  CoUninitialize();
}

INSTANTIATE_TEST_SUITE_P(Ways, TScriptStartTest,
                         testing::Values(TStartCase{
                             "ByCmd",
                             [](TSystemServices &system, const std::wstring &folder,
                                const std::wstring &script) { system.StartScript(folder, script); }}),
                         [](const auto &info) { return std::string(info.param.label); });

// cmd expands "%...%" in its command line, and "!...!" too where the user turned delayed expansion on:
// the folder's path must reach neither. The script sees PATH cut to the system's own folders.
TEST_F(TShellTest, TheScriptRunsByItsNameWithOnlyTheSystemsFoldersInPath) {
  HKEY created = nullptr;
  const bool delayedExpansionSet =
      RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Command Processor", 0, nullptr, 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &created, nullptr) == ERROR_SUCCESS;
  const TUniqueKey commandProcessor(created);
  DWORD on = 1, oldValue = 0, size = sizeof oldValue;
  const bool hadValue =
      delayedExpansionSet && RegQueryValueExW(created, L"DelayedExpansion", nullptr, nullptr,
                                              reinterpret_cast<BYTE *>(&oldValue), &size) == ERROR_SUCCESS;
  if (delayedExpansionSet)
    RegSetValueExW(created, L"DelayedExpansion", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&on),
                   sizeof on);
  wchar_t windows[MAX_PATH];
  const std::wstring windowsFolder(windows, GetSystemWindowsDirectoryW(windows, MAX_PATH));
  const std::string expectedPath =
      Narrow(SystemFolder() + L";" + windowsFolder + L";" + SystemFolder() + L"\\Wbem");
  for (const wchar_t *name : {L"NHL %PATH% 09", L"NHL !PATH! 09", L"NHL 100%"}) {
    const std::wstring game = folder_ / name;
    ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr));
    WriteBytes(game + L"\\BHimport23.bat", "@echo %PATH%> path.txt\r\n");
    system_.StartScript(game, game + L"\\BHimport23.bat");
    EXPECT_TRUE(WaitForFile(game + L"\\path.txt", kProcessStartTimeoutMs)) << Narrow(name);
    EXPECT_EQ(ReadBytes(game + L"\\path.txt"), expectedPath + "\r\n") << Narrow(name);
  }
  if (hadValue)
    RegSetValueExW(created, L"DelayedExpansion", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&oldValue),
                   sizeof oldValue);
  else if (delayedExpansionSet)
    RegDeleteValueW(created, L"DelayedExpansion");
}

// Unattended, the script runs with no console window, its input at its end so that its closing pause
// returns at once, and its output comes line by line in the console's code page, converted; the call
// returns once the script and what it started have ended.
TEST_F(TShellTest, AnUnattendedScriptEndsAtItsPauseAndGivesItsOutputLineByLine) {
  WriteBytes(folder_ / L"BHimport23.bat", "@echo first\r\n@echo second  \r\n@echo ran> ran.txt\r\n@pause\r\n"
                                          "@echo after the pause\r\n");
  std::vector<std::wstring> lines;
  bool started = false;
  TScriptRun run;
  run.output = [&](const std::wstring &line) {
    EXPECT_TRUE(started) << "a line before the start was told";
    lines.push_back(line);
  };
  run.started = [&] { started = true; };
  const DWORD before = GetTickCount();
  system_.StartScript(folder_.Path(), folder_ / L"BHimport23.bat", run);
  EXPECT_LT(GetTickCount() - before, kProcessStartTimeoutMs) << "the pause waited";
  EXPECT_TRUE(started);
  EXPECT_EQ(ReadBytes(folder_ / L"ran.txt"), "ran\r\n") << "returned before the script had ended";
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], L"first");
  EXPECT_EQ(lines[1], L"second  ");
  // The pause's prompt has no line end of its own: the next line follows it.
  EXPECT_TRUE(lines.back().ends_with(L"after the pause")) << testing::PrintToString(lines.back());
}

// The game folder is held by one run at a time: a second lock is refused while the first lives, and
// the lock file goes with the last handle.
TEST_F(TShellTest, AGameFolderIsHeldByOneRunAtATime) {
  {
    const std::unique_ptr<TFolderLock> lock = system_.LockGameFolder(folder_.Path());
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->Inheritable());
    EXPECT_THROW(system_.LockGameFolder(folder_.Path()), EFolderBusy);
  }
  EXPECT_EQ(GetFileAttributesW((folder_ / L"InstallZarnik.lock").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the lock file stayed";
  EXPECT_NO_THROW(system_.LockGameFolder(folder_.Path()));
  EXPECT_THROW(system_.LockGameFolder(folder_ / L"no such folder"), EFailure);
}

// The script's cmd inherits the lock: the folder stays held until the script has ended, also after
// the lock's own handle has closed.
TEST_F(TShellTest, TheScriptHoldsTheFolderUntilItEnds) {
  WriteBytes(folder_ / L"BHimport23.bat", "@ping -n 3 127.0.0.1 > nul\r\n@echo done> done.txt\r\n");
  {
    const std::unique_ptr<TFolderLock> lock = system_.LockGameFolder(folder_.Path());
    TScriptRun run;
    run.lock = lock.get();
    system_.StartScript(folder_.Path(), folder_ / L"BHimport23.bat", run);
  }
  EXPECT_THROW(system_.LockGameFolder(folder_.Path()), EFolderBusy) << "the script does not hold the folder";
  EXPECT_TRUE(WaitForFile(folder_ / L"done.txt", kProcessStartTimeoutMs));
  bool freed = false;
  for (int i = 0; i < 100 && !freed; ++i) {
    try {
      system_.LockGameFolder(folder_.Path());
      freed = true;
    } catch (const EFolderBusy &) {
      Sleep(100);
    }
  }
  EXPECT_TRUE(freed) << "the folder stayed held after the script";
}

// The log's file: a new one never replaces what is there, a chosen one is made or emptied, and each
// line is in the file once appended.
TEST_F(TShellTest, TheLogsFileIsNewOrEmptiedAndHoldsEachLineAtOnce) {
  const std::wstring path = folder_ / L"run.log";
  WriteBytes(path, "the player's");
  EXPECT_THROW(system_.OpenLogFile(path, true), EFailure);
  EXPECT_EQ(ReadBytes(path), "the player's");
  {
    const std::unique_ptr<TAppendFile> log = system_.OpenLogFile(path, false);
    EXPECT_EQ(ReadBytes(path), "");
    const std::string line = "a line\r\n";
    log->Append(std::as_bytes(std::span(line.data(), line.size())));
    EXPECT_EQ(ReadBytes(path), line) << "read while the log is open";
  }
  EXPECT_TRUE(system_.FileIdentity(path));
  EXPECT_EQ(system_.FileIdentity(path), system_.FileIdentity(folder_ / L"." + L"\\run.log"));
  EXPECT_NE(system_.FileIdentity(path), system_.FileIdentity(folder_.Path()));
  EXPECT_FALSE(system_.FileIdentity(folder_ / L"none.log"));
}

// A URL scheme of the test's own, whose handler writes the address it receives to a file.
class TUrlHandlerTest : public TShellTest {
protected:
  void SetUp() override {
    HKEY created = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kClasses + L"\\shell\\open\\command").c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &created, nullptr) != ERROR_SUCCESS)
      GTEST_SKIP() << "registering a URL scheme needs administrator rights";
    const TUniqueKey command(created);
    // The first start makes a folder and writes the address; any later one finds the folder and
    // writes elsewhere, so that two starts at once do not overwrite each other.
    const std::wstring line = L"\"" + SystemFolder() + L"\\cmd.exe\" /c mkdir \"" + (folder_ / L"opened") +
                              L"\" 2>nul & if errorlevel 1 (echo %1>\"" + again_ + L"\") else (echo %1>\"" +
                              received_ + L"\")";
    RegSetValueExW(command.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(line.c_str()),
                   static_cast<DWORD>((line.size() + 1) * sizeof(wchar_t)));
    HKEY scheme = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClasses.c_str(), 0, KEY_SET_VALUE, &scheme);
    const TUniqueKey schemeKey(scheme);
    RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE *>(L""), sizeof(wchar_t));
  }
  void TearDown() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClasses.c_str()); }

  // What the handler received first, once a second start would have had time to follow.
  std::string Received() {
    if (!WaitForFile(received_, kProcessStartTimeoutMs))
      return "";
    Sleep(kSecondStartMs);
    return ReadBytes(received_);
  }
  bool OpenedAgain() const { return GetFileAttributesW(again_.c_str()) != INVALID_FILE_ATTRIBUTES; }

  static constexpr DWORD kSecondStartMs = 2000;
  const std::wstring kClasses = L"SOFTWARE\\Classes\\izsystest";
  const std::wstring received_ = folder_ / L"url.txt";
  const std::wstring again_ = folder_ / L"again.txt";
  TComApartment apartment_; // as the program enters one at its first COM use
};

struct TUrlCase {
  const char *label;
  void (*open)(const std::wstring &url);
};

void PrintTo(const TUrlCase &c, std::ostream *os) { *os << c.label; }

class TOpenUrlTest : public TUrlHandlerTest, public testing::WithParamInterface<TUrlCase> {};

TEST_P(TOpenUrlTest, HandsTheAddressToItsHandlerOnce) {
  GetParam().open(L"izsystest://example.org/ZarnikAddons");
  EXPECT_EQ(Received(), "izsystest://example.org/ZarnikAddons\r\n");
  EXPECT_FALSE(OpenedAgain()) << "the page opened twice";
}

INSTANTIATE_TEST_SUITE_P(Paths, TOpenUrlTest,
                         testing::Values(TUrlCase{
                             "AsThePlayer",
                             [](const std::wstring &url) { TWin32SystemServices().OpenUrl(url); }}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
