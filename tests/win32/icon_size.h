#pragma once

#include <windows.h>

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

inline int WindowIconSize(HWND window, WPARAM kind) {
  return IconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0)));
}

inline int ButtonGlyphSize(HWND button) {
  return IconSize(reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0)));
}
