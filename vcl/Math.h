// Rounding, integer helpers and random numbers of the run-time library.
#pragma once

#include <cmath>
#include <concepts>
#include <type_traits>

#include "vcl/System.h"

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN,
// infinities and values outside the Int64 range raise EInvalidOp.
Int64 Round(Extended v);
// Towards zero; same errors as Round.
Int64 Trunc(Extended v);
// Integer part and fractional part, both as floats with the sign of v.
Extended Int(Extended v);
Extended Frac(Extended v);

template <class T>
  requires std::is_arithmetic_v<T>
inline T Abs(T v) {
  if constexpr (std::is_floating_point_v<T>)
    return std::fabs(v);
  else
    return v < 0 ? static_cast<T>(-v) : v;
}
inline Extended Sqrt(Extended v) { return std::sqrt(v); }
inline Extended Sin(Extended v) { return std::sin(v); }
inline Extended Cos(Extended v) { return std::cos(v); }
inline Extended ArcTan(Extended v) { return std::atan(v); }
inline Extended Exp(Extended v) { return std::exp(v); }

// Min/Max for two different arithmetic types (the same-type forms are in
// System.h): a float with anything gives a float; integers of different
// signedness compare as Int64, so Min(-1, 1u) is -1.
template <class A, class B>
  requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
auto Min(A a, B b) {
  using R = std::conditional_t<
      std::is_floating_point_v<A> || std::is_floating_point_v<B> ||
          std::is_signed_v<A> == std::is_signed_v<B>,
      std::common_type_t<A, B>, Int64>;
  return static_cast<R>(b) < static_cast<R>(a) ? static_cast<R>(b) : static_cast<R>(a);
}
template <class A, class B>
  requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
auto Max(A a, B b) {
  using R = std::conditional_t<
      std::is_floating_point_v<A> || std::is_floating_point_v<B> ||
          std::is_signed_v<A> == std::is_signed_v<B>,
      std::common_type_t<A, B>, Int64>;
  return static_cast<R>(a) < static_cast<R>(b) ? static_cast<R>(b) : static_cast<R>(a);
}

// MulDiv is the system's (kernel32): a * b / c in 64 bits, rounded half away
// from zero, -1 on overflow or division by zero.

// Pseudo-random numbers from the seed RandSeed (a linear congruential
// generator, so a pinned seed repeats its sequence). Randomize seeds from the
// clock.
extern Integer RandSeed;
void Randomize();
// 0 <= result < range (0 for range <= 0).
Integer Random(Integer range);
// 0 <= result < 1.
Extended Random();
