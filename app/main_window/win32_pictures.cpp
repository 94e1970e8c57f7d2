#include "app/main_window/win32_pictures.h"

#include <cstdint>
#include <span>

#include "app/main_window/image_scaling.h"
#include "app/main_window/rle8_picture.h"

namespace {
// The resource's bytes, as they lie in the program's mapped image.
std::span<const std::uint8_t> BitmapResource(int resourceId) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_BITMAP);
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void *bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes)
    return {};
  return {static_cast<const std::uint8_t *>(bytes), SizeofResource(module, found)};
}
} // namespace

TUniqueGdiObject LoadScaledBitmap(int resourceId, int width, int height) {
  // Decoded and scaled here: the system's loader takes a run-length picture through a device bitmap
  // and a copy back, several times as slow at start.
  const auto picture = DecodeRle8Dib(BitmapResource(resourceId));
  if (!picture || width <= 0 || height <= 0)
    return {};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  TUniqueGdiObject result(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (result)
    ScaleImage(*picture, width, height,
               {static_cast<std::uint32_t *>(bits), static_cast<std::size_t>(width) * height});
  return result;
}
