#include <gtest/gtest.h>

#include "install/command_line.h"
#include "install/exit_code.h"

namespace {

// What launchers read: Inno Setup's meanings, told by the /? box and by the log's last line.
TEST(ExitCodeOf, GivesEachOutcomeItsDocumentedCode) {
  const struct {
    TRunOutcome outcome;
    int code;
    const wchar_t *switchesText; // how the /? box tells it
    const wchar_t *logEnding;    // how the log's last line ends, for the reason "why"
  } cases[] = {
      {TRunOutcome::kInstalled, 0, L" 0 installed, and the silent import ran to its end;", L""},
      {TRunOutcome::kCouldNotStart, 1, L" 1 could not start, or a line not followed;",
       L", the installer could not start: why"},
      {TRunOutcome::kCancelled, 2, L" 2 cancelled before anything was written;",
       L", cancelled before anything was written: why"},
      {TRunOutcome::kFailed, 4, L" 4 failed while putting files in place;",
       L", failed while the files were being put in place: why"},
      {TRunOutcome::kEnded, 5, L" 5 ended by log-off while installing;", L", ended while installing: why"},
      {TRunOutcome::kStopped, 7, L" 7 stopped, nothing was installed.",
       L", stopped before the first file was put in place: why"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ExitCodeOf(c.outcome), c.code) << static_cast<int>(c.outcome);
    EXPECT_NE(kSwitchesText.find(c.switchesText), std::wstring_view::npos) << static_cast<int>(c.outcome);
    EXPECT_EQ(EndingReason(c.code, L"why"), c.logEnding) << c.code;
  }
  EXPECT_EQ(EndingReason(4, L""), L", failed while the files were being put in place") << "no reason given";
}

} // namespace
