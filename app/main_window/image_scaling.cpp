/*
 * Scales a palette picture to a larger or smaller size by area averaging. The shares of the source
 * columns and of the source rows are worked out first, separately; then each target row is summed
 * in floating point from the source rows it covers and packed into 32-bit pixels. Both target
 * sides must be above zero, as Contributions divides by them.
 */
#include "app/main_window/image_scaling.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// For each target index t, the source indices it covers, sources[begin[t]] to sources[begin[t + 1]],
// with their shares of it (summing to one). Flat, as the scaling runs at every start.
struct TContributions {
  std::vector<std::size_t> begin;
  std::vector<int> sources;
  std::vector<float> weights;
};

// Five source pixels onto two targets give a scale of 2.5: target 0 takes sources 0, 1 and 2 with
// shares 0.4, 0.4 and 0.2, target 1 takes 2, 3 and 4 with 0.2, 0.4 and 0.4.
TContributions Contributions(int sourceLength, int targetLength) {
  TContributions all;
  all.begin.reserve(static_cast<std::size_t>(targetLength) + 1);
  const double scale = static_cast<double>(sourceLength) / targetLength;
  for (int t = 0; t < targetLength; ++t) {
    all.begin.push_back(all.sources.size());
    const double from = t * scale;
    const double to = (t + 1) * scale;
    for (int s = static_cast<int>(from); s < sourceLength && s < to; ++s) {
      const double overlap = std::min<double>(s + 1, to) - std::max<double>(s, from);
      if (overlap > 0) {
        all.sources.push_back(s);
        all.weights.push_back(static_cast<float>(overlap / scale));
      }
    }
  }
  // Closes the last target's range, so that begin[t + 1] can be read for it too.
  all.begin.push_back(all.sources.size());
  return all;
}

// The added half makes the cast round to nearest, 99.6 to 100; the clamp keeps rounding drift in
// the weights from carrying into the next channel's byte.
std::uint32_t Pack(const float *channels) {
  std::uint32_t pixel = 0;
  for (int c = 0; c < 4; ++c)
    pixel |= static_cast<std::uint32_t>(std::clamp(channels[c] + 0.5f, 0.0f, 255.0f)) << (8 * c);
  return pixel;
}
} // namespace

void ScaleImage(const TIndexedPicture &source, int targetWidth, int targetHeight,
                std::span<std::uint32_t> target) {
  const TContributions columns = Contributions(source.width, targetWidth);
  const TContributions rows = Contributions(source.height, targetHeight);
  // Unpacked once a palette entry instead of once a pixel. Each index must lie below the palette's
  // size; DecodeRle8Dib ensures it with 256 entries, enough for any byte.
  std::vector<std::array<float, 4>> colours(source.palette.size());
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (int c = 0; c < 4; ++c)
      colours[i][c] = static_cast<float>(source.palette[i] >> (8 * c) & 0xFF);
  // A target row at a time: each source row it covers, scaled across, adds its share.
  std::vector<float> sum(static_cast<std::size_t>(targetWidth) * 4);
  for (int y = 0; y < targetHeight; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t k = rows.begin[y]; k < rows.begin[y + 1]; ++k) {
      const std::uint8_t *line =
          source.indices.data() + static_cast<std::size_t>(rows.sources[k]) * source.width;
      float *out = sum.data();
      for (int x = 0; x < targetWidth; ++x, out += 4)
        for (std::size_t j = columns.begin[x]; j < columns.begin[x + 1]; ++j) {
          const std::array<float, 4> &colour = colours[line[columns.sources[j]]];
          const float weight = columns.weights[j] * rows.weights[k];
          for (int c = 0; c < 4; ++c)
            out[c] += colour[c] * weight;
        }
    }
    for (int x = 0; x < targetWidth; ++x)
      target[static_cast<std::size_t>(y) * targetWidth + x] = Pack(&sum[static_cast<std::size_t>(x) * 4]);
  }
}
