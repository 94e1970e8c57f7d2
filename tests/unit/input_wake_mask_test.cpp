#include <gtest/gtest.h>

#include "platform/base/input_wake_mask.h"

namespace {
TEST(InputWakeMask, TouchAndPointerInputFromWindows8OnNotBefore) {
  const struct {
    TSystemVersion version;
    unsigned long mask;
  } cases[] = {
      {{6, 0}, 0x04FF},  // Vista
      {{6, 1}, 0x04FF},  // 7: its wait fails on unknown bits
      {{6, 2}, 0x1CFF},  // 8
      {{6, 3}, 0x1CFF},  // 8.1
      {{10, 0}, 0x1CFF}, // 10 and 11
  };
  for (const auto &c : cases)
    EXPECT_EQ(AllInputWakeMask(c.version), c.mask) << c.version.major << "." << c.version.minor;
}
} // namespace
