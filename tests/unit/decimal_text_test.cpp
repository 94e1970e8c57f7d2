#include "platform/base/decimal_text.h"

#include <gtest/gtest.h>

TEST(DecimalText, WritesEveryDigitWithoutPadding) {
  const struct {
    std::uint64_t value;
    const wchar_t *text;
  } cases[] = {
      {0, L"0"},
      {7, L"7"},
      {10, L"10"},
      {4294967295u, L"4294967295"},
      {18446744073709551615u, L"18446744073709551615"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
}
