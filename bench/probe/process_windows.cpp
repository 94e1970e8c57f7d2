#include "bench/probe/process_windows.h"

namespace {
struct TWindowQuery {
  DWORD processId;
  const std::wstring &caption;
  const std::wstring &className;
  HWND found = nullptr;
};

std::wstring TextOf(HWND window) {
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256];
  return std::wstring(name, GetClassNameW(window, name, ARRAYSIZE(name)));
}

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
  auto &query = *reinterpret_cast<TWindowQuery *>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if ((query.processId != 0 && processId != query.processId) || !IsWindowVisible(window) ||
      (!query.caption.empty() && TextOf(window) != query.caption) ||
      (!query.className.empty() && ClassOf(window) != query.className))
    return TRUE;
  query.found = window;
  return FALSE;
}

struct TControlQuery {
  int controlId;
  HWND found = nullptr;
};

BOOL CALLBACK MatchControl(HWND window, LPARAM lParam) {
  auto &query = *reinterpret_cast<TControlQuery *>(lParam);
  if (GetDlgCtrlID(window) != query.controlId)
    return TRUE;
  query.found = window;
  return FALSE;
}
} // namespace

HWND FindShownWindow(DWORD processId, const std::wstring &caption, const std::wstring &className) {
  TWindowQuery query{processId, caption, className};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

HWND FindControl(HWND window, int controlId) {
  TControlQuery query{controlId};
  EnumChildWindows(window, MatchControl, reinterpret_cast<LPARAM>(&query));
  return query.found;
}
