#include "app/main_window/banner_button.h"

#include <algorithm>
#include <vector>

#include "platform/base/dpi_scale.h"

namespace {
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

TUniqueGdiObject WithQuality(HFONT font, BYTE quality) {
  LOGFONTW face{};
  GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
  face.lfQuality = quality;
  return TUniqueGdiObject(CreateFontIndirectW(&face));
}

COLORREF ColourOf(TRgb rgb) { return RGB(rgb.r, rgb.g, rgb.b); }

std::wstring CaptionOf(HWND window) {
  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  caption.resize(
      static_cast<std::size_t>(GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
  return caption;
}

// A greyed caption on a disabled banner.
constexpr TRgb kDisabledText{0xB4, 0xB4, 0xB4};
} // namespace

void TBannerButton::Create(HWND parent, const TControlLayout &layout) {
  TCustomButton::Create(L"ZarnikBannerButton", parent, layout);
  SetFont(nullptr);
}

void TBannerButton::SetFont(HFONT font) {
  font_ = font;
  captionFont_ = WithQuality(font, CLEARTYPE_QUALITY);
  shadowFont_ = WithQuality(font, ANTIALIASED_QUALITY);
}

// The caption drawn white on black into a mask, offset and blurred, then laid over the pixels.
void TBannerButton::PaintShadow(TPixelView pixels, const std::wstring &caption, int dpi) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, pixels.width, -pixels.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  const TUniqueGdiObject mask(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const TUniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!mask || !dc)
    return;
  const HGDIOBJ previousBitmap = SelectObject(dc.Get(), mask.Get());
  const HGDIOBJ previousFont = SelectObject(dc.Get(), shadowFont_.Get());
  std::fill_n(static_cast<std::uint32_t *>(bits), static_cast<std::size_t>(pixels.width) * pixels.height, 0u);
  SetTextColor(dc.Get(), RGB(255, 255, 255));
  SetBkMode(dc.Get(), TRANSPARENT);
  const int dx = ScaleToDpi(appearance_.shadowOffsetX, dpi), dy = ScaleToDpi(appearance_.shadowOffsetY, dpi);
  RECT area{dx, dy, pixels.width + dx, pixels.height + dy};
  DrawTextW(dc.Get(), caption.c_str(), -1, &area, kCaptionFormat);
  GdiFlush();
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(pixels.width) * pixels.height);
  const auto *maskPixels = static_cast<const std::uint32_t *>(bits);
  for (std::size_t i = 0; i < coverage.size(); ++i)
    coverage[i] = static_cast<std::uint8_t>(
        std::max({maskPixels[i] >> 16 & 0xFF, maskPixels[i] >> 8 & 0xFF, maskPixels[i] & 0xFF}));
  SelectObject(dc.Get(), previousFont);
  SelectObject(dc.Get(), previousBitmap);
  BlendCoverage(
      pixels, BlurCoverage(coverage, pixels.width, pixels.height, ScaleToDpi(appearance_.shadowRadius, dpi)),
      appearance_.shadow, appearance_.shadowOpacity);
}

void TBannerButton::Paint(HDC dc, TPixelView pixels, TButtonState state) {
  const int dpi = Dpi();
  const std::wstring caption = CaptionOf(Handle());
  const bool enabled = IsWindowEnabled(Handle());
  TRgb text;
  if (Theme().highContrast) {
    // The theme's plain colours: no gradient, light line or shadow.
    text = PaintFlat(pixels, state, appearance_.borderWidth).text;
  } else {
    GdiFlush();
    PaintBannerBackground(pixels, appearance_, state, dpi);
    if (enabled)
      PaintShadow(pixels, caption, dpi);
    text = enabled ? appearance_.text : kDisabledText;
  }

  const HGDIOBJ previousFont = SelectObject(dc, captionFont_.Get());
  SetTextColor(dc, ColourOf(text));
  SetBkMode(dc, TRANSPARENT);
  RECT client{0, 0, pixels.width, pixels.height};
  DrawTextW(dc, caption.c_str(), -1, &client, kCaptionFormat);
  SelectObject(dc, previousFont);
  PaintFocus(pixels, 4, text);
}

LRESULT TBannerButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SETFONT:
    SetFont(reinterpret_cast<HFONT>(wParam));
    if (LOWORD(lParam))
      InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(font_);
  }
  return TCustomButton::HandleMessage(message, wParam, lParam);
}
