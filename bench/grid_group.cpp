// Grouping a grid by a column (Group: a header row per run of equal values,
// the rows beneath it made its node), at 10,000 and 100,000 rows, beside a
// sort of the same column on the same grid in the same process. Groups of
// about ten rows, as a parameter table grouped by its unit or channel has.
// Each repetition fills a fresh grid; only the sort and the grouping are
// timed. The sizes are sampled in turns, a sample repeating its size until
// the groupings have run long enough; the figures are the samples' medians.
// Then 50,000 records grouped with and without a merged block across the
// grouped column (a banner over one record), in turns.
// First of all, Group of the larger grid by a hundred values, unsorted,
// against a plain loop of the same work on the same texts in the same
// process: the column's std::stable_sort and a header row inserted above
// each run of equal values, in turns (and the same with equal values
// ordered by the next columns, as Group's sort orders them); the first
// round (the first grouping of the process) beside the median, and the
// cell pool's objects Group leaves made.
//   bench_grid_group.exe [samples] [rows of the larger grid] [group]
// (with "group" only grids of the larger size are made and grouped, by a
// hundred values, one a sample; with "build" only made: for a profiler)
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/CellPool.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

using namespace GridSortBench;

struct Times {
  double sort = 0, group = 0;
  Integer shown = 0;
};

// A fresh grid of rows records in groups of about ten rows (or in the
// number of groups given).
std::unique_ptr<TZorOdudazEviv> Records(int rows, int groups = 0) {
  const std::vector<std::wstring> texts = ParameterTexts(rows);
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(4);
  g->SetRowCount(rows + 1);
  if (groups <= 0) groups = std::max(1, rows / 10);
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

// The records of Records(rows) as a plain table: a row a vector of texts.
using TTable = std::vector<std::vector<std::wstring>>;
TTable PlainRecords(int rows, int groups) {
  std::unique_ptr<TZorOdudazEviv> g = Records(rows, groups);
  TTable t(size_t(rows) + 1);
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c < 4; ++c) t[size_t(r)].push_back(g->GetCells(c, r));
  return t;
}

// The plain loop of Group's work: the records (below the heading row)
// ordered by the column's std::stable_sort, then a header row holding the
// value inserted above each run of equal values, walking down the table.
// Full: equal values ordered by the columns after it, as Group's sort takes
// them (SortSettings.Full, on by default).
void PlainGroup(TTable& t, int col, bool Full) {
  using TRow = std::vector<std::wstring>;
  if (Full)
    std::stable_sort(t.begin() + 1, t.end(), [col](const TRow& a, const TRow& b) {
      for (size_t c = size_t(col); c < a.size(); ++c)
        if (a[c] != b[c]) return a[c] < b[c];
      return false;
    });
  else
    std::stable_sort(t.begin() + 1, t.end(), [col](const TRow& a, const TRow& b) { return a[size_t(col)] < b[size_t(col)]; });
  const std::wstring* last = nullptr;
  for (size_t r = 1; r < t.size(); ++r) {
    if (last && t[r][size_t(col)] == *last) continue;
    TRow header(4);
    header[1] = t[r][size_t(col)];
    t.insert(t.begin() + std::ptrdiff_t(r), std::move(header));
    last = &t[++r][size_t(col)];
  }
}

// Group of a fresh unsorted grid against the plain loop on a fresh table,
// the column's sort alone (s) and with equal values ordered by the next
// columns (full), in turns; each sample repeats its side to the least time.
struct TAgainstPlain {
  BenchSample::Series s, full;
  std::size_t made = 0;  // the cell pool's objects one Group left made
  Integer shown = 0;
};
TAgainstPlain GroupAgainstPlain(int rows, int groups, int rounds) {
  TAgainstPlain a;
  auto plain = [&](bool Full) {
    return BenchSample::Sample([&] {
      TTable t = PlainRecords(rows, groups);
      return BenchSample::Time([&] { PlainGroup(t, 1, Full); });
    });
  };
  for (int k = 0; k < rounds; ++k) {
    a.s.base.push_back(plain(false));
    const double group = BenchSample::Sample([&] {
      std::unique_ptr<TZorOdudazEviv> g = Records(rows, groups);
      const std::size_t before = CellPool::LiveCount();
      const double t = BenchSample::Time([&] { g->Group(1); });
      a.made = CellPool::LiveCount() - before;
      a.shown = g->GetRowCount();
      return t;
    });
    a.s.subject.push_back(group);
    a.full.subject.push_back(group);
    a.full.base.push_back(plain(true));
  }
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argc, argv, 100000);
  const int large = args.rows, small = std::max(10, large / 10);
  if (argc > 3 && (std::string(argv[3]) == "group" || std::string(argv[3]) == "build")) {
    std::vector<std::unique_ptr<TZorOdudazEviv>> grids;
    for (int k = 0; k < args.rounds; ++k) grids.push_back(Records(large, 100));
    if (std::string(argv[3]) == "group")
      for (auto& g : grids) std::printf("Group %.4f s\n", BenchSample::Time([&] { g->Group(1); }));
    for (auto& g : grids) g.release();  // left to the process's end
    return 0;
  }
  {
    // A hundred values, as a parameter table grouped by its device has.
    const int groups = 100;
    const TAgainstPlain a = GroupAgainstPlain(large, groups, args.rounds);
    std::printf("%d records in %d groups, unsorted: Group %.4f s, the plain loop %.4f s; first round %.4f s, %.4f s\n",
                large, groups, a.s.Subject(), a.s.Base(), a.s.subject.front(), a.s.base.front());
    std::printf("Group against the plain loop: %.2f x (goal 1.50 x or less: %s); first round %.2f x\n", a.s.Ratio(),
                a.s.Ratio() <= 1.5 ? "met" : "MISSED", a.s.subject.front() / a.s.base.front());
    std::printf("the plain loop ordering equal values by the next columns, as Group's sort does: %.4f s; Group against "
                "it: %.2f x; first round %.2f x\n",
                a.full.Base(), a.full.Ratio(), a.full.subject.front() / a.full.base.front());
    std::printf("cell pool objects one Group left made: %zu (%d records, %d headers)\n", a.made, large, groups);
    if (a.shown != large + groups + 1) std::printf("Group left %d rows, not %d\n", a.shown, large + groups + 1);
  }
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
