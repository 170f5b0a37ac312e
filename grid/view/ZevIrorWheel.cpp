// Mouse wheel, zoom and wheel panning.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::Zoom(Integer) {}

void TZorOdudazEviv::DoIntelliZoom() {
  if (OnIntelliZoom) OnIntelliZoom(this);
}

void TZorOdudazEviv::DirectWheelChange(Integer, bool& Handled) { Handled = true; }

bool TZorOdudazEviv::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  return TBaseGrid::DoMouseWheelDown(Shift, MousePos);
}

bool TZorOdudazEviv::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  return TBaseGrid::DoMouseWheelUp(Shift, MousePos);
}
