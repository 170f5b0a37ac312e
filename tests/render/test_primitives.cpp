// Drawing primitives, each drawn into a memory bitmap and checked by pixels at
// the points its geometry fixes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/RedOVIR.h"
#include "render/ZezOdorDraw.h"
#include "render/ZivEduzAzodGradient.h"
#include "tools/pictures/PrimitivesSheet.h"
#include "vcl/SysUtils.h"

using namespace ZezOdor;

namespace {

const TColor kBack = 0x00EEEEEE;

std::unique_ptr<TBitmap> Surface(int w, int h, TColor bg = kBack) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  bmp->GetCanvas()->GetBrush()->SetColor(bg);
  bmp->GetCanvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

TColor Px(TBitmap& b, int x, int y) { return b.GetCanvas()->GetPixels(x, y); }

// Colours along a row (or down a column), collapsed into runs.
std::vector<std::pair<TColor, int>> Runs(TBitmap& b, int fixed, bool row, int from, int to) {
  std::vector<std::pair<TColor, int>> runs;
  for (int i = from; i < to; ++i) {
    const TColor c = row ? Px(b, i, fixed) : Px(b, fixed, i);
    if (runs.empty() || runs.back().first != c)
      runs.push_back({c, 1});
    else
      ++runs.back().second;
  }
  return runs;
}

int CountColor(TBitmap& b, TColor c, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (Px(b, x, y) == c) ++n;
  return n;
}

using PrimitivesSheet::Tones;

}  // namespace

TEST(Gradient, BandsAndEndColours) {
  auto b = Surface(100, 10);
  ZezOdor::DrawGradient(b->GetCanvas(), clBlack, clWhite, 4, Rect(0, 0, 100, 10), true);
  // Steps + 1 bands; the last one is the end colour.
  auto runs = Runs(*b, 5, true, 0, 100);
  ASSERT_EQ(5u, runs.size());
  EXPECT_EQ(clBlack, runs[0].first);
  EXPECT_EQ(RGBToColor(64, 64, 64), runs[1].first);
  EXPECT_EQ(RGBToColor(128, 128, 128), runs[2].first);  // 127.5 rounds to even
  EXPECT_EQ(clWhite, runs[4].first);
  EXPECT_EQ(clWhite, Px(*b, 99, 9));
  EXPECT_EQ(24, runs[0].second);

  // Top to bottom, with the rectangle given upside down.
  auto v = Surface(10, 50);
  ZezOdor::DrawGradient(v->GetCanvas(), clRed, clBlue, 2, Rect(0, 50, 10, 0), false);
  EXPECT_EQ(clRed, Px(*v, 5, 0));
  EXPECT_EQ(clBlue, Px(*v, 5, 49));
  EXPECT_EQ(3u, Runs(*v, 5, false, 0, 50).size());
}

TEST(Gradient, StepsAreCappedByTheExtent) {
  // More steps than pixels: one band per pixel.
  auto b = Surface(10, 4);
  ZezOdor::DrawGradient(b->GetCanvas(), clBlack, RGBToColor(90, 90, 90), 100, Rect(0, 0, 10, 4), true);
  auto runs = Runs(*b, 2, true, 0, 10);
  EXPECT_EQ(10u, runs.size());
  // Two pixels wide: one step, two bands.
  auto two = Surface(2, 4);
  ZezOdor::DrawGradient(two->GetCanvas(), clBlack, clWhite, 50, Rect(0, 0, 2, 4), true);
  EXPECT_EQ(clBlack, Px(*two, 0, 1));
  EXPECT_EQ(clWhite, Px(*two, 1, 1));
}

TEST(Gradient, NoneColoursAndEmptyRectangles) {
  auto b = Surface(20, 10);
  ZezOdor::DrawGradient(b->GetCanvas(), clNone, clRed, 8, Rect(0, 0, 20, 10), true);
  EXPECT_EQ(20 * 10, CountColor(*b, clRed, Rect(0, 0, 20, 10)));
  auto g = Surface(20, 10);
  ZezOdor::DrawGradient(g->GetCanvas(), clLime, clNone, 8, Rect(0, 0, 20, 10), true);
  EXPECT_EQ(20 * 10, CountColor(*g, clLime, Rect(0, 0, 20, 10)));
  auto e = Surface(20, 10);
  ZezOdor::DrawGradient(e->GetCanvas(), clRed, clBlue, 8, Rect(0, 5, 20, 5), true);
  ZezOdor::DrawGradient(e->GetCanvas(), clNone, clNone, 8, Rect(0, 0, 20, 10), true);
  EXPECT_EQ(20 * 10, CountColor(*e, kBack, Rect(0, 0, 20, 10)));
  // No width to run across: nothing, not a band over the neighbours.
  ZezOdor::DrawGradient(e->GetCanvas(), clRed, clBlue, 8, Rect(10, 0, 10, 10), true);
  EXPECT_EQ(20 * 10, CountColor(*e, kBack, Rect(0, 0, 20, 10)));
  // A rectangle given right to left fills the same pixels as its mirror.
  auto m = Surface(20, 10), n = Surface(20, 10);
  ZezOdor::DrawGradient(m->GetCanvas(), clRed, clBlue, 4, Rect(15, 0, 5, 10), true);
  ZezOdor::DrawGradient(n->GetCanvas(), clRed, clBlue, 4, Rect(5, 0, 15, 10), true);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(Px(*n, x, 5), Px(*m, x, 5)) << x;
}

TEST(Gradient, SimpleFillSharedByGridAndDropDowns) {
  // Steps bands over the whole width, each one pixel into the next.
  auto b = Surface(101, 6);
  ZivEduzAzod::DrawGradient(b->GetCanvas(), clBlack, clWhite, 4, Rect(0, 0, 101, 6), true);
  auto runs = Runs(*b, 3, true, 0, 101);
  ASSERT_EQ(4u, runs.size());
  EXPECT_EQ(clBlack, runs[0].first);
  EXPECT_EQ(RGBToColor(191, 191, 191), runs[3].first);  // the end colour itself is not reached
  EXPECT_EQ(25, runs[0].second);
  EXPECT_EQ(RGBToColor(191, 191, 191), Px(*b, 100, 3));
  // Steps 0: one band of the start colour.
  auto one = Surface(30, 30);
  ZivEduzAzod::DrawGradient(one->GetCanvas(), clRed, clBlue, 0, Rect(0, 0, 30, 30), false);
  EXPECT_EQ(30 * 30, CountColor(*one, clRed, Rect(0, 0, 30, 30)));
}

TEST(Gradient, GradientAt) {
  EXPECT_EQ(RGBToColor(100, 100, 100), GradientAt(clBlack, RGBToColor(200, 200, 200), 0, 100, 50));
  EXPECT_EQ(clWhite, GradientAt(clBlack, clWhite, 10, 110, 100));  // Pos counts from Left
  EXPECT_EQ(clBtnFace, GradientAt(clBtnFace, clNone, 0, 10, 5));   // not resolved
  EXPECT_EQ(clRed, GradientAt(clRed, clBlue, 7, 7, 3));             // no span: the start colour
}

TEST(VistaGradient, MirroredHalvesAndBorders) {
  auto b = Surface(30, 40);
  DrawVistaGradient(b->GetCanvas(), Rect(0, 0, 30, 40), clRed, clMaroon, clBlue, clNavy, true, clNone, false, true);
  EXPECT_EQ(clRed, Px(*b, 15, 0));
  EXPECT_EQ(clMaroon, Px(*b, 15, 19));
  EXPECT_EQ(clBlue, Px(*b, 15, 20));
  EXPECT_EQ(clNavy, Px(*b, 15, 39));

  // Left and right split with a frame.
  auto h = Surface(40, 10);
  DrawVistaGradient(h->GetCanvas(), Rect(0, 0, 40, 10), clRed, clMaroon, clBlue, clNavy, false, clLime, false, true);
  EXPECT_EQ(clLime, Px(*h, 0, 5));
  EXPECT_EQ(clLime, Px(*h, 20, 0));
  EXPECT_GE(GetRValue(Px(*h, 1, 5)), 240);  // the second band, just off pure red
  EXPECT_EQ(0, GetBValue(Px(*h, 1, 5)));
  EXPECT_EQ(clBlue, Px(*h, 20, 5));

  // Only the side borders; a solid fill one row taller than asked.
  auto s = Surface(20, 12);
  DrawVistaGradient(s->GetCanvas(), Rect(0, 0, 20, 10), clYellow, clNone, clNone, clNone, true, clLime, true, true);
  EXPECT_EQ(clLime, Px(*s, 0, 5));
  EXPECT_EQ(clLime, Px(*s, 19, 5));
  EXPECT_EQ(clYellow, Px(*s, 10, 0));
  EXPECT_EQ(clYellow, Px(*s, 10, 10));
  EXPECT_EQ(kBack, Px(*s, 10, 11));

  // Nothing to fill without a start colour, or when Fill is off.
  auto n = Surface(20, 10);
  DrawVistaGradient(n->GetCanvas(), Rect(0, 0, 20, 10), clNone, clRed, clNone, clNone, true, clNone, false, true);
  DrawVistaGradient(n->GetCanvas(), Rect(0, 0, 20, 10), clRed, clRed, clNone, clNone, true, clNone, false, false);
  EXPECT_EQ(200, CountColor(*n, kBack, Rect(0, 0, 20, 10)));
}

TEST(ProgressLin, FillWidthFollowsTheRange) {
  struct Case {
    double pd;
    int min, max;
    const wchar_t* fmt;
    int doneWidth;  // of a 100-pixel bar
  };
  const Case cases[] = {
      {50, 0, 200, L"%d%%", 25},     // a quarter
      {40, 0, 100, L"", 40},         // without a format the value is the percentage
      {150, 0, 100, L"%d", 100},     // clamped
      {-5, 0, 100, L"", 0},
      {50, 10, 10, L"%d%%", 0},      // empty range: no division, nothing done
      {42.6, 0, 100, L"%s", 43},     // a format that does not fit falls back to the percentage
      {42.6, 0, 100, L"%.1f%%", 43},
  };
  for (const Case& c : cases) {
    auto b = Surface(120, 60, clWhite);
    TCanvas* cv = b->GetCanvas();
    cv->GetBrush()->SetColor(clFuchsia);  // the colour remembered for the outer frame
    EXPECT_NO_THROW(DrawProgressLin(cv, Rect(10, 10, 110, 50), clRed, clWhite, clYellow, clBlack, c.pd, 0, 0,
                                    c.min, c.max, c.fmt, clBlue, false));
    // Row 11 is clear of the centred text.
    int red = 0;
    for (int x = 10; x < 110; ++x)
      if (Px(*b, x, 11) == clRed) ++red;
    EXPECT_EQ(c.doneWidth, red) << c.pd << " " << c.min << ".." << c.max;
    EXPECT_EQ(clBlue, Px(*b, 9, 30));      // border around the bar
    EXPECT_EQ(clFuchsia, Px(*b, 8, 30));   // then a frame in the remembered brush colour
  }
  // Margins shrink the bar before it is split.
  auto m = Surface(120, 60, clWhite);
  DrawProgressLin(m->GetCanvas(), Rect(10, 10, 110, 50), clRed, clWhite, clYellow, clBlack, 50, 10, 5, 0, 100, L"",
                  clNone, false);
  EXPECT_EQ(clRed, Px(*m, 20, 16));
  EXPECT_EQ(clYellow, Px(*m, 99, 16));
  EXPECT_NE(clRed, Px(*m, 19, 16));
}

TEST(ProgressLin, TextFollowsTheFormat) {
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = L'.';
  struct Case {
    const wchar_t* fmt;
    double pd;
    int min, max;
    const wchar_t* text;
    int p;
  };
  const Case cases[] = {
      {L"%d%%", 42.6, 0, 100, L"43%", 43},           // "d" after "%": the rounded integer
      {L"%5d", 42.6, 0, 100, L"   43", 43},           // after a digit too
      {L"%u items", 7.4, 0, 10, L"7 items", 74},
      {L"%.1f%%", 42.6, 0, 100, L"42.6%", 43},        // no integer conversion: the value itself
      {L"%.2f used", 42.6, 0, 100, L"42.60 used", 43}, // the first "d" belongs to a word
      {L"", 42.6, 0, 100, L"43%", 43},                // no format: the value is the percentage
      {L"%d%%", 50, 0, 200, L"50%", 25},
      {L"%d%%", 50, 10, 10, L"50%", 0},               // empty range
      {L"%s", 42.6, 0, 100, L"43%", 43},              // a format that does not fit
  };
  for (const Case& c : cases) {
    int p = -1;
    EXPECT_EQ(UnicodeString(c.text), ProgressLinText(c.fmt, c.pd, c.min, c.max, p)) << WideToUtf8(c.fmt);
    EXPECT_EQ(c.p, p) << WideToUtf8(c.fmt);
  }
  FormatSettings = saved;
}

TEST(ProgressPie, FillsTheSliceClockwiseFromTwelve) {
  auto b = Surface(41, 41, clWhite);
  DrawProgressPie(b->GetCanvas(), Rect(0, 0, 41, 41), clRed, 25, false);
  EXPECT_EQ(clRed, Px(*b, 28, 12));    // upper right quarter
  EXPECT_NE(clRed, Px(*b, 12, 12));    // upper left
  EXPECT_NE(clRed, Px(*b, 28, 28));    // lower right
  EXPECT_EQ(RGBToColor(128, 128, 128), Px(*b, 20, 0));

  auto none = Surface(41, 41, clWhite);
  DrawProgressPie(none->GetCanvas(), Rect(0, 0, 41, 41), clRed, 0, false);
  EXPECT_EQ(0, CountColor(*none, clRed, Rect(0, 0, 41, 41)));
  // The single radius at twelve o'clock.
  EXPECT_EQ(RGBToColor(128, 128, 128), Px(*none, 20, 10));
}

TEST(RangeIndicator, GrowsFromTheMiddle) {
  struct Case {
    int value, range;
    int from, to;  // filled columns (exclusive end), or from == to for none
    TColor color;
  };
  const Case cases[] = {
      {150, 100, 52, 102, clLime},  // clamped to the full right half
      {50, 100, 52, 77, clLime},
      {-50, 100, 27, 52, clRed},
      {-100, 100, 2, 52, clRed},
      {30, 0, 52, 52, clLime},  // no range: no bar
  };
  for (const Case& c : cases) {
    auto b = Surface(104, 20, clWhite);
    DrawRangeIndicator(b->GetCanvas(), Rect(0, 0, 104, 20), c.value, c.range, false, clRed, clLime);
    const int filled = CountColor(*b, c.color, Rect(0, 10, 104, 11));
    EXPECT_EQ(c.to - c.from, filled) << c.value << "/" << c.range;
    if (c.to > c.from) {
      EXPECT_EQ(c.color, Px(*b, c.from, 10));
      EXPECT_EQ(c.color, Px(*b, c.to - 1, 10));
    }
  }
  // The value is written clamped.
  auto t = Surface(104, 20, clWhite);
  t->GetCanvas()->GetFont()->SetColor(clBlack);
  DrawRangeIndicator(t->GetCanvas(), Rect(0, 0, 104, 20), 150, 100, true, clRed, clWhite);
  EXPECT_GT(CountColor(*t, clBlack, Rect(0, 0, 104, 20)), 10);
}

TEST(Gauge, StackedSegments) {
  TGaugeSettings s;
  s.Level0Color = s.Level0ColorTo = clLime;
  s.Level1Color = s.Level1ColorTo = clYellow;
  s.Level2Color = s.Level2ColorTo = clBlue;  // unused when stacked
  s.Level3Color = s.Level3ColorTo = clRed;
  s.Level1Perc = 50;
  s.Level2Perc = 80;
  s.BorderColor = clBlack;
  s.ShowBorder = true;
  s.Stacked = true;
  s.BackgroundColor = clWhite;
  // 100 pixels inside the border: 50, 30 and the remaining 20 at 100 percent.
  auto h = Surface(102, 20);
  DrawGauge(h->GetCanvas(), Rect(0, 0, 102, 20), 100, s);
  auto runs = Runs(*h, 10, true, 0, 102);
  ASSERT_EQ(5u, runs.size());
  EXPECT_EQ(std::make_pair(clLime, 50), runs[1]);
  EXPECT_EQ(std::make_pair(clYellow, 30), runs[2]);
  EXPECT_EQ(std::make_pair(clRed, 20), runs[3]);
  EXPECT_EQ(clBlack, runs[4].first);  // the bar ends exactly at the border

  // Vertical: one background row between the second and third segment.
  s.Orientation = goVertical;
  auto v = Surface(20, 102);
  DrawGauge(v->GetCanvas(), Rect(0, 0, 20, 102), 100, s);
  EXPECT_EQ(clRed, Px(*v, 10, 20));
  EXPECT_EQ(clWhite, Px(*v, 10, 21));
  EXPECT_EQ(clYellow, Px(*v, 10, 22));
  EXPECT_EQ(clLime, Px(*v, 10, 100));

  // Stopping inside the second level.
  s.Orientation = goHorizontal;
  auto p = Surface(102, 20);
  DrawGauge(p->GetCanvas(), Rect(0, 0, 102, 20), 60, s);
  EXPECT_EQ(clYellow, Px(*p, 60, 10));
  EXPECT_EQ(clWhite, Px(*p, 61, 10));
}

TEST(Gauge, SmoothAndBlocks) {
  TGaugeSettings s;
  s.Level0Color = s.Level0ColorTo = clLime;
  s.Level1Color = s.Level1ColorTo = clYellow;
  s.Level2Color = s.Level2ColorTo = clBlue;
  s.Level3Color = s.Level3ColorTo = clRed;
  s.Level1Perc = 50;
  s.Level2Perc = 80;
  s.BackgroundColor = clWhite;
  s.BorderColor = clBlack;
  s.ShowBorder = true;
  s.CompletionSmooth = true;
  auto smooth = Surface(102, 20);
  DrawGauge(smooth->GetCanvas(), Rect(0, 0, 102, 20), 30, s);
  EXPECT_EQ(clLime, Px(*smooth, 30, 10));
  EXPECT_EQ(clWhite, Px(*smooth, 31, 10));
  // The level follows the position.
  auto high = Surface(102, 20);
  DrawGauge(high->GetCanvas(), Rect(0, 0, 102, 20), 85, s);
  EXPECT_EQ(clBlue, Px(*high, 40, 10));

  // Blocks of 7 pixels with 2-pixel gaps; 50 percent of 100 is 5 blocks and a 4-pixel rest.
  s.CompletionSmooth = false;
  auto blocks = Surface(102, 20);
  DrawGauge(blocks->GetCanvas(), Rect(0, 0, 102, 20), 50, s);
  // (50 is the first level's threshold, so the second level's colour.)
  auto runs = Runs(*blocks, 10, true, 2, 60);
  std::vector<std::pair<TColor, int>> expected = {{clYellow, 7}, {clWhite, 2}, {clYellow, 7}, {clWhite, 2},
                                                  {clYellow, 7}, {clWhite, 2}, {clYellow, 7}, {clWhite, 2},
                                                  {clYellow, 7}, {clWhite, 2}, {clYellow, 4}, {clWhite, 9}};
  EXPECT_EQ(expected, runs);
  // Nothing is drawn into the bar at 0.
  auto zero = Surface(102, 20);
  DrawGauge(zero->GetCanvas(), Rect(0, 0, 102, 20), 0, s);
  EXPECT_EQ(100, CountColor(*zero, clWhite, Rect(1, 10, 101, 11)));
}

TEST(Gauge, GradientPutsTheLevelColourInTheMiddle) {
  TGaugeSettings s;
  s.Level0Color = clRed;
  s.Level0ColorTo = clBlack;
  s.Level1Perc = 90;
  s.Level2Perc = 95;
  s.BackgroundColor = clWhite;
  s.CompletionSmooth = true;
  s.ShowGradient = true;
  s.Steps = 16;
  auto b = Surface(60, 41);
  DrawGauge(b->GetCanvas(), Rect(0, 0, 60, 41), 50, s);
  EXPECT_EQ(clBlack, Px(*b, 10, 1));
  EXPECT_EQ(clRed, Px(*b, 10, 19));
  EXPECT_EQ(clRed, Px(*b, 10, 20));
  EXPECT_EQ(clBlack, Px(*b, 10, 39));
}

TEST(Shapes, OutlinesAtTheirFixedPoints) {
  // csCircle in a 20 x 10 box is a 10 x 10 circle at the top left.
  auto c = Surface(30, 20);
  DrawShape(c->GetCanvas(), 0, 0, 20, 10, csCircle, clRed, clBlue);
  EXPECT_EQ(clRed, Px(*c, 5, 5));
  EXPECT_EQ(clBlue, Px(*c, 0, 5));
  EXPECT_EQ(kBack, Px(*c, 15, 5));

  // Rectangles keep a one-pixel margin.
  auto r = Surface(20, 20);
  DrawShape(r->GetCanvas(), 0, 0, 20, 20, csRectangle, clRed, clBlue);
  EXPECT_EQ(kBack, Px(*r, 0, 10));
  EXPECT_EQ(clBlue, Px(*r, 1, 10));
  EXPECT_EQ(clBlue, Px(*r, 18, 10));
  EXPECT_EQ(kBack, Px(*r, 19, 10));
  EXPECT_EQ(clRed, Px(*r, 10, 10));

  // An arrow of odd width is drawn one pixel narrower.
  auto a = Surface(20, 20);
  DrawShape(a->GetCanvas(), 0, 0, 11, 12, csArrowUp, clRed, clBlue);
  EXPECT_EQ(clBlue, Px(*a, 10, 6));
  EXPECT_EQ(kBack, Px(*a, 11, 6));
  EXPECT_EQ(clRed, Px(*a, 5, 9));  // the shaft

  // Lines are one pixel through the middle.
  auto l = Surface(20, 20);
  DrawShape(l->GetCanvas(), 0, 0, 20, 20, csLineVert, clRed, clBlue);
  EXPECT_EQ(20, CountColor(*l, clBlue, Rect(10, 0, 11, 20)));
  EXPECT_EQ(0, CountColor(*l, clBlue, Rect(0, 0, 10, 20)));

  // Stars reach the top centre; the half star only its left half.
  auto s = Surface(21, 21);
  DrawShape(s->GetCanvas(), 0, 0, 20, 20, csStar, clYellow, clBlue);
  EXPECT_EQ(clBlue, Px(*s, 10, 0));
  EXPECT_EQ(clYellow, Px(*s, 10, 10));
  auto hs = Surface(21, 21);
  DrawShape(hs->GetCanvas(), 0, 0, 20, 20, csHalfStar, clYellow, clBlue);
  EXPECT_EQ(clYellow, Px(*hs, 8, 10));
  EXPECT_EQ(0, CountColor(*hs, clYellow, Rect(12, 0, 21, 21)));

  // Values past the last shape draw nothing.
  auto n = Surface(20, 20);
  DrawShape(n->GetCanvas(), 0, 0, 20, 20, static_cast<TCellShape>(19), clRed, clBlue);
  DrawShape(n->GetCanvas(), 0, 0, 20, 20, static_cast<TCellShape>(40), clRed, clBlue);
  EXPECT_EQ(400, CountColor(*n, kBack, Rect(0, 0, 20, 20)));

  // Every shape stays inside its box.
  for (int shape = 0; shape <= int(csHalfStar); ++shape) {
    auto box = Surface(40, 40);
    DrawShape(box->GetCanvas(), 10, 10, 20, 16, static_cast<TCellShape>(shape), clRed, clBlue);
    const int outside = 40 * 40 - 21 * 17 - CountColor(*box, kBack, Rect(0, 0, 40, 40)) +
                        CountColor(*box, kBack, Rect(10, 10, 31, 27));
    EXPECT_EQ(0, outside) << "shape " << shape;
    EXPECT_LT(CountColor(*box, kBack, Rect(10, 10, 31, 27)), 21 * 17) << "shape " << shape;
  }
}

TEST(Shapes, TriangleBelowAPoint) {
  auto b = Surface(20, 20);
  DrawTriangle(b->GetCanvas(), 10, 10, clRed);
  EXPECT_EQ(clRed, Px(*b, 7, 10));
  EXPECT_EQ(clRed, Px(*b, 10, 12));
  EXPECT_EQ(kBack, Px(*b, 10, 9));
  EXPECT_EQ(kBack, Px(*b, 10, 14));
}

TEST(ErrorLines, ZigzagUnderTheMarkedCharacters) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, parent);
  SendMessageW(parent, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  const UnicodeString text = L"abcdefghij";
  auto marked = [&](int pos, int len) {
    auto b = Surface(300, 40, clWhite);
    DrawErrorLines(parent, b->GetCanvas(), text, Rect(0, 0, 300, 20), 12, pos, len);
    int left = 1000, right = -1, top = 1000;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; ++x)
        if (Px(*b, x, y) == clRed) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
        }
    return std::make_tuple(left, right, top);
  };
  auto [l1, r1, t1] = marked(2, 3);
  EXPECT_GT(l1, 2);
  EXPECT_GT(r1, l1 + 6);
  EXPECT_GE(t1, 11);  // below the text line (a 2-pixel pen around row 12)
  // Past the end: the line starts after the last character.
  auto [l2, r2, t2] = marked(10, 3);
  EXPECT_GT(l2, r1);
  auto [l3, r3, t3] = marked(0, 10);
  EXPECT_LT(l3, l1);
  EXPECT_GE(r3, r1);
  DestroyWindow(parent);
  (void)t2;
  (void)t3;
  (void)r2;
}

TEST(Buttons, MetroStyleUsesTheStateTone) {
  const TColorTones t = Tones();
  struct Case {
    TControlState state;
    TColorTone tone;
  };
  for (const Case& c : {Case{csNormal, t.Background}, Case{csHover, t.Hover}, Case{csDown, t.Selected},
                        Case{csDisabled, t.Disabled}}) {
    auto b = Surface(60, 24);
    DrawButton(b->GetCanvas(), nullptr, Rect(0, 0, 60, 24), cdsMetro, c.state, t, false, L"");
    EXPECT_EQ(c.tone.BrushColor, Px(*b, 30, 12)) << c.state;
    EXPECT_EQ(c.tone.BorderColor, Px(*b, 0, 12)) << c.state;
  }
  // The combo button: a 17-pixel box moved 2 left and shrunk, then 3 narrower.
  auto cb = Surface(100, 20);
  DrawComboButton(cb->GetCanvas(), nullptr, Rect(0, 0, 100, 20), cdsMetro, csHover, t, 1.0f);
  EXPECT_EQ(kBack, Px(*cb, 83, 10));
  EXPECT_EQ(t.Hover.BrushColor, Px(*cb, 84, 10));
  EXPECT_EQ(t.Background.BorderColor, Px(*cb, 85, 3));
  EXPECT_EQ(t.Background.TextColor, Px(*cb, 92, 9));
  EXPECT_EQ(t.Hover.BrushColor, Px(*cb, 97, 10));
  EXPECT_EQ(kBack, Px(*cb, 98, 10));
  EXPECT_EQ(kBack, Px(*cb, 90, 0));
  EXPECT_EQ(kBack, Px(*cb, 90, 19));
  // Spin buttons: two boxes with a background row between them.
  auto sp = Surface(100, 20);
  DrawSpinButtons(sp->GetCanvas(), nullptr, Rect(0, 0, 100, 20), cdsMetro, csNormal, t);
  EXPECT_EQ(t.Background.BrushColor, Px(*sp, 90, 6));
  EXPECT_EQ(kBack, Px(*sp, 90, 9));
  EXPECT_EQ(t.Background.BrushColor, Px(*sp, 90, 14));
  EXPECT_EQ(clBlack, Px(*sp, 91, 3));
  EXPECT_EQ(kBack, Px(*sp, 99, 6));
}

TEST(Buttons, ClassicAndFlatAreFrameControls) {
  const TColorTones t = Tones();
  auto reference = [](UINT type, UINT state, TRect r) {
    auto b = Surface(100, 20);
    RECT rr = *r.ptr();
    DrawFrameControl(b->GetCanvas()->GetHandle(), &rr, type, state);
    return b;
  };
  auto same = [](TBitmap& a, TBitmap& b) {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 100; ++x)
        if (Px(a, x, y) != Px(b, x, y)) return false;
    return true;
  };
  auto combo = Surface(100, 20);
  DrawComboButton(combo->GetCanvas(), nullptr, Rect(0, 0, 100, 20), cdsClassic, csDisabled, t, 1.0f);
  auto ref = reference(DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE, Rect(81, 1, 98, 19));
  EXPECT_TRUE(same(*combo, *ref));
  auto flat = Surface(100, 20);
  DrawButton(flat->GetCanvas(), nullptr, Rect(10, 2, 90, 18), cdsFlat, csDown, t, false, L"");
  auto ref2 = reference(DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_FLAT, Rect(10, 2, 90, 18));
  EXPECT_TRUE(same(*flat, *ref2));
  // A caption is written in the canvas font colour.
  auto cap = Surface(100, 24);
  cap->GetCanvas()->GetFont()->SetColor(clRed);
  DrawButton(cap->GetCanvas(), nullptr, Rect(0, 0, 100, 24), cdsClassic, csNormal, t, true, L"OK");
  EXPECT_GT(CountColor(*cap, clRed, Rect(0, 0, 100, 24)), 5);
}

namespace {
struct ThemeCall {
  std::wstring cls;
  int part, state;
  RECT r;
};
std::vector<ThemeCall> ThemeCalls;
std::wstring OpenedClass;
HTHEME WINAPI FakeOpen(HWND, LPCWSTR cls) {
  OpenedClass = cls;
  return reinterpret_cast<HTHEME>(intptr_t(7));
}
HRESULT WINAPI FakeDraw(HTHEME, HDC, int part, int state, const RECT* r, const RECT*) {
  ThemeCalls.push_back({OpenedClass, part, state, *r});
  return S_OK;
}
HRESULT WINAPI FakeClose(HTHEME) { return S_OK; }

// Puts a substitute in place of the bound theme functions.
class SubstituteTheme {
 public:
  SubstituteTheme() : open_(RedOVIR::OpenThemeData), draw_(RedOVIR::DrawThemeBackground), close_(RedOVIR::CloseThemeData),
                      loaded_(RedOVIR::DLLLoaded) {
    RedOVIR::OpenThemeData = &FakeOpen;
    RedOVIR::DrawThemeBackground = &FakeDraw;
    RedOVIR::CloseThemeData = &FakeClose;
    RedOVIR::DLLLoaded = true;
    ThemeCalls.clear();
  }
  ~SubstituteTheme() {
    RedOVIR::OpenThemeData = open_;
    RedOVIR::DrawThemeBackground = draw_;
    RedOVIR::CloseThemeData = close_;
    RedOVIR::DLLLoaded = loaded_;
  }

 private:
  decltype(RedOVIR::OpenThemeData) open_;
  decltype(RedOVIR::DrawThemeBackground) draw_;
  decltype(RedOVIR::CloseThemeData) close_;
  bool loaded_;
};
}  // namespace

TEST(Buttons, ThemedStyleDrawsThroughTheBinding) {
  const TColorTones t = Tones();
  auto b = Surface(100, 20);
  {
    SubstituteTheme theme;
    DrawComboButton(b->GetCanvas(), nullptr, Rect(0, 0, 100, 20), cdsXPTheme, csDisabled, t, 2.0f);
    DrawButton(b->GetCanvas(), nullptr, Rect(0, 0, 50, 20), cdsXPTheme, csHover, t, false, L"");
    DrawButton(b->GetCanvas(), nullptr, Rect(0, 0, 50, 20), cdsXPTheme, csDown, t, false, L"");
    DrawSpinButtons(b->GetCanvas(), nullptr, Rect(0, 0, 100, 20), cdsXPTheme, csNormal, t);
    ASSERT_EQ(5u, ThemeCalls.size());
    EXPECT_EQ(L"combobox", ThemeCalls[0].cls);
    EXPECT_EQ(1, ThemeCalls[0].part);
    EXPECT_EQ(4, ThemeCalls[0].state);
    EXPECT_EQ(100 - 34 - 2, ThemeCalls[0].r.left);  // 17 pixels scaled by 2
    EXPECT_EQ(L"button", ThemeCalls[1].cls);
    EXPECT_EQ(2, ThemeCalls[1].state);
    EXPECT_EQ(3, ThemeCalls[2].state);
    EXPECT_EQ(L"spin", ThemeCalls[3].cls);
    EXPECT_EQ(1, ThemeCalls[3].part);
    EXPECT_EQ(2, ThemeCalls[4].part);
    EXPECT_EQ(ThemeCalls[3].r.bottom, ThemeCalls[4].r.top);
    EXPECT_EQ(84, ThemeCalls[3].r.left);
  }
  // Without a bound library the classic look is drawn instead.
  const bool wasLoaded = RedOVIR::DLLLoaded;
  RedOVIR::DLLLoaded = false;
  ThemeCalls.clear();
  auto themed = Surface(100, 20), classic = Surface(100, 20);
  DrawButton(themed->GetCanvas(), nullptr, Rect(10, 2, 90, 18), cdsXPTheme, csNormal, t, false, L"");
  DrawButton(classic->GetCanvas(), nullptr, Rect(10, 2, 90, 18), cdsClassic, csNormal, t, false, L"");
  RedOVIR::DLLLoaded = wasLoaded;
  EXPECT_TRUE(ThemeCalls.empty());
  for (int x = 0; x < 100; x += 3) ASSERT_EQ(Px(*classic, x, 10), Px(*themed, x, 10));
}

// Every primitive side by side, each in its own cell (the picture in the
// documentation): each draws inside its cell and leaves the others alone.
TEST(Primitives, SideBySideSheet) {
  using namespace PrimitivesSheet;
  HWND parent = FontWindow();
  const TSheet sheet(parent);
  ASSERT_LE(sheet.Items.size(), size_t(Columns * Rows));
  for (size_t i = 0; i < sheet.Items.size(); ++i) {
    // Draw into an empty sheet: the cell's neighbourhood must stay untouched.
    auto scratch = Surface(CellWidth * Columns, CellHeight * Rows, clWhite);
    sheet.Items[i].Paint(scratch->GetCanvas(), TSheet::Area(i));
    const TRect outer = TSheet::Cell(i);
    int outside = 0, inside = 0;
    for (int yy = 0; yy < CellHeight * Rows; yy += 2)
      for (int xx = 0; xx < CellWidth * Columns; xx += 2) {
        const bool in = xx >= outer.Left && xx < outer.Right && yy >= outer.Top && yy < outer.Bottom;
        if (Px(*scratch, xx, yy) != clWhite) (in ? inside : outside)++;
      }
    EXPECT_EQ(0, outside) << WideToUtf8(sheet.Items[i].Name);
    EXPECT_GT(inside, 0) << WideToUtf8(sheet.Items[i].Name);
  }
  DestroyWindow(parent);
}
