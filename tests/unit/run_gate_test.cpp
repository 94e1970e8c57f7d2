#include <stdexcept>

#include <gtest/gtest.h>

#include "app/main_window/run_gate.h"

namespace {

TEST(RunGate, RefusesASecondRunUntilTheFirstIsOver) {
  TRunGate gate;
  {
    auto run = gate.Start();
    ASSERT_TRUE(run);
    EXPECT_TRUE(gate.Running());
    EXPECT_FALSE(gate.Start());
  }
  EXPECT_FALSE(gate.Running());
  EXPECT_TRUE(gate.Start());
}

TEST(RunGate, ClosesAtOnceWhenIdle) {
  TRunGate gate;
  EXPECT_TRUE(gate.RequestClose());
  EXPECT_FALSE(gate.TakeHeldClose());
}

TEST(RunGate, HoldsACloseUntilTheRunIsOverThenGivesItOnce) {
  TRunGate gate;
  {
    auto run = gate.Start();
    EXPECT_FALSE(gate.RequestClose());
    EXPECT_FALSE(gate.RequestClose());
    EXPECT_FALSE(gate.TakeHeldClose()) << "still running";
  }
  EXPECT_TRUE(gate.TakeHeldClose());
  EXPECT_FALSE(gate.TakeHeldClose());
}

TEST(RunGate, AFailedRunEndsAndStillGivesTheHeldClose) {
  TRunGate gate;
  EXPECT_THROW(
      {
        auto run = gate.Start();
        gate.RequestClose();
        throw std::runtime_error("write failed");
      },
      std::runtime_error);
  EXPECT_FALSE(gate.Running());
  EXPECT_TRUE(gate.TakeHeldClose());
}

TEST(RunGate, ACloseHeldByOneRunDoesNotCarryIntoTheNext) {
  TRunGate gate;
  {
    auto run = gate.Start();
    gate.RequestClose();
  }
  ASSERT_TRUE(gate.TakeHeldClose());
  { auto run = gate.Start(); }
  EXPECT_FALSE(gate.TakeHeldClose());
}

} // namespace
