#include <gtest/gtest.h>

#include "image_scaling.h"

namespace {

TEST(ImageScaling, HalvingAveragesEachTwoByTwoBlock) {
  // 4 x 2 source: blocks (10,30,50,70) and (200,100,0,100) in every channel.
  auto grey = [](std::uint32_t v) { return v | v << 8 | v << 16 | v << 24; };
  const std::vector<std::uint32_t> source = {grey(10), grey(30), grey(200), grey(100),
                                             grey(50), grey(70), grey(0),   grey(100)};
  const auto target = ScaleImage(source, 4, 2, 2, 1);
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target[0], grey(40));
  EXPECT_EQ(target[1], grey(100));
}

TEST(ImageScaling, KeepsAUniformPictureUniformAtAnyRatio) {
  const std::vector<std::uint32_t> source(400 * 400, 0xFF808080);
  for (const int size : {125, 156, 187, 400, 500}) {
    const auto target = ScaleImage(source, 400, 400, size, size);
    ASSERT_EQ(target.size(), static_cast<std::size_t>(size * size));
    for (const auto pixel : target)
      ASSERT_EQ(pixel, 0xFF808080u) << size;
  }
}

TEST(ImageScaling, ShrinkingSmoothsAHardEdge) {
  // Black, black, white; 3 columns into 2: the middle column is shared.
  const std::vector<std::uint32_t> source = {0xFF000000, 0xFF000000, 0xFFFFFFFF};
  const auto target = ScaleImage(source, 3, 1, 2, 1);
  EXPECT_EQ(target[0], 0xFF000000u);
  EXPECT_EQ(target[1] & 0xFF, 170u); // (0 * 0.5 + 255 * 1) / 1.5
}

} // namespace
