// The hashing thread against published test vectors, fed whole and in pieces, and the digest
// table that the build puts in the image.
#include <string>

#include <gtest/gtest.h>

#include "win32_system_services.h"

namespace {
std::string HexOf(const TDigest &digest) {
  const char *const digits = "0123456789abcdef";
  std::string hex;
  for (const std::byte b : digest) {
    hex += digits[static_cast<unsigned>(b) >> 4];
    hex += digits[static_cast<unsigned>(b) & 15];
  }
  return hex;
}

struct TVector {
  const char *label;
  std::string message;
  const char *sha256;
};

void PrintTo(const TVector &c, std::ostream *os) { *os << c.label; }

// FIPS 180-2's examples, the empty message, and a million "a" (larger than the hasher's slots).
const TVector kVectors[] = {
    {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"MillionA", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

class TSha256Test : public testing::TestWithParam<TVector> {};

TEST_P(TSha256Test, WholeOrInPiecesGivesThePublishedDigest) {
  const std::string &message = GetParam().message;
  const auto hasher = TWin32SystemServices().StartHashing();
  hasher->Add(std::as_bytes(std::span(message)));
  EXPECT_EQ(HexOf(hasher->Digest()), GetParam().sha256) << "whole";
  // The same hasher starts anew after a digest; pieces of odd sizes, an empty one among them.
  for (std::size_t at = 0, piece = 0; at <= message.size(); at += piece, piece = piece * 3 + 1)
    hasher->Add(std::as_bytes(std::span(message).subspan(at, std::min(piece, message.size() - at))));
  EXPECT_EQ(HexOf(hasher->Digest()), GetParam().sha256) << "in pieces";
}

INSTANTIATE_TEST_SUITE_P(Vectors, TSha256Test, testing::ValuesIn(kVectors),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(TSha256LifetimeTest, AHasherLeftWithBytesPendingEndsCleanly) {
  const std::string large(3 << 20, 'x');
  const auto hasher = TWin32SystemServices().StartHashing();
  hasher->Add(std::as_bytes(std::span(large))); // no digest asked: its thread must still end
}

// test_payload.rc's digest table (payload/digests.txt).
TEST(TRecordedDigestTest, GivesTheImagesRecordAndNothingForAResourceItLacks) {
  TWin32SystemServices system;
  const std::optional<TDigest> script = system.RecordedDigest(L"bhimport23");
  ASSERT_TRUE(script);
  EXPECT_EQ(HexOf(*script), "68b6475f9f5694b4fc1fb3c645fcfd177274b6ab648e95d1baf6d0e074cb185f");
  EXPECT_FALSE(system.RecordedDigest(L"LARGE"));
  EXPECT_FALSE(system.RecordedDigest(L"NOSUCH"));
}
} // namespace
