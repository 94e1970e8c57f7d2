#include "tests/e2e/driver/message_box.h"

#include <commctrl.h>

#include <array>
#include <cwctype>

#include "tests/e2e/driver/icon_kind.h"
#include "tests/e2e/driver/window_query.h"

namespace {
struct TStandardButton {
  std::wstring_view name;
  int id;
};

constexpr std::array kStandardButtons = {
    TStandardButton{L"OK", IDOK},         TStandardButton{L"Cancel", IDCANCEL},
    TStandardButton{L"Abort", IDABORT},   TStandardButton{L"Retry", IDRETRY},
    TStandardButton{L"Ignore", IDIGNORE}, TStandardButton{L"Yes", IDYES},
    TStandardButton{L"No", IDNO},         TStandardButton{L"Close", IDCLOSE},
};

bool IsVisibleOfClass(HWND child, std::wstring_view className) {
  return IsWindowVisible(child) && GlobMatch(className, ClassOf(child), true);
}

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(x) == std::towlower(y);
         });
}

// Windows' task dialog draws its texts itself; Ctrl+C copies them as "[Content]\r\n<text>\r\n\r\n[OK]...".
std::wstring CopiedContent(HWND dialog) {
  SetForegroundWindow(dialog);
  std::array<INPUT, 4> keys{};
  const WORD codes[] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  Sleep(300);
  std::wstring copied;
  if (!OpenClipboard(nullptr))
    return copied;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto *text = static_cast<const wchar_t *>(GlobalLock(data))) {
      copied = text;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  const std::wstring_view start = L"[Content]\r\n";
  const size_t from = copied.find(start);
  const size_t to = copied.rfind(L"\r\n\r\n[");
  if (from == std::wstring::npos || to == std::wstring::npos || to < from + start.size())
    return L"";
  return copied.substr(from + start.size(), to - from - start.size());
}
} // namespace

TMessageBoxView ReadMessageBox(HWND dialog) {
  TMessageBoxView view;
  view.caption = TextOf(dialog);
  // A box just shown may not be painted yet.
  for (int attempt = 0; attempt < 40; ++attempt) {
    view.icon = IconKindOf(dialog);
    if (view.icon != L"none")
      break;
    Sleep(50);
  }
  for (HWND child : ChildrenOf(dialog)) {
    if (IsVisibleOfClass(child, L"Button")) {
      view.buttons.push_back(WithoutAccelerators(TextOf(child)));
    } else if (IsVisibleOfClass(child, L"Static") &&
               (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
      const std::wstring text = TextOf(child);
      if (!text.empty())
        view.text += (view.text.empty() ? L"" : L"\n") + text;
    }
  }
  if (view.text.empty() && view.buttons.empty())
    view.text = CopiedContent(dialog);
  return view;
}

bool PressDialogButton(HWND dialog, std::wstring_view name) {
  bool hasButtons = false;
  for (HWND child : ChildrenOf(dialog)) {
    if (!IsVisibleOfClass(child, L"Button"))
      continue;
    hasButtons = true;
    if (SameName(WithoutAccelerators(TextOf(child)), name)) {
      // WM_COMMAND reaches a dialog that is not active, where BM_CLICK may not.
      return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), BN_CLICKED),
                          reinterpret_cast<LPARAM>(child)) != FALSE;
    }
  }
  if (hasButtons)
    return false;
  for (const auto &button : kStandardButtons)
    if (SameName(button.name, name))
      return PostMessageW(dialog, TDM_CLICK_BUTTON, button.id, 0) != FALSE;
  return false;
}
