// The typed edit's value model: normalising and formatting by edit type and
// precision under German and English settings, reading numbers back, prefix
// and suffix, the number-shape classifier and range lists.
#include "EditorsTestUtil.h"

#include "vcl/Variants.h"

using namespace EditorsTest;
using namespace VuzEzod;

namespace {

struct SetTextCase {
  TVuzEzodType type;
  bool german;
  // Applied for etFloat and etMoney only; in the other rows the number has no effect.
  SmallInt precision;
  const wchar_t* in;
  const wchar_t* shown;
};

}  // namespace

TEST(TypedEditValue, SetTextNormalisesAndFormatsByType) {
  // Text that does not fit a number type becomes 0, so "12a" gives 0, and "1,2,3" with its two
  // decimal commas gives 0,00. "1.234,5" loses its thousand point in a float edit, while a money
  // edit groups the digits itself. "1-2" passes as numeric because the classifier accepts a minus
  // inside.
  const SetTextCase cases[] = {
      {etNumeric, true, 0, L"12a", L"0"},
      {etNumeric, true, 0, L"-5", L"-5"},
      {etNumeric, true, 0, L"1-2", L"1-2"},
      {etNumeric, true, 0, L"", L"0"},
      {etFloat, true, 2, L"3", L"3,00"},
      {etFloat, true, 2, L"1.234,5", L"1234,50"},
      {etFloat, true, 2, L"1,2,3", L"0,00"},
      {etFloat, true, 2, L"  2,5 ", L"2,50"},
      {etFloat, false, 2, L"3", L"3.00"},
      {etFloat, false, 2, L"1,234.5", L"1234.50"},
      {etFloat, true, 0, L"2,75", L"2,75"},  // precision 0: not formatted
      {etMoney, true, 2, L"1234,5", L"1.234,50"},
      {etMoney, false, 2, L"1234.5", L"1,234.50"},
      {etMoney, false, 0, L"1234567", L"1,234,567"},
      {etHex, true, 0, L"ff", L"FF"},
      {etHex, true, 0, L"xyz", L"0"},
      {etString, true, 2, L" a,b ", L" a,b "},
      {etUppercase, true, 0, L"abc", L"abc"},  // only typing is re-cased
  };
  for (const SetTextCase& c : cases) {
    // The pin and the edit are made anew for each row, so neither separators nor precision carry
    // over from the row before.
    PinnedFormatSettings pin(c.german ? GermanSettings() : EnglishSettings());
    EditForm f;
    f->SetEditType(c.type);
    if (c.type == etFloat || c.type == etMoney) {
      f->SetPrecision(c.precision);
    }
    f->SetText(c.in);
    EXPECT_EQ(f->GetText(), c.shown) << "type " << int(c.type) << " in '" << std::wstring(c.in) << "'";
    // Setting the text from code does not count as a change by the user; SetFloat, tested further
    // down, does mark the edit modified.
    EXPECT_FALSE(f->GetModified());
  }
}

TEST(TypedEditValue, EmptyNumbersStayEmptyOnlyWithNullValues) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etFloat);
  f->SetPrecision(2);
  f->SetAllowNumericNullValue(true);
  f->SetText(L"");
  EXPECT_EQ(f->GetText(), L"");
  // Turning the option off makes the same empty text a zero, written with the precision of 2.
  f->SetAllowNumericNullValue(false);
  f->SetText(L"");
  EXPECT_EQ(f->GetText(), L"0,00");
}

TEST(TypedEditValue, PrefixMatchesWithoutCaseAndSuffixOnlyWhereItStands) {
  EditForm f;
  f->SetPrefix(L"EUR");
  f->SetSuffix(L"NET");
  // The qualified call sets the whole shown text, prefix and suffix included, as if it had been
  // typed. GetText then has to cut both off: "eur5net" leaves "5".
  f->TCustomEdit::SetTextValue(L"eur5net");
  EXPECT_EQ(f->GetText(), L"5");
  f->TCustomEdit::SetTextValue(L"ab");
  EXPECT_EQ(f->GetText(), L"ab");
  // A suffix partly deleted by the user no longer takes value characters.
  f->TCustomEdit::SetTextValue(L"EUR1234NE");
  EXPECT_EQ(f->GetText(), L"1234NE");
  f->SetText(L"7");
  EXPECT_EQ(f->GetTextValue(), L"EUR7NET");
  f->SetPrefix(L"$ ");
  EXPECT_EQ(f->GetTextValue(), L"$ 7NET") << "the value survives a new prefix";
}

TEST(TypedEditValue, NumbersReadBackByType) {
  // The texts are set through the base class, so that reading is tested apart from the formatting
  // of SetText. The integer of 3,75 is cut to 3, a lone minus reads as 0, and "-1A" is -(16 + 10)
  // = -26. A string edit gives a float but no integer, an uppercase edit neither.
  struct Case {
    TVuzEzodType type;
    bool german;
    const wchar_t* value;
    Integer asInt;
    double asFloat;
  } cases[] = {
      {etNumeric, true, L"-42", -42, -42},
      {etNumeric, true, L"-", 0, 0},
      {etFloat, true, L"3,75", 3, 3.75},
      {etFloat, false, L"3.75", 3, 3.75},
      {etMoney, true, L"1.234,50", 1234, 1234.5},
      {etMoney, false, L"1,234.50", 1234, 1234.5},
      {etMoney, true, L"12,", 12, 12},
      {etHex, true, L"FF", 255, 255},
      {etHex, true, L"-1A", -26, -26},  // a typed minus negates
      {etString, true, L"2,5", 0, 2.5},
      {etUppercase, true, L"7", 0, 0},
  };
  for (const Case& c : cases) {
    PinnedFormatSettings pin(c.german ? GermanSettings() : EnglishSettings());
    EditForm f;
    f->SetEditType(c.type);
    f->TCustomEdit::SetTextValue(c.value);
    EXPECT_EQ(f->GetInt(), c.asInt) << std::wstring(c.value);
    EXPECT_DOUBLE_EQ(f->GetFloat(), c.asFloat) << std::wstring(c.value);
  }
  // Eight hex digits fill all 32 bits, so the result wraps to -1 instead of failing. In "1-2" the
  // minus takes up a digit place: 1 * 256 + 0 * 16 + 2 = 0x102.
  EXPECT_EQ(TVuzEzod::HexToInt(L"FFFFFFFF"), -1);
  EXPECT_EQ(TVuzEzod::HexToInt(L"1-2"), 0x102) << "a minus inside counts as a zero digit";
}

TEST(TypedEditValue, VariantValueFollowsTheType) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etNumeric);
  f->SetValue(Variant(17));
  EXPECT_EQ(f->GetText(), L"17");
  // The edit holds text, but the variant carries the kind of value its type stands for: an integer
  // here, a double for etFloat and a string for etString.
  EXPECT_EQ(VarType(f->GetValue()), varInteger);
  f->SetEditType(etFloat);
  f->SetPrecision(1);
  f->SetText(L"2,5");
  EXPECT_EQ(VarType(f->GetValue()), varDouble);
  EXPECT_DOUBLE_EQ(f->GetValue().AsDouble(), 2.5);
  f->SetEditType(etString);
  f->SetValue(Variant(L"x"));
  EXPECT_EQ(VarToStr(f->GetValue()), L"x");
}

TEST(TypedEditValue, SettersOfFloatAndIntegerFormatAndMarkModified) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etFloat);
  f->SetPrecision(2);
  f->SetFloat(2.006);
  EXPECT_EQ(f->GetText(), L"2,01");
  EXPECT_TRUE(f->GetModified());
  f->SetEditType(etMoney);
  // The precision of 2 set for the float edit still applies after the switch to money, hence the
  // two decimals here and in 5.000,00.
  f->SetFloat(-1234567.5);
  EXPECT_EQ(f->GetText(), L"-1.234.567,50");
  f->SetInt(5000);
  EXPECT_EQ(f->GetText(), L"5.000,00");
  f->SetEditType(etHex);
  f->SetInt(255);
  EXPECT_EQ(f->GetText(), L"FF");
  // A hex edit cuts the fraction: 16.9 becomes 16, which is 10 in hex. The numeric edit below
  // rounds instead, so 41.6 becomes 42.
  f->SetFloat(16.9);
  EXPECT_EQ(f->GetText(), L"10");
  // An integer edit shows a float as its rounded integer.
  f->SetEditType(etNumeric);
  f->SetFloat(41.6);
  EXPECT_EQ(f->GetText(), L"42");
  // A tie: -2.5 goes to its even neighbour -2, not to -3.
  f->SetFloat(-2.5);
  EXPECT_EQ(f->GetText(), L"-2");
  f->SetPrecisionDisplay(pdShortest);
  EXPECT_EQ(f->GetText(), L"-2");
}

TEST(TypedEditValue, PrecisionRewritesNumbersButLeavesTextAlone) {
  PinnedFormatSettings pin(EnglishSettings());
  EditForm f;
  f->SetText(L"Model A");
  f->SetPrecision(2);
  EXPECT_EQ(f->GetText(), L"Model A") << "a text edit keeps its text";
  EXPECT_EQ(f->GetPrecision(), 2);
  // The switch applies the precision of 2 that was stored while this was still a text edit, so the
  // zero appears as 0.00.
  f->SetEditType(etFloat);
  EXPECT_EQ(f->GetText(), L"0.00") << "a text that is no number becomes 0";
  f->SetText(L"1.5");
  f->SetPrecision(3);
  EXPECT_EQ(f->GetText(), L"1.500");
  // pdShortest drops the trailing zeros of 1.500; the precision itself remains 3, as the last
  // check shows.
  f->SetPrecisionDisplay(pdShortest);
  EXPECT_EQ(f->GetText(), L"1.5");
  f->SetEditType(etHex);
  f->SetPrecision(1);
  EXPECT_EQ(f->GetPrecision(), 3) << "ignored for other types";
}

TEST(TypedEditValue, EditTypeSwitchKeepsFittingValues) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetText(L"abc");
  f->SetEditType(etHex);
  // The switch keeps the lower case, unlike SetText on a hex edit, which turns ff into FF. The
  // same letters are no integer, so the numeric edit next replaces them by 0.
  EXPECT_EQ(f->GetText(), L"abc") << "a hex-shaped value stays";
  f->SetEditType(etNumeric);
  EXPECT_EQ(f->GetText(), L"0");
  f->SetEditType(etPassword);
  EXPECT_EQ(f->GetPasswordChar(), L'*');
  EXPECT_FALSE(f->GetCanUndo());
  // A multiline edit cannot show password characters, so the style has to go with etPassword and
  // return with etString. Windows fixes this style when a window is created, so Handle() is asked
  // again and not kept across the switch.
  EXPECT_FALSE(GetWindowLongW(f->Handle(), GWL_STYLE) & ES_MULTILINE);
  f->SetEditType(etString);
  EXPECT_EQ(f->GetPasswordChar(), 0);
  EXPECT_TRUE(GetWindowLongW(f->Handle(), GWL_STYLE) & ES_MULTILINE);
}

TEST(TypedEditValue, ThousandSeparatorsRegroupMoney) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etMoney);
  f->SetPrecision(2);
  f->SetText(L"1234567,25");
  EXPECT_EQ(f->GetText(), L"1.234.567,25");
  // Both switches rewrite the shown text at once, without a new SetText; the amount and its
  // decimals stay the same.
  f->SetAutoThousandSeparator(false);
  EXPECT_EQ(f->GetText(), L"1234567,25");
  f->SetAutoThousandSeparator(true);
  EXPECT_EQ(f->GetText(), L"1.234.567,25");
}

TEST(TypedEditValue, NumberShapes) {
  // The shapes depend on the pinned separators: with a German comma "1,5" is a float, while ".123"
  // begins with a thousand separator and is plain text. "123" would also be valid hex, but counts
  // as numeric.
  PinnedFormatSettings pin(GermanSettings());
  struct Case {
    const wchar_t* s;
    TAutoType t;
  } cases[] = {{L"", atString},      {L"123", atNumeric}, {L"-1", atNumeric},   {L"1-2", atNumeric},
               {L"--1", atString},   {L"1,5", atFloat},   {L"1.234,5", atFloat}, {L".123", atString},
               {L"1,2,3", atString}, {L"ff", atHex},      {L"1A", atHex},       {L"1G", atString}};
  for (const Case& c : cases) EXPECT_EQ(IsType(c.s), c.t) << std::wstring(c.s);
  // Everything is lowered first, as JOHN shows, then capitals go to word starts and to letters
  // after Mc, Mac, an apostrophe or a hyphen. The numeral iii becomes capital as a whole.
  EXPECT_EQ(ShiftCase(L"mcdonald"), L"McDonald");
  EXPECT_EQ(ShiftCase(L"henry iii"), L"Henry III");
  EXPECT_EQ(ShiftCase(L"JOHN o'neil-smith"), L"John O'Neil-Smith");
  EXPECT_EQ(ShiftCase(L"macleod"), L"MacLeod");
}

TEST(TypedEditValue, RangeListsReadAndWriteRangeTexts) {
  TRangeList l;
  // False reports the x, yet the readable parts are still added: 1, 2, 3 and 5 make four entries.
  // Semicolon and comma both separate.
  EXPECT_FALSE(l.StrToList(L"1-3;5,x"));
  ASSERT_EQ(l.GetCount(), 4);
  EXPECT_EQ(l.GetInteger(0), 1);
  EXPECT_EQ(l.GetInteger(3), 5);
  // The four entries of the call before are gone, so StrToList starts from an empty list. 5-3 runs
  // backwards and adds nothing, and the second 7 is a duplicate.
  EXPECT_TRUE(l.StrToList(L"5-3,7,7"));
  EXPECT_EQ(l.GetCount(), 1) << "an empty range adds nothing; a value once";
  EXPECT_FALSE(l.StrToList(L"-3"));

  EditForm f;
  f->SetEditType(etRange);
  TRangeList r;
  // Added out of order on purpose: the text comes out sorted, with neighbours joined, even a pair
  // such as 9-10. Reading it back gives 3 + 1 + 2 = 6 values.
  for (Integer v : {10, 3, 1, 2, 7, 9}) r.Add(v);
  f->ListToRangeStr(&r);
  EXPECT_EQ(f->GetText(), L"1-3,7,9-10");
  TRangeList back;
  EXPECT_TRUE(f->RangeStrToList(&back));
  EXPECT_EQ(back.GetCount(), 6);
  TRangeList empty;
  EXPECT_THROW(f->ListToRangeStr(&empty), EListError);
}

TEST(TypedEditValue, VersionIsFixed) {
  EditForm f;
  EXPECT_EQ(f->GetVersion(), L"3.4.2.2");
  EXPECT_EQ(f->GetVersionNr(), 0x03040202);
  f->SetVersion(L"9");
  EXPECT_EQ(f->GetVersion(), L"3.4.2.2");
}
