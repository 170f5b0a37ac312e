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


// ---- rotated text placement -------------------------------------------------------------------

void TZorOdudazEviv::CalcTextPos(TRect& ARect, TSize& sz, Integer AAngle, const UnicodeString& ATxt, TAlignment hal,
                                 TVAlignment val) {
  TCanvas* cv = GetCanvas();
  const UnicodeString s = ATxt + L"w";
  SIZE size{};
  GetTextExtentPoint32W(cv->GetHandle(), s.c_str(), Integer(ATxt.size()), &size);
  sz.cx = size.cx;
  sz.cy = size.cy;
  ARect = TRect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
  const double a = AAngle * 3.14159265358979323846 / 180;
  const Integer x1 = Integer(std::abs(std::trunc(std::cos(a) * sz.cx)));
  const Integer x2 = Integer(std::abs(std::trunc(std::sin(a) * sz.cy)));
  const Integer y1 = Integer(std::abs(std::trunc(std::sin(a) * sz.cx)));
  const Integer y2 = Integer(std::abs(std::trunc(std::cos(a) * sz.cy)));
  const Integer W = ARect.Width();
  Integer angle = AAngle % 360;
  if (angle < 0) angle += 360;
  Integer left, top;
  const Integer T = ARect.Top, B = ARect.Bottom, L = ARect.Left, R = ARect.Right;
  if (angle <= 90) {
    left = hal == taLeftJustify ? L : hal == taRightJustify ? R - x1 - x2 : L + (W - x1 - x2) / 2;
    top = val == vtaTop ? T + y1 : val == vtaBottom ? B - y2 : T + y1 - (T + y1 + y2 - B) / 2;
  } else if (angle <= 180) {
    left = hal == taLeftJustify ? L + x1 : hal == taRightJustify ? R - x2 : R - (W + x2 - x1) / 2;
    top = val == vtaTop ? T + y1 + y2 : val == vtaBottom ? B : T + y1 + y2 - (T + y1 + y2 - B) / 2;
  } else if (angle <= 270) {
    left = hal == taLeftJustify ? L + x1 + x2 : hal == taRightJustify ? R : R - (W - x1 - x2) / 2;
    top = val == vtaTop ? T + y2 : val == vtaBottom ? B - y1 : T + y2 - (T + y1 + y2 - B) / 2;
  } else {
    left = hal == taLeftJustify ? L + x2 : hal == taRightJustify ? R - x1 : L + (W + x2 - x1) / 2;
    top = val == vtaTop ? T : val == vtaBottom ? B - y1 - y2 : T - (T + y1 + y2 - B) / 2;
  }
  ARect.Left = left;
  ARect.Top = top;
}
