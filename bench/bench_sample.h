// How the benchmarks take their figures: the baseline and the subject are
// sampled in turns (baseline, subject, baseline, ...), so that a spell of
// load on the machine falls on both; a sample of a short operation repeats
// it until it has run long enough that the timer's grain and one stray
// interruption do not decide it; and the figure is the median of the
// samples' ratios, which one disturbed sample cannot move.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace BenchSample {

using Clock = std::chrono::steady_clock;

// The least time one sample runs for (a sample that takes longer once runs once).
constexpr double kMinSampleSeconds = 0.2;

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One sample: Run() does one repetition and answers the seconds of its timed
// part (set-up left out); it repeats until the timed parts add up to
// MinSeconds. Answers the seconds per repetition.
template <class Run>
double Sample(Run run, double MinSeconds = kMinSampleSeconds) {
  double total = 0;
  int reps = 0;
  do {
    total += run();
    ++reps;
  } while (total < MinSeconds);
  return total / reps;
}

// The seconds of calling f once (for Sample when all of a repetition is timed).
template <class F>
double Time(F f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The samples of the sides of a comparison, taken in turns.
struct Series {
  std::vector<double> base, subject;
  double Base() const { return Median(base); }
  double Subject() const { return Median(subject); }
  // The median of the samples' ratios.
  double Ratio() const {
    std::vector<double> r;
    for (size_t i = 0; i < std::min(base.size(), subject.size()); ++i) r.push_back(subject[i] / base[i]);
    return Median(r);
  }
};

}  // namespace BenchSample
