#include "grid/model/CellPool.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace CellPool {
namespace {

constexpr std::size_t kChunk = kChunkBytes;  // also the chunks' alignment: a block finds its chunk by its address
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 512;  // larger objects go to the heap as they are
// Empty chunks kept for the next objects, of any size: memory freed once and
// touched again is far cheaper than fresh pages from the heap.
constexpr std::size_t kSpareChunks = 128;  // 8 MB

// A chunk's header, at its start; the blocks follow, all of one size.
struct TChunk {
  TChunk* Prev;  // among the chunks of its size that have room
  TChunk* Next;
  bool Listed;
  void* Free;         // blocks given back, linked through their first word
  char* Untouched;    // the first block never handed out
  std::size_t Size;   // of its blocks
  std::size_t Live;   // blocks handed out and not given back
};
constexpr std::size_t kHeader = (sizeof(TChunk) + kGrain - 1) / kGrain * kGrain;

// Plain data, zero at start and never destroyed: objects freed while the
// program ends still find it.
struct TPool {
  std::atomic_flag Lock;
  TChunk* Room[kLargest / kGrain];  // by size class: chunks with a block to give
  TChunk* Spare;                    // empty chunks, linked through Next
  std::size_t Spares;
  std::size_t Live;
  std::size_t Chunks;
};
TPool Pool;

struct TLocked {
  TLocked() {
    while (Pool.Lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~TLocked() { Pool.Lock.clear(std::memory_order_release); }
};

void Link(TChunk*& Head, TChunk* C) {
  C->Prev = nullptr;
  C->Next = Head;
  if (Head) Head->Prev = C;
  Head = C;
  C->Listed = true;
}

void Unlink(TChunk*& Head, TChunk* C) {
  if (C->Prev) C->Prev->Next = C->Next;
  else Head = C->Next;
  if (C->Next) C->Next->Prev = C->Prev;
  C->Prev = C->Next = nullptr;
  C->Listed = false;
}

bool Full(const TChunk* C) {
  return !C->Free && C->Untouched + C->Size > reinterpret_cast<const char*>(C) + kChunk;
}

// A spare chunk, or a new one from the heap (taken outside the lock).
void* SpareOrNew() {
  {
    TLocked l;
    ++Pool.Chunks;
    if (TChunk* c = Pool.Spare) {
      Pool.Spare = c->Next;
      --Pool.Spares;
      return c;
    }
  }
  return ::operator new(kChunk, std::align_val_t(kChunk));
}

}  // namespace

void* Allocate(std::size_t Size) {
  if (Size > kLargest) return ::operator new(Size);
  const std::size_t k = Size ? (Size - 1) / kGrain : 0, size = (k + 1) * kGrain;
  {
    TLocked l;
    if (TChunk* c = Pool.Room[k]) {
      void* b;
      if (c->Free) {
        b = c->Free;
        c->Free = *static_cast<void**>(b);
      } else {
        b = c->Untouched;
        c->Untouched += c->Size;
      }
      ++c->Live;
      ++Pool.Live;
      if (Full(c)) Unlink(Pool.Room[k], c);
      return b;
    }
  }
  auto* fresh = static_cast<TChunk*>(SpareOrNew());
  fresh->Prev = fresh->Next = nullptr;
  fresh->Listed = false;
  fresh->Free = nullptr;
  fresh->Size = size;
  fresh->Untouched = reinterpret_cast<char*>(fresh) + kHeader + size;
  fresh->Live = 1;
  TLocked l;
  ++Pool.Live;
  Link(Pool.Room[k], fresh);
  return reinterpret_cast<char*>(fresh) + kHeader;
}

void Release(void* P, std::size_t Size) noexcept {
  if (!P) return;
  if (Size > kLargest) return ::operator delete(P, Size);
  auto* c = reinterpret_cast<TChunk*>(reinterpret_cast<std::uintptr_t>(P) & ~std::uintptr_t(kChunk - 1));
  const std::size_t k = (c->Size - 1) / kGrain;
  bool drop = false;
  {
    TLocked l;
    *static_cast<void**>(P) = c->Free;
    c->Free = P;
    --c->Live;
    --Pool.Live;
    if (!c->Listed) Link(Pool.Room[k], c);
    if (c->Live == 0) {
      Unlink(Pool.Room[k], c);
      drop = true;
    }
  }
  if (drop) GiveChunk(c);
}

void* TakeChunk() { return SpareOrNew(); }

void GiveChunk(void* P) noexcept {
  if (!P) return;
  // An empty chunk is kept for any size while few are, else it goes back to
  // the heap: a freed grid leaves at most the spares behind.
  auto* c = static_cast<TChunk*>(P);
  {
    TLocked l;
    --Pool.Chunks;
    if (Pool.Spares < kSpareChunks) {
      c->Next = Pool.Spare;
      Pool.Spare = c;
      ++Pool.Spares;
      return;
    }
  }
  ::operator delete(c, std::align_val_t(kChunk));
}

std::size_t LiveCount() {
  TLocked l;
  return Pool.Live;
}

std::size_t ChunkCount() {
  TLocked l;
  return Pool.Chunks + Pool.Spares;
}

}  // namespace CellPool
