/*
 * Pins the exact text that FloatToStr, FloatToStrF, FormatFloat and Format give for numbers and
 * other arguments. Most tests walk a table and pass the English or German settings explicitly, so
 * the regional settings of the machine play no part. Two tests leave that argument out and change
 * the global FormatSettings between calls, to show that nothing is cached. The last groups check
 * that a bad format string or argument raises EConvertError with an exact German text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/PinnedSettings.h"
#include "vcl/SysUtils.h"

namespace {
// Built before the tests start and never changed, so all tests can share them.
const TFormatSettings kDe = GermanSettings();
const TFormatSettings kEn = EnglishSettings();
}  // namespace

TEST(SysUtilsFloatToStr, GeneralFormCornerCases) {
  // Values carry 15 significant digits: 0.1 + 0.2 is slightly above 0.3 as a double, but the
  // excess lies beyond the 15th digit. 1e14 is written out while 1e15 and 1e-5 switch to an
  // exponent, which has no plus sign and no padding. Negative zero loses its sign.
  struct Case {
    double v;
    const wchar_t* en;
  } cases[] = {
      {0, L"0"},
      {-0.0, L"0"},
      {1e15, L"1E15"},
      {1e14, L"100000000000000"},
      {123456789012345678.0, L"1.23456789012346E17"},
      {1e-5, L"1E-5"},
      {1.5e-7, L"1.5E-7"},
      {0.0001, L"0.0001"},
      {0.1 + 0.2, L"0.3"},
      {1.0 / 3, L"0.333333333333333"},
      {2.0 / 3, L"0.666666666666667"},
      {-1.5, L"-1.5"},
      {100, L"100"},
      {999999999999999.9, L"1E15"},  // rounding to 15 digits carries into a 16th
      {0.000123456789, L"0.000123456789"},
      {INFINITY, L"INF"},
      {-INFINITY, L"-INF"},
      {std::nan(""), L"NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.v, kEn), c.en) << c.v;
  // Only the decimal separator follows the settings; this general form does not group thousands.
  EXPECT_EQ(FloatToStr(-1234.5, kDe), L"-1234,5");
  EXPECT_EQ(FloatToStr(1.5e-7, kDe), L"1,5E-7");
}

TEST(SysUtilsFloatToStr, FloatToStrFLayouts) {
  struct Case {
    double v;
    TFloatFormat f;
    // Precision counts significant digits. The meaning of digits depends on the layout: decimals
    // for fixed, number and currency, but the least number of exponent digits for ffExponent. So
    // 1234.5 with 4 and 2 gives "1.235E+03", and a digits value of 0 gives the unpadded "E-4".
    int precision, digits;
    // Rounding comes before grouping, so -999.5 without decimals becomes -1000 and then "-1,000".
    // In the general layout 1234.5 has more integer digits than a precision of 3 allows, so it
    // turns to "1.23E3".
    const wchar_t *en, *de;
  } cases[] = {
      {1234567.891, ffFixed, 15, 2, L"1234567.89", L"1234567,89"},
      {0.125, ffFixed, 15, 2, L"0.13", L"0,13"},  // exact half: away from zero
      {-0.125, ffFixed, 15, 2, L"-0.13", L"-0,13"},
      {1.005, ffFixed, 15, 2, L"1.00", L"1,00"},  // 1.00499999999999989... in binary
      {2.5, ffFixed, 15, 0, L"3", L"3"},
      {-0.001, ffFixed, 15, 2, L"0.00", L"0,00"},  // no "-0.00"
      {7, ffFixed, 15, 3, L"7.000", L"7,000"},
      {1234567.891, ffNumber, 15, 2, L"1,234,567.89", L"1.234.567,89"},
      {-999.5, ffNumber, 15, 0, L"-1,000", L"-1.000"},
      {123, ffNumber, 15, 1, L"123.0", L"123,0"},
      {1234.5, ffExponent, 4, 2, L"1.235E+03", L"1,235E+03"},
      {-0.000123, ffExponent, 3, 0, L"-1.23E-4", L"-1,23E-4"},
      {0, ffExponent, 3, 2, L"0.00E+00", L"0,00E+00"},
      {1234.5, ffGeneral, 3, 0, L"1.23E3", L"1,23E3"},
      {1234.5, ffCurrency, 15, 2, L"$1,234.50", L"1.234,50 €"},
      {-1234.5, ffCurrency, 15, 2, L"($1,234.50)", L"-1.234,50 €"},
  };
  // Each row runs under both settings, to show that they change separators and the currency layout
  // but not the rounding.
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStrF(c.v, c.f, c.precision, c.digits, kEn), c.en) << c.v << " format " << c.f;
    EXPECT_EQ(FloatToStrF(c.v, c.f, c.precision, c.digits, kDe), c.de) << c.v << " format " << c.f;
  }
}

TEST(SysUtilsFormatFloat, Pictures) {
  // Sections are split at semicolons into positive, negative and zero. The choice is made on the
  // rounded value, so 0.001 under "0.00" takes the zero section. A filled negative section gets no
  // automatic sign: -5 under "(0.00)" gives "(5.00)". Semicolons inside quotes do not split.
  struct Case {
    // Pictures are written with a dot and a comma whatever the settings are; these decide only
    // what is printed. A 0 forces a digit, while # shows one only where it is needed, so "#.##"
    // turns zero into empty text.
    const wchar_t* picture;
    // Integer digits are never cut: 123456 under "00" prints in full. Exact halves go away from
    // zero, so 2.5 gives 3 and -2.5 gives -3. A negative that rounds to zero loses its sign.
    double v;
    // With an exponent, the integer places set how many digits stand before the point: 1234 under
    // "00.0e+0" is 12.34 times 10 to the 2, hence "12.3e+2". The letter keeps its case, "E+"
    // always prints a sign and "E-" only a minus.
    const wchar_t *en, *de;
  } cases[] = {
      // digit places and rounding
      {L"0.00", 1.5, L"1.50", L"1,50"},
      {L"0.00", 1.005, L"1.00", L"1,00"},
      {L"0.00", 0.125, L"0.13", L"0,13"},
      {L"0.00", -0.125, L"-0.13", L"-0,13"},
      {L"0", 2.5, L"3", L"3"},
      {L"0", -2.5, L"-3", L"-3"},
      {L"0", 0.5, L"1", L"1"},
      {L"0.0", -0.01, L"0.0", L"0,0"},
      {L"000", 7, L"007", L"007"},
      {L"#.##", 0, L"", L""},
      {L"#.##", 1.5, L"1.5", L"1,5"},
      {L"#.##", 1, L"1", L"1"},
      {L"0.0#", 1.5, L"1.5", L"1,5"},
      {L"0.0#", 1.256, L"1.26", L"1,26"},
      {L"#0.0", 0.25, L"0.3", L"0,3"},
      {L".00", 12.5, L"12.50", L"12,50"},
      {L"0", 123456, L"123456", L"123456"},
      {L"00", 123456, L"123456", L"123456"},
      // grouping
      {L"#,##0.00", 1234567.891, L"1,234,567.89", L"1.234.567,89"},
      {L"#,##0", 999, L"999", L"999"},
      {L"#,##0", 1000, L"1,000", L"1.000"},
      {L"#,##0", -1234, L"-1,234", L"-1.234"},
      {L"#,##0", 999.5, L"1,000", L"1.000"},
      {L"0,000", 5, L"0,005", L"0.005"},
      // sections
      {L"0.00;(0.00);\"zero\"", 5, L"5.00", L"5,00"},
      {L"0.00;(0.00);\"zero\"", -5, L"(5.00)", L"(5,00)"},
      {L"0.00;(0.00);\"zero\"", 0, L"zero", L"zero"},
      {L"0.00;(0.00);\"zero\"", 0.001, L"zero", L"zero"},  // rounds to zero
      {L"0;;\"nil\"", -3, L"-3", L"-3"},                    // empty section: the first, with sign
      {L"0;-0", -3, L"-3", L"-3"},
      {L"0;\"minus \"0", -3, L"minus 3", L"minus 3"},
      // literals
      {L"\"EUR \"0.00", 3, L"EUR 3.00", L"EUR 3,00"},
      {L"0.00' kg'", 2.5, L"2.50 kg", L"2,50 kg"},
      {L"0.0 %", 12.34, L"12.3 %", L"12,3 %"},
      {L"'#'0", 5, L"#5", L"#5"},
      {L"\"a;b\"0", 5, L"a;b5", L"a;b5"},
      // exponents
      {L"0.00E+00", 1234.5, L"1.23E+03", L"1,23E+03"},
      {L"0.00E+00", 0.000123, L"1.23E-04", L"1,23E-04"},
      {L"0.00E+00", -1234.5, L"-1.23E+03", L"-1,23E+03"},
      {L"0.00E+00", 0, L"0.00E+00", L"0,00E+00"},
      {L"0.0E-0", 1234, L"1.2E3", L"1,2E3"},
      {L"0.0E-0", 0.01234, L"1.2E-2", L"1,2E-2"},
      {L"00.0e+0", 1234, L"12.3e+2", L"12,3e+2"},
      {L"0.###E+000", 1000, L"1E+003", L"1E+003"},
      // out of the fixed range and special values
      {L"0.00", 1e20, L"1E20", L"1E20"},
      {L"", 1.5, L"1.5", L"1,5"},
      {L"0.00", INFINITY, L"INF", L"INF"},
  };
  // An empty picture, a value as large as 1e20 and infinity fall back to the general form and
  // ignore the digit places.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.picture, c.v, kEn), c.en) << WideToUtf8(c.picture) << " " << c.v;
    EXPECT_EQ(FormatFloat(c.picture, c.v, kDe), c.de) << WideToUtf8(c.picture) << " " << c.v;
  }
}

TEST(SysUtilsFormatFloat, PicturesOverSignsAndZero) {
  struct Case {
    const wchar_t* picture;
    // The half column shows the leading digit: "#.##" gives ".5", and "0" rounds 0.5 up to 1. The
    // zero column shows that a # picture prints nothing for zero, unless it has an exponent, where
    // "0E0" remains.
    const wchar_t *pos, *neg, *half, *zero;  // 1234, -1234, 0.5, 0
  } cases[] = {
      {L"", L"1234", L"-1234", L"0.5", L"0"},
      {L"0", L"1234", L"-1234", L"1", L"0"},
      {L"0.00", L"1234.00", L"-1234.00", L"0.50", L"0.00"},
      {L"#.##", L"1234", L"-1234", L".5", L""},
      {L"#,##0.00", L"1,234.00", L"-1,234.00", L"0.50", L"0.00"},
      {L"#,##0.00;(#,##0.00)", L"1,234.00", L"(1,234.00)", L"0.50", L"0.00"},
      {L"#,##0.00;;Zero", L"1,234.00", L"-1,234.00", L"0.50", L"Zero"},
      {L"0.000E+00", L"1.234E+03", L"-1.234E+03", L"5.000E-01", L"0.000E+00"},
      {L"#.###E-0", L"1.234E3", L"-1.234E3", L"5E-1", L"0E0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.picture));
    EXPECT_EQ(FormatFloat(c.picture, 1234, kEn), c.pos);
    EXPECT_EQ(FormatFloat(c.picture, -1234, kEn), c.neg);
    EXPECT_EQ(FormatFloat(c.picture, 0.5, kEn), c.half);
    EXPECT_EQ(FormatFloat(c.picture, 0, kEn), c.zero);
  }
}

TEST(SysUtilsFormatFloat, ReadsTheGlobalSettingsAtEachCall) {
  // Gives the global settings a known start, whatever the machine uses.
  PinnedFormatSettings pin(GermanSettings());
  EXPECT_EQ(FormatFloat(L"#,##0.00", 1234.5), L"1.234,50");
  // The picture and value stay the same for the second call, so a result remembered from the first
  // would show up as "1.234,50".
  FormatSettings.DecimalSeparator = L'.';
  FormatSettings.ThousandSeparator = L'\'';
  EXPECT_EQ(FormatFloat(L"#,##0.00", 1234.5), L"1'234.50");
  EXPECT_EQ(FloatToStr(0.5), L"0.5");
}

TEST(SysUtilsFormat, Specifiers) {
  const UnicodeString us = L"uni";
  const AnsiString as = "ansi";
  // Fits into 32 bits, so the same value works in both builds; "%p" pads it to the full pointer
  // width, 8 or 16 digits.
  void* ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(0x1234ABCD));
  struct Case {
    // Width pads with blanks, on the right after a minus. Precision means least digits for "%d"
    // (-42 with 5 gives "-00042"), decimals for "%f", most characters for "%s" and all significant
    // digits for "%e", so "%.3e" gives "-1.23E+003".
    const wchar_t* fmt;
    // An initializer_list only refers to its elements. They live as long as the table because the
    // table is brace-initialised in place; a copy of a row that outlived it would refer to dead
    // elements.
    std::initializer_list<TVarRec> args;
    // An index also moves the running position: in "%1:s %0:s %s" the plain "%s" follows argument
    // 0 and takes argument 1, which gives "b a b". A star takes its number from the arguments
    // before the value, so {6, 1, 2.25} means width 6 and one decimal. "%x" and "%u" keep the
    // argument's own size: -1 gives 8 hex digits as an int and 16 as an Int64.
    const wchar_t *en, *de;
  };
  const Case cases[] = {
      {L"%d", {42}, L"42", L"42"},
      {L"[%5d]", {42}, L"[   42]", L"[   42]"},
      {L"[%-5d]", {42}, L"[42   ]", L"[42   ]"},
      {L"%.5d", {-42}, L"-00042", L"-00042"},
      {L"%.8d", {123}, L"00000123", L"00000123"},
      {L"%d", {Int64(9223372036854775807LL)}, L"9223372036854775807", L"9223372036854775807"},
      {L"%d", {4294967295u}, L"4294967295", L"4294967295"},
      {L"%d", {short(-3)}, L"-3", L"-3"},
      {L"%u", {-1}, L"4294967295", L"4294967295"},
      {L"%u", {Int64(-1)}, L"18446744073709551615", L"18446744073709551615"},
      {L"%x", {255}, L"FF", L"FF"},
      {L"%.4x", {255}, L"00FF", L"00FF"},
      {L"%.8x", {0xBEEF}, L"0000BEEF", L"0000BEEF"},
      {L"%x", {-1}, L"FFFFFFFF", L"FFFFFFFF"},
      {L"%x", {Int64(-1)}, L"FFFFFFFFFFFFFFFF", L"FFFFFFFFFFFFFFFF"},
      {L"%s", {L"abc"}, L"abc", L"abc"},
      {L"%s/%s", {us, as}, L"uni/ansi", L"uni/ansi"},
      {L"%s%s", {'c', L'w'}, L"cw", L"cw"},
      {L"%s", {"narrow"}, L"narrow", L"narrow"},
      {L"[%.2s]", {L"abc"}, L"[ab]", L"[ab]"},
      {L"[%5s][%-5s]", {L"ab", L"cd"}, L"[   ab][cd   ]", L"[   ab][cd   ]"},
      {L"[%s]", {static_cast<const wchar_t*>(nullptr)}, L"[]", L"[]"},
      {L"%c%c", {L'x', 'y'}, L"xy", L"xy"},
      {L"%f", {1.5}, L"1.50", L"1,50"},
      {L"%.3f", {2.0 / 3}, L"0.667", L"0,667"},
      {L"%.0f", {2.5}, L"3", L"3"},
      {L"%.2f", {0.125}, L"0.13", L"0,13"},
      {L"%.2f", {-0.004}, L"0.00", L"0,00"},
      {L"[%8.2f]", {-1.5}, L"[   -1.50]", L"[   -1,50]"},
      {L"%n", {1234567.891}, L"1,234,567.89", L"1.234.567,89"},
      {L"%.0n", {1234.5}, L"1,235", L"1.235"},
      {L"%m", {-1234.5}, L"($1,234.50)", L"-1.234,50 €"},
      {L"%.0m", {2.5}, L"$3", L"3 €"},
      {L"%e", {1234.5}, L"1.23450000000000E+003", L"1,23450000000000E+003"},
      {L"%.3e", {-1234.5}, L"-1.23E+003", L"-1,23E+003"},
      {L"%g", {1.5}, L"1.5", L"1,5"},
      {L"%g", {0.1 + 0.2}, L"0.3", L"0,3"},
      {L"%g", {1e20}, L"1E20", L"1E20"},
      {L"%.3g", {1234.5}, L"1.23E3", L"1,23E3"},
      {L"%f", {1.5f}, L"1.50", L"1,50"},
      {L"%f", {1.5L}, L"1.50", L"1,50"},
      {L"100%%", {}, L"100%", L"100%"},
      {L"%1:s %0:s %s", {L"a", L"b"}, L"b a b", L"b a b"},
      {L"%0:s%0:s", {L"x"}, L"xx", L"xx"},
      {L"[%*d]", {5, 42}, L"[   42]", L"[   42]"},
      {L"[%-*d]", {4, 7}, L"[7   ]", L"[7   ]"},
      {L"%.*f", {1, 2.25}, L"2.3", L"2,3"},
      {L"%*.*f", {6, 1, 2.25}, L"   2.3", L"   2,3"},
      {L"%p", {ptr}, sizeof(void*) == 8 ? L"000000001234ABCD" : L"1234ABCD",
       sizeof(void*) == 8 ? L"000000001234ABCD" : L"1234ABCD"},
      {L"no args", {}, L"no args", L"no args"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.fmt, c.args, kEn), c.en) << WideToUtf8(c.fmt);
    EXPECT_EQ(Format(c.fmt, c.args, kDe), c.de) << WideToUtf8(c.fmt);
  }
}

TEST(SysUtilsFormat, MismatchesRaiseConvertError) {
  const UnicodeString us = L"x";
  // No kind is converted to fit: "%d" refuses 1.5, "%f" refuses the integer 1, "%s" refuses
  // numbers and "%c" refuses 65. Unknown letters and formats that break off after the percent
  // sign, a width or a minus get the same error.
  struct Case {
    const wchar_t* fmt;
    std::initializer_list<TVarRec> args;
  };
  const Case invalid[] = {
      {L"%d", {1.5}},      {L"%u", {L"1"}},     {L"%x", {true}},    {L"%d", {L'1'}},
      {L"%f", {1}},        {L"%g", {us}},       {L"%s", {1}},       {L"%s", {2.5}},
      {L"%s", {nullptr}},  {L"%c", {65}},       {L"%p", {1}},       {L"%q", {1}},
      {L"abc %", {1}},     {L"%*d", {1.5, 2}},  {L"%5", {1}},       {L"%-", {1}},
  };
  for (const auto& c : invalid) {
    // Caught by hand because the message is compared too, and it has to quote the whole format
    // string.
    try {
      Format(c.fmt, c.args, kEn);
      ADD_FAILURE() << "no error for " << WideToUtf8(c.fmt);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, L"Format '" + UnicodeString(c.fmt) + L"' ungültig oder nicht kompatibel mit Argument");
    }
  }
  // These formats are well formed but run out of arguments, which has its own text. "%2:d" asks
  // for a third of two, and in "%*d" the 5 is used up as the width and leaves no value.
  const Case missing[] = {{L"%d %d", {1}}, {L"%s", {}}, {L"%2:d", {1, 2}}, {L"%*d", {5}}};
  for (const auto& c : missing) {
    try {
      Format(c.fmt, c.args, kEn);
      ADD_FAILURE() << "no error for " << WideToUtf8(c.fmt);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, L"Kein Argument für Format '" + UnicodeString(c.fmt) + L"'");
    }
  }
}

TEST(SysUtilsFormat, ReadsTheGlobalSettingsAtEachCall) {
  PinnedFormatSettings pin(GermanSettings());
  // 1.25 is exact in binary, so one decimal is a true half and goes up to 1,3.
  EXPECT_EQ(Format(L"%.1f|%n", {1.25, 1234.0}), L"1,3|1.234,00");
  // Replaces the whole structure, where the FormatFloat test above changes single fields.
  FormatSettings = EnglishSettings();
  EXPECT_EQ(Format(L"%.1f|%n", {1.25, 1234.0}), L"1.3|1,234.00");
}
