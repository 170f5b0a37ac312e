// What the sorting, filtering and sizing benchmarks share: the clock, the
// command line (samples, rows) and parameter-like cell texts.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace GridSortBench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

struct Args {
  int rounds, rows;
  Args(int argc, char** argv, int defaultRows)
      : rounds(argc > 1 ? std::max(1, std::atoi(argv[1])) : 5),
        rows(argc > 2 ? std::max(10, std::atoi(argv[2])) : defaultRows) {}
};

// "<name> <number>" texts as a parameter table holds them, the same for a
// seed in every run.
inline std::vector<std::wstring> ParameterTexts(int rows, unsigned seed = 12345) {
  static const wchar_t* words[] = {L"Gain", L"Offset", L"Limit", L"Channel", L"Temperature", L"Voltage",
                                   L"Current", L"Mode", L"Filter", L"Range", L"Delay", L"Threshold"};
  std::mt19937 rnd(seed);
  std::vector<std::wstring> texts;
  texts.reserve(size_t(rows));
  for (int r = 0; r < rows; ++r) {
    const unsigned w = rnd() % 12;
    texts.push_back(std::wstring(words[w]) + L" " + std::to_wstring(rnd() % 1000000));
  }
  return texts;
}

}  // namespace GridSortBench
