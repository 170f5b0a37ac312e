// The run-time library's rules the tool relies on: integer and float
// conversion with the platform's texts, banker's rounding, hexadecimal output
// and file-name parts.
#include <gtest/gtest.h>

#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace {

TEST(RtlRules, StrToIntAcceptsSignedDecimalAndHex) {
  struct Case {
    const wchar_t* text;
    bool ok;
    Integer value;
  };
  // Hexadecimal is read as a 32-bit pattern, so $FFFFFFFF gives -1, while decimal 4294967295
  // exceeds INT32_MAX and is refused. A sign may precede the prefix: -$10 is -16. Leading blanks
  // pass, a trailing one does not.
  const Case cases[] = {
      {L"0", true, 0},           {L"-2147483648", true, INT32_MIN}, {L"2147483647", true, INT32_MAX},
      {L"+12", true, 12},        {L"  7", true, 7},                 {L"$FF", true, 255},
      {L"0x10", true, 16},       {L"$FFFFFFFF", true, -1},          {L"-$10", true, -16},
      {L"2147483648", false, 0}, {L"-2147483649", false, 0},        {L"4294967295", false, 0},
      {L"", false, 0},           {L"-", false, 0},                  {L"1.5", false, 0},
      {L"7 ", false, 0},         {L"1e3", false, 0},                {L"$", false, 0},
      {L"$1FFFFFFFF", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // 12345 is no case's expected value, so a conversion that reports success without writing v
    // fails the comparison below.
    Integer v = 12345;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, L"'" + std::wstring(c.text) + L"' ist kein gültiger Integer-Wert");
      }
    }
  }
}

TEST(RtlRules, StrToFloatTakesOnlyTheDecimalSeparatorInForce) {
  // Both separators are set on each copy, so the results do not depend on the regional settings of
  // the machine running the test.
  TFormatSettings comma = FormatSettings, point = FormatSettings;
  comma.DecimalSeparator = L',';
  comma.ThousandSeparator = L'.';
  point.DecimalSeparator = L'.';
  point.ThousandSeparator = L',';
  EXPECT_DOUBLE_EQ(double(StrToFloat(L"1,5", comma)), 1.5);
  EXPECT_DOUBLE_EQ(double(StrToFloat(L" -2.5e2 ", point)), -250.0);
  EXPECT_DOUBLE_EQ(double(StrToFloat(L"3", comma)), 3.0);
  // The thousand separator is not skipped either: under the comma settings "1.5" is an error, not
  // 15.
  for (const wchar_t* bad : {L"1.5", L"", L"1,5,", L"e5", L"1e", L"1,000.5", L"abc"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(StrToFloat(bad, comma), EConvertError);
  }
  try {
    StrToFloat(L"x", point);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, L"'x' ist kein gültiger Gleitkommawert");
  }
}

TEST(RtlRules, RoundsHalvesToEvenAndFormatsHex) {
  EXPECT_EQ(Round(0.5), 0);
  EXPECT_EQ(Round(1.5), 2);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Round(2.6), 3);
  // The second argument is a minimum width: 0xABC is padded to four digits, 0xDEADBEEF keeps all
  // eight, and zero at width 0 still gives one digit.
  EXPECT_EQ(IntToHex(uint32_t(0xABC), 4), L"0ABC");
  EXPECT_EQ(IntToHex(uint32_t(0), 0), L"0");
  EXPECT_EQ(IntToHex(uint32_t(0xDEADBEEF), 4), L"DEADBEEF");
}

TEST(RtlRules, FileNameParts) {
  // A dot in a folder name does not start an extension, and only the last dot of the file name
  // does.
  EXPECT_EQ(ExtractFileExt(L"C:\\a.b\\name"), L"");
  EXPECT_EQ(ExtractFileExt(L"C:\\a\\n.set.XML"), L".XML");
  EXPECT_EQ(ExtractFileName(L"C:\\a\\n.xml"), L"n.xml");
  EXPECT_EQ(ExtractFilePath(L"C:\\a\\n.xml"), L"C:\\a\\");
  EXPECT_EQ(ExtractFilePath(L"n.xml"), L"");
}

}  // namespace
