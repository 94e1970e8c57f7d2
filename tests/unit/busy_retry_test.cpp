#include <vector>

#include <gtest/gtest.h>

#include "platform/base/busy_retry.h"

namespace {
constexpr unsigned long kBusy = 32, kOtherBusy = 5, kBroken = 3;

TEST(BusyRetry, TriesAgainWhileHeldAndGivesUpAtTheLimit) {
  const struct {
    const char *what;
    std::vector<unsigned long> results; // of the step's calls, in order; the last one repeats
    unsigned long expected;
    int calls;
  } cases[] = {
      {"at once", {0}, 0, 1},
      {"on a later attempt", {kBusy, kOtherBusy, 0}, 0, 3},
      {"on the last attempt", {kBusy, kBusy, kBusy, kBusy, 0}, 0, 5},
      {"held throughout", {kBusy}, kBusy, 5},
      {"an error that waiting does not cure", {kBroken}, kBroken, 1},
      {"held, then broken", {kBusy, kBroken}, kBroken, 2},
  };
  for (const auto &c : cases) {
    int calls = 0, pauses = 0;
    const unsigned long result = RetryWhileBusy(
        5,
        [&] {
          const auto at = std::min<std::size_t>(static_cast<std::size_t>(calls++), c.results.size() - 1);
          return c.results[at];
        },
        [](unsigned long error) { return error == kBusy || error == kOtherBusy; }, [&] { ++pauses; });
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_EQ(pauses, c.calls - 1) << c.what << ": a pause between calls, none after the last";
  }
}
} // namespace
