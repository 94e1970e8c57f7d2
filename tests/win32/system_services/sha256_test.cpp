// The hashing thread, fed whole and in pieces, and the digest table that the build puts in the image.
#include <string>

#include <gtest/gtest.h>

#include "platform/base/sha256.h"
#include "platform/win32/win32_system_services.h"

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

// Around the hashing thread's slots of 256 KiB, and many of them; the algorithm's own cases are the
// native tests'.
struct TMessage {
  const char *label;
  std::size_t size;
};

void PrintTo(const TMessage &c, std::ostream *os) { *os << c.label; }

const TMessage kMessages[] = {
    {"Empty", 0},         {"Short", 3}, {"OneSlot", 256 << 10}, {"OneSlotAndAByte", (256 << 10) + 1},
    {"Million", 1000000},
};

class TBackgroundSha256Test : public testing::TestWithParam<TMessage> {};

TEST_P(TBackgroundSha256Test, WholeOrInPiecesGivesTheDigestOfTheBytesInOrder) {
  std::string message(GetParam().size, '\0');
  for (std::size_t i = 0; i < message.size(); ++i)
    message[i] = static_cast<char>(i * 7 % 251);
  const auto bytes = std::as_bytes(std::span(message));
  TSha256 reference;
  reference.Add(bytes);
  const TDigest expected = reference.Finish();

  const auto hasher = TWin32SystemServices().StartHashing();
  hasher->Add(bytes);
  EXPECT_EQ(hasher->Digest(), expected) << "whole";
  // The same hasher starts anew after a digest; pieces of odd sizes, an empty one among them.
  for (std::size_t at = 0, piece = 0; at <= bytes.size(); at += piece, piece = piece * 3 + 1)
    hasher->Add(bytes.subspan(at, std::min(piece, bytes.size() - at)));
  EXPECT_EQ(hasher->Digest(), expected) << "in pieces";
}

INSTANTIATE_TEST_SUITE_P(Messages, TBackgroundSha256Test, testing::ValuesIn(kMessages),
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
