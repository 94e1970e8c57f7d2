#pragma once

#include <windows.h>

#include "banner_painter.h"
#include "win32_window.h"

// A button drawn by the program: hover (mouse over), pressed (mouse button held inside, or Space
// held), keyboard focus (by Tab only: a mouse click leaves the focus where it is) and a click
// sent to the parent as WM_COMMAND BN_CLICKED. Its window text is its caption and accessible
// name. Enter reaches it through the parent's default button (DM_GETDEFID), as for a push button.
class TCustomButton : public TWin32Window {
public:
  void Create(const wchar_t *className, HWND parent, int id, const wchar_t *caption, DWORD style);

protected:
  // Draws the whole client area into dc, whose bitmap is a 32-bit DIB section given as pixels.
  // The same drawing serves the screen (WM_PAINT) and WM_PRINTCLIENT.
  virtual void Paint(HDC dc, TPixelView pixels, TButtonState state) = 0;

  // Whether the focus rectangle is to be drawn now (focused, and keyboard cues shown).
  bool ShowsFocus() const;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  TButtonState State() const;
  void PaintTo(HDC target);
  void Click();
  void SetFlag(bool &flag, bool value);

  bool hover_ = false;    // the mouse is over the button
  bool tracking_ = false; // the left button went down here and the mouse is captured
  bool inside_ = false;   // while tracking: the mouse is over the button
  bool spaceDown_ = false;
  bool annotated_ = false; // the role is set for accessibility clients
};
