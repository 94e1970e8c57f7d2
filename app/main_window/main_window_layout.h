#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/window_layout.h"

// Control ids of the main window's children. They are stable: tools that drive the window
// find its controls by them.
enum TForm1ControlId : int {
  kImage1Id = 101,
  kBCButton1Id = 102,
  kLabel1Id = 103,
  kCestaEditId = 104,
  kSpeedButton1Id = 105,
  kBitBtn1Id = 106,
  kBitBtn2Id = 107,
  kFilesListId = 108,
  kStartEditId = 109,
};

struct TRgb {
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  friend constexpr bool operator==(TRgb, TRgb) = default;
};

// From the start colour at the top edge to the end colour at the bottom edge.
struct TGradient {
  TRgb start;
  TRgb end;
};

struct TBannerLook {
  TGradient top;    // the upper topSharePercent of the height
  TGradient bottom; // the rest
  TRgb light;       // the line just inside the border
};

// The banner button's appearance; lengths in pixels at the design density.
struct TBannerAppearance {
  int topSharePercent;
  TBannerLook normal;
  TBannerLook hover;
  TBannerLook pressed;
  std::uint8_t lightOpacity;
  int lightWidth;
  TRgb border;
  int borderWidth;
  TRgb text;
  TRgb shadow;
  std::uint8_t shadowOpacity;
  int shadowRadius;
  int shadowOffsetX;
  int shadowOffsetY;
};

inline constexpr int kForm1ControlCount = 9;

// The main window's design: every design-time setting of the window lives here.
struct TForm1Layout {
  std::wstring_view caption;
  int clientWidth;
  int clientHeight;

  TControlLayout Image1;
  TControlLayout BCButton1;
  TControlLayout Label1;
  TControlLayout CestaEdit;
  TControlLayout SpeedButton1;
  TControlLayout BitBtn1; // the default button: Enter presses it unless another button has the focus
  TControlLayout BitBtn2;
  TControlLayout FilesList; // hidden
  TControlLayout StartEdit; // hidden; its text is the launch target
  int filesListItemHeight;

  // FilesList's items: the payload catalogue, in the order the files are written.
  std::array<std::wstring_view, 8> catalogue;

  // The children's stacking order by control id. Tab moves through the tab stops in this
  // order; a label stands just before the field it names, for screen readers.
  std::array<int, kForm1ControlCount> zOrder;

  TBannerAppearance banner;

  // Shown by Windows when a log-off or shut-down waits for a run to finish.
  std::wstring_view runningReason;

  // Every control, for code that treats them alike.
  constexpr std::array<const TControlLayout *, kForm1ControlCount> Controls() const {
    return {&Image1,  &BCButton1, &Label1,    &CestaEdit, &SpeedButton1,
            &BitBtn1, &BitBtn2,   &FilesList, &StartEdit};
  }

  // Every control, in the stacking order.
  constexpr std::array<const TControlLayout *, kForm1ControlCount> StackingOrder() const {
    std::array<const TControlLayout *, kForm1ControlCount> stacked{};
    for (std::size_t i = 0; i < zOrder.size(); ++i)
      for (const TControlLayout *control : Controls())
        if (control->id == zOrder[i])
          stacked[i] = control;
    return stacked;
  }
};

extern const TForm1Layout kForm1Layout;
