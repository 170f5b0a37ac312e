// Grouping a grid by a column (Group: a header row per run of equal values,
// the rows beneath it made its node), at 10,000 and 100,000 rows, beside a
// sort of the same column on the same grid in the same process. Groups of
// about ten rows, as a parameter table grouped by its unit or channel has.
// Each repetition fills a fresh grid; only the sort and the grouping are
// timed. The sizes are sampled in turns, a sample repeating its size until
// the groupings have run long enough; the figures are the samples' medians.
// Then 50,000 records grouped with and without a merged block across the
// grouped column (a banner over one record), in turns.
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

// A fresh grid of rows records in groups of about ten rows.
std::unique_ptr<TZorOdudazEviv> Records(int rows) {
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
  return g;
}

// One repetition: a fresh grid, its column sorted, then grouped.
Times Run(int rows) {
  std::unique_ptr<TZorOdudazEviv> g = Records(rows);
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

// Grouping with a merged block against grouping without one: the median of
// the samples' ratios, each sample a grid of each kind in turns.
double BlockAgainstNone(int rows, int rounds, double& plain, double& block) {
  BenchSample::Series s;
  for (int k = 0; k < rounds; ++k)
    for (const bool withBlock : {false, true}) {
      const double t = BenchSample::Sample([&] {
        std::unique_ptr<TZorOdudazEviv> g = Records(rows);
        // A banner over a record in the middle, across the grouped column.
        if (withBlock) g->MergeCells(0, rows / 2, 4, 1);
        const double seconds = BenchSample::Time([&] { g->Group(1); });
        g->UnGroup();
        if (withBlock && g->GetMergeCount() != 1) std::printf("ungrouping did not give the block back\n");
        return seconds;
      });
      (withBlock ? s.subject : s.base).push_back(t);
    }
  plain = s.Base();
  block = s.Subject();
  return s.Ratio();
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
  double plain = 0, block = 0;
  const double withBlock = BlockAgainstNone(50000, args.rounds, plain, block);
  std::printf("50000 records: Group %.4f s, with a merged block across the grouped column %.4f s\n", plain, block);
  BenchGoal::Print("Group with a merged block against Group without", withBlock, 1.05);
  // A header row per group: the grid grew by the number of groups.
  const bool grouped = shown > large + 1;
  if (!grouped) std::printf("the grid was not grouped (%d rows)\n", shown);
  return grouped ? 0 : 1;
}
