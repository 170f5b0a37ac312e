// Cell values and cell-level operations: display text, typed values, column
// and row headers, range formatting, fills, column merges and the small hooks.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::GetDisplText(Integer c, Integer r, UnicodeString& Value) { TBaseGrid::GetDisplText(c, r, Value); }
UnicodeString TZorOdudazEviv::GetCellFloatFormat(Integer, Integer) { return FloatFormat; }
bool TZorOdudazEviv::HasColumnsProp() { return false; }
UnicodeString TZorOdudazEviv::GetColumnCheckFalse(Integer) { return CheckFalse; }

void TZorOdudazEviv::QueryAddRow(bool& AllowAdd) {
  if (OnCanAddRow) OnCanAddRow(this, AllowAdd);
}

void TZorOdudazEviv::QueryAddCol(bool& AllowAdd) {
  if (OnCanAddCol) OnCanAddCol(this, AllowAdd);
}

void TZorOdudazEviv::QueryInsertRow(Integer ARow, bool& AllowInsert) {
  if (OnCanInsertRow) OnCanInsertRow(this, ARow, AllowInsert);
}

void TZorOdudazEviv::DoColorSelect(TObject*) {}
void TZorOdudazEviv::DoImageSelect(TObject*) {}
void TZorOdudazEviv::ButtonFormMouseLeave(TObject*) {}
void TZorOdudazEviv::FixedFontChanged(TObject*) { Invalidate(); }
void TZorOdudazEviv::ColHeaderChanged(TObject*) {}
void TZorOdudazEviv::RowHeaderChanged(TObject*) {}
void TZorOdudazEviv::MergedColumnsChanged(TObject*, Integer, Integer) {}
void TZorOdudazEviv::ShowColumnHeaders() {}
void TZorOdudazEviv::ShowRowHeaders() {}
