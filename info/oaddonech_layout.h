#pragma once

#include <array>
#include <string_view>

#include "platform/base/window_layout.h"

// The information window's design: every design-time setting of the window lives here.
// Positions and sizes are in pixels at the design density (120 DPI).
struct TOAddonechLayout {
  std::wstring_view caption;
  TPlace place; // the window's place on the screen: it is not centred
  int clientWidth;
  int clientHeight;

  TControlLayout RichMemo1;
  TControlLayout BitBtn1;

  // The RCDATA resource holding RichMemo1's RTF document.
  const wchar_t *notesResource;

  // Every control, in the stacking order: the tab order.
  constexpr std::array<const TControlLayout *, 2> StackingOrder() const { return {&RichMemo1, &BitBtn1}; }
};

extern const TOAddonechLayout kOAddonechLayout;
