#include "oaddonech_layout.h"

#include "dpi_scale.h"

const TOAddonechLayout kOAddonechLayout = {
    .caption = L"About Addons",
    .left = 256,
    .top = 145,
    .clientWidth = 1370,
    .clientHeight = 670,
    .RichMemo1 = {201, {10, 10, 1340, 582}, L""},
    .BitBtn1 = {202, {600, 610, 94, 38}, L"&Close"},
    .notesResource = L"OADDONECH_RTF",
};

namespace {
TOAddonechLayout::TBox Scaled(const TOAddonechLayout::TBox &box, int dpi) {
  return {ScaleToDpi(box.left, dpi), ScaleToDpi(box.top, dpi), ScaleToDpi(box.width, dpi),
          ScaleToDpi(box.height, dpi)};
}
} // namespace

TOAddonechLayout ScaledOAddonechLayout(int dpi) {
  TOAddonechLayout layout = kOAddonechLayout;
  layout.left = ScaleToDpi(layout.left, dpi);
  layout.top = ScaleToDpi(layout.top, dpi);
  layout.clientWidth = ScaleToDpi(layout.clientWidth, dpi);
  layout.clientHeight = ScaleToDpi(layout.clientHeight, dpi);
  layout.RichMemo1.bounds = Scaled(layout.RichMemo1.bounds, dpi);
  layout.BitBtn1.bounds = Scaled(layout.BitBtn1.bounds, dpi);
  return layout;
}
