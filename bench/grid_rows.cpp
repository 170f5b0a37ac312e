// Hiding, showing again and removing every tenth row of the library grid,
// beside the same work on a std::vector of rows in the same process, at
// 10,000 and at 100,000 rows: the costs must grow with the rows, not faster.
// Each operation is sampled on both sides in turns, a sample repeating it
// (on the same rows: hidden rows are shown again, removed rows are added
// again at the end, untimed) until it has run long enough; the figures are
// the medians of the samples, a growth the ratio of the two sizes' medians.
//   bench_grid_rows.exe [samples]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"

namespace {

constexpr int kCols = 5;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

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

// The vector of rows; each operation answers its seconds, and the rows
// are restored by the next (Unhide after Hide) or by Regrow (after Remove).
class TVectorSide {
 public:
  explicit TVectorSide(int rows) : rows_(rows), all_(size_t(rows)) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c) all_[size_t(r)].cells.push_back(Text(r, c));
  }
  // The tenth rows go aside with their places, the others close up.
  double Hide() {
    return BenchSample::Time([&] {
      aside_.clear();
      shown_.clear();
      shown_.reserve(all_.size());
      for (int r = 0; r < rows_; ++r) {
        if (r % 10 == 0)
          aside_.emplace_back(r, std::move(all_[size_t(r)]));
        else
          shown_.push_back(std::move(all_[size_t(r)]));
      }
    });
  }
  // The rows merged back at their places.
  double Unhide() {
    return BenchSample::Time([&] {
      all_.clear();
      all_.reserve(size_t(rows_));
      size_t k = 0, s = 0;
      for (int r = 0; r < rows_; ++r) {
        if (k < aside_.size() && aside_[k].first == r)
          all_.push_back(std::move(aside_[k++].second));
        else
          all_.push_back(std::move(shown_[s++]));
      }
    });
  }
  // The tenth rows erased.
  double Remove() {
    const double t = BenchSample::Time([&] {
      int i = 0;
      all_.erase(std::remove_if(all_.begin(), all_.end(), [&i](const Row&) { return i++ % 10 == 0; }), all_.end());
    });
    if (all_.size() != size_t(rows_ - (rows_ + 9) / 10)) std::printf("vector: wrong row count\n");
    return t;
  }
  void Regrow() {
    for (int r = int(all_.size()); r < rows_; ++r) {
      all_.emplace_back();
      for (int c = 0; c < kCols; ++c) all_.back().cells.push_back(Text(r, c));
    }
  }

 private:
  int rows_;
  std::vector<Row> all_, shown_;
  std::vector<std::pair<int, Row>> aside_;
};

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

// The same on the library grid.
class TGridSide {
 public:
  explicit TGridSide(int rows) : rows_(rows), g_(new TZorOdudazEviv(nullptr)) {
    g_->SetColCount(kCols);
    g_->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c) g_->SetCells(c, r, Text(r, c));
    for (int r = 0; r < rows; r += 10) tenth_.Add(r);
  }
  double Hide() { return BenchSample::Time([&] { g_->HideRowList(&tenth_); }); }
  double Unhide() {
    return BenchSample::Time([&] {
      g_->UnHideRowList();
      --g_->FFilterLevel;
    });
  }
  double Remove() {
    const bool first = !removed_;
    const double t = BenchSample::Time([&] { g_->RemoveRowList(&tenth_); });
    removed_ = true;
    if (g_->GetRowCount() != rows_ - (rows_ + 9) / 10 || (first && g_->GetCells(1, 0) != Text(1, 1)))
      std::printf("grid: wrong rows after removing\n");
    return t;
  }
  void Regrow() {
    const int from = g_->GetRowCount();
    g_->SetRowCount(rows_);
    for (int r = from; r < rows_; ++r)
      for (int c = 0; c < kCols; ++c) g_->SetCells(c, r, Text(r, c));
  }

 private:
  int rows_;
  std::unique_ptr<TZorOdudazEviv> g_;
  TIntList tenth_;
  bool removed_ = false;
};

// The samples of the three operations at one size.
struct TOps {
  BenchSample::Series hide, unhide, remove;
};

template <class Side>
void SampleOps(Side& side, std::vector<double>& hide, std::vector<double>& unhide, std::vector<double>& remove) {
  hide.push_back(BenchSample::Sample([&] {
    const double t = side.Hide();
    side.Unhide();
    return t;
  }));
  unhide.push_back(BenchSample::Sample([&] {
    side.Hide();
    return side.Unhide();
  }));
  remove.push_back(BenchSample::Sample([&] {
    const double t = side.Remove();
    side.Regrow();
    return t;
  }));
}

void Print(const char* op, const BenchSample::Series& at10, const BenchSample::Series& at100) {
  // Growth: what 10x the rows costs; against the vector's own growth it is
  // free of what the machine's caches do to both.
  const double grid10 = at10.Subject(), vec10 = at10.Base(), grid100 = at100.Subject(), vec100 = at100.Base();
  std::printf("%-8s %9.3f ms %8.3f ms (%5.1fx)   %9.2f ms %8.2f ms (%5.1fx)   growth %5.1fx (vector %5.1fx, %4.2fx)\n",
              op, grid10 * 1e3, vec10 * 1e3, at10.Ratio(), grid100 * 1e3, vec100 * 1e3, at100.Ratio(),
              grid100 / grid10, vec100 / vec10, (grid100 / grid10) / (vec100 / vec10));
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  TOps at10, at100;
  std::vector<double> listHide10, listHide100, listUnhide10, listUnhide100;
  {
    TVectorSide vec10(10000), vec100(100000);
    TGridSide grid10(10000), grid100(100000);
    for (int i = 0; i < samples; ++i) {
      for (auto [ops, vec, grid] : {std::tuple{&at10, &vec10, &grid10}, std::tuple{&at100, &vec100, &grid100}}) {
        // The sides in turns, operation by operation.
        SampleOps(*vec, ops->hide.base, ops->unhide.base, ops->remove.base);
        SampleOps(*grid, ops->hide.subject, ops->unhide.subject, ops->remove.subject);
      }
      const ListTimes l10 = RunListStore(10000), l100 = RunListStore(100000);
      listHide10.push_back(l10.hide);
      listUnhide10.push_back(l10.unhide);
      listHide100.push_back(l100.hide);
      listUnhide100.push_back(l100.unhide);
    }
  }
  using BenchSample::Median;
  std::printf("every tenth row of %d columns, median of %d samples\n", kCols, samples);
  std::printf("%-8s %12s %11s %8s   %12s %11s %8s\n", "", "grid 10k", "vector", "ratio", "grid 100k", "vector",
              "ratio");
  Print("hide", at10.hide, at100.hide);
  Print("unhide", at10.unhide, at100.unhide);
  Print("remove", at10.remove, at100.remove);
  BenchGoal::Print("growth of hide from 10,000 to 100,000 rows", at100.hide.Subject() / at10.hide.Subject(), 12);
  BenchGoal::Print("growth of unhide", at100.unhide.Subject() / at10.unhide.Subject(), 12);
  BenchGoal::Print("growth of remove", at100.remove.Subject() / at10.remove.Subject(), 12);
  std::printf("hiding with a copied list per hidden row (no grid): %.2f ms, %.2f ms, growth %.1fx\n",
              Median(listHide10) * 1e3, Median(listHide100) * 1e3, Median(listHide100) / Median(listHide10));
  std::printf("showing again from a list per hidden row (no grid): %.2f ms, %.2f ms, growth %.1fx\n",
              Median(listUnhide10) * 1e3, Median(listUnhide100) * 1e3, Median(listUnhide100) / Median(listUnhide10));
  return 0;
}
