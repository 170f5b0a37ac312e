// Bodies of members of other topics that painting reads, written before
// those topics were built. Each does the least its contract asks (the
// selection, value, graphic, node, scroll-bar and settings queries as their
// Parts describe them); the owning topic's file replaces it, and its body
// here is then deleted.
#include <cmath>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/SysUtils.h"

// ---- settings objects ------------------------------------------------------------------

TFilterType TFilter::HasFilterType(Integer Col) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->Column == Col) return GetItems(i)->FilterType;
  return ftNone;
}

// ---- cell graphics ---------------------------------------------------------------------

// ---- values --------------------------------------------------------------------------------

// ---- selection and nodes -----------------------------------------------------------------

bool TZorOdudazEviv::IsSelected(Integer ACol, Integer ARow) {
  if (ACol < TStringGrid::GetFixedCols() || ARow < TStringGrid::GetFixedRows()) return false;
  if (FMouseActions->DisjunctCellSelect) return FSelectedCells->IndexOf((ARow << 16) | (ACol & 0xFFFF)) >= 0;
  if (FMouseActions->DisjunctRowSelect)
    return GetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(ARow) : ARow);
  if (FMouseActions->DisjunctColSelect) return GetColSelect(ACol);
  const TGridRect s = GetSelection();
  return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

// ---- scroll bars and looks ------------------------------------------------------------------

void TZorOdudazEviv::SetScrollType(TScrollType Value) { FScrollType = Value; }

void TZorOdudazEviv::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  if (!GetComponentState().Contains(csLoading)) Invalidate();
}
