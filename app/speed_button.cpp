/*
 * Draws a flat glyph button. Create loads a bitmap with two square glyphs side by side and takes
 * the glyph's size from it; Paint then lays down the face, the edge for the state, the glyph and
 * the focus mark, in that order, each over the one before.
 */
#include "speed_button.h"

#include <algorithm>
#include <string>

namespace {
// The glyphs' transparent colour.
constexpr COLORREF kOlive = RGB(0x80, 0x80, 0x00);
} // namespace

void TSpeedButton::Create(HWND parent, const TControlLayout &layout, int glyphId) {
  // The text is a view, which need not end in a null, so it is copied into a string that lives
  // until the call returns.
  TCustomButton::Create(L"ZarnikSpeedButton", parent, layout.id, std::wstring(layout.text).c_str(),
                        (layout.visible ? WS_VISIBLE : 0) | (layout.tabStop ? WS_TABSTOP : 0));
  glyphs_.Reset(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(glyphId), IMAGE_BITMAP, 0, 0, 0));
  BITMAP bitmap{};
  GetObjectW(glyphs_.Get(), sizeof bitmap, &bitmap);
  // The height gives one glyph's side, as the width spans two.
  glyphSize_ = bitmap.bmHeight;
}

void TSpeedButton::Paint(HDC dc, TPixelView pixels, TButtonState state) {
  RECT client{0, 0, pixels.width, pixels.height};
  // Filling the whole face also wipes the old focus mark, which DrawFocusRect draws by XOR.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (state == TButtonState::pressed)
    DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  else if (state == TButtonState::hover)
    DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);

  // Pixel art stays crisp: whole multiples of its size only.
  const int size = glyphSize_ * std::max(1, Dpi() / USER_DEFAULT_SCREEN_DPI);
  const int shift = state == TButtonState::pressed ? 1 : 0;
  // The glyph is centred, then moved a pixel right and down while pressed: 16 wide in 29 starts at
  // 6, or at 7 pressed.
  const int x = (pixels.width - size) / 2 + shift, y = (pixels.height - size) / 2 + shift;
  const TUniqueMemoryDc glyphDc(CreateCompatibleDC(dc));
  const HGDIOBJ previous = SelectObject(glyphDc.Get(), glyphs_.Get());
  const int source = IsWindowEnabled(Handle()) ? 0 : glyphSize_;
  GdiTransparentBlt(dc, x, y, size, size, glyphDc.Get(), source, 0, glyphSize_, glyphSize_, kOlive);
  // A bitmap cannot be deleted while selected into a DC, so the glyphs are released before glyphDc
  // goes.
  SelectObject(glyphDc.Get(), previous);

  if (ShowsFocus()) {
    InflateRect(&client, -3, -3);
    DrawFocusRect(dc, &client);
  }
}
