#include "oaddonech.h"

#include "failure.h"
#include "oaddonech_layout.h"
#include "win32_dpi.h"
#include "win32_error_text.h"
#include "win32_message_loop.h"
#include "win32_system_library.h"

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

HWND CreateControl(HWND form, DWORD exStyle, const wchar_t *className, DWORD style,
                   const TOAddonechLayout::TControl &control) {
  const HWND handle = CreateWindowExW(exStyle, className, std::wstring(control.caption).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, form,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                      GetModuleHandleW(nullptr), nullptr);
  if (!handle)
    FailWithLastError(L"Unable to create the control " + std::wstring(className));
  return handle;
}

void Place(HWND control, const TOAddonechLayout::TBox &box) {
  SetWindowPos(control, nullptr, box.left, box.top, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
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
  // The design position is on the primary monitor, whose density is the system's.
  const TOAddonechLayout layout = ScaledOAddonechLayout(SystemDpi());
  CreateNativeWindow(L"TOAddonechForm", kFormExStyle, kFormStyle, std::wstring(layout.caption).c_str(),
                     layout.left, layout.top, 0, 0, nullptr, nullptr);
  if (!Handle())
    FailWithLastError(L"Unable to create the window \"" + std::wstring(layout.caption) + L"\"");
  // No horizontal scrolling: the text wraps at the view's width. The vertical scroll bar comes
  // and goes with the text's height. ES_WANTRETURN keeps Enter for new lines, as the modal loop
  // gives the window a dialog's keys.
  RichMemo1 = CreateControl(Handle(), WS_EX_CLIENTEDGE, MSFTEDIT_CLASS,
                            ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_VSCROLL,
                            layout.RichMemo1);
  BitBtn1 = CreateControl(Handle(), 0, L"BUTTON", BS_PUSHBUTTON, layout.BitBtn1);
  ApplyDensity(DpiForWindow(Handle()));
  SendMessageW(RichMemo1, EM_SETTARGETDEVICE, 0, 0);
  SendMessageW(RichMemo1, EM_SETZOOM, 0, 0); // zoom factor 1
  LoadNotes();
}

TOAddonechForm::~TOAddonechForm() {
  // The controls go before the font they use.
  if (Handle())
    DestroyWindow(Handle());
}

// Window size, control places and the button's font for a density. The text view keeps the
// document's own fonts.
void TOAddonechForm::ApplyDensity(int dpi) {
  const TOAddonechLayout layout = ScaledOAddonechLayout(dpi);
  TUniqueGdiObject font = CreateMessageFont(dpi);
  SendMessageW(BitBtn1, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  font_ = std::move(font);
  Place(RichMemo1, layout.RichMemo1.bounds);
  Place(BitBtn1, layout.BitBtn1.bounds);
  const SIZE window =
      WindowSizeForClient({layout.clientWidth, layout.clientHeight}, kFormStyle, kFormExStyle, dpi);
  SetWindowPos(Handle(), nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TOAddonechForm::LoadNotes() {
  // The control's default character format is bold: a plain font first, so that nothing the
  // document leaves unset comes out bold.
  SendMessageW(RichMemo1, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  const wchar_t *name = kOAddonechLayout.notesResource;
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(module, name, RT_RCDATA);
  const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  if (!loaded)
    throw EFailure(L"Resource \"" + std::wstring(name) + L"\" not found");
  TResourceReader reader{static_cast<const BYTE *>(LockResource(loaded)), SizeofResource(module, resource)};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&reader), 0, ReadResourceChunk};
  SendMessageW(RichMemo1, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0)
    throw EFailure(L"Unable to read the notes from resource \"" + std::wstring(name) + L"\"");
}

void TOAddonechForm::ShowModal(HWND owner) {
  // Owned while shown: it stays above its owner, keeps out of the taskbar and shows its icon.
  SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  for (const WPARAM size : {ICON_BIG, ICON_SMALL})
    SendMessageW(Handle(), WM_SETICON, size, owner ? SendMessageW(owner, WM_GETICON, size, 0) : 0);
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
  case WM_ACTIVATE:
    FormActivate(wParam);
    return 0;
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
  return DefaultHandling(message, wParam, lParam);
}

void TOAddonechForm::FormActivate(WPARAM activation) {
  if (LOWORD(activation) == WA_INACTIVE) {
    const HWND focused = GetFocus();
    if (focused && IsChild(Handle(), focused))
      focusedControl_ = focused;
  } else if (!HIWORD(activation)) { // not minimised
    SetFocus(focusedControl_ ? focusedControl_ : RichMemo1);
  }
}

void TOAddonechForm::BitBtn1Click() { Close(); }

// Closing hides the window (ShowModal does that); it lives until the program ends.
void TOAddonechForm::Close() { closeRequested_ = true; }
