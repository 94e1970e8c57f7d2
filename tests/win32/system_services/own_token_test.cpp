// This program's own token, as the run's rules read it.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/trust/win32_tokens.h"
#include "tests/win32/system_services/test_support.h"
#include "tests/win32/test_queue.h"

namespace {
TEST(OwnTokenTest, IsTheKindItsElevationGives) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  const TUniqueKernelHandle own(token);
  TOKEN_ELEVATION elevation{};
  TOKEN_ELEVATION_TYPE type{};
  DWORD size = 0;
  ASSERT_TRUE(GetTokenInformation(own.Get(), TokenElevation, &elevation, sizeof elevation, &size));
  ASSERT_TRUE(GetTokenInformation(own.Get(), TokenElevationType, &type, sizeof type, &size));
  const TOwnToken expected = !elevation.TokenIsElevated          ? TOwnToken::kLimited
                             : type == TokenElevationTypeDefault ? TOwnToken::kFullWithoutLinkedToken
                                                                 : TOwnToken::kElevatedWithLinkedToken;
  EXPECT_EQ(OwnTokenKind(), expected);
  // A Windows-way build under Wine takes the rules of an installer started as administrator.
  if (RunningOnWine()) {
    EXPECT_EQ(OwnTokenKind(), TOwnToken::kElevatedWithLinkedToken) << "Wine's tokens are all elevated, split";
  }
}
} // namespace
