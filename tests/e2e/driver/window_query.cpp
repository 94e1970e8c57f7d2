#include "tests/e2e/driver/window_query.h"

#include <algorithm>
#include <cwctype>

namespace {
// A window that stops answering must not hang the driver.
constexpr UINT kAnswerTimeoutMs = 5000;

bool SameCharacter(wchar_t a, wchar_t b, bool ignoreCase) {
  return ignoreCase ? std::towlower(a) == std::towlower(b) : a == b;
}

std::vector<HWND> VisibleFirst(std::vector<HWND> windows) {
  std::stable_partition(windows.begin(), windows.end(), [](HWND w) { return IsWindowVisible(w) != FALSE; });
  return windows;
}

BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
  return TRUE;
}

bool ParseNumber(std::wstring_view text, unsigned long long &value) {
  if (text.empty())
    return false;
  const std::wstring copy(text);
  wchar_t *end = nullptr;
  value = wcstoull(copy.c_str(), &end, 0);
  return *end == L'\0';
}
} // namespace

bool GlobMatch(std::wstring_view pattern, std::wstring_view text, bool ignoreCase) {
  size_t p = 0, t = 0, starP = std::wstring_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == L'?' || SameCharacter(pattern[p], text[t], ignoreCase))) {
      ++p;
      ++t;
    } else if (starP != std::wstring_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*')
    ++p;
  return p == pattern.size();
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, ARRAYSIZE(name));
  return name;
}

std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length))
    return L"";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied))
    return L"";
  text.resize(std::min<size_t>(copied, length));
  return text;
}

std::wstring WithoutAccelerators(std::wstring_view text) {
  std::wstring plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size())
      ++i;
    plain += text[i];
  }
  return plain;
}

std::vector<HWND> FindTopLevel(std::wstring_view classPattern, std::wstring_view captionPattern) {
  std::vector<HWND> all;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> found;
  for (HWND window : all) {
    wchar_t caption[1024] = L"";
    GetWindowTextW(window, caption, ARRAYSIZE(caption));
    if (GlobMatch(classPattern, ClassOf(window), true) && GlobMatch(captionPattern, caption, false))
      found.push_back(window);
  }
  return VisibleFirst(std::move(found));
}

HWND ResolveWindow(std::wstring_view selector) {
  unsigned long long handle = 0;
  if (selector.starts_with(L"0x") && ParseNumber(selector, handle)) {
    const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(handle));
    return IsWindow(window) ? window : nullptr;
  }
  const auto found = FindTopLevel(L"*", selector);
  return found.empty() ? nullptr : found.front();
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND ResolveControl(HWND window, std::wstring_view selector) {
  if (!window)
    return nullptr;
  if (selector == L".")
    return window;
  const auto children = ChildrenOf(window);
  if (selector.starts_with(L"id=")) {
    unsigned long long id = 0;
    if (!ParseNumber(selector.substr(3), id))
      return nullptr;
    for (HWND child : children)
      if (static_cast<unsigned long long>(GetDlgCtrlID(child)) == id)
        return child;
    return nullptr;
  }
  if (selector.starts_with(L"class=")) {
    std::wstring_view pattern = selector.substr(6);
    unsigned long long index = 0;
    if (const size_t colon = pattern.rfind(L':'); colon != std::wstring_view::npos) {
      if (!ParseNumber(pattern.substr(colon + 1), index))
        return nullptr;
      pattern = pattern.substr(0, colon);
    }
    std::vector<HWND> matching;
    for (HWND child : children)
      if (GlobMatch(pattern, ClassOf(child), true))
        matching.push_back(child);
    matching = VisibleFirst(std::move(matching));
    return index < matching.size() ? matching[index] : nullptr;
  }
  const std::wstring_view pattern = selector.starts_with(L"text=") ? selector.substr(5) : selector;
  for (HWND child : VisibleFirst(children)) {
    const std::wstring text = TextOf(child);
    if (GlobMatch(pattern, text, false) || GlobMatch(pattern, WithoutAccelerators(text), false))
      return child;
  }
  return nullptr;
}
