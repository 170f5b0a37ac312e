// Grouping a grid by a column (Group: a header row per run of equal values,
// the rows beneath it made its node), at 10,000 and 100,000 rows, beside a
// sort of the same column on the same grid in the same process. Groups of
// about ten rows, as a parameter table grouped by its unit or channel has.
// Each round fills a fresh grid; only the sort and the grouping are timed.
//   bench_grid_group.exe [rounds] [rows of the larger grid]
#include <cstdio>
#include <memory>

#include "bench/bench_goal.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

using namespace GridSortBench;

struct Times {
  double sort = 1e9, group = 1e9;
  Integer shown = 0;
};

void Run(int rows, Times& best) {
  const std::vector<std::wstring> texts = ParameterTexts(rows);
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(4);
  g->SetRowCount(rows + 1);
  const int groups = std::max(1, rows / 10);
  for (int r = 0; r < rows; ++r) {
    g->SetCells(1, r + 1, L"Group " + std::to_wstring((r * 7919) % groups));
    g->SetCells(2, r + 1, texts[size_t(r)]);
    g->SetCells(3, r + 1, std::to_wstring(r));
  }
  auto t0 = Clock::now();
  g->Sort(1, sdAscending);
  best.sort = std::min(best.sort, Seconds(t0, Clock::now()));
  t0 = Clock::now();
  g->Group(1);
  best.group = std::min(best.group, Seconds(t0, Clock::now()));
  best.shown = g->GetRowCount();
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argc, argv, 100000);
  const int large = args.rows, small = std::max(10, large / 10);
  Times s, l, warm;
  Run(100, warm);  // the first grouping of the process pays for what is made once
  for (int k = 0; k < args.rounds; ++k) {
    Run(small, s);
    Run(large, l);
  }
  const double growth = l.group / s.group, againstSort = l.group / l.sort;
  std::printf("groups of about ten rows, best of %d rounds\n", args.rounds);
  std::printf("%7d rows: Group %.3f s, sort of the column %.3f s\n", small, s.group, s.sort);
  std::printf("%7d rows: Group %.3f s, sort of the column %.3f s\n", large, l.group, l.sort);
  BenchGoal::Print("growth of Group for ten times the rows", growth, 12);
  std::printf("(the sort alone grows %.1fx: Group sorts the column first)\n", l.sort / s.sort);
  BenchGoal::Print("Group against the sort of the column, larger grid", againstSort, 3);
  // A header row per group: the grid grew by the number of groups.
  const bool grouped = l.shown > large + 1;
  if (!grouped) std::printf("the grid was not grouped (%d rows)\n", l.shown);
  return grouped ? 0 : 1;
}
