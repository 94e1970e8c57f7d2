// The program's COM apartment is entered at its first use, not at start-up.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include "platform/win32/windows/win32_application.h"
#include "tests/win32/test_queue.h"

namespace {

TEST(ComApartment, EnteredAtFirstUseSingleThreadedAndKept) {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  ASSERT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED) << "entered before any use";
  EnsureComApartment();
  ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK) << "not entered at the first use";
  EXPECT_TRUE(type == APTTYPE_MAINSTA || type == APTTYPE_STA) << type;
  // A later use keeps the same apartment: asking for a multithreaded one now must fail.
  EnsureComApartment();
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
}

// The process's COM security was set as the apartment was entered: the shell's process may only
// identify the program. A second setting is then too late.
TEST(ComApartment, SetsTheProcesssSecurityBeforeAnyCall) {
  const TComApartment apartment;
  const HRESULT again = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                             RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  if (again == S_OK && RunningOnWine())
    GTEST_SKIP() << "known to differ under Wine: its CoInitializeSecurity accepts every call";
  EXPECT_EQ(again, RPC_E_TOO_LATE);
}

} // namespace
