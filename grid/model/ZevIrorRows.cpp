// Inserting, removing and clearing rows and columns, with the side lists
// kept in step; cell range utilities.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::RemoveRows(Integer, Integer) {}
void TZorOdudazEviv::RemoveRowsInternal(Integer, Integer) {}
void TZorOdudazEviv::RemoveRowsEx(Integer, Integer) {}
void TZorOdudazEviv::InsertRows(Integer, Integer, bool) {}
void TZorOdudazEviv::RemoveCols(Integer, Integer) {}
void TZorOdudazEviv::InsertCols(Integer, Integer) {}
void TZorOdudazEviv::TrimRect(Integer, Integer, Integer, Integer) {}

void TZorOdudazEviv::ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  if (!ClearTextOnly) ClearPropRect(ACol1, ARow1, ACol2, ARow2);
  for (Integer c = std::max(ACol1, 0); c <= ACol2; ++c)
    for (Integer r = std::max(ARow1, 0); r <= ARow2; ++r) SetGridCell(c, r, UnicodeString());
}

void TZorOdudazEviv::ClearRows(Integer RowIndex, Integer RCount) {
  if (GetRowCountEx() > 0 && GetColCountEx() > 0 && RCount > 0)
    ClearRect(0, RowIndex, GetColCountEx() + FNumHidden - 1, RowIndex + RCount - 1);
}

void TZorOdudazEviv::MergeColumnCells(Integer, bool) {}
void TZorOdudazEviv::SplitColumnCells(Integer) {}
