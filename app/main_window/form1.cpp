#include "app/main_window/form1.h"

#include <string>

#include "app/main_window/win32_pictures.h"
#include "app/program_facts.h"
#include "app/resource_ids.h"
#include "info/oaddonech.h"
#include "install/game_folder.h"
#include "install/install_run.h"
#include "install/logged_windows.h"
#include "install/unattended_run.h"
#include "platform/base/dpi_scale.h"
#include "platform/base/failure.h"
#include "platform/base/failure_report.h"
#include "platform/seams/program_resources.h"
#include "platform/win32/windows/win32_controls.h"
#include "platform/win32/windows/win32_dpi.h"
#include "platform/win32/windows/win32_failure_report.h"

namespace {
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr UINT kShowDefaultButton = WM_APP;
constexpr UINT kStartUnattended = WM_APP + 1;
constexpr UINT kPrepareRun = WM_APP + 2;

RECT PrimaryWorkArea() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

SIZE Form1SizeAt(int dpi) {
  return WindowSizeAt(kForm1Layout.clientWidth, kForm1Layout.clientHeight, kStyle, kExStyle, dpi);
}

// The window's place centred on the primary monitor's work area, at the density's size.
RECT CentredPlace(SIZE size) {
  const RECT workArea = PrimaryWorkArea();
  const LONG left = workArea.left + (workArea.right - workArea.left - size.cx) / 2;
  const LONG top = workArea.top + (workArea.bottom - workArea.top - size.cy) / 2;
  return {left, top, left + size.cx, top + size.cy};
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

TForm1::TForm1(TSystemServices &system, TWindowServices &windows, THostSystem host, const TFormStart &start,
               TRunRecord &record)
    : system_(system), windows_(windows), host_(host), mode_(start.mode),
      commandLineFolder_(start.gameFolder), showReports_(start.showReports),
      neverElevate_(start.neverElevate), record_(record) {
  // Made centred on the primary monitor, at the size and with the icons of its density, the
  // system's, and its controls made in place: at start-up nothing is laid out twice.
  const int systemDpi = SystemDpi();
  const RECT place = CentredPlace(Form1SizeAt(systemDpi));
  CreateNativeWindow(L"TForm1", kExStyle, kStyle, std::wstring(kForm1Layout.caption).c_str(), place.left,
                     place.top, place.right - place.left, place.bottom - place.top, nullptr,
                     TProgramIcons::AtSystemDensity());
  if (!Handle())
    throw EFailure(L"The main window could not be created");
  if (Dpi() != systemDpi) { // the primary monitor's density changed since the session began
    icons_.Apply(Handle(), Dpi());
    const RECT scaled = CentredPlace(Form1SizeAt(Dpi()));
    SetWindowPos(Handle(), nullptr, scaled.left, scaled.top, scaled.right - scaled.left,
                 scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CreateControls();
  ApplyFontAndPictures(Dpi());

  if (commandLineFolder_) {
    SetWindowTextW(CestaEdit, commandLineFolder_->c_str());
    record_.Log().Add(L"The game folder, from the command line: " + *commandLineFolder_);
    record_.AimAt(*commandLineFolder_);
    return;
  }
  // As the toolkit does: a failure of the creation handler is reported, and creation goes on.
  try {
    FormCreate();
  } catch (...) {
    ReportFailure();
  }
  record_.AimAt(TWin32TextField(CestaEdit).Text());
}

TForm1::~TForm1() { DestroyNativeWindow(); }

void TForm1::Show(int showCommand) {
  // Unattended, the run starts at once; a player reads the window first.
  PostMessageW(Handle(), mode_ == TWindowMode::kInteractive ? kPrepareRun : kStartUnattended, 0, 0);
  if (mode_ == TWindowMode::kVerySilent)
    return;
  // Focus rectangles and access keys stay hidden until the keyboard is used.
  SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  // Painted from the message loop, as its first work after anything sent to the window: the
  // window answers as soon as it shows.
  if (mode_ == TWindowMode::kSilent) // shown for the player to see, never to use
    EnableWindow(Handle(), FALSE);
  ShowWindow(Handle(), showCommand);
}

int TForm1::ExitCode() const { return mode_ == TWindowMode::kInteractive ? 0 : ExitCodeOf(outcome_); }

// Made in the stacking order, which is the tab order: each new child goes below the ones before it.
void TForm1::CreateControls() {
  for (const TControlLayout *control : kForm1Layout.StackingOrder())
    CreateControlFrom(*control);
  for (const auto fileName : kForm1Layout.catalogue)
    SendMessageW(FilesList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(fileName).c_str()));
}

void TForm1::CreateControlFrom(const TControlLayout &control) {
  switch (control.id) {
  case kImage1Id:
    Image1 = CreateControl(L"STATIC", control, SS_OWNERDRAW);
    break;
  case kBCButton1Id:
    BCButton1.Create(Handle(), control);
    break;
  case kLabel1Id:
    Label1 = CreateControl(L"STATIC", control, SS_LEFTNOWORDWRAP | SS_NOPREFIX);
    break;
  case kCestaEditId:
    CestaEdit = CreateControl(L"EDIT", control, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    break;
  case kSpeedButton1Id:
    SpeedButton1.Create(Handle(), control, IDB_FOLDER_GLYPH);
    break;
  case kBitBtn1Id:
    BitBtn1 = CreateControl(L"BUTTON", control, BS_DEFPUSHBUTTON | BS_NOTIFY);
    break;
  case kBitBtn2Id:
    BitBtn2 = CreateControl(L"BUTTON", control, BS_PUSHBUTTON | BS_NOTIFY);
    break;
  case kFilesListId:
    FilesList = CreateControl(L"LISTBOX", control, LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE);
    break;
  case kStartEditId:
    StartEdit = CreateControl(L"EDIT", control, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    break;
  }
}

// Everything in the window that depends on the density: fonts, pictures, icons, control places.
void TForm1::ApplyDensity(int dpi) {
  ApplyFontAndPictures(dpi);
  icons_.Apply(Handle(), dpi);
  PlaceControls(kForm1Layout.StackingOrder()); // the window is then redrawn whole
}

void TForm1::ApplyFontAndPictures(int dpi) {
  // Each new font or image is handed over before the one it replaces is released. No control is
  // drawn here: the window is drawn when it shows, and again whole after a density change.
  TUniqueGdiObject font = CreateMessageFont(dpi);
  for (const TControlLayout *control : kForm1Layout.Controls())
    SendMessageW(GetDlgItem(Handle(), control->id), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
  font_ = std::move(font);
  SendMessageW(FilesList, LB_SETITEMHEIGHT, 0, ScaleToDpi(kForm1Layout.filesListItemHeight, dpi));

  const TBounds &logo = kForm1Layout.Image1.bounds;
  logo_ = LoadScaledBitmap(IDB_LOGO, ScaleToDpi(logo.width, dpi), ScaleToDpi(logo.height, dpi));
  okGlyph_.Apply(BitBtn1, IDI_OK_GLYPH, dpi);
  closeGlyph_.Apply(BitBtn2, IDI_CLOSE_GLYPH, dpi);
}

std::optional<SIZE> TForm1::FixedWindowSize(int dpi) const { return Form1SizeAt(dpi); }

void TForm1::DrawImage1(const DRAWITEMSTRUCT &item) const {
  const TUniqueMemoryDc dc(CreateCompatibleDC(item.hDC));
  const HGDIOBJ previous = SelectObject(dc.Get(), logo_.Get());
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
         item.rcItem.bottom - item.rcItem.top, dc.Get(), 0, 0, SRCCOPY);
  SelectObject(dc.Get(), previous);
}

void TForm1::FormCreate() {
  TWin32TextField cestaEdit(CestaEdit);
  const bool registered = LocateGameFolder(cestaEdit, system_);
  record_.Log().Add((registered
                         ? L"The game folder, from the game's registration: "
                         : L"The game folder, the installer's default (the game is not registered): ") +
                    cestaEdit.Text());
}

// Unattended, no one is there to read a box: the failure goes to the log.
void TForm1::ReportFailure() {
  if (mode_ == TWindowMode::kInteractive)
    ReportCurrentException(Handle());
  else
    record_.Log().Add(L"Failed: " + CurrentFailureMessage());
}

TRunOutcome TForm1::RunOnce() {
  const auto run = runs_.Start(); // none is running: every caller asks first
  const TRunLook look(*this);
  const TWin32TextField cestaEdit(CestaEdit), startEdit(StartEdit);
  const TWin32ListItems filesList(FilesList);
  const bool unattended = mode_ != TWindowMode::kInteractive;
  const TInstallForm form{cestaEdit,
                          filesList,
                          startEdit,
                          Handle(),
                          [this] { HoldSessionEnd(false); },
                          unattended,
                          commandLineFolder_ && cestaEdit.Text() == *commandLineFolder_,
                          neverElevate_};
  record_.AimAt(cestaEdit.Text()); // the log's file is never one that this run installs or checks
  TRunLog &log = record_.Log();
  if (unattended)
    return RunUnattended(form, system_, windows_, host_, log,
                         showReports_ ? std::wstring(kApplicationTitle) : L"");
  TLoggedWindows logged(windows_, log, true);
  return RunInstall(form, system_, logged, std::wstring(kAddonsWebPageUrl), host_, log);
}

void TForm1::BitBtn1Click() {
  if (runs_.Running())
    return;
  RunOnce();
  CloseIfHeld();
}

void TForm1::OnStartUnattended() {
  outcome_ = RunOnce();
  DestroyWindow(Handle());
}

// Windows ends the process once this returns: the log says so first, and a launcher learns the run
// was ended, or that it never began. Files are written only while the run holds the session's end.
void TForm1::OnEndSession() {
  record_.Log().Add(L"The Windows session ended");
  record_.Log().SetReason(L"The Windows session ended");
  const TRunOutcome outcome = runs_.Running() ? TRunOutcome::kEnded : TRunOutcome::kCancelled;
  const int exitCode = record_.Finish(mode_ == TWindowMode::kInteractive ? 0 : ExitCodeOf(outcome));
  if (mode_ != TWindowMode::kInteractive)
    ExitProcess(static_cast<UINT>(exitCode));
}

void TForm1::SpeedButton1Click() {
  if (runs_.Running())
    return;
  TWin32TextField cestaEdit(CestaEdit);
  BrowseForGameFolder(cestaEdit, windows_, Handle());
}

void TForm1::BCButton1Click() {
  if (runs_.Running())
    return;
  if (!addonsForm_)
    addonsForm_ = std::make_unique<TOAddonechForm>();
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
  case kStartUnattended:
    OnStartUnattended();
    return 0;
  case kPrepareRun:
    system_.PrepareRun();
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
  case WM_QUERYENDSESSION: // a log-off in the middle of a file would leave the roster half-installed
    return sessionEndHeld_ ? FALSE : TRUE;
  case WM_ENDSESSION:
    if (wParam)
      OnEndSession();
    return 0;
  case WM_CLOSE:
    Close();
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  }
  return TWin32Window::HandleMessage(message, wParam, lParam);
}
