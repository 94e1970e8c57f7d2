// InstallZarnik: the program's entry.
#include <windows.h>

#include "form1.h"
#include "main_window_layout.h"
#include "win32_application.h"
#include "win32_failure_report.h"
#include "win32_host_system.h"
#include "win32_message_loop.h"
#include "win32_system_services.h"
#include "win32_window_services.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  RestrictDllSearchToSystemFolder();
  SetApplicationTitle(std::wstring(kApplicationTitle));
  // Density scaling: the manifest makes the program per-monitor aware; each window scales its
  // 120 DPI layout to its monitor's density.

  try {
    TWin32SystemServices system;
    TWin32WindowServices windows;
    // Runs FormCreate; first created, so the main window.
    TForm1 form1(system, windows, DetectHostSystem());
    form1.Show(showCommand);
    RunMessageLoop();
  } catch (...) { // a window that could not be built
    ReportCurrentException(nullptr);
  }
  return 0;
}
