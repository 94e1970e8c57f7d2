#include "oaddonech.h"

#include "failure.h"
#include "oaddonech_layout.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN; // resizable, all title-bar buttons
constexpr DWORD kFormExStyle = 0;

std::wstring WithErrorCode(const std::wstring &text) {
  return text + L" (error " + std::to_wstring(GetLastError()) + L").";
}

// The rich-text control's library stays loaded for the program's lifetime. Windows does not
// always take it from system32, and the program runs elevated: load it from there only.
void LoadRichEditLibrary() {
  static const TUniqueModule library = [] {
    TUniqueModule module(LoadLibraryExW(L"msftedit.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!module)
      throw EFailure(WithErrorCode(L"Unable to load the rich-text control msftedit.dll"));
    return module;
  }();
}

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The system's message font. A DPI-aware process gets it at the system density, which is the
// density the layout is scaled to.
TUniqueGdiObject CreateMessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    throw EFailure(WithErrorCode(L"Unable to read the system's message font"));
  TUniqueGdiObject font(CreateFontIndirectW(&metrics.lfMessageFont));
  if (!font)
    throw EFailure(WithErrorCode(L"Unable to create the message font"));
  return font;
}

HWND CreateControl(HWND form, DWORD exStyle, const wchar_t *className, DWORD style,
                   const TOAddonechLayout::TControl &control, HFONT font) {
  const auto &[left, top, width, height] = control.bounds;
  const HWND handle = CreateWindowExW(exStyle, className, std::wstring(control.caption).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, left, top, width, height,
                                      form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                      GetModuleHandleW(nullptr), nullptr);
  if (!handle)
    throw EFailure(WithErrorCode(L"Unable to create the control " + std::wstring(className)));
  SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return handle;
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
  LoadRichEditLibrary();
  const int dpi = ScreenDpi();
  const TOAddonechLayout layout = ScaledOAddonechLayout(dpi);
  RECT frame{0, 0, layout.clientWidth, layout.clientHeight};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  CreateNativeWindow(L"TOAddonechForm", kFormExStyle, kFormStyle, std::wstring(layout.caption).c_str(),
                     layout.left, layout.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                     nullptr);
  if (!Handle())
    throw EFailure(WithErrorCode(L"Unable to create the window \"" + std::wstring(layout.caption) + L"\""));
  font_ = CreateMessageFont();
  const auto font = static_cast<HFONT>(font_.Get());
  // No horizontal scrolling: the text wraps at the view's width. The vertical scroll bar comes
  // and goes with the text's height. ES_WANTRETURN keeps Enter for new lines even though the
  // modal loop gives the window dialog-style keyboard handling.
  RichMemo1 = CreateControl(Handle(), WS_EX_CLIENTEDGE, MSFTEDIT_CLASS,
                            ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_VSCROLL,
                            layout.RichMemo1, font);
  BitBtn1 = CreateControl(Handle(), 0, L"BUTTON", BS_PUSHBUTTON, layout.BitBtn1, font);
  SendMessageW(RichMemo1, EM_SETTARGETDEVICE, 0, 0);
  SendMessageW(RichMemo1, EM_SETZOOM, 0, 0); // zoom factor 1
  LoadNotes();
}

TOAddonechForm::~TOAddonechForm() {
  // The controls go before the font they use.
  if (Handle())
    DestroyWindow(Handle());
}

void TOAddonechForm::LoadNotes() {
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
    // Tab, Escape and Enter as in a dialog.
    if (!IsDialogMessageW(Handle(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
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
  case WM_NEXTDLGCTL: // Tab in the rich-text view, which keeps dialog-style keys
    SetFocus(GetNextDlgTabItem(Handle(), GetFocus(), wParam != 0));
    return 0;
  case WM_CLOSE: // title bar, Alt+F4, Escape in the rich-text view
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
