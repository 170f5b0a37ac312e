// What recording a cell-format cut for undo costs: a selection of cells
// with a colour each (and no graphic) cut with the grid's format on the
// clipboard, with an undo history against the same cut without one, in the
// same process. The recording reads every cell before and after the cut;
// a cell without a graphic must cost it nothing more than its text and
// format. A second figure, for what a graphic costs: the same with a check
// box in every cell, whose copy the history keeps.
//   bench_grid_cut_undo.exe [samples] [rows]
#include <cstdio>
#include <memory>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"

namespace {

constexpr int kCols = 4;

class TCase {
 public:
  TCase(int Rows, bool Graphics) : rows(Rows), graphics(Graphics), g(new TZorOdudazEviv(nullptr)), undo(new TZevIrorUndoRedo(nullptr)) {
    g->SetColCount(kCols + 1);
    g->SetRowCount(rows + 1);
    g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
    g->GetNavigation()->AllowFmtClipboard = true;
  }
  ~TCase() { g->SetUndoRedo(nullptr); }

  // One cut of every cell, timed; Recorded: with the undo history.
  double Cut(bool Recorded) {
    return BenchSample::Sample([&] {
      Fill();
      g->SetUndoRedo(Recorded ? undo.get() : nullptr);
      g->SetSelection(TGridRect{1, 1, kCols, rows});
      const double t = BenchSample::Time([&] { g->CutSelectionToClipboard(); });
      g->SetUndoRedo(nullptr);
      undo->Reset();
      return t;
    });
  }

  const int rows;
  const bool graphics;
  BenchSample::Series series;  // base: the cut without history; subject: with

 private:
  void Fill() {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        g->SetCells(c, r, L"cell " + std::to_wstring(r));
        g->GetCellProperties(c, r)->FBrushColor = clYellow;
        if (graphics) g->AddCheckBox(c, r, r % 2 == 0, false);
      }
  }
  std::unique_ptr<TZorOdudazEviv> g;
  std::unique_ptr<TZevIrorUndoRedo> undo;
};

}  // namespace

int main(int argc, char** argv) {
  const GridSortBench::Args args(argc, argv, 20000);
  TCase plain(args.rows, false), checks(args.rows, true);
  for (int k = 0; k < args.rounds; ++k)
    for (TCase* c : {&plain, &checks}) {
      c->series.base.push_back(c->Cut(false));
      c->series.subject.push_back(c->Cut(true));
    }
  for (const TCase* c : {&plain, &checks})
    std::printf("%d cells%s: cut %.4f s with undo, %.4f s without, median of %d samples\n", c->rows * kCols,
                c->graphics ? " with check boxes" : "", c->series.Subject(), c->series.Base(), args.rounds);
  BenchGoal::Print("cut of cells without graphics, with undo against without", plain.series.Ratio(), 1.1);
  BenchGoal::Print("cut of cells with check boxes, with undo against without", checks.series.Ratio(), 1.5);
  return 0;
}
