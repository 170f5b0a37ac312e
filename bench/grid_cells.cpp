// Filling a 1,000,000 x 10 library grid through Cells and reading it back,
// beside the same work on a std::vector<std::wstring> in the same process;
// the memory a plain cell takes in both; and whether plain text made any
// cell properties.
//   bench_grid_cells.exe [rounds]
// Cells hands out a copy of the text (display hooks may change it), so the
// vector is read back by copy as well.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/cell_fill.h"
#include "grid/model/ZevIror.h"

namespace {

// Live heap bytes and blocks, counted by the replaced operator new below.
size_t gLiveBytes = 0, gLiveBlocks = 0;
bool gCounting = false;

}  // namespace

// The size is kept in front of each block so that delete can count it off.
void* operator new(size_t n) {
  auto* p = static_cast<size_t*>(std::malloc(n + 16));
  if (!p) throw std::bad_alloc();
  *p = n;
  if (gCounting) {
    gLiveBytes += n;
    ++gLiveBlocks;
  }
  return reinterpret_cast<char*>(p) + 16;
}
void operator delete(void* q) noexcept {
  if (!q) return;
  auto* p = reinterpret_cast<size_t*>(static_cast<char*>(q) - 16);
  if (gCounting && gLiveBytes >= *p) {
    gLiveBytes -= *p;
    --gLiveBlocks;
  }
  std::free(p);
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete[](void* q) noexcept { operator delete(q); }
void operator delete(void* q, size_t) noexcept { operator delete(q); }
void operator delete[](void* q, size_t) noexcept { operator delete(q); }

namespace {

using namespace CellFill;

// What a heap block costs beyond its bytes (header and rounding), the same
// for both sides.
constexpr size_t kBlockOverhead = 16;

struct Result {
  double fill = 1e9, read = 1e9, bytesPerCell = 0;
  size_t check = 0;
  bool props = false;
};

// Bytes per cell of what the fill left on the heap.
class HeapMeter {
 public:
  HeapMeter() {
    gLiveBytes = gLiveBlocks = 0;
    gCounting = true;
  }
  double PerCell() const { return double(gLiveBytes + gLiveBlocks * kBlockOverhead) / kCells; }
  ~HeapMeter() { gCounting = false; }
};

void Keep(Result& best, const Result& r) {
  best.fill = std::min(best.fill, r.fill);
  best.read = std::min(best.read, r.read);
  best.bytesPerCell = r.bytesPerCell;
  best.check = r.check;
  best.props = best.props || r.props;
}

Result RunVector(const std::vector<std::wstring>& texts) {
  Result res;
  auto t0 = Clock::now();
  HeapMeter meter;
  auto* v = new std::vector<std::wstring>(size_t(kCols) * kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) (*v)[size_t(r) * kCols + size_t(c)] = TextOf(texts, r, c);
  auto t1 = Clock::now();
  res.bytesPerCell = meter.PerCell();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const std::wstring s = (*v)[size_t(r) * kCols + size_t(c)];
      res.check += s.size();
    }
  auto t2 = Clock::now();
  delete v;
  res.fill = Seconds(t0, t1);
  res.read = Seconds(t1, t2);
  return res;
}

Result RunGrid(const std::vector<std::wstring>& texts) {
  Result res;
  auto t0 = Clock::now();
  auto* g = new TZorOdudazEviv(nullptr);
  // The grid's own settings objects are not cell memory.
  HeapMeter meter;
  g->SetColCount(kCols);
  g->SetRowCount(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, TextOf(texts, r, c));
  auto t1 = Clock::now();
  res.bytesPerCell = meter.PerCell();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) res.check += g->GetCells(c, r).size();
  auto t2 = Clock::now();
  res.props = g->GetHasCellProps();
  delete g;
  res.fill = Seconds(t0, t1);
  res.read = Seconds(t1, t2);
  return res;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const auto texts = MakeTexts();
  Result vec, grid;
  for (int i = 0; i < rounds; ++i) {
    Keep(vec, RunVector(texts));
    Keep(grid, RunGrid(texts));
  }
  if (vec.check != grid.check) {
    std::printf("read-back mismatch: %zu %zu\n", vec.check, grid.check);
    return 1;
  }
  std::printf("%d rows x %d columns through Cells, texts of 11 to 14 characters, best of %d rounds\n", kRows, kCols,
              rounds);
  for (const auto& [name, r] : {std::pair<const char*, const Result&>{"std::vector<std::wstring>", vec},
                                std::pair<const char*, const Result&>{"TZorOdudazEviv", grid}})
    std::printf("%-26s fill %6.2f M cells/s   read %6.2f M cells/s   %5.1f bytes/cell\n", name, kCells / r.fill / 1e6,
                kCells / r.read / 1e6, r.bytesPerCell);
  std::printf("speed against the vector: fill %.2fx, read %.2fx, both %.2fx (goal 0.70x or better)\n",
              vec.fill / grid.fill, vec.read / grid.read, (vec.fill + vec.read) / (grid.fill + grid.read));
  std::printf("memory per plain cell against the vector: %.2fx (goal 1.50x or less)\n",
              grid.bytesPerCell / vec.bytesPerCell);
  std::printf("cell properties made for plain text: %s\n", grid.props ? "yes (fault)" : "none");
  return grid.props ? 1 : 0;
}
