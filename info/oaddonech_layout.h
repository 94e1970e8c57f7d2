#pragma once

#include <string_view>

// The information window's design: every design-time setting of the window lives here.
// Positions and sizes are in pixels at the design density (120 DPI).
struct TOAddonechLayout {
  struct TBox {
    int left;
    int top;
    int width;
    int height;
  };
  struct TControl {
    int id;      // stable, so that tools driving the window find the control
    TBox bounds; // in the window's client area
    std::wstring_view caption;
  };

  std::wstring_view caption;
  int left; // the window's place on the screen: it is not centred
  int top;
  int clientWidth;
  int clientHeight;

  TControl RichMemo1;
  TControl BitBtn1;

  // The RCDATA resource holding RichMemo1's RTF document.
  const wchar_t *notesResource;
};

extern const TOAddonechLayout kOAddonechLayout;

// The design scaled to a screen density.
TOAddonechLayout ScaledOAddonechLayout(int dpi);
