#include "platform/win32/windows/win32_controls.h"

#include <vector>

std::wstring TWin32TextField::Text() const {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)), L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()) + 1)));
  return text;
}

void TWin32TextField::SetText(const std::wstring &text) { SetWindowTextW(edit_, text.c_str()); }

int TWin32ListItems::Count() const { return static_cast<int>(SendMessageW(listBox_, LB_GETCOUNT, 0, 0)); }

std::wstring TWin32ListItems::Item(int index) const {
  const LRESULT length = SendMessageW(listBox_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR)
    return {};
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
  SendMessageW(listBox_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return std::wstring(buffer.data());
}
