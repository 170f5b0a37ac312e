// Bodies of members of the settings topic that the footer calculation and
// the group calculations call, written before that topic was built. Each does
// the least its contract asks; the owning topic's file replaces it, and its
// body here is then deleted.
#include "grid/model/CellProperties.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

void TFloatingFooter::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  FGrid->SetFixedFooters(Value && FFooterStyle == fsFixedLastRow ? 1 : 0);
  FGrid->SetHideLastRow(FFooterStyle == fsFixedLastRow && Value);
  FGrid->Invalidate();
}

void TFloatingFooter::SetColumnCalc(Integer Col, TColumnCalcType Value) {
  const Integer last = FGrid->GetRowCountEx() - 1;
  if (Col < 0 || last < 0) return;
  FGrid->GetCellProperties(Col, last)->FCalcType = Value;
  FGrid->CalcFooter(Col);
}
