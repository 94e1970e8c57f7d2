#include <gtest/gtest.h>

#include "platform/base/message_inserts.h"

namespace {

// A system message read without its inserts, as the failure reports get it.
TEST(FillInserts, GivesEachInsertTheSubjectOrNothingWithoutOne) {
  const struct {
    const wchar_t *message;
    const wchar_t *subject;
    std::optional<std::wstring> filled;
  } cases[] = {
      {L"Bad EXE format for %1.", L"C:\\g\\IMPBIG.EXE", L"Bad EXE format for C:\\g\\IMPBIG.EXE."},
      {L"%1 is not a valid Win32 application.", L"x.exe", L"x.exe is not a valid Win32 application."},
      {L"The file %1!s! and %12", L"f", L"The file f and f"},
      {L"Access is denied.", L"", L"Access is denied."},
      {L"100% of it, %0 and a lone %", L"f", L"100% of it, %0 and a lone %"},
      {L"Bad EXE format for %1.", L"", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FillInserts(c.message, c.subject), c.filled) << testing::PrintToString(std::wstring(c.message));
}

} // namespace
