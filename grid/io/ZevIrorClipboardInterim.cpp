// Bodies of members of other topics that the clipboard and drag-and-drop
// call, written before those topics were built. Each does what its contract
// asks; the owning topic's file replaces it, and its body here is then
// deleted (and this file with the last one).
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"

// ---- editing framework (editors/ZevIrorEditing.cpp) -------------------------------------------

// Editable: editing is on (the option, range-select-and-edit, or editing
// suspended for a read-only cell), and the cell itself may be edited.
bool TZorOdudazEviv::IsEditable(Integer ACol, Integer ARow) {
  const bool editing = GetOptions().Contains(goEditing) || FMouseActions->RangeSelectAndEdit || FEditDisable;
  return editing && IsEditableInt(ACol, ARow);
}

// The base cell of a merged block decides; fixed cells are never editable.
bool TZorOdudazEviv::IsEditableInt(Integer ACol, Integer ARow) {
  const TPoint bc = IsMergedNonBaseCell(ACol, ARow) ? BaseCell(ACol, ARow) : TPoint(ACol, ARow);
  bool canEdit = true, fixed = false;
  GetCellReadOnly(bc.X, bc.Y, canEdit);
  GetCellFixed(bc.X, bc.Y, fixed);
  return canEdit && !fixed;
}

// ---- hit-testing --------------------------------------------------------------------------------

// The cell under a screen point; -1 where there is none.
void TZorOdudazEviv::ScreenToCell(TPoint pt, Integer& ACol, Integer& ARow) {
  ACol = -1;
  ARow = -1;
  if (!HandleAllocated()) return;
  const TPoint p = ScreenToClient(pt);
  MouseToCell(p.X, p.Y, ACol, ARow);
}
