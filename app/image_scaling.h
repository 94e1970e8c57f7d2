#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Scales a 32-bit image (four 8-bit channels a pixel, rows top first) by area averaging: each
// target pixel is the mean of the source area it covers, which keeps a shrunken picture smooth.
std::vector<std::uint32_t> ScaleImage(std::span<const std::uint32_t> source, int sourceWidth,
                                      int sourceHeight, int targetWidth, int targetHeight);
