// The filter condition language.
#include <gtest/gtest.h>

#include <string>

#include "render/ZezOdorFilter.h"
#include "vcl/SysUtils.h"

#include "test_locale_fixture.h"

using namespace ZezOdor;

namespace {

struct Case {
  const wchar_t *cond, *value;
  bool want;
};

// The size is passed separately because the array arrives as a pointer. EXPECT lets the remaining
// cases run after a mismatch, and the message names the failing pair.
void Check(const Case* cases, size_t n, bool doCase = false) {
  for (size_t i = 0; i < n; ++i)
    EXPECT_EQ(MatchStrEx(cases[i].cond, cases[i].value, doCase), cases[i].want)
        << "condition [" << WideToUtf8(cases[i].cond) << "] value [" << WideToUtf8(cases[i].value) << "]";
}
}  // namespace

// A pattern must cover the whole value. Blanks outside quotes are dropped, so "a b" matches "ab",
// while the quoted form matches only "a b".
TEST(Filter, WildcardsNegationAndQuotes) {
  ConditionLocale en(L'.', L',', L'/', L"M/d/yyyy");
  // Characters cannot be used twice: "a*ab" needs at least three, so "ab" fails. A run of stars
  // acts as one. In "a!b" the "a" must match first and the rest must not be "b", so "ac" passes
  // and "x" does not.
  const Case cases[] = {
      {L"=abc", L"abc", true},     {L"abc", L"abd", false},      {L"a*", L"apple", true},
      {L"a*", L"banana", false},   {L"*a*", L"banana", true},    {L"*a*", L"xyz", false},
      {L"?b", L"ab", true},        {L"?b", L"abb", false},       {L"!a*", L"banana", true},
      {L"!a*", L"apple", false},   {L"\"\"", L"", true},         {L"\"\"", L"x", false},
      {L"a*ab", L"ab", false},     {L"a b", L"ab", true},        {L"\"a b\"", L"a b", true},
      {L"\"a b\"", L"ab", false},  {L"ABC", L"abc", true},       {L"", L"", true},
      {L"", L"x", false},          {L"**x", L"x", true},         {L"\"a&b\"", L"a&b", true},
      {L"\"!x\"", L"!x", true},    {L"a***b*c", L"aXbYc", true}, {L"*", L"", true},
      // "!" negates what follows it, from where it stands.
      {L"a!b", L"x", false},       {L"a!b", L"ab", false},       {L"a!b", L"ac", true},
      {L"!*x", L"abx", false},     {L"!*x", L"abc", true},       {L"!!a", L"a", true},
  };
  Check(cases, std::size(cases));
  // With case on, the pair that matched in the table no longer does.
  EXPECT_FALSE(MatchStrEx(L"ABC", L"abc", true));
  EXPECT_TRUE(MatchStrEx(L"abc", L"abc", true));
}

TEST(Filter, ComparisonsNumbersDatesAndTexts) {
  {
    ConditionLocale en(L'.', L',', L'/', L"M/d/yyyy");
    // Numbers compare by value: "10" passes ">9", though as text it would sort before "9". In
    // ">5^<2" the value 3 meets neither side and fails, while 7 and 1 each meet one.
    const Case cases[] = {
        {L">10", L"20", true},   {L">10", L"9", false},     {L">=10", L"10", true},
        {L">10", L"10", false},  {L"<5", L"4.5", true},     {L"<=5", L"5", true},
        {L">b", L"c", true},     {L">b", L"a", false},      {L">1,000", L"1,500", true},
        {L"> 10", L"11", true},  {L">9", L"10", true},      {L"<10", L"9", true},
        {L">1/1/2020", L"1/2/2020", true}, {L">1/2/2020", L"1/1/2020", false},
        // Blanks outside quotes are dropped, so a date with a time is quoted.
        {L">\"1/1/2020 12:30\"", L"1/1/2020 12:31", true},
        {L">=\"1/1/2020 12:30\"", L"1/1/2020 12:30:00", true},
        {L">\"1/1/2020 12:30\"", L"1/1/2020 12:29", false},
        {L">5&<10", L"7", true}, {L">5&<10", L"12", false},
        // Either comparison of an operand joined by "^".
        {L">5^<2", L"7", true},  {L">5^<2", L"3", false},   {L">5^<2", L"1", true},
    };
    Check(cases, std::size(cases));
  }
  {
    ConditionLocale de(L',', L'.', L'.', L"dd.MM.yyyy");
    // Here "1.000,5" is 1000.5, so 999 is not above it, though as text it would sort after.
    // Likewise 31.12.2019 fails against 01.01.2020 only when both are read as dates.
    const Case cases[] = {
        {L">1.000,5", L"2000", true},       {L">1.000,5", L"999", false},
        {L">01.01.2020", L"02.01.2020", true}, {L">01.01.2020", L"31.12.2019", false},
        {L"<2,5", L"2,4", true},
    };
    Check(cases, std::size(cases));
  }
}

TEST(Filter, OneOperandJoinsTwoComparisons) {
  // The operand of a comparison ends at "^", so the comparison behind it
  // compares numbers too (as text, "9" would sort after "10^<3").
  ConditionLocale en(L'.', L',', L'/', L"M/d/yyyy");
  struct C {
    const wchar_t *cond, *value;
    bool want;
  } cases[] = {
      {L">10^<3", L"9", false}, {L">10^<3", L"20", true}, {L">10^<3", L"2", true},
      {L">5&<10", L"7", true},  {L">5&<10", L"12", false},
  };
  // This calls MatchStr directly, not MatchStrEx as Check does. The value 9 is neither above 10
  // nor below 3, so it must fail.
  for (const auto& c : cases)
    EXPECT_EQ(MatchStr(c.cond, c.value, false), c.want) << WideToUtf8(c.cond) << " " << WideToUtf8(c.value);
}

// "a|b&c" rejects "a" because the "&" applies to the result so far; if "&" bound tighter, "a"
// would pass. Parentheses are needed to get that reading. Four open groups with nothing inside act
// as an empty condition, which matches the empty value.
TEST(Filter, OperatorsBindLeftToRight) {
  ConditionLocale en(L'.', L',', L'/', L"M/d/yyyy");
  const Case cases[] = {
      {L"a|b&c", L"a", false},   // (a or b) and c
      {L"a|(b&c)", L"a", true},
      {L"(a|b)&c", L"a", false},
      {L"(a|b)&a*", L"a", true},
      {L"a;b", L"b", true},      {L"a^b", L"b", true},       {L"a&b", L"a", false},
      {L"(a|b", L"b", true},     // an unclosed group runs to the end
      {L"((a))", L"a", true},    {L"x|y|z", L"z", true},     {L"\"a|b\"", L"a|b", true},
      {L"((((", L"", true},
  };
  Check(cases, std::size(cases));
}

TEST(Filter, DeepAndLongExpressionsFinish) {
  // Deep nesting and long wildcard patterns neither overflow nor hang.
  std::wstring deep(5000, L'(');
  // None of the 5000 groups is closed. The answer is not checked, only that the call returns.
  deep += L"a";
  MatchStrEx(deep, L"a", false);
  std::wstring stars;
  for (int i = 0; i < 200; ++i) stars += L"*a";
  // The 200 starred letters fit into 300 in a vast number of ways, and the missing "b" shows only
  // at the end. A matcher that tried every way would not finish.
  EXPECT_FALSE(MatchStrEx(stars + L"b", std::wstring(300, L'a'), true));
}

TEST(Filter, SupportRoutines) {
  // Blanks inside the quotes stay, those outside go.
  EXPECT_EQ(StripLogicSpaces(L" a \" b \" c "), L"a\" b \"c");
  // Positions count from 1: the bracket that closes the first one is the sixth character. 0 means
  // it is never closed.
  EXPECT_EQ(ClosingParenthesis(L"(a(b))c"), 6);
  EXPECT_EQ(ClosingParenthesis(L"(a"), 0);
  int vp = 0;
  // The "&" inside quotes is passed over, and the "|" is found at position 6, counted from 1. When
  // nothing is found, the result is 0 and the position is -1.
  EXPECT_EQ(FirstChar(L"&|", L"\"a&b\"|c", vp), L'|');
  EXPECT_EQ(vp, 6);
  EXPECT_EQ(FirstChar(L"&", L"abc", vp), 0);
  EXPECT_EQ(vp, -1);
  const wchar_t* s = L"\">\">x";
  EXPECT_EQ(StrUnquotedPos(s, L'>'), s + 3);
  ConditionLocale de(L',', L'.', L'.', L"dd.MM.yyyy");
  // The thousands separator is removed and the decimal comma becomes a point, whatever the locale.
  EXPECT_EQ(StripThousandSep(L"1.234,5"), L"1234.5");
  TDateTime dt = -1;
  EXPECT_TRUE(IsDate(L"31.12.2019 12:30", dt));
  // The fraction of a TDateTime is the time of day: 12:30 is half a day plus 30 of 1440 minutes.
  EXPECT_NEAR(dt - int(dt), 0.5 + 30.0 / 1440.0, 1e-9);
  // Under this locale the day comes first, so "01.13.2020" fails on month 13. Times stop before
  // 24:00 and need their colon, a two-digit year is accepted, a missing one is not, and 9999 is
  // the last year allowed.
  struct D {
    const wchar_t* s;
    bool ok;
  } dates[] = {{L"30.02.2020", false}, {L"32.01.2020", false}, {L"01.13.2020", false},
               {L"01.01.2020 24:00", false}, {L"01.01.2020 12:60", false},
               {L"01.01.2020 12:00:60", false}, {L"01.01.2020 1200", false},
               {L"1.1.20", true}, {L"x.1.2020", false}, {L"01.01", false},
               {L"1.1.9999", true}, {L"1.1.70000", false}, {L"1.1.10000", false}};
  for (const auto& d : dates) EXPECT_EQ(IsDate(d.s, dt), d.ok) << WideToUtf8(d.s);
}
