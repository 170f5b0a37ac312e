// Filtering 1,000,000 rows of the library grid with one condition, beside a
// plain loop that runs the same test (the condition language on the same
// texts) and collects the failing rows, in the same process; also the
// grid's test alone, without taking the rows out. The best of several rounds
// counts.
//   bench_grid_sort_filter.exe [rounds] [rows]
#include <cstdio>
#include <memory>

#include "bench/bench_goal.h"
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

  double base = 1e9, grid = 1e9, test = 1e9;
  size_t failing = 0;
  Integer shown = 0;
  for (int k = 0; k < rounds; ++k) {
    const auto t0 = Clock::now();
    std::vector<int> out;
    for (int r = 0; r < rows; ++r)
      if (!ZezOdor::MatchStrEx(kCondition, texts[size_t(r)], true)) out.push_back(r);
    base = std::min(base, Seconds(t0, Clock::now()));
    failing = out.size();

    // The grid's test alone, without taking the rows out.
    const auto t2 = Clock::now();
    size_t failingTest = 0;
    for (Integer r = 1; r <= rows; ++r) failingTest += g->MatchFilter(r) ? 0 : 1;
    test = std::min(test, Seconds(t2, Clock::now()));
    if (failingTest != failing) std::printf("the grid's test fails %zu rows, the loop %zu\n", failingTest, failing);

    const auto t1 = Clock::now();
    g->SetFilterActive(true);
    grid = std::min(grid, Seconds(t1, Clock::now()));
    shown = g->GetRowCount() - 1;
    g->SetFilterActive(false);
  }
  std::printf("rows %d, condition %ls, best of %d rounds\n", rows, kCondition, rounds);
  std::printf("grid (test and hide) %.3f s, plain loop %.3f s, ratio %.2f\n", grid, base, grid / base);
  std::printf("of which the test alone %.3f s, ratio %.2f\n", test, test / base);
  BenchGoal::Print("filter against the plain loop", grid / base, 1.5);
  const bool same = size_t(rows) - failing == size_t(shown);
  if (!same) std::printf("the grid shows %d rows, the loop passes %zu\n", shown, size_t(rows) - failing);
  return same ? 0 : 1;
}
