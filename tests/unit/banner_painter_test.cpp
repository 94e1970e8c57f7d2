#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/main_window/banner_painter.h"

namespace {

const TBannerAppearance &Appearance() { return kForm1Layout.banner; }

// The banner at its design size and density (529 x 125 at 120 DPI).
class BannerPainterTest : public ::testing::TestWithParam<TButtonState> {
protected:
  static constexpr int kWidth = 529, kHeight = 125, kSplit = 44; // 35 % of 125, rounded

  BannerPainterTest() : pixels(kWidth * kHeight, 0xDEADBEEF) {
    PaintBannerBackground(View(), Appearance(), GetParam(), 120);
  }
  TPixelView View() { return {pixels.data(), kWidth, kHeight}; }
  TRgb At(int x, int y) {
    const auto pixel = View().At(x, y);
    return {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)};
  }
  const TBannerLook &Look() { return LookFor(Appearance(), GetParam()); }

  std::vector<std::uint32_t> pixels;
};

// The light line laid over a colour at 100 of 255.
TRgb Lit(TRgb under, TRgb light) {
  auto mix = [](int a, int b) { return std::uint8_t((a * 155 + b * 100 + 127) / 255); };
  return {mix(under.r, light.r), mix(under.g, light.g), mix(under.b, light.b)};
}

TEST_P(BannerPainterTest, TwoGradientsMeetAtThirtyFivePercent) {
  const int x = kWidth / 2;
  EXPECT_EQ(At(x, 2), Look().top.start);
  EXPECT_EQ(At(x, kSplit - 1), Look().top.end);
  EXPECT_EQ(At(x, kSplit), Look().bottom.start);
  // The bottom gradient reaches its end colour on the last row, under the border and light line.
  const TRgb beforeEnd = At(x, kHeight - 3);
  EXPECT_LE(std::abs(beforeEnd.g - Look().bottom.end.g), 2);
}

TEST_P(BannerPainterTest, BottomGradientDarkensSteadily) {
  for (int y = kSplit + 1; y < kHeight - 2; ++y)
    ASSERT_LE(At(7, y).g, At(7, y - 1).g) << y;
}

TEST_P(BannerPainterTest, SquareBorderAllRound) {
  for (const auto &[x, y] : {std::pair{0, 0},
                             {kWidth - 1, 0},
                             {0, kHeight - 1},
                             {kWidth - 1, kHeight - 1},
                             {kWidth / 2, 0},
                             {0, kHeight / 2},
                             {kWidth - 1, 70},
                             {300, kHeight - 1}})
    EXPECT_EQ(At(x, y), Appearance().border) << x << "," << y;
}

TEST_P(BannerPainterTest, LightLineJustInsideTheBorder) {
  EXPECT_EQ(At(kWidth / 2, 1), Lit(Look().top.start, Look().light));
  EXPECT_EQ(At(1, 20), Lit(Look().top.start, Look().light));
  EXPECT_EQ(At(1, 1), Lit(Look().top.start, Look().light)) << "square inner corner";
  EXPECT_EQ(At(kWidth - 2, kSplit), Lit(Look().bottom.start, Look().light));
  EXPECT_EQ(At(kWidth / 2, 2), Look().top.start) << "one pixel wide";
  EXPECT_EQ(At(2, kSplit), Look().bottom.start) << "one pixel wide";
}

std::string StateName(const ::testing::TestParamInfo<TButtonState> &info) {
  const char *names[] = {"normal", "hover", "pressed"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryState, BannerPainterTest,
                         ::testing::Values(TButtonState::normal, TButtonState::hover, TButtonState::pressed),
                         StateName);

TEST(BannerPainter, BorderAndLightLineGrowWithTheDensity) {
  std::vector<std::uint32_t> pixels(100 * 60);
  const TPixelView view{pixels.data(), 100, 60};
  PaintBannerBackground(view, Appearance(), TButtonState::normal, 240);
  EXPECT_EQ(view.At(50, 1), PixelOf(Appearance().border));
  EXPECT_NE(view.At(50, 2), PixelOf(Appearance().border));
  EXPECT_NE(view.At(50, 3), view.At(50, 4)) << "light line two pixels wide";
}

TEST(BannerPainter, BlurSoftensEdgesAndLeavesEvenAreasAlone) {
  const int size = 21;
  const std::vector<std::uint8_t> uniform(size * size, 200);
  EXPECT_EQ(BlurCoverage(uniform, size, size, 2), uniform);

  std::vector<std::uint8_t> block(size * size, 0);
  for (int y = 8; y <= 12; ++y)
    for (int x = 8; x <= 12; ++x)
      block[y * size + x] = 255;
  const auto soft = BlurCoverage(block, size, size, 2);
  EXPECT_LT(soft[10 * size + 10], 255);
  EXPECT_GT(soft[10 * size + 10], soft[10 * size + 13]);
  EXPECT_GT(soft[10 * size + 14], 0) << "spreads beyond the edge";
  EXPECT_EQ(soft[10 * size + 20], 0) << "but not far";
  EXPECT_EQ(BlurCoverage(block, size, size, 0), block);
}

TEST(BannerPainter, BlendFollowsCoverageAndOpacity) {
  std::vector<std::uint32_t> pixels(3, 0x00FFFFFF);
  const std::vector<std::uint8_t> coverage = {0, 255, 255};
  BlendCoverage({pixels.data(), 2, 1}, coverage, {0, 0, 0}, 255);
  EXPECT_EQ(pixels[0], 0x00FFFFFFu);
  EXPECT_EQ(pixels[1], 0x00000000u);
  EXPECT_EQ(pixels[2], 0x00FFFFFFu) << "outside the view";
  pixels = {0x00FFFFFF};
  BlendCoverage({pixels.data(), 1, 1}, std::vector<std::uint8_t>{255}, {0, 0, 0}, 100);
  EXPECT_EQ(pixels[0], 0x009B9B9Bu); // 255 * 155 / 255
}

TEST(BannerPainter, FlatBackgroundIsOneFaceInsideABorderOfItsWidth) {
  constexpr TRgb face{0x10, 0x20, 0x30}, border{0xF0, 0xE0, 0xD0};
  for (const int width : {1, 2}) {
    SCOPED_TRACE(width);
    std::vector<std::uint32_t> pixels(40 * 20, 0xDEADBEEF);
    const TPixelView view{pixels.data(), 40, 20};
    PaintFlatBackground(view, face, border, width);
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) {
        const bool onBorder = std::min({x, y, view.width - 1 - x, view.height - 1 - y}) < width;
        ASSERT_EQ(view.At(x, y), PixelOf(onBorder ? border : face)) << x << "," << y;
      }
  }
}

TEST(BannerPainter, FocusRingDotsEveryOtherPixelOfItsRingOnly) {
  constexpr TRgb colour{0xF0, 0xE0, 0xD0};
  constexpr std::uint32_t ground = 0x00102030;
  const struct { int inset, thickness; } cases[] = {{4, 1}, {3, 1}, {5, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "inset " << c.inset << ", thickness " << c.thickness);
    std::vector<std::uint32_t> pixels(40 * 20, ground);
    const TPixelView view{pixels.data(), 40, 20};
    PaintFocusRing(view, c.inset, c.thickness, colour);
    int dots = 0;
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) {
        const int edgeDistance = std::min({x, y, view.width - 1 - x, view.height - 1 - y});
        const bool onRing = edgeDistance >= c.inset && edgeDistance < c.inset + c.thickness;
        const bool dotted = onRing && (x + y) % 2 == 0;
        ASSERT_EQ(view.At(x, y), dotted ? PixelOf(colour) : ground) << x << "," << y;
        dots += dotted;
      }
    EXPECT_GT(dots, 0);
  }
}

} // namespace
