#include "win32_pictures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image_scaling.h"

namespace {
BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}
} // namespace

TUniqueGdiObject LoadScaledBitmap(int resourceId, int width, int height) {
  // A device bitmap: a DIB section cannot take a run-length encoded picture.
  const TUniqueGdiObject original(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, 0));
  BITMAP size{};
  if (!original || !GetObjectW(original.Get(), sizeof size, &size) || width <= 0 || height <= 0)
    return {};

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.bmWidth) * size.bmHeight);
  BITMAPINFO info = TopDown32(size.bmWidth, size.bmHeight);
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, static_cast<HBITMAP>(original.Get()), 0, static_cast<UINT>(size.bmHeight), pixels.data(),
            &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  for (auto &pixel : pixels)
    pixel |= 0xFF000000; // opaque
  const auto scaled = ScaleImage(pixels, size.bmWidth, size.bmHeight, width, height);

  info = TopDown32(width, height);
  void *bits = nullptr;
  TUniqueGdiObject result(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (result)
    std::copy(scaled.begin(), scaled.end(), static_cast<std::uint32_t *>(bits));
  return result;
}
