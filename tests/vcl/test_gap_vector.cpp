// The gap vector against a std::vector: random rotations of small and large
// blocks, near and far from the last one, growing and shrinking at the end,
// reads by index and whole passes, with items that own memory; and with
// items that know whether they are alive, so that an item written after it
// was destroyed, destroyed twice or never destroyed is seen even where every
// value still reads right.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "vcl/GapVector.h"

namespace {

// Random steps on a gap vector and a vector alike, compared after each.
template <class T>
void AgainstAVector(uint32_t seed, const std::function<T(int)>& make) {
  std::mt19937 rnd(seed);
  TGapVector<T> gap;
  std::vector<T> plain;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    const size_t n = plain.size();
    switch (rnd() % 6) {
      case 0: {  // grow by a few, written after
        const size_t to = n + 1 + rnd() % 5;
        gap.resize(to);
        plain.resize(to);
        for (size_t i = n; i < to; ++i) gap[i] = plain[i] = make(next++);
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

// An item that knows the items alive: made, copied or moved into life it
// joins them, destroyed it leaves. Reading or writing an item that is not
// alive, or destroying one twice, counts as a fault. It owns no memory, so
// such a fault is counted, not a crash.
struct TTracked {
  int v = 0;
  static std::set<const TTracked*>& Live() {
    static std::set<const TTracked*> live;
    return live;
  }
  static int& Faults() {
    static int faults = 0;
    return faults;
  }
  static void Check(const TTracked* p) { Faults() += Live().count(p) ? 0 : 1; }
  TTracked() { Live().insert(this); }
  explicit TTracked(int x) : v(x) { Live().insert(this); }
  TTracked(const TTracked& o) : v(o.v) {
    Check(&o);
    Live().insert(this);
  }
  TTracked& operator=(const TTracked& o) {
    Check(this);
    Check(&o);
    v = o.v;
    return *this;
  }
  ~TTracked() { Faults() += Live().erase(this) ? 0 : 1; }
  bool operator==(const TTracked& o) const { return v == o.v; }
};

void PrintTo(const TTracked& t, std::ostream* os) { *os << t.v; }

}  // namespace

TEST(GapVector, RotationsAndResizesMatchAVector) {
  for (const uint32_t seed : {1u, 2u, 3u})
    AgainstAVector<std::wstring>(seed, [](int k) {
      return L"item " + std::to_wstring(k) + L" with a text past the inline buffer";
    });
}

TEST(GapVector, EveryItemLivesWhileItIsStoredAndOnlyThen) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    TTracked::Faults() = 0;
    AgainstAVector<TTracked>(seed, [](int k) { return TTracked(k); });
    EXPECT_EQ(0, TTracked::Faults()) << "items written, read or destroyed outside their lives, seed " << seed;
    EXPECT_TRUE(TTracked::Live().empty()) << TTracked::Live().size() << " items never destroyed, seed " << seed;
  }
}
