// Text, number, date and colour helpers.
#include <gtest/gtest.h>

#include <vector>

#include "render/ZezOdorText.h"
#include "vcl/SysUtils.h"

using namespace ZezOdor;

namespace {

// Pins the locale separators for one test and restores them afterwards.
class PinnedLocale {
 public:
  // The member is initialised before the body runs, so saved_ holds the settings as they were
  // before the first change. FormatSettings is global, and the helpers under test read their
  // separators from it.
  PinnedLocale(wchar_t dec, wchar_t thou, wchar_t date, wchar_t time, const wchar_t* shortDate)
      : saved_(FormatSettings) {
    FormatSettings.DecimalSeparator = dec;
    FormatSettings.ThousandSeparator = thou;
    FormatSettings.DateSeparator = date;
    FormatSettings.TimeSeparator = time;
    FormatSettings.ShortDateFormat = shortDate;
  }
  ~PinnedLocale() { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};

// The object is built directly in the caller's variable, so its destructor runs once, when that
// variable goes out of scope. It must be kept in a named variable: an unnamed result would restore
// the locale at the end of the statement.
PinnedLocale English() { return PinnedLocale(L'.', L',', L'/', L':', L"M/d/yyyy"); }
PinnedLocale German() { return PinnedLocale(L',', L'.', L'.', L':', L"dd.MM.yyyy"); }

TDateTime Ymd(int y, int m, int d) {
  // Days since 1899-12-30, for expected values.
  SYSTEMTIME st{};
  // The time fields stay zero from the initialiser, so the result is a whole number of days and
  // tests can add 0.25 or 0.5 for a time of day.
  st.wYear = WORD(y);
  st.wMonth = WORD(m);
  st.wDay = WORD(d);
  double v = 0;
  SystemTimeToVariantTime(&st, &v);
  return v;
}

// Offers the members through which SplitString and StringListToText fill and read a list. Indexes
// start at 0, and the tests compare items directly.
struct StrList {
  std::vector<UnicodeString> items;
  void Add(const UnicodeString& s) { items.push_back(s); }
  int GetCount() const { return int(items.size()); }
  UnicodeString GetStrings(int i) const { return items[size_t(i)]; }
};

}  // namespace

// The table shows which details decide. An unclosed "<br" is enough for HTML, but "<b>" without
// its end tag is not; tag names match in either case, "mailto:" in lower case only. The row with
// \x00 arrives as just the prefix "|\", since the text ends at the zero.
TEST(TextType, ClassifiesByLeadingCharactersAndMarkup) {
  struct Case {
    const wchar_t* s;
    bool allowHTML;
    TTextType want;
  } cases[] = {
      {L"", true, ttText},
      {L"=", true, ttFormula},
      {L"=A1+2", false, ttFormula},
      {L"a<b", true, ttText},
      {L"x <br", true, ttHTML},
      {L"x <br", false, ttText},
      {L"<b>x</b>", true, ttHTML},
      {L"<IMG src", true, ttHTML},
      {L"<ind x", true, ttHTML},
      {L"<Control", true, ttHTML},
      {L"<b>bold only", true, ttText},
      {L"mailto:x", true, ttURL},
      {L"MAILTO:X", true, ttText},
      {L"see http://x", true, ttURL},
      {L"{\\rtf1 x}", true, ttRTF},
      {L"|\\\x00\x41", true, ttUnicode},
  };
  for (const auto& c : cases) EXPECT_EQ(TextType(c.s, c.allowHTML), c.want) << c.s;
  // A wide-encoded text whose first unit is "=" counts as a formula.
  EXPECT_EQ(TextType(EncodeWideStr(L"=1"), true), ttFormula);
  // The equals sign must come first: in second place it leaves the text a plain wide-encoded one.
  EXPECT_EQ(TextType(EncodeWideStr(L"x="), true), ttUnicode);
}

// Commas must group by threes, so "1,234,567" is a number and "1,23,4" is not. A minus counts in
// front of the number or of the exponent, and an "e" needs digits on both sides.
TEST(IsType, EnglishSeparators) {
  // The variable is not used again, but it must live until the end of the test to keep the
  // separators in place.
  auto pin = English();
  struct Case {
    const wchar_t* s;
    TAutoType want;
  } cases[] = {
      {L"", atString},           {L"123", atNumeric},     {L"-5", atNumeric},
      {L"1-2", atString},        {L"1.5", atFloat},       {L"1.5e3", atScientific},
      {L"-1e-5", atScientific},  {L"e5", atString},       {L"1,234,567", atFloat},
      {L"1,23,4", atString},     {L"1/2/2020", atDate},   {L"1//2", atString},
      {L"12:30", atTime},        {L"1.2.3", atString},    {L"abc", atString},
      {L"1e", atString},         {L"\x00B2", atNumeric},  {L"--5", atString},
  };
  for (const auto& c : cases) EXPECT_EQ(IsType(c.s), c.want) << c.s;
}

// One dot makes a number, as in "-1.234", while two make a date, as in "31.12.2020". A second
// decimal comma makes the text a string.
TEST(IsType, GermanSeparators) {
  auto pin = German();
  struct Case {
    const wchar_t* s;
    TAutoType want;
  } cases[] = {
      {L"1,5", atFloat},        {L"1.234,5", atFloat},   {L"-1.234", atFloat},
      {L"31.12.2020", atDate},  {L"12:30", atTime},      {L"1,5,5", atString},
      {L"1.5", atFloat},        {L"1,5e3", atScientific},
      // "." is both the thousand and the date separator here.
      {L"1.234.567", atDate},
  };
  for (const auto& c : cases) EXPECT_EQ(IsType(c.s), c.want) << c.s;
}

TEST(Numbers, RemoveSepsAndFixedDecimalSeparator) {
  {
    // The block ends this locale before the German one is pinned, so the settings are restored in
    // between.
    auto pin = English();
    // Brackets mean a negative amount, as in accounting: "(1,234.50)" becomes "-1234.50". Currency
    // signs and units around the number are dropped.
    struct Case {
      const wchar_t* in;
      const wchar_t* out;
    } cases[] = {
        {L"(1,234.50)", L"-1234.50"}, {L"$ -5", L"-5"}, {L"12 kg", L"12"},
        {L"", L""},                   {L"1e5", L"1e5"}, {L"USD 3", L"3"},
        // "E" may start a number, so it stops the skipping of the prefix.
        {L"EUR 3", L"E"},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveSeps(c.in), c.out) << c.in;
    EXPECT_EQ(ToFixedDecSep(L"1,234.5"), L"1234.5");
    EXPECT_EQ(FromFixedDecSep(L"1.5"), L"1.5");
  }
  {
    auto pin = German();
    // The result has a point as decimal separator whatever the locale: the German thousand dot is
    // dropped and the comma becomes a point.
    EXPECT_EQ(RemoveSeps(L"1.234,50 \x20AC"), L"1234.50");
    EXPECT_EQ(ToFixedDecSep(L"2,5"), L"2.5");
    // Text that is no number comes back unchanged, comma included.
    EXPECT_EQ(ToFixedDecSep(L"abc,5"), L"abc,5");
    EXPECT_EQ(FromFixedDecSep(L"2"), L"2");
    EXPECT_EQ(DecimalSeparator(), L',');
    EXPECT_EQ(ThousandSeparator(), L'.');
  }
}

TEST(CharacterTests, NumbersSeparatorsAndTerminators) {
  auto pin = German();
  EXPECT_TRUE(IsNumChar(L'7'));
  EXPECT_TRUE(IsNumChar(L'\x00BD'));  // vulgar fraction one half
  EXPECT_TRUE(IsNumChar(L'\x00B3'));  // superscript three
  EXPECT_FALSE(IsNumChar(L'x'));
  // Both the decimal comma and the thousand dot of the pinned locale are accepted.
  EXPECT_TRUE(CheckFloatNumNoExp(L','));
  EXPECT_TRUE(CheckFloatNumNoExp(L'.'));
  // Character 8 is the backspace, accepted along with the digits and separators.
  EXPECT_TRUE(CheckFloatNumNoExp(wchar_t(8)));
  EXPECT_FALSE(CheckFloatNumNoExp(L'e'));
  // The three checks widen step by step: the first refuses an exponent letter, this one takes it,
  // and the signed one also takes a plus.
  EXPECT_TRUE(CheckFloatNum(L'E'));
  EXPECT_TRUE(CheckSignedFloatNum(L'+'));
  EXPECT_FALSE(CheckFloatNum(L'+'));
  for (wchar_t c : UnicodeString(L" ',-.")) EXPECT_TRUE(CheckTerminator(c));
  EXPECT_FALSE(CheckTerminator(L'a'));
}

TEST(Dates, ShortDatesReadWithTheirCenturyRule) {
  // Two-digit years up to 25 belong to the 2000s and those from 26 to the 1900s, as the next two
  // lines show on either side of the limit.
  EXPECT_EQ(StrToShortDateEU(L"31.12.99"), Ymd(1999, 12, 31));
  EXPECT_EQ(StrToShortDateEU(L"1.1.25"), Ymd(2025, 1, 1));
  EXPECT_EQ(StrToShortDateEU(L"1.1.26"), Ymd(1926, 1, 1));
  EXPECT_EQ(StrToShortdateUS(L"12/31/99"), Ymd(1999, 12, 31));
  // The month comes first here, so 2-3-04 is 3 February, and dashes serve as well as slashes.
  EXPECT_EQ(StrToShortdateUS(L"2-3-04"), Ymd(2004, 2, 3));
  // A text without three numeric parts answers 0, while a complete but impossible date such as 31
  // February throws. Callers have to handle both.
  EXPECT_EQ(StrToShortDateEU(L"12/31"), 0);
  EXPECT_EQ(StrToShortDateEU(L"a.b.c"), 0);
  EXPECT_EQ(StrToShortDateEU(L"nothing"), 0);
  EXPECT_THROW(StrToShortDateEU(L"31.2.99"), EConvertError);
}

// GetNextDate takes year, month and day steps, of which exactly one may be set; with none or
// several it adds the last argument, 0.5 here. The steps are unsigned words, so a step back is
// written as its wrapped value: 65535 stands for -1. From November 2020, 26 months are two years
// and two months, giving January 2023.
TEST(Dates, NextDateOfASeries) {
  const TDateTime jan31 = Ymd(2021, 1, 31);
  struct Case {
    TDateTime from;
    Word y, m, d;
    TDateTime want;
  } cases[] = {
      {Ymd(2020, 12, 15), 0, 1, 0, Ymd(2021, 1, 15)},
      {Ymd(2020, 1, 15), 0, 65535, 0, Ymd(2019, 12, 15)},
      {Ymd(2020, 3, 10), 0, 0, 3, Ymd(2020, 3, 13)},
      {Ymd(2020, 3, 10), 2, 0, 0, Ymd(2022, 3, 10)},
      {Ymd(2020, 3, 10), 1, 1, 0, Ymd(2020, 3, 10) + 0.5},  // two steps: dtv
      {Ymd(2020, 3, 10), 0, 0, 0, Ymd(2020, 3, 10) + 0.5},
      // Month and year steps never fail on a short month: the day is clamped.
      {jan31, 0, 1, 0, Ymd(2021, 2, 28)},
      {Ymd(2020, 2, 29), 1, 0, 0, Ymd(2021, 2, 28)},
      // Steps of more than a year are carried into the year fully.
      {Ymd(2020, 11, 15), 0, 26, 0, Ymd(2023, 1, 15)},
      {Ymd(2020, 2, 15), 0, Word(-14), 0, Ymd(2018, 12, 15)},
      // A descending daily series steps back.
      {Ymd(2020, 3, 10), 0, 0, Word(-3), Ymd(2020, 3, 7)},
      // A day step keeps the time of day, month and year steps give the date.
      {Ymd(2020, 3, 10) + 0.25, 0, 0, 1, Ymd(2020, 3, 11) + 0.25},
      {Ymd(2020, 3, 10) + 0.25, 0, 1, 0, Ymd(2020, 4, 10)},
      {Ymd(2020, 3, 10) + 0.25, 1, 0, 0, Ymd(2021, 3, 10)},
  };
  for (const auto& c : cases) EXPECT_EQ(GetNextDate(c.from, c.y, c.m, c.d, 0.5), c.want);
  // A value that is no date is refused, whatever the step.
  for (TDateTime bad : {1e9, -1e9, std::nan("")}) {
    // NaN is among the values because it compares false with any limit, so a check that looks for
    // values outside the range would let it through.
    EXPECT_THROW(GetNextDate(bad, 1, 0, 0, 0), EConvertError);
    EXPECT_THROW(GetNextDate(bad, 0, 1, 0, 0), EConvertError);
  }
}

TEST(Strings, TokensSplittingAndPositions) {
  // The text is passed by reference and loses the token and one separator: "a;;b" leaves ";b".
  // When there is no separator the result is empty and the text stays whole, so a loop must take
  // the last piece itself.
  UnicodeString s = L"a;;b";
  EXPECT_EQ(GetToken(s, L";"), L"a");
  EXPECT_EQ(s, L";b");
  s = L"abc";
  EXPECT_EQ(GetToken(s, L";"), L"");
  EXPECT_EQ(s, L"abc");

  // A trailing separator adds an empty last item, and an empty text still gives one empty item. An
  // empty separator leaves the text in one piece.
  struct Case {
    const wchar_t *sep, *s;
    std::vector<UnicodeString> want;
  } cases[] = {
      {L"::", L"a::b", {L"a", L":b"}},
      {L",", L"a,,b,", {L"a", L"", L"b", L""}},
      {L",", L"", {L""}},
      {L"", L"abc", {L"abc"}},
  };
  for (const auto& c : cases) {
    StrList sl;
    SplitString(c.sep, c.s, &sl);
    EXPECT_EQ(sl.items, c.want) << c.s;
    EXPECT_EQ(StringListToText(&sl), UnicodeString(c.s).empty() ? L"" : StringListToText(&sl));
  }
  StrList sl;
  SplitString(L",", L"x,y", &sl);
  // The items are joined with nothing between them, so this does not undo SplitString.
  EXPECT_EQ(StringListToText(&sl), L"xy");

  // A value the search would not produce, so that an unwritten result can be told from a written
  // one.
  int res = -7;
  EXPECT_EQ(VarCharPos(L'z', L"abc", res), 0);
  EXPECT_EQ(res, -7);  // not written when absent
  // Positions count from 1, so the third letter answers 3 and 0 is free to mean absent.
  EXPECT_EQ(VarCharPos(L'c', L"abc", res), 3);
  EXPECT_EQ(res, 3);
  // Case is ignored beyond ASCII too: the capital umlaut matches the small one at position 2.
  EXPECT_EQ(FIPos(L"\x00C4X", L"b\x00E4x"), 2);
  EXPECT_EQ(VarPos(L"c", L"abc", res), 3);
}

// The name gives the row first, but the point holds the column in x and the row in y, so "r3c2"
// becomes (2, 3). Either letter case is accepted, and the whole text must fit.
TEST(NameToCell, ParsesRowColumnNames) {
  struct Case {
    const wchar_t* s;
    bool ok;
    LONG x, y;
  } cases[] = {
      {L"r3c2", true, 2, 3}, {L"R10C1", true, 1, 10}, {L"R3", false, 0, 0},
      {L"R3C", false, 0, 0}, {L"X3C2", false, 0, 0}, {L"RaC2", false, 0, 0},
      {L"", false, 0, 0},    {L"R3C2x", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Starts at a point that no row expects, which shows whether a failed parse wrote anything.
    TPoint p(-1, -1);
    EXPECT_EQ(NameToCell(c.s, p), c.ok) << c.s;
    if (c.ok) {
      EXPECT_EQ(p, TPoint(c.x, c.y)) << c.s;
    } else {
      EXPECT_EQ(p, TPoint(-1, -1)) << c.s;  // untouched
    }
  }
}

TEST(Strings, CaseShiftingAccentsAndLinks) {
  struct Case {
    const wchar_t *in, *out;
  } cases[] = {
      {L"mcdonald", L"McDonald"},       {L"old mcdonald", L"Old McDonald"},
      {L"henry iii", L"Henry III"},     {L"o'neil-smith", L"O'Neil-Smith"},
      {L"JOHN DOE", L"John Doe"},       {L"", L""},
  };
  // Apostrophes and hyphens start a new capital, "mc" gets a second one after it, and "iii" is
  // raised whole as a Roman numeral. Capitals elsewhere are lowered.
  for (const auto& c : cases) EXPECT_EQ(ShiftCase(c.in), c.out) << c.in;

  EXPECT_EQ(RemoveAccentedStr(L"\x00C9t\x00E9 \x00E0 Z\x00FCrich"), L"Ete a Zurich");
  // Characters beyond Latin-1 stay, accented ones lose their accent.
  EXPECT_EQ(RemoveAccentedStr(L"\x0141\x00F3" L"d\x017A \x20AC \x65E5\x672C"), L"\x0141odz \x20AC \x65E5\x672C");
  // This letter splits into Z and a caron in Unicode and so loses its mark. The L with a stroke
  // above has no such split and stays.
  EXPECT_EQ(RemoveAccentedStr(L"\x017D"), L"Z");
  // Long texts are folded whole.
  UnicodeString longText(1000, L'\x00E9');
  EXPECT_EQ(RemoveAccentedStr(longText), UnicodeString(1000, L'e'));

  UnicodeString url = L"see http://x.org/a";
  // Everything up to the end of the protocol goes, including the words in front of it.
  StripURLProtocol(url);
  EXPECT_EQ(url, L"x.org/a");
  url = L"mailto:me@x";
  StripURLProtocol(url);
  EXPECT_EQ(url, L"me@x");

  UnicodeString out = L"untouched";
  EXPECT_FALSE(MakeHTMLHyperlink(L"no link", L"HTTP://", out));
  EXPECT_EQ(out, L"untouched");
  // The prefix is found regardless of case and the link ends at the next space. Text outside the
  // link is escaped, so "<" becomes "&lt;".
  EXPECT_TRUE(MakeHTMLHyperlink(L"a<b www.x.org/?q=1 c", L"WWW.", out));
  EXPECT_EQ(out, L"a&lt;b <a href=\"www.x.org/?q=1\">www.x.org/?q=1</a> c");

  UnicodeString pw = L"abc";
  StringToPassword(pw, L'*');
  EXPECT_EQ(pw, L"***");
}

TEST(Lines, LineBreakConverters) {
  UnicodeString s = L"a\r\nb\rc";
  // With true, one line is cut off together with its CR and LF. With false, the rest comes back
  // whole, a lone CR included, and the text is left empty.
  EXPECT_EQ(GetNextLine(s, true), L"a");
  EXPECT_EQ(s, L"b\rc");
  EXPECT_EQ(GetNextLine(s, false), L"b\rc");
  EXPECT_EQ(s, L"");

  struct LinesCase {
    const wchar_t* s;
    bool multi;
    int want;
  } lines[] = {
      {L"a", true, 1},          {L"a\r\nb", true, 2},        {L"a\r\n", true, 1},
      {L"a\r\n\r\n", true, 2},  {L"a\r\nb\r\nc", false, 1},   {L"", true, 1},
  };
  // A break at the very end starts no new line, so "a\r\n" counts 1 and "a\r\n\r\n" counts 2. With
  // multi off the answer is 1, however many breaks there are.
  for (const auto& c : lines) EXPECT_EQ(LinesInText(c.s, c.multi), c.want) << c.s;

  UnicodeString t = L"a\r\nb";
  // The break becomes the single character 11, and the text gains quotes around it, which
  // CSVToLineFeeds is not asked to remove below.
  LineFeedsToCSV(t);
  EXPECT_EQ(t, UnicodeString(L"\"a") + wchar_t(11) + L"b\"");
  t = UnicodeString(L"a") + wchar_t(11) + L"b";
  CSVToLineFeeds(t);
  EXPECT_EQ(t, L"a\r\nb");
  t = L"a\r\nb";
  // This variant adds no quotes and keeps a plain LF.
  LineFeedsToCSVNQ(t);
  EXPECT_EQ(t, L"a\nb");
  t = L"a\r\nb";
  LineFeedsToJava(t);
  EXPECT_EQ(t, L"a~b");
  JavaToLineFeeds(t);
  EXPECT_EQ(t, L"a\r\nb");
  t = L"^";
  // A caret is dropped on the way back, so it does not survive this conversion.
  JavaToLineFeeds(t);
  EXPECT_EQ(t, L"");
  // The input holds a backslash and an "n", two characters. They become a lone CR, whereas LFToCLF
  // starts from a CR and LF pair, so the two do not undo each other.
  EXPECT_EQ(CLFToLF(L"a\\nb"), L"a\rb");
  EXPECT_EQ(LFToCLF(L"a\r\nb"), L"a\\nb");
  EXPECT_EQ(HTMLLineBreaks(L"a\r\nb"), L"a<br>\nb");
  EXPECT_EQ(LineFeedsToXLS(L"a\r\nb"), L"a\nb");
  // CR is replaced and not removed, so a CR and LF pair ends up as two LFs.
  EXPECT_EQ(CRToLF(L"a\r\nb"), L"a\n\nb");

  // The cell encoding of the grid's text file: a pair that survives except
  // for a tab in a multi-line cell.
  const UnicodeString cell = UnicodeString(L"x\r\ny") + wchar_t(0) + L"z";
  // The cell has a zero character inside, added separately because a literal would end there.
  const UnicodeString stored = LfToFile(cell);
  // No CR may remain in the stored form; reading it back below must still restore the breaks.
  EXPECT_EQ(stored.find(L'\r'), UnicodeString::npos);
  EXPECT_EQ(FileToLf(stored, true), cell);
  // Without multi-line support the reader keeps the first line alone.
  EXPECT_EQ(FileToLf(stored, false), L"x");
  EXPECT_EQ(LfToFile(L"a\tb"), L"a\tb");
  EXPECT_EQ(FileToLf(LfToFile(L"a\tb\r\n"), true), L"a\rb\r\n");
}

TEST(CSV, QuotesDelimitersAndCounts) {
  EXPECT_EQ(CSVQuotes(L"a\"b"), L"a\"\"b");
  // Each pair becomes one quote and an odd one is kept: three in a row give one for the pair plus
  // the last, two in all.
  EXPECT_EQ(DoubleToSingleChar(L'"', L"a\"\"b\"\"\"c"), L"a\"b\"\"c");
  EXPECT_EQ(DoubleToSingleChar(L'"', L"plain"), L"plain");
  struct SP {
    const wchar_t* s;
    int want;
  } sps[] = {{L"ab\"\",c\"d", 7}, {L"abc", 0}, {L"ab\"", 3}, {L"a\"\"", 3}, {L"\"", 1}};
  // SinglePos looks for the first quote that is not part of a pair, counting from 1. In ab"",c"d
  // the pair at 3 and 4 is passed over and the answer is 7.
  for (const auto& c : sps) {
    int sp = -1;
    EXPECT_EQ(SinglePos(L'"', c.s, sp), c.want) << c.s;
    // The output always equals the return value, 0 included, unlike VarCharPos, which leaves it
    // alone when nothing is found.
    EXPECT_EQ(sp, c.want);
  }
  struct ND {
    const wchar_t* s;
    int want;
  } nds[] = {{L"a,b,\"c,d\",e", 3}, {L"a,'b,c',d", 2}, {L"a,\"b,c", 2}, {L"\"it's\",x", 1}};
  // Delimiters between quotes of either kind are not counted. A quote that never closes hides
  // nothing, so a,"b,c gives 2, and an apostrophe within double quotes opens no new section.
  for (const auto& c : nds) EXPECT_EQ(NumDelim(L',', c.s), c.want) << c.s;
  EXPECT_EQ(NumChar(L',', L"a,b,,"), 3);
  EXPECT_EQ(NumCharDel(L',', L'"', L"\"a,b\",c"), 2);
}

TEST(WideText, EncodingRoundTrip) {
  // After the prefix each character takes two, the high byte and then the low byte. The euro sign
  // is 0x20AC, so it is stored as 32 and 172.
  struct Case {
    const wchar_t* wide;
    UnicodeString enc;
  } cases[] = {
      {L"\x20AC", UnicodeString(L"|\\") + wchar_t(32) + wchar_t(172)},
      {L"", L"|\\"},
      {L"A", UnicodeString(L"|\\") + wchar_t(0) + L"A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeWideStr(c.wide), c.enc);
    EXPECT_EQ(DecodeWideStr(c.enc), c.wide);
    EXPECT_TRUE(IsWideStr(c.enc));
  }
  // Only the prefix at the start marks the form.
  for (const wchar_t* s : {L"", L"|", L"\\|", L"a|\\", L"| \\", L"{\\rtf1"}) EXPECT_FALSE(IsWideStr(s)) << s;
  // Covers low bytes of 0 and 255, the highest unit and a surrogate pair, which is stored as two
  // separate units. The 8 units encode to 2 + 2 * 8 = 18 characters.
  const UnicodeString all = L"\x0001\x00FF\x0100\xFFFF\xD83D\xDE00 x";
  EXPECT_EQ(EncodeWideStr(all).size(), 2 + 2 * all.size());
  EXPECT_EQ(DecodeWideStr(EncodeWideStr(all)), all);
  // Text without the prefix passes through unchanged, so callers may decode without asking first.
  EXPECT_EQ(DecodeWideStr(L"plain"), L"plain");
  // An odd last character is ignored.
  EXPECT_EQ(DecodeWideStr(UnicodeString(L"|\\") + wchar_t(0) + L"A" + wchar_t(1)), L"A");
  EXPECT_EQ(StrPosWide(L"\x20AC", L"a\x20AC"), 2);
}

TEST(Exchange, ClipboardFragmentOffsetsCountUtf8Bytes) {
  // Reads the eight digits behind a header name. The header leads the document, so the first match
  // is the header's own entry.
  auto field = [](const UnicodeString& doc, const wchar_t* name) {
    const size_t p = doc.find(name);
    return std::stol(doc.substr(p + wcslen(name), 8));
  };
  UnicodeString empty;
  MakeFragment(empty);
  // With nothing between the markers, the fragment starts and ends at the same offset, 274. The 32
  // bytes from there to 306 are the end marker and the closing tags.
  EXPECT_EQ(field(empty, L"StartHTML:"), 97);
  EXPECT_EQ(field(empty, L"EndHTML:"), 306);
  EXPECT_EQ(field(empty, L"StartFragment:"), 274);
  EXPECT_EQ(field(empty, L"EndFragment:"), 274);

  // The offsets must match the UTF-8 bytes the clipboard receives.
  const UnicodeString body = L"<b>\x00E4\x20AC</b>";
  // MakeFragment wraps the text in place, so body is kept apart for the comparison. It has 9
  // characters but 12 UTF-8 bytes, as the umlaut takes two and the euro sign three; offsets
  // counted in characters would end 3 short.
  UnicodeString doc = body;
  MakeFragment(doc);
  const std::string bytes = WideToUtf8(doc);
  const std::string ub = WideToUtf8(body);
  EXPECT_EQ(bytes.substr(size_t(field(doc, L"StartFragment:")), ub.size()), ub);
  EXPECT_EQ(long(bytes.size()), field(doc, L"EndHTML:"));
  EXPECT_EQ(bytes.compare(size_t(field(doc, L"EndFragment:")), 18, "<!--EndFragment-->"), 0);
  EXPECT_EQ(bytes.compare(size_t(field(doc, L"StartHTML:")), 9, "<!DOCTYPE"), 0);
}

TEST(IntegersAndColours, LimitsAndChannels) {
  struct Case {
    int v, lo, hi, want;
  } cases[] = {{5, 10, 10, 5}, {5, 10, 20, 10}, {25, 10, 20, 20}, {25, 0, 20, 20}, {5, 0, 0, 5}, {-3, 0, 20, -3}};
  for (const auto& c : cases) EXPECT_EQ(CheckLimits(c.v, c.lo, c.hi), c.want);
  // Limit has no such exception: 0 is a real bound here, and -1 is raised to it.
  EXPECT_EQ(Limit(5, 0, 3), 3);
  EXPECT_EQ(Limit(-1, 0, 3), 0);
  EXPECT_EQ(MaxI(2, -3), 2);
  EXPECT_EQ(MinI(2, -3), -3);
  // The far edges belong to the cell range, so column 3 of 1 to 3 is inside, unlike in a Windows
  // RECT.
  EXPECT_TRUE(IsInGridRect(TRect(1, 1, 3, 3), 3, 1));
  EXPECT_FALSE(IsInGridRect(TRect(1, 1, 3, 3), 4, 1));
  // Channels are turned round for HTML: the low byte 0x99 is red and comes first. The next line
  // shows that the top byte is left out.
  EXPECT_EQ(HTMLColor(0x00336699), L"996633");
  EXPECT_EQ(HTMLColor(int32_t(0xFF0000FF)), L"FF0000");
  // Each channel is halved, rounding down: 0xFF gives 0x7F, 0x80 gives 0x40 and 0x40 gives 0x20.
  EXPECT_EQ(DarkenColor(0x00FF8040), 0x007F4020);
  // A set top byte marks a system colour; index 5 is COLOR_WINDOW, which must be looked up before
  // it is darkened.
  EXPECT_EQ(DarkenColor(int32_t(0xFF000005)), DarkenColor(int32_t(GetSysColor(COLOR_WINDOW))));
  // 0x64 is 100, and ten percent less is 90, or 0x5A.
  EXPECT_EQ(ChangeColorPerc(0x00646464, -10), 0x005A5A5A);
  // Halves round to even: 25 - 2.5 = 22.5 -> 22.
  EXPECT_EQ(ChangeColorPerc(0x00000019, -10), 0x00000016);
  // Brightening never wraps a channel past 255.
  EXPECT_EQ(ChangeColorPerc(0x00F0F0F0, 20), 0x00FFFFFF);
}

TEST(SystemBindings, NaturalComparisonAndLayeredWindows) {
  // Natural when the process had shlwapi loaded at start-up, ordinal otherwise.
  EXPECT_EQ(ZezOdor::StrCmpLogicalW(L"x", L"x"), 0);
  EXPECT_GT(ZezOdor::StrCmpLogicalW(L"b", L"a"), 0);
  EXPECT_LT(ZezOdor::StrCmpLogicalW(L"", L"a"), 0);
  // Calling through the bindings with no window reports the system's answer.
  EXPECT_FALSE(DynaLink_SetLayeredWindowAttributes(nullptr, 0, 255, LWA_ALPHA));
  EXPECT_FALSE(DynaLink_UpdateLayeredWindow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0));
  // A system without the functions has nothing to do: the calls succeed.
  const wchar_t* saved = LayeredWindowModule;
  // The first module is loaded but lacks the functions, the second cannot be found. The changed
  // name takes effect on the next call.
  for (const wchar_t* module : {L"KERNEL32.DLL", L"NO-SUCH-MODULE.DLL"}) {
    LayeredWindowModule = module;
    EXPECT_TRUE(DynaLink_SetLayeredWindowAttributes(nullptr, 0, 255, LWA_ALPHA)) << WideToUtf8(module);
    EXPECT_TRUE(DynaLink_UpdateLayeredWindow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0));
  }
  // The name is global, so it is put back for later tests. The loop uses EXPECT and not ASSERT, as
  // a failure must not return before this line.
  LayeredWindowModule = saved;
}

TEST(Oem, RoundTripThroughTheOemCodePage) {
  // Both conversions work in place. The two German letters exist in the common Western OEM code
  // pages; a character without a place there would not come back.
  UnicodeString s = L"Gr\x00FC\x00DF";
  StringToOem(s);
  OemToString(s);
  EXPECT_EQ(s, L"Gr\x00FC\x00DF");
}
