// Row and column selection, repainting, cell navigation, selection queries,
// the parked selection and scrolling into view.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"
#include "vcl/SysUtils.h"

bool TZorOdudazEviv::GetRowSelect(Integer ARow) {
  if (ARow < 0) throw EZevIrorError(L"Invalid row " + IntToStr(ARow) + L" accessed");
  return ARow < FRowSelect->GetCount() && FRowSelect->GetItems(ARow) != nullptr;
}

void TZorOdudazEviv::RepaintCell(Integer c, Integer r) {
  if (c < 0 || r < 0) return;
  TBaseGrid::RepaintCell(c, r);
}

void TZorOdudazEviv::RepaintRow(Integer ARow) {
  if (ARow >= 0 && HandleAllocated()) InvalidateRow(ARow);
}

void TZorOdudazEviv::RepaintCol(Integer ACol) {
  if (ACol >= 0 && HandleAllocated()) InvalidateCol(ACol);
}

void TZorOdudazEviv::FocusCell(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0 || ACol >= GetColCountEx() || ARow >= GetRowCountEx()) return;
  TCustomGrid::FocusCell(ACol, ARow, true);
}

void TZorOdudazEviv::SetSelectionEx(const TGridRect& R) { TStringGrid::SetSelection(R); }

bool TZorOdudazEviv::IsSelectionHidden() {
  const TGridRect s = GetSelectionEx();
  return s.Left == GetColCountEx() && s.Right == GetColCountEx() && s.Top == GetRowCountEx();
}

void TZorOdudazEviv::UnHideSelection() { FSelHidden = false; }

TRect TZorOdudazEviv::GetUsedCells() { return TRect(0, 0, GetColCountEx() - 1, GetRowCountEx() - 1); }
