// Mutated mini-HTML through drawing, measuring and hit-testing, mutated
// filter conditions and mutated pictures the platform decodes: nothing crashes, hangs or reads out of bounds, and the
// answers keep their invariants.
#include <gtest/gtest.h>

#include <memory>

#include "common/Fuzz.h"
#include "render/GDIPicture.h"
#include "render/PictureContainer.h"
#include "render/ZezOdorFilter.h"
#include "test_html_fixture.h"
#include "test_picture_samples.h"

using namespace htmltest;
using namespace RazHTMLE;

using Fuzz::Widen;

// Each mutated text runs twice, without and with wrapping, through Measure, Html and HitTest on
// one shared surface. No expected picture is known for such input, so the checks compare the calls
// with each other and with lower bounds.
TEST(Fuzz, MiniHtmlDrawsMeasuresAndHitTests) {
  const std::vector<std::string> seeds = {
      "<b>Parameter</b> value <i>limit</i>",
      "go <a href=\"http://x\" title=\"tip\">link</a> after<br>next line",
      "x<ul><li><a href=\"u\">item</a></li><li>two</li></ul><ol><li>a</li></ol>",
      "<p align=\"right\">r</p><p align=\"center\" indent=\"10\">c</p><ind x=\"30\">i",
      "<font face=\"Courier New\" color=\"#FF0000\" bgcolor=\"clYellow\" size=\"5\">f</font>"
      "<font style=\"font-size:9pt\">s</font>",
      "x<sup>2</sup> H<sub>2</sub>O <z>hidden</z> <shad>s</shad> <hi>h</hi> <e>e</e> <s>st</s> <u>u</u>",
      "&amp; &lt;tag&gt; &Eacute;t&eacute; &euro; &nbsp; &File <#field> a\r\nb",
      "<body bgcolor=\"clSilver\"><span style=\"background-color:#00FF00\">sp</span><hr><blink>b</blink></body>",
      "<img src=\"idx:0\" align=\"middle\"> <img src=\"x\" width=\"5\" float=\"LEFT\"> <p float=\"RIGHT\">f</p>",
      "<control type=\"EDIT\" id=\"e\" width=\"40\" value=\"v\"><control type=\"CHECK\" id=\"c\" width=\"20\" "
      "value=\"true\"><control type=\"BUTTON\" id=\"b\" width=\"50\" value=\"OK\" height=\"30\">",
      "<r a=\"90\">turned</r> aaaa bbbb cccc dddd eeee ffff gggg hhhh",
  };
  Fuzz::Options o;
  o.Seed = 11;
  o.Rounds = 8000;
  o.MaxSize = 2000;
  o.Tokens = {"<b>", "</b>", "<a href=\"", "\">", "</a>", "<br>", "<li>", "<ul>", "</ul>", "<ol>", "</li>",
              "<p align=\"right\">", "</p>", "<z>", "</z>", "<font size=\"", "</font>", "&amp;", "&lt;",
              "<img src=\"idx:", "<control type=\"", "<sub>", "<sup>", "<ind x=\"", "<r a=\"", "</r>", " "};
  Surface s(160, 80);
  // The list has room for one image but none is added, so an idx: source names a picture it does
  // not hold.
  HIMAGELIST il = ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
  int rounds = 0;
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString text = Widen(bytes);
    for (bool wrap : {false, true}) {
      Opt opt;
      opt.rect = TRect(0, 0, 160, 80);
      opt.wrap = wrap;
      opt.images = il;
      // Focus runs through -1, 0 and 1, hover through 0 and 1. As 3 and 2 share no factor, six
      // rounds give every pairing.
      opt.focusLink = rounds % 3 - 1;
      opt.hoverLink = rounds % 2;
      const Out m = Measure(s, text, opt);
      const Out d = Html(s, text, opt);
      // x runs from 5 to 154 and y from 0 to 69, so the point stays within the 160 by 80
      // rectangle.
      const Out h = HitTest(s, text, 5 + rounds % 150, rounds % 70, opt);
      // A failed ASSERT leaves just this lambda call, before ++rounds; it does not return from the
      // test function.
      ASSERT_GE(m.ys, 1) << bytes;
      ASSERT_GE(m.xs, 0) << bytes;
      // Hit-testing lays the lines out as drawing does.
      ASSERT_EQ(d.xs, h.xs) << bytes;
      ASSERT_EQ(d.ys, h.ys) << bytes;
      ASSERT_EQ(d.links, h.links) << bytes;
    }
    // The markup utilities take the same texts.
    ASSERT_EQ(UnFixMarkup(FixMarkup(text)), text) << bytes;
    HTMLStrip(text);
    HTMLStripAll(text);
    UnHiLight(HiLight(text, L"a", L"hi", false, false), L"hi");
    UnicodeString html = text;
    // The value is written into a copy, as GetNextControlID below still takes the unchanged text.
    SetControlValue(html, L"e", L"new");
    GetNextControlID(text, L"");
    ++rounds;
  });
  ImageList_Destroy(il);
  // Shows that the callback ran to its end; a run without any rounds would otherwise pass.
  EXPECT_GT(rounds, 100);
}

TEST(Fuzz, FilterConditions) {
  const std::vector<std::string> seeds = {
      "a*",         "!a*",          "*a?b*",        ">10",          ">=1,000.5&<2000",  "<\"1/1/2020 12:30\"",
      "a|b&c",      "(a|(b&!c))",   "\"a b\"|\"\"", ">b^<a",        "=abc",             ">10^<3",
      ">01.01.2020", "a;b;(c^d)",   "((((x",        "\"\"\"q\"\"\"", "* ?",             "!\"!x\"",
  };
  const std::vector<std::wstring> values = {L"",    L"a",          L"abc",        L"b c",       L"15",
                                            L"1,500", L"1/2/2020", L"02.01.2020", L"\"q\"",     L"!x",
                                            std::wstring(300, L'a')};
  Fuzz::Options o;
  o.Seed = 5;
  o.Rounds = 40000;
  o.MaxSize = 400;
  o.Tokens = {"*", "?", "!", "\"", "(", ")", "&", "|", ";", "^", ">", "<", "=", ">=", "<=", "1/1/2020", "12:30"};
  int rounds = 0;
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const std::wstring cond = Widen(bytes);
    // The 11 values are taken in turn: round 0 gets the empty one, round 10 the 300 letters, round
    // 11 the empty one again.
    const std::wstring& value = values[size_t(rounds) % values.size()];
    const bool a = ZezOdor::MatchStrEx(cond, value, false);
    ASSERT_EQ(a, ZezOdor::MatchStrEx(cond, value, false)) << bytes;  // no hidden state
    ZezOdor::MatchStrEx(cond, value, true);
    ZezOdor::MatchStr(cond, value, rounds % 2 == 0);
    TDateTime dt;
    ZezOdor::IsDate(cond, dt);
    ++rounds;
  });
  EXPECT_GT(rounds, 1000);
}

// GIFs, icons and bitmaps the platform decodes, through the picture classes
// that hand image bytes to it: loading, walking the GIF frames the picture
// finds itself, measuring and drawing.
TEST(Fuzz, PicturesThePlatformDecodes) {
  // Image bytes contain zeros, so the length is passed along; a string made from the pointer alone
  // would stop at the first one.
  auto bytesOf = [](const unsigned char* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); };
  std::vector<std::string> seeds = {bytesOf(Samples::kGif2, sizeof Samples::kGif2),
                                    bytesOf(Samples::kIco4, sizeof Samples::kIco4)};
  // An 8-bit bitmap carries a palette and a 24-bit one does not. Rows are padded to four bytes, so
  // a width of 5 gives rows of 8 and 16 bytes.
  for (TPixelFormat f : {pf8bit, pf24bit}) {
    TBitmap b;
    b.SetPixelFormat(f);
    b.SetSize(5, 3);
    b.GetCanvas()->SetPixels(1, 1, clRed);
    TMemoryStream ms;
    b.SaveToStream(&ms);
    seeds.push_back(std::string(static_cast<const char*>(ms.GetMemory()), size_t(ms.GetSize())));
  }
  Fuzz::Options o;
  o.Seed = 41;
  o.Rounds = 200;
  o.MaxSize = 4096;
  // Tokens that hold zero bytes state their length, which must match the literal when one is
  // edited.
  o.Tokens = {"GIF89a", "GIF87a", std::string("\x21\xF9\x04", 3), std::string("\x2C\0\0\0\0", 5),
              std::string("\x21\xFF\x0BNETSCAPE2.0", 14), std::string("\0\x3B", 2), std::string("\xFF\xFF", 2),
              "BM", std::string("\0\0\1\0", 4), std::string("\x28\0\0\0", 4), std::string("\x01\0\0\0", 4),
              std::string("\x89PNG", 4), std::string("\xFF\xFF\xFF\x7F", 4)};
  std::unique_ptr<TBitmap> surface(new TBitmap());
  surface->SetSize(16, 16);
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    TMemoryStream ms;
    ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
    THTMLPicture pic;
    // Loading alone may refuse the bytes. The later calls stand outside the try, so an exception
    // from one of them is not taken for a refusal.
    try {
      pic.LoadFromStream(&ms);
    } catch (const Exception&) {
      return;  // a clean refusal
    }
    const Integer frames = pic.GetFrameCount();
    // Goes two steps past the frame count but takes at most six: 2 frames give 4 steps, a forged
    // count of 60000 gives 6.
    for (Integer f = 0; f < frames + 2 && f < 6; ++f) {
      pic.GetFrameTime(f);
      pic.FrameNext();
      pic.Step();
    }
    // Asks for a frame beyond the last, then steps back and draws from whatever frame that leaves.
    pic.SetFrame(frames + 1);
    pic.FramePrev();
    pic.Draw(surface->GetCanvas(), TRect(0, 0, 16, 16));
    TGDIPPicture gdip;
    // The first load has moved the stream, so it is rewound to give the second class the same
    // bytes.
    ms.SetPosition(0);
    gdip.LoadFromStream(&ms);
    gdip.GetImageSizes();
    gdip.Draw(surface->GetCanvas(), TRect(0, 0, 16, 16));
  });
}
