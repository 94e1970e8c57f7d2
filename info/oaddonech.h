#pragma once

#include "win32_window.h"

// The add-ons information window: the package's notes in a rich-text view. Created hidden at
// start-up; every ShowModal shows this same instance, so edits stay until the program ends.
class TOAddonechForm : public TWin32Window {
public:
  TOAddonechForm();

  // Shows the window with owner disabled and returns when the window is closed.
  void ShowModal(HWND owner);
};
