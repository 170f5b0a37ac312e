// Bodies of other topics' members that the window procedure and the wheel
// need, until those topics land.
#include "grid/model/ZevIror.h"

bool TZorOdudazEviv::FilterListVisible() { return false; }
// The flat scroll bars copy the window's scroll information; without them
// there is nothing to copy.
void TZorOdudazEviv::UpdateVScrollBar() {}
void TZorOdudazEviv::UpdateHScrollBar() {}
