// Grids for the tests of cell graphics, check boxes, values, marks and rich
// text: a bare grid (no window); the shown grid of the grid tests.
#pragma once

#include <memory>

#include "common/TestUtil.h"
#include "grid_test_util.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/ZevIror.h"

namespace CellsTest {

inline std::unique_ptr<TZorOdudazEviv> BareGrid(Integer cols = 5, Integer rows = 10) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

using GridTest::ShownGrid;

// An object that reports its destruction.
struct TTracked : TObject {
  bool* gone;
  explicit TTracked(bool* g) : gone(g) {}
  ~TTracked() override { *gone = true; }
};

}  // namespace CellsTest
