// Selection boxes and transparent glyph bitmaps.
#include <gtest/gtest.h>

#include <memory>

#include "render/ZezOdorSelection.h"

using namespace ZezOdor;

namespace {

const TColor kC1 = RGBToColor(200, 0, 0), kC2 = RGBToColor(0, 0, 200);
const TColor kM1 = RGBToColor(0, 200, 0), kM2 = RGBToColor(200, 200, 0);
// The colours are all different, so the value read back from a pixel tells which argument of the
// drawing call painted it.
const TColor kTop = RGBToColor(1, 1, 1), kBottom = RGBToColor(2, 2, 2);
const TColor kBorder = RGBToColor(3, 3, 3), kEdge = RGBToColor(4, 4, 4), kBkg = RGBToColor(5, 5, 5);

// Paints one piece on a white 40 by 24 bitmap, so a pixel that is still clWhite was not touched by
// the drawing. Leaving out c2 asks for a flat fill of kC1.
std::unique_ptr<TBitmap> Box(TGradientPart part, TColor c2 = clNone, TColor m1 = clNone, TColor m2 = clNone) {
  auto b = std::make_unique<TBitmap>(40, 24);
  b->GetCanvas()->GetBrush()->SetColor(clWhite);
  b->GetCanvas()->FillRect(TRect(0, 0, 40, 24));
  DrawSelectionGradient(b->GetCanvas(), kC1, c2, m1, m2, kTop, kBottom, kBorder, kEdge, kBkg, TRect(0, 0, 40, 24),
                        part);
  return b;
}

}  // namespace

TEST(SelectionGradient, FullBoxHasBorderCornersAndEdgeLines) {
  auto b = Box(gpFull);
  TCanvas* c = b->GetCanvas();
  // Coordinates of the box: right 39, bottom 22.
  struct Px {
    int x, y;
    TColor want;
  } px[] = {
      {0, 0, kBkg},     {1, 0, kEdge},    {0, 1, kEdge},   {1, 1, kEdge},   {0, 22, kBkg},
      {38, 0, kBkg},    {37, 0, kEdge},   {38, 21, kEdge}, {20, 0, kBorder}, {20, 22, kBorder},
      {0, 10, kBorder}, {38, 10, kBorder}, {20, 1, kTop},  {20, 21, kBottom}, {1, 5, kTop},
      {1, 15, kBottom}, {20, 10, kC1},    {39, 10, clWhite}, {20, 23, clWhite},
  };
  // The coordinates go into the message because a failing colour alone would not tell which table
  // row it came from.
  for (const auto& p : px) EXPECT_EQ(c->GetPixels(p.x, p.y), p.want) << p.x << "," << p.y;
}

// Pieces are meant to join side by side: an open side shows the fill up to its last column, while
// a closed side keeps the kBkg corner. The left piece is therefore checked at x 38 and the right
// one at x 0.
TEST(SelectionGradient, MiddlePieceHasNoSidesAndFillsToTheEdges) {
  auto b = Box(gpMiddle);
  TCanvas* c = b->GetCanvas();
  EXPECT_EQ(c->GetPixels(0, 10), kC1);
  EXPECT_EQ(c->GetPixels(38, 10), kC1);
  EXPECT_EQ(c->GetPixels(0, 0), kBorder);
  EXPECT_EQ(c->GetPixels(0, 1), kTop);
  EXPECT_EQ(c->GetPixels(0, 21), kBottom);
  auto left = Box(gpLeft);
  EXPECT_EQ(left->GetCanvas()->GetPixels(0, 0), kBkg);
  EXPECT_EQ(left->GetCanvas()->GetPixels(38, 10), kC1);  // continues to the right
  auto right = Box(gpRight);
  EXPECT_EQ(right->GetCanvas()->GetPixels(38, 0), kBkg);
  EXPECT_EQ(right->GetCanvas()->GetPixels(0, 10), kC1);
}

// The middle colours are passed on purpose: without a second colour they must have no effect on
// any inner row.
TEST(SelectionGradient, FlatWhenTheSecondColourIsNone) {
  auto b = Box(gpFull, clNone, kM1, kM2);
  for (int y = 2; y < 21; ++y) EXPECT_EQ(b->GetCanvas()->GetPixels(20, y), kC1) << y;
}

TEST(SelectionGradient, OneAndTwoPartGradients) {
  auto one = Box(gpFull, kC2);
  EXPECT_EQ(one->GetCanvas()->GetPixels(20, 2), kC1);
  EXPECT_EQ(one->GetCanvas()->GetPixels(20, 20), kC2);
  // The 19 inner rows split at 2 + 19 / 2 = 11, so kC1 to kC2 covers rows 2 to 10 and kM1 to kM2
  // covers rows 11 to 20. The jump between rows 10 and 11 is expected.
  auto two = Box(gpFull, kC2, kM1, kM2);
  // Inner rectangle rows 2..20, split at row 11.
  EXPECT_EQ(two->GetCanvas()->GetPixels(20, 2), kC1);
  EXPECT_EQ(two->GetCanvas()->GetPixels(20, 10), kC2);
  EXPECT_EQ(two->GetCanvas()->GetPixels(20, 11), kM1);
  EXPECT_EQ(two->GetCanvas()->GetPixels(20, 20), kM2);
}

TEST(TransparentBitmaps, TopLeftColourBecomesTheBackground) {
  TBitmap glyph(4, 3);
  TCanvas* g = glyph.GetCanvas();
  const TColor key = clFuchsia, ink = clBlue;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) g->SetPixels(x, y, ink);
  // This corner pixel decides which colour is transparent.
  g->SetPixels(0, 0, key);
  g->SetPixels(2, 1, key);  // the key colour inside the glyph too
  TBitmap target(20, 20);
  target.GetCanvas()->GetBrush()->SetColor(clWhite);
  target.GetCanvas()->FillRect(TRect(0, 0, 20, 20));
  // With the origin at (5, 6), glyph pixel (2, 1) lands on (7, 7) and the last one, (3, 2), on (8,
  // 8).
  DrawBitmapTransp(target.GetCanvas(), &glyph, clYellow, TRect(5, 6, 19, 19));
  TCanvas* t = target.GetCanvas();
  EXPECT_EQ(t->GetPixels(5, 6), clYellow);
  EXPECT_EQ(t->GetPixels(7, 7), clYellow);
  EXPECT_EQ(t->GetPixels(6, 6), ink);
  EXPECT_EQ(t->GetPixels(8, 8), ink);
  // Drawn once, unscaled, whatever r's size.
  EXPECT_EQ(t->GetPixels(9, 6), clWhite);
  // Column 9 and row 9 are the first ones past the 4 by 3 glyph, though still inside the target
  // rectangle.
  EXPECT_EQ(t->GetPixels(5, 9), clWhite);
  // A missing resource raises, as loading any missing resource does.
  EXPECT_ANY_THROW(DrawBitmapResourceTransp(t, clRed, TRect(0, 0, 5, 5), L"NO_SUCH_BITMAP"));
}
