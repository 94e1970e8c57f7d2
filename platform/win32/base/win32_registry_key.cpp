#include "platform/win32/base/win32_registry_key.h"

#include <cstring>
#include <vector>

#include "platform/base/failure.h"

namespace {
const std::wstring kDefaultValueName;

// The value's type and bytes; the value may grow between asking its size and reading it.
LSTATUS QueryValue(HKEY key, const std::wstring &name, DWORD &type, std::vector<BYTE> &data) {
  for (;;) {
    DWORD size = static_cast<DWORD>(data.size());
    const LSTATUS status =
        RegQueryValueExW(key, name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &size);
    const bool sizeOnly = status == ERROR_SUCCESS && data.empty() && size > 0;
    if (status != ERROR_MORE_DATA && !sizeOnly) {
      data.resize(status == ERROR_SUCCESS ? size : 0);
      return status;
    }
    data.resize(size);
  }
}

// Stored strings may have an odd size or lack their terminating NUL.
std::wstring StringOf(const std::vector<BYTE> &data) {
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  if (!text.empty())
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0')
    text.pop_back();
  return text;
}
} // namespace

std::wstring TWin32RegistryKey::ReadDefaultValue() {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  // A value that cannot be read counts as missing.
  if (QueryValue(key_.Get(), kDefaultValueName, type, data) != ERROR_SUCCESS)
    return L"";
  if (type != REG_SZ && type != REG_EXPAND_SZ)
    throw EFailure(L"Invalid registry data type: \"" + kDefaultValueName + L"\"");
  return StringOf(data);
}
