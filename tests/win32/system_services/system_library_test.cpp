#include <windows.h>

#include <shlwapi.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_system_library.h"
#include "tests/win32/system_services/test_support.h"

namespace {
std::wstring SystemFolder() {
  wchar_t buffer[MAX_PATH];
  return std::wstring(buffer, GetSystemDirectoryW(buffer, MAX_PATH));
}

struct TLoadCall {
  std::wstring name;
  DWORD flags;
  bool operator==(const TLoadCall &) const = default;
};

void PrintTo(const TLoadCall &call, std::ostream *os) {
  *os << testing::PrintToString(call.name) << " flags 0x" << std::hex << call.flags;
}

// A loader that records its calls and answers each with the next error of a script (0: a module).
struct TScriptedLoader {
  std::vector<DWORD> errors;
  std::vector<TLoadCall> calls;

  HMODULE operator()(const wchar_t *name, HANDLE, DWORD flags) {
    calls.push_back({name, flags});
    const DWORD error = errors.at(calls.size() - 1);
    if (error == ERROR_SUCCESS)
      return LoadLibraryW(L"kernel32.dll"); // a real module for the owner to free
    SetLastError(error);
    return nullptr;
  }
};

struct TLoadCase {
  const char *label;
  std::vector<DWORD> errors;
  std::vector<TLoadCall> expectedCalls;
  DWORD expectedError; // ERROR_SUCCESS: the module is loaded
};

void PrintTo(const TLoadCase &c, std::ostream *os) { *os << c.label; }

class TSystemLibraryTest : public testing::TestWithParam<TLoadCase> {};

TEST_P(TSystemLibraryTest, FlaggedSearchThenFullPathWhenTheFlagIsUnknown) {
  const TLoadCase &c = GetParam();
  TScriptedLoader loader{c.errors, {}};
  const auto load = std::ref(loader);
  if (c.expectedError == ERROR_SUCCESS)
    EXPECT_TRUE(LoadSystemLibrary(L"comctl32.dll", load));
  else
    EXPECT_EQ(FailureMessageOf([&] { LoadSystemLibrary(L"comctl32.dll", load); }),
              L"Unable to load comctl32.dll: " + SystemErrorText(c.expectedError));
  EXPECT_EQ(loader.calls, c.expectedCalls);
}

const TLoadCall kFlagged{L"comctl32.dll", LOAD_LIBRARY_SEARCH_SYSTEM32};
const TLoadCall kFullPath{SystemFolder() + L"\\comctl32.dll", LOAD_WITH_ALTERED_SEARCH_PATH};

INSTANTIATE_TEST_SUITE_P(
    Loader, TSystemLibraryTest,
    testing::Values(
        TLoadCase{"FlagUnderstood", {ERROR_SUCCESS}, {kFlagged}, ERROR_SUCCESS},
        // Windows 7 without its loader update.
        TLoadCase{
            "FlagUnknown", {ERROR_INVALID_PARAMETER, ERROR_SUCCESS}, {kFlagged, kFullPath}, ERROR_SUCCESS},
        TLoadCase{"FlagUnknownAndNoFile",
                  {ERROR_INVALID_PARAMETER, ERROR_MOD_NOT_FOUND},
                  {kFlagged, kFullPath},
                  ERROR_MOD_NOT_FOUND},
        // Any other failure is the answer: no second search that could reach another folder.
        TLoadCase{"NotInTheSystemFolder", {ERROR_MOD_NOT_FOUND}, {kFlagged}, ERROR_MOD_NOT_FOUND}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(TSystemLibraryLoaderTest, LoadsFromTheSystemFolder) {
  const TUniqueModule library = LoadSystemLibrary(L"comctl32.dll");
  ASSERT_TRUE(library);
  EXPECT_NE(GetProcAddress(library.Get(), "InitCommonControlsEx"), nullptr);
  EXPECT_EQ(FailureMessageOf([] { LoadSystemLibrary(L"iz-no-such-library.dll"); }),
            L"Unable to load iz-no-such-library.dll: " + SystemErrorText(ERROR_MOD_NOT_FOUND));
}

// A function of a DLL that the program does not import, bound by name, answers as the DLL's own.
TEST(TSystemLibraryLoaderTest, BindsAFunctionAtFirstUseAndNamesAMissingOne) {
  const auto isRelative = SystemFunction<decltype(::PathIsRelativeW)>(L"shlwapi.dll", "PathIsRelativeW");
  ASSERT_NE(isRelative, nullptr);
  EXPECT_TRUE(isRelative(L"folder\\file"));
  EXPECT_FALSE(isRelative(L"C:\\folder\\file"));
  EXPECT_EQ(FailureMessageOf([] { SystemFunction(L"kernel32.dll", "IzNoSuchFunction"); }),
            L"Unable to find IzNoSuchFunction in kernel32.dll: " + SystemErrorText(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(FailureMessageOf([] { SystemFunction(L"iz-no-such-library.dll", "Any"); }),
            L"Unable to load iz-no-such-library.dll: " + SystemErrorText(ERROR_MOD_NOT_FOUND));
}
} // namespace
