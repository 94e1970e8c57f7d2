// A payload copied from the exe file at its resource's offset gives the bytes the loader maps.
#include <windows.h>

#include <psapi.h>

#include <string>

#include <gtest/gtest.h>

#include "install/payload_copy.h"
#include "platform/win32/win32_system_services.h"
#include "tests/win32/system_services/test_support.h"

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
  const auto file = system_.CreateOutputFile(path, TFileActor::Installer);
  const TDigest digest = CopyPayload(*system_.OpenPayload(GetParam().name), *file, *system_.StartHashing());
  file->Flush();
  file->PutInPlace();
  const std::string copied = ReadBytes(path);
  EXPECT_EQ(copied.size(), expected.size());
  EXPECT_TRUE(copied == expected) << "the copy differs"; // a megabyte is no message
  // Hashed in pieces as it went, the digest is that of the whole.
  const auto whole = system_.StartHashing();
  whole->Add(std::as_bytes(std::span(expected)));
  EXPECT_EQ(digest, whole->Digest());
}

INSTANTIATE_TEST_SUITE_P(Resources, TPayloadCopyTest,
                         testing::Values(TCopyCase{"Script", L"BHIMPORT23", 1},
                                         TCopyCase{"EveryByteValue", L"EXHIBITION.EXHA", 512},
                                         TCopyCase{"LargerThanTheBuffer", L"LARGE", (8 << 20) + 1},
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
SIZE_T WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

SIZE_T Growth(SIZE_T from, SIZE_T to) { return to > from ? to - from : 0; }

TEST(TPayloadMemoryTest, CopyingLeavesTheResourceOutOfTheWorkingSet) {
  TScratchFolder folder;
  TWin32SystemServices system;
  const auto payload = system.OpenPayload(L"LARGE");
  const auto file = system.CreateOutputFile(folder / L"copy.bin", TFileActor::Installer);
  // The hasher takes its buffers at its first use: they are no part of the payload.
  const auto hasher = system.StartHashing();
  hasher->Add(std::as_bytes(std::span("warm")));
  hasher->Digest();
  const SIZE_T before = WorkingSet();
  CopyPayload(*payload, *file, *hasher);
  const SIZE_T copied = WorkingSet();
  // What reading the mapped resource would have cost; it also shows that the measure sees it.
  const std::string mapped = MappedBytes(L"LARGE");
  const SIZE_T touched = WorkingSet();
  if (Growth(copied, touched) < payload->Size() / 2)
    GTEST_SKIP() << "the working set does not show the mapped pages being read (a loader that read the "
                    "image whole at start)";
  EXPECT_LT(Growth(before, copied), payload->Size() / 4)
      << "copying brought " << Growth(before, copied) << " bytes into the working set";
}
} // namespace
