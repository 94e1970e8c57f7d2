#pragma once

#include <string>

#include "app/main_window/custom_button.h"
#include "app/main_window/main_window_layout.h"
#include "platform/win32/base/win32_handles.h"

// The gradient banner button (BCButton1): two stacked gradients per state, a square border
// with a light line inside it, and a white caption with a soft shadow. In high contrast, a flat
// push button in the theme's colours.
class TBannerButton final : public TCustomButton {
public:
  explicit TBannerButton(const TBannerAppearance &appearance, TThemeReader readTheme = SystemButtonTheme)
      : TCustomButton(readTheme), appearance_(appearance) {}
  void Create(HWND parent, const TControlLayout &layout);

protected:
  void Paint(HDC dc, TPixelView pixels, TButtonState state) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void SetFont(HFONT font);
  void PaintShadow(TPixelView pixels, const std::wstring &caption, int dpi);

  const TBannerAppearance &appearance_;
  HFONT font_ = nullptr;         // the parent's, as set by WM_SETFONT
  TUniqueGdiObject captionFont_; // the same, with ClearType
  TUniqueGdiObject shadowFont_;  // the same, smoothed in grey, to cast the shadow
};
