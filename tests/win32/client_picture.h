#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/base/win32_handles.h"

// A window's client area drawn through WM_PRINTCLIENT into a top-down 32-bit DIB; pixels are
// 0x00RRGGBB.
class TClientPicture {
public:
  explicit TClientPicture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    const TUniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const TUniqueGdiObject bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HGDIOBJ previous = SelectObject(dc.Get(), bitmap.Get());
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    GdiFlush();
    const auto *pixels = static_cast<const std::uint32_t *>(bits);
    pixels_.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_);
    SelectObject(dc.Get(), previous);
  }
  std::uint32_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The smallest rectangle holding every pixel of another colour than the ground.
  RECT ExtentOnGround(std::uint32_t ground) const {
    RECT extent{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != ground) {
          extent.left = std::min<LONG>(extent.left, x);
          extent.top = std::min<LONG>(extent.top, y);
          extent.right = std::max<LONG>(extent.right, x + 1);
          extent.bottom = std::max<LONG>(extent.bottom, y + 1);
        }
    return extent;
  }

private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};
