#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "win32_application.h"
#include "win32_desktop_shell.h"
#include "win32_handles.h"
#include "win32_message_loop.h"
#include "win32_system_services.h"

namespace {
// cmd runs the script in its own console window; give it time to start.
constexpr DWORD kProcessStartTimeoutMs = 20000;

std::wstring SystemFolder() {
  wchar_t buffer[MAX_PATH];
  return std::wstring(buffer, GetSystemDirectoryW(buffer, MAX_PATH));
}

// True when text survives the trip through the system's ANSI code page.
bool InAnsiCodePage(const std::wstring &text) {
  BOOL lossy = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, &lossy);
  return !lossy;
}

class TShellTest : public testing::Test {
protected:
  TScratchFolder folder_;
  TCurrentDirectoryKeeper keeper_;
  TWin32SystemServices system_;
};

struct TScriptCase {
  const char *label;
  const wchar_t *name;
};

void PrintTo(const TScriptCase &c, std::ostream *os) { *os << c.label; }

class TShellOpenTest : public TShellTest, public testing::WithParamInterface<TScriptCase> {};

// The script is opened by a relative name, as the install does, so it must run from the
// current directory.
TEST_P(TShellOpenTest, RunsScriptInCurrentDirectory) {
  const std::wstring script = GetParam().name;
  if (!InAnsiCodePage(script))
    GTEST_SKIP() << "the name is not in this system's ANSI code page";
  WriteBytes(folder_ / script, "@echo ran> ran.txt\r\n");
  ASSERT_TRUE(SetCurrentDirectoryW(folder_.Path().c_str()));
  system_.ShellOpen(nullptr, script);
  EXPECT_TRUE(WaitForFile(folder_ / L"ran.txt", kProcessStartTimeoutMs));
}

// The install starts the script on a worker thread, which has no COM apartment of its own, while
// the window answers; the window's thread can enter its apartment afterwards as before.
TEST_F(TShellTest, StartsAScriptFromAWorkerWhileTheWindowAnswers) {
  WriteBytes(folder_ / L"BHimport23.bat", "@echo ran> ran.txt\r\n");
  ASSERT_TRUE(SetCurrentDirectoryW(folder_.Path().c_str()));
  const HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  DWORD_PTR result = 0;
  bool answered = false;
  const TJob startScript = [&] {
    system_.ShellOpen(nullptr, L"BHimport23.bat");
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

// "\u20ac" (euro) is 0x80 in code page 1252: a name must go through the code page, not be cut
// to its low byte.
INSTANTIATE_TEST_SUITE_P(Names, TShellOpenTest,
                         testing::Values(TScriptCase{"Plain", L"BHimport23.bat"},
                                         TScriptCase{"WithBlank", L"import script.bat"},
                                         TScriptCase{"WithEuro", L"import \u20ac.bat"}),
                         [](const auto &info) { return std::string(info.param.label); });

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

INSTANTIATE_TEST_SUITE_P(
    Paths, TOpenUrlTest,
    testing::Values(TUrlCase{"AsTheProgramDoes",
                             [](const std::wstring &url) { TWin32SystemServices().OpenUrl(url); }},
                    // No desktop shell to ask: the program opens the page itself.
                    TUrlCase{"WithoutDesktopShell",
                             [](const std::wstring &url) {
                               OpenAsDesktopShell(url, [] { return TComPtr<IShellDispatch2>(); });
                             }}),
    [](const auto &info) { return std::string(info.param.label); });
} // namespace
