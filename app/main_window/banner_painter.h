#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/main_window/main_window_layout.h"

// How a drawn button looks: mouse away, mouse over, held down.
enum class TButtonState { normal, hover, pressed };

// 32-bit pixels, top row first, each 0x00RRGGBB: the layout of a top-down Windows DIB section.
struct TPixelView {
  std::uint32_t *pixels;
  int width;
  int height;

  std::uint32_t &At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t PixelOf(TRgb colour) {
  return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
}

const TBannerLook &LookFor(const TBannerAppearance &appearance, TButtonState state);

// The banner without its caption: the two gradients, the border and the inner light line,
// with the appearance's lengths scaled to the density.
void PaintBannerBackground(TPixelView target, const TBannerAppearance &appearance, TButtonState state,
                           int dpi);

// A flat button face, for high contrast: one colour with a border of the given width all round.
void PaintFlatBackground(TPixelView target, TRgb face, TRgb border, int borderWidth);

// The focus rectangle, dotted as DrawFocusRect dots it but in a colour of the caller's choice (one
// that stands out from the face): a ring of the given thickness whose outer edge lies inset
// pixels inside the target's edge, every other pixel in the colour.
void PaintFocusRing(TPixelView target, int inset, int thickness, TRgb colour);

// A soft copy of a coverage mask (0 to 255 per pixel): three box blurs of the radius, close to
// a Gaussian blur.
std::vector<std::uint8_t> BlurCoverage(std::span<const std::uint8_t> coverage, int width, int height,
                                       int radius);

// Lays the colour over the pixels, each in proportion to its coverage times the opacity.
void BlendCoverage(TPixelView target, std::span<const std::uint8_t> coverage, TRgb colour,
                   std::uint8_t opacity);
