#pragma once

#include <cstdint>
#include <iterator>
#include <string>

// An unsigned number in decimal digits. std::to_wstring goes through the C runtime's formatted
// printing, which would add a tenth to the program's size.
inline std::wstring DecimalText(std::uint64_t value) {
  wchar_t digits[20]; // the largest value has 20
  std::size_t first = std::size(digits);
  do {
    digits[--first] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  return std::wstring(digits + first, std::size(digits) - first);
}
