#pragma once

#include "banner_button.h"
#include "main_window_layout.h"
#include "run_gate.h"
#include "speed_button.h"
#include "system_services.h"
#include "win32_handles.h"
#include "win32_window.h"
#include "window_services.h"

class TOAddonechForm;

// The main window: the game folder field and its browse button, OK (install), Close, the
// banner that opens the add-ons notes, and the hidden catalogue and launch target.
class TForm1 final : public TWin32Window {
public:
  // Builds the window from its layout and runs FormCreate; shown by Show.
  TForm1(TSystemServices &system, TWindowServices &windows);

  // The notes window the banner opens; created after this one.
  void SetAddonsForm(TOAddonechForm &addonsForm) { addonsForm_ = &addonsForm; }

  void Show(int showCommand);

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void AfterFailureReport() noexcept override;

private:
  friend class TRunLook;

  void FormCreate();
  void BitBtn1Click();
  void SpeedButton1Click();
  void BCButton1Click();
  void BitBtn2Click();

  void CreateControls();
  HWND CreateChild(const wchar_t *className, const TControlLayout &layout, DWORD style, DWORD exStyle = 0);
  void ApplyDensity(int dpi) override;
  void PlaceControls(int dpi);
  void ShowRunning(bool running);
  void FocusControl(HWND control);
  void Close();
  void CloseIfHeld();
  LRESULT DefaultButtonId() const;
  void ShowDefaultButton();
  void DrawImage1(const DRAWITEMSTRUCT &item) const;

  TSystemServices &system_;
  TWindowServices &windows_;
  TOAddonechForm *addonsForm_ = nullptr;
  TRunGate runs_;
  HWND focusWhenDeactivated_ = nullptr; // given the focus back when the window is active again

  // Per-density resources, released after the window (declared before the controls).
  TUniqueGdiObject font_;
  TUniqueGdiObject logo_;
  TUniqueIcon okGlyph_;
  TUniqueIcon closeGlyph_;
  TUniqueIcon bigIcon_;
  TUniqueIcon smallIcon_;

  HWND Image1 = nullptr;
  TBannerButton BCButton1{kForm1Layout.banner};
  HWND Label1 = nullptr;
  HWND CestaEdit = nullptr;
  TSpeedButton SpeedButton1;
  HWND BitBtn1 = nullptr;
  HWND BitBtn2 = nullptr;
  HWND FilesList = nullptr;
  HWND StartEdit = nullptr;
};
