// Hiding, showing again and removing every tenth row of the library grid,
// beside the same work on a std::vector of rows in the same process, at
// 10,000 and at 100,000 rows: the costs must grow with the rows, not faster.
//   bench_grid_rows.exe [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_goal.h"
#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"

namespace {

constexpr int kCols = 5;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Times {
  double hide = 1e9, unhide = 1e9, remove = 1e9;
  void Keep(const Times& t) {
    hide = std::min(hide, t.hide);
    unhide = std::min(unhide, t.unhide);
    remove = std::min(remove, t.remove);
  }
};

// Every text has the same length at both sizes: with the row number as it
// stands, the texts of 100,000 rows outgrow the strings' inline buffer while
// those of 10,000 rows fit in it, and the growth would measure the heap.
std::wstring Text(int r, int c) {
  wchar_t b[32];
  std::swprintf(b, 32, L"%06d:%d", r, c);
  return b;
}

// The baseline: a row is its cells and its height.
struct Row {
  std::vector<std::wstring> cells;
  int height = 22;
};

Times RunVector(int rows) {
  std::vector<Row> v(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) v[size_t(r)].cells.push_back(Text(r, c));
  Times t;
  // Hide: the tenth rows go aside with their places, the others close up.
  auto t0 = Clock::now();
  std::vector<std::pair<int, Row>> aside;
  std::vector<Row> shown;
  shown.reserve(v.size());
  for (int r = 0; r < rows; ++r) {
    if (r % 10 == 0)
      aside.emplace_back(r, std::move(v[size_t(r)]));
    else
      shown.push_back(std::move(v[size_t(r)]));
  }
  auto t1 = Clock::now();
  // Show again: merge the rows back at their places.
  std::vector<Row> all;
  all.reserve(size_t(rows));
  size_t k = 0, s = 0;
  for (int r = 0; r < rows; ++r) {
    if (k < aside.size() && aside[k].first == r)
      all.push_back(std::move(aside[k++].second));
    else
      all.push_back(std::move(shown[s++]));
  }
  auto t2 = Clock::now();
  // Remove: erase the tenth rows.
  int i = 0;
  all.erase(std::remove_if(all.begin(), all.end(), [&i](const Row&) { return i++ % 10 == 0; }), all.end());
  auto t3 = Clock::now();
  t.hide = Seconds(t0, t1);
  t.unhide = Seconds(t1, t2);
  t.remove = Seconds(t2, t3);
  if (all.size() != size_t(rows - (rows + 9) / 10)) std::printf("vector: wrong row count\n");
  return t;
}

// Hiding as the grid's store must do it: each hidden row's cells copied
// into a list of their own. Its growth shows what per-row allocation costs
// on this machine's heap, apart from the grid. Showing again from such
// lists (texts moved back, each list freed) shows what following a pointer
// per hidden row and freeing its list cost once the rows outgrow the caches.
struct ListTimes {
  double hide = 1e9, unhide = 1e9;
};

ListTimes RunListStore(int rows) {
  std::vector<Row> v(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) v[size_t(r)].cells.push_back(Text(r, c));
  auto t0 = Clock::now();
  std::vector<std::pair<int, std::unique_ptr<std::vector<std::wstring>>>> aside;
  std::vector<Row> shown;
  shown.reserve(v.size());
  for (int r = 0; r < rows; ++r) {
    if (r % 10 == 0) {
      auto cells = std::make_unique<std::vector<std::wstring>>();
      for (const std::wstring& t : v[size_t(r)].cells) cells->push_back(t);
      aside.emplace_back(r, std::move(cells));
      v[size_t(r)].cells.clear();
    } else {
      shown.push_back(std::move(v[size_t(r)]));
    }
  }
  auto t1 = Clock::now();
  std::vector<Row> all;
  all.reserve(size_t(rows));
  size_t k = 0, s = 0;
  for (int r = 0; r < rows; ++r) {
    if (k < aside.size() && aside[k].first == r) {
      Row row;
      for (std::wstring& t : *aside[k].second) row.cells.push_back(std::move(t));
      aside[k++].second.reset();
      all.push_back(std::move(row));
    } else {
      all.push_back(std::move(shown[s++]));
    }
  }
  auto t2 = Clock::now();
  return {Seconds(t0, t1), Seconds(t1, t2)};
}

Times RunGrid(int rows) {
  TZorOdudazEviv* g = new TZorOdudazEviv(nullptr);
  g->SetColCount(kCols);
  g->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, Text(r, c));
  TIntList tenth;
  for (int r = 0; r < rows; r += 10) tenth.Add(r);
  Times t;
  auto t0 = Clock::now();
  g->HideRowList(&tenth);
  auto t1 = Clock::now();
  g->UnHideRowList();
  --g->FFilterLevel;
  auto t2 = Clock::now();
  g->RemoveRowList(&tenth);
  auto t3 = Clock::now();
  t.hide = Seconds(t0, t1);
  t.unhide = Seconds(t1, t2);
  t.remove = Seconds(t2, t3);
  if (g->GetRowCount() != rows - (rows + 9) / 10 || g->GetCells(1, 0) != Text(1, 1))
    std::printf("grid: wrong rows after the run\n");
  delete g;
  return t;
}

void Print(const char* op, double grid10, double vec10, double grid100, double vec100) {
  // Growth: what 10x the rows costs; against the vector's own growth it is
  // free of what the machine's caches do to both.
  std::printf("%-8s %9.2f ms %8.2f ms (%5.1fx)   %9.2f ms %8.2f ms (%5.1fx)   growth %5.1fx (vector %5.1fx, %4.2fx)\n",
              op, grid10 * 1e3, vec10 * 1e3, grid10 / vec10, grid100 * 1e3, vec100 * 1e3, grid100 / vec100,
              grid100 / grid10, vec100 / vec10, (grid100 / grid10) / (vec100 / vec10));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  Times grid10, vec10, grid100, vec100;
  ListTimes list10, list100;
  auto keep = [](ListTimes& best, const ListTimes& t) {
    best.hide = std::min(best.hide, t.hide);
    best.unhide = std::min(best.unhide, t.unhide);
  };
  for (int i = 0; i < rounds; ++i) {
    vec10.Keep(RunVector(10000));
    grid10.Keep(RunGrid(10000));
    keep(list10, RunListStore(10000));
    vec100.Keep(RunVector(100000));
    grid100.Keep(RunGrid(100000));
    keep(list100, RunListStore(100000));
  }
  std::printf("every tenth row of %d columns, best of %d rounds\n", kCols, rounds);
  std::printf("%-8s %12s %11s %8s   %12s %11s %8s\n", "", "grid 10k", "vector", "ratio", "grid 100k", "vector",
              "ratio");
  Print("hide", grid10.hide, vec10.hide, grid100.hide, vec100.hide);
  Print("unhide", grid10.unhide, vec10.unhide, grid100.unhide, vec100.unhide);
  Print("remove", grid10.remove, vec10.remove, grid100.remove, vec100.remove);
  BenchGoal::Print("growth of hide from 10,000 to 100,000 rows", grid100.hide / grid10.hide, 12);
  BenchGoal::Print("growth of unhide", grid100.unhide / grid10.unhide, 12);
  BenchGoal::Print("growth of remove", grid100.remove / grid10.remove, 12);
  std::printf("hiding with a copied list per hidden row (no grid): %.2f ms, %.2f ms, growth %.1fx\n",
              list10.hide * 1e3, list100.hide * 1e3, list100.hide / list10.hide);
  std::printf("showing again from a list per hidden row (no grid): %.2f ms, %.2f ms, growth %.1fx\n",
              list10.unhide * 1e3, list100.unhide * 1e3, list100.unhide / list10.unhide);
  return 0;
}
