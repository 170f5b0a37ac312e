// The nesting count of the grid's update lock, apart from what the grid does
// at its edges (suspending and restoring redrawing).
#pragma once

#include "vcl/System.h"

class TUpdateLock {
 public:
  // A lock taken on a hidden grid is not counted. Answers whether this is
  // the outermost level (the caller then suspends redrawing).
  bool Begin(bool Visible) {
    if (!Visible) return false;
    return FCount++ == 0;
  }
  // Answers whether the caller ends the lock (and, on a visible grid,
  // restores redrawing): when the count comes down to 0, visible or not (a
  // grid hidden while locked must not stay locked), and, on a visible grid,
  // when no lock was held at all.
  bool End(bool Visible) {
    if (FCount > 0) return --FCount == 0;
    return Visible;
  }
  // Counts without any redraw handling.
  void Start() { ++FCount; }
  void Reset() { FCount = 0; }
  Integer Count() const { return FCount; }

 private:
  Integer FCount = 0;
};
