#pragma once

#include <cstdint>
#include <span>

#include "app/main_window/rle8_picture.h"

// Scales a picture into target (targetWidth by targetHeight 32-bit pixels, rows top first) by area
// averaging: each target pixel is the mean of the source area it covers, which keeps a shrunken
// picture smooth.
void ScaleImage(const TIndexedPicture &source, int targetWidth, int targetHeight,
                std::span<std::uint32_t> target);
