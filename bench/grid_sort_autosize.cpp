// Sizing one column of 100,000 rows of the library grid to its texts,
// beside DrawTextW measuring the same texts once each in the grid's font, in
// the same process. The best of several rounds counts.
//   bench_grid_sort_autosize.exe [rounds] [rows]
#include <cstdio>
#include <memory>

#include "bench/grid_sort_bench.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

using namespace GridSortBench;

int main(int argc, char** argv) {
  const Args args(argc, argv, 100000);
  const int rounds = args.rounds, rows = args.rows;
  const std::vector<std::wstring> texts = ParameterTexts(rows);

  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetBounds(0, 0, 600, 400);
  auto* g = new TZorOdudazEviv(form.get());
  g->SetParent(form.get());
  g->SetBounds(0, 0, 580, 380);
  g->SetColCount(3);
  g->SetRowCount(rows + 1);
  for (int r = 0; r < rows; ++r) g->SetCells(1, r + 1, texts[size_t(r)]);
  g->HandleNeeded();

  // The baseline measures with the grid's font in a DC of its own.
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW lf{};
  GetObjectW(g->GetFont()->GetHandle(), sizeof(lf), &lf);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);

  double base = 1e9, grid = 1e9;
  Integer widest = 0, width = 0;
  for (int k = 0; k < rounds; ++k) {
    const auto t0 = Clock::now();
    widest = 0;
    for (const std::wstring& s : texts) {
      RECT r{0, 0, 65535, 0};
      DrawTextW(dc, s.c_str(), Integer(s.size()), &r, DT_CALCRECT | DT_NOPREFIX);
      widest = std::max<Integer>(widest, r.right - r.left);
    }
    base = std::min(base, Seconds(t0, Clock::now()));
    g->SetColWidths(1, 10);
    const auto t1 = Clock::now();
    g->AutoSizeCol(1);
    grid = std::min(grid, Seconds(t1, Clock::now()));
    width = g->GetColWidths(1);
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  std::printf("rows %d, best of %d rounds\n", rows, rounds);
  std::printf("grid AutoSizeCol %.3f s, DrawTextW %.3f s, ratio %.2f\n", grid, base, grid / base);
  const bool fits = width >= widest;
  if (!fits) std::printf("the column (%d) is narrower than the widest text (%d)\n", width, widest);
  return fits ? 0 : 1;
}
