// A program's calls one record at a time on a grid of three columns shown on
// a form, at 10,000 and at 100,000 rows, each loop beside a floor in the same
// process: the same work on a std::vector of row pointers (a record's cells
// behind each pointer). The loops:
//   append   AddRow + SetCells of the new row, for every record;
//   insert   InsertRows(middle, 1), a tenth of the rows;
//   remove   RemoveRows(middle, 1), a tenth of the rows;
//   hide     HideRow of every tenth row, then the same inside BeginUpdate /
//            EndUpdate; the floor takes each row out of the shown rows;
//   unhide   UnHideRow of those rows; the floor puts each back;
//   narrowed HideRow of every tenth row while a narrowing hides half of them
//            (5,000 calls at 100,000 rows);
//   find     FindFirst and FindNext through every hit of "steel", held by every
//            50th row of four columns, beside a plain loop of GetCells and
//            wcsstr over every cell of the same grid.
// The repaint a loop asked for is part of its time. A sample repeats a loop
// on a fresh grid (set up untimed) until it has run long enough; figures are
// the medians of the samples. Growth is what one call costs at 100,000 rows
// against 10,000. The append and remove loops run a second time on a grid
// with no window ("unshown"): what a shown grid adds, as a ratio in the
// same process. Then what one append and one removal on the shown grid ask
// of the window system: the program's calls into it, by function.
//   bench_grid_row_calls.exe [samples] [loop]
// (with a loop's name, such as hide, only that loop runs: for a profiler;
// "calls" counts the calls only)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "tests/common/WindowCalls.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace {

constexpr int kCols = 3;

// Every text has the same length at both sizes, so that the growth does not
// measure strings outgrowing their inline buffer.
std::wstring Text(int r, int c) {
  wchar_t b[32];
  std::swprintf(b, 32, L"%06d:%d", r, c);
  return b;
}

struct Record {
  std::wstring cells[kCols];
};
Record* NewRecord(int r) {
  auto* rec = new Record;
  for (int c = 0; c < kCols; ++c) rec->cells[c] = Text(r, c);
  return rec;
}

// The floor's rows; the records are freed with it.
struct Rows {
  std::vector<Record*> v;
  explicit Rows(int n = 0) {
    v.reserve(size_t(n));
    for (int r = 0; r < n; ++r) v.push_back(NewRecord(r));
  }
  ~Rows() {
    for (Record* p : v) delete p;
  }
};

TForm* Form() {
  static TForm* form = [] {
    auto* f = new TForm(nullptr);
    f->SetBounds(0, 0, 640, 480);
    f->HandleNeeded();
    f->Show();
    return f;
  }();
  return form;
}

// A grid on the form (or, not Shown, with no window): a heading row and
// Rows records of Cols columns.
std::unique_ptr<TZorOdudazEviv> MakeGrid(int Rows, int Cols = kCols, bool Shown = true) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(Shown ? Form() : nullptr));
  if (Shown) g->SetParent(Form());
  g->SetBounds(0, 0, 600, 440);
  g->SetColCount(Cols);
  g->SetRowCount(Rows + 1);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) g->SetCells(c, r + 1, Text(r, c));
  return g;
}

// The paint the calls asked for (a grid with no window has none).
void Paint(TZorOdudazEviv& g) {
  if (g.HandleAllocated()) UpdateWindow(g.GetHandle());
}

bool gWrong = false;
void Check(bool ok, const char* what) {
  if (ok) return;
  std::printf("wrong: %s\n", what);
  gWrong = true;
}

// One loop at one size: the grid's samples and the floor's, in turns.
struct Loop {
  const char* name;
  int calls;  // at the size
  BenchSample::Series s;
};

// Samples of a loop whose set-up is untimed: Run sets up and answers the
// seconds of the timed part.
double Sampled(const std::function<double()>& Run) { return BenchSample::Sample(Run); }

double GridAppend(int n, bool Shown = true) {
  auto g = MakeGrid(1, kCols, Shown);
  const auto t0 = BenchSample::Clock::now();
  for (int r = 0; r < n; ++r) {
    g->AddRow();
    const Integer row = g->GetRowCount() - 1;
    for (int c = 0; c < kCols; ++c) g->SetCells(c, row, Text(r, c));
  }
  Paint(*g);
  const double t = std::chrono::duration<double>(BenchSample::Clock::now() - t0).count();
  Check(g->GetRowCount() == n + 2 && g->GetCells(2, n + 1) == Text(n - 1, 2), "append");
  return t;
}
double FloorAppend(int n) {
  Rows rows;
  return BenchSample::Time([&] {
    for (int r = 0; r < n; ++r) rows.v.push_back(NewRecord(r));
  });
}

double GridInsert(int n) {
  auto g = MakeGrid(n);
  const int calls = n / 10;
  const double t = BenchSample::Time([&] {
    for (int k = 0; k < calls; ++k) g->InsertRows(g->GetRowCount() / 2, 1);
    Paint(*g);
  });
  Check(g->GetRowCount() == n + calls + 1 && g->GetCells(0, 1) == Text(0, 0), "insert");
  return t;
}
double FloorInsert(int n) {
  Rows rows(n);
  const int calls = n / 10;
  return BenchSample::Time([&] {
    for (int k = 0; k < calls; ++k) rows.v.insert(rows.v.begin() + std::ptrdiff_t(rows.v.size() / 2), new Record);
  });
}

double GridRemove(int n, bool Shown = true) {
  auto g = MakeGrid(n, kCols, Shown);
  const int calls = n / 10;
  const double t = BenchSample::Time([&] {
    for (int k = 0; k < calls; ++k) g->RemoveRows(g->GetRowCount() / 2, 1);
    Paint(*g);
  });
  Check(g->GetRowCount() == n - calls + 1 && g->GetCells(0, g->GetRowCount() - 1) == Text(n - 1, 0), "remove");
  return t;
}
double FloorRemove(int n) {
  Rows rows(n);
  const int calls = n / 10;
  return BenchSample::Time([&] {
    for (int k = 0; k < calls; ++k) {
      const auto at = rows.v.begin() + std::ptrdiff_t(rows.v.size() / 2);
      delete *at;
      rows.v.erase(at);
    }
  });
}

// Hiding every tenth record (real rows 1, 11, ...), then showing them again;
// Lock puts each loop inside BeginUpdate / EndUpdate.
struct HideTimes {
  double hide, unhide;
};
HideTimes GridHide(int n, bool Lock) {
  auto g = MakeGrid(n);
  const double hide = BenchSample::Time([&] {
    if (Lock) g->BeginUpdate();
    for (int r = 1; r <= n; r += 10) g->HideRow(r);
    if (Lock) g->EndUpdate();
    Paint(*g);
  });
  Check(g->GetRowCount() == n + 1 - n / 10 && g->GetCells(0, g->RealRowIndex(1)) == Text(1, 0), "hide");
  const double unhide = BenchSample::Time([&] {
    if (Lock) g->BeginUpdate();
    for (int r = 1; r <= n; r += 10) g->UnHideRow(r);
    if (Lock) g->EndUpdate();
    Paint(*g);
  });
  Check(g->GetRowCount() == n + 1 && g->GetCells(0, n) == Text(n - 1, 0), "unhide");
  return {hide, unhide};
}
HideTimes FloorHide(int n) {
  Rows rows(n);
  std::vector<Record*> aside;
  const double hide = BenchSample::Time([&] {
    for (int r = 0, shown = 0; r < n; r += 10, shown += 9) {
      aside.push_back(rows.v[size_t(shown)]);
      rows.v.erase(rows.v.begin() + shown);
    }
  });
  const double unhide = BenchSample::Time([&] {
    for (size_t k = 0; k < aside.size(); ++k) rows.v.insert(rows.v.begin() + std::ptrdiff_t(k * 10), aside[k]);
  });
  return {hide, unhide};
}

// A narrowing shows the odd records; every tenth of all records that it
// shows is hidden, one call each.
double GridHideNarrowed(int n) {
  auto g = MakeGrid(n);
  for (int r = 0; r < n; ++r) g->SetCells(1, r + 1, r % 2 ? L"odd" : L"even");
  g->NarrowDown(L"odd", 1);
  Check(g->GetRowCount() == n / 2 + 1, "narrowing");
  const double t = BenchSample::Time([&] {
    for (int r = 2; r <= n; r += 20) g->HideRow(r);
    Paint(*g);
  });
  Check(g->GetRowCount() == n / 2 + 1 - n / 20, "hide under a narrowing");
  return t;
}
double FloorHideNarrowed(int n) {
  Rows rows(n / 2);
  std::vector<Record*> aside;
  return BenchSample::Time([&] {
    for (int k = 0, shown = 0; k < n / 20; ++k, shown += 9) {
      aside.push_back(rows.v[size_t(shown)]);
      rows.v.erase(rows.v.begin() + shown);
    }
  });
}

// Four columns, "steel" in one cell of every 50th record.
std::unique_ptr<TZorOdudazEviv> FindGrid(int n) {
  auto g = MakeGrid(n, 4);
  for (int r = 0; r < n; r += 50) g->SetCells(1 + r % 3, r + 1, L"stainless steel " + Text(r, 0));
  return g;
}
double GridFind(TZorOdudazEviv& g, int& Hits) {
  return BenchSample::Time([&] {
    Hits = 0;
    for (TPoint p = g.FindFirst(L"steel", TFindParams{}); p.X >= 0; p = g.FindNext()) ++Hits;
    Paint(g);
  });
}
double FloorFind(TZorOdudazEviv& g, int& Hits) {
  return BenchSample::Time([&] {
    Hits = 0;
    const Integer rows = g.GetRowCount(), cols = g.GetColCount();
    for (Integer r = 1; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) Hits += std::wcsstr(g.GetCells(c, r).c_str(), L"steel") ? 1 : 0;
  });
}

struct Size {
  int n;
  Loop append, insert, remove, hide, unhide, hideLocked, unhideLocked, narrowed, find;
  // The grid shown (subject) against the grid with no window (base).
  BenchSample::Series appendUnshown, removeUnshown;
};

// What one call asks of the window system on the shown grid, by function:
// the mean of Calls appends (AddRow + SetCells) and of Calls removals in
// the middle, on a grid of Rows records painted before.
void CountWindowCalls(int Rows, int Calls) {
  auto print = [Calls](const char* what, const WindowCalls::Counts& c) {
    std::printf("%s: %.3f window-system calls a call", what, double(WindowCalls::Total(c)) / Calls);
    const char* sep = " (";
    for (const auto& [name, n] : c) {
      std::printf("%s%s %.3f", sep, name.c_str(), double(n) / Calls);
      sep = ", ";
    }
    std::printf("%s\n", c.empty() ? "" : ")");
  };
  auto g = MakeGrid(Rows);
  Paint(*g);
  WindowCalls::Counting counting;
  if (!counting.Installed()) {
    std::printf("the program imports nothing from user32.dll: no calls counted\n");
    return;
  }
  for (int k = 0; k < Calls; ++k) {
    g->AddRow();
    const Integer row = g->GetRowCount() - 1;
    for (int c = 0; c < kCols; ++c) g->SetCells(c, row, Text(Rows + k, c));
  }
  print("AddRow + SetCells", counting.Calls());
  Paint(*g);
  counting.Reset();
  for (int k = 0; k < Calls; ++k) g->RemoveRows(g->GetRowCount() / 2, 1);
  print("RemoveRows in the middle", counting.Calls());
  Paint(*g);
}

void Print(const Loop& a, const Loop& b) {
  const double perA = a.s.Subject() / a.calls, perB = b.s.Subject() / b.calls;
  std::printf("%-14s %9.4f s %8.4f s (%6.1fx)  %9.4f s %8.4f s (%6.1fx)  %7.2f us a call, growth %5.1fx\n", a.name,
              a.s.Subject(), a.s.Base(), a.s.Ratio(), b.s.Subject(), b.s.Base(), b.s.Ratio(), perB * 1e6,
              perB / perA);
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string only = argc > 2 ? argv[2] : "";
  const auto runs = [&](const char* name) { return only.empty() || only == name; };
  if (runs("calls")) CountWindowCalls(10000, 1000);
  if (only == "calls") return gWrong ? 2 : 0;
  Size sizes[2] = {};
  for (Size& z : sizes) {
    const int n = &z == &sizes[0] ? 10000 : 100000;
    z.n = n;
    z.append = {"append", n, {}};
    z.insert = {"insert", n / 10, {}};
    z.remove = {"remove", n / 10, {}};
    z.hide = {"hide", n / 10, {}};
    z.unhide = {"unhide", n / 10, {}};
    z.hideLocked = {"hide, locked", n / 10, {}};
    z.unhideLocked = {"unhide, locked", n / 10, {}};
    z.narrowed = {"hide, narrowed", n / 20, {}};
    z.find = {"find", n / 50, {}};
  }
  for (int i = 0; i < samples; ++i) {
    for (Size& z : sizes) {
      const int n = z.n;
      if (runs("append")) {
        z.append.s.base.push_back(Sampled([&] { return FloorAppend(n); }));
        z.append.s.subject.push_back(Sampled([&] { return GridAppend(n); }));
        z.appendUnshown.base.push_back(Sampled([&] { return GridAppend(n, false); }));
        z.appendUnshown.subject.push_back(z.append.s.subject.back());
      }
      if (runs("insert")) {
        z.insert.s.base.push_back(Sampled([&] { return FloorInsert(n); }));
        z.insert.s.subject.push_back(Sampled([&] { return GridInsert(n); }));
      }
      if (runs("remove")) {
        z.remove.s.base.push_back(Sampled([&] { return FloorRemove(n); }));
        z.remove.s.subject.push_back(Sampled([&] { return GridRemove(n); }));
        z.removeUnshown.base.push_back(Sampled([&] { return GridRemove(n, false); }));
        z.removeUnshown.subject.push_back(z.remove.s.subject.back());
      }
      for (bool lock : {false, true}) {
        if (!runs("hide")) break;
        Loop& h = lock ? z.hideLocked : z.hide;
        Loop& u = lock ? z.unhideLocked : z.unhide;
        const HideTimes floor = FloorHide(n), grid = GridHide(n, lock);
        h.s.base.push_back(floor.hide);
        u.s.base.push_back(floor.unhide);
        h.s.subject.push_back(grid.hide);
        u.s.subject.push_back(grid.unhide);
      }
      if (runs("narrowed")) {
        z.narrowed.s.base.push_back(Sampled([&] { return FloorHideNarrowed(n); }));
        z.narrowed.s.subject.push_back(Sampled([&] { return GridHideNarrowed(n); }));
      }
      if (!runs("find")) continue;
      auto g = FindGrid(n);
      int gridHits = 0, floorHits = 0;
      z.find.s.base.push_back(Sampled([&] { return FloorFind(*g, floorHits); }));
      z.find.s.subject.push_back(Sampled([&] { return GridFind(*g, gridHits); }));
      Check(gridHits == n / 50 && floorHits == n / 50, "find");
    }
  }
  std::printf("one call a record, %d columns, median of %d samples\n", kCols, samples);
  std::printf("%-14s %11s %10s %9s  %11s %10s %9s\n", "", "grid 10k", "floor", "", "grid 100k", "floor", "");
  const Size &a = sizes[0], &b = sizes[1];
  for (auto m : {&Size::append, &Size::insert, &Size::remove, &Size::hide, &Size::hideLocked, &Size::unhide,
                 &Size::unhideLocked, &Size::narrowed, &Size::find})
    Print(a.*m, b.*m);
  bool met = true;
  met &= BenchGoal::PrintSeconds("100,000 AddRow + SetCells", b.append.s.Subject(), 1.0);
  met &= BenchGoal::PrintSeconds("10,000 InsertRows in the middle", b.insert.s.Subject(), 0.46);
  met &= BenchGoal::PrintSeconds("10,000 RemoveRows in the middle", b.remove.s.Subject(), 2.05);
  met &= BenchGoal::PrintSeconds("10,000 HideRow", b.hide.s.Subject(), 0.5);
  met &= BenchGoal::PrintSeconds("10,000 UnHideRow", b.unhide.s.Subject(), 0.5);
  met &= BenchGoal::PrintSeconds("5,000 HideRow under a narrowing", b.narrowed.s.Subject(), 0.25);
  met &= BenchGoal::Print("FindFirst/FindNext against the plain loop", b.find.s.Ratio(), 3);
  std::printf("shown against no window: append %.2fx at 10,000 rows, remove %.2fx at 10,000 rows\n",
              a.appendUnshown.Ratio(), a.removeUnshown.Ratio());
  met &= BenchGoal::Print("100,000 AddRow + SetCells, shown against no window", b.appendUnshown.Ratio(), 1.6);
  met &= BenchGoal::Print("10,000 RemoveRows in the middle, shown against no window", b.removeUnshown.Ratio(), 4);
  // Each call's cost growing at most linearly with the rows: 10x the rows,
  // at most 10x a call (a little more for the caches).
  for (auto m : {&Size::append, &Size::insert, &Size::remove, &Size::hide, &Size::unhide, &Size::narrowed}) {
    const std::string what = std::string("growth of a call, ") + (a.*m).name;
    met &= BenchGoal::Print(what.c_str(), ((b.*m).s.Subject() / (b.*m).calls) / ((a.*m).s.Subject() / (a.*m).calls),
                            12);
  }
  if (!met) std::printf("goals missed\n");
  return gWrong ? 2 : 0;
}
