// Undoing a paste under a filter: a block of changed cells pasted into one
// column of the last rows of a grid, one row in twenty, then a filter that
// hides nine rows in ten (most pasted rows among them), then one undo of
// the paste, which writes most of its cells into hidden rows far down the
// hidden-row store. The undo against the filter's own run in the same
// process, at 100,000 and 300,000 rows; the growth is the undo's at the
// larger size against the smaller. Filter and undo, and the two sizes, are
// sampled in turns; the median of the samples' ratios counts.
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

// One grid with its history and the block pasted into it.
class TCase {
 public:
  explicit TCase(int Rows) : rows(Rows), pasted(Rows / 20), g(new TZorOdudazEviv(nullptr)), undo(new TZevIrorUndoRedo(nullptr)) {
    g->SetColCount(2);
    g->SetRowCount(rows + 1);
    g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
    for (int r = 0; r < rows; ++r) {
      g->SetCells(0, r + 1, std::to_wstring(r % 10));
      g->SetCells(1, r + 1, L"old " + std::to_wstring(r));
    }
    g->SetUndoRedo(undo.get());
    TFilterData* f = g->GetFilter()->Add();
    f->Column = 0;
    f->Condition = L"0";
    for (int i = 0; i < pasted; ++i) block += L"new " + std::to_wstring(i) + L"\r\n";
  }
  ~TCase() { g->SetUndoRedo(nullptr); }

  double Filter() {
    return BenchSample::Sample([&] {
      const double t = BenchSample::Time([&] { g->SetFilterActive(true); });
      g->SetFilterActive(false);
      return t;
    });
  }
  double Undo() {
    return BenchSample::Sample([&] {
      Integer cols = 0, lines = 0;
      g->PasteText(1, rows - pasted + 1, block.c_str(), cols, lines);
      g->SetFilterActive(true);
      const double t = BenchSample::Time([&] { undo->Undo(); });
      g->SetFilterActive(false);
      undo->Reset();
      return t;
    });
  }
  bool Restored() const {
    for (int r = 0; r < rows; ++r)
      if (g->GetCells(1, r + 1) != L"old " + std::to_wstring(r)) return false;
    return true;
  }

  const int rows, pasted;
  BenchSample::Series series;  // base: the filter; subject: the undo

 private:
  std::unique_ptr<TZorOdudazEviv> g;
  std::unique_ptr<TZevIrorUndoRedo> undo;
  std::wstring block;
};

}  // namespace

int main(int argc, char** argv) {
  const GridSortBench::Args args(argc, argv, 300000);
  TCase small(std::max(10, args.rows / 3)), large(args.rows);
  // Both sizes in each round, so that a spell of load on the machine falls
  // on both sides of the growth too.
  BenchSample::Series growth;
  for (int k = 0; k < args.rounds; ++k)
    for (TCase* c : {&small, &large}) {
      c->series.base.push_back(c->Filter());
      c->series.subject.push_back(c->Undo());
      (c == &small ? growth.base : growth.subject).push_back(c->series.subject.back());
    }
  bool ok = true;
  for (const TCase* c : {&small, &large}) {
    std::printf("%d rows, %d pasted cells: undo %.4f s, filter %.4f s, median of %d samples\n", c->rows, c->pasted,
                c->series.Subject(), c->series.Base(), args.rounds);
    const std::string what = "undo against the filter at " + std::to_string(c->rows) + " rows";
    BenchGoal::Print(what.c_str(), c->series.Ratio(), 1.0);
    if (!c->Restored()) std::printf("the undo left cells other than they were before the paste\n");
    ok = ok && c->Restored();
  }
  BenchGoal::Print("undo growth for three times the rows", growth.Ratio(), 3.5);
  return ok ? 0 : 1;
}
