#include "tests/e2e/driver/icon_kind.h"

#include <vector>

#include "platform/win32/base/win32_handles.h"
#include "tests/e2e/driver/window_query.h"

namespace {
HWND IconControlOf(HWND dialog) {
  for (HWND child : ChildrenOf(dialog))
    if (IsWindowVisible(child) && GlobMatch(L"Static", ClassOf(child), true) &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      return child;
  return nullptr;
}

// The pixels of a screen rectangle, 0x00RRGGBB, rows from the top.
std::vector<DWORD> ScreenPixels(const RECT &area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<DWORD> pixels;
  if (width <= 0 || height <= 0)
    return pixels;
  const TUniqueMemoryDc screen(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  const TUniqueGdiObject bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const TUniqueMemoryDc memory(CreateCompatibleDC(screen.Get()));
  if (!screen || !bitmap || !memory)
    return pixels;
  const HGDIOBJ previous = SelectObject(memory.Get(), bitmap.Get());
  BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
  GdiFlush();
  const auto *first = static_cast<const DWORD *>(bits);
  pixels.assign(first, first + width * height);
  SelectObject(memory.Get(), previous);
  return pixels;
}
} // namespace

std::wstring_view IconKindOf(HWND dialog) {
  const HWND icon = IconControlOf(dialog);
  if (!icon)
    return L"unknown";
  RECT area{};
  GetWindowRect(icon, &area);
  int yellow = 0, red = 0, blue = 0;
  for (const DWORD pixel : ScreenPixels(area)) {
    const int r = GetBValue(pixel), g = GetGValue(pixel), b = GetRValue(pixel); // DIB order is BGR
    yellow += r > 190 && g > 150 && b < 120;
    red += r > 160 && g < 100 && b < 100;
    blue += b > 150 && r < 120;
  }
  // A few stray pixels of antialiasing do not make an icon.
  constexpr int kEnough = 20;
  if (yellow >= kEnough && yellow >= red && yellow >= blue)
    return L"warning";
  if (red >= kEnough && red >= blue)
    return L"error";
  if (blue >= kEnough)
    return L"information";
  return L"none";
}
