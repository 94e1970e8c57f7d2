#include <gtest/gtest.h>

#include "exit_code.h"

namespace {

// What launchers read: Inno Setup's meanings where they fit.
TEST(ExitCodeOf, GivesEachOutcomeItsDocumentedCode) {
  const struct {
    TRunOutcome outcome;
    int code;
  } cases[] = {
      {TRunOutcome::kInstalled, 0}, {TRunOutcome::kNothingDone, 2},    {TRunOutcome::kFailed, 4},
      {TRunOutcome::kEnded, 5},     {TRunOutcome::kNoDesktopUser, 10},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ExitCodeOf(c.outcome), c.code) << static_cast<int>(c.outcome);
}

} // namespace
