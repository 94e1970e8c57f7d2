/*
 * Picks the flat button's colours from the system's.
 */
#include "app/main_window/button_theme.h"

TFlatLook HighContrastLook(const TSystemColours &colours, TButtonState state, bool enabled) {
  // Comes first because TCustomButton::State can report pressed even while disabled.
  if (!enabled)
    return {colours.face, colours.grayText, colours.grayText};
  if (state == TButtonState::normal)
    return {colours.face, colours.text, colours.text};
  return {colours.highlight, colours.highlightText, colours.text};
}
