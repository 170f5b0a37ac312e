// Filling a 1000 x 1000 string grid and reading it back, beside the same
// work on a plain vector of strings in the same process.
//   bench_stringgrid_fill.exe [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace {

constexpr int kCols = 1000, kRows = 1000;
constexpr double kCells = double(kCols) * kRows;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The texts are made outside the timed part, so both sides copy the same strings.
std::vector<std::wstring> MakeTexts() {
  std::vector<std::wstring> t;
  t.reserve(size_t(kCols) * kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) t.push_back(std::to_wstring(r) + L":" + std::to_wstring(c));
  return t;
}

struct Result {
  double fill = 1e9, read = 1e9;
  size_t check = 0;
};

Result RunVector(const std::vector<std::wstring>& texts) {
  Result res;
  auto t0 = Clock::now();
  std::vector<std::wstring> v(size_t(kCols) * kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) v[size_t(r) * kCols + size_t(c)] = texts[size_t(r) * kCols + size_t(c)];
  auto t1 = Clock::now();
  size_t sum = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      std::wstring s = v[size_t(r) * kCols + size_t(c)];  // the grid hands out copies too
      sum += s.size();
    }
  auto t2 = Clock::now();
  res.fill = Seconds(t0, t1);
  res.read = Seconds(t1, t2);
  res.check = sum;
  return res;
}

Result RunGrid(const std::vector<std::wstring>& texts, TForm* parent) {
  Result res;
  auto t0 = Clock::now();
  TStringGrid* g = new TStringGrid(parent);
  if (parent) {
    g->SetParent(parent);
    g->SetBounds(0, 0, 400, 300);
    g->HandleNeeded();
    g->SetUpdating(true);  // a bulk fill into a shown grid
  }
  g->SetColCount(kCols);
  g->SetRowCount(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, texts[size_t(r) * kCols + size_t(c)]);
  auto t1 = Clock::now();
  size_t sum = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) sum += g->GetCells(c, r).size();
  auto t2 = Clock::now();
  if (parent) g->SetUpdating(false);
  delete g;
  res.fill = Seconds(t0, t1);
  res.read = Seconds(t1, t2);
  res.check = sum;
  return res;
}

void Keep(Result& best, const Result& r) {
  if (r.fill < best.fill) best.fill = r.fill;
  if (r.read < best.read) best.read = r.read;
  best.check = r.check;
}

void Print(const char* name, const Result& r, const Result& base) {
  std::printf("%-34s fill %7.1f M cells/s (%5.2fx vector)   read %7.1f M cells/s (%5.2fx vector)\n", name,
              kCells / r.fill / 1e6, base.fill / r.fill, kCells / r.read / 1e6, base.read / r.read);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const auto texts = MakeTexts();
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, 420, 320);

  Result vec, plain, shown;
  for (int i = 0; i < rounds; ++i) {
    Keep(vec, RunVector(texts));
    Keep(plain, RunGrid(texts, nullptr));
    Keep(shown, RunGrid(texts, form));
  }
  if (vec.check != plain.check || vec.check != shown.check) {
    std::printf("read-back mismatch: %zu %zu %zu\n", vec.check, plain.check, shown.check);
    return 1;
  }
  std::printf("1,000,000 cells, best of %d rounds\n", rounds);
  Print("std::vector<std::wstring>", vec, vec);
  Print("TStringGrid (no window)", plain, vec);
  Print("TStringGrid (window, updating)", shown, vec);
  delete form;
  return 0;
}
