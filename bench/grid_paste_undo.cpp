// What the undo history costs a large text paste, and what its undo costs:
// 100,000 rows of four texts pasted with Ctrl+V's call
// (PasteSelectionFromClipboard) over cells that hold other such texts, in
// the same process, for short texts (parameter-like, 6 to 18 characters),
// long ones (44 to 60 characters) and the two by turns:
//  - the paste with an undo history against the same paste with none; the
//    first round times one paste each, the first of the process with short
//    texts (the one with a history the history's first), beside the median;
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
// Then the short texts' paste undone after a sort moved every pasted record
// (the program's Sort, and a click on a column's header), against SetCells
// of the old texts where the records stand: the first undo after the sort,
// and an undo after a redo of it.
//   bench_grid_paste_undo.exe [samples] [rows] [short|long|mixed]
// (with the name of the texts only their paste is undone and redone, the
// samples' count of times: for a profiler)
#include <windows.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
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

// The texts a case pastes and finds: short ones (parameter-like, 6 to 18
// characters), long ones (44 to 60 characters, a parameter's description),
// or short and long by turns, cell after cell.
enum class TKind { Short, Long, Mixed };

const char* KindName(TKind Kind) { return Kind == TKind::Short ? "short" : Kind == TKind::Long ? "long" : "mixed"; }

std::vector<std::wstring> LongTexts(int n, unsigned seed) {
  static const wchar_t* words[] = {L"gain",  L"offset", L"limit", L"channel", L"temperature", L"voltage",
                                   L"input", L"mode",   L"range", L"delay",   L"threshold",   L"sensor"};
  std::mt19937 rnd(seed);
  std::vector<std::wstring> texts;
  texts.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const size_t length = 44 + rnd() % 17;
    std::wstring t;
    while (t.size() < length) {
      t += words[rnd() % 12];
      t += L' ';
      t += std::to_wstring(rnd() % 100000);
      t += L", ";
    }
    t.resize(length);
    texts.push_back(std::move(t));
  }
  return texts;
}

std::vector<std::wstring> Texts(TKind Kind, int n, unsigned seed) {
  if (Kind == TKind::Short) return GridSortBench::ParameterTexts(n, seed);
  if (Kind == TKind::Long) return LongTexts(n, seed);
  std::vector<std::wstring> shortOnes = GridSortBench::ParameterTexts(n, seed), longOnes = LongTexts(n, seed + 100);
  for (int i = 1; i < n; i += 2) shortOnes[size_t(i)] = std::move(longOnes[size_t(i)]);
  return shortOnes;
}

// "<what>: 1.23x (goal ...: met); first round 1.45x (goal ...: met)"; answers
// whether both are met.
bool PrintWithFirst(const std::string& what, const BenchSample::Series& s, double goal) {
  const double first = s.subject.empty() ? 0 : s.subject.front() / s.base.front();
  const bool met = s.Ratio() <= goal, firstMet = first <= goal;
  std::printf("%s: %.2fx (goal %.2fx or less: %s); first round %.2fx (%s)\n", what.c_str(), s.Ratio(), goal,
              met ? "met" : "MISSED", first, firstMet ? "met" : "MISSED");
  return met && firstMet;
}

// A grid of records, the first column a record's number (so that a record
// is found wherever a sort put it), the others its texts, and a block of
// texts on the clipboard for the same cells.
class TGridCase {
 public:
  TGridCase(int Rows, TKind Kind)
      : rows(Rows), g(new TZorOdudazEviv(nullptr)), undo(new TZevIrorUndoRedo(nullptr)) {
    g->SetColCount(kCols + 1);
    g->SetRowCount(rows + 1);
    g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
    const std::vector<std::wstring> was = Texts(Kind, rows * kCols, 1);
    const std::vector<std::wstring> now = Texts(Kind, rows * kCols, 2);
    old.resize(size_t(rows + 1));
    std::wstring block;
    for (int r = 1; r <= rows; ++r) {
      wchar_t id[16];
      swprintf(id, 16, L"%07d", r);
      g->SetCells(0, r, id);
      for (int c = 1; c <= kCols; ++c) {
        const size_t i = size_t(r - 1) * kCols + size_t(c - 1);
        old[size_t(r)].push_back(was[i]);
        textBytes += (was[i].size() + now[i].size()) * sizeof(wchar_t);
        block += now[i];
        block += c < kCols ? L"\t" : L"\r\n";
      }
    }
    TClipboard* cb = Clipboard();
    cb->Open();
    cb->Clear();
    cb->SetAsText(block);
    cb->Close();
    at.resize(size_t(rows + 1));
    for (int r = 1; r <= rows; ++r) at[size_t(r)] = r;
  }
  ~TGridCase() { g->SetUndoRedo(nullptr); }

  // Where each record stands now (by its number in the first column).
  void FindRecords() {
    for (int r = 1; r <= rows; ++r) at[size_t(std::wcstol(g->GetCells(0, r).c_str(), nullptr, 10))] = r;
  }
  // The records back in their first order.
  void Unsort() {
    g->SetUndoRedo(nullptr);
    g->Sort(0, sdAscending);
    FindRecords();
  }
  // The old texts back in every record's cells, where the records stand, by
  // the grid's own SetCells.
  void SetOld() {
    for (int i = 1; i <= rows; ++i)
      for (int c = 1; c <= kCols; ++c) g->SetCells(c, at[size_t(i)], old[size_t(i)][size_t(c - 1)]);
  }
  // The paste at the first cell; Recorded: with the undo history.
  void Paste(bool Recorded) {
    g->SetUndoRedo(Recorded ? undo.get() : nullptr);
    g->SetSelectionEx(TGridRect{1, 1, 1, 1});
    g->PasteSelectionFromClipboard();
  }
  // Whether every record holds its old texts.
  bool Restored() const {
    for (int i = 1; i <= rows; ++i)
      for (int c = 1; c <= kCols; ++c)
        if (g->GetCells(c, at[size_t(i)]) != old[size_t(i)][size_t(c - 1)]) return false;
    return true;
  }
  // Whether every cell holds a pasted text (none holds its old one).
  bool Pasted() const {
    for (int i = 1; i <= rows; ++i)
      for (int c = 1; c <= kCols; ++c)
        if (g->GetCells(c, at[size_t(i)]) == old[size_t(i)][size_t(c - 1)]) return false;
    return true;
  }

  const int rows;
  size_t textBytes = 0;  // of the old and the new texts of every pasted cell
  std::unique_ptr<TZorOdudazEviv> g;
  std::unique_ptr<TZevIrorUndoRedo> undo;

 private:
  std::vector<std::vector<std::wstring>> old;  // by record
  std::vector<Integer> at;                     // the row of each record
};

// The paste with and without a history, and its undo against SetCells.
class TPasteCase : public TGridCase {
 public:
  TPasteCase(int Rows, TKind Kind) : TGridCase(Rows, Kind) {}

  // One round: each side sampled once, in turns. In the first round the
  // first repetition of each paste is the sample (the first paste of the
  // process, and the history's first), and the history's bytes are counted.
  void Round(bool First) {
    bool measureHistory = First;
    auto plain = [&] {
      SetOld();
      return BenchSample::Time([&] { Paste(false); });
    };
    paste.base.push_back(First ? plain() : BenchSample::Sample(plain));
    ok = ok && Pasted();
    bool measurePlain = First;
    restore.base.push_back(BenchSample::Sample([&] {
      // Not the first paste: what a paste's first run leaves for good is
      // no part of what the history's paste adds.
      const long long before = gHeapBytes;
      Paste(false);
      if (measurePlain) {
        plainGrowth = gHeapBytes - before;
        measurePlain = false;
      }
      return BenchSample::Time([&] { SetOld(); });
    }));
    ok = ok && Restored();
    auto recorded = [&] {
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
    };
    paste.subject.push_back(First ? recorded() : BenchSample::Sample(recorded));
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

  BenchSample::Series paste;    // base: the paste without history; subject: with
  BenchSample::Series restore;  // base: SetCells of the old texts; subject: the undo
  long long plainGrowth = 0, historyGrowth = 0;
  bool ok = true, undone = true;
};

// An undo of the paste after a sort moved every pasted record, against
// SetCells of the old texts where the records stand then: the first undo
// after the sort, and one after a redo.
class TSortedCase : public TGridCase {
 public:
  TSortedCase(int Rows, TKind Kind, bool ByUser) : TGridCase(Rows, Kind), user(ByUser) {
    g->SetBounds(0, 0, 800, 600);
    g->GetSortSettings()->SetShow(true);
  }

  // The pasted records sorted by their second pasted column: by the
  // program's Sort, or by a click on the column's header as the user
  // sorts.
  void SortRecords() {
    if (!user) {
      g->Sort(2, sdDescending);
    } else {
      const TRect r = g->CellRect(2, 0);
      g->Clickposx = r.Left + 4;
      g->Clickposy = r.Top + 2;
      g->GetSortSettings()->Column = -1;
      g->HeaderClickSort(2, 0, r.Left + 4, r.Top + 2, 0, false);
    }
    FindRecords();
  }
  void Round() {
    restore.base.push_back(BenchSample::Sample([&] {
      Unsort();
      SetOld();
      Paste(false);
      SortRecords();
      moved = moved && g->GetCells(0, 1) != L"0000001";
      return BenchSample::Time([&] { SetOld(); });
    }));
    ok = ok && Restored();
    double again = 0;
    int reps = 0;
    restore.subject.push_back(BenchSample::Sample([&] {
      ++reps;
      Unsort();
      SetOld();
      undo->Reset();
      Paste(true);
      SortRecords();
      const double t = BenchSample::Time([&] { undo->Undo(); });
      undone = undone && Restored();
      undo->Redo();
      again += BenchSample::Time([&] { undo->Undo(); });
      undone = undone && Restored();
      g->SetUndoRedo(nullptr);
      undo->Reset();
      return t;
    }));
    // The undo again, against the same SetCells.
    restoreAgain.base.push_back(restore.base.back());
    restoreAgain.subject.push_back(again / reps);
  }

  const bool user;
  BenchSample::Series restore, restoreAgain;
  bool ok = true, undone = true, moved = true;
};

}  // namespace

int main(int argc, char** argv) {
  const GridSortBench::Args args(argc, argv, 100000);
  if (argc > 3) {
    const std::string only = argv[3];
    const TKind kind = only == "long" ? TKind::Long : only == "mixed" ? TKind::Mixed : TKind::Short;
    TPasteCase c(args.rows, kind);
    c.SetOld();
    c.Paste(true);
    for (int k = 0; k < args.rounds; ++k) {
      std::printf("undo %.4f s\n", BenchSample::Time([&] { c.undo->Undo(); }));
      c.undo->Redo();
    }
    c.g->SetUndoRedo(nullptr);
    return 0;
  }
  bool allOk = true;
  // Short texts first: their first round is the first paste of the process.
  for (const TKind kind : {TKind::Short, TKind::Long, TKind::Mixed}) {
    TPasteCase c(args.rows, kind);
    for (int k = 0; k < args.rounds; ++k) c.Round(k == 0);
    const int cells = c.rows * kCols;
    const std::string name = KindName(kind);
    std::printf("%s texts, %d cells: paste %.4f s with undo, %.4f s without; undo %.4f s, SetCells %.4f s; median of %d samples\n",
                name.c_str(), cells, c.paste.Subject(), c.paste.Base(), c.restore.Subject(), c.restore.Base(), args.rounds);
    std::printf("first round: paste %.4f s with undo, %.4f s without\n", c.paste.subject.front(), c.paste.base.front());
    std::printf("heap bytes of the paste: %lld with undo, %lld without\n", c.historyGrowth, c.plainGrowth);
    PrintWithFirst("paste of " + name + " texts, with undo against without", c.paste, 1.5);
    const double perCell = double(c.historyGrowth - c.plainGrowth) / cells;
    const double textPerCell = double(c.textBytes) / cells;
    if (kind == TKind::Short) {
      const bool small = perCell <= 192;
      std::printf("history a pasted text: %.1f bytes (goal 192 bytes or less: %s)\n", perCell, small ? "met" : "MISSED");
    } else {
      std::printf("history a pasted text: %.1f bytes, its old and new texts %.1f, beyond them %.1f\n", perCell,
                  textPerCell, perCell - textPerCell);
    }
    PrintWithFirst("undo of the paste of " + name + " texts against SetCells of the old texts", c.restore, 2.0);
    if (!c.ok) std::printf("the paste or SetCells left cells other than expected\n");
    if (!c.undone) std::printf("the undo left cells other than they were before the paste\n");
    allOk = allOk && c.ok && c.undone;
  }
  for (const bool user : {false, true}) {
    TSortedCase c(args.rows, TKind::Short, user);
    for (int k = 0; k < args.rounds; ++k) c.Round();
    const char* by = user ? "a click on a header" : "the program's Sort";
    std::printf("records sorted by %s: undo %.4f s, again after a redo %.4f s, SetCells where they stand %.4f s\n", by,
                c.restore.Subject(), c.restoreAgain.Subject(), c.restore.Base());
    PrintWithFirst(std::string("first undo after ") + by + " against SetCells where the records stand", c.restore, 2.0);
    PrintWithFirst(std::string("undo again after ") + by + " against SetCells where the records stand", c.restoreAgain,
                   2.0);
    if (!c.moved) std::printf("the sort left the first record in its place\n");
    if (!c.ok) std::printf("SetCells left cells other than expected\n");
    if (!c.undone) std::printf("the undo left cells other than they were before the paste\n");
    allOk = allOk && c.ok && c.undone && c.moved;
  }
  return allOk ? 0 : 1;
}
