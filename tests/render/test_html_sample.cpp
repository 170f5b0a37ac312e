// One cell text using most of the markup, drawn through a bitmap's canvas.
// With HTML_SAMPLE_BMP set, the picture is also saved there (the source of
// docs/html-sample.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "render/RazHTMLE.h"
#include "vcl/ImgList.h"

using namespace RazHTMLE;

namespace {
const wchar_t* kSample =
    L"<body bgcolor=\"#FFFFF4\"><p align=\"center\"><font size=\"4\" color=\"clNavy\"><b>Mini-HTML</b></font>"
    L" <i>in one cell</i></p>"
    L"<b>bold</b>, <i>italic</i>, <u>underline</u>, <s>strike</s>, "
    L"<font face=\"Courier New\" color=\"#C00000\">Courier red</font>, x<sup>2</sup> H<sub>2</sub>O<br>"
    L"<shad>shadow</shad>, <hi>highlight</hi>, <e>speling</e>, <font bgcolor=\"clYellow\">marked</font>, "
    L"<span style=\"background-color:#C0FFC0\">span</span>, <blink>blink</blink><z> hidden</z><br>"
    L"<a href=\"http://example.invalid\" title=\"tip\">a link</a> &amp; &lt;tags&gt; &euro; &copy; "
    L"&Eacute;t&eacute; &laquo;quoted&raquo;"
    L"<ul><li>first item</li><li>second item</li></ul><ol><li>one</li><li>two</li></ol>"
    L"<hr><img src=\"idx:0\"> <control type=\"CHECK\" id=\"c\" width=\"20\" value=\"true\">"
    L"<control type=\"RADIO\" id=\"r\" width=\"20\" value=\"false\">"
    L" <control type=\"EDIT\" id=\"e\" width=\"70\" value=\"edit\">"
    L" <control type=\"COMBO\" id=\"k\" width=\"80\" value=\"combo\">"
    L" <control type=\"BUTTON\" id=\"b\" width=\"50\" value=\"OK\"><br>"
    L"<ind x=\"30\">indented, <font size=\"1\">small</font> and <font size=\"5\">large</font>"
    L"<br><p align=\"right\">right aligned</p>";
}  // namespace

TEST(HTMLSample, RendersMostTagsThroughACanvas) {
  auto bmp = std::make_unique<TBitmap>(420, 300);
  TCanvas* c = bmp->GetCanvas();
  c->GetBrush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, 420, 300));
  c->GetFont()->SetName(L"Tahoma");
  c->GetFont()->SetSize(9);
  c->GetFont()->SetColor(clBlack);

  TImageList images(16, 16);
  {
    TBitmap icon(16, 16);
    icon.GetCanvas()->GetBrush()->SetColor(clTeal);
    icon.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    icon.GetCanvas()->GetBrush()->SetColor(clYellow);
    icon.GetCanvas()->FillRect(TRect(4, 4, 12, 12));
    images.Add(&icon, nullptr);
  }

  const int widthBefore = c->TextWidth(L"Sample text");
  UnicodeString anchor, strip, focus, hint, cid, cv, ct;
  int xs = 0, ys = 0, links = 0, mouse = 0;
  TRect hover, ctrl;
  const TRect area(4, 4, 416, 296);
  HTMLDrawEx(c, kSample, area, &images, -1, -1, -1, 0, 1, false, false, false, false, true, false, true, false,
             L"", 1.0, clBlue, clNone, clNone, clGray, anchor, strip, focus, hint, xs, ys, links, mouse, hover, ctrl,
             cid, cv, ct, nullptr, nullptr, nullptr, bdLeftToRight);
  EXPECT_EQ(links, 1);
  EXPECT_GT(ys, 10 * c->TextHeight(L"gh"));
  EXPECT_LE(ys, area.Height());
  EXPECT_LE(xs, area.Width());
  // The canvas keeps its own style, on its device context too.
  EXPECT_EQ(c->GetFont()->GetName(), L"Tahoma");
  EXPECT_EQ(c->TextWidth(L"Sample text"), widthBefore);
  EXPECT_EQ(GetTextColor(c->GetHandle()), COLORREF(0));
  EXPECT_EQ(c->GetBrush()->GetColor(), clWhite);

  // Measuring gives the same height without drawing.
  int mx = 0, my = 0;
  UnicodeString plain;
  HTMLDrawEx(c, kSample, area, &images, -1, -1, -1, 0, 1, false, true, false, true, true, false, true, false, L"",
             1.0, clBlue, clNone, clNone, clGray, anchor, plain, focus, hint, mx, my, links, mouse, hover, ctrl,
             cid, cv, ct, nullptr, nullptr, nullptr, bdLeftToRight);
  EXPECT_NE(plain.find(L" hidden"), UnicodeString::npos);  // invisible, but part of the text
  EXPECT_NE(plain.find(L"\x00C9t\x00E9 \x00ABquoted\x00BB"), UnicodeString::npos);

  // The link is found where it was drawn (its text is the only pure blue),
  // and only there.
  TRect link(420, 300, -1, -1);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 420; ++x)
      if (c->GetPixels(x, y) == clBlue) {
        link.Left = Min<LONG>(link.Left, x);
        link.Top = Min<LONG>(link.Top, y);
        link.Right = Max<LONG>(link.Right, x + 1);
        link.Bottom = Max<LONG>(link.Bottom, y + 1);
      }
  ASSERT_GT(link.Width(), 10);
  auto hit = [&](int x, int y, UnicodeString& a) {
    return HTMLDrawEx(c, kSample, area, &images, x, y, -1, 0, 1, true, false, false, false, true, false, true,
                      false, L"", 1.0, clBlue, clNone, clNone, clGray, a, strip, focus, hint, mx, my, links, mouse,
                      hover, ctrl, cid, cv, ct, nullptr, nullptr, nullptr, bdLeftToRight);
  };
  UnicodeString a;
  EXPECT_TRUE(hit((link.Left + link.Right) / 2, link.Bottom - 2, a));
  EXPECT_EQ(a, L"http://example.invalid");
  EXPECT_EQ(hint, L"tip");
  EXPECT_EQ(mouse, 1);
  for (int y = area.Top; y < area.Bottom; y += 4)
    for (int x = area.Left; x < area.Right; x += 7) {
      a.clear();
      hit(x, y, a);
      if (a == L"http://example.invalid")
        EXPECT_TRUE(x >= link.Left - 2 && x <= link.Right + 2 && y > link.Top - 20 && y < link.Bottom + 10)
            << "link found at " << x << "," << y;
    }

  if (const char* out = std::getenv("HTML_SAMPLE_BMP")) bmp->SaveToFile(Utf8ToWide(out));
}
