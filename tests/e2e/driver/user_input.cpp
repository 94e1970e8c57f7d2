#include "tests/e2e/driver/user_input.h"

#include <array>
#include <cwctype>
#include <string>

#include "tests/e2e/driver/window_query.h"

namespace {
struct TNamedKey {
  std::wstring_view name;
  UINT virtualKey;
  wchar_t character; // 0: the key types nothing
};

constexpr std::array kNamedKeys = {
    TNamedKey{L"enter", VK_RETURN, L'\r'},  TNamedKey{L"escape", VK_ESCAPE, 0x1b},
    TNamedKey{L"space", VK_SPACE, L' '},    TNamedKey{L"tab", VK_TAB, L'\t'},
    TNamedKey{L"backspace", VK_BACK, 0x08},
};

LPARAM KeyData(UINT virtualKey, bool release) {
  const LPARAM scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  LPARAM data = 1 | (scanCode << 16);
  if (release)
    data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}
} // namespace

void Click(HWND control, int x, int y) {
  if (GlobMatch(L"Button", ClassOf(control), true)) {
    PostMessageW(control, BM_CLICK, 0, 0);
    return;
  }
  if (x < 0) {
    RECT client{};
    GetClientRect(control, &client);
    x = client.right / 2;
    y = client.bottom / 2;
  }
  const LPARAM point = MAKELPARAM(x, y);
  PostMessageW(control, WM_MOUSEMOVE, 0, point);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(control, WM_LBUTTONUP, 0, point);
}

bool PressKey(HWND control, std::wstring_view key) {
  TNamedKey pressed{};
  for (const auto &named : kNamedKeys)
    if (named.name == key)
      pressed = named;
  if (!pressed.virtualKey) {
    if (key.size() != 1)
      return false;
    const SHORT scan = VkKeyScanW(key[0]);
    pressed = {key, scan == -1 ? 0u : LOBYTE(scan), key[0]};
  }
  PostMessageW(control, WM_KEYDOWN, pressed.virtualKey, KeyData(pressed.virtualKey, false));
  if (pressed.character)
    PostMessageW(control, WM_CHAR, pressed.character, KeyData(pressed.virtualKey, false));
  PostMessageW(control, WM_KEYUP, pressed.virtualKey, KeyData(pressed.virtualKey, true));
  return true;
}

bool PressKeyOnKeyboard(std::wstring_view key) {
  for (const auto &named : kNamedKeys) {
    if (named.name != key)
      continue;
    INPUT strokes[2] = {};
    for (INPUT &stroke : strokes) {
      stroke.type = INPUT_KEYBOARD;
      stroke.ki.wVk = static_cast<WORD>(named.virtualKey);
      stroke.ki.wScan = static_cast<WORD>(MapVirtualKeyW(named.virtualKey, MAPVK_VK_TO_VSC));
    }
    strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, strokes, sizeof(INPUT)) == 2;
  }
  return false;
}

namespace {
INPUT MouseInput(POINT point, DWORD flags) {
  // Absolute input spans the primary screen as 0..65535; the system takes pixel dx * width / 65536,
  // rounded down, so the smallest dx of the pixel hits it exactly.
  const auto normalised = [](LONG pixel, int length) { return (pixel * 65536 + length - 1) / length; };
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = normalised(point.x, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = normalised(point.y, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | flags;
  return input;
}

// As a hand moves the mouse: the move goes again until the pointer is there (under Wine, the
// first input of a new desktop can be lost), then a moment passes before the button goes down.
bool MovePointerTo(POINT target) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    INPUT move = MouseInput(target, MOUSEEVENTF_MOVE);
    SendInput(1, &move, sizeof(INPUT));
    Sleep(50);
    POINT now{};
    if (GetCursorPos(&now) && now.x == target.x && now.y == target.y)
      return true;
  }
  return false;
}
} // namespace

bool ClickWithMouse(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(control, &centre);
  if (!MovePointerTo(centre))
    return false;
  INPUT press[2] = {MouseInput(centre, MOUSEEVENTF_LEFTDOWN), MouseInput(centre, MOUSEEVENTF_LEFTUP)};
  return SendInput(2, press, sizeof(INPUT)) == 2;
}

void Type(HWND control, std::wstring_view text) {
  for (const wchar_t character : text)
    PostMessageW(control, WM_CHAR, character, 1);
}
