// The hang guard of the fuzz loops judges a step by its thread's CPU time: a
// step that waits on the clock past the limit, as every step does on a
// machine loaded far beyond its cores, passes; one that works past it, or
// waits far beyond it, ends the process with 124.
#include <gtest/gtest.h>

#include "common/HangGuard.h"

namespace {

void Spin() {
  volatile unsigned n = 0;
  for (;;) n = n + 1;
}

TEST(HangGuard, JudgesAStepByItsThreadsCpuTime) {
  {
    HangGuard guard("a waiting step", 100);
    Sleep(400);  // four times the limit on the clock, no CPU time
    guard.Arm();
    Sleep(400);
  }
  EXPECT_EXIT(
      {
        HangGuard guard("a spinning step", 100);
        Spin();
      },
      ::testing::ExitedWithCode(124), "HANG: a spinning step did not finish within 100 ms of its thread's CPU time");
  EXPECT_EXIT(
      {
        HangGuard guard("a step that never wakes", 40);
        Sleep(INFINITE);
      },
      ::testing::ExitedWithCode(124), "HANG: a step that never wakes did not finish within 1200 ms on the clock, waiting");
}

}  // namespace
