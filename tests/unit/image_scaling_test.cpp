#include <gtest/gtest.h>

#include <vector>

#include "app/main_window/image_scaling.h"

namespace {

std::uint32_t Grey(std::uint32_t v) { return v | v << 8 | v << 16 | v << 24; }

// A picture whose pixels are the colours themselves, a palette entry each.
TIndexedPicture PictureOf(int width, int height, const std::vector<std::uint32_t> &pixels) {
  TIndexedPicture picture{width, height, {}, {}};
  for (const auto pixel : pixels) {
    picture.indices.push_back(static_cast<std::uint8_t>(picture.palette.size()));
    picture.palette.push_back(pixel);
  }
  return picture;
}

std::vector<std::uint32_t> Scaled(const TIndexedPicture &source, int width, int height) {
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  ScaleImage(source, width, height, target);
  return target;
}

TEST(ImageScaling, HalvingAveragesEachTwoByTwoBlock) {
  // 4 x 2 source: blocks (10,30,50,70) and (200,100,0,100) in every channel.
  const auto source =
      PictureOf(4, 2, {Grey(10), Grey(30), Grey(200), Grey(100), Grey(50), Grey(70), Grey(0), Grey(100)});
  EXPECT_EQ(Scaled(source, 2, 1), (std::vector<std::uint32_t>{Grey(40), Grey(100)}));
}

TEST(ImageScaling, KeepsAUniformPictureUniformAtAnyRatio) {
  const TIndexedPicture source{400, 400, {0xFF808080}, std::vector<std::uint8_t>(400 * 400, 0)};
  for (const int size : {100, 125, 156, 187, 400, 500}) {
    const auto target = Scaled(source, size, size);
    for (const auto pixel : target)
      ASSERT_EQ(pixel, 0xFF808080u) << size;
  }
}

TEST(ImageScaling, ShrinkingSmoothsAHardEdge) {
  // Black, black, white; 3 columns into 2: the middle column is shared.
  const auto target = Scaled(PictureOf(3, 1, {0xFF000000, 0xFF000000, 0xFFFFFFFF}), 2, 1);
  EXPECT_EQ(target[0], 0xFF000000u);
  EXPECT_EQ(target[1] & 0xFF, 170u); // (0 * 0.5 + 255 * 1) / 1.5
}

TEST(ImageScaling, RowsKeepTheirPlaceTopFirst) {
  // A white top half over a black bottom half, halved: the top row stays white.
  TIndexedPicture source{2, 4, {0xFF000000, 0xFFFFFFFF}, {1, 1, 1, 1, 0, 0, 0, 0}};
  EXPECT_EQ(Scaled(source, 1, 2), (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000}));
}

} // namespace
