// Check boxes, radio buttons, balloons and expandable cells.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/CellGraphic.h"
#include "grid/model/ZevIror.h"

bool TZorOdudazEviv::IsCheckCell(Integer c, Integer r) {
  const TCellType t = GetCellType(c, r);
  return t == ctCheckBox || t == ctTriStateCheckBox;
}

void TZorOdudazEviv::SetAsCheck(Integer c, Integer r, const UnicodeString& v) {
  if (TCellGraphic* cg = GetCellGraphic(c, r)) {
    const bool checked = v == GetCheckTrue(c, r);
    if (cg->FCellType == ctTriStateCheckBox)
      cg->FCellCheckBoxState = checked ? cbChecked : cbUnchecked;
    else
      cg->FCellBoolean = checked;
    RepaintCell(DisplColIndex(c), r);
  }
}

bool TZorOdudazEviv::ToggleCheck(Integer, Integer, bool) { return false; }

void TZorOdudazEviv::DoCheckBoxChange(Integer ACol, Integer ARow, bool State) {
  if (OnCheckBoxChange) OnCheckBoxChange(this, ACol, ARow, State);
}

bool TZorOdudazEviv::ToggleRadioButton(Integer, Integer, bool) { return false; }
bool TZorOdudazEviv::IsDataCheckCol(Integer) { return false; }

Integer TZorOdudazEviv::GetExpandHeight(Integer, Integer ARow, bool) {
  return ARow >= 0 && ARow < GetRowCountEx() ? GetRowHeights(ARow) : GetDefRowHeightEx();
}
