#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/win32/trust/win32_host_system.h"

namespace {
// The runner says where the tests run (CTest under wine64 sets it); run by hand on Windows, it is unset.
THostSystem HostTheRunnerNames() {
  const char *host = std::getenv("INSTALLZARNIK_TEST_HOST");
  return host && std::string_view(host) == "wine" ? THostSystem::kWine : THostSystem::kWindows;
}

TEST(THostSystemTest, IsTheOneTheTestsRunOn) { EXPECT_EQ(DetectHostSystem(), HostTheRunnerNames()); }
} // namespace
