#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A picture of at most 256 colours: an index a pixel, rows top first.
struct TIndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette; // 0xAARRGGBB, as a 32-bit DIB holds a pixel; opaque
  std::vector<std::uint8_t> indices;
};

// Reads a bitmap resource that is an 8-bit run-length encoded DIB (its header, its colour table,
// its runs). Pixels that the runs skip stay colour 0. Nothing when the data is not such a DIB or
// its colour table is cut short; runs cut short end the picture there.
std::optional<TIndexedPicture> DecodeRle8Dib(std::span<const std::uint8_t> dib);
