#include "platform/base/digest_table.h"

#include <algorithm>

#include "platform/base/path_text.h"

namespace {
bool SameName(std::string_view stored, std::wstring_view wanted) {
  return stored.size() == wanted.size() &&
         std::equal(stored.begin(), stored.end(), wanted.begin(), [](char s, wchar_t w) {
           return w < 0x80 && AsciiUpper(static_cast<unsigned char>(s)) == AsciiUpper(w);
         });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::optional<TDigest> DigestOfHex(std::string_view hex) {
  TDigest digest{};
  if (hex.size() != 2 * digest.size())
    return std::nullopt;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = HexValue(hex[2 * i]);
    const int low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    digest[i] = static_cast<std::byte>(high * 16 + low);
  }
  return digest;
}
} // namespace

std::optional<TDigest> DigestInTable(std::string_view table, std::wstring_view resourceName) {
  while (!table.empty()) {
    const std::size_t end = std::min(table.find('\n'), table.size());
    std::string_view line = table.substr(0, end);
    table.remove_prefix(std::min(end + 1, table.size()));
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    if (space != std::string_view::npos && SameName(line.substr(0, space), resourceName))
      return DigestOfHex(line.substr(space + 1));
  }
  return std::nullopt;
}
