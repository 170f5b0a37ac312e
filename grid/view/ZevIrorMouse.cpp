// Mouse press handling; mouse release and header-click sorting.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::WMLButtonDown(TWMMouse& Message) { TBaseGrid::WMLButtonDown(Message); }
void TZorOdudazEviv::WMLButtonDblClk(TWMMouse& Message) { TBaseGrid::WMLButtonDblClk(Message); }
void TZorOdudazEviv::WMRButtonDown(TWMMouse& Message) { TBaseGrid::WMRButtonDown(Message); }
void TZorOdudazEviv::WMRButtonUp(TWMMouse& Message) { TBaseGrid::WMRButtonUp(Message); }
void TZorOdudazEviv::WMLButtonUp(TWMMouse& Message) { TBaseGrid::WMLButtonUp(Message); }
void TZorOdudazEviv::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TBaseGrid::MouseDown(Button, Shift, X, Y);
}
void TZorOdudazEviv::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TBaseGrid::MouseUp(Button, Shift, X, Y);
}
// A hook for descendants, called with the new selection of a select-all click.
void TZorOdudazEviv::UpdateSelectionRect(TGridRect&) {}
