#include "app/main_window/win32_pictures.h"

#include <cstdint>
#include <span>

#include "app/main_window/image_scaling.h"
#include "app/main_window/rle8_picture.h"
#include "platform/win32/files/win32_resource_bytes.h"

TUniqueGdiObject LoadScaledBitmap(int resourceId, int width, int height) {
  // Decoded and scaled here: the system's loader takes a run-length picture through a device bitmap
  // and a copy back, several times as slow at start.
  const auto picture = DecodeRle8Dib(ProgramResourceBytes(MAKEINTRESOURCEW(resourceId), RT_BITMAP));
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
