// Look presets: the grid's colours per look, and the looks' names.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::SetLook(TGridLook Value) {
  if (FLook == Value) return;
  FLook = Value;
  Invalidate();
}
