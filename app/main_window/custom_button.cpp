#include "app/main_window/custom_button.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include <initguid.h> // defines the property ids of oleacc.h here

#include <oleacc.h>

#include "platform/base/dpi_scale.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/base/win32_late_bound.h"
#include "platform/win32/windows/win32_application.h"

namespace {
TRgb SystemColour(int index) {
  const COLORREF colour = GetSysColor(index);
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Screen readers announce a control of an unknown class as a plain client area; this makes it a
// push button (named by its window text). Without COM the control stays unannotated.
void AnnotateRole(HWND window, bool set) {
  EnsureComApartment();
  TComPtr<IAccPropServices> services;
  if (FAILED(late::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void **>(services.Put()))))
    return;
  if (set) {
    VARIANT role{};
    role.vt = VT_I4;
    role.lVal = ROLE_SYSTEM_PUSHBUTTON;
    services->SetHwndProp(window, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_ROLE, role);
  } else {
    MSAAPROPID property = PROPID_ACC_ROLE;
    services->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, &property, 1);
  }
}
} // namespace

TButtonTheme SystemButtonTheme() {
  HIGHCONTRASTW highContrast{};
  highContrast.cbSize = sizeof highContrast;
  const bool on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof highContrast, &highContrast, 0) &&
                  (highContrast.dwFlags & HCF_HIGHCONTRASTON);
  return {on,
          {SystemColour(COLOR_BTNFACE), SystemColour(COLOR_BTNTEXT), SystemColour(COLOR_HIGHLIGHT),
           SystemColour(COLOR_HIGHLIGHTTEXT), SystemColour(COLOR_GRAYTEXT)}};
}

void TCustomButton::Create(const wchar_t *className, HWND parent, const TControlLayout &layout) {
  theme_ = readTheme_();
  const DWORD style = WS_CHILD | (layout.visible ? WS_VISIBLE : 0) | (layout.tabStop ? WS_TABSTOP : 0);
  const TBounds bounds = ScaleToDpi(layout.bounds, DpiOf(parent));
  CreateNativeWindow(className, 0, style, std::wstring(layout.text).c_str(), bounds.left, bounds.top,
                     bounds.width, bounds.height, parent);
  SetWindowLongPtrW(Handle(), GWLP_ID, layout.id);
}

bool TCustomButton::ShowsFocus() const {
  return GetFocus() == Handle() && !(SendMessageW(Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void TCustomButton::ReadTheme() {
  theme_ = readTheme_();
  InvalidateRect(Handle(), nullptr, FALSE);
}

TFlatLook TCustomButton::PaintFlat(TPixelView pixels, TButtonState state, int borderWidth) {
  const TFlatLook look = HighContrastLook(theme_.colours, state, IsWindowEnabled(Handle()));
  GdiFlush();
  PaintFlatBackground(pixels, look.face, look.border, std::max(ScaleToDpi(borderWidth, Dpi()), 1));
  return look;
}

void TCustomButton::PaintFocus(TPixelView pixels, int inset, TRgb colour) {
  if (!ShowsFocus())
    return;
  const int dpi = Dpi();
  GdiFlush(); // the caption or glyph is in the pixels
  PaintFocusRing(pixels, ScaleToDpi(inset, dpi), std::max(ScaleToDpi(1, dpi), 1), colour);
}

TButtonState TCustomButton::State() const {
  if ((tracking_ && inside_) || spaceDown_)
    return TButtonState::pressed;
  if (hover_ && IsWindowEnabled(Handle()))
    return TButtonState::hover;
  return TButtonState::normal;
}

void TCustomButton::SetFlag(bool &flag, bool value) {
  if (flag != value) {
    flag = value;
    InvalidateRect(Handle(), nullptr, FALSE);
  }
}

void TCustomButton::Click() {
  SendMessageW(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), BN_CLICKED),
               reinterpret_cast<LPARAM>(Handle()));
}

// Drawn off screen into a DIB section, then copied in one go: no flicker.
void TCustomButton::PaintTo(HDC target) {
  RECT client;
  GetClientRect(Handle(), &client);
  if (client.right <= 0 || client.bottom <= 0)
    return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom; // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void *bits = nullptr;
  const TUniqueGdiObject bitmap(CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const TUniqueMemoryDc dc(CreateCompatibleDC(target));
  if (!bitmap || !dc)
    return;
  const HGDIOBJ previous = SelectObject(dc.Get(), bitmap.Get());
  Paint(dc.Get(), {static_cast<std::uint32_t *>(bits), client.right, client.bottom}, State());
  BitBlt(target, 0, 0, client.right, client.bottom, dc.Get(), 0, 0, SRCCOPY);
  SelectObject(dc.Get(), previous);
}

LRESULT TCustomButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_PAINT: {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    PaintTo(dc);
    EndPaint(Handle(), &paint);
    return 0;
  }
  case WM_GETOBJECT:
    // Annotated when an accessibility client first asks, before the system builds its view of
    // the button: the annotation's libraries cost every start otherwise.
    if (!annotated_) {
      annotated_ = true;
      AnnotateRole(Handle(), true);
    }
    break;
  case WM_DESTROY:
    if (annotated_)
      AnnotateRole(Handle(), false);
    break;
  case WM_PRINTCLIENT:
    PaintTo(reinterpret_cast<HDC>(wParam));
    return 0;
  case WM_ERASEBKGND:
    return 1;
  case WM_GETDLGCODE:
    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  case WM_MOUSEMOVE: {
    if (!hover_) {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
      TrackMouseEvent(&track);
    }
    SetFlag(hover_, true);
    if (tracking_) {
      RECT client;
      GetClientRect(Handle(), &client);
      SetFlag(inside_, PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    }
    return 0;
  }
  case WM_MOUSELEAVE:
    SetFlag(hover_, false);
    return 0;
  case WM_LBUTTONDOWN:
    // The focus stays where it was: after a folder is picked with the mouse, Enter must start
    // the install, not open the picker again. The keyboard still reaches the button by Tab.
    SetCapture(Handle());
    tracking_ = true;
    SetFlag(inside_, true);
    return 0;
  case WM_LBUTTONUP:
    if (tracking_) {
      const bool clicked = inside_;
      ReleaseCapture(); // WM_CAPTURECHANGED ends the tracking
      if (clicked)
        Click();
    }
    return 0;
  case WM_CAPTURECHANGED:
    tracking_ = false;
    SetFlag(inside_, false);
    return 0;
  case WM_KEYDOWN:
    if (wParam == VK_SPACE && !(lParam & 0x40000000)) // not a repeat
      SetFlag(spaceDown_, true);
    return 0;
  case WM_KEYUP:
    if (wParam == VK_SPACE && spaceDown_) {
      SetFlag(spaceDown_, false);
      Click();
    }
    return 0;
  case WM_KILLFOCUS:
    spaceDown_ = false;
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_SETFOCUS: // told to the parent, as a push button with BS_NOTIFY does
    SendMessageW(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), BN_SETFOCUS),
                 reinterpret_cast<LPARAM>(Handle()));
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_ENABLE:
    InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  case WM_UPDATEUISTATE:
    InvalidateRect(Handle(), nullptr, FALSE);
    break;
  case WM_SETTEXT:
    InvalidateRect(Handle(), nullptr, FALSE);
    break;
  case WM_SYSCOLORCHANGE:
    ReadTheme();
    break;
  case WM_SETTINGCHANGE:
    if (wParam == SPI_SETHIGHCONTRAST)
      ReadTheme();
    break;
  }
  return TWin32Window::HandleMessage(message, wParam, lParam);
}
