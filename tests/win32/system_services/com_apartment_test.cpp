// The program's COM apartment is entered at its first use, not at start-up.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include "win32_application.h"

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

} // namespace
