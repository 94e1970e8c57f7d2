#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The width of an icon's image; 0 when the handle is no live icon.
inline int IconSize(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info))
    return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor)
    DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// The icon that the title bar and the task switcher show: the window's own, else its class's.
inline int WindowIconSize(HWND window, WPARAM kind) {
  if (const auto own = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0)))
    return IconSize(own);
  return IconSize(
      reinterpret_cast<HICON>(GetClassLongPtrW(window, kind == ICON_BIG ? GCLP_HICON : GCLP_HICONSM)));
}

inline int ButtonGlyphSize(HWND button) {
  return IconSize(reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0)));
}

// The icon's colour pixels, top row first; empty when the handle is no live icon.
inline std::vector<std::uint32_t> IconPixels(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info))
    return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight);
  BITMAPINFO format{};
  format.bmiHeader = {
      sizeof format.bmiHeader, bitmap.bmWidth, -bitmap.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(), &format,
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return pixels;
}
