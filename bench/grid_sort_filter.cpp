// Filtering 1,000,000 rows of the library grid with one condition, beside a
// plain loop that runs the same test (the condition language on the same
// texts) and collects the failing rows, in the same process; also the
// grid's test alone, without taking the rows out. The sides are sampled in
// turns; the median of the samples' ratios counts.
//   bench_grid_sort_filter.exe [samples] [rows]
#include <cstdio>
#include <memory>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridFilter.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorFilter.h"

namespace {

using namespace GridSortBench;

const wchar_t* const kCondition = L"*5*";

}  // namespace

int main(int argc, char** argv) {
  const Args args(argc, argv, 1000000);
  const int rounds = args.rounds, rows = args.rows;
  const std::vector<std::wstring> texts = ParameterTexts(rows);

  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(3);
  g->SetRowCount(rows + 1);
  for (int r = 0; r < rows; ++r) {
    g->SetCells(0, r + 1, std::to_wstring(r));
    g->SetCells(1, r + 1, texts[size_t(r)]);
    g->SetCells(2, r + 1, std::to_wstring(r % 97));
  }
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 1;
  f->Condition = kCondition;

  BenchSample::Series filter, test;
  size_t failing = 0;
  Integer shown = 0;
  for (int k = 0; k < rounds; ++k) {
    const double base = BenchSample::Sample([&] {
      return BenchSample::Time([&] {
        std::vector<int> out;
        for (int r = 0; r < rows; ++r)
          if (!ZezOdor::MatchStrEx(kCondition, texts[size_t(r)], true)) out.push_back(r);
        failing = out.size();
      });
    });
    filter.base.push_back(base);
    test.base.push_back(base);

    // The grid's test alone, without taking the rows out.
    test.subject.push_back(BenchSample::Sample([&] {
      size_t failingTest = 0;
      const double t = BenchSample::Time([&] {
        for (Integer r = 1; r <= rows; ++r) failingTest += g->MatchFilter(r) ? 0 : 1;
      });
      if (failingTest != failing) std::printf("the grid's test fails %zu rows, the loop %zu\n", failingTest, failing);
      return t;
    }));

    filter.subject.push_back(BenchSample::Sample([&] {
      const double t = BenchSample::Time([&] { g->SetFilterActive(true); });
      shown = g->GetRowCount() - 1;
      g->SetFilterActive(false);
      return t;
    }));
  }
  std::printf("rows %d, condition %ls, median of %d samples\n", rows, kCondition, rounds);
  std::printf("grid (test and hide) %.3f s, plain loop %.3f s, ratio %.2f\n", filter.Subject(), filter.Base(),
              filter.Ratio());
  std::printf("of which the test alone %.3f s, ratio %.2f\n", test.Subject(), test.Ratio());
  BenchGoal::Print("filter against the plain loop", filter.Ratio(), 1.5);
  const bool same = size_t(rows) - failing == size_t(shown);
  if (!same) std::printf("the grid shows %d rows, the loop passes %zu\n", shown, size_t(rows) - failing);
  return same ? 0 : 1;
}
