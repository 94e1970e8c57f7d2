#include "info/oaddonech.h"

#include "info/oaddonech_layout.h"
#include "platform/base/failure.h"
#include "platform/seams/program_resources.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_system_library.h"
#include "platform/win32/files/win32_resource_bytes.h"
#include "platform/win32/windows/win32_dpi.h"
#include "platform/win32/windows/win32_message_loop.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN; // resizable, all title-bar buttons
constexpr DWORD kFormExStyle = 0;

[[noreturn]] void FailWithLastError(const std::wstring &what) {
  const DWORD error = GetLastError();
  throw EFailure(what + L": " + SystemErrorText(error));
}

// The rich-text control's library is not one that Windows always takes from system32, and the
// program runs elevated: it is loaded from system32 only.
TUniqueModule LoadRichEditLibrary() { return LoadSystemLibrary(L"msftedit.dll"); }

// Loaded once, when the window is first built, and kept for the program's lifetime.
void EnsureRichEditLoaded() { static const TUniqueModule library = LoadRichEditLibrary(); }

HWND Created(HWND control, const wchar_t *className) {
  if (!control)
    FailWithLastError(L"Unable to create the control " + std::wstring(className));
  return control;
}

struct TResourceReader {
  const BYTE *next;
  DWORD left;
};

DWORD CALLBACK ReadResourceChunk(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG *given) {
  auto &reader = *reinterpret_cast<TResourceReader *>(cookie);
  const DWORD count = std::min(reader.left, static_cast<DWORD>(wanted));
  std::memcpy(buffer, reader.next, count);
  reader.next += count;
  reader.left -= count;
  *given = static_cast<LONG>(count);
  return 0;
}

} // namespace

TOAddonechForm::TOAddonechForm() {
  EnsureRichEditLoaded();
  const TOAddonechLayout &layout = kOAddonechLayout;
  // The design place is on the primary monitor, whose density is the system's.
  const TPlace place = ScaleToDpi(layout.place, SystemDpi());
  CreateNativeWindow(L"TOAddonechForm", kFormExStyle, kFormStyle, std::wstring(layout.caption).c_str(),
                     place.left, place.top, 0, 0, nullptr);
  if (!Handle())
    FailWithLastError(L"Unable to create the window \"" + std::wstring(layout.caption) + L"\"");
  // No horizontal scrolling: the text wraps at the view's width. The vertical scroll bar comes
  // and goes with the text's height. ES_WANTRETURN keeps Enter for new lines, as the modal loop
  // gives the window a dialog's keys.
  RichMemo1 = Created(CreateControl(MSFTEDIT_CLASS, layout.RichMemo1,
                                    ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_VSCROLL,
                                    WS_EX_CLIENTEDGE),
                      MSFTEDIT_CLASS);
  BitBtn1 = Created(CreateControl(L"BUTTON", layout.BitBtn1, BS_PUSHBUTTON), L"BUTTON");
  SendMessageW(RichMemo1, EM_SETTARGETDEVICE, 0, 0);
  ApplyDensity(Dpi());
  const SIZE window = WindowSizeAt(layout.clientWidth, layout.clientHeight, kFormStyle, kFormExStyle, Dpi());
  SetWindowPos(Handle(), nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LoadNotes();
}

TOAddonechForm::~TOAddonechForm() { DestroyNativeWindow(); }

// The button's font and glyph, the window's icons, the text's zoom and the control places for a
// density. The window keeps its size: the user may have changed it.
void TOAddonechForm::ApplyDensity(int dpi) {
  TUniqueGdiObject font = CreateMessageFont(dpi);
  SendMessageW(BitBtn1, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  font_ = std::move(font);
  closeGlyph_.Apply(BitBtn1, IDI_CLOSE_GLYPH, dpi);
  icons_.Apply(Handle(), dpi);
  // The view draws the document's point sizes at the system density. A zoom scales all of it
  // alike and leaves the document, with the reader's edits, as it is; factor 1 is (0, 0).
  const int systemDpi = SystemDpi();
  SendMessageW(RichMemo1, EM_SETZOOM, dpi == systemDpi ? 0 : dpi, dpi == systemDpi ? 0 : systemDpi);
  PlaceControls(kOAddonechLayout.StackingOrder());
}

void TOAddonechForm::LoadNotes() {
  // The control's default character format is bold: a plain font first, so that nothing the
  // document leaves unset comes out bold.
  SendMessageW(RichMemo1, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  const wchar_t *name = kOAddonechLayout.notesResource;
  const std::span<const std::uint8_t> notes = ProgramResourceBytes(name, RT_RCDATA);
  if (notes.data() == nullptr)
    throw EFailure(L"Resource \"" + std::wstring(name) + L"\" not found");
  TResourceReader reader{notes.data(), static_cast<DWORD>(notes.size())};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&reader), 0, ReadResourceChunk};
  SendMessageW(RichMemo1, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0)
    throw EFailure(L"Unable to read the notes from resource \"" + std::wstring(name) + L"\"");
}

void TOAddonechForm::ShowModal(HWND owner) {
  // Owned while shown: it stays above its owner and keeps out of the taskbar.
  SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  const bool ownerWasEnabled = owner && !EnableWindow(owner, FALSE);
  closeRequested_ = false;
  ShowWindow(Handle(), SW_SHOW);
  RunModalLoop();
  // The owner is enabled and active before this window goes, or Windows would activate some
  // other program's window.
  if (ownerWasEnabled)
    EnableWindow(owner, TRUE);
  if (owner)
    SetActiveWindow(owner);
  ShowWindow(Handle(), SW_HIDE);
}

void TOAddonechForm::RunModalLoop() {
  MSG message;
  while (!closeRequested_) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      // The program is ending: leave the quit message to the outer loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchWithDialogKeys(message);
  }
}

LRESULT TOAddonechForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDCANCEL: // Escape
    case IDOK:     // Enter on the focused button: the window has no default button
      Close();
      return 0;
    }
    if (LOWORD(wParam) == kOAddonechLayout.BitBtn1.id) {
      BitBtn1Click();
      return 0;
    }
    break;
  case WM_NEXTDLGCTL: // Tab in the text view, which takes a dialog's keys
    SetFocus(GetNextDlgTabItem(Handle(), GetFocus(), wParam != 0));
    return 0;
  case WM_CLOSE: // title bar, Alt+F4, Escape in the text view
    Close();
    return 0;
  }
  return TWin32Window::HandleMessage(message, wParam, lParam);
}

void TOAddonechForm::BitBtn1Click() { Close(); }

// Closing hides the window (ShowModal does that); it lives until the program ends.
void TOAddonechForm::Close() { closeRequested_ = true; }
