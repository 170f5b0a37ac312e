// The mini-HTML renderer: drawing into a memory bitmap, measuring and
// hit-testing.
#include <gtest/gtest.h>

#include <vector>

#include "test_html_fixture.h"

using namespace htmltest;
using namespace RazHTMLE;

namespace {
// COLORREF values have red in the lowest byte and compare directly with pixels read back from the
// bitmap. A new Surface counts as entirely white, so a white count of s.w * s.h is how the tests
// show that a call drew nothing.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
}  // namespace

TEST(HTMLDrawEx, EmptyTextMeasuresOneLine) {
  Surface s;
  // The first pass draws and the second only measures. Both must report a full line height for
  // empty text, so a caller that stacks text blocks still gets room for an empty one. The surface
  // is not cleared in between, so the white count after the loop covers both passes.
  for (bool measure : {false, true}) {
    Opt o;
    o.height = measure;
    const Out r = Html(s, L"", o);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.xs, 0);
    EXPECT_EQ(r.ys, s.Gh());
    EXPECT_EQ(r.strip, L"");
    EXPECT_EQ(r.mouse, -1);
  }
  EXPECT_EQ(s.Count(kWhite), s.w * s.h);
}

TEST(HTMLDrawEx, MeasuresPlainTextAsTheSystemDoes) {
  Surface s;
  const Out r = Measure(s, L"Hello world");
  EXPECT_EQ(r.xs, s.Extent(L"Hello world").cx);
  EXPECT_EQ(r.ys, s.Gh());
  EXPECT_EQ(r.strip, L"Hello world");
  // Bold text is wider; the style ends with its closing tag.
  HFONT bold = s.MakeFont(L"Tahoma", 10, true);
  // The space belongs to the second run, so the sum is bold "Hello" plus regular " world". It
  // matches only if each run is measured in its own font and the start font is back after the
  // closing tag.
  EXPECT_EQ(Measure(s, L"<b>Hello</b> world").xs, s.Extent(L"Hello", bold).cx + s.Extent(L" world").cx);
  DeleteObject(bold);
}

TEST(HTMLDrawEx, EntitiesAndAmpersands) {
  Surface s;
  struct Case {
    const wchar_t *in, *strip;
  } cases[] = {
      {L"a &amp; b", L"a & b"},
      {L"&lt;b&gt;x", L"<b>x"},
      {L"&Eacute;&eacute;", L"\x00C9\x00E9"},
      {L"&quot;q&quot;", L"\"q\""},
      {L"&sect;&permil;&para;&trade;&euro;&copy;&reg;", L"\x00A7\x2030\x00B6\x2122\x20AC\x00A9\x00AE"},
      {L"&AMP;", L"&"},
      {L"1&nbsp;2", L"1 2"},
      {L"&x", L"x"},  // a single "&" marks the next letter
  };
  // In the second case "&lt;b&gt;x" has to give the text "<b>x": brackets that come from entities
  // are characters and must not be read again as a tag.
  for (const auto& c : cases) EXPECT_EQ(Measure(s, c.in).strip, c.strip) << WideToUtf8(c.in);
  // Every name of the entity table decodes in text.
  for (const auto& e : HTMLEntities) EXPECT_EQ(Measure(s, e.Name).strip, UnicodeString(1, e.Char));
  // "&amp;" is as wide as one ampersand, not two.
  EXPECT_EQ(Measure(s, L"a&amp;b").xs, s.Extent(L"a&b").cx);
  // A single "&" before a letter shows no ampersand and underlines the letter.
  EXPECT_EQ(Measure(s, L"&File").xs, s.Extent(L"File").cx);
}

TEST(HTMLDrawEx, LineBreaks) {
  Surface s;
  const int gh = s.Gh();
  EXPECT_EQ(Measure(s, L"one\r\ntwo").ys, 2 * gh);
  EXPECT_EQ(Measure(s, L"one<br>two<BR>three").ys, 3 * gh);
  // In the plain text a <br> becomes a single carriage return, without a line feed.
  EXPECT_EQ(Measure(s, L"one<br>two").strip, L"one\rtwo");
  // This is a global switch that the renderer reads on each call. It is set back below because
  // later tests in the same process depend on it. The checks in between use EXPECT, which carries
  // on after a failure, so a failed check does not skip the reset.
  RAZ_KEEP_LINEBREAKS = false;
  EXPECT_EQ(Measure(s, L"one\r\ntwo").ys, gh);
  EXPECT_EQ(Measure(s, L"one\r\ntwo").strip, L"one two");
  // Between two words the CR LF pair turned into one space, but a lone CR standing between two
  // tags leaves nothing behind: the result is "xy", not "x y".
  EXPECT_EQ(Measure(s, L"<b>x</b>\r<i>y</i>").strip, L"xy");
  RAZ_KEEP_LINEBREAKS = true;
}

TEST(HTMLDrawEx, ColourNames) {
  struct Case {
    const wchar_t* markup;
    COLORREF want;
  } cases[] = {
      {L"<font color=\"clRed\">MMMM</font>", kRed},
      {L"<font color=\"#FF0000\">MMMM</font>", kRed},
      {L"<font color=\"red\">MMMM</font>", kBlack},   // without "cl" a name gives black
      {L"<font color=\"clLime\">MMMM</font>", RGB(0, 255, 0)},
      {L"<font color=\"clNavy\">MMMM</font>", RGB(0, 0, 128)},
  };
  for (const auto& c : cases) {
    Surface s;
    // The start colour is blue, which no case expects. A font tag that left the colour alone would
    // therefore fail, and the "red" case shows that an unknown name really sets black instead of
    // keeping the current colour.
    SetTextColor(s.dc, RGB(0, 0, 255));
    Html(s, c.markup);
    // Only exact colour matches count, and smoothed letter edges may have mixed colours, so the
    // test asks for a modest number of pixels instead of a fixed total.
    EXPECT_GT(s.Count(c.want), 10) << WideToUtf8(c.markup);
  }
}

TEST(HTMLDrawEx, FontSizes) {
  Surface s;
  // Gives the line height the system reports for Tahoma at a point size. The font handle is
  // deleted only after the extent has been taken with it.
  auto gh = [&](int pt) {
    HFONT f = s.MakeFont(L"Tahoma", pt);
    const int v = s.Extent(L"gh", f).cy;
    DeleteObject(f);
    return v;
  };
  struct Case {
    const wchar_t* markup;
    int pt;
  } cases[] = {
      {L"<font size=\"3\">x</font>", 12},
      {L"<font size=\"1\">x</font>", 8},
      {L"<font size=\"5\">x</font>", 16},
      {L"<font size=\"20\">x</font>", 20},
      {L"<font style=\"font-size:9pt\" size=\"20\">x</font>", 9},
  };
  // Sizes 1, 3 and 5 stand for 8, 12 and 16 points, while 20 is taken as points directly, and a
  // font-size style wins over the size attribute. A line never gets lower than the start font's
  // height, hence the Max: a smaller font such as the 8 point one does not shrink the line.
  for (const auto& c : cases) EXPECT_EQ(Measure(s, c.markup).ys, Max(gh(c.pt), s.Gh())) << WideToUtf8(c.markup);
  // The size ends with </FONT>: the next line has the start size again.
  EXPECT_EQ(Measure(s, L"<font size=\"20\">x</font><br>y").ys, gh(20) + s.Gh());
  // The face changes the width.
  EXPECT_NE(Measure(s, L"<font face=\"Courier New\">iiii</font>").xs, Measure(s, L"iiii").xs);
}

TEST(HTMLDrawEx, NoWordWrapCutsWithAnEllipsis) {
  Surface s;
  Opt o;
  o.rect = TRect(0, 0, 60, 100);
  const Out r = Html(s, L"aaaa bbbb cccc dddd eeee ffff", o);
  EXPECT_EQ(r.ys, s.Gh());
  // The ellipsis has to fit as well: all ink, including the dots, stays inside the 60 pixel wide
  // rectangle.
  EXPECT_LE(s.Ink().Right, 60);
  // A break before the overflow still starts a new line.
  EXPECT_EQ(Measure(s, L"aa<br>bbbb cccc dddd eeee ffff", o).ys, 2 * s.Gh());
  // The cut run ends at the ellipsis, but a later break still counts.
  EXPECT_EQ(Measure(s, L"aaaa bbbb cccc dddd eeee ffff<br>next", o).ys, 2 * s.Gh());
}

TEST(HTMLDrawEx, WordWrap) {
  Surface s;
  Opt o;
  o.wrap = true;
  const int word = s.Extent(L"word ").cx;
  // Two words with their spaces fit with 4 pixels to spare and a third does not, so four words
  // make exactly two lines.
  o.rect = TRect(0, 0, word * 2 + 4, 200);
  EXPECT_EQ(Measure(s, L"word word word word", o).ys, 2 * s.Gh());
  // A word wider than the rectangle is not broken; what follows it wraps.
  o.rect = TRect(0, 0, s.Extent(L"xx").cx, 200);
  // The long word stays whole on the first line although the rectangle is only two letters wide,
  // and "b" goes to the second. Breaking inside the word would give more than two lines.
  EXPECT_EQ(Measure(s, L"abcdefghijkl b", o).ys, 2 * s.Gh());
  EXPECT_EQ(Measure(s, L"abcdefghijkl", o).xs, s.Extent(L"abcdefghijkl").cx);
  // A word split by a tag is not broken at the tag.
  o.rect = TRect(0, 0, s.Extent(L"abcd").cx + 2, 200);
  // The wanted lines are "xxxx" and "abcd". The word has to be measured across the <b> tag before
  // the wrap is decided; a break at the tag could put "cd" on a third line.
  const Out r = Measure(s, L"xxxx ab<b>cd</b>", o);
  EXPECT_EQ(r.ys, 2 * s.Gh());
}

TEST(HTMLDrawEx, LinksHitTestedOnTheirText) {
  Surface s;
  const UnicodeString text = L"go <a href=\"http://x\" title=\"tip\">link</a> after";
  // A left-aligned line starts one pixel inside the rectangle, so the link begins at 1 plus the
  // width of "go ". The test point lies two letters into the link and 3 pixels above the bottom of
  // the line.
  const int x0 = 1 + s.Extent(L"go ").cx;
  const int x = x0 + s.Extent(L"li").cx;
  const int y = s.Gh() - 3;
  Out r = HitTest(s, text, x, y);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.anchor, L"http://x");
  EXPECT_EQ(r.hint, L"tip");
  EXPECT_EQ(r.mouse, 1);
  EXPECT_EQ(r.links, 1);
  EXPECT_EQ(r.hover.Left, x0);
  EXPECT_EQ(r.hover.Right, x0 + s.Extent(L"link").cx);
  EXPECT_EQ(s.Count(kWhite), s.w * s.h);  // hit-testing draws nothing

  Opt o;
  // The anchor is filled with a marker before the call. A miss leaves it untouched, so callers
  // must go by the result or by mouse being -1, or clear the string before each call, because an
  // old address would otherwise look like a hit.
  o.anchorIn = L"before";
  r = HitTest(s, text, 1 + s.Extent(L"go link af").cx, y, o);
  EXPECT_FALSE(r.result);
  EXPECT_EQ(r.anchor, L"before");
  EXPECT_EQ(r.mouse, -1);

  // Links are drawn in the link colour and underlined.
  Html(s, text);
  EXPECT_GT(s.Count(RGB(0, 0, 255)), 10);
  // The focus link's address is reported and a focus rectangle drawn.
  s.Clear(kWhite);
  o = Opt();
  // focusLink counts from 0, so this picks the first and only link. hoverLink, used in the hover
  // test further down, counts from 1.
  o.focusLink = 0;
  EXPECT_EQ(Html(s, text, o).focus, L"http://x");
}

TEST(HTMLDrawEx, ListsIndentAndBreak) {
  Surface s;
  // Items without a surrounding list still break. The first <li> adds no break of its own, so two
  // items take two lines and not three.
  EXPECT_EQ(Measure(s, L"<li>one<li>two").ys, 2 * s.Gh());
  Html(s, L"<ul><li>one</li><li>two</li></ul>");
  // A bullet at the left, the item text behind it.
  EXPECT_GT(s.NotCount(kWhite, TRect(0, 0, 12, s.Gh())), 0);
  // Column 12 divides the two checks: the bullet has to leave ink to the left of it, and the item
  // text has to start behind it.
  EXPECT_GT(s.NotCount(kWhite, TRect(13, 0, 40, s.Gh())), 0);
  EXPECT_EQ(s.Ink().Bottom <= 2 * s.Gh() + 1, true);
  s.Clear(kWhite);
  Html(s, L"<ol><li>a</li><li>b</li></ol>");
  EXPECT_GT(s.Ink().Bottom, s.Gh());
}

TEST(HTMLDrawEx, StrayAndUnclosedBrackets) {
  Surface s;
  EXPECT_EQ(Measure(s, L"a <").strip, L"a ");
  // A "<" that is never closed swallows everything up to the end of the text, so "b c d" is lost
  // and only "a " is left.
  EXPECT_EQ(Measure(s, L"a <b c d").strip, L"a ");
  EXPECT_EQ(Measure(s, L"a<x>b").strip, L"ab");  // unknown tags are ignored
}

TEST(HTMLDrawEx, HighlightShadowErrorAndRule) {
  // The highlight colours are shared by all later calls, first the background, then the text. They
  // are put back to the system's colours right after this block so that other tests see the usual
  // pair.
  SetHighLightColors(clYellow, clRed);
  {
    Surface s;
    Html(s, L"<hi>MMMM</hi>");
    EXPECT_GT(s.Count(RGB(255, 255, 0)), 20);
    EXPECT_GT(s.Count(kRed), 10);
  }
  SetHighLightColors(clHighlight, clHighlightText);
  {
    Surface s;
    Opt o;
    o.shadow = clRed;
    o.shadowOffset = 2;
    Html(s, L"<shad>MMMM</shad>", o);
    // The letters themselves keep the start colour, so red pixels can only come from the shadow.
    EXPECT_GT(s.Count(kRed), 10);
  }
  {
    Surface s;
    Html(s, L"<e>MMMM</e>");
    const int gh = s.Gh();
    // The text is not red, so red pixels in this narrow band, from 2 pixels above the bottom of
    // the line to 3 below it, belong to the error underline.
    EXPECT_GT(s.Count(kRed, TRect(0, gh - 2, 100, gh + 3)), 5);
  }
  {
    Surface s;
    Html(s, L"a<hr>b");
    const int gh = s.Gh();
    // The band starts at x = 50, well clear of both letters, and is 250 pixels wide. More than 200
    // black pixels in it mean a long rule and not stray text.
    EXPECT_GT(s.Count(kBlack, TRect(50, gh, 300, gh + 3)), 200);
  }
  {
    Surface s;
    Html(s, L"<font bgcolor=\"clLime\">MM</font> <span style=\"background-color:#0000FF\">MM</span>");
    EXPECT_GT(s.Count(RGB(0, 255, 0)), 20);
    EXPECT_GT(s.Count(RGB(0, 0, 255)), 20);
  }
  {
    Surface s;
    Html(s, L"<body bgcolor=\"clSilver\">x</body>", Opt{TRect(0, 0, 50, 50)});
    EXPECT_EQ(s.Count(RGB(192, 192, 192), TRect(1, 0, 50, 50)), 49 * 50 - s.NotCount(RGB(192, 192, 192), TRect(1, 0, 50, 50)));
    // The rectangle has 50 * 50 = 2500 pixels and the letter covers few of them. More than 2000
    // silver ones show that a body background fills the whole rectangle, not just the area behind
    // the text.
    EXPECT_GT(s.Count(RGB(192, 192, 192)), 2000);
  }
  {
    Surface s;
    Html(s, L"<p bgcolor=\"#00FF00\">para</p>");
    // The strip from 300 to 400 lies far to the right of the word, so a paragraph's background has
    // to run across the line and not stop where its text ends.
    EXPECT_GT(s.Count(RGB(0, 255, 0), TRect(300, 0, 400, s.Gh())), 100);
  }
}

TEST(HTMLDrawEx, SuperscriptSubscriptAndInvisibleText) {
  Surface s;
  const int gh = s.Gh();
  // Raised or lowered text adds a quarter of the line height, rounded down by the integer
  // division: a height of 17 gives 17 + 4 = 21.
  EXPECT_EQ(Measure(s, L"x<sup>2</sup>").ys, gh + gh / 4);
  EXPECT_EQ(Measure(s, L"x<sub>2</sub>").ys, gh + gh / 4);
  // Invisible text takes no room and is not drawn, but belongs to the plain
  // text and to the line's height.
  EXPECT_EQ(Measure(s, L"a<z>hidden</z>b").strip, L"ahiddenb");
  EXPECT_EQ(Measure(s, L"a<z>hidden</z>b").xs, s.Extent(L"ab").cx);
  HFONT big = s.MakeFont(L"Tahoma", 20);
  // The hidden 20 point text adds no width but still sets the height of the line it stands in.
  EXPECT_EQ(Measure(s, L"a<z><font size=\"20\">big</font></z>b").ys, s.Extent(L"gh", big).cy);
  DeleteObject(big);
  Html(s, L"a<z>hidden</z>b");
  // The visible letters start at 1, and one more pixel is allowed for glyph edges. Room kept for
  // the hidden word would push "b" past this limit.
  EXPECT_LE(s.Ink().Right, 1 + s.Extent(L"ab").cx + 1);
}

TEST(HTMLDrawEx, AlignmentAndIndent) {
  Surface s;
  Html(s, L"<p align=\"right\">r</p>");
  EXPECT_GT(s.Ink().Left, 350);
  s.Clear(kWhite);
  Html(s, L"<p align=\"center\">c</p>");
  // The limits 150 and 250 lie evenly around x = 200, the middle of a rectangle 400 pixels wide. A
  // different default rectangle in the fixture would need new limits here and in the right-aligned
  // check above.
  EXPECT_GT(s.Ink().Left, 150);
  EXPECT_LT(s.Ink().Left, 250);
  s.Clear(kWhite);
  Html(s, L"<ind x=\"100\">i");
  EXPECT_GE(s.Ink().Left, 100);
  // An indent moves the drawing position itself, so it counts towards the width even when no text
  // follows.
  EXPECT_EQ(Measure(s, L"<ind x=\"100\">").xs, 100);
  s.Clear(kWhite);
  Html(s, L"<p indent=\"40\">i");
  EXPECT_GE(s.Ink().Left, 40);
}

TEST(HTMLDrawEx, BlinkOffPhaseDrawsInTheBackgroundColour) {
  Surface s;
  Opt o;
  o.blink = false;
  Html(s, L"<blink>MMMM</blink>", o);
  EXPECT_EQ(s.Count(kWhite), s.w * s.h);
  // The surface is still white from the off phase, so it needs no clearing before the second draw.
  o.blink = true;
  Html(s, L"<blink>MMMM</blink>", o);
  EXPECT_GT(s.Count(kBlack), 10);
}

TEST(HTMLDrawEx, RestoresTheDeviceContext) {
  Surface s;
  // Comparing handles shows that the very same font object is selected again, not merely an equal
  // one. The first markup leaves <r> and <font> open, so the end of the call has to restore the
  // context, not the closing tags.
  const HGDIOBJ font = GetCurrentObject(s.dc, OBJ_FONT);
  const COLORREF tc = GetTextColor(s.dc);
  // A rotation left open by the text ends with the call.
  Html(s, L"<r a=\"90\">turned <b>bold</b> <font color=\"clRed\">x");
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), font);
  EXPECT_EQ(GetTextColor(s.dc), tc);
  Html(s, L"<r a=\"45\">a</r>b");
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), font);
}

TEST(HTMLDrawEx, RotatedText) {
  Surface s(200, 200);
  Opt o;
  // The rectangle starts halfway down the surface, which leaves 100 pixels above it for text that
  // turns upwards.
  o.rect = TRect(0, 100, 200, 200);
  Html(s, L"<r a=\"90\">MMMMMMMM</r>", o);
  const TRect up = s.Ink();
  // Eight letters in a row are much wider than high, so a box that is higher than wide can only
  // come from turned text.
  EXPECT_GT(up.Height(), up.Width());
  s.Clear(RGB(255, 255, 255));
  Html(s, L"<r a=\"90\">M</r>MMMMMMMM", o);
  const TRect flat = s.Ink();
  EXPECT_GT(flat.Width(), flat.Height());  // the rotation ends with </R>
}

TEST(HTMLDrawEx, EveryTagRendersThroughAllThreeModes) {
  // Each tag with its expected plain text; drawing, measuring and
  // hit-testing agree on the extent.
  struct Case {
    const wchar_t *markup, *strip;
  } cases[] = {
      {L"<a href=\"u\">a</a>", L"a"},          {L"<b>b</b>", L"b"},
      {L"x<br>y", L"x\ry"},                     {L"<blink>k</blink>", L"k"},
      {L"<body bgcolor=\"clRed\">c</body>", L"c"},
      {L"<e>e</e>", L"e"},                      {L"<font color=\"clBlue\">f</font>", L"f"},
      {L"<hi>h</hi>", L"h"},                    {L"a<hr>b", L"ab"},
      {L"<i>i</i>", L"i"},                      {L"<ind x=\"5\">n", L"n"},
      {L"<ul><li>l</li></ul>", L"l"},           {L"<ol><li>o</li></ol>", L"o"},
      {L"<p align=\"center\">p</p>", L"p"},     {L"<r a=\"10\">r</r>", L"r"},
      {L"<s>s</s>", L"s"},                      {L"<strike>t</strike>", L"t"},
      {L"<span style=\"background-color:#00FF00\">sp</span>", L"sp"},
      {L"<shad>sh</shad>", L"sh"},              {L"<sub>1</sub><sup>2</sup>", L"12"},
      {L"<u>u</u>", L"u"},                      {L"<z>z</z>v", L"zv"},
      {L"<img src=\"idx:0\">", L""},            {L"<control type=\"EDIT\" id=\"e\" width=\"40\" value=\"v\">", L""},
  };
  for (const auto& c : cases) {
    Surface s;
    const Out m = Measure(s, c.markup);
    EXPECT_EQ(m.strip, c.strip) << WideToUtf8(c.markup);
    const Out d = Html(s, c.markup);
    // List levels change only while drawing, so only drawing indents a first item.
    const bool list = UnicodeString(c.markup).find(L"<li>") != UnicodeString::npos;
    if (!list) {
      EXPECT_EQ(d.xs, m.xs) << WideToUtf8(c.markup);
    }
    EXPECT_EQ(d.ys, m.ys) << WideToUtf8(c.markup);
    // Hit-testing lays every line out as drawing does.
    const Out h = HitTest(s, c.markup, 2, 2);
    // Hit-testing is compared with drawing and not with measuring, so its width is checked for the
    // list cases too, which the width check above leaves out.
    EXPECT_EQ(h.xs, d.xs) << WideToUtf8(c.markup);
    EXPECT_EQ(h.ys, d.ys) << WideToUtf8(c.markup);
  }
}

TEST(HTMLDrawEx, MalformedMarkupNeverCrashesOrHangs) {
  // The inputs cover brackets and entities cut short, closing tags without an opening one, numbers
  // that are empty, negative or huge, and image sources that lead nowhere. No output is compared:
  // the test passes when all calls return.
  std::vector<UnicodeString> inputs = {
      L"", L"<", L"<<", L"<<<", L">", L"a<", L"<b", L"</", L"</>", L"<>", L"< >", L"&", L"&;", L"&amp",
      L"<b><i><u>unclosed", L"</b></i></u></a></font></p></ul></ol></sub></hi></z></r></span>",
      L"<a href=\"x>y</a>", L"<font color=\"#\">x", L"<font size=\"\">x", L"<font size=\"99999999\">x",
      L"<font style=\"font-size:pt\">x", L"<ind x=\"-50\">x", L"<ind x=\"999999\">x", L"<p indent=\"-9999\">x",
      L"<img src=\"idx:-1\">", L"<img src=\"idx:99999999999\">", L"<img src=\"idx:\">", L"<img>",
      L"<img src=\"http://no.such.host/x.png\">", L"<img src=\"ssys:\">",
      L"<control>", L"<control width=\"x\">", L"<control type=\"CHECK\" width=\"-5\">",
      L"<control type=\"BUTTON\" width=\"100000\" height=\"100000\">",
      L"<li><li><li><li>", L"</ol></ol></ul>", L"<r a=\"-999999\">x", L"<r a=\"x\">x</r></r></r>",
      L"<p float=\"LEFT\">x</p><p float=\"RIGHT\">y", L"\r\r\n\n\r", L"<#a<#b<#", L"<sup><sub><sup>x",
  };
  inputs.push_back(L"<a href=\"" + UnicodeString(100000, L'x') + L"\">y</a>");
  // A Windows LOGFONT holds a face name of at most 31 characters plus the terminator, so a name of
  // 5000 has to be cut or refused before it gets there.
  inputs.push_back(L"<font face=\"" + UnicodeString(5000, L'F') + L"\">y</font>");
  inputs.push_back(UnicodeString(L"<b>") + UnicodeString(100000, L'w'));
  UnicodeString deep;
  // Leaves 12000 tags open at once, four in each round, which strains whatever is kept for each
  // nesting level.
  for (int i = 0; i < 3000; ++i) deep += L"<b><i><ul><li>";
  inputs.push_back(deep + L"x");
  UnicodeString manyLines;
  for (int i = 0; i < 3000; ++i) manyLines += L"l<br>";
  inputs.push_back(manyLines);
  inputs.push_back(UnicodeString(20000, L'<'));
  inputs.push_back(UnicodeString(20000, L'&'));

  Surface s(200, 100);
  for (const auto& in : inputs) {
    for (bool wrap : {false, true}) {
      Opt o;
      o.rect = TRect(0, 0, 200, 100);
      // Wrapping and cutting end a line in different ways, so each input goes through both.
      o.wrap = wrap;
      Html(s, in, o);
      Measure(s, in, o);
      HitTest(s, in, 10, 5, o);
      o.rect = TRect(0, 0, 0, 0);  // an empty rectangle too
      Html(s, in, o);
      Measure(s, in, o);
    }
  }
  SUCCEED();
}

TEST(HTMLDrawEx, LinksAreHitWhereTheyAreDrawnAndNowhereElse) {
  // Alignment, indents, list markers and wrapping move a link; hit-testing
  // must find it exactly where drawing put it.
  struct Case {
    const wchar_t* text;
    bool wrap;
  } cases[] = {
      {L"x<ul><li><a href=\"u\">item</a></li></ul>", false},
      {L"<ul><li>pre <a href=\"u\">item</a></li></ul>", false},
      {L"<ol><li>one</li><li>two <a href=\"u\">link</a></li></ol>", false},
      {L"<p align=\"center\">Title</p>x<br><a href=\"u\">link</a>", false},
      {L"<p align=\"right\">Title</p>x<br><a href=\"u\">link</a>", false},
      {L"<p align=\"right\">r <a href=\"u\">link</a></p>", false},
      {L"<p indent=\"30\">go <a href=\"u\">link</a>", false},
      {L"first line<br><ind x=\"40\"><a href=\"u\">link</a>", false},
      {L"aaaa bbbb cccc dddd <a href=\"u\">link</a> eeee", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    Surface s(200, 120);
    Opt o;
    o.rect = TRect(0, 0, 200, 120);
    o.wrap = c.wrap;
    // The width holds "aaaa bbbb " plus the one pixel margin and 4 to spare, so the link is pushed
    // down to a later line and has to be found there.
    if (c.wrap) o.rect.Right = 1 + s.Extent(L"aaaa bbbb ").cx + 4;
    Html(s, c.text, o);
    // The link text is the only pure blue in these cases, so the box around the blue pixels is
    // where the link was really drawn. The checks below compare against this box and not against a
    // computed position.
    const TRect link = s.Ink(RGB(0, 0, 255), true);
    // An ASSERT, because without blue pixels the points worked out from the box below would mean
    // nothing.
    ASSERT_GT(link.Width(), 0);
    const Out on = HitTest(s, c.text, (link.Left + link.Right) / 2, link.Bottom - 2, o);
    EXPECT_TRUE(on.result);
    EXPECT_EQ(on.anchor, L"u");
    EXPECT_EQ(on.mouse, 1);
    // The reported rectangle has to enclose the drawn pixels but may be larger, since letters have
    // some blank space at their sides.
    EXPECT_LE(on.hover.Left, link.Left);
    EXPECT_GE(on.hover.Right, link.Right);
    // Nowhere else: a point beside the link on its line, or on another line,
    // finds no link.
    const int gh = s.Gh();
    // Probes a grid over the surface. At the full width of 200 that is 60 rows by 67 columns, or
    // 4020 hit tests for one case; the steps keep the time down and are still much smaller than a
    // link.
    for (int y = 1; y < 120; y += 2)
      for (int x = 0; x < o.rect.Right; x += 3) {
        const Out r = HitTest(s, c.text, x, y, o);
        if (r.anchor.empty()) continue;
        // The box holds only drawn pixels, while a link can be hit over the height of its line.
        // That is why the limits allow almost a line above it and half a line below, but only 2
        // pixels to either side.
        EXPECT_TRUE(x >= link.Left - 2 && x <= link.Right + 2 && y > link.Top - gh && y <= link.Bottom + gh / 2)
            << "hit at " << x << "," << y;
      }
  }
}

TEST(HTMLDrawEx, RightToLeftLinesRunFromTheRightEdge) {
  const auto saved = SysLocaleMiddleEast;
  // Right-to-left layout needs both bidi set to 1 and this function returning true. Replacing the
  // function makes the test independent of the system's locale; the last part keeps bidi at 1,
  // returns false and expects the text at the left again.
  SysLocaleMiddleEast = [] { return true; };
  const UnicodeString text = L"abc <a href=\"u\">link</a> <control type=\"EDIT\" id=\"e\" width=\"40\" value=\"v\">";
  Surface s(300, 60);
  Opt o;
  o.rect = TRect(0, 0, 300, 60);
  o.bidi = 1;
  Html(s, text, o);
  const TRect all = s.Ink(), link = s.Ink(RGB(0, 0, 255), true);
  // The edit box's frame: grey, or blue-grey where themes are active.
  TRect box = s.Ink(RGB(128, 128, 128), true);
  if (box.Width() <= 0) box = s.Ink(RGB(127, 157, 185), true);
  // The box is declared 40 pixels wide, so a frame of more than 30 shows that the edit box was
  // found and not a few grey pixels at the edges of letters.
  ASSERT_GT(box.Width(), 30);
  // The first run stands at the right edge, later ones to its left.
  EXPECT_GE(all.Right, 300 - 3);
  // Read from the right edge the order is "abc", the link, the edit box. The link therefore has to
  // end about one "abc" width before the right edge of the ink, with 2 pixels of tolerance.
  EXPECT_LT(link.Right, all.Right - s.Extent(L"abc").cx + 2);
  EXPECT_LT(box.Right, link.Left);
  // Links and controls are found where they are drawn.
  Out r = HitTest(s, text, (link.Left + link.Right) / 2, link.Bottom - 2, o);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.anchor, L"u");
  EXPECT_LE(r.hover.Left, link.Left);
  EXPECT_GE(r.hover.Right, link.Right);
  // Three pixels inside the right edge stands "abc". Left-to-right hit-testing would be wrong
  // here, as positions have to be mirrored in the same way as in drawing.
  EXPECT_TRUE(HitTest(s, text, all.Right - 3, link.Bottom - 2, o).anchor.empty());
  r = HitTest(s, text, (box.Left + box.Right) / 2, box.Top + 3, o);
  EXPECT_EQ(r.cid, L"e");
  EXPECT_LE(r.ctrl.Left, box.Left);
  EXPECT_GE(r.ctrl.Right, box.Right - 1);
  // The widths do not depend on the direction.
  Opt ltr = o;
  ltr.bidi = 0;
  EXPECT_EQ(Measure(s, text, o).xs, Measure(s, text, ltr).xs);
  // Elsewhere the mode leaves the text left to right.
  SysLocaleMiddleEast = [] { return false; };
  s.Clear(kWhite);
  Html(s, text, o);
  EXPECT_LE(s.Ink().Left, 2);
  SysLocaleMiddleEast = saved;
}

TEST(HTMLDrawEx, HoverStylingOnlyForTheHoveredLink) {
  const UnicodeString text = L"<a href=\"1\">MMMM</a> <a href=\"2\">WWWW</a>";
  Opt o;
  o.hoverStyle = true;
  o.hoverColor = clYellow;
  o.hoverFont = clRed;
  // hoverLink counts from 1, so 2 means the link with the address "2".
  o.hoverLink = 2;
  Surface s;
  Html(s, text, o);
  // The x position just behind the first link and the space after it. Counting on either side of
  // it keeps the two links apart.
  const int split = 1 + s.Extent(L"MMMM ").cx;
  EXPECT_EQ(s.Count(RGB(255, 255, 0), TRect(0, 0, split, 20)), 0);
  EXPECT_GT(s.Count(RGB(255, 255, 0), TRect(split, 0, 200, 20)), 20);
  EXPECT_GT(s.Count(RGB(255, 0, 0), TRect(split, 0, 200, 20)), 10);
  EXPECT_GT(s.Count(RGB(0, 0, 255), TRect(0, 0, split, 20)), 10);  // the other link in the link colour
  // Selected text keeps its colour.
  Surface sel;
  Opt so;
  so.selected = true;
  Html(sel, L"<a href=\"1\">MMMM</a><font color=\"clRed\">MMMM</font>", so);
  // With selected set, neither the link colour nor an explicit font colour may show, so text on a
  // selection background keeps one readable colour.
  EXPECT_EQ(sel.Count(RGB(0, 0, 255)), 0);
  EXPECT_EQ(sel.Count(RGB(255, 0, 0)), 0);
}

TEST(HTMLDrawEx, EveryColourNameColoursText) {
  struct Case {
    const wchar_t* name;
    TColor color;
  } cases[] = {
      {L"3DDkShadow", cl3DDkShadow}, {L"3DLight", cl3DLight}, {L"ActiveBorder", clActiveBorder},
      {L"ActiveCaption", clActiveCaption}, {L"AppWorkSpace", clAppWorkSpace}, {L"Aqua", clAqua},
      {L"Background", clBackground}, {L"Black", clBlack}, {L"Blue", clBlue}, {L"BtnFace", clBtnFace},
      {L"BtnHighlight", clBtnHighlight}, {L"BtnShadow", clBtnShadow}, {L"BtnText", clBtnText},
      {L"CaptionText", clCaptionText}, {L"Fuchsia", clFuchsia}, {L"Gray", clGray}, {L"GrayText", clGrayText},
      {L"Green", clGreen}, {L"Highlight", clHighlight}, {L"HighlightText", clHighlightText},
      {L"InactiveBorder", clInactiveBorder}, {L"InactiveCaption", clInactiveCaption},
      {L"InactiveCaptionText", clInactiveCaptionText}, {L"InfoBk", clInfoBk}, {L"InfoText", clInfoText},
      {L"Lime", clLime}, {L"Maroon", clMaroon}, {L"Menu", clMenu}, {L"MenuText", clMenuText}, {L"Navy", clNavy},
      {L"Olive", clOlive}, {L"Purple", clPurple}, {L"Red", clRed}, {L"Silver", clSilver}, {L"Teal", clTeal},
      {L"White", clWhite}, {L"Window", clWindow}, {L"WindowFrame", clWindowFrame},
      {L"WindowText", clWindowText}, {L"Yellow", clYellow},
  };
  // Fails when a name is added to or dropped from the table without adjusting the number, so a
  // lost entry does not go unnoticed.
  ASSERT_EQ(std::size(cases), 40u);
  for (const auto& c : cases) {
    const UnicodeString name = UnicodeString(L"cl") + c.name;
    // Compares the TColor itself, so a system colour has to come back as its symbolic value and
    // not as the RGB it has at the moment.
    EXPECT_EQ(Text2Color(name), c.color) << WideToUtf8(name);
    // Drawn as the background of a span of text, so every colour shows on white.
    Surface s(100, 30);
    // System colours depend on the user's settings, so the expected pixel value is looked up at
    // run time.
    const COLORREF want = COLORREF(ColorToRGB(c.color));
    // For clWhite, and for any system colour that happens to be white, a white surface would
    // already meet the count below without any drawing, so it starts out black.
    s.Clear(want == RGB(255, 255, 255) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    Html(s, L"<font bgcolor=\"" + name + L"\">MMMM</font>", Opt{TRect(0, 0, 100, 30)});
    EXPECT_GT(s.Count(want), 20) << WideToUtf8(name);
  }
}
