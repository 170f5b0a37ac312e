// Grouping a grid by a column (Group: a header row per run of equal values,
// the rows beneath it made its node), at 10,000 and 100,000 rows, beside a
// sort of the same column on the same grid in the same process. Groups of
// about ten rows, as a parameter table grouped by its unit or channel has.
// Each repetition fills a fresh grid; only the sort and the grouping are
// timed. The sizes are sampled in turns, a sample repeating its size until
// the groupings have run long enough; the figures are the samples' medians.
//   bench_grid_group.exe [samples] [rows of the larger grid]
#include <cstdio>
#include <memory>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

using namespace GridSortBench;

struct Times {
  double sort = 0, group = 0;
  Integer shown = 0;
};

// One repetition: a fresh grid, its column sorted, then grouped.
Times Run(int rows) {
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
  Times t;
  t.sort = BenchSample::Time([&] { g->Sort(1, sdAscending); });
  t.group = BenchSample::Time([&] { g->Group(1); });
  t.shown = g->GetRowCount();
  return t;
}

// One sample: repetitions until the groupings add up to the sample time;
// the times per repetition.
Times Sample(int rows) {
  Times sum;
  int reps = 0;
  do {
    const Times t = Run(rows);
    sum.sort += t.sort;
    sum.group += t.group;
    sum.shown = t.shown;
    ++reps;
  } while (sum.group < BenchSample::kMinSampleSeconds);
  return {sum.sort / reps, sum.group / reps, sum.shown};
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argc, argv, 100000);
  const int large = args.rows, small = std::max(10, large / 10);
  Run(100);  // the first grouping of the process pays for what is made once
  std::vector<double> sortSmall, groupSmall, sortLarge, groupLarge, againstSort;
  Integer shown = 0;
  for (int k = 0; k < args.rounds; ++k) {
    const Times s = Sample(small), l = Sample(large);
    sortSmall.push_back(s.sort);
    groupSmall.push_back(s.group);
    sortLarge.push_back(l.sort);
    groupLarge.push_back(l.group);
    againstSort.push_back(l.group / l.sort);
    shown = l.shown;
  }
  using BenchSample::Median;
  const double growth = Median(groupLarge) / Median(groupSmall);
  std::printf("groups of about ten rows, median of %d samples\n", args.rounds);
  std::printf("%7d rows: Group %.4f s, sort of the column %.4f s\n", small, Median(groupSmall), Median(sortSmall));
  std::printf("%7d rows: Group %.4f s, sort of the column %.4f s\n", large, Median(groupLarge), Median(sortLarge));
  BenchGoal::Print("growth of Group for ten times the rows", growth, 12);
  std::printf("(the sort alone grows %.1fx: Group sorts the column first)\n", Median(sortLarge) / Median(sortSmall));
  BenchGoal::Print("Group against the sort of the column, larger grid", Median(againstSort), 3);
  // A header row per group: the grid grew by the number of groups.
  const bool grouped = shown > large + 1;
  if (!grouped) std::printf("the grid was not grouped (%d rows)\n", shown);
  return grouped ? 0 : 1;
}
