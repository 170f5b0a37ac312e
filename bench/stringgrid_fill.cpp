// Filling a string grid of 1,000,000 rows x 10 columns through Cells and
// reading it back, beside the same work on a plain vector of strings in the
// same process; then the memory each takes per cell, each measured in a
// process of its own.
//   bench_stringgrid_fill.exe [rounds]
#include "vcl/WinApi.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/cell_fill.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace {

using namespace CellFill;

// One run's seconds for filling and reading, and the sum of the text lengths read back. The 1e9
// start is slower than real runs, so the first Keep replaces it.
struct Result {
  double fill = 1e9, read = 1e9;
  size_t check = 0;
};

// Cells lie row by row: with 10 columns, row 2, column 3 is element 23. The casts to size_t keep
// the products out of int arithmetic.
void FillVector(std::vector<std::wstring>& v, const std::vector<std::wstring>& texts) {
  v.resize(size_t(kCols) * kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) v[size_t(r) * kCols + size_t(c)] = TextOf(texts, r, c);
}

void FillGrid(TStringGrid* g, const std::vector<std::wstring>& texts) {
  g->SetColCount(kCols);
  g->SetRowCount(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, TextOf(texts, r, c));
}

// The fill time includes allocating the vector; freeing it happens after the last clock reading.
Result RunVector(const std::vector<std::wstring>& texts) {
  Result res;
  auto t0 = Clock::now();
  std::vector<std::wstring> v;
  FillVector(v, texts);
  auto t1 = Clock::now();
  // Summing the lengths gives the reads a result that is used, and main compares it across the
  // three kinds.
  size_t sum = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) sum += v[size_t(r) * kCols + size_t(c)].size();
  auto t2 = Clock::now();
  res.fill = Seconds(t0, t1);
  res.read = Seconds(t1, t2);
  res.check = sum;
  return res;
}

// Without a parent the grid has no owner and no window is asked for; with one, creating the window
// counts as fill time.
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
  FillGrid(g, texts);
  auto t1 = Clock::now();
  size_t sum = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) sum += g->GetCells(c, r).size();
  auto t2 = Clock::now();
  // Ending the update and deleting the grid come after t2, so neither is timed. Deleting it here
  // keeps one round's rows from piling up on the form.
  if (parent) g->SetUpdating(false);
  delete g;
  res.fill = Seconds(t0, t1);
  res.read = Seconds(t1, t2);
  res.check = sum;
  return res;
}

// The two minima are taken separately and may come from different rounds; check is simply the
// latest round's.
void Keep(Result& best, const Result& r) {
  best.fill = std::min(best.fill, r.fill);
  best.read = std::min(best.read, r.read);
  best.check = r.check;
}

// Ratios are of speed, so above 1 is faster than the vector: a base of 0.5 s against 1.0 s prints
// 0.50x.
void Print(const char* name, const Result& r, const Result& base) {
  std::printf("%-34s fill %6.1f M cells/s (%5.2fx vector)   read %7.1f M cells/s (%5.2fx vector)\n", name,
              kCells / r.fill / 1e6, base.fill / r.fill, kCells / r.read / 1e6, base.read / r.read);
}

SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX pmc{};
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc);
  return pmc.PagefileUsage;  // the private bytes committed (Wine leaves PrivateUsage at 0)
}

// In a process of its own: the memory the filled structure takes, in KiB,
// as the exit code.
int MeasureMemory(bool grid) {
  // The texts exist before the first reading, so their own memory stays out of the difference.
  const auto texts = MakeTexts();
  const SIZE_T before = PrivateBytes();
  // Declared outside the branches so that the filled structure is still alive at the second
  // reading.
  std::vector<std::wstring> v;
  TStringGrid* g = nullptr;
  if (grid) {
    g = new TStringGrid(nullptr);
    FillGrid(g, texts);
  } else {
    FillVector(v, texts);
  }
  const SIZE_T after = PrivateBytes();
  return int((after - before) / 1024);
}

// Runs this program again to measure; KiB, or -1.
long long MemoryOf(const wchar_t* what) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The quotes keep a path with spaces as one argument. CreateProcessW may write into the command
  // line, hence the modifiable buffer.
  std::wstring cmd = L"\"" + std::wstring(self) + L"\" --memory " + what;
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // The child process leaves here, before it makes a form or times anything.
  if (argc > 2 && std::strcmp(argv[1], "--memory") == 0) return MeasureMemory(std::strcmp(argv[2], "grid") == 0);
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const auto texts = MakeTexts();
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, 420, 320);

  Result vec, plain, shown;
  // Each round runs all three kinds in turn, so a slow spell of the machine does not fall on one
  // alone.
  for (int i = 0; i < rounds; ++i) {
    Keep(vec, RunVector(texts));
    Keep(plain, RunGrid(texts, nullptr));
    Keep(shown, RunGrid(texts, form));
  }
  if (vec.check != plain.check || vec.check != shown.check) {
    std::printf("read-back mismatch: %zu %zu %zu\n", vec.check, plain.check, shown.check);
    return 1;
  }
  std::printf("%d rows x %d columns, texts of 11 to 14 characters, best of %d rounds\n", kRows, kCols, rounds);
  Print("std::vector<std::wstring>", vec, vec);
  Print("TStringGrid (no window)", plain, vec);
  Print("TStringGrid (window, updating)", shown, vec);
  delete form;

  const long long vecKiB = MemoryOf(L"vector"), gridKiB = MemoryOf(L"grid");
  // A failed start (-1) or a zero reading drops this line only; the exit code stays 0.
  if (vecKiB > 0 && gridKiB > 0)
    std::printf("memory per cell: vector %.1f bytes, grid %.1f bytes (%.2fx vector)\n", vecKiB * 1024.0 / kCells,
                gridKiB * 1024.0 / kCells, double(gridKiB) / double(vecKiB));
  return 0;
}
