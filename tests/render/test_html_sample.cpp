// The mini-HTML sample (the picture in the documentation) drawn through a
// bitmap's canvas.
#include <gtest/gtest.h>

#include "tools/pictures/HtmlSample.h"

using namespace RazHTMLE;

TEST(HTMLSample, RendersMostTagsThroughACanvas) {
  auto bmp = HtmlSample::Surface();
  TCanvas* c = bmp->GetCanvas();
  auto images = HtmlSample::Images();
  const wchar_t* kSample = HtmlSample::Text;
  const TRect area = HtmlSample::Area();

  const int widthBefore = c->TextWidth(L"Sample text");
  const HtmlSample::Result drawn = HtmlSample::Draw(c, images.get());
  EXPECT_EQ(drawn.Links, 1);
  EXPECT_GT(drawn.YSize, 10 * c->TextHeight(L"gh"));
  EXPECT_LE(drawn.YSize, area.Height());
  EXPECT_LE(drawn.XSize, area.Width());
  // The canvas keeps its own style, on its device context too.
  EXPECT_EQ(c->GetFont()->GetName(), L"Tahoma");
  EXPECT_EQ(c->TextWidth(L"Sample text"), widthBefore);
  EXPECT_EQ(GetTextColor(c->GetHandle()), COLORREF(0));
  EXPECT_EQ(c->GetBrush()->GetColor(), clWhite);

  // Measuring gives the same height without drawing.
  UnicodeString anchor, strip, focus, hint, cid, cv, ct;
  int links = 0, mouse = 0;
  TRect hover, ctrl;
  int mx = 0, my = 0;
  UnicodeString plain;
  HTMLDrawEx(c, kSample, area, images.get(), -1, -1, -1, 0, 1, false, true, false, true, true, false, true, false, L"",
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
    return HTMLDrawEx(c, kSample, area, images.get(), x, y, -1, 0, 1, true, false, false, false, true, false, true,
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
      if (a == L"http://example.invalid") {
        EXPECT_TRUE(x >= link.Left - 2 && x <= link.Right + 2 && y > link.Top - 20 && y < link.Bottom + 10)
            << "link found at " << x << "," << y;
      }
    }
}
