// Painting one page of 40 rows x 12 columns of a string grid into a memory
// bitmap, for a grid of 1,000 rows and one of 1,000,000 rows, beside
// DrawTextW drawing the same 480 texts into the same cells in the same run.
// The page's cost must not grow with the row count.
//   bench_stringgrid_paint.exe [rounds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/page_paint.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

using namespace PagePaint;

namespace {

constexpr int kColWidth = 64, kRowHeight = 24, kLine = 1;
constexpr int kWidth = kCols * (kColWidth + kLine), kHeight = kPageRows * (kRowHeight + kLine);

std::wstring Text(int r, int, int c) { return L"R" + std::to_wstring(r) + L" C" + std::to_wstring(c); }

TPageGrid<TStringGrid> MakeGrid(TForm* form, int rows) {
  return MakePageGrid<TStringGrid>(form, rows, kWidth, kHeight, Text);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv);
  TForm* form = MakePageForm(kWidth, kHeight);

  TPageBitmap page(kWidth, kHeight);
  HDC dc = page.DC;

  const auto small = MakeGrid(form, 1000), large = MakeGrid(form, 1000000);
  const std::vector<std::wstring> texts = PageTexts(large);
  HFONT font = small.grid->GetFont()->GetHandle();

  double bestSmall = 1e9, bestLarge = 1e9, bestText = 1e9;
  for (int i = 0; i < rounds; ++i) {
    bestSmall = std::min(bestSmall, PaintGrid(small.grid, dc));
    bestLarge = std::min(bestLarge, PaintGrid(large.grid, dc));
    bestText = std::min(bestText, PaintTexts(texts, dc, font, [](int r, int c) {
                          return RECT{c * (kColWidth + kLine) + 2, r * (kRowHeight + kLine) + 2,
                                      c * (kColWidth + kLine) + kColWidth, r * (kRowHeight + kLine) + kRowHeight};
                        }));
  }
  std::printf("one page of %d x %d cells, best of %d rounds of %d paints\n", kPageRows, kCols, rounds,
              kPaintsPerRound);
  std::printf("TStringGrid, 1,000 rows:      %8.3f ms\n", bestSmall);
  std::printf("TStringGrid, 1,000,000 rows:  %8.3f ms\n", bestLarge);
  std::printf("DrawTextW, the same texts:    %8.3f ms\n", bestText);
  std::printf("ratio grid (1,000,000 rows) / DrawTextW:   %6.2f\n", bestLarge / bestText);
  std::printf("ratio 1,000,000 rows / 1,000 rows:         %6.2f (at most 1.2)\n", bestLarge / bestSmall);

  delete form;
  return 0;
}
