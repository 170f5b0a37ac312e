// Cell text for export, the grid text file and stream, the binary cell
// stream.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

UnicodeString TZorOdudazEviv::SaveCell(Integer ACol, Integer ARow) { return GetGridCell(ACol, ARow); }

void TZorOdudazEviv::LoadCell(Integer ACol, Integer ARow, const UnicodeString& Value) {
  UnicodeString v = Value;
  if (OnLoadCell) OnLoadCell(this, ACol, ARow, v);
  SetGridCell(ACol, ARow, v);
}

// The value that calculations read; descendants feed calculated values.
UnicodeString TZorOdudazEviv::CalcCell(Integer ACol, Integer ARow) { return GetCellEx(ACol, ARow); }

void TZorOdudazEviv::SaveToStream(TStream*) {}
void TZorOdudazEviv::LoadFromStream(TStream*) {}
