/*
 * Pins down conversions between text and numbers, plus the rounding and small math helpers around
 * them. Most tests walk a table of inputs and expected results and put the same input through
 * sibling functions, so the raising, Try, Def and Val forms are held to one grammar. Float parsing
 * depends on format settings, which are passed in explicitly or pinned globally for a scope. Error
 * texts are compared in full, so their German wording is part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vcl/Math.h"
#include "vcl/SysUtils.h"
#include "common/PinnedSettings.h"

namespace {
// Returns the message of the EConvertError that f raises. If f returns normally, the marker text
// comes back and the comparison with the expected message fails; other exception types pass
// through to the test.
template <class F>
UnicodeString ErrorOf(F f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.Message;
  }
  return L"<no EConvertError>";
}
}  // namespace

TEST(SysUtilsConvert, StrToIntAcceptsSignsHexAndLeadingBlanks) {
  // Decimal input is held to the signed range, but hex may fill all 32 bits and wraps, so
  // $FFFFFFFF is -1. The minimum is written as a subtraction because 2147483648 alone does not fit
  // an int.
  struct Case {
    const wchar_t* s;
    Integer v;
  } cases[] = {
      {L"0", 0},           {L"-12", -12},        {L"+7", 7},
      {L"$FF", 255},       {L"$ff", 255},        {L"0x1A", 26},
      {L"X10", 16},        {L"-$10", -16},       {L"  42", 42},
      {L"2147483647", 2147483647},               {L"-2147483648", -2147483647 - 1},
      {L"$FFFFFFFF", -1},  {L"$80000000", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToInt(c.s), c.v) << WideToUtf8(c.s);
    Integer v = 99;
    EXPECT_TRUE(TryStrToInt(c.s, v));
    EXPECT_EQ(v, c.v);
  }
}

TEST(SysUtilsConvert, StrToIntRejectsWithGermanMessage) {
  // A trailing blank is refused although leading ones are accepted. $100000000 needs a 33rd bit,
  // and the last entry is an Arabic-Indic digit three, so Unicode digits do not count.
  for (const wchar_t* s : {L"12a", L"", L" ", L"12 ", L"1.0", L"--1", L"$", L"0x", L"2147483648",
                           L"-2147483649", L"$100000000", L"99999999999", L"\u0663"}) {
    EXPECT_EQ(ErrorOf([&] { StrToInt(s); }), L"'" + UnicodeString(s) + L"' ist kein gültiger Integer-Wert")
        << WideToUtf8(s);
    Integer v = 99;
    EXPECT_FALSE(TryStrToInt(s, v));
    EXPECT_EQ(v, 99) << "a failed TryStrToInt leaves the value alone";
    EXPECT_EQ(StrToIntDef(s, -5), -5);
  }
}

TEST(SysUtilsConvert, StrToInt64Range) {
  EXPECT_EQ(StrToInt64(L"9223372036854775807"), std::numeric_limits<Int64>::max());
  EXPECT_EQ(StrToInt64(L"-9223372036854775808"), std::numeric_limits<Int64>::min());
  EXPECT_EQ(StrToInt64(L"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64(L"4294967296"), 4294967296LL);
  EXPECT_EQ(ErrorOf([] { StrToInt64(L"9223372036854775808"); }),
            L"'9223372036854775808' ist kein gültiger Integer-Wert");
  EXPECT_EQ(StrToInt64Def(L"x", 7), 7);
  Int64 v = 0;
  EXPECT_FALSE(TryStrToInt64(L"1e3", v));
}

TEST(SysUtilsConvert, ValIntegerReportsPositionAndPrefixValue) {
  // The code is 0 on success, otherwise the 1-based position where parsing stopped, and v holds
  // the value read up to there: "12a" gives 12 and 3. If the text ends too early the position is
  // one past its end, so "-" gives 2.
  struct Case {
    const wchar_t* s;
    Integer v, code;
  } cases[] = {
      {L"123", 123, 0},   {L"12a", 12, 3},  {L"", 0, 1},         {L"-", 0, 2},
      {L"  7", 7, 0},     {L"7 ", 7, 2},    {L"$1G", 1, 3},      {L"0x", 0, 3},
      {L"0x1f", 31, 0},   {L"-0x10", -16, 0}, {L"abc", 0, 1},    {L"1.5", 1, 2},
      {L"99999999999", 999999999, 10},  // overflow at the tenth digit
  };
  for (const auto& c : cases) {
    // No row expects -77, so a match shows that Val writes both outputs even when it fails.
    Integer v = -77, code = -77;
    Val(c.s, v, code);
    EXPECT_EQ(code, c.code) << WideToUtf8(c.s);
    EXPECT_EQ(v, c.v) << WideToUtf8(c.s);
  }
}

TEST(SysUtilsConvert, ValFloatKnowsOnlyThePoint) {
  // An exponent without digits keeps the mantissa and reports the end of the text: "1e" gives 1
  // and 3. A lone "." has no digits at all and fails at position 1.
  struct Case {
    const wchar_t* s;
    double v;
    Integer code;
  } cases[] = {
      {L"1.5", 1.5, 0},      {L"1,5", 1, 2},     {L"1e3", 1000, 0},   {L"1e", 1, 3},
      {L"1e+", 1, 4},        {L".5", 0.5, 0},    {L"5.", 5, 0},       {L"-2.5E-1", -0.25, 0},
      {L"abc", 0, 1},        {L"", 0, 1},        {L".", 0, 1},        {L" 3", 3, 0},
      {L"3 ", 3, 2},         {L"12.5x", 12.5, 5}, {L"+4", 4, 0},
  };
  for (const auto& c : cases) {
    double v = -77;
    Integer code = -77;
    Val(c.s, v, code);
    EXPECT_EQ(code, c.code) << WideToUtf8(c.s);
    EXPECT_EQ(v, c.v) << WideToUtf8(c.s);
    Extended x = -77;
    Val(c.s, x, code);
    EXPECT_EQ(code, c.code) << WideToUtf8(c.s);
    EXPECT_EQ(static_cast<double>(x), c.v) << WideToUtf8(c.s);
  }
}

TEST(SysUtilsConvert, StrToFloatUsesTheDecimalSeparatorOnly) {
  const TFormatSettings de = GermanSettings(), en = EnglishSettings();
  struct Case {
    const wchar_t* s;
    const TFormatSettings* fs;
    double v;
  } good[] = {
      {L"1,5", &de, 1.5},     {L"-1,5E2", &de, -150}, {L" 2,5 ", &de, 2.5}, {L"1.5", &en, 1.5},
      {L"1e-3", &en, 0.001},  {L"-0", &en, 0},        {L",5", &de, 0.5},     {L"7", &de, 7},
  };
  // The cast matters for 1e-3, where a wider Extended result need not equal the double 0.001.
  for (const auto& c : good) EXPECT_EQ(static_cast<double>(StrToFloat(c.s, *c.fs)), c.v) << WideToUtf8(c.s);

  // Thousands separators are refused even where they match the locale, and 1e5000 is an error
  // rather than infinity.
  struct Bad {
    const wchar_t* s;
    const TFormatSettings* fs;
  } bad[] = {
      {L"1.5", &de},  {L"1.000,5", &de}, {L"1,5", &en}, {L"", &en},   {L"abc", &en},
      {L"1e", &en},   {L"e5", &en},       {L"1e5000", &en}, {L"1.5.", &en}, {L"--1", &en},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(ErrorOf([&] { StrToFloat(c.s, *c.fs); }),
              L"'" + UnicodeString(c.s) + L"' ist kein gültiger Gleitkommawert")
        << WideToUtf8(c.s);
    double d = 9;
    EXPECT_FALSE(TryStrToFloat(c.s, d, *c.fs));
    EXPECT_EQ(d, 9);
    EXPECT_EQ(StrToFloatDef(c.s, -1, *c.fs), -1);
  }

  // Correctly rounded: the text of a double reads back as that double.
  double d = 0;
  ASSERT_TRUE(TryStrToFloat(L"0.1", d, en));
  EXPECT_EQ(d, 0.1);
  // This is the smallest normal double, where sloppy scaling by powers of ten would show.
  ASSERT_TRUE(TryStrToFloat(L"2.2250738585072014E-308", d, en));
  EXPECT_EQ(d, 2.2250738585072014E-308);
  EXPECT_EQ(StrToFloat(L"0.1", en), 0.1L);
}

TEST(SysUtilsConvert, StrToFloatReadsTheGlobalSettingsAtEachCall) {
  {
    PinnedFormatSettings pin(GermanSettings());
    EXPECT_EQ(static_cast<double>(StrToFloat(L"2,5")), 2.5);
    EXPECT_THROW(StrToFloat(L"2.5"), EConvertError);
  }
  PinnedFormatSettings pin(EnglishSettings());
  EXPECT_EQ(static_cast<double>(StrToFloat(L"2.5")), 2.5);
}

TEST(SysUtilsConvert, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(-42), L"-42");
  EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), L"-9223372036854775808");
  EXPECT_EQ(IntToStr(4294967295u), L"4294967295");
  // The bits of -1 are read as an unsigned 32-bit number.
  EXPECT_EQ(UIntToStr(-1), L"4294967295");
  EXPECT_EQ(UIntToStr(std::numeric_limits<UInt64>::max()), L"18446744073709551615");
  // digits is a minimum width, so 0xABC with 2 still prints three digits. wide picks the overload,
  // which decides whether -1 prints as 8 or 16 F's.
  struct Case {
    Int64 v;
    bool wide;
    Integer digits;
    const wchar_t* hex;
  } cases[] = {
      {255, false, 4, L"00FF"}, {0, false, 0, L"0"},          {0xABC, false, 2, L"ABC"},
      {-1, false, 1, L"FFFFFFFF"}, {-1, true, 1, L"FFFFFFFFFFFFFFFF"}, {0x1F, true, 8, L"0000001F"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.wide ? IntToHex(c.v, c.digits) : IntToHex(static_cast<Integer>(c.v), c.digits), c.hex);
}

TEST(SysUtilsConvert, RoundHalvesToEven) {
  // The values next to a half catch the shortcut of adding 0.5 and truncating: 0.49999999999999994
  // + 0.5 rounds to 1.0 in double arithmetic and would give 1 instead of 0.
  struct Case {
    double v;
    Int64 r;
  } cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
      {2.4999999999999996, 2}, {2.5000000000000004, 3}, {0.49999999999999994, 0},
      {1e15 + 0.5, 1000000000000000LL}, {4503599627370497.0, 4503599627370497LL},
      {-7.6, -8}, {7.4, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.v), c.r) << c.v;
  // -2^63 is exactly representable and still in range, while 1e19 lies beyond the Int64 maximum of
  // about 9.22e18.
  EXPECT_EQ(Round(-9223372036854775808.0), std::numeric_limits<Int64>::min());
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY), 1e19, -1e19}) {
    EXPECT_THROW(Round(bad), EInvalidOp) << bad;
    EXPECT_THROW(Trunc(bad), EInvalidOp) << bad;
  }
}

TEST(SysUtilsConvert, TruncIntFrac) {
  EXPECT_EQ(Trunc(2.7), 2);
  EXPECT_EQ(Trunc(-2.7), -2);
  // Int cuts toward zero and Frac keeps the sign, so the parts add up again: -2 + -0.75 = -2.75.
  EXPECT_EQ(static_cast<double>(Int(-2.75)), -2.0);
  EXPECT_EQ(static_cast<double>(Frac(-2.75)), -0.75);
  EXPECT_EQ(static_cast<double>(Frac(3.0)), 0.0);
}

TEST(SysUtilsMath, MulDivRoundsHalfAwayFromZero) {
  // Ties move away from zero, unlike Round: 5*1/2 = 2.5 gives 3. A zero divisor or a result beyond
  // 32 bits gives -1. In the last row only the product overflows, so it has to be formed in a
  // wider type.
  struct Case {
    int a, b, c, r;
  } cases[] = {
      {10, 3, 4, 8},   {-10, 3, 4, -8}, {10, -3, 4, -8}, {5, 1, 2, 3},  {-5, 1, 2, -3},
      {1, 1, 3, 0},    {2, 1, 3, 1},    {7, 96, 72, 9},  {1, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << "*" << c.b << "/" << c.c;
}

TEST(SysUtilsMath, MinMaxOverMixedTypes) {
  EXPECT_EQ(Min(3, 4), 3);
  EXPECT_EQ(Max(-1, 1u), 1);
  EXPECT_EQ(Min(-1, 1u), -1);  // not the unsigned wrap-around
  EXPECT_EQ(Max(2, 2.5), 2.5);
  EXPECT_EQ(Min(Int64(5), 3), 3);
  EXPECT_EQ(Abs(-2), 2);
  // -0.0 compares equal to 0.0, so only the sign bit can tell them apart.
  EXPECT_FALSE(std::signbit(Abs(-0.0)));
}

TEST(SysUtilsMath, RandomRepeatsForAPinnedSeed) {
  // The sequence is compared with its own replay, not with fixed numbers, so only repeatability
  // for a seed is required.
  RandSeed = 12345;
  Integer first[5];
  for (auto& v : first) v = Random(10);
  RandSeed = 12345;
  for (Integer v : first) EXPECT_EQ(Random(10), v);
  for (int i = 0; i < 1000; ++i) {
    Integer r = Random(7);
    ASSERT_TRUE(r >= 0 && r < 7);
    Extended f = Random();
    ASSERT_TRUE(f >= 0 && f < 1);
  }
  EXPECT_EQ(Random(0), 0);
}
