// The mapping between real and display indexes of one axis, given the
// hidden lines as ascending, distinct real indexes. Every answer is a
// bisection, so the grid maps rows in logarithmic time however many are
// hidden.
#pragma once

#include <algorithm>
#include <vector>

#include "vcl/System.h"

namespace HiddenLines {

// The number of hidden lines before the real line Real.
inline Integer CountBefore(const std::vector<Integer>& Hidden, Integer Real) {
  return Integer(std::lower_bound(Hidden.begin(), Hidden.end(), Real) - Hidden.begin());
}

// CountBefore where the count is known to be at least From (a read after
// one of a lower line): a galloping search from From, so a run of ascending
// reads walks the list near where it is instead of bisecting all of it,
// and a far jump still costs a logarithm.
inline Integer CountBeforeFrom(const std::vector<Integer>& Hidden, Integer Real, Integer From) {
  const size_t n = Hidden.size();
  size_t lo = size_t(From), hi = lo, step = 1;
  while (hi < n && Hidden[hi] < Real) {
    lo = hi + 1;
    hi = lo + step;
    step *= 2;
  }
  hi = std::min(hi, n);
  return Integer(std::lower_bound(Hidden.begin() + std::ptrdiff_t(lo), Hidden.begin() + std::ptrdiff_t(hi), Real) -
                 Hidden.begin());
}

// CountBefore where the count is known to be at most From (a read after
// one of a higher line): the same galloping search, downwards, so that a
// run of descending reads (an undo restores the newest change first) stays
// near where it is too.
inline Integer CountBeforeDownFrom(const std::vector<Integer>& Hidden, Integer Real, Integer From) {
  size_t hi = std::min(size_t(From), Hidden.size()), lo = hi, step = 1;
  while (lo > 0 && Hidden[lo - 1] >= Real) {
    hi = lo - 1;
    lo = hi > step ? hi - step : 0;
    step *= 2;
  }
  return Integer(std::lower_bound(Hidden.begin() + std::ptrdiff_t(lo), Hidden.begin() + std::ptrdiff_t(hi), Real) -
                 Hidden.begin());
}

inline bool Contains(const std::vector<Integer>& Hidden, Integer Real) {
  return std::binary_search(Hidden.begin(), Hidden.end(), Real);
}

// The display index of a real line; a hidden line maps to the display index
// of the next shown line.
inline Integer ToDisplay(const std::vector<Integer>& Hidden, Integer Real) {
  return Real - CountBefore(Hidden, Real);
}

// The real index of a display line. Hidden[i] - i shown lines lie before the
// i-th hidden line, a non-decreasing count, so the hidden lines before the
// display line Display are those with Hidden[i] - i <= Display. Display lines
// past the last shown line count on past the last real line.
inline Integer ToReal(const std::vector<Integer>& Hidden, Integer Display) {
  Integer lo = 0, hi = Integer(Hidden.size());
  while (lo < hi) {
    const Integer mid = lo + (hi - lo) / 2;
    if (Hidden[size_t(mid)] - mid <= Display)
      lo = mid + 1;
    else
      hi = mid;
  }
  return Display + lo;
}

// Sorts values that come as a few ascending runs, one after another (the
// rows of each hiding appended in turn), by merging the runs pairwise:
// linear for one run, where a sort costs a logarithm per value. Values in
// many runs are sorted outright.
template <class T>
void SortRuns(std::vector<T>& Values) {
  constexpr size_t kMostRuns = 64;
  std::vector<size_t> starts{0};
  for (size_t i = 1; i < Values.size(); ++i) {
    if (!(Values[i] < Values[i - 1])) continue;
    if (starts.size() == kMostRuns) {
      std::sort(Values.begin(), Values.end());
      return;
    }
    starts.push_back(i);
  }
  starts.push_back(Values.size());
  const auto at = [&](size_t k) { return Values.begin() + std::ptrdiff_t(starts[k]); };
  while (starts.size() > 2) {
    std::vector<size_t> merged{0};
    for (size_t k = 2; k < starts.size(); k += 2) {
      std::inplace_merge(at(k - 2), at(k - 1), at(k));
      merged.push_back(starts[k]);
    }
    // An odd run out stays as it is, for the next round.
    if (merged.back() != starts.back()) merged.push_back(starts.back());
    starts = std::move(merged);
  }
}

// ToDisplay of ascending real lines, in one walk along the hidden lines.
inline std::vector<Integer> ToDisplayAscending(const std::vector<Integer>& Hidden, const std::vector<Integer>& Real) {
  std::vector<Integer> display;
  display.reserve(Real.size());
  size_t h = 0;
  for (Integer r : Real) {
    while (h < Hidden.size() && Hidden[h] < r) ++h;
    display.push_back(r - Integer(h));
  }
  return display;
}

// ToReal of ascending display lines, in one walk along the hidden lines.
inline std::vector<Integer> ToRealAscending(const std::vector<Integer>& Hidden, const std::vector<Integer>& Display) {
  std::vector<Integer> real;
  real.reserve(Display.size());
  size_t h = 0;
  for (Integer d : Display) {
    while (h < Hidden.size() && Hidden[h] - Integer(h) <= d) ++h;
    real.push_back(d + Integer(h));
  }
  return real;
}

}  // namespace HiddenLines
