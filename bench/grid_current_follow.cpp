// What following the current cell costs a program's call: 10,000 inserts and
// 10,000 removals of one row in the middle of a shown grid of 100,000
// records, with the user's current cell below the change (it follows its
// record one row down or up at every call) against the same calls with the
// current cell above it (nothing follows), sampled in turns in one process.
// Then what one call asks of the window system either way: the redraw
// requests above all (a call that moves the current cell paints the lines it
// left and reached, not the whole grid again).
//   bench_grid_current_follow.exe [samples]
// (each sample repeats the loop on a fresh grid until it has run 0.2 s)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "grid/model/ZevIror.h"
#include "tests/common/WindowCalls.h"
#include "vcl/Forms.h"

namespace {

constexpr int kRows = 100000, kCalls = 10000, kCols = 3;

std::wstring Text(int r, int c) {
  wchar_t b[32];
  std::swprintf(b, 32, L"%06d:%d", r, c);
  return b;
}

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

// A shown grid of a heading row and kRows records, painted, its current cell
// on the first record (Below: on the last one).
std::unique_ptr<TZorOdudazEviv> MakeGrid(bool Below) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(Form()));
  g->SetParent(Form());
  g->SetBounds(0, 0, 600, 440);
  g->SetColCount(kCols);
  g->SetRowCount(kRows + 1);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r + 1, Text(r, c));
  g->FocusCell(1, Below ? kRows : 1);
  UpdateWindow(g->GetHandle());
  return g;
}

bool gWrong = false;
void Check(bool ok, const char* what) {
  if (ok) return;
  std::printf("wrong: %s\n", what);
  gWrong = true;
}

// The current cell stands on the record it stood on (by its first cell).
void CheckFollowed(TZorOdudazEviv& g, bool Below, const char* what) {
  const std::wstring want = Text(Below ? kRows - 1 : 0, 0);
  Check(g.GetCells(0, g.GetRow()) == want && g.GetCol() == 1, what);
}

double Insert(bool Below) {
  auto g = MakeGrid(Below);
  const double t = BenchSample::Time([&] {
    for (int k = 0; k < kCalls; ++k) g->InsertRows(g->GetRowCount() / 2, 1);
    UpdateWindow(g->GetHandle());
  });
  CheckFollowed(*g, Below, "insert");
  return t;
}

double Remove(bool Below) {
  auto g = MakeGrid(Below);
  const double t = BenchSample::Time([&] {
    for (int k = 0; k < kCalls; ++k) g->RemoveRows(g->GetRowCount() / 2, 1);
    UpdateWindow(g->GetHandle());
  });
  CheckFollowed(*g, Below, "remove");
  return t;
}

// The window-system calls of Calls inserts and Calls removals, per call.
void CountWindowCalls(bool Below, int Calls) {
  auto g = MakeGrid(Below);
  WindowCalls::Counting counting;
  if (!counting.Installed()) {
    std::printf("the program imports nothing from user32.dll: no calls counted\n");
    return;
  }
  auto print = [Calls, Below](const char* what, const WindowCalls::Counts& c) {
    const auto redraw = c.find("RedrawWindow");
    std::printf("%s, current cell %s: %.3f window-system calls, %.3f RedrawWindow a call\n", what,
                Below ? "below" : "above", double(WindowCalls::Total(c)) / Calls,
                redraw == c.end() ? 0.0 : double(redraw->second) / Calls);
  };
  for (int k = 0; k < Calls; ++k) g->InsertRows(g->GetRowCount() / 2, 1);
  print("InsertRows", counting.Calls());
  UpdateWindow(g->GetHandle());
  counting.Reset();
  for (int k = 0; k < Calls; ++k) g->RemoveRows(g->GetRowCount() / 2, 1);
  print("RemoveRows", counting.Calls());
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  for (bool below : {false, true}) CountWindowCalls(below, 1000);
  BenchSample::Series insert, remove;
  for (int i = 0; i < samples; ++i) {
    insert.base.push_back(BenchSample::Sample([] { return Insert(false); }));
    insert.subject.push_back(BenchSample::Sample([] { return Insert(true); }));
    remove.base.push_back(BenchSample::Sample([] { return Remove(false); }));
    remove.subject.push_back(BenchSample::Sample([] { return Remove(true); }));
  }
  std::printf("%d calls in the middle of %d shown records, median of %d samples\n", kCalls, kRows, samples);
  std::printf("insert: above %.4f s, below %.4f s\n", insert.Base(), insert.Subject());
  std::printf("remove: above %.4f s, below %.4f s\n", remove.Base(), remove.Subject());
  bool met = true;
  met &= BenchGoal::Print("InsertRows, the current cell below against above", insert.Ratio(), 1.3);
  met &= BenchGoal::Print("RemoveRows, the current cell below against above", remove.Ratio(), 1.3);
  if (!met) std::printf("goals missed\n");
  return gWrong ? 2 : 0;
}
