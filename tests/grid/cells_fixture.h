// Grids for the tests of cell graphics, check boxes, values, marks and rich
// text: a bare grid (no window) and a grid on a shown form.
#pragma once

#include <memory>

#include "common/TestUtil.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace CellsTest {

inline std::unique_ptr<TZorOdudazEviv> BareGrid(Integer cols = 5, Integer rows = 10) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// A grid on a borderless form that is shown, so that cells have rectangles
// and controls have windows and can take the focus.
struct ShownGrid {
  std::unique_ptr<TForm> form;
  TZorOdudazEviv* grid;
  explicit ShownGrid(Integer cols = 5, Integer rows = 10) : form(std::make_unique<TForm>(nullptr)) {
    form->SetBorderStyle(bsNone);
    form->SetBounds(10, 10, 500, 300);
    grid = new TZorOdudazEviv(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 480, 280);
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    form->Show();
    TestUtil::PumpMessages();
  }
  TZorOdudazEviv* operator->() { return grid; }
};

// An object that reports its destruction.
struct TTracked : TObject {
  bool* gone;
  explicit TTracked(bool* g) : gone(g) {}
  ~TTracked() override { *gone = true; }
};

}  // namespace CellsTest
