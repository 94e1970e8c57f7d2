#include "app/main_window/rle8_picture.h"

namespace {
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRle8 = 1;
// Far above any logo; keeps a damaged header from asking for gigabytes.
constexpr std::int32_t kMostPixelsPerSide = 4096;

std::uint32_t Read32(std::span<const std::uint8_t> data, std::size_t at) {
  return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}
std::uint16_t Read16(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

// Runs are stored bottom row first; the picture keeps its rows top first.
void DecodeRuns(std::span<const std::uint8_t> runs, TIndexedPicture &picture) {
  int x = 0, row = 0; // row counts from the bottom
  auto put = [&](std::uint8_t index) {
    if (x < picture.width && row < picture.height)
      picture.indices[static_cast<std::size_t>(picture.height - 1 - row) * picture.width + x] = index;
    ++x;
  };
  std::size_t at = 0;
  while (at + 2 <= runs.size() && row < picture.height) {
    const std::uint8_t count = runs[at], value = runs[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i)
        put(value);
      continue;
    }
    switch (value) {
    case 0: // end of line
      x = 0;
      ++row;
      break;
    case 1: // end of picture
      return;
    case 2: // move right and up
      if (at + 2 > runs.size())
        return;
      x += runs[at];
      row += runs[at + 1];
      at += 2;
      break;
    default: // this many indices as they stand, padded to an even length
      if (at + value > runs.size())
        return;
      for (int i = 0; i < value; ++i)
        put(runs[at + i]);
      at += value + (value & 1);
    }
  }
}
} // namespace

std::optional<TIndexedPicture> DecodeRle8Dib(std::span<const std::uint8_t> dib) {
  if (dib.size() < kInfoHeaderSize || Read32(dib, 0) < kInfoHeaderSize)
    return std::nullopt;
  const auto width = static_cast<std::int32_t>(Read32(dib, 4));
  const auto height = static_cast<std::int32_t>(Read32(dib, 8)); // run-length pictures are never top-down
  if (Read16(dib, 14) != 8 || Read32(dib, 16) != kRle8 || width <= 0 || height <= 0 ||
      width > kMostPixelsPerSide || height > kMostPixelsPerSide)
    return std::nullopt;
  const std::uint32_t colours = Read32(dib, 32) == 0 ? 256 : Read32(dib, 32);
  const std::size_t tableAt = Read32(dib, 0);
  if (colours > 256 || tableAt > dib.size() || (dib.size() - tableAt) / 4 < colours)
    return std::nullopt;

  TIndexedPicture picture{width, height, std::vector<std::uint32_t>(256, 0xFF000000),
                          std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  for (std::uint32_t i = 0; i < colours; ++i) // stored blue, green, red, unused: a DIB pixel's order
    picture.palette[i] = Read32(dib, tableAt + 4 * i) | 0xFF000000;
  DecodeRuns(dib.subspan(tableAt + 4 * colours), picture);
  return picture;
}
