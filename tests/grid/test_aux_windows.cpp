// The grid's auxiliary windows: the move arrows' shapes, the focus frame
// around the edited cell and how it follows (or leaves) the cell, the alpha
// mask and the blur behind the frame's image.
#include "grid_test_util.h"

#include "grid/model/GridOptions.h"
#include "grid/model/ZevIrorUnit.h"
#include "grid/view/AuxWindows.h"
#include "grid/view/AuxWindows_p.h"

using namespace GridTest;

namespace {

// The grid's auxiliary windows are found among its components.
template <class T>
std::vector<T*> OwnedOf(TComponent* c) {
  std::vector<T*> r;
  for (Integer i = 0; i < c->GetComponentCount(); ++i)
    if (auto* t = dynamic_cast<T*>(c->GetComponents(i))) r.push_back(t);
  return r;
}

bool InRegion(HWND w, int x, int y) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  const bool in = GetWindowRgn(w, rgn) != ERROR && PtInRegion(rgn, x, y);
  DeleteObject(rgn);
  return in;
}

}  // namespace

TEST(GridAuxWindows, ArrowsAreShapedToPointAtTheDropMark) {
  ShownGrid g;
  std::vector<TArrowWindow*> arrows = OwnedOf<TArrowWindow>(g.grid);
  ASSERT_EQ(arrows.size(), 4u);
  struct Case {
    TArrowDirection dir;
    POINT tip, stem, outside;
  } cases[] = {
      {arrUp, {5, 1}, {5, 8}, {1, 8}},     // tip at the top
      {arrDown, {5, 7}, {5, 1}, {1, 1}},   // tip at the bottom
      {arrLeft, {7, 5}, {1, 5}, {1, 9}},   // points to the right
      {arrRight, {1, 5}, {7, 5}, {7, 9}},  // points to the left
  };
  for (const Case& c : cases) {
    TArrowWindow* a = nullptr;
    for (TArrowWindow* x : arrows)
      if (x->GetDir() == c.dir) a = x;
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->GetVisible());
    EXPECT_EQ(a->GetColor(), TColor(clLime));
    HWND w = a->GetHandle();
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_POPUP);
    EXPECT_TRUE(InRegion(w, c.tip.x, c.tip.y)) << c.dir;
    EXPECT_TRUE(InRegion(w, c.stem.x, c.stem.y)) << c.dir;
    EXPECT_FALSE(InRegion(w, c.outside.x, c.outside.y)) << c.dir;
  }
  g.grid->SetArrowColor(clRed);
  for (TArrowWindow* a : arrows) EXPECT_EQ(a->GetColor(), TColor(clRed));
  EXPECT_EQ(g.grid->GetArrowColor(), TColor(clRed));
}

TEST(GridAuxWindows, FocusFrameRingsTheCellAndLeavesWhenTheCellScrollsAway) {
  ShownGrid g(6, 40);
  g.grid->SetColWidths(2, 80);
  g.grid->SetRowHeights(3, 20);
  g.grid->FocusCell(2, 3);
  const TRect cell = g.grid->CellRect(2, 3);
  ZevIror::FocusGrid = g.grid;
  g.grid->ShowFocusHelper(cell);
  std::vector<TGridFocusWindow*> fw = OwnedOf<TGridFocusWindow>(g.grid);
  ASSERT_EQ(fw.size(), 1u);
  HWND w = fw[0]->GetHandle();
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetWindowLongW(w, GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS), LONG(WS_POPUP | WS_DISABLED));
  EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_LAYERED);
  RECT wr;
  GetWindowRect(w, &wr);
  POINT p{cell.Left, cell.Top};
  ClientToScreen(g.h, &p);
  EXPECT_EQ(wr.left, p.x - 4);
  EXPECT_EQ(wr.top, p.y - 4);
  EXPECT_EQ(wr.right - wr.left, 89);
  EXPECT_EQ(wr.bottom - wr.top, 29);
  // The hole is exactly the cell: 4 pixels of ring left and top, 5 right and bottom.
  for (POINT in : {POINT{4, 4}, POINT{83, 23}, POINT{40, 12}}) EXPECT_FALSE(InRegion(w, in.x, in.y));
  for (POINT ring : {POINT{3, 3}, POINT{84, 24}, POINT{88, 28}, POINT{40, 2}}) EXPECT_TRUE(InRegion(w, ring.x, ring.y));

  // The form moves: the frame moves with the cell.
  RECT fr;
  GetWindowRect(g.form->GetHandle(), &fr);
  SetWindowPos(g.form->GetHandle(), nullptr, fr.left + 7, fr.top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  GetWindowRect(w, &wr);
  EXPECT_EQ(wr.left, p.x - 4 + 7);
  EXPECT_EQ(wr.top, p.y - 4 + 5);

  // The cell scrolls out of view: the next window movement hides the frame.
  g.grid->SetTopRow(20);
  SetWindowPos(g.form->GetHandle(), nullptr, fr.left, fr.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(ZevIror::FocusGrid, nullptr);
}

TEST(GridAuxWindows, AlphaMaskPremultipliesByTheMasksRed) {
  TBitmap mask, pic;
  for (TBitmap* b : {&mask, &pic}) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(2, 1);
  }
  auto* m = static_cast<Byte*>(mask.GetScanLine(0));
  m[2] = 255, m[5] = 128;  // red of each pixel
  auto* c = static_cast<Byte*>(pic.GetScanLine(0));
  for (int i = 0; i < 6; ++i) c[i] = Byte(i == 3 ? 1 : 200);  // pixel 2: blue 1, green and red 200
  TGridAlphaMask am;
  am.MergeMask(&mask, &pic, clRed);
  ASSERT_EQ(am.GetWidth(), 2);
  auto* d = static_cast<Byte*>(am.GetScanLine(0));
  EXPECT_EQ(std::vector<int>(d, d + 8), (std::vector<int>{200, 200, 200, 255, 1, 100, 100, 128}))
      << "1 * 128 / 255 rounds to 1, 200 * 128 / 255 = 100.39 to 100";

  // Refused: a mask smaller than the picture, or a picture that is not 24-bit.
  TGridAlphaMask before;
  before.Assign(&am);
  EXPECT_EQ(before.FOpacity, 255);
  mask.SetSize(1, 1);
  am.MergeMask(&mask, &pic, clRed);
  EXPECT_EQ(am.GetWidth(), 2);
  EXPECT_EQ(static_cast<Byte*>(am.GetScanLine(0))[5], 100);
  pic.SetPixelFormat(pf32bit);
  TGridAlphaMask fresh;
  fresh.MergeMask(&mask, &pic, clRed);
  EXPECT_EQ(fresh.GetWidth(), 0);
}

TEST(GridAuxWindows, KernelAndTrimming) {
  DarEza::TKernel k;
  DarEza::MakeGaussianKernel(k, 3.0, 255, 1);
  EXPECT_EQ(k.Size, 8) << "17 taps";
  double sum = 0;
  for (int i = -k.Size; i <= k.Size; ++i) sum += k.Weight(i);
  EXPECT_NEAR(sum, 1.0, 1e-12);
  DarEza::MakeGaussianKernel(k, 0.01, 255, 1);
  EXPECT_EQ(k.Size, 1) << "never fewer than 3 taps";
  struct Case {
    double x;
    int r;
  } cases[] = {{255.0, 255}, {254.9, 254}, {300, 255}, {-0.5, 0}, {0.0, 0}, {12.7, 12}};
  for (const Case& c : cases) EXPECT_EQ(DarEza::TrimReal(0, 255, c.x), c.r) << c.x;
  EXPECT_EQ(DarEza::TrimInt(0, 9, -3), 0);
  EXPECT_EQ(DarEza::TrimInt(0, 9, 12), 9);
  EXPECT_EQ(DarEza::TrimInt(0, 9, 4), 4);
}

TEST(GridAuxWindows, BlurComputesTheEdgesAndRepeatsLine15Inside) {
  TBitmap wrong;
  wrong.SetPixelFormat(pf32bit);
  wrong.SetSize(4, 4);
  EXPECT_EQ(MessageOf<Exception>([&] { DarEza::GBlur(&wrong, 3.0); }), L"Blur only works for 24-bit bitmaps");

  auto dot = [](TBitmap& b, int size, int at) {
    b.SetPixelFormat(pf24bit);
    b.SetSize(size, size);
    b.GetCanvas()->GetBrush()->SetColor(clBlack);
    b.GetCanvas()->FillRect(TRect(0, 0, size, size));
    memset(static_cast<Byte*>(b.GetScanLine(at)) + at * 3, 255, 3);
  };
  auto red = [](TBitmap& b, int x, int y) { return static_cast<Byte*>(b.GetScanLine(y))[x * 3 + 2]; };
  // Smaller than 42: blurred whole and evenly.
  TBitmap small;
  dot(small, 30, 20);
  DarEza::GBlur(&small, 3.0);
  EXPECT_GT(red(small, 20, 20), 0);
  EXPECT_LT(red(small, 20, 20), 255);
  EXPECT_EQ(red(small, 18, 20), red(small, 22, 20));
  EXPECT_EQ(red(small, 20, 18), red(small, 20, 22));
  // Larger: an inside row is row 15, so a dot in the middle is gone.
  TBitmap large;
  dot(large, 60, 30);
  DarEza::GBlur(&large, 3.0);
  for (int x = 0; x < 60; x += 7) EXPECT_EQ(red(large, x, 30), red(large, x, 15));
  EXPECT_EQ(red(large, 30, 30), 0);

  // The frame's ring: white at the pen, black outside and in the hole.
  TBitmap ring;
  DarEza::DrawRoundRect(&ring, 89, 29, 4, 5, 0);
  EXPECT_EQ(red(ring, 44, 4), 255);
  EXPECT_EQ(red(ring, 0, 0), 0);
  EXPECT_EQ(red(ring, 44, 14), 0);
}
