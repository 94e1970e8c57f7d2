#pragma once

#include "app/main_window/custom_button.h"
#include "app/main_window/main_window_layout.h"
#include "platform/win32/base/win32_handles.h"

// A flat glyph button (SpeedButton1): only the glyph until the mouse comes over it, then a thin
// raised edge; sunken while pressed; the disabled half of the glyph when disabled. In high
// contrast, a flat push button in the theme's colours around the glyph.
class TSpeedButton final : public TCustomButton {
public:
  explicit TSpeedButton(TThemeReader readTheme = SystemButtonTheme) : TCustomButton(readTheme) {}

  // glyphId: a bitmap of two square glyphs side by side, normal then disabled, on olive.
  void Create(HWND parent, const TControlLayout &layout, int glyphId);

protected:
  void Paint(HDC dc, TPixelView pixels, TButtonState state) override;

private:
  TUniqueGdiObject glyphs_;
  int glyphSize_ = 0;
};
