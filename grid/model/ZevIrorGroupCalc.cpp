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
    const Integer n = std::max(GetNodeSpan(r), 1);
    const Integer from = r + 1, to = r + n - 1;
    const Integer target = RemapRowInv(FGrouping->Summary ? r + n : r);
    switch (method) {
      case 1: SetFloats(ACol, target, ColumnSum(ACol, from, to)); break;
      case 2: SetFloats(ACol, target, ColumnAvg(ACol, from, to)); break;
      case 3: SetFloats(ACol, target, ColumnMin(ACol, from, to)); break;
      case 4: SetFloats(ACol, target, ColumnMax(ACol, from, to)); break;
      case 5: SetInts(ACol, target, n - 1); break;
      case 6: SetFloats(ACol, target, ColumnCustomCalcGrp(ACol, from, to)); break;
      case 7: SetFloats(ACol, target, ColumnDistinct(ACol, from, to)); break;
      case 8: SetFloats(ACol, target, ColumnStdDev(ACol, from, to)); break;
      default: break;
    }
    r += n;
  }
}

namespace {
void FooterCalc(TZorOdudazEviv* g, Integer ACol, TColumnCalcType t) {
  if (g->GetFloatingFooter()->GetVisible()) g->GetFloatingFooter()->SetColumnCalc(ACol, t);
}
}  // namespace

void TZorOdudazEviv::GroupSum(Integer ColIndex) {
  GroupCalc(ColIndex, 1);
  FooterCalc(this, ColIndex, acSUM);
}

void TZorOdudazEviv::GroupAvg(Integer ColIndex) {
  GroupCalc(ColIndex, 2);
  FooterCalc(this, ColIndex, acAVG);
}

void TZorOdudazEviv::GroupMin(Integer ColIndex) {
  GroupCalc(ColIndex, 3);
  FooterCalc(this, ColIndex, acMIN);
}

void TZorOdudazEviv::GroupMax(Integer ColIndex) {
  GroupCalc(ColIndex, 4);
  FooterCalc(this, ColIndex, acMAX);
}

void TZorOdudazEviv::GroupCount(Integer ColIndex) {
  GroupCalc(ColIndex, 5);
  FooterCalc(this, ColIndex, acCOUNT);
}

void TZorOdudazEviv::GroupCustomCalc(Integer ColIndex) { GroupCalc(ColIndex, 6); }
void TZorOdudazEviv::GroupDistinct(Integer ColIndex) { GroupCalc(ColIndex, 7); }
void TZorOdudazEviv::GroupStdDev(Integer ColIndex) { GroupCalc(ColIndex, 8); }
