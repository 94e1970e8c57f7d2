#pragma once

#include <windows.h>

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/windows/win32_window.h"

// The icon resource's image of the given size (or the best one scaled to it).
TUniqueIcon LoadIconOfSize(int resourceId, int size);

// A push button's glyph: an icon resource, 16 pixels at 96 DPI, scaled to the density.
class TButtonGlyph {
public:
  void Apply(HWND button, int iconId, int dpi);

private:
  TUniqueIcon icon_;
};

// The program icon of a window's title bar and task switcher, big and small, at the density.
// A window owns its own: another window's icons go when that window changes density.
class TProgramIcons {
public:
  // The icons at the system density, the primary monitor's, for a window class: loaded once and
  // kept while the process runs, as the class is. A window made at that density needs no icons of
  // its own, and its title bar gets them as it is made, not again.
  static TClassIcons AtSystemDensity();

  void Apply(HWND window, int dpi);

private:
  TUniqueIcon big_;
  TUniqueIcon small_;
};
