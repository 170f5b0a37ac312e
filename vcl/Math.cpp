/*
 * Converts floats to Int64 with range checks and draws random numbers from one global seed. Round
 * and Trunc find a whole number first and leave the range test to CheckedInt64; both forms of
 * Random advance RandSeed through NextRandom and so share one sequence.
 */
#include "vcl/Math.h"

#include <cmath>

namespace {
// 2^63 as a long double: the first magnitude that no longer fits an Int64
// (except -2^63 itself).
constexpr Extended kTwo63 = 9223372036854775808.0L;

Int64 CheckedInt64(Extended t) {
  // Tested before the cast, which is undefined for values out of range.
  if (std::isnan(t) || t >= kTwo63 || t < -kTwo63) throw EInvalidOp(L"Ungültige Gleitkommaoperation");
  return static_cast<Int64>(t);
}
}  // namespace

Int64 Round(Extended v) {
  if (!std::isfinite(v)) throw EInvalidOp(L"Ungültige Gleitkommaoperation");
  Extended f = std::floor(v);
  Extended d = v - f;  // exact: v and f share the exponent range
  // For -2.5 the floor is -3 and d is 0.5; -3 is odd, so the result is -2.
  if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0)) f += 1;
  return CheckedInt64(f);
}

Int64 Trunc(Extended v) {
  if (!std::isfinite(v)) throw EInvalidOp(L"Ungültige Gleitkommaoperation");
  return CheckedInt64(std::trunc(v));
}

Extended Int(Extended v) { return std::trunc(v); }

Extended Frac(Extended v) {
  if (std::isinf(v)) return std::nan("");
  return v - std::trunc(v);
}

Integer RandSeed = 0;

void Randomize() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  RandSeed = static_cast<Integer>(c.LowPart ^ GetTickCount());
}

namespace {
uint32_t NextRandom() {
  RandSeed = static_cast<Integer>(static_cast<uint32_t>(RandSeed) * 0x08088405u + 1u);
  return static_cast<uint32_t>(RandSeed);
}
}  // namespace

Integer Random(Integer range) {
  // Drawn before the range test, so the seed advances even when the result is 0.
  uint32_t r = NextRandom();
  if (range <= 0) return 0;
  // Scales by the upper half of the product: r = 0x80000000 with range 6 gives 3.
  return static_cast<Integer>((static_cast<UInt64>(r) * static_cast<uint32_t>(range)) >> 32);
}

Extended Random() { return static_cast<Extended>(NextRandom()) / 4294967296.0L; }
