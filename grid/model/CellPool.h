// Storage for the grid's per-cell objects (cell properties and graphics,
// the undo history's changes).
//
// A column of check boxes, a binary load or a paste makes two or three small
// objects per cell, and the system heap takes several hundred cycles for each
// (under Wine far more than the rest of the work for the cell), and fresh
// pages more again. Blocks of one size are handed out from 64 KB chunks and
// taken back into the chunk's free list; a chunk left empty is kept for
// objects of any size while at most 8 MB are kept so, else it goes back to
// the heap: a freed grid leaves no more than that behind.
#pragma once

#include <cstddef>

namespace CellPool {

void* Allocate(std::size_t Size);
void Release(void* P, std::size_t Size) noexcept;

// Whole chunks, for a holder that lays out blocks of its own in them (the
// undo history keeps its changes and their texts so, in order): kChunkBytes
// each, aligned to their size, so that a block finds its chunk's start by
// its address. A spare chunk is taken first, and one given back joins the
// spares while few are.
constexpr std::size_t kChunkBytes = 64 * 1024;
void* TakeChunk();
void GiveChunk(void* P) noexcept;

// Pooled objects now alive and chunks held: for tests.
std::size_t LiveCount();
std::size_t ChunkCount();

}  // namespace CellPool

// Class-level new and delete over the pool. Sized delete: a virtual
// destructor passes the size of the object's own class, so classes derived
// from a pooled one are pooled by their own size.
#define PT_CELL_POOLED                                                                                      \
  static void* operator new(std::size_t Size) { return CellPool::Allocate(Size); }                         \
  static void operator delete(void* P, std::size_t Size) noexcept { CellPool::Release(P, Size); }
