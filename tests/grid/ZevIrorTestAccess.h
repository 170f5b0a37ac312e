// The tests' one way below the grid's public calls: the debug counters the
// grid model and the every-call table read after each step. The grid names
// this struct its friend; only tests define it.
#pragma once

#include <cstdint>

#include "grid/model/ZevIror.h"

struct TZevIrorTestAccess {
  // Edits whose record went without the edit ending first.
  static uint64_t EditsLostCount(TZorOdudazEviv& Grid) { return Grid.EditsLostCount(); }
  // Storage moves made while an edit was open outside a hold.
  static uint64_t UnfollowedStorageMoves(TZorOdudazEviv& Grid) { return Grid.UnfollowedStorageMoves(); }
};
