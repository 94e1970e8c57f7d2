#include <gtest/gtest.h>

#include "platform/base/failure_report.h"

namespace {

TEST(FailureReportText, EndsTheMessageWithOneFullStopAndAddsTheChoice) {
  const std::wstring choice =
      L"\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
  EXPECT_EQ(FailureReportText(L"Resource \"DB\" not found"), L"Resource \"DB\" not found." + choice);
  EXPECT_EQ(FailureReportText(L"Already ends."), L"Already ends." + choice);
  EXPECT_EQ(FailureReportText(L""), L"." + choice);
}

} // namespace
