// The program's SHA-256, both engines, against published vectors and digests at the padding's
// edges, fed whole and in pieces.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "install/run_log.h"
#include "platform/base/sha256.h"

namespace {
// Bytes (7i + 3) mod 251: no run of one value, no period of a block's length.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 7 + 3) % 251);
  return bytes;
}

struct TVector {
  const char *label;
  std::string message;
  const wchar_t *sha256;
};

void PrintTo(const TVector &c, std::ostream *os) { *os << c.label; }

// FIPS 180-2's examples; then messages whose padding takes the rest of a block, a whole block, or a
// block more (the length field straddling where 56 bytes end).
const TVector kVectors[] = {
    {"Empty", "", L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Abc", "abc", L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     L"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"FourteenWords",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
     "mnopqrstnopqrstu",
     L"cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"MillionA", std::string(1000000, 'a'),
     L"cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"Bytes55", Pattern(55), L"1deace58c745f3ecadde68a5923f494c3703fa73f0306483ccb898a5826e8d70"},
    {"Bytes56", Pattern(56), L"06dbe23685750e4d3881ded95047abaf93fa8f9c5d3501dc57c717a72ff1398e"},
    {"Bytes63", Pattern(63), L"47fb38b12335c9298d09280515c0666489a189d1554bb0ac1a0740806ce9d8b6"},
    {"Bytes64", Pattern(64), L"dfa798724b1a8014994f363e5da7474ed26ce3757fb29e07aa47ad5a9352d37b"},
    {"Bytes65", Pattern(65), L"dd2eab5a5507d7717c63ce953d9ac61752c21e664425ad1227054722a0d97f69"},
    {"Bytes119", Pattern(119), L"c6e0f435df5d7d265baacca31e0602c00aa22fa6d3819aed664649294c743756"},
    {"Bytes120", Pattern(120), L"17eb8960823a644bde3065620bb9d45931fe8993fd8eb692a17aff0fd725db6a"},
    {"Bytes128", Pattern(128), L"3a9c1e22e20578eebe442238f431befd688bd56698eb7c77d95d3f97d8f58207"},
    {"Bytes4113", Pattern(4113), L"e2814011f6a41d52bd44f933d19dcd43759d2bec3fc138e7d1a224a872afaa9c"},
};

class TSha256Test : public testing::TestWithParam<std::tuple<TVector, TSha256Engine>> {};

TEST_P(TSha256Test, WholeOrInPiecesGivesThePublishedDigest) {
  const auto &[vector, engine] = GetParam();
  if (engine == TSha256Engine::kFastest && !TSha256::HasShaInstructions())
    GTEST_SKIP() << "this processor has no SHA instructions: the fastest engine is the portable one";
  const auto message = std::as_bytes(std::span(vector.message));
  TSha256 sha256(engine);
  sha256.Add(message);
  EXPECT_EQ(HexText(sha256.Finish()), vector.sha256) << "whole";
  // The same hasher starts anew after a digest; pieces of odd sizes, empty ones among them.
  for (std::size_t at = 0, piece = 0; at <= message.size(); at += piece, piece = piece * 3 + 1)
    sha256.Add(message.subspan(at, std::min(piece, message.size() - at)));
  EXPECT_EQ(HexText(sha256.Finish()), vector.sha256) << "in pieces";
}

INSTANTIATE_TEST_SUITE_P(Vectors, TSha256Test,
                         testing::Combine(testing::ValuesIn(kVectors),
                                          testing::Values(TSha256Engine::kPortable, TSha256Engine::kFastest)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).label) +
                                  (std::get<1>(info.param) == TSha256Engine::kPortable ? "Portable"
                                                                                       : "Fastest");
                         });
} // namespace
