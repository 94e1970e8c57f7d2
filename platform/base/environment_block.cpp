#include "platform/base/environment_block.h"

#include <algorithm>
#include <cwctype>

namespace {
// A name may start with "=" (the system's "=C:" entries of the drives' current folders).
bool IsPathEntry(std::wstring_view entry) {
  const std::wstring_view name = entry.substr(0, entry.find(L'=', 1));
  return std::ranges::equal(name, std::wstring_view(L"PATH"),
                            [](wchar_t a, wchar_t b) { return static_cast<wchar_t>(std::towupper(a)) == b; });
}
} // namespace

std::wstring WithPath(std::wstring_view block, std::wstring_view path) {
  std::wstring result;
  bool replaced = false;
  for (std::size_t start = 0; start < block.size() && block[start] != L'\0';) {
    const std::size_t end = std::min(block.find(L'\0', start), block.size());
    const std::wstring_view entry = block.substr(start, end - start);
    start = end + 1;
    if (!IsPathEntry(entry))
      result.append(entry).push_back(L'\0');
    else if (!replaced) // a second one would take effect instead in some programs: it goes
      result.append(entry.substr(0, entry.find(L'=', 1) + 1)).append(path).push_back(L'\0');
    replaced = replaced || IsPathEntry(entry);
  }
  if (!replaced)
    result.append(L"Path=").append(path).push_back(L'\0');
  result.push_back(L'\0');
  return result;
}
