#include "image_scaling.h"

#include <algorithm>

namespace {
// For each target index t, the source indices it covers, sources[begin[t]] to sources[begin[t + 1]],
// with their shares of it (summing to one). Flat, as the scaling runs at every start.
struct TContributions {
  std::vector<std::size_t> begin;
  std::vector<int> sources;
  std::vector<float> weights;
};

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
  all.begin.push_back(all.sources.size());
  return all;
}

std::uint32_t Pack(const float *channels) {
  std::uint32_t pixel = 0;
  for (int c = 0; c < 4; ++c)
    pixel |= static_cast<std::uint32_t>(std::clamp(channels[c] + 0.5f, 0.0f, 255.0f)) << (8 * c);
  return pixel;
}
} // namespace

std::vector<std::uint32_t> ScaleImage(std::span<const std::uint32_t> source, int sourceWidth,
                                      int sourceHeight, int targetWidth, int targetHeight) {
  const TContributions columns = Contributions(sourceWidth, targetWidth);
  const TContributions rows = Contributions(sourceHeight, targetHeight);
  // Rows first, into full-precision channels (four a pixel), then columns.
  const std::size_t wideStride = static_cast<std::size_t>(targetWidth) * 4;
  std::vector<float> wide(static_cast<std::size_t>(sourceHeight) * wideStride);
  for (int y = 0; y < sourceHeight; ++y) {
    const std::uint32_t *line = source.data() + static_cast<std::size_t>(y) * sourceWidth;
    float *out = wide.data() + y * wideStride;
    for (int x = 0; x < targetWidth; ++x, out += 4) {
      float sum[4] = {};
      for (std::size_t k = columns.begin[x]; k < columns.begin[x + 1]; ++k) {
        const std::uint32_t pixel = line[columns.sources[k]];
        const float weight = columns.weights[k];
        for (int c = 0; c < 4; ++c)
          sum[c] += static_cast<float>(pixel >> (8 * c) & 0xFF) * weight;
      }
      std::copy(sum, sum + 4, out);
    }
  }
  std::vector<std::uint32_t> target(static_cast<std::size_t>(targetWidth) * targetHeight);
  std::vector<float> sum(wideStride);
  for (int y = 0; y < targetHeight; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t k = rows.begin[y]; k < rows.begin[y + 1]; ++k) {
      const float *in = wide.data() + rows.sources[k] * wideStride;
      const float weight = rows.weights[k];
      for (std::size_t i = 0; i < wideStride; ++i)
        sum[i] += in[i] * weight;
    }
    for (int x = 0; x < targetWidth; ++x)
      target[static_cast<std::size_t>(y) * targetWidth + x] = Pack(&sum[static_cast<std::size_t>(x) * 4]);
  }
  return target;
}
