#include "form1.h"

#include <string>

#include "dpi_scale.h"
#include "failure.h"
#include "game_folder.h"
#include "install_run.h"
#include "oaddonech.h"
#include "resource_ids.h"
#include "win32_controls.h"
#include "win32_dpi.h"
#include "win32_failure_report.h"
#include "win32_pictures.h"

namespace {
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr UINT kShowDefaultButton = WM_APP;

// The button glyphs are 16 pixels at 96 DPI.
int GlyphSize(int dpi) { return MulDiv(16, dpi, USER_DEFAULT_SCREEN_DPI); }

// Hands the window a new icon (BM_SETIMAGE, WM_SETICON); the one it replaces is released after.
void SetImage(HWND window, UINT message, WPARAM kind, TUniqueIcon icon, TUniqueIcon &owner) {
  SendMessageW(window, message, kind, reinterpret_cast<LPARAM>(icon.Get()));
  owner = std::move(icon);
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}
} // namespace

// While a run is in progress: OK, browse and the banner disabled, the field read-only.
class TRunLook {
public:
  explicit TRunLook(TForm1 &form) : form_(form) { form_.ShowRunning(true); }
  TRunLook(const TRunLook &) = delete;
  TRunLook &operator=(const TRunLook &) = delete;
  ~TRunLook() { form_.ShowRunning(false); }

private:
  TForm1 &form_;
};

TForm1::TForm1(TSystemServices &system, TWindowServices &windows) : system_(system), windows_(windows) {
  // The class keeps a shared icon; the window gets icons of its density's sizes.
  const auto classIcon =
      static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, 0,
                                    0, LR_DEFAULTSIZE | LR_SHARED));
  CreateNativeWindow(L"TForm1", kExStyle, kStyle, std::wstring(kForm1Layout.caption).c_str(), CW_USEDEFAULT,
                     CW_USEDEFAULT, 0, 0, nullptr, classIcon);
  if (!Handle())
    throw EFailure(L"The main window could not be created");
  CreateControls();
  ApplyDensity(DpiForWindow(Handle()));

  // Centred on the screen at the density's size.
  RECT window, workArea = WorkAreaOf(Handle());
  GetWindowRect(Handle(), &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  SetWindowPos(Handle(), nullptr, workArea.left + (workArea.right - workArea.left - width) / 2,
               workArea.top + (workArea.bottom - workArea.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // As the toolkit does: a failure of the creation handler is reported, and creation goes on.
  try {
    FormCreate();
  } catch (...) {
    ReportCurrentException();
  }
}

void TForm1::Show(int showCommand) {
  // Focus rectangles and access keys stay hidden until the keyboard is used.
  SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
}

HWND TForm1::CreateChild(const wchar_t *className, const TControlLayout &layout, DWORD style, DWORD exStyle) {
  style |= WS_CHILD | (layout.visible ? WS_VISIBLE : 0) | (layout.tabStop ? WS_TABSTOP : 0);
  return CreateWindowExW(exStyle, className, std::wstring(layout.text).c_str(), style, 0, 0, 0, 0, Handle(),
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), GetModuleHandleW(nullptr),
                         nullptr);
}

void TForm1::CreateControls() {
  const auto &layout = kForm1Layout;
  Image1 = CreateChild(L"STATIC", layout.Image1, SS_OWNERDRAW);
  BCButton1.Create(Handle(), layout.BCButton1);
  Label1 = CreateChild(L"STATIC", layout.Label1, SS_LEFTNOWORDWRAP | SS_NOPREFIX);
  CestaEdit = CreateChild(L"EDIT", layout.CestaEdit, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  SpeedButton1.Create(Handle(), layout.SpeedButton1, IDB_FOLDER_GLYPH);
  BitBtn1 = CreateChild(L"BUTTON", layout.BitBtn1, BS_DEFPUSHBUTTON | BS_NOTIFY);
  BitBtn2 = CreateChild(L"BUTTON", layout.BitBtn2, BS_PUSHBUTTON | BS_NOTIFY);
  FilesList = CreateChild(L"LISTBOX", layout.FilesList, LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE);
  StartEdit = CreateChild(L"EDIT", layout.StartEdit, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  for (const auto fileName : layout.catalogue)
    SendMessageW(FilesList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(fileName).c_str()));
}

// Sizes, places and stacks every control; the stacking order is the tab order.
void TForm1::PlaceControls(int dpi) {
  HWND previous = HWND_TOP;
  for (const int id : kForm1Layout.zOrder) {
    for (const TControlLayout *control : kForm1Layout.Controls()) {
      if (control->id != id)
        continue;
      const HWND child = GetDlgItem(Handle(), id);
      const TBounds &b = control->bounds;
      SetWindowPos(child, previous, ScaleToDpi(b.left, dpi), ScaleToDpi(b.top, dpi), ScaleToDpi(b.width, dpi),
                   ScaleToDpi(b.height, dpi), SWP_NOACTIVATE);
      previous = child;
    }
  }
}

// Everything that depends on the density: window size, fonts, pictures, control places.
void TForm1::ApplyDensity(int dpi) {
  // Each new font or image is handed over before the one it replaces is released.
  TUniqueGdiObject font = CreateMessageFont(dpi);
  for (const TControlLayout *control : kForm1Layout.Controls())
    SendMessageW(GetDlgItem(Handle(), control->id), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  font_ = std::move(font);
  SendMessageW(FilesList, LB_SETITEMHEIGHT, 0, ScaleToDpi(kForm1Layout.filesListItemHeight, dpi));

  const TBounds &logo = kForm1Layout.Image1.bounds;
  logo_ = LoadScaledBitmap(IDB_LOGO, ScaleToDpi(logo.width, dpi), ScaleToDpi(logo.height, dpi));
  SetImage(BitBtn1, BM_SETIMAGE, IMAGE_ICON, LoadIconOfSize(IDI_OK_GLYPH, GlyphSize(dpi)), okGlyph_);
  SetImage(BitBtn2, BM_SETIMAGE, IMAGE_ICON, LoadIconOfSize(IDI_CLOSE_GLYPH, GlyphSize(dpi)), closeGlyph_);
  SetImage(Handle(), WM_SETICON, ICON_BIG, LoadIconOfSize(IDI_PROGRAM, SystemMetricForDpi(SM_CXICON, dpi)),
           bigIcon_);
  SetImage(Handle(), WM_SETICON, ICON_SMALL,
           LoadIconOfSize(IDI_PROGRAM, SystemMetricForDpi(SM_CXSMICON, dpi)), smallIcon_);

  PlaceControls(dpi);
  const SIZE client{ScaleToDpi(kForm1Layout.clientWidth, dpi), ScaleToDpi(kForm1Layout.clientHeight, dpi)};
  const SIZE window = WindowSizeForClient(client, kStyle, kExStyle, dpi);
  SetWindowPos(Handle(), nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TForm1::DrawImage1(const DRAWITEMSTRUCT &item) const {
  const TUniqueMemoryDc dc(CreateCompatibleDC(item.hDC));
  const HGDIOBJ previous = SelectObject(dc.Get(), logo_.Get());
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
         item.rcItem.bottom - item.rcItem.top, dc.Get(), 0, 0, SRCCOPY);
  SelectObject(dc.Get(), previous);
}

void TForm1::FormCreate() {
  TWin32TextField cestaEdit(CestaEdit);
  LocateGameFolder(cestaEdit, system_);
}

void TForm1::BitBtn1Click() {
  {
    const auto run = runs_.Start();
    if (!run)
      return;
    const TRunLook look(*this);
    const TWin32TextField cestaEdit(CestaEdit), startEdit(StartEdit);
    const TWin32ListItems filesList(FilesList);
    RunInstall(TInstallForm{cestaEdit, filesList, startEdit, Handle()}, system_, windows_,
               std::wstring(kAddonsWebPageUrl));
  }
  CloseIfHeld();
}

void TForm1::SpeedButton1Click() {
  if (runs_.Running())
    return;
  TWin32TextField cestaEdit(CestaEdit);
  BrowseForGameFolder(cestaEdit, windows_);
}

void TForm1::BCButton1Click() {
  if (runs_.Running() || !addonsForm_)
    return;
  addonsForm_->ShowModal(Handle());
}

void TForm1::BitBtn2Click() { Close(); }

// A close asked for during a run waits for the run to return.
void TForm1::Close() {
  if (runs_.RequestClose())
    DestroyWindow(Handle());
}

void TForm1::CloseIfHeld() {
  if (runs_.TakeHeldClose())
    DestroyWindow(Handle());
}

// A run that failed has returned too: the report is dismissed, a held close goes ahead.
void TForm1::AfterFailureReport() noexcept { CloseIfHeld(); }

void TForm1::ShowRunning(bool running) {
  if (!IsWindow(Handle()))
    return;
  if (running) {
    // The focus must not stay on a control that is about to be disabled.
    focusBeforeRun_ = GetFocus();
    if (focusBeforeRun_ == BitBtn1 || focusBeforeRun_ == SpeedButton1.Handle() ||
        focusBeforeRun_ == BCButton1.Handle())
      SetFocus(BitBtn2);
  }
  EnableWindow(BitBtn1, !running);
  EnableWindow(SpeedButton1.Handle(), !running);
  EnableWindow(BCButton1.Handle(), !running);
  SendMessageW(CestaEdit, EM_SETREADONLY, running, 0);
  if (!running && focusBeforeRun_ && GetFocus() == BitBtn2 && focusBeforeRun_ != BitBtn2)
    SetFocus(focusBeforeRun_);
}

// The Close button looks like the default while it has the focus, OK otherwise.
void TForm1::ShowDefaultButton() {
  const bool closeFocused = GetFocus() == BitBtn2;
  SendMessageW(BitBtn1, BM_SETSTYLE, closeFocused ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
  SendMessageW(BitBtn2, BM_SETSTYLE, closeFocused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// Enter presses the focused button, or OK when no button has the focus.
LRESULT TForm1::DefaultButtonId() const {
  const HWND focus = GetFocus();
  if (focus && IsChild(Handle(), focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
    return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
  return MAKELRESULT(kBitBtn1Id, DC_HASDEFID);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_COMMAND:
    // After the dialog manager's own default-button changes, which follow the focus change.
    if (HIWORD(wParam) == BN_SETFOCUS || HIWORD(wParam) == EN_SETFOCUS)
      PostMessageW(Handle(), kShowDefaultButton, 0, 0);
    if (HIWORD(wParam) == BN_CLICKED) {
      switch (LOWORD(wParam)) {
      case kBitBtn1Id:
        BitBtn1Click();
        return 0;
      case kBitBtn2Id:
        BitBtn2Click();
        return 0;
      case kSpeedButton1Id:
        SpeedButton1Click();
        return 0;
      case kBCButton1Id:
        BCButton1Click();
        return 0;
      }
    }
    return 0;
  case kShowDefaultButton:
    ShowDefaultButton();
    return 0;
  case WM_SYSCOLORCHANGE:
  case WM_SETTINGCHANGE:
    // Only top-level windows hear of colour and high-contrast changes; the controls follow them.
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      SendMessageW(child, message, wParam, lParam);
    break;
  case DM_GETDEFID:
    return DefaultButtonId();
  case WM_DRAWITEM:
    if (wParam == kImage1Id) {
      DrawImage1(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
      return TRUE;
    }
    break;
  case WM_ACTIVATE:
    if (LOWORD(wParam) == WA_INACTIVE) {
      const HWND focus = GetFocus();
      if (focus && IsChild(Handle(), focus))
        focusWhenDeactivated_ = focus;
    }
    break;
  case WM_SETFOCUS: {
    HWND target = focusWhenDeactivated_;
    if (!target || !IsWindow(target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
      target = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (target)
      SetFocus(target);
    return 0;
  }
  case WM_CLOSE:
    Close();
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  }
  return DefaultHandling(message, wParam, lParam);
}
