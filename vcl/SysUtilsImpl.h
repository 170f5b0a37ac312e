// Internals shared by the SysUtils sources.
#pragma once

#include <string>

#include "vcl/System.h"

// A float as decimal digits: value = 0.d1d2d3... * 10^exponent. Zero has no
// digits. The digits carry no trailing zeros.
struct TDecimal {
  enum TSpecial { sNone, sNaN, sInf };
  TSpecial special = sNone;
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Every digit of the binary value, exactly.
TDecimal ExactDecimal(Extended v);
// Keeps at most maxSignificant digits and maxDecimals digits behind the
// point, rounding half away from zero.
void RoundDecimal(TDecimal& d, int maxSignificant, int maxDecimals);
