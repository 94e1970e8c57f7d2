#pragma once

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/windows/win32_icons.h"
#include "platform/win32/windows/win32_window.h"

// The add-ons information window: the package's notes in a rich-text view. Created hidden; every
// ShowModal shows this same instance, so edits stay until the program ends.
class TOAddonechForm : public TWin32Window {
public:
  TOAddonechForm();
  ~TOAddonechForm() override;

  // Shows the window with owner disabled and returns when the window is closed.
  void ShowModal(HWND owner);

private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ApplyDensity(int dpi) override;
  void LoadNotes();
  void RunModalLoop();
  void BitBtn1Click();
  void Close();

  // Per-density resources. The destructor destroys the window first: they outlive it.
  TUniqueGdiObject font_; // the button's
  TButtonGlyph closeGlyph_;
  TProgramIcons icons_;

  HWND RichMemo1 = nullptr;
  HWND BitBtn1 = nullptr;
  bool closeRequested_ = false;
};
