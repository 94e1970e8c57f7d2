#include "platform/win32/windows/win32_icons.h"

#include "platform/seams/program_resources.h"
#include "platform/win32/windows/win32_dpi.h"

#include <utility>

namespace {
// Hands the window a new icon; the one it replaces is released after.
void HandOver(HWND window, UINT message, WPARAM kind, TUniqueIcon icon, TUniqueIcon &owner) {
  SendMessageW(window, message, kind, reinterpret_cast<LPARAM>(icon.Get()));
  owner = std::move(icon);
}
} // namespace

TUniqueIcon LoadIconOfSize(int resourceId, int size) {
  return TUniqueIcon(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, 0)));
}

void TButtonGlyph::Apply(HWND button, int iconId, int dpi) {
  HandOver(button, BM_SETIMAGE, IMAGE_ICON, LoadIconOfSize(iconId, MulDiv(16, dpi, USER_DEFAULT_SCREEN_DPI)),
           icon_);
}

TClassIcons TProgramIcons::AtSystemDensity() {
  static const TProgramIcons icons = [] {
    TProgramIcons loaded;
    const int dpi = SystemDpi();
    loaded.big_ = LoadIconOfSize(IDI_PROGRAM, SystemMetricForDpi(SM_CXICON, dpi));
    loaded.small_ = LoadIconOfSize(IDI_PROGRAM, SystemMetricForDpi(SM_CXSMICON, dpi));
    return loaded;
  }();
  return {icons.big_.Get(), icons.small_.Get()};
}

void TProgramIcons::Apply(HWND window, int dpi) {
  HandOver(window, WM_SETICON, ICON_BIG, LoadIconOfSize(IDI_PROGRAM, SystemMetricForDpi(SM_CXICON, dpi)),
           big_);
  HandOver(window, WM_SETICON, ICON_SMALL, LoadIconOfSize(IDI_PROGRAM, SystemMetricForDpi(SM_CXSMICON, dpi)),
           small_);
}
