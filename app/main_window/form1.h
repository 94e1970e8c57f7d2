#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/main_window/banner_button.h"
#include "app/main_window/main_window_layout.h"
#include "app/main_window/run_gate.h"
#include "app/main_window/speed_button.h"
#include "app/run_record.h"
#include "install/command_line.h"
#include "install/exit_code.h"
#include "platform/seams/host_system.h"
#include "platform/seams/system_services.h"
#include "platform/seams/window_services.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/windows/win32_icons.h"
#include "platform/win32/windows/win32_window.h"

class TOAddonechForm;

// How the window starts: for a player, or for a launcher that gave switches.
struct TFormStart {
  TWindowMode mode = TWindowMode::kInteractive;
  std::optional<std::wstring> gameFolder; // given on the command line
  bool showReports = false;               // /SILENT without /SUPPRESSMSGBOXES: its failures show
  bool neverElevate = false;              // /CURRENTUSER
};

// The main window: the game folder field and its browse button, OK (install), Close, the
// banner that opens the add-ons notes, and the hidden catalogue and launch target.
class TForm1 final : public TWin32Window {
public:
  // Builds the window from its layout and runs FormCreate, or takes the folder that start gives; shown
  // by Show. The run acts with the rights that host calls for, and tells record what it does.
  TForm1(TSystemServices &system, TWindowServices &windows, THostSystem host, const TFormStart &start,
         TRunRecord &record);
  ~TForm1() override;

  // For a player, shows the window. Unattended, starts the run at once: /SILENT shows the window
  // taking no input, /VERYSILENT shows nothing; the window closes when the run ends.
  void Show(int showCommand);

  // The exit code: how an unattended run ended, 0 for a player's window.
  int ExitCode() const;

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void AfterFailureReport() noexcept override;
  void ApplyDensity(int dpi) override;
  std::optional<SIZE> FixedWindowSize(int dpi) const override;

private:
  friend class TRunLook;

  void FormCreate();
  void ReportFailure();
  TRunOutcome RunOnce();
  void BitBtn1Click();
  void OnStartUnattended();
  void OnEndSession();
  void SpeedButton1Click();
  void BCButton1Click();
  void BitBtn2Click();

  void CreateControls();
  void CreateControlFrom(const TControlLayout &control);
  void ApplyFontAndPictures(int dpi);
  void ShowRunning(bool running);
  void HoldSessionEnd(bool hold);
  void Close();
  void CloseIfHeld();
  LRESULT DefaultButtonId() const;
  void ShowDefaultButton();
  void DrawImage1(const DRAWITEMSTRUCT &item) const;

  TSystemServices &system_;
  TWindowServices &windows_;
  THostSystem host_;
  TWindowMode mode_;
  std::optional<std::wstring> commandLineFolder_;
  bool showReports_;
  bool neverElevate_;
  TRunRecord &record_;
  TRunOutcome outcome_ = TRunOutcome::kEnded; // until an unattended run returns
  // The notes the banner opens: made when first opened, not at start-up, then hidden on close
  // and shown again, so the reader's edits stay until the program ends.
  std::unique_ptr<TOAddonechForm> addonsForm_;
  TRunGate runs_;
  bool sessionEndHeld_ = false; // while the run writes files

  // Per-density resources. The destructor destroys the window first: they outlive it.
  TUniqueGdiObject font_;
  TUniqueGdiObject logo_;
  TButtonGlyph okGlyph_;
  TButtonGlyph closeGlyph_;
  TProgramIcons icons_;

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
