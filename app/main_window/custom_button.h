#pragma once

#include <windows.h>

#include "app/main_window/banner_painter.h"
#include "app/main_window/button_theme.h"
#include "platform/win32/windows/win32_window.h"

// The theme as the system has it now: the high-contrast setting and the button colours.
TButtonTheme SystemButtonTheme();

// A button drawn by the program: hover (mouse over), pressed (mouse button held inside, or Space
// held), keyboard focus (by Tab only: a mouse click leaves the focus where it is) and a click
// sent to the parent as WM_COMMAND BN_CLICKED. Its window text is its caption and accessible
// name. Enter reaches it through the parent's default button (DM_GETDEFID), as for a push button.
// It follows the theme (high contrast, system colours) and reads it again on WM_SYSCOLORCHANGE
// and WM_SETTINGCHANGE (SPI_SETHIGHCONTRAST), which only top-level windows get: the parent passes
// them on.
class TCustomButton : public TWin32Window {
public:
  // Where the theme is read: SystemButtonTheme, or a given one where the system cannot switch
  // to high contrast (Wine).
  using TThemeReader = TButtonTheme (*)();
  explicit TCustomButton(TThemeReader readTheme) : readTheme_(readTheme) {}

  // Made as the layout describes it, in its place at the parent's density.
  void Create(const wchar_t *className, HWND parent, const TControlLayout &layout);

protected:
  // Draws the whole client area into dc, whose bitmap is a 32-bit DIB section given as pixels.
  // The same drawing serves the screen (WM_PAINT) and WM_PRINTCLIENT.
  virtual void Paint(HDC dc, TPixelView pixels, TButtonState state) = 0;

  const TButtonTheme &Theme() const { return theme_; }

  // High contrast: the flat face and a border (its width at the design density) in the theme's
  // push-button colours. The look's text colour is the one to draw the caption or focus in.
  TFlatLook PaintFlat(TPixelView pixels, TButtonState state, int borderWidth);

  // The focus rectangle, inset from the edge (at the design density), when the button has the
  // focus and keyboard cues are shown. Drawn in the caption's colour, which the design or the
  // theme sets off from the face, so it shows in either.
  void PaintFocus(TPixelView pixels, int inset, TRgb colour);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  bool ShowsFocus() const; // focused, and keyboard cues shown
  void ReadTheme();
  TButtonState State() const;
  void PaintTo(HDC target);
  void Click();
  void SetFlag(bool &flag, bool value);

  bool hover_ = false;    // the mouse is over the button
  bool tracking_ = false; // the left button went down here and the mouse is captured
  bool inside_ = false;   // while tracking: the mouse is over the button
  bool spaceDown_ = false;
  bool annotated_ = false; // the role is set for accessibility clients
  TThemeReader readTheme_;
  TButtonTheme theme_{};
};
