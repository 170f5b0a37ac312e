// Markup utilities: stripping, highlighting, escaping and <CONTROL> editing.
#include <gtest/gtest.h>

#include <iterator>

#include "render/RazHTMLE.h"

using namespace RazHTMLE;

TEST(HTMLStrip, TagsAndLineBreaks) {
  struct Case {
    const wchar_t *in, *out;
  } cases[] = {
      {L"a<br>b", L"a\r\nb"},
      {L"a<BR>b<Hr>c", L"a\r\nb\r\nc"},
      {L"x<b>y</b>", L"xy"},
      {L"1 < 2", L"1 < 2"},           // an unterminated "<" is text
      {L"a>b<i>c</i>", L"a>bc"},
      {L"a<br/>b", L"ab"},            // other spellings are plain tags
      {L"&amp;<i>x</i>", L"&amp;x"},  // entities stay encoded
      {L"", L""},
      {L"<", L"<"},
      {L"a<b", L"a<b"},
  };
  // The input is added to the message to show which row failed.
  for (const auto& c : cases) EXPECT_EQ(HTMLStrip(c.in), c.out) << c.in;
}

// Unlike HTMLStrip, a closing bracket met before any tag ends the work, so the tags after it stay
// too. Line breaks are dropped like other tags instead of becoming CR LF.
TEST(HTMLStripAll, StopsAtAStrayClosingBracket) {
  struct Case {
    const wchar_t *in, *out;
  } cases[] = {
      {L"a>b<i>c</i>", L"a>b<i>c</i>"},
      {L"x<b>y</b>", L"xy"},
      {L"a<br>b", L"ab"},
      {L"1 < 2", L"1 < 2"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(HTMLStripAll(c.in), c.out) << c.in;
}

// The second argument switches the named characters such as the accented letters on or off; the
// angle brackets, the ampersand and the quote are encoded either way.
TEST(FixMarkup, EncodesAndDecodesOnce) {
  EXPECT_EQ(FixMarkup(L"a<b&c", false), L"a&lt;b&amp;c");
  EXPECT_EQ(FixMarkup(L"\"x\">", false), L"&quot;x&quot;&gt;");
  EXPECT_EQ(FixMarkup(L"\x00E9\x00C9\x20AC", true), L"&eacute;&Eacute;&euro;");
  EXPECT_EQ(FixMarkup(L"\x00E9", false), L"\x00E9");
  // Decoding is a single pass: the ampersand that comes out of &amp; must not join with the
  // following quot; to make a quote.
  EXPECT_EQ(UnFixMarkup(L"&amp;quot;", true), L"&quot;");
  EXPECT_EQ(UnFixMarkup(L"&Eacute;t&eacute;", true), L"\x00C9t\x00E9");
  EXPECT_EQ(UnFixMarkup(L"&Eacute;", false), L"&Eacute;");
  // Names that are not known and a lone ampersand are passed through unchanged.
  EXPECT_EQ(UnFixMarkup(L"&nbsp;&x &", true), L"&nbsp;&x &");
  // Every character of the entity table survives the round trip.
  UnicodeString all = L"<>&\" plain";
  // Reading the characters from the table itself keeps the round trip complete when an entry is
  // added.
  for (const auto& e : HTMLEntities) all += e.Char;
  EXPECT_EQ(UnFixMarkup(FixMarkup(all, true), true), all);
  // The literal &eacute; is protected because its ampersand is encoded first, as &amp;eacute;, and
  // decoding gives back just that ampersand.
  EXPECT_EQ(UnFixMarkup(FixMarkup(L"&eacute; <b>", false), false), L"&eacute; <b>");
  EXPECT_EQ(FixNonBreaking(L"a b "), L"a&nbsp;b&nbsp;");
  EXPECT_EQ(ConvertToPassword(L"abc"), L"***");
  int res = -1;
  EXPECT_EQ(VarIPos(L"BC", L"abc", res), 2);
  // The position is 1-based and comes back both as the result and through res, which was preset to
  // -1 to show that it is written.
  EXPECT_EQ(res, 2);
}

// Every character the entity table names is written by its name, each on
// its own and all in a row; the characters beside them are not.
TEST(FixMarkup, NamesEveryCharacterOfTheEntityTable) {
  struct Named {
    wchar_t c;
    const wchar_t* name;
  } const named[] = {
      {0xE9, L"&eacute;"}, {0xE8, L"&egrave;"}, {0xEB, L"&euml;"},   {0xEA, L"&ecirc;"},  {0xF3, L"&oacute;"},
      {0xF2, L"&ograve;"}, {0xF6, L"&ouml;"},   {0xF4, L"&ocirc;"},  {0xED, L"&iacute;"}, {0xEC, L"&igrave;"},
      {0xEF, L"&iuml;"},   {0xEE, L"&icirc;"},  {0xFA, L"&uacute;"}, {0xF9, L"&ugrave;"}, {0xFC, L"&uuml;"},
      {0xFB, L"&ucirc;"},  {0xE1, L"&aacute;"}, {0xE0, L"&agrave;"}, {0xE4, L"&auml;"},   {0xE2, L"&acirc;"},
      {0xC9, L"&Eacute;"}, {0xC8, L"&Egrave;"}, {0xCB, L"&Euml;"},   {0xCA, L"&Ecirc;"},  {0xD3, L"&Oacute;"},
      {0xD2, L"&Ograve;"}, {0xD6, L"&Ouml;"},   {0xD4, L"&Ocirc;"},  {0xCD, L"&Iacute;"}, {0xCC, L"&Igrave;"},
      {0xCF, L"&Iuml;"},   {0xCE, L"&Icirc;"},  {0xDA, L"&Uacute;"}, {0xD9, L"&Ugrave;"}, {0xDC, L"&Uuml;"},
      {0xDB, L"&Ucirc;"},  {0xC1, L"&Aacute;"}, {0xC0, L"&Agrave;"}, {0xC4, L"&Auml;"},   {0xC2, L"&Acirc;"},
      {0xE7, L"&ccedil;"}, {0xC7, L"&Ccedil;"}, {0xF8, L"&oslash;"}, {0xD8, L"&Oslash;"}, {0xE5, L"&aring;"},
      {0xC5, L"&Aring;"},  {0xA9, L"&copy;"},   {0xAE, L"&reg;"},    {0x20AC, L"&euro;"}, {0xAB, L"&laquo;"},
      {0xBB, L"&raquo;"},
  };
  // The loop below checks only the names listed here, so the equal sizes are what catches an entry
  // added to the table alone.
  EXPECT_EQ(std::size(HTMLEntities), std::size(named)) << "a name the table holds and this one does not";
  UnicodeString all, names;
  for (const Named& n : named) {
    // One character at a time pins each name; the same character without the flag must come back
    // as it is.
    EXPECT_EQ(FixMarkup(UnicodeString(1, n.c), true), n.name) << int(n.c);
    EXPECT_EQ(FixMarkup(UnicodeString(1, n.c), false), UnicodeString(1, n.c)) << int(n.c);
    all += n.c;
    names += n.name;
  }
  // The joined string shows that replacing one character does not disturb its neighbours.
  EXPECT_EQ(FixMarkup(all, true), names);
  // Next to the named ones, characters without a name stay as they are.
  for (const wchar_t c : {wchar_t(0xA0), wchar_t(0xA8), wchar_t(0xAA), wchar_t(0xFF), wchar_t(0x20AB)})
    EXPECT_EQ(FixMarkup(UnicodeString(1, c), true), UnicodeString(1, c)) << int(c);
}

// In the table doCase makes the search case-sensitive and full demands that the whole plain text
// matches. The tag is written in upper case, while the found text keeps its own spelling. A match
// is looked for in the text without tags, so "lo w" is found across the closing b tag in
// "Hello</b> World".
TEST(HiLight, PlainAndMarkupTexts) {
  struct Case {
    const wchar_t *s, *h, *tag;
    bool doCase, full;
    const wchar_t* out;
  } cases[] = {
      {L"Hello World", L"world", L"hi", false, false, L"Hello <HI>World</HI>"},
      {L"Hello World", L"world", L"hi", true, false, L"Hello World"},
      {L"<b>Hello</b> World", L"lo w", L"hi", false, false, L"<b>Hel<HI>lo</b> W</HI>orld"},
      {L"aXaXa", L"a", L"e", true, false, L"<E>a</E>X<E>a</E>X<E>a</E>"},
      {L"a<b", L"b", L"hi", false, false, L"a&lt;<HI>b</HI>"},
      {L"x", L"", L"hi", false, false, L"x"},
      {L"abc", L"abc", L"hi", false, true, L"<HI>abc</HI>"},
      {L"abcd", L"abc", L"hi", false, true, L"abcd"},
      {L"\x00E9<", L"\x00C9<", L"hi", false, true, L"<HI>&eacute;&lt;</HI>"},
      {L"<i>ab</i>", L"ab", L"hi", false, true, L"<HI><i>ab</i></HI>"},
      // Entities count as one character of the plain text.
      {L"<b>a&amp;b</b>", L"&b", L"hi", false, false, L"<b>a<HI>&amp;b</HI></b>"},
      // A font end inside the occurrence reopens the highlight after it.
      {L"<font color=\"clRed\">ab</font>cd", L"bc", L"hi", false, false,
       L"<font color=\"clRed\">a<HI>b</font></HI><HI>c</HI>d"},
  };
  // A text without a match, or with an empty search string, has to come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(HiLight(c.s, c.h, c.tag, c.doCase, c.full), c.out) << c.s;
}

// Callers may highlight a text again without nesting the tags, and removing the highlight restores
// the text they began with.
TEST(HiLight, IsIdempotentAndUndone) {
  const UnicodeString once = HiLight(L"one two one", L"one", L"hi", false, false);
  EXPECT_EQ(HiLight(once, L"one", L"hi", false, false), once);
  EXPECT_EQ(UnHiLight(once, L"hi"), L"one two one");
  // Plain texts with markup characters come back decoded.
  const UnicodeString marked = HiLight(L"a<b & c", L"b", L"hi", false, false);
  // The stored text is a&lt;<HI>b</HI> &amp; c, since plain text is encoded when it is
  // highlighted; removing the tag has to undo that as well. The tag name is given in upper case
  // here to show that its case does not matter.
  EXPECT_EQ(UnHiLight(marked, L"HI"), L"a<b & c");
  // A whole-text highlight of a text with characters of the entity table is
  // undone completely, too.
  const UnicodeString full = HiLight(L"caf\x00E9 <1>", L"CAF\x00C9 <1>", L"hi", false, true);
  // Checks the intermediate form first: a whole-text highlight also writes the accented letter by
  // name, so the removal below has more than the basic entities to decode.
  EXPECT_EQ(full, L"<HI>caf&eacute; &lt;1&gt;</HI>");
  EXPECT_EQ(UnHiLight(full, L"hi"), L"caf\x00E9 <1>");
  // Markup texts keep their tags.
  EXPECT_EQ(UnHiLight(L"<b>Hel<HI>lo</b> W</HI>orld", L"hi"), L"<b>Hello</b> World");
}

namespace {
// Shared by the tests below. It mixes upper and lower case tags, an encoded value, two radio
// buttons that are both set, and a last control with a height and an encoded PROP.
const wchar_t* kForm =
    L"Name <CONTROL TYPE=\"EDIT\" ID=\"n\" VALUE=\"J&amp;J\" WIDTH=\"80\" MAXLEN=\"12\">"
    L" ok <control type=\"CHECK\" id=\"c\" value=\"TRUE\" width=\"20\">"
    L" <CONTROL TYPE=\"RADIO\" ID=\"r1\" VALUE=\"TRUE\" WIDTH=\"20\">"
    L" <CONTROL TYPE=\"RADIO\" ID=\"r2\" VALUE=\"TRUE\" WIDTH=\"20\">"
    L" <CONTROL TYPE=\"BUTTON\" ID=\"b\" VALUE=\"Go\" WIDTH=\"40\">"
    L" <CONTROL TYPE=\"COMBO\" ID=\"k\" VALUE=\"x\" WIDTH=\"60\" HEIGHT=\"30\" PROP=\"a&lt;b\"> end";
}

TEST(Controls, ParseAndQuery) {
  UnicodeString t, id, v, w, h, p, l;
  // Attributes are found whatever their case or order. The type is returned in upper case, the
  // value is decoded, and an attribute that is absent gives an empty string.
  ParseControl(L"CONTROL type=\"edit\" ID=\"A b\" VALUE=\"&lt;&Eacute;\" WIDTH=\"9\" PROP=\"x\"", t, id,
               v, w, h, p, l);
  EXPECT_EQ(t, L"EDIT");
  EXPECT_EQ(id, L"A b");
  EXPECT_EQ(v, L"<\x00C9");
  EXPECT_EQ(w, L"9");
  EXPECT_EQ(h, L"");
  EXPECT_EQ(p, L"x");
  EXPECT_EQ(l, L"");
  // t still holds EDIT from the call above, so the empty result shows that it is reset rather than
  // left over.
  ParseControl(L"CONTROL TYPE=\"EDIT", t, id, v, w, h, p, l);  // missing closing delimiter
  EXPECT_EQ(t, L"");

  EXPECT_TRUE(HasHTMLControl(kForm));
  EXPECT_FALSE(HasHTMLControl(L"<b>x</b>"));
  // An empty ID asks for the first control. From n the search passes over the check box, both
  // radio buttons and the button to the combo box, and after k nothing is left.
  EXPECT_EQ(GetNextControlID(kForm, L""), L"n");
  EXPECT_EQ(GetNextControlID(kForm, L"n"), L"k");
  EXPECT_EQ(GetNextControlID(kForm, L"k"), L"");
  EXPECT_EQ(GetNextControlID(kForm, L"r1"), L"k");
  UnicodeString value = L"unchanged";
  // A failed lookup must leave the caller's string alone, which is why it is filled beforehand.
  EXPECT_FALSE(GetControlValue(kForm, L"N", value));  // IDs compare with case
  EXPECT_EQ(value, L"unchanged");
  EXPECT_TRUE(GetControlValue(kForm, L"n", value));
  EXPECT_EQ(value, L"J&J");
  EXPECT_EQ(GetControlProp(kForm, L"k"), L"a<b");
  EXPECT_EQ(GetControlProp(kForm, L"zz"), L"");
  EXPECT_EQ(GetControlMaxLen(kForm, L"n"), 12);
  // A control without MAXLEN reports 0, the same number as an explicit zero would.
  EXPECT_EQ(GetControlMaxLen(kForm, L"k"), 0);
}

TEST(Controls, SetValueRewritesOnlyThatTag) {
  UnicodeString html = kForm;
  EXPECT_FALSE(SetControlValue(html, L"nope", L"x"));
  EXPECT_EQ(html, kForm);

  // The value is given as plain text and encoded when written, so <y> is stored as &lt;y&gt; and
  // read back as <y> below.
  ASSERT_TRUE(SetControlValue(html, L"k", L"<y>"));
  const UnicodeString src = kForm;
  // The search string leaves out the opening bracket, so start points just behind it and the
  // bracket belongs to the unchanged first part.
  const size_t start = src.find(L"CONTROL TYPE=\"COMBO\"");
  EXPECT_EQ(html.substr(0, start), src.substr(0, start));
  // The tag is rebuilt with its attributes in a fixed order, TYPE coming after the sizes, instead
  // of being patched in place. Comparing up to the end also proves that the text behind the tag is
  // kept.
  EXPECT_EQ(html.substr(start),
            L"CONTROL ID=\"k\" VALUE=\"&lt;y&gt;\" WIDTH=\"60\" HEIGHT=\"30\" TYPE=\"COMBO\" "
            L"PROP=\"a&lt;b\"> end");
  UnicodeString v;
  ASSERT_TRUE(GetControlValue(html, L"k", v));
  EXPECT_EQ(v, L"<y>");

  // The changed text is returned and kForm stays as it was. Both radio buttons turn FALSE, while
  // the check box, TRUE as well, must not be touched.
  const UnicodeString cleared = ClearRadioControls(kForm);
  ASSERT_TRUE(GetControlValue(cleared, L"r1", v));
  EXPECT_EQ(v, L"FALSE");
  ASSERT_TRUE(GetControlValue(cleared, L"r2", v));
  EXPECT_EQ(v, L"FALSE");
  ASSERT_TRUE(GetControlValue(cleared, L"c", v));
  EXPECT_EQ(v, L"TRUE");

  // Another delimiter is honoured when writing.
  RAZ_ATTR_DELIM = L'\'';
  // The delimiter is a global setting that governs both the reading and the writing of attributes.
  UnicodeString q = L"<CONTROL TYPE='EDIT' ID='e' VALUE='1' WIDTH='5'>";
  EXPECT_TRUE(SetControlValue(q, L"e", L"2"));
  EXPECT_EQ(q, L"<CONTROL ID='e' VALUE='2' WIDTH='5' TYPE='EDIT'>");
  // Puts the global back for the tests that follow. The checks above are EXPECT and not ASSERT, so
  // a failure still reaches this line.
  RAZ_ATTR_DELIM = L'"';
}

TEST(Controls, MalformedTagsAreSafe) {
  const wchar_t* bad[] = {L"<CONTROL ", L"<CONTROL ID=\"a", L"x<CONTROL ID=\"a\" VALUE=\"1\"",
                          L"<CONTROL <CONTROL ID=\"a\">"};
  // Only returning normally counts here, so the results are ignored. The inputs end inside a tag
  // or inside a value, or open a second tag before the first is closed.
  for (const wchar_t* b : bad) {
    UnicodeString h = b;
    SetControlValue(h, L"a", L"z");
    GetNextControlID(h, L"");
    ClearRadioControls(h);
  }
  UnicodeString h = L"x<CONTROL ID=\"a\" VALUE=\"1\"";
  // An unterminated tag is still found and is closed when rewritten. WIDTH and TYPE are written
  // even when empty, whereas HEIGHT appears only if it was there.
  EXPECT_TRUE(SetControlValue(h, L"a", L"z"));
  EXPECT_EQ(h, L"x<CONTROL ID=\"a\" VALUE=\"z\" WIDTH=\"\" TYPE=\"\">");
}

TEST(ParsingHelpers, NumbersColoursAndTextPreparation) {
  struct IntCase {
    const wchar_t* s;
    int v;
  } ints[] = {{L"12px", 12}, {L"-7", -7}, {L"$1F", 31}, {L"0x10", 16}, {L"abc", 0}, {L"", 0}, {L" 5", 5}};
  // Reading stops at the first character that is no digit, so 12px gives 12; $ and 0x start a
  // hexadecimal number, and text without a number gives 0.
  for (const auto& c : ints) EXPECT_EQ(IStrToInt(c.s), c.v) << c.s;

  struct ColCase {
    const wchar_t* s;
    TColor c;
  } cols[] = {
      {L"red", 0},
      {L"clred", 0x0000FF},
      {L"clRed", 0x0000FF},
      {L"#FF0000", 0x0000FF},
      {L"#00ff80", 0x80FF00},
      {L"#F", 0},
      {L"#zz00FF", 0xFF0000},
      {L"cl3DDkShadow", TColor(0xFF000015)},
      {L"clYellow", 0x00FFFF},
      {L"clInfoBk", TColor(0xFF000018)},
      {L"clNoSuch", 0},
  };
  // Hex colours are written red first, but a TColor holds red in its lowest byte: #00ff80 becomes
  // 0x80FF00. An unreadable pair such as zz counts as 0. Names need the cl prefix, so "red" gives
  // 0, and system colours carry 0xFF in the top byte with the system index below it.
  for (const auto& c : cols) EXPECT_EQ(Text2Color(c.s), c.c) << c.s;
  EXPECT_EQ(Hex2Color(L"#0000FF"), 0xFF0000);
  // A string of two digits still fills the first component, red.
  EXPECT_EQ(Hex2Color(L"#FF"), 0x0000FF);

  EXPECT_EQ(DBTagStrip(L"a<#field>b<#x>"), L"a#fieldb#x");
  EXPECT_EQ(CRLFStrip(L"a\r\nb", true), L"a<BR>b");
  EXPECT_EQ(CRLFStrip(L"a\r\nb", false), L"a b");
  // A line end standing directly between two tags vanishes instead of turning into a space.
  EXPECT_EQ(CRLFStrip(L"<b>\r<i>", false), L"<b><i>");
  UnicodeString d = L"x &AMP; y &amp;";
  // Replaces in place, ignoring case, and only the first occurrence: the second &amp; is still
  // there afterwards.
  EXPECT_TRUE(TagReplaceString(L"&amp;", L"&&", d));
  EXPECT_EQ(d, L"x && y &amp;");
  EXPECT_FALSE(TagReplaceString(L"&zz;", L"", d));
  // The text searched for comes first and positions count from 1, so the B of a<BR> is at 3.
  EXPECT_EQ(IPos(L"br", L"a<BR>"), 3);
}
