// What the fill benchmarks share: a grid of 1,000,000 rows x 10 columns, its
// cell texts, and the clock.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace CellFill {

constexpr int kCols = 10, kRows = 1000000;
constexpr double kCells = double(kCols) * kRows;

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Cell texts of the usual length, made outside the timed part so that both
// sides copy the same strings.
inline std::vector<std::wstring> MakeTexts() {
  std::vector<std::wstring> t;
  for (int i = 0; i < 10007; ++i) t.push_back(L"Parameter " + std::to_wstring(i));
  return t;
}

inline const std::wstring& TextOf(const std::vector<std::wstring>& texts, int r, int c) {
  return texts[size_t(r * kCols + c) % texts.size()];
}

}  // namespace CellFill
