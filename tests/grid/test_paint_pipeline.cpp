// The base painting pipeline: grid lines, merged blocks, hover, active-row
// and selection colours, painted into a memory bitmap.
#include "grid_paint_util.h"

using namespace GridPaintTest;

namespace {

TEST(PaintPipeline, Smoke) {
  TGridOnForm f;
  f.Grid->SetCells(1, 1, L"Hello");
  const TDib& d = f.Paint();
  const TRect c = f.Cell(1, 1);
  printf("cell %ld %ld %ld %ld\n", c.Left, c.Top, c.Right, c.Bottom);
  for (int y = c.Top - 1; y <= c.Bottom; ++y) {
    for (int x = c.Left - 1; x <= c.Left + 30; ++x) printf("%06X ", unsigned(d.At(x, y)) & 0xFFFFFF);
    printf("\n");
  }
}

}  // namespace
