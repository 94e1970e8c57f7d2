#pragma once

#include "install/run_log.h"
#include "platform/seams/window_services.h"

// The boxes of a run: each one's text goes to the log, and the box shows only when someone is there
// to read it.
class TLoggedWindows final : public TWindowServices {
public:
  TLoggedWindows(TWindowServices &windows, TRunLog &log, bool showBoxes)
      : windows_(windows), log_(log), showBoxes_(showBoxes) {}

  void MessageDlg(TWindowHandle owner, const std::wstring &caption, const std::wstring &text) override {
    log_.Add(caption + L": " + text);
    if (showBoxes_)
      windows_.MessageDlg(owner, caption, text);
  }
  void ProcessMessages() override { windows_.ProcessMessages(); }
  std::optional<std::wstring> SelectDirectory(TWindowHandle owner) override {
    return windows_.SelectDirectory(owner);
  }

private:
  TWindowServices &windows_;
  TRunLog &log_;
  bool showBoxes_;
};
