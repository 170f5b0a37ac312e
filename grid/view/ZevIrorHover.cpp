// Hover, cursor and cell hints.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::MouseMove(TShiftState Shift, Integer X, Integer Y) { TBaseGrid::MouseMove(Shift, X, Y); }
void TZorOdudazEviv::CMMouseEnter(TMessage& Message) { TBaseGrid::CMMouseEnter(Message); }
void TZorOdudazEviv::CMMouseLeave(TMessage& Message) { TBaseGrid::CMMouseLeave(Message); }
void TZorOdudazEviv::CMStyleChanged(TMessage& Message) { TBaseGrid::CMStyleChanged(Message); }

void TZorOdudazEviv::DoHoverButtonsShow(Integer X, Integer Y, bool& Allow) {
  if (OnHoverButtonsShow) OnHoverButtonsShow(this, X, Y, Allow);
}
