// Reading the shown cells of a large filtered grid: 1,000,000 rows of 8
// columns with nine rows in ten filtered out, the shown rows read through
// Cells by real row (as an application totals or exports them), beside
// reading the same rows' cells from the same grid before it was filtered,
// in the same process: the difference is what the hidden rows cost a read.
// For the record also the first rows of the unfiltered grid, as many: its
// rows lie together in memory, where the rows the filter kept are spread
// over the whole storage.
// The reads are sampled in turns; the figure is the median of the samples'
// ratios.
//   bench_grid_filtered_read.exe [samples] [rows]
#include <cstdio>
#include <memory>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridFilter.h"
#include "grid/model/ZevIror.h"

namespace {

using namespace GridSortBench;

constexpr int kCols = 8;

// Reads every cell of the real rows Rows; answers the total length read.
size_t ReadRows(TZorOdudazEviv* g, const std::vector<Integer>& Rows) {
  size_t check = 0;
  for (Integer r : Rows)
    for (int c = 0; c < kCols; ++c) check += g->GetCells(c, r).size();
  return check;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argc, argv, 1000000);
  const int rounds = args.rounds, rows = args.rows;

  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(kCols);
  g->SetRowCount(rows + 1);
  // Texts short enough for the string's own buffer: the bench weighs the
  // row mapping, not the heap.
  for (int r = 0; r < rows; ++r) {
    g->SetCells(0, r + 1, std::to_wstring(r % 10));
    for (int c = 1; c < kCols; ++c) g->SetCells(c, r + 1, std::to_wstring((r * 7 + c) % 9973));
  }
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 0;
  f->Condition = L"0";

  // The rows the filter keeps (real indexes) and as many first rows.
  std::vector<Integer> keptRows, firstRows;
  for (int r = 0; r < rows; ++r)
    if (r % 10 == 0) keptRows.push_back(r + 1);
  for (size_t k = 1; k <= keptRows.size(); ++k) firstRows.push_back(Integer(k));

  BenchSample::Series read, firstRead;
  size_t plainCheck = 0, filteredCheck = 0;
  bool sameRows = true;
  for (int k = 0; k < rounds; ++k) {
    const double plain = BenchSample::Sample([&] { return BenchSample::Time([&] { plainCheck = ReadRows(g.get(), keptRows); }); });
    const double first = BenchSample::Sample([&] { return BenchSample::Time([&] { ReadRows(g.get(), firstRows); }); });

    g->SetFilterActive(true);
    std::vector<Integer> shown;
    for (Integer d = 1; d < g->GetRowCount(); ++d) shown.push_back(g->RealRowIndex(d));
    sameRows = sameRows && shown == keptRows;
    const double filtered =
        BenchSample::Sample([&] { return BenchSample::Time([&] { filteredCheck = ReadRows(g.get(), shown); }); });
    g->SetFilterActive(false);
    read.base.push_back(plain);
    read.subject.push_back(filtered);
    firstRead.base.push_back(first);
    firstRead.subject.push_back(filtered);
  }
  const double ratio = read.Ratio();
  std::printf("rows %d, %d columns, %zu shown after the filter, median of %d samples\n", rows, kCols, keptRows.size(),
              rounds);
  std::printf("Cells over the shown rows: filtered grid %.3f s, the same rows unfiltered %.3f s\n", read.Subject(),
              read.Base());
  BenchGoal::Print("filtered against unfiltered", ratio, 1.5);
  std::printf("as many first rows of the unfiltered grid %.3f s (filtered grid %.2fx)\n", firstRead.Base(),
              firstRead.Ratio());
  if (!sameRows) std::printf("the filter kept other rows than every tenth\n");
  if (plainCheck != filteredCheck) std::printf("read %zu characters unfiltered, %zu filtered\n", plainCheck, filteredCheck);
  return sameRows && plainCheck == filteredCheck ? 0 : 1;
}
