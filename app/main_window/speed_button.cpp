#include "app/main_window/speed_button.h"

#include <algorithm>
#include <string>

namespace {
// The glyphs' transparent colour.
constexpr COLORREF kOlive = RGB(0x80, 0x80, 0x00);
} // namespace

void TSpeedButton::Create(HWND parent, const TControlLayout &layout, int glyphId) {
  TCustomButton::Create(L"ZarnikSpeedButton", parent, layout);
  glyphs_.Reset(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(glyphId), IMAGE_BITMAP, 0, 0, 0));
  BITMAP bitmap{};
  GetObjectW(glyphs_.Get(), sizeof bitmap, &bitmap);
  glyphSize_ = bitmap.bmHeight;
}

void TSpeedButton::Paint(HDC dc, TPixelView pixels, TButtonState state) {
  TRgb focus = Theme().colours.text;
  if (Theme().highContrast) {
    // The glyph keeps its colours: its dark outline and light fill read on a light or a dark face
    // alike, where one recoloured shape would merge the folders into a blot.
    focus = PaintFlat(pixels, state, 1).text;
  } else {
    GdiFlush();
    std::fill_n(pixels.pixels, static_cast<std::size_t>(pixels.width) * pixels.height,
                PixelOf(Theme().colours.face));
    RECT client{0, 0, pixels.width, pixels.height};
    if (state == TButtonState::pressed)
      DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    else if (state == TButtonState::hover)
      DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
  }

  // Pixel art stays crisp: whole multiples of its size only.
  const int size = glyphSize_ * std::max(1, Dpi() / USER_DEFAULT_SCREEN_DPI);
  const int shift = state == TButtonState::pressed ? 1 : 0;
  const int x = (pixels.width - size) / 2 + shift, y = (pixels.height - size) / 2 + shift;
  const TUniqueMemoryDc glyphDc(CreateCompatibleDC(dc));
  const HGDIOBJ previous = SelectObject(glyphDc.Get(), glyphs_.Get());
  const int source = IsWindowEnabled(Handle()) ? 0 : glyphSize_;
  GdiTransparentBlt(dc, x, y, size, size, glyphDc.Get(), source, 0, glyphSize_, glyphSize_, kOlive);
  SelectObject(glyphDc.Get(), previous);

  PaintFocus(pixels, 3, focus);
}
