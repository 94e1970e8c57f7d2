#include "app/main_window/banner_painter.h"

#include <algorithm>

#include "platform/base/dpi_scale.h"

namespace {
// from + (to - from) * numerator / denominator, rounded to the nearest.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int numerator, int denominator) {
  return static_cast<std::uint8_t>((from * (denominator - numerator) + to * numerator + denominator / 2) /
                                   denominator);
}

TRgb MixColour(TRgb from, TRgb to, int numerator, int denominator) {
  return {Mix(from.r, to.r, numerator, denominator), Mix(from.g, to.g, numerator, denominator),
          Mix(from.b, to.b, numerator, denominator)};
}

TRgb RgbOf(std::uint32_t pixel) {
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

// Rows [top, bottom) from the start colour on the first row to the end colour on the last.
void FillGradient(TPixelView target, int top, int bottom, TGradient gradient) {
  const int last = std::max(bottom - top - 1, 1);
  for (int y = top; y < bottom; ++y)
    std::fill_n(&target.At(0, y), target.width,
                PixelOf(MixColour(gradient.start, gradient.end, y - top, last)));
}

// A ring of the given width whose outer edge is inset pixels inside the target's edge; paint
// gets each pixel with its place.
template <typename TPaint> void ForRing(TPixelView target, int inset, int width, TPaint paint) {
  for (int y = inset; y < target.height - inset; ++y)
    for (int x = inset; x < target.width - inset; ++x) {
      const int edgeDistance = std::min({x, y, target.width - 1 - x, target.height - 1 - y});
      if (edgeDistance < inset + width)
        paint(target.At(x, y), x, y);
    }
}

// One box blur along rows (step 1) or columns (step width), clamped at the edges.
void BoxBlur(std::vector<int> &values, int width, int height, int radius, bool alongRows) {
  const int lines = alongRows ? height : width;
  const int length = alongRows ? width : height;
  const int step = alongRows ? 1 : width;
  std::vector<int> line(length);
  for (int l = 0; l < lines; ++l) {
    const int start = alongRows ? l * width : l;
    for (int i = 0; i < length; ++i)
      line[i] = values[start + i * step];
    for (int i = 0; i < length; ++i) {
      int sum = 0;
      for (int k = -radius; k <= radius; ++k)
        sum += line[std::clamp(i + k, 0, length - 1)];
      values[start + i * step] = sum / (2 * radius + 1);
    }
  }
}
} // namespace

const TBannerLook &LookFor(const TBannerAppearance &appearance, TButtonState state) {
  switch (state) {
  case TButtonState::hover:
    return appearance.hover;
  case TButtonState::pressed:
    return appearance.pressed;
  case TButtonState::normal:
    break;
  }
  return appearance.normal;
}

void PaintBannerBackground(TPixelView target, const TBannerAppearance &appearance, TButtonState state,
                           int dpi) {
  const TBannerLook &look = LookFor(appearance, state);
  const int split = (target.height * appearance.topSharePercent + 50) / 100;
  FillGradient(target, 0, split, look.top);
  FillGradient(target, split, target.height, look.bottom);

  const int borderWidth = std::max(ScaleToDpi(appearance.borderWidth, dpi), 1);
  ForRing(target, 0, borderWidth,
          [&](std::uint32_t &pixel, int, int) { pixel = PixelOf(appearance.border); });
  ForRing(target, borderWidth, std::max(ScaleToDpi(appearance.lightWidth, dpi), 1),
          [&](std::uint32_t &pixel, int, int) {
            pixel = PixelOf(MixColour(RgbOf(pixel), look.light, appearance.lightOpacity, 255));
          });
}

void PaintFlatBackground(TPixelView target, TRgb face, TRgb border, int borderWidth) {
  std::fill_n(target.pixels, static_cast<std::size_t>(target.width) * target.height, PixelOf(face));
  ForRing(target, 0, borderWidth, [&](std::uint32_t &pixel, int, int) { pixel = PixelOf(border); });
}

void PaintFocusRing(TPixelView target, int inset, int thickness, TRgb colour) {
  ForRing(target, inset, thickness, [&](std::uint32_t &pixel, int x, int y) {
    if ((x + y) % 2 == 0)
      pixel = PixelOf(colour);
  });
}

std::vector<std::uint8_t> BlurCoverage(std::span<const std::uint8_t> coverage, int width, int height,
                                       int radius) {
  std::vector<int> values(coverage.begin(), coverage.end());
  for (int pass = 0; pass < 3 && radius > 0; ++pass) {
    BoxBlur(values, width, height, radius, true);
    BoxBlur(values, width, height, radius, false);
  }
  return {values.begin(), values.end()};
}

void BlendCoverage(TPixelView target, std::span<const std::uint8_t> coverage, TRgb colour,
                   std::uint8_t opacity) {
  for (int y = 0; y < target.height; ++y)
    for (int x = 0; x < target.width; ++x) {
      const int weight = coverage[static_cast<std::size_t>(y) * target.width + x] * opacity;
      if (weight > 0)
        target.At(x, y) = PixelOf(MixColour(RgbOf(target.At(x, y)), colour, weight, 255 * 255));
    }
}
