// Undoing a paste under a filter: a block of changed cells pasted into one
// column of the last rows of a grid, one row in twenty, then a filter that
// hides nine rows in ten (most pasted rows among them), then one undo of
// the paste, which writes most of its cells into hidden rows far down the
// hidden-row store. The undo against the filter's own run in the same
// process, at 100,000 and 300,000 rows; the growth is the ratio of the two
// sizes' undo medians. The filter and the undo are sampled in turns; the
// median of the samples' ratios counts.
//   bench_grid_undo_filtered.exe [samples] [rows of the larger grid]
#include <cstdio>
#include <memory>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"

namespace {

struct Result {
  BenchSample::Series series;  // base: the filter; subject: the undo
  bool restored = true;
};

Result Run(int rounds, int rows) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(2);
  g->SetRowCount(rows + 1);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  for (int r = 0; r < rows; ++r) {
    g->SetCells(0, r + 1, std::to_wstring(r % 10));
    g->SetCells(1, r + 1, L"old " + std::to_wstring(r));
  }
  std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
  g->SetUndoRedo(undo.get());
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 0;
  f->Condition = L"0";

  const int pasted = rows / 20;
  std::wstring block;
  for (int i = 0; i < pasted; ++i) block += L"new " + std::to_wstring(i) + L"\r\n";

  Result result;
  auto paste = [&] {
    Integer cols = 0, lines = 0;
    g->PasteText(1, rows - pasted + 1, block.c_str(), cols, lines);
  };
  for (int k = 0; k < rounds; ++k) {
    result.series.base.push_back(BenchSample::Sample([&] {
      const double t = BenchSample::Time([&] { g->SetFilterActive(true); });
      g->SetFilterActive(false);
      return t;
    }));
    result.series.subject.push_back(BenchSample::Sample([&] {
      paste();
      g->SetFilterActive(true);
      const double t = BenchSample::Time([&] { undo->Undo(); });
      g->SetFilterActive(false);
      undo->Reset();
      return t;
    }));
  }
  for (int r = 0; r < rows && result.restored; ++r)
    result.restored = g->GetCells(1, r + 1) == L"old " + std::to_wstring(r);
  g->SetUndoRedo(nullptr);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const GridSortBench::Args args(argc, argv, 300000);
  const int large = args.rows, small = std::max(10, large / 3);
  const Result a = Run(args.rounds, small), b = Run(args.rounds, large);
  bool ok = true;
  for (const auto& [rows, r] : {std::pair{small, &a}, std::pair{large, &b}}) {
    std::printf("%d rows, %d pasted cells: undo %.4f s, filter %.4f s, median of %d samples\n", rows, rows / 20,
                r->series.Subject(), r->series.Base(), args.rounds);
    const std::string what = "undo against the filter at " + std::to_string(rows) + " rows";
    BenchGoal::Print(what.c_str(), r->series.Ratio(), 1.0);
    if (!r->restored) std::printf("the undo left cells other than they were before the paste\n");
    ok = ok && r->restored;
  }
  BenchGoal::Print("undo growth for three times the rows", b.series.Subject() / a.series.Subject(), 3.5);
  return ok ? 0 : 1;
}
