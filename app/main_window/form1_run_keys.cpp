// The main window's keyboard and look during a run, and which button Enter presses.
#include "app/main_window/form1.h"

#include <string>

// During a run the focus rests on the read-only field, where Enter and Space press nothing: on
// Close, an Enter pressed during the run, or the held Enter that started it, would end the
// program. Tab cannot take it there either; the mouse and Alt+C still can.
void TForm1::ShowRunning(bool running) {
  if (!IsWindow(Handle()))
    return;
  HoldSessionEnd(running);
  if (running)
    FocusControl(CestaEdit);
  EnableWindow(BitBtn1, !running);
  EnableWindow(SpeedButton1.Handle(), !running);
  EnableWindow(BCButton1.Handle(), !running);
  const LONG_PTR closeStyle = GetWindowLongPtrW(BitBtn2, GWL_STYLE);
  SetWindowLongPtrW(BitBtn2, GWL_STYLE, running ? closeStyle & ~WS_TABSTOP : closeStyle | WS_TABSTOP);
  SendMessageW(CestaEdit, EM_SETREADONLY, running, 0);
  if (!running)
    FocusControl(BitBtn1);
  ShowDefaultButton();
}

// A log-off waits while files are written, and Windows is told why; once the last file is in
// place, nothing is lost by it: a thank-you box left open must not hold every log-off and restart.
void TForm1::HoldSessionEnd(bool hold) {
  if (hold == sessionEndHeld_)
    return;
  sessionEndHeld_ = hold;
  if (hold)
    ShutdownBlockReasonCreate(Handle(), std::wstring(kForm1Layout.runningReason).c_str());
  else
    ShutdownBlockReasonDestroy(Handle());
}

// The Close button looks like the default while it has the focus, OK otherwise; during a run
// neither is pressed by Enter.
void TForm1::ShowDefaultButton() {
  const bool closeFocused = GetFocus() == BitBtn2 && !runs_.Running();
  SendMessageW(BitBtn1, BM_SETSTYLE, closeFocused ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
  SendMessageW(BitBtn2, BM_SETSTYLE, closeFocused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// Enter presses the focused button, or OK when no button has the focus. During a run OK is
// disabled, so Enter presses nothing.
LRESULT TForm1::DefaultButtonId() const {
  if (runs_.Running())
    return MAKELRESULT(kBitBtn1Id, DC_HASDEFID);
  const HWND focus = GetFocus();
  if (focus && IsChild(Handle(), focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
    return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
  return MAKELRESULT(kBitBtn1Id, DC_HASDEFID);
}
