// Hidden rows (cut out of the storage into the hidden-row store) and hidden
// columns (kept in place), index mapping, suppressed sizes, moving rows and
// columns, and the column order.
// Placeholder bodies: each does the least its contract asks until this topic
// is built; with nothing hidden they already answer as the full versions do.
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/ZevIror.h"

Integer TZorOdudazEviv::NumHiddenRows() const { return FGridItems ? FGridItems->GetCount() : 0; }

Integer TZorOdudazEviv::RemapRow(Integer ARow) {
  if (NumHiddenRows() == 0) return ARow;
  Integer before = 0;
  for (Integer i = 0; i < FGridItems->GetCount(); ++i)
    if (static_cast<TGridItem*>(FGridItems->GetItem(i))->GetIdx() < ARow) ++before;
  return ARow - before;
}

Integer TZorOdudazEviv::RemapRowInv(Integer ARow) {
  if (NumHiddenRows() == 0) return ARow;
  Integer real = ARow;
  for (Integer i = 0; i < FGridItems->GetCount(); ++i)
    if (static_cast<TGridItem*>(FGridItems->GetItem(i))->GetIdx() <= real) ++real;
  return real;
}

Integer TZorOdudazEviv::RemapCol(Integer ACol) {
  if (FNumHidden == 0 || ACol < 0) return ACol;
  Integer shown = -1;
  for (Integer c = 0; c < Integer(FVisibleCol.size()); ++c)
    if (FVisibleCol[size_t(c)] && ++shown == ACol) return c;
  return ACol;
}

Integer TZorOdudazEviv::RealColIndex(Integer ACol) { return RemapCol(ACol); }

Integer TZorOdudazEviv::RemapColInv(Integer ACol) {
  if (FNumHidden == 0 || ACol < 0) return ACol;
  Integer shown = 0;
  for (Integer c = 0; c < ACol && c < Integer(FVisibleCol.size()); ++c)
    if (FVisibleCol[size_t(c)]) ++shown;
  return shown;
}

Integer TZorOdudazEviv::DisplColIndex(Integer ACol) { return RemapColInv(ACol); }
Integer TZorOdudazEviv::TotalColCount() const { return GetColCountEx() + FNumHidden; }
Integer TZorOdudazEviv::GetRealRow() { return RemapRowInv(GetRowEx()); }
Integer TZorOdudazEviv::GetRealCol() { return RemapCol(GetColEx()); }

bool TZorOdudazEviv::IsHiddenColumn(Integer ColIndex) const {
  return ColIndex >= 0 && ColIndex < Integer(FVisibleCol.size()) && !FVisibleCol[size_t(ColIndex)];
}

void TZorOdudazEviv::SetTopRowEx(Integer Value) {
  if (Value >= TStringGrid::GetFixedRows() && Value <= GetRowCountEx() - 1) TStringGrid::SetTopRow(Value);
}

void TZorOdudazEviv::SetRowEx(Integer Value) {
  if (Value < TStringGrid::GetFixedRows() || Value >= GetRowCountEx()) return;
  const Integer old = GetRowEx();
  TStringGrid::SetRow(Value);
  if (GetRowEx() != old && OnRowChanged) OnRowChanged(this, old, GetRowEx());
}

void TZorOdudazEviv::UnHideColumnsAll() {}
void TZorOdudazEviv::UnHideRowsAll() {}

Integer TZorOdudazEviv::ColumnPosition(Integer AColumn) {
  if (FColumnOrder->GetCount() == 0) return -1;
  return FColumnOrder->IndexOf(AColumn);
}

void TZorOdudazEviv::SetColumnOrder() {
  FColumnOrder->Clear();
  FSuppressColSizes->Clear();
  for (Integer c = 0; c < GetColCountEx(); ++c) {
    FColumnOrder->Add(c);
    FSuppressColSizes->Add(GetColWidths(c));
  }
}
