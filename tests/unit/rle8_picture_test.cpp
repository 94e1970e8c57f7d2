#include <gtest/gtest.h>

#include <vector>

#include "app/main_window/rle8_picture.h"

namespace {

// A DIB header for an 8-bit run-length picture, its colour table (colour i is 0x0000i0), the runs.
std::vector<std::uint8_t> Dib(int width, int height, int colours, const std::vector<std::uint8_t> &runs,
                              int bits = 8, int compression = 1) {
  std::vector<std::uint8_t> dib;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      dib.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  put32(1 | static_cast<std::uint32_t>(bits) << 16); // planes, bits a pixel
  put32(static_cast<std::uint32_t>(compression));
  put32(static_cast<std::uint32_t>(runs.size()));
  put32(3780);
  put32(3780);
  put32(static_cast<std::uint32_t>(colours));
  put32(0);
  for (int i = 0; i < colours; ++i)
    put32(static_cast<std::uint32_t>(i) << 4);
  dib.insert(dib.end(), runs.begin(), runs.end());
  return dib;
}

struct TCase {
  const char *what;
  int width, height;
  std::vector<std::uint8_t> runs;
  std::vector<std::uint8_t> indices; // rows top first
};

TEST(Rle8Picture, DecodesEveryKindOfRun) {
  const TCase cases[] = {
      {"a run a row, bottom row first", 3, 2, {3, 1, 0, 0, 3, 2, 0, 1}, {2, 2, 2, 1, 1, 1}},
      {"absolute mode, padded to an even length",
       3,
       2,
       {0, 3, 4, 5, 6, 0, 0, 0, 1, 1, 2, 7, 0, 1},
       {1, 7, 7, 4, 5, 6}},
      {"an early end of line leaves the rest colour 0", 3, 2, {1, 5, 0, 0, 3, 6, 0, 1}, {6, 6, 6, 5, 0, 0}},
      {"a move right and up skips pixels", 3, 2, {1, 5, 0, 2, 1, 1, 1, 6, 0, 1}, {0, 0, 6, 5, 0, 0}},
      {"the runs cut short end the picture there", 2, 2, {2, 3, 0, 0, 0, 3, 9}, {0, 0, 3, 3}},
      {"a run past the right edge is clipped", 2, 1, {4, 3, 0, 1}, {3, 3}},
      {"runs past the top are ignored", 1, 1, {1, 2, 0, 0, 1, 3, 0, 1}, {2}},
  };
  for (const TCase &c : cases) {
    const auto picture = DecodeRle8Dib(Dib(c.width, c.height, 16, c.runs));
    ASSERT_TRUE(picture) << c.what;
    EXPECT_EQ(picture->indices, c.indices) << c.what;
  }
}

TEST(Rle8Picture, PaletteIsOpaqueAndMissingColoursBlack) {
  const auto picture = DecodeRle8Dib(Dib(1, 1, 3, {1, 2, 0, 1}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->palette[2], 0xFF000020u);
  EXPECT_EQ(picture->palette[3], 0xFF000000u);
}

TEST(Rle8Picture, RefusesWhatIsNotAnRle8Dib) {
  auto cutTable = Dib(1, 1, 16, {});
  cutTable.resize(40 + 15 * 4);
  const std::vector<std::uint8_t> cases[] = {
      {},
      std::vector<std::uint8_t>(39),
      Dib(1, 1, 16, {1, 0}, 8, 0),     // not compressed
      Dib(1, 1, 16, {1, 0}, 4, 2),     // 4-bit runs
      Dib(1, -1, 16, {1, 0}),          // top-down, which runs cannot be
      Dib(0, 1, 16, {1, 0}),           // no width
      Dib(100000, 100000, 16, {1, 0}), // a damaged size
      Dib(1, 1, 300, {1, 0}),          // more colours than 8 bits index
      cutTable,
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_FALSE(DecodeRle8Dib(cases[i])) << i;
}

} // namespace
