// The spreadsheet number-format renderer: format codes and values with the
// text, colour and date/time flags each gives, under English and German
// settings.
#include "common/Fuzz.h"
#include "common/PinnedSettings.h"
#include "grid/view/zogxlsfmt.h"
#include "vcl/DateUtils.h"

namespace {

using zogxlsfmt::XlsFormatValueEx;

// Pins both the process's settings (numbers) and the renderer's
// default-locale record (dates and times).
class Locale {
 public:
  // saved_ copies the renderer's record in the initialiser list, before the body overwrites that
  // record with fs. Assigning first would make the destructor put the test's settings back instead
  // of the former ones.
  explicit Locale(const TFormatSettings& fs) : pinned_(fs), saved_(*zogxlsfmt::GetDefaultLocaleFormatSettings()) {
    *zogxlsfmt::GetDefaultLocaleFormatSettings() = fs;
  }
  // The renderer's record is put back first, then pinned_ is destroyed. A Locale must outlive the
  // renders that rely on it, so it has to be a named local, not a temporary.
  ~Locale() { *zogxlsfmt::GetDefaultLocaleFormatSettings() = saved_; }

 private:
  PinnedFormatSettings pinned_;
  TFormatSettings saved_;
};

// Handed in as the starting colour, so a code without a colour still shows -1 afterwards. Zero
// would not do, since it is also black.
constexpr Integer kUnset = -1;
// Nineteen number signs, expected when no section accepts the value, as with [>5]0 and 3, or for
// the date -1.0. It has static storage because the case table keeps its c_str() pointer.
const UnicodeString kNoFit(19, L'#');

struct Result {
  UnicodeString Text;
  Integer Color = kUnset;
  bool HasDate = false, HasTime = false;
};

// Passes nullptr for the settings, so the result depends on the Locale in scope. The colour goes
// in as kUnset and the flags as false, and a fresh Result per call keeps one case from leaking
// into the next.
Result Render(const Variant& v, const UnicodeString& code, bool dates1904 = false) {
  Result r;
  r.Text = XlsFormatValueEx(v, code, dates1904, r.Color, r.HasDate, r.HasTime, nullptr);
  return r;
}

const double kQuarterToFour = 15.75 / 24;  // 15:45
TDateTime Date(Word y, Word m, Word d) { return EncodeDate(y, m, d); }

struct Case {
  const wchar_t* Code;
  Variant Value;
  const wchar_t* English;
  const wchar_t* German;
  Integer Color = kUnset;
};

TEST(NumberFormat, CodesGiveTheirTextsInEnglishAndGerman) {
  // Colours have red in the lowest byte, so [Red] gives 0x0000FF and [Blue] 0xFF0000. With
  // [Red]0;[Blue]0 the value -2 takes the second section and shows 2 in blue, without a minus
  // sign; 3 takes the first and is red.
  const Case cases[] = {
      // sections and their choice
      {L"0.00;(0.00)", -1.5, L"(1.50)", L"(1,50)"},
      {L"0.00;(0.00)", 2.0, L"2.00", L"2,00"},
      {L"[>=100][Red]0;0", 150.0, L"150", L"150"},  // [Red] is not the first bracket
      {L"[Red]0;[Blue]0", -2.0, L"2", L"2", 0xFF0000},
      {L"[Red]0;[Blue]0", 3.0, L"3", L"3", 0x0000FF},
      {L"[Green]0", 1.0, L"1", L"1", 0x008000},
      {L"[<0]0;0.0", 5.0, L"5.0", L"5,0"},
      {L"[<=0]\"low\";\"high\"", -3.0, L"low", L"low"},
      {L"[=1]\"one\";\"other\"", 1.0, L"one", L"one"},
      {L"[>5]0", 3.0, kNoFit.c_str(), kNoFit.c_str()},
      {L"\"a\"0;\"b\"0;\"c\"0;\"d\";\"e\"", 0.0, L"c0", L"c0"},  // section 2; a fifth is ignored
      // thousands, decimals, percent, scientific
      {L"#,##0", 1234567.0, L"1,234,567", L"1.234.567"},
      {L"#,##0.00", -1234.5, L"-1,234.50", L"-1.234,50"},
      {L"0.000", 2.0 / 3, L"0.667", L"0,667"},
      {L"0.0%", 0.256, L"25.6%", L"25,6%"},
      {L"0%%", 0.256, L"2560%%", L"2560%%"},
      {L"0.00E+00", 12345.0, L"1.23E+04", L"1,23E+04"},
      {L"??0", 7.0, L"7", L"7"},
      // literals
      {L"\"EUR \"0.00", 3.0, L"EUR 3.00", L"EUR 3,00"},
      {L"0\\k\\g", 5.0, L"5kg", L"5kg"},
      {L"(0)", 4.0, L"(4)", L"(4)"},
      {L"#,##0.00 USD", 1234.5, L"1234.5", L"1234,5"},  // letters nothing takes: the plain value
      {L"[$\x20AC-407] #,##0.00", 1234.5, L"\x20AC 1,234.50", L"\x20AC 1.234,50"},
      {L"General", 1.5, L"1.5", L"1,5"},
      // dates and times
      {L"mm/dd", Variant::FromDateTime(Date(2024, 3, 7)), L"03/07", L"03.07"},
      {L"d-mmm-yy", Variant::FromDateTime(Date(2024, 3, 7)), L"7-Mar-24", L"7-Mär-24"},
      {L"yyyy", Variant::FromDateTime(Date(2024, 3, 7)), L"2024", L"2024"},
      {L"h:mm", kQuarterToFour, L"15:45", L"15:45"},
      {L"h:mmAM/PM", kQuarterToFour, L"3:45PM", L"3:45nachm."},
      {L"h:mm AM/PM", kQuarterToFour, L"3:45 PM", L"3:45 nachm."},  // 12-hour clock in the whole section
      {L"hh:mm:ss", 0.5 + 1.0 / 86400, L"12:00:01", L"12:00:01"},
      {L"[h]:mm", 1.5, L"36:00", L"36:00"},
      {L"[h]", 1.25, L"30", L"30"},
      {L"[mm]", 1.0 / 24, L"60", L"60"},
      {L"[ss]", 1.0 / 1440, L"60", L"60"},
      {L"[hm]", 1.0, L"", L""},
      {L"[h]", 1e9, L"24000000000", L"24000000000"},  // counted past 32 bits
      {L"0.00", Variant::FromDateTime(-1.0), kNoFit.c_str(), kNoFit.c_str()},
      // text values
      {L"@", UnicodeString(L"abc"), L"abc", L"abc"},
      {L"\"Name: \"@", UnicodeString(L"abc"), L"Name: abc", L"Name: abc"},
      {L"0;0;0;\"<\"@\">\"", UnicodeString(L"x"), L"<x>", L"<x>"},
      {L"0.00", UnicodeString(L"text"), L"text", L"text"},
      {L"[Red]General", UnicodeString(L"abc"), L"abc", L"abc", 0x0000FF},
      // other kinds
      {L"0.00", true, L"TRUE", L"TRUE"},
      {L"", 1.5, L"1.5", L"1,5"},
      {L"0.00", Variant(), L"", L""},
  };
  // The Locale is built inside the loop, so the English settings are undone before the German ones
  // are pinned. One expected colour serves both passes.
  for (int german = 0; german < 2; ++german) {
    Locale locale(german ? GermanSettings() : EnglishSettings());
    for (const Case& c : cases) {
      const Result r = Render(c.Value, c.Code);
      EXPECT_EQ(r.Text, german ? c.German : c.English) << (german ? "German " : "English ") << c.Code;
      EXPECT_EQ(r.Color, c.Color) << c.Code;
    }
  }
}

TEST(NumberFormat, DateAndTimeFlagsFollowTheLettersTheSectionShows) {
  Locale locale(EnglishSettings());
  struct Flags {
    const wchar_t* Code;
    bool HasDate, HasTime;
  };
  const Flags cases[] = {
      {L"0.00", false, false}, {L"mm/dd", true, false},    {L"h:mm", false, true},
      {L"[h]", false, true},   {L"h:mmAM/PM", true, true},  // the M of AM counts as a month
      {L"[$-F800]", true, false}, {L"[$-F400]", false, true},
  };
  for (const Flags& f : cases) {
    // The value has both a day and a time of day, so a false flag can only come from the format
    // code, not from a missing part of the value.
    const Result r = Render(Variant::FromDateTime(Date(2024, 3, 7) + kQuarterToFour), f.Code);
    EXPECT_EQ(r.HasDate, f.HasDate) << f.Code;
    EXPECT_EQ(r.HasTime, f.HasTime) << f.Code;
  }
  EXPECT_EQ(Render(Variant::FromDateTime(Date(2024, 3, 7)), L"[$-F800]").Text, L"Thursday, March 7, 2024");
}

// The 12-hour clock: 12:xx is noon and stays 12, 0:xx is midnight and shows
// 12, only 13 to 23 count again from 1; the marker of its own run and the
// marker inside the time's run agree.
TEST(NumberFormat, TwelveHourClockAroundNoonAndMidnight) {
  struct Clock {
    int h, m;
    const wchar_t* time;  // the hours and minutes shown
    bool pm;
  } times[] = {{0, 0, L"12:00", false},  {0, 30, L"12:30", false}, {11, 59, L"11:59", false},
               {12, 0, L"12:00", true},  {12, 30, L"12:30", true}, {13, 0, L"1:00", true},
               {23, 59, L"11:59", true}};
  for (int german = 0; german < 2; ++german) {
    const TFormatSettings fs = german ? GermanSettings() : EnglishSettings();
    Locale locale(fs);
    for (const Clock& t : times) {
      // Minutes since midnight over the 1440 of a day: 12:30 is 750 / 1440, about 0.5208, and
      // 13:00 is 780 / 1440, about 0.5417, shown as 1:00 with the PM marker.
      const double v = (t.h * 60 + t.m) / 1440.0;
      const UnicodeString marker = t.pm ? fs.TimePMString : fs.TimeAMString;
      EXPECT_EQ(Render(v, L"h:mm AM/PM").Text, UnicodeString(t.time) + L" " + marker) << t.h << ":" << t.m;
      EXPECT_EQ(Render(v, L"h:mmAM/PM").Text, UnicodeString(t.time) + marker) << t.h << ":" << t.m;
    }
  }
}

TEST(NumberFormat, The1904DateSystemIsFourYearsAndOneDayLater) {
  Locale locale(EnglishSettings());
  const Variant d = Variant::FromDateTime(Date(2020, 1, 1));
  EXPECT_EQ(Render(d, L"yyyy-mm-dd").Text, L"2020-01-01");
  // The flag adds 1462 days: 1461 for the four years 2020 to 2023, one of them a leap year, and
  // one more, which lands on 2 January 2024.
  EXPECT_EQ(Render(d, L"yyyy-mm-dd", true).Text, L"2024-01-02");
}

TEST(NumberFormat, MalformedCodesNeverRaise) {
  Locale locale(EnglishSettings());
  // Several codes end inside a construct, such as an open bracket, an open quote or a backslash
  // with nothing after it, where a parser looking one character ahead would run off the end.
  // Others are closed but senseless, such as the condition <x.
  const wchar_t* codes[] = {L"[",     L"[$",    L"[$-",    L"[<",   L"[<x]0", L"\"", L"\\",  L"0;",
                            L";;;;;", L"[h",    L"[Red",   L"*",    L"_",     L"@@", L"0\"", L"[$\x20AC-XYZW]0",
                            L"y\\",   L"[>1e9]0;[<-1e9]0;0"};
  for (const wchar_t* code : codes)
    for (const Variant& v : {Variant(1.5), Variant(-2.0), Variant(UnicodeString(L"t")), Variant::FromDateTime(1e7)})
      EXPECT_NO_THROW(Render(v, code)) << code;
}

// Mutated codes under both locales, with numbers, dates, texts and the
// extremes: every code gives a text; none raises, hangs or reads past its end.
TEST(NumberFormat, MutatedCodesGiveATextAndNeverRaise) {
  const std::vector<std::string> seeds = {"#,##0.00;[Red](#,##0.00);\"zero\";@", "[h]:mm:ss.000", "dd.mm.yyyy hh:mm AM/PM",
                                          "[$\xE2\x82\xAC-407] #,##0.00", "0.00E+00", "# ?/?", "[<=9999999]###-####;(###) ###-####",
                                          "_(* #,##0_);_(* (#,##0);_(* \"-\"??_);_(@_)", "0%", "mmmmm d, yyyy", "[>100][Blue]0;[Color10]0"};
  Fuzz::Options o;
  o.Seed = 42;
  o.Rounds = 8000;
  o.MaxSize = 512;
  o.Tokens = {"[", "]", "[Red]", "[h]", "[mm]", "[$-407]", "[<", "[>=", "\"", "\\", "_", "*", "@", ";", "?", "/",
              "E+", "e-", "0", "#", ",", ".", "%", "AM/PM", "A/P", "y", "m", "d", "h", "s", "0.000", "General"};
  const TFormatSettings german = GermanSettings(), english = EnglishSettings();
  // Edges of the value kinds: -693593 is 1 January of the year 1, counted from 30 December 1899,
  // and the integer is one above the smallest Int64. 1e300 is far beyond a 64-bit integer, and
  // -1e-300 rounds to zero yet is negative.
  const Variant values[] = {Variant(1234.5678), Variant(-0.5), Variant(0.0), Variant(1e300), Variant(-1e-300),
                            Variant::FromDateTime(45000.75), Variant::FromDateTime(-693593.0),
                            Variant(UnicodeString(L"text")), Variant(Int64(-9223372036854775807LL))};
  // There is no EXPECT here: the check is that the calls come back without an exception. Each
  // mutated code is rendered 36 times, for two locales, nine values and both date systems. The
  // settings go in as the last argument, so no Locale is pinned.
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString code = Fuzz::Widen(bytes);
    for (const TFormatSettings* fs : {&german, &english})
      for (const Variant& v : values) {
        Integer color = kUnset;
        bool hasDate = false, hasTime = false;
        XlsFormatValueEx(v, code, false, color, hasDate, hasTime, fs);
        XlsFormatValueEx(v, code, true, color, hasDate, hasTime, fs);
      }
  });
}

}  // namespace
