#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/win32/win32_system_services.h"
#include "tests/win32/system_services/test_support.h"

namespace {
std::string TextOf(const TPayload &payload) {
  std::string text(payload.Size(), '\0');
  payload.Read(0, std::as_writable_bytes(std::span(text)));
  return text;
}

// payload/script.txt and payload/bytes.bin.
const std::string kScriptText = "@echo off\necho Stand-in import script\n";

std::string ExpectedBytes() {
  std::string bytes;
  for (int round = 0; round < 2; ++round)
    for (int value = 0; value < 256; ++value)
      bytes += static_cast<char>(value);
  return bytes;
}

struct TPayloadCase {
  const char *label;
  const wchar_t *name;
  std::string expected;
};

void PrintTo(const TPayloadCase &c, std::ostream *os) { *os << c.label; }

class TPayloadTest : public testing::TestWithParam<TPayloadCase> {
protected:
  TWin32SystemServices system_;
};

TEST_P(TPayloadTest, FindsResourceInAnyLetterCase) {
  const auto payload = system_.OpenPayload(GetParam().name);
  EXPECT_EQ(TextOf(*payload), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, TPayloadTest,
                         testing::Values(TPayloadCase{"AsStored", L"BHIMPORT23", kScriptText},
                                         TPayloadCase{"LowerCase", L"bhimport23", kScriptText},
                                         TPayloadCase{"DottedAsStored", L"EXHIBITION.EXHA", ExpectedBytes()},
                                         TPayloadCase{"DottedMixedCase", L"Exhibition.Exha",
                                                      ExpectedBytes()}),
                         [](const auto &info) { return std::string(info.param.label); });

// Puts this program's exe back at its path when the test ends.
class TMovedExe {
public:
  TMovedExe() {
    wchar_t self[MAX_PATH];
    path_.assign(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    moved_ = MoveFileW(path_.c_str(), (path_ + L".moved").c_str()) != FALSE;
  }
  TMovedExe(const TMovedExe &) = delete;
  TMovedExe &operator=(const TMovedExe &) = delete;
  ~TMovedExe() {
    if (!moved_)
      return;
    DeleteFileW(path_.c_str());
    MoveFileW((path_ + L".moved").c_str(), path_.c_str());
  }

  bool Moved() const { return moved_; }
  const std::wstring &Path() const { return path_; }

private:
  std::wstring path_;
  bool moved_ = false;
};

// Once the exe file has given a payload, a program that renames it and puts another file at its path
// changes nothing that the installer reads.
TEST(TPayloadFileTest, OnceReadTheImagesFileIsReadWhateverComesToItsPath) {
  TWin32SystemServices system;
  ASSERT_EQ(TextOf(*system.OpenPayload(L"BHIMPORT23")), kScriptText);
  const TMovedExe moved;
  ASSERT_TRUE(moved.Moved());
  WriteBytes(moved.Path(), "MZ not the installer");

  EXPECT_EQ(TextOf(*system.OpenPayload(L"BHIMPORT23")), kScriptText);
  EXPECT_EQ(TextOf(*system.OpenPayload(L"EXHIBITION.EXHA")), ExpectedBytes());
}

TEST(TPayloadLookupTest, MissingResourceFailsWithItsName) {
  TWin32SystemServices system;
  // A name that only starts like a stored one is no match either.
  for (const std::wstring name : {L"EXHIBITION", L"exhibition.exh", L"DB", L""})
    EXPECT_EQ(FailureMessageOf([&] { system.OpenPayload(name); }), L"Resource \"" + name + L"\" not found");
}
} // namespace
