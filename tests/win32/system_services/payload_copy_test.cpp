// A payload copied from the exe file at its resource's offset gives the bytes the loader maps.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "payload_copy.h"
#include "test_support.h"
#include "win32_system_services.h"

namespace {
// The resource's bytes as the loader maps them: what the copy must give without reading them here.
std::string MappedBytes(const wchar_t *name) {
  const HRSRC resource = FindResourceW(nullptr, name, RT_RCDATA);
  const auto *data = static_cast<const char *>(LockResource(LoadResource(nullptr, resource)));
  return data ? std::string(data, SizeofResource(nullptr, resource)) : std::string("(no resource)");
}

struct TCopyCase {
  const char *label;
  const wchar_t *name;
  std::size_t minimumSize; // what makes the case: larger than one buffer, or empty
};

void PrintTo(const TCopyCase &c, std::ostream *os) { *os << c.label; }

class TPayloadCopyTest : public testing::TestWithParam<TCopyCase> {
protected:
  TScratchFolder folder_;
  TWin32SystemServices system_;
};

TEST_P(TPayloadCopyTest, GivesTheMappedBytesExactly) {
  const std::string expected = MappedBytes(GetParam().name);
  ASSERT_GE(expected.size(), GetParam().minimumSize);
  const std::wstring path = folder_ / L"copy.bin";
  const auto file = system_.CreateOutputFile(path);
  CopyPayload(*system_.OpenPayload(GetParam().name), *file);
  file->Flush();
  file->PutInPlace();
  const std::string copied = ReadBytes(path);
  EXPECT_EQ(copied.size(), expected.size());
  EXPECT_TRUE(copied == expected) << "the copy differs"; // a megabyte is no message
}

INSTANTIATE_TEST_SUITE_P(Resources, TPayloadCopyTest,
                         testing::Values(TCopyCase{"Script", L"BHIMPORT23", 1},
                                         TCopyCase{"EveryByteValue", L"EXHIBITION.EXHA", 512},
                                         TCopyCase{"LargerThanTheBuffer", L"LARGE", (1 << 20) + 1},
                                         TCopyCase{"Empty", L"EMPTY", 0}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(TPayloadReadTest, ReadsAtAnyOffset) {
  const std::string expected = MappedBytes(L"LARGE");
  const auto payload = TWin32SystemServices().OpenPayload(L"large");
  ASSERT_EQ(payload->Size(), expected.size());
  for (const std::size_t offset :
       {std::size_t{0}, std::size_t{1}, std::size_t{1} << 20, expected.size() - 7}) {
    std::string bytes(7, '\0');
    payload->Read(offset, std::as_writable_bytes(std::span(bytes)));
    EXPECT_EQ(bytes, expected.substr(offset, 7)) << offset;
  }
}
} // namespace
