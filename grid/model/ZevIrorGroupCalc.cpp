// Group calculations: per-group results of a column written into the group
// headers, or into the summary rows when groups have them. The column
// functions and the typed cell writers come from the calculation and value
// topics; this unit only walks the groups.
#include "grid/model/CellGraphic.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::GroupCalc(Integer ACol, Integer method) {
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx();) {
    if (!IsNode(r) || GetNodeState(r)) {
      ++r;
      continue;
    }
    // The group's rows the user sees; rows hidden inside it (by hand, by a
    // filter) count for nothing.
    const Integer end = NodeBlockEnd(r);
    const Integer from = r + 1, to = end - 1;
    // The result goes to the row shown as the group's header, or as its
    // summary: the row right after the group, when it is a shown summary row
    // (a sub-group has none of its own).
    Integer target = r;
    if (FGrouping->Summary) {
      const bool shown = end < GetRowCountEx() && RemapRowInv(end) == RemapRowInv(r) + GetNodeSpan(r);
      target = shown && IsSummary(end) ? end : -1;
    }
    r = end;
    if (target < 0) continue;
    // A header's value is what ungrouping gives its records: a result never
    // takes its place, also not through a block merged over the header.
    if (const TPoint at = BaseCell(ACol, target); HoldsGroupValue(at.X, at.Y)) continue;
    switch (method) {
      case 1: SetFloats(ACol, target, ColumnSum(ACol, from, to)); break;
      case 2: SetFloats(ACol, target, ColumnAvg(ACol, from, to)); break;
      case 3: SetFloats(ACol, target, ColumnMin(ACol, from, to)); break;
      case 4: SetFloats(ACol, target, ColumnMax(ACol, from, to)); break;
      case 5: SetInts(ACol, target, to - from + 1); break;
      case 6: SetFloats(ACol, target, ColumnCustomCalcGrp(ACol, from, to)); break;
      case 7: SetFloats(ACol, target, ColumnDistinct(ACol, from, to)); break;
      case 8: SetFloats(ACol, target, ColumnStdDev(ACol, from, to)); break;
      default: break;
    }
  }
}

namespace {
// A group calculation that the floating footer, when shown, repeats for the
// whole column.
void GroupAndFooter(TZorOdudazEviv* g, Integer ACol, Integer method, TColumnCalcType t) {
  g->GroupCalc(ACol, method);
  if (g->GetFloatingFooter()->GetVisible()) g->GetFloatingFooter()->SetColumnCalc(ACol, t);
}
}  // namespace

void TZorOdudazEviv::GroupSum(Integer ColIndex) { GroupAndFooter(this, ColIndex, 1, acSUM); }
void TZorOdudazEviv::GroupAvg(Integer ColIndex) { GroupAndFooter(this, ColIndex, 2, acAVG); }
void TZorOdudazEviv::GroupMin(Integer ColIndex) { GroupAndFooter(this, ColIndex, 3, acMIN); }
void TZorOdudazEviv::GroupMax(Integer ColIndex) { GroupAndFooter(this, ColIndex, 4, acMAX); }
void TZorOdudazEviv::GroupCount(Integer ColIndex) { GroupAndFooter(this, ColIndex, 5, acCOUNT); }
void TZorOdudazEviv::GroupCustomCalc(Integer ColIndex) { GroupCalc(ColIndex, 6); }
void TZorOdudazEviv::GroupDistinct(Integer ColIndex) { GroupCalc(ColIndex, 7); }
void TZorOdudazEviv::GroupStdDev(Integer ColIndex) { GroupCalc(ColIndex, 8); }
