// Cell walking and the Tab key.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::TabToNextRowAtEnd() { SetRowEx(TStringGrid::GetFixedRows()); }
bool TZorOdudazEviv::CanTabToNextRow() { return true; }
bool TZorOdudazEviv::TabEdit(bool) { return false; }
