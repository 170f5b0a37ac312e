// A condition parsed once (TCondition) answers every value as the condition
// language read afresh for each value (MatchStrEx) does: written cases of
// each kind of operand, and random conditions and values built of the
// language's characters, with and without case, in two locales.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/ZezOdorFilter.h"
#include "vcl/SysUtils.h"

#include "test_locale_fixture.h"

using namespace ZezOdor;

namespace {


// Each condition against each value, both ways of matching.
void Compare(const std::vector<std::wstring>& conditions, const std::vector<std::wstring>& values) {
  for (bool doCase : {false, true})
    for (const std::wstring& c : conditions) {
      const TCondition parsed(c, doCase);
      for (const std::wstring& v : values)
        ASSERT_EQ(MatchStrEx(c, v, doCase), parsed.Matches(v))
            << "condition [" << WideToUtf8(c) << "] value [" << WideToUtf8(v) << "] case " << doCase;
    }
}

const std::vector<std::wstring> kValues = {
    L"",          L"5",          L"15",         L"Gain 51",     L"gain 515",    L"GAIN",        L"abc",
    L"ABC",       L"aBc",        L"xabcx",      L"ab",          L"a",           L"b",           L"c",
    L" abc ",     L"a b",        L"a&b",        L"!x",          L"\"q\"",       L"10",          L"9",
    L"4.5",       L"1,500",      L"1.500,5",    L"1/2/2020",    L"02.01.2020",  L"1/1/2020 12:31",
    L"\u00e4bc",  L"\u00c4BC",   L"x\u00e4x",   L"stra\u00dfe", L"\u0131",      L"\u017f",      L"a*b",
    L"a?b",       L"ab\u00e4",   L"\u00e9t\u00e9", std::wstring(L"ab\0cd", 5), std::wstring(L"\0", 1),
};

}  // namespace

TEST(Condition, WrittenCasesOfEveryKindAnswerAsTheLanguage) {
  const std::vector<std::wstring> conditions = {
      // Plain wildcard shapes, with blanks, "=" and NUL.
      L"*5*", L"5*", L"*5", L"5", L"*", L"", L"**", L"abc", L"*abc*", L"ab*", L"*bc", L"=abc", L" *b* ", L"a b",
      L"*\u00e4*", L"*\u00c4*", L"\u00c4*", L"*STRASSE*", L"*stra\u00dfe*", L"I", L"*I*", L"S*",
      std::wstring(L"ab\0x*", 5),
      // '?', inner stars, quotes, negation.
      L"?b", L"a?c", L"*a*c*", L"a*b*c", L"a***b", L"\"\"", L"\"a b\"", L"\"a&b\"", L"\"!x\"", L"*\"\"q\"\"*",
      L"!a*", L"!*x", L"a!b", L"!!a", L"*!*",
      // Comparisons, numbers, dates, texts.
      L">10", L">=10", L"<5", L"<=4.5", L">b", L"<B", L">1,000", L"> 10", L">\"1/1/2020 12:30\"", L">1/1/2020",
      L"<02.02.2020", L">5&<10", L">5^<2", L">=a&<=c", L"!>5",
      // Expressions.
      L"a|b", L"a*|*c", L"ab;c", L"a&b", L"(a*|b*)&!*z", L"((a))", L"(a", L"a)", L"(a|b)c", L"!(a)", L"a|(b&c)",
  };
  {
    ConditionLocale en(L'.', L',', L'/', L"M/d/yyyy");
    Compare(conditions, kValues);
  }
  {
    ConditionLocale de(L',', L'.', L'.', L"dd.MM.yyyy");
    Compare(conditions, kValues);
  }
}

TEST(Condition, RandomConditionsAndValuesAnswerAsTheLanguage) {
  const std::wstring condChars = L"aA5b*?!\"&|();^<>= .,/\u00e4\u00c4";
  const std::wstring valueChars = L"aAb5 1.,/\u00e4\u00c4\"*";
  std::mt19937 rnd(4711);
  auto random = [&](const std::wstring& alphabet, size_t most) {
    std::wstring s(rnd() % (most + 1), L' ');
    for (wchar_t& c : s) c = alphabet[rnd() % alphabet.size()];
    return s;
  };
  std::vector<std::wstring> conditions, values = kValues;
  for (int i = 0; i < 400; ++i) conditions.push_back(random(condChars, 7));
  for (int i = 0; i < 40; ++i) values.push_back(random(valueChars, 8));
  ConditionLocale en(L'.', L',', L'/', L"M/d/yyyy");
  Compare(conditions, values);
}
