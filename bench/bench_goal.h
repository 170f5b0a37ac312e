// How every benchmark states a goal: the measured ratio, the goal it must
// stay under, and whether it does, on one line.
#pragma once

#include <cstdio>

namespace BenchGoal {

// "<what>: 1.23x (goal 1.50x or less: met)"; answers whether it is met.
inline bool Print(const char* what, double ratio, double goal) {
  const bool met = ratio <= goal;
  std::printf("%s: %.2fx (goal %.2fx or less: %s)\n", what, ratio, goal, met ? "met" : "MISSED");
  return met;
}

// "<what>: 0.123 s (goal 0.500 s or less: met)"; answers whether it is met.
inline bool PrintSeconds(const char* what, double seconds, double goal) {
  const bool met = seconds <= goal;
  std::printf("%s: %.3f s (goal %.3f s or less: %s)\n", what, seconds, goal, met ? "met" : "MISSED");
  return met;
}

}  // namespace BenchGoal
