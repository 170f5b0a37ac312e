// The gap vector against a std::vector: random rotations of small and large
// blocks, near and far from the last one, growing and shrinking at the end,
// reads by index and whole passes, with items that own memory.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vcl/GapVector.h"

TEST(GapVector, RotationsAndResizesMatchAVector) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 rnd(seed);
    TGapVector<std::wstring> gap;
    std::vector<std::wstring> plain;
    int next = 0;
    const auto item = [&] { return L"item " + std::to_wstring(next++) + L" with a text past the inline buffer"; };
    for (int step = 0; step < 3000; ++step) {
      const size_t n = plain.size();
      switch (rnd() % 6) {
        case 0: {  // grow by a few, written after
          const size_t to = n + 1 + rnd() % 5;
          gap.resize(to);
          plain.resize(to);
          for (size_t i = n; i < to; ++i) gap[i] = plain[i] = item();
          break;
        }
        case 1: {  // shrink at the end
          const size_t to = n - std::min<size_t>(n, rnd() % 4);
          gap.resize(to);
          plain.resize(to);
          break;
        }
        case 5: {  // a whole pass now and then
          if (step % 7 == 0) {
            ASSERT_EQ(plain, gap.Flat()) << "seed " << seed << ", step " << step;
          }
          break;
        }
        default: {  // a rotation: one side small (a row moved) or both large
          if (n < 2) break;
          const size_t first = rnd() % (n - 1), last = first + 2 + rnd() % (n - first - 1);
          const size_t small = 1 + rnd() % 3;
          size_t middle = first + 1 + rnd() % (last - first - 1);
          if (rnd() % 3 != 0) middle = rnd() % 2 ? std::min(first + small, last - 1) : std::max(last - small, first + 1);
          gap.Rotate(first, middle, last);
          std::rotate(plain.begin() + std::ptrdiff_t(first), plain.begin() + std::ptrdiff_t(middle),
                      plain.begin() + std::ptrdiff_t(last));
          break;
        }
      }
      ASSERT_EQ(plain.size(), gap.size()) << "seed " << seed << ", step " << step;
      for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], gap[i]) << "seed " << seed << ", step " << step;
    }
  }
}
