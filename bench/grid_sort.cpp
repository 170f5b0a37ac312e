// Sorting 1,000,000 rows of the library grid on a numeric and on a text
// column (automatic detection, as a header click sorts), beside
// std::stable_sort of the same keys (the numbers as doubles, the texts as
// strings) in the same process. Each side sorts from the same unsorted
// order, the sides in turns; the median of the samples' ratios counts.
//   bench_grid_sort.exe [samples] [rows] [numeric|text]
// (with a column's name only that column's sort runs: for a profiler)
#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

using namespace GridSortBench;

struct Data {
  std::vector<double> numbers;
  std::vector<std::wstring> numberTexts, texts;
};

Data MakeData(int rows) {
  std::mt19937 rnd(54321);
  Data d;
  for (int r = 0; r < rows; ++r) {
    const int cents = int(rnd() % 100000000);
    d.numbers.push_back(cents / 100.0);
    wchar_t buf[32];
    swprintf(buf, 32, L"%d.%02d", cents / 100, cents % 100);
    d.numberTexts.push_back(buf);
  }
  d.texts = ParameterTexts(rows);
  return d;
}

template <class T>
double TimeStableSort(const std::vector<T>& keys) {
  std::vector<T> v = keys;
  const auto t0 = Clock::now();
  std::stable_sort(v.begin(), v.end());
  return Seconds(t0, Clock::now());
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argc, argv, 1000000);
  const int rounds = args.rounds, rows = args.rows;
  FormatSettings.DecimalSeparator = L'.';
  FormatSettings.ThousandSeparator = L',';
  const Data d = MakeData(rows);
  const std::string only = argc > 3 ? argv[3] : "";
  const auto runs = [&](const char* name) { return only.empty() || only == name; };

  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(3);
  g->SetRowCount(rows + 1);
  for (int r = 0; r < rows; ++r) {
    g->SetCells(0, r + 1, std::to_wstring(r));
    g->SetCells(1, r + 1, d.numberTexts[size_t(r)]);
    g->SetCells(2, r + 1, d.texts[size_t(r)]);
  }

  BenchSample::Series num, text;
  bool ordered = true;
  auto gridSort = [&](int col) {
    return BenchSample::Sample([&] {
      g->QUnSort();
      const double t = BenchSample::Time([&] { g->Sort(col, sdAscending); });
      for (int r = 2; r <= rows && ordered; r += rows / 1000 + 1)
        ordered = g->Compare(col, r - 1, r, sdAscending) <= 0;
      return t;
    });
  };
  for (int k = 0; k < rounds; ++k) {
    if (runs("numeric")) {
      num.base.push_back(BenchSample::Sample([&] { return TimeStableSort(d.numbers); }));
      num.subject.push_back(gridSort(1));
    }
    if (runs("text")) {
      text.base.push_back(BenchSample::Sample([&] { return TimeStableSort(d.texts); }));
      text.subject.push_back(gridSort(2));
    }
  }
  std::printf("rows %d, median of %d samples\n", rows, rounds);
  std::printf("numeric: grid %.3f s, std::stable_sort of doubles %.3f s, ratio %.2f\n", num.Subject(), num.Base(),
              num.Ratio());
  std::printf("text:    grid %.3f s, std::stable_sort of strings %.3f s, ratio %.2f\n", text.Subject(), text.Base(),
              text.Ratio());
  BenchGoal::Print("numeric column against std::stable_sort", num.Ratio(), 1.5);
  BenchGoal::Print("text column against std::stable_sort (kept near 1.4x)", text.Ratio(), 1.5);
  if (!ordered) std::printf("the grid's rows are not in order\n");
  return ordered ? 0 : 1;
}
