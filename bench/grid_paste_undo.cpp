// What the undo history costs a large text paste, and what its undo costs:
// 100,000 rows of four short texts (parameter-like, 6 to 18 characters)
// pasted with Ctrl+V's call (PasteSelectionFromClipboard) over cells that
// hold other such texts, in the same process:
//  - the paste with an undo history against the same paste with none;
//  - the bytes the history keeps a pasted text: the heap's bytes that the
//    paste with a history leaves taken, less those the same paste without
//    one leaves, over the pasted cells. Counted in this program's operator
//    new: each block at its size rounded up to 16 bytes and a 16-byte
//    header, as the 64-bit heap keeps a block, the cell pool's 64 KB chunks
//    at their size. Taken in the first round, when no block the history
//    freed before can be handed out again unseen; the paste without a
//    history is not the grid's first, whose lasting growth is no part of
//    either;
//  - one Undo of that paste against the grid's own SetCells of the same old
//    texts into the same cells.
//   bench_grid_paste_undo.exe [samples] [rows]
#include <windows.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridOptions.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "vcl/Clipbrd.h"

// ---- the heap's bytes, counted -------------------------------------------------------------
namespace {
std::atomic<long long> gHeapBytes{0};
constexpr std::size_t kHeapGrain = 16, kHeapHeader = 16;
long long Charged(std::size_t Size) {
  return static_cast<long long>((Size + kHeapGrain - 1) / kHeapGrain * kHeapGrain + kHeapHeader);
}
// Every block carries its size in front of it, so that a delete without one
// knows what to give back.
constexpr std::size_t kFront = 16;
void* Take(std::size_t Size) {
  void* p = std::malloc(Size + kFront);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = Size;
  gHeapBytes += Charged(Size);
  return static_cast<char*>(p) + kFront;
}
void Give(void* P) noexcept {
  if (!P) return;
  char* p = static_cast<char*>(P) - kFront;
  gHeapBytes -= Charged(*reinterpret_cast<std::size_t*>(p));
  std::free(p);
}
void* TakeAligned(std::size_t Size, std::size_t Align) {
  void* p = _aligned_malloc(Size, Align);
  if (!p) throw std::bad_alloc();
  gHeapBytes += static_cast<long long>(Size);
  return p;
}
void GiveAligned(void* P, std::size_t Size) noexcept {
  if (!P) return;
  gHeapBytes -= static_cast<long long>(Size);
  _aligned_free(P);
}
}  // namespace

void* operator new(std::size_t Size) { return Take(Size); }
void* operator new[](std::size_t Size) { return Take(Size); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  try {
    return Take(Size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
  try {
    return Take(Size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* P) noexcept { Give(P); }
void operator delete[](void* P) noexcept { Give(P); }
void operator delete(void* P, std::size_t) noexcept { Give(P); }
void operator delete[](void* P, std::size_t) noexcept { Give(P); }
// Aligned blocks (the cell pool's chunks) are counted at their size; only
// the pool takes them, and always with their size given back.
void* operator new(std::size_t Size, std::align_val_t Align) { return TakeAligned(Size, std::size_t(Align)); }
void* operator new[](std::size_t Size, std::align_val_t Align) { return TakeAligned(Size, std::size_t(Align)); }
void operator delete(void* P, std::size_t Size, std::align_val_t) noexcept { GiveAligned(P, Size); }
void operator delete[](void* P, std::size_t Size, std::align_val_t) noexcept { GiveAligned(P, Size); }
void operator delete(void* P, std::align_val_t) noexcept {
  // Never reached by the pool; counted as nothing.
  _aligned_free(P);
}
void operator delete[](void* P, std::align_val_t) noexcept { _aligned_free(P); }

namespace {

constexpr int kCols = 4;

class TCase {
 public:
  explicit TCase(int Rows) : rows(Rows), g(new TZorOdudazEviv(nullptr)), undo(new TZevIrorUndoRedo(nullptr)) {
    g->SetColCount(kCols + 1);
    g->SetRowCount(rows + 1);
    g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
    const std::vector<std::wstring> was = GridSortBench::ParameterTexts(rows * kCols, 1);
    const std::vector<std::wstring> now = GridSortBench::ParameterTexts(rows * kCols, 2);
    old.resize(size_t(rows + 1));
    std::wstring block;
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= kCols; ++c) {
        const size_t i = size_t(r - 1) * kCols + size_t(c - 1);
        old[size_t(r)].push_back(was[i]);
        block += now[i];
        block += c < kCols ? L"\t" : L"\r\n";
      }
    }
    TClipboard* cb = Clipboard();
    cb->Open();
    cb->Clear();
    cb->SetAsText(block);
    cb->Close();
  }
  ~TCase() { g->SetUndoRedo(nullptr); }

  // The old texts back in every cell, by the grid's own SetCells.
  void SetOld() {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kCols; ++c) g->SetCells(c, r, old[size_t(r)][size_t(c - 1)]);
  }
  // The paste at the first cell; Recorded: with the undo history.
  void Paste(bool Recorded) {
    g->SetUndoRedo(Recorded ? undo.get() : nullptr);
    g->SetSelectionEx(TGridRect{1, 1, 1, 1});
    g->PasteSelectionFromClipboard();
  }
  // Whether every cell holds its old text.
  bool Restored() const {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kCols; ++c)
        if (g->GetCells(c, r) != old[size_t(r)][size_t(c - 1)]) return false;
    return true;
  }
  // Whether every cell holds a pasted text (none holds its old one).
  bool Pasted() const {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kCols; ++c)
        if (g->GetCells(c, r) == old[size_t(r)][size_t(c - 1)]) return false;
    return true;
  }

  // One round: each side sampled once, in turns.
  void Round(bool Measure) {
    bool measureHistory = Measure;
    paste.base.push_back(BenchSample::Sample([&] {
      SetOld();
      return BenchSample::Time([&] { Paste(false); });
    }));
    ok = ok && Pasted();
    restore.base.push_back(BenchSample::Sample([&] {
      // Not the first paste: what a paste's first run leaves for good is
      // no part of what the history's paste adds.
      const long long before = gHeapBytes;
      Paste(false);
      if (Measure) {
        plainGrowth = gHeapBytes - before;
        Measure = false;
      }
      return BenchSample::Time([&] { SetOld(); });
    }));
    ok = ok && Restored();
    paste.subject.push_back(BenchSample::Sample([&] {
      SetOld();
      undo->Reset();
      const long long before = gHeapBytes;
      const double t = BenchSample::Time([&] { Paste(true); });
      if (measureHistory) {
        historyGrowth = gHeapBytes - before;
        measureHistory = false;
      }
      g->SetUndoRedo(nullptr);
      undo->Reset();
      return t;
    }));
    restore.subject.push_back(BenchSample::Sample([&] {
      SetOld();
      undo->Reset();
      Paste(true);
      const double t = BenchSample::Time([&] { undo->Undo(); });
      g->SetUndoRedo(nullptr);
      undone = undone && Restored();
      undo->Reset();
      return t;
    }));
  }

  const int rows;
  BenchSample::Series paste;    // base: the paste without history; subject: with
  BenchSample::Series restore;  // base: SetCells of the old texts; subject: the undo
  long long plainGrowth = 0, historyGrowth = 0;
  bool ok = true, undone = true;

 private:
  std::unique_ptr<TZorOdudazEviv> g;
  std::unique_ptr<TZevIrorUndoRedo> undo;
  std::vector<std::vector<std::wstring>> old;
};

}  // namespace

int main(int argc, char** argv) {
  const GridSortBench::Args args(argc, argv, 100000);
  TCase c(args.rows);
  for (int k = 0; k < args.rounds; ++k) c.Round(k == 0);
  const int cells = c.rows * kCols;
  std::printf("%d cells: paste %.4f s with undo, %.4f s without; undo %.4f s, SetCells %.4f s; median of %d samples\n",
              cells, c.paste.Subject(), c.paste.Base(), c.restore.Subject(), c.restore.Base(), args.rounds);
  const double perCell = double(c.historyGrowth - c.plainGrowth) / cells;
  std::printf("heap bytes of the paste: %lld with undo, %lld without\n", c.historyGrowth, c.plainGrowth);
  BenchGoal::Print("paste of short texts, with undo against without", c.paste.Ratio(), 1.5);
  const bool small = perCell <= 192;
  std::printf("history a pasted text: %.1f bytes (goal 192 bytes or less: %s)\n", perCell, small ? "met" : "MISSED");
  BenchGoal::Print("undo of the paste against SetCells of the old texts", c.restore.Ratio(), 2.0);
  if (!c.ok) std::printf("the paste or SetCells left cells other than expected\n");
  if (!c.undone) std::printf("the undo left cells other than they were before the paste\n");
  return c.ok && c.undone ? 0 : 1;
}
