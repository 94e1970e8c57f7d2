#pragma once

#include "app/main_window/banner_painter.h"
#include "app/main_window/main_window_layout.h"

// The system's push-button colours (GetSysColor), which a high-contrast theme sets.
struct TSystemColours {
  TRgb face;          // COLOR_BTNFACE
  TRgb text;          // COLOR_BTNTEXT
  TRgb highlight;     // COLOR_HIGHLIGHT
  TRgb highlightText; // COLOR_HIGHLIGHTTEXT
  TRgb grayText;      // COLOR_GRAYTEXT
};

// What the drawn buttons follow of the display settings.
struct TButtonTheme {
  bool highContrast; // SPI_GETHIGHCONTRAST, HCF_HIGHCONTRASTON
  TSystemColours colours;
};

// A flat button: one face colour, a border, and the caption, glyph outline and focus colour.
struct TFlatLook {
  TRgb face;
  TRgb text;
  TRgb border;
};

// A drawn button in a high-contrast theme looks like the theme's push buttons: its face and
// text, the selection colours under the mouse or held down (as the theme's lists and menus show
// a hot item), and grey text and border when disabled. The border stays in the text colour, which
// the theme contrasts with the window's face.
TFlatLook HighContrastLook(const TSystemColours &colours, TButtonState state, bool enabled);
