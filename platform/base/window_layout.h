#pragma once

#include <string_view>

#include "platform/base/dpi_scale.h"

// How both windows describe their controls: places and sizes in pixels at the design density,
// scaled to the window's density when the window places them.

// Place and size of a control in its window's client area.
struct TBounds {
  int left;
  int top;
  int width;
  int height;
};

// Where a window stands on the screen, when it is not centred.
struct TPlace {
  int left;
  int top;
};

struct TControlLayout {
  int id; // stable: tools that drive a window find its controls by it
  TBounds bounds;
  std::wstring_view text; // caption (also the accessible name), or a field's design text
  bool visible;
  bool tabStop;
};

constexpr TBounds ScaleToDpi(const TBounds &bounds, int dpi) {
  return {ScaleToDpi(bounds.left, dpi), ScaleToDpi(bounds.top, dpi), ScaleToDpi(bounds.width, dpi),
          ScaleToDpi(bounds.height, dpi)};
}

constexpr TPlace ScaleToDpi(const TPlace &place, int dpi) {
  return {ScaleToDpi(place.left, dpi), ScaleToDpi(place.top, dpi)};
}
