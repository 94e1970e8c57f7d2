#include <windows.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/win32_system_services.h"
#include "tests/win32/system_services/test_support.h"

namespace {
const std::wstring kTestKey = L"SOFTWARE\\InstallZarnikTests";

std::vector<BYTE> Stored(const std::wstring &text, std::size_t nuls = 1, std::size_t strayBytes = 0) {
  std::vector<BYTE> bytes((text.size() + nuls) * sizeof(wchar_t) + strayBytes, 0x41);
  std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
  std::memset(bytes.data() + text.size() * sizeof(wchar_t), 0, nuls * sizeof(wchar_t));
  return bytes;
}

// A key of the tests' own under HKEY_LOCAL_MACHINE, deleted with its values afterwards.
class TRegistryKeyTest : public testing::Test {
protected:
  void SetUp() override {
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kTestKey.c_str(), 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status == ERROR_ACCESS_DENIED)
      GTEST_SKIP() << "writing HKEY_LOCAL_MACHINE needs administrator rights";
    ASSERT_EQ(status, ERROR_SUCCESS);
    key_.Reset(key);
  }
  void TearDown() override {
    key_.Reset();
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kTestKey.c_str());
  }

  void StoreDefault(DWORD type, const std::vector<BYTE> &bytes) {
    ASSERT_EQ(RegSetValueExW(key_.Get(), nullptr, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }

  std::wstring ReadDefault() {
    const auto key = system_.OpenLocalMachineKey(L"\\" + kTestKey);
    if (!key) {
      ADD_FAILURE() << "the test key does not open";
      return L"";
    }
    return key->ReadDefaultValue();
  }

  TUniqueKey key_;
  TWin32SystemServices system_;
};

struct TStringCase {
  const char *name;
  DWORD type;
  std::vector<BYTE> stored;
  std::wstring expected;
};

void PrintTo(const TStringCase &c, std::ostream *os) { *os << c.name; }

class TRegistryStringTest : public TRegistryKeyTest, public testing::WithParamInterface<TStringCase> {};

TEST_P(TRegistryStringTest, ReturnsTheStringAsStored) {
  StoreDefault(GetParam().type, GetParam().stored);
  EXPECT_EQ(ReadDefault(), GetParam().expected);
}

const std::wstring kGamePath = L"C:\\Program Files (x86)\\EA Sports\\NHL 09\\nhl2009.exe";
const std::wstring kLongPath = L"D:\\" + std::wstring(3000, L'x') + L"\\nhl2009.exe";

INSTANTIATE_TEST_SUITE_P(
    Values, TRegistryStringTest,
    testing::Values(TStringCase{"Terminated", REG_SZ, Stored(kGamePath), kGamePath},
                    TStringCase{"ExpandableKeptUnexpanded", REG_EXPAND_SZ,
                                Stored(L"%ProgramFiles%\\NHL 09\\nhl2009.exe"),
                                L"%ProgramFiles%\\NHL 09\\nhl2009.exe"},
                    TStringCase{"WithoutNul", REG_SZ, Stored(kGamePath, 0), kGamePath},
                    TStringCase{"SeveralNuls", REG_SZ, Stored(kGamePath, 3), kGamePath},
                    TStringCase{"OddSizeWithoutNul", REG_SZ, Stored(L"C:\\NHL", 0, 1), L"C:\\NHL"},
                    TStringCase{"OddSizeAfterNul", REG_EXPAND_SZ, Stored(L"C:\\NHL", 1, 1), L"C:\\NHL"},
                    TStringCase{"Empty", REG_SZ, {}, L""}, TStringCase{"OnlyNul", REG_SZ, Stored(L""), L""},
                    TStringCase{"NonAscii", REG_SZ, Stored(L"D:\\Hry\\NHL 09 \u010de\u0161tina\\nhl2009.exe"),
                                L"D:\\Hry\\NHL 09 \u010de\u0161tina\\nhl2009.exe"},
                    TStringCase{"Long", REG_SZ, Stored(kLongPath), kLongPath}),
    [](const auto &info) { return std::string(info.param.name); });

struct TTypeCase {
  const char *name;
  DWORD type;
  std::vector<BYTE> stored;
};

void PrintTo(const TTypeCase &c, std::ostream *os) { *os << c.name; }

class TRegistryTypeTest : public TRegistryKeyTest, public testing::WithParamInterface<TTypeCase> {};

TEST_P(TRegistryTypeTest, OtherTypesFailNamingTheEmptyValueName) {
  StoreDefault(GetParam().type, GetParam().stored);
  EXPECT_EQ(FailureMessageOf([&] { ReadDefault(); }), L"Invalid registry data type: \"\"");
}

INSTANTIATE_TEST_SUITE_P(Values, TRegistryTypeTest,
                         testing::Values(TTypeCase{"Dword", REG_DWORD, {1, 0, 0, 0}},
                                         TTypeCase{"Qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}},
                                         TTypeCase{"Binary", REG_BINARY, Stored(kGamePath)},
                                         TTypeCase{"MultiString", REG_MULTI_SZ, Stored(kGamePath, 2)}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TRegistryKeyTest, KeyWithoutDefaultValueGivesEmptyText) {
  const DWORD other = 1;
  ASSERT_EQ(RegSetValueExW(key_.Get(), L"Other", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&other),
                           sizeof other),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadDefault(), L"");
}

TEST_F(TRegistryKeyTest, OpensWithOrWithoutLeadingSeparator) {
  StoreDefault(REG_SZ, Stored(kGamePath));
  for (const std::wstring &path : {kTestKey, L"\\" + kTestKey}) {
    const auto key = system_.OpenLocalMachineKey(path);
    ASSERT_NE(key, nullptr) << path;
    EXPECT_EQ(key->ReadDefaultValue(), kGamePath) << path;
  }
}

TEST_F(TRegistryKeyTest, MissingKeyDoesNotOpen) {
  EXPECT_EQ(system_.OpenLocalMachineKey(L"\\" + kTestKey + L"\\Missing"), nullptr);
}
} // namespace
