/*
 * Pins how the string functions behave at their edges: positions count from 1, numbers out of
 * range are clamped or ignored, and case rules are either ASCII only or follow the full alphabet.
 * Most tests are tables of inputs with exact results. Several literals hold umlauts directly, so
 * the compiler must read the source in the encoding it is saved in.
 */
#include <gtest/gtest.h>

#include "vcl/Character.h"
#include "vcl/StrUtils.h"
#include "vcl/SysUtils.h"

TEST(SysUtilsStrings, PosAndPosExAreOneBased) {
  struct Case {
    const wchar_t* sub;
    const wchar_t* s;
    // A start below 1 or past the end finds nothing and is not moved into range; an empty search
    // text finds nothing either.
    Integer offset;
    Integer pos;
  } cases[] = {
      {L"b", L"abcb", 1, 2},  {L"b", L"abcb", 3, 4},  {L"b", L"abcb", 5, 0},
      {L"b", L"abcb", 0, 0},  {L"b", L"abcb", -3, 0}, {L"", L"abc", 1, 0},
      {L"x", L"abc", 1, 0},   {L"abcd", L"abc", 1, 0}, {L"a", L"", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub=" << WideToUtf8(c.sub) << " offset=" << c.offset);
    EXPECT_EQ(PosEx(c.sub, c.s, c.offset), c.pos);
    // Pos has no start argument, so only rows that begin at 1 apply to it.
    if (c.offset == 1) {
      EXPECT_EQ(Pos(c.sub, c.s), c.pos);
    }
  }
  EXPECT_EQ(Pos(L'c', L"abc"), 3);
}

TEST(SysUtilsStrings, CopyDeleteInsertClampOutOfRange) {
  // An index below 1 counts as 1 and the count stays whole, so (-5, 3) still gives three
  // characters. A count beyond the end is cut.
  struct CopyCase {
    Integer index, count;
    const wchar_t* result;
  } copies[] = {
      {2, 3, L"bcd"}, {0, 2, L"ab"}, {-5, 3, L"abc"}, {5, 10, L"ef"},
      {6, 1, L"f"},   {7, 1, L""},   {2, 0, L""},     {2, -1, L""},
  };
  for (const auto& c : copies) EXPECT_EQ(Copy(L"abcdef", c.index, c.count), c.result) << c.index << "," << c.count;
  EXPECT_EQ(Copy(L"abcdef", 3), L"cdef");

  // Unlike Copy, Delete does not move a bad index into range: at 0 or past the end the text stays
  // as it was. Only the count is cut.
  struct DeleteCase {
    Integer index, count;
    const wchar_t* result;
  } deletes[] = {
      {2, 2, L"adef"}, {1, 1, L"bcdef"}, {5, 100, L"abcd"}, {0, 2, L"abcdef"},
      {7, 1, L"abcdef"}, {3, 0, L"abcdef"}, {3, -2, L"abcdef"},
  };
  for (const auto& c : deletes) {
    UnicodeString s = L"abcdef";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.result) << c.index << "," << c.count;
  }

  // Insert accepts every index: 1 or less puts the text in front, past the end appends it.
  struct InsertCase {
    Integer index;
    const wchar_t* result;
  } inserts[] = {{1, L"XYabc"}, {2, L"aXYbc"}, {4, L"abcXY"}, {0, L"XYabc"}, {-1, L"XYabc"}, {10, L"abcXY"}};
  for (const auto& c : inserts) {
    UnicodeString s = L"abc";
    Insert(L"XY", s, c.index);
    EXPECT_EQ(s, c.result) << c.index;
  }

  UnicodeString s = L"abc";
  SetLength(s, 2);
  EXPECT_EQ(s, L"ab");
  // A negative length empties the string.
  SetLength(s, -1);
  EXPECT_EQ(Length(s), 0);
  EXPECT_EQ(StringOfChar(L'-', 3), L"---");
  EXPECT_EQ(StringOfChar(L'-', -2), L"");
}

TEST(SysUtilsStrings, TrimRemovesEveryControlCharacterButNotNoBreakSpace) {
  // The second part holds a zero character, so its length is given; without it the text would stop
  // there.
  const UnicodeString s = UnicodeString(L"\x01\t\r\n  a b ") + UnicodeString(L"\x1F \x00", 3);
  EXPECT_EQ(Trim(s), L"a b");
  EXPECT_EQ(TrimLeft(s), UnicodeString(L"a b \x1F \x00", 7));
  EXPECT_EQ(TrimRight(s), L"\x01\t\r\n  a b");
  // Trimming takes characters up to and including the blank, U+0020. The no-break space is U+00A0
  // and stays.
  EXPECT_EQ(Trim(L"\u00A0x\u00A0"), L"\u00A0x\u00A0");
  EXPECT_EQ(Trim(L" \t "), L"");
}

TEST(SysUtilsStrings, CaseMappingPlainIsAsciiOnlyLocaleMapsAll) {
  // Only a to z change. Callers that need umlauts mapped must use the Ansi or Wide functions
  // below.
  EXPECT_EQ(UpperCase(L"straße äöü xyz"), L"STRAßE äöü XYZ");
  EXPECT_EQ(LowerCase(L"ÄÖÜ ABC"), L"ÄÖÜ abc");
  EXPECT_EQ(AnsiUpperCase(L"äöü xyz"), L"ÄÖÜ XYZ");
  EXPECT_EQ(AnsiLowerCase(L"ÄÖÜ ABC"), L"äöü abc");
  EXPECT_EQ(WideUpperCase(L"éa"), L"ÉA");
  EXPECT_EQ(TCharacter::ToUpper(L'ä'), L'Ä');
  EXPECT_EQ(TCharacter::ToLower(UnicodeString(L"ÄB")), L"äb");
}

TEST(SysUtilsStrings, Comparisons) {
  EXPECT_GT(CompareStr(L"a", L"B"), 0);  // ordinal: 'a' > 'B'
  EXPECT_LT(CompareText(L"a", L"B"), 0);
  EXPECT_EQ(CompareText(L"Hello", L"hELLO"), 0);
  EXPECT_NE(CompareText(L"Ä", L"ä"), 0);  // ASCII case only
  EXPECT_LT(CompareStr(L"ab", L"abc"), 0);
  EXPECT_TRUE(SameText(L"Grid", L"GRID"));
  EXPECT_FALSE(SameText(L"Grid", L"Grids"));
  EXPECT_EQ(AnsiCompareText(L"Ä", L"ä"), 0);
  EXPECT_LT(AnsiCompareText(L"abc", L"ABD"), 0);
  EXPECT_NE(AnsiCompareStr(L"abc", L"ABC"), 0);
  // The sharp s is the same character on both sides; only the other letters differ in case.
  EXPECT_TRUE(AnsiSameText(L"Größe", L"GRÖßE"));
  EXPECT_EQ(StrComp(L"abc", L"abc"), 0);
  EXPECT_LT(StrComp(L"abc", L"abd"), 0);
  EXPECT_GT(StrComp(L"abcd", L"abc"), 0);
  // A null pointer compares as empty text.
  EXPECT_EQ(StrComp(nullptr, L""), 0);
  EXPECT_EQ(StrLComp(L"abcX", L"abcY", 3), 0);
  EXPECT_LT(StrLComp(L"abcX", L"abcY", 4), 0);
  // The limit may exceed both texts, since comparing ends at the terminator.
  EXPECT_EQ(StrLComp(L"ab", L"ab", 10), 0);
}

TEST(SysUtilsStrings, StringReplaceFlags) {
  struct Case {
    const wchar_t *s, *from, *to;
    // With no flags only the first match is replaced and case must agree. Ignoring case covers
    // umlauts as well, so "ä" also finds "Ä".
    TReplaceFlags flags;
    // An empty search text leaves the input unchanged, although it would match at each position.
    const wchar_t* result;
  } cases[] = {
      {L"aXbXc", L"X", L"-", {}, L"a-bXc"},
      {L"aXbXc", L"X", L"-", {rfReplaceAll}, L"a-b-c"},
      {L"aXbxc", L"x", L"-", {rfReplaceAll}, L"aXb-c"},
      {L"aXbxc", L"x", L"-", {rfReplaceAll, rfIgnoreCase}, L"a-b-c"},
      {L"ÄbäB", L"ä", L"_", {rfReplaceAll, rfIgnoreCase}, L"_b_B"},
      {L"aaa", L"a", L"aa", {rfReplaceAll}, L"aaaaaa"},  // replacements are not rescanned
      {L"abab", L"ab", L"", {rfReplaceAll}, L""},
      {L"abc", L"", L"X", {rfReplaceAll}, L"abc"},
      {L"", L"a", L"X", {rfReplaceAll}, L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.result) << WideToUtf8(c.s) << " " << WideToUtf8(c.from);
}

TEST(SysUtilsStrings, QuotingRoundTrips) {
  EXPECT_EQ(QuotedStr(L"it's"), L"'it''s'");
  EXPECT_EQ(QuotedStr(L""), L"''");
  EXPECT_EQ(AnsiQuotedStr(L"say \"hi\"", L'"'), L"\"say \"\"hi\"\"\"");
  // Dequoting needs a quote at the start and a closing one; otherwise the text comes back as it
  // is. A doubled quote inside stands for one.
  struct Case {
    const wchar_t* s;
    wchar_t quote;
    const wchar_t* result;
  } cases[] = {
      {L"'it''s'", L'\'', L"it's"},
      {L"''", L'\'', L""},
      {L"abc", L'\'', L"abc"},    // not quoted: unchanged
      {L"'abc", L'\'', L"'abc"},  // no closing quote: unchanged
      {L"'ab'c", L'\'', L"ab"},   // text after the closing quote is dropped
      {L"\"x\"", L'"', L"x"},
      {L"", L'\'', L""},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiDequotedStr(c.s, c.quote), c.result) << WideToUtf8(c.s);
  // Four quotes become ten when quoted, eight doubled plus the outer pair, and must come back as
  // four.
  for (const wchar_t* s : {L"", L"a'b", L"''''", L"x y"}) EXPECT_EQ(AnsiDequotedStr(QuotedStr(s), L'\''), s);
}

TEST(SysUtilsStrings, Utf8RoundTrip) {
  // One character for each UTF-8 length from one to four bytes. The last is a surrogate pair in
  // UTF-16 and must become a single four-byte sequence.
  const UnicodeString s = L"a\u00E4\u20AC\U0001F600";
  EXPECT_EQ(UTF8Encode(s), "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(UTF8Decode(UTF8Encode(s)), s);
}

TEST(Character, IsNumberCoversAllNumberCategories) {
  struct Case {
    wchar_t c;
    bool number;
  } cases[] = {
      {L'0', true},      {L'9', true},      {L'\u0663', true},  // Arabic-Indic three (Nd)
      {L'\u00B2', true},  // superscript two (No)
      {L'\u00BD', true},  // one half (No)
      {L'\u216B', true},  // Roman numeral twelve (Nl)
      {L'a', false},     {L'.', false},     {L'-', false},  {L' ', false}, {L'\u00C4', false},
  };
  for (const auto& c : cases) EXPECT_EQ(TCharacter::IsNumber(c.c), c.number) << int(c.c);
  // Three code units: x at 1 and the pair at 2 and 3. The index form must join the pair, as
  // neither half is a number by itself.
  const UnicodeString mathDigit = L"x\U0001D7CE";  // mathematical bold digit zero, a surrogate pair
  EXPECT_TRUE(TCharacter::IsNumber(mathDigit, 2));
  EXPECT_FALSE(TCharacter::IsNumber(mathDigit, 1));
  // Past the end and before the start the answer is false, with no exception.
  EXPECT_FALSE(TCharacter::IsNumber(mathDigit, 4));
  EXPECT_FALSE(TCharacter::IsNumber(mathDigit, 0));
}
