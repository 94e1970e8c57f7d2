#include "image_scaling.h"

#include <algorithm>
#include <array>

namespace {
struct TContribution {
  int source;
  double weight;
};

// For each target index, the source indices it covers and their shares (summing to one).
std::vector<std::vector<TContribution>> Contributions(int sourceLength, int targetLength) {
  std::vector<std::vector<TContribution>> all(targetLength);
  const double scale = static_cast<double>(sourceLength) / targetLength;
  for (int t = 0; t < targetLength; ++t) {
    const double from = t * scale;
    const double to = (t + 1) * scale;
    for (int s = static_cast<int>(from); s < sourceLength && s < to; ++s) {
      const double overlap = std::min<double>(s + 1, to) - std::max<double>(s, from);
      if (overlap > 0)
        all[t].push_back({s, overlap / scale});
    }
  }
  return all;
}

using TChannels = std::array<double, 4>;

TChannels Unpack(std::uint32_t pixel) {
  return {double(pixel & 0xFF), double(pixel >> 8 & 0xFF), double(pixel >> 16 & 0xFF), double(pixel >> 24)};
}

std::uint32_t Pack(const TChannels &channels) {
  std::uint32_t pixel = 0;
  for (int c = 0; c < 4; ++c)
    pixel |= static_cast<std::uint32_t>(std::clamp(channels[c] + 0.5, 0.0, 255.0)) << (8 * c);
  return pixel;
}
} // namespace

std::vector<std::uint32_t> ScaleImage(std::span<const std::uint32_t> source, int sourceWidth,
                                      int sourceHeight, int targetWidth, int targetHeight) {
  const auto columns = Contributions(sourceWidth, targetWidth);
  const auto rows = Contributions(sourceHeight, targetHeight);
  // Rows first, into a buffer of full-precision channels, then columns.
  std::vector<TChannels> wide(static_cast<std::size_t>(sourceHeight) * targetWidth);
  for (int y = 0; y < sourceHeight; ++y)
    for (int x = 0; x < targetWidth; ++x) {
      TChannels sum{};
      for (const auto &[s, weight] : columns[x]) {
        const TChannels channels = Unpack(source[static_cast<std::size_t>(y) * sourceWidth + s]);
        for (int c = 0; c < 4; ++c)
          sum[c] += channels[c] * weight;
      }
      wide[static_cast<std::size_t>(y) * targetWidth + x] = sum;
    }
  std::vector<std::uint32_t> target(static_cast<std::size_t>(targetWidth) * targetHeight);
  for (int y = 0; y < targetHeight; ++y)
    for (int x = 0; x < targetWidth; ++x) {
      TChannels sum{};
      for (const auto &[s, weight] : rows[y])
        for (int c = 0; c < 4; ++c)
          sum[c] += wide[static_cast<std::size_t>(s) * targetWidth + x][c] * weight;
      target[static_cast<std::size_t>(y) * targetWidth + x] = Pack(sum);
    }
  return target;
}
