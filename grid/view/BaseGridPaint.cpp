// The base grid's painting pipeline and cell geometry.
//
// The pipeline here is a plain first version (background, lines, content
// hook); the full one with merged blocks painted once, hover and active
// rows, selection styles and gradients replaces it.
#include "grid/model/BaseGrid.h"

void TBaseGrid::Paint() {
  TObjStringGrid::Paint();
  ++FPaintID;
}

void TBaseGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  PaintCellInt(GetCanvas(), ACol, ARow, ARect, AState, true);
}

void TBaseGrid::PaintCell(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  PaintCellInt(ACanvas, ACol, ARow, ARect, AState, true);
}

void TBaseGrid::PaintCellExt(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  PaintCellInt(ACanvas, ACol, ARow, ARect, AState, false);
}

void TBaseGrid::PaintCellInt(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState,
                             bool Internal) {
  if (Internal && IsFixed(ACol, ARow)) {
    AState.Include(gdFixed);
    AState.Exclude(gdSelected);
  }
  ACanvas->GetFont()->Assign(GetFont());
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = FWordWrap;
  TCellGradientDirection gd = GradientVertical;
  GetVisualProperties(ACol, ARow, AState, false, true, true, ACanvas->GetBrush(), colorTo, mirror, mirrorTo,
                      ACanvas->GetFont(), ha, va, ww, gd);
  ACanvas->FillRect(ARect);
  if (Internal) {
    TRect r = ARect;
    r.Right -= FGridLineWidth;
    r.Bottom -= FGridLineWidth;
    DrawGridCell(ACanvas, ACol, ARow, r, AState);
  }
}

void TBaseGrid::DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState) {
  const UnicodeString s = GetCellEx(RealColIndex(ACol), ARow);
  RECT r = ARect;
  Canvas->GetBrush()->SetStyle(bsClear);
  DrawTextW(Canvas->GetHandle(), s.c_str(), Integer(s.size()), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  Canvas->GetBrush()->SetStyle(bsSolid);
}

void TBaseGrid::GetVisualProperties(Integer, Integer, TGridDrawState&, bool, bool, bool, TBrush*, TColor&, TColor&,
                                    TColor&, TFont*, TAlignment&, TVAlignment&, bool&, TCellGradientDirection&) {}

bool TBaseGrid::HasCustomCellBorder() { return false; }
bool TBaseGrid::UseVCLStyles() { return false; }

TRect TBaseGrid::GetCellRect(Integer c, Integer r) {
  Integer x = 0, y = 0;
  for (Integer i = 0; i < c; ++i) x += GetColWidths(i);
  for (Integer j = 0; j < r; ++j) y += GetRowHeights(j);
  TRect R(x, y, x + GetColWidths(c), y + GetRowHeights(r));
  const Integer left = TStringGrid::GetLeftCol(), top = TStringGrid::GetTopRow();
  const bool fixedCol = c < TStringGrid::GetFixedCols(), fixedRow = r < TStringGrid::GetFixedRows();
  Integer dx = 0, dy = 0;
  if (!fixedCol)
    for (Integer i = 0; i < left; ++i) dx += GetColWidths(i);
  if (!fixedRow)
    for (Integer j = 0; j < top; ++j) dy += GetRowHeights(j);
  const TRect P = TCustomGrid::CellRect(left, top);
  dx -= fixedCol ? 0 : P.Left;
  dy -= fixedRow ? 0 : P.Top;
  return TRect(R.Left - dx, R.Top - dy, R.Right - dx, R.Bottom - dy);
}

TRect TBaseGrid::CellRect(Integer c, Integer r) {
  const Integer rc = RealColIndex(c);
  if (TCellProperties* cp = FindCellProperties(rc, r)) {
    if (cp->FCellSpanX != -1 || cp->GetCellSpanY() > 0) {
      const TPoint b = cp->GetBaseCell(rc, r);
      TCellProperties* bp = FindCellProperties(b.X, b.Y);
      const Integer bd = DisplColIndex(b.X);
      TRect r1 = GetCellRect(bd, b.Y);
      if (r1.Width() == 0) ++r1.Right;
      const Integer sx = bp ? std::max(bp->FCellSpanX, 0) : 0, sy = bp ? std::max(bp->GetCellSpanY(), 0) : 0;
      TRect r2 = GetCellRect(bd + sx, b.Y + sy);
      if (r2.Width() == 0) --r2.Left;
      return TRect(std::min(r1.Left, r2.Left), std::min(r1.Top, r2.Top), std::max(r1.Right, r2.Right),
                   std::max(r1.Bottom, r2.Bottom));
    }
    if (cp->FControl) return GetCellRect(c, r);
  }
  TRect R = TCustomGrid::CellRect(c, r);
  R.Right = R.Left + GetColWidths(c);
  R.Bottom = R.Top + GetRowHeights(r);
  return R;
}

TPoint TBaseGrid::CellSize(Integer c, Integer r) {
  TRect R = GetCellRect(c, r);
  if (IsMergedCell(c, r)) {
    const TPoint b = BaseCell(c, r);
    const TPoint s = CellSpan(c, r);
    const TRect r1 = GetCellRect(b.X, b.Y), r2 = GetCellRect(b.X + s.X, b.Y + s.Y);
    R = TRect(std::min(r1.Left, r2.Left), std::min(r1.Top, r2.Top), std::max(r1.Right, r2.Right),
              std::max(r1.Bottom, r2.Bottom));
  }
  return TPoint(R.Width(), R.Height());
}

Integer TBaseGrid::FixedColsWidth() {
  Integer w = 0;
  for (Integer i = 0; i < TStringGrid::GetFixedCols(); ++i) w += GetColWidths(i);
  return w;
}

Integer TBaseGrid::FixedRowsHeight() {
  Integer h = 0;
  for (Integer j = 0; j < TStringGrid::GetFixedRows(); ++j) h += GetRowHeights(j);
  return h;
}

void TBaseGrid::RepaintCell(Integer c, Integer r) {
  if (!HandleAllocated() || c < 0 || r < 0) return;
  RECT R = CellRect(c, r);
  InvalidateRect(GetHandle(), &R, TRUE);
}

bool TBaseGrid::SelectCell(Integer ACol, Integer ARow) {
  RepaintCell(TStringGrid::GetCol(), TStringGrid::GetRow());
  const bool result = TObjStringGrid::SelectCell(ACol, ARow);
  RepaintCell(ACol, ARow);
  return result;
}

void TBaseGrid::TopLeftChanged() {
  TObjStringGrid::TopLeftChanged();
  RepaintFixedMergedRows();
  RepaintFixedMergedCols();
}

void TBaseGrid::RepaintFixedMergedCols() {
  if (TStringGrid::GetFixedRows() == 0) return;
  const Integer left = TStringGrid::GetLeftCol(), last = left + GetVisibleColCount();
  for (Integer c = left; c <= last; ++c)
    for (Integer r = 0; r < TStringGrid::GetFixedRows(); ++r)
      if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
}

void TBaseGrid::RepaintFixedMergedRows() {
  if (TStringGrid::GetFixedCols() == 0) return;
  const Integer top = TStringGrid::GetTopRow(), last = top + GetVisibleRowCount();
  for (Integer r = top; r <= last; ++r)
    for (Integer c = 0; c < TStringGrid::GetFixedCols(); ++c)
      if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
}

void TBaseGrid::ChangeScale(Integer M, Integer D) { TWinControl::ChangeScale(M, D); }

void TBaseGrid::SetGridLineWidth(Integer Value) {
  FGridLineWidth = Value;
  TCustomGrid::SetGridLineWidth(0);
  Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor Value) {
  FGridLineColor = Value;
  Invalidate();
}

void TBaseGrid::SetGridFixedLineColor(TColor Value) {
  FGridFixedLineColor = Value;
  Invalidate();
}

void TBaseGrid::SetDefaultDrawing(bool Value) {
  FDefaultDrawing = Value;
  TCustomGrid::SetDefaultDrawing(false);
}

namespace {
template <class T>
void StoreAndInvalidate(TBaseGrid* g, T& field, T value) {
  if (field == value) return;
  field = value;
  g->Invalidate();
}
}  // namespace

void TBaseGrid::SetActiveRowShow(bool Value) { StoreAndInvalidate(this, FActiveRowShow, Value); }
void TBaseGrid::SetActiveRowColor(TColor Value) { StoreAndInvalidate(this, FActiveRowColor, Value); }
void TBaseGrid::SetActiveRowColorTo(TColor Value) { StoreAndInvalidate(this, FActiveRowColorTo, Value); }
void TBaseGrid::SetActiveRowMirrorColor(TColor Value) { StoreAndInvalidate(this, FActiveRowMirrorColor, Value); }
void TBaseGrid::SetActiveRowMirrorColorTo(TColor Value) { StoreAndInvalidate(this, FActiveRowMirrorColorTo, Value); }
void TBaseGrid::SetSelectionStyle(TGridSelectionStyle Value) { StoreAndInvalidate(this, FSelectionStyle, Value); }
