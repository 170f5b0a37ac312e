// Bodies of setters of other topics that loading the visual properties
// calls, written before those topics were built. Each does the least its
// contract asks (store the value, repaint the grid when it changed, hand the
// fixed gradient colours on to the grid); the owning topic's file replaces
// it, and its body here is then deleted.
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {
template <class T>
void Store(TZorOdudazEviv* Grid, T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  if (Grid) Grid->Invalidate();
}
}  // namespace

// ---- background (settings) -------------------------------------------------------

// ---- control look (settings) -----------------------------------------------------

// ---- floating footer (settings) --------------------------------------------------

// ---- grid colours (painting, values, scrolling) ---------------------------------

