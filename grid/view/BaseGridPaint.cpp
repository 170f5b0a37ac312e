// The base grid's painting pipeline and cell geometry: each visible cell is
// painted once per pass (a merged block through its base cell), coloured by
// the descendant's look decision and the hover, active-row and selection
// rules, given its grid lines and handed to the content hook.
#include <algorithm>
#include <utility>

#include "grid/model/BaseGrid.h"
#include "grid/view/GridPaint_p.h"
#include "render/ZezOdorDraw.h"
#include "render/ZezOdorSelection.h"

namespace {

// The colours DrawSelectionGradient takes for one selection style.
struct TSelectionColors {
  TColor color1, color2, mircolor1, mircolor2, linecolortop, linecolorbottom, bordercolor, edgecolor;
};

const TSelectionColors& SelectionColors(TGridSelectionStyle Style, bool Focused) {
  static const TSelectionColors vista{0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB};
  static const TSelectionColors win7{0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE};
  static const TSelectionColors office{0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF};
  static const TSelectionColors unfocused{0xF8F8F8, 0xE5E5E5, clNone, clNone, 0xFBFAFA, 0xF0F0F0, 0xD9D9D9, 0xEFEFEF};
  if (!Focused) return unfocused;
  switch (Style) {
    case ssWin7: return win7;
    case ssOffice2007: return office;
    default: return vista;
  }
}

// Set by DrawCell for the PaintCellInt it calls: the rectangle comes from
// the platform grid's pass, laid out as CellRect lays out a plain cell.
bool passRect = false;

}  // namespace

void TBaseGrid::Paint() {
  GridPaint::TPaintPass pass;
  FocusAndActiveWindow(FPaintFocusWnd, FPaintActiveWnd);
  FPaintFocus = HandleAllocated() && FPaintFocusWnd == GetHandle() ? 1 : 0;
  auto done = ScopeExit([this] { FPaintFocus = -1; });
  TObjStringGrid::Paint();
  ++FPaintID;
}

bool TBaseGrid::PaintFocused() { return FPaintFocus >= 0 ? FPaintFocus == 1 : Focused(); }

bool TBaseGrid::IsActiveControl() {
  return FPaintFocus >= 0 ? IsActiveControlWith(FPaintFocusWnd, FPaintActiveWnd) : TObjStringGrid::IsActiveControl();
}

void TBaseGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  passRect = true;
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
  const bool fromPass = std::exchange(passRect, false);
  const Integer fixedCols = TStringGrid::GetFixedCols(), fixedRows = TStringGrid::GetFixedRows();
  if (FHideLastRow && ARow == TStringGrid::GetRowCount() - 1) {
    ACanvas->GetBrush()->SetColor(GetColor());
    ACanvas->GetPen()->SetColor(GetColor());
    ACanvas->Rectangle(ARect);
    return;
  }

  // A merged block paints once per pass, through its base cell, whichever
  // of its cells the pass reaches first.
  const Integer rc = RealColIndex(ACol);
  TCellProperties* cp = FindCellProperties(rc, ARow);
  if (cp && (cp->FCellSpanX != -1 || cp->FCellSpanY != -1)) {
    Integer mc = rc, mr = ARow;
    if (!IsBaseCellEx(rc, ARow, mc, mr)) {
      TCellProperties* bp = FindCellProperties(mc, mr);
      if (!bp || bp->FPaintID == FPaintID) return;
      bp->FPaintID = FPaintID;
      PaintCell(ACanvas, DisplColIndex(mc), mr, ARect, AState);
      return;
    }
    if (Internal) cp->FPaintID = FPaintID;
  }

  const bool fixed = IsFixed(ACol, ARow);
  if (fixed && Internal) {
    AState.Include(gdFixed);
    AState.Exclude(gdSelected);
  }
  // A cell without properties of the platform's pass is already where
  // CellRect puts it; only merged and control cells are placed anew.
  if (Internal && !(fromPass && !cp)) ARect = CellRect(ACol, ARow);

  // A block partly scrolled under the fixed rows or columns stays out of them.
  GridPaint::TClipGuard clip;
  const Integer crL = ACol >= fixedCols ? FixedColsWidth() : 0, crT = ARow >= fixedRows ? FixedRowsHeight() : 0;
  if ((ACol >= fixedCols && fixedCols > 0 && ARect.Left < crL) || (ARow >= fixedRows && fixedRows > 0 && ARect.Top < crT))
    clip.Intersect(ACanvas->GetHandle(), TRect(crL, crT, GetWidth(), GetHeight()));

  TBrush* brush = ACanvas->GetBrush();
  TPen* pen = ACanvas->GetPen();
  pen->SetWidth(1);
  GridPaint::CopyFont(ACanvas->GetFont(), GetFont());

  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = FWordWrap;
  TCellGradientDirection gd = GradientVertical;
  GetVisualProperties(ACol, ARow, AState, false, true, true, brush, colorTo, mirror, mirrorTo, ACanvas->GetFont(), ha,
                      va, ww, gd);

  bool hoverExempt = (AState.Contains(gdSelected) && !FHoverRowCells.Contains(hcSelected)) ||
                     (AState.Contains(gdFixed) && !FHoverRowCells.Contains(hcFixed));
  if (!hoverExempt && FHoverRow && ARow == FHoverRowIdx && HasNodes())
    hoverExempt = (IsNode(ARow) && !FHoverRowCells.Contains(hcGroupHeader)) ||
                  (IsSummary(ARow) && !FHoverRowCells.Contains(hcGroupSummary));
  if (ARow == FHoverRowIdx && FHoverRow && !hoverExempt) {
    brush->SetColor(FHoverRowColor);
    colorTo = FHoverRowColorTo;
    mirror = mirrorTo = clNone;
    gd = GradientVertical;
  }
  if ((FActiveRowShow && ARow == TStringGrid::GetRow() && (ACol != TStringGrid::GetCol() || !FShowSel) &&
       ACol >= fixedCols) ||
      (!Internal && AState.Contains(gdSelected))) {
    brush->SetColor(FActiveRowColor);
    colorTo = FActiveRowColorTo;
    mirror = FActiveRowMirrorColor;
    mirrorTo = FActiveRowMirrorColorTo;
  }

  // Background.
  const TGridOptions options = GetOptions();
  if (AState.Contains(gdSelected) && FSelectionStyle != ssDefault && FShowSel) {
    const TGridRect sel = GetSelection();
    const Integer ls = std::min(sel.Left, sel.Right), rs = std::max(sel.Left, sel.Right);
    TGradientPart part = gpFull;
    if (ACol == ls && ls < rs)
      part = gpLeft;
    else if (ls < ACol && ACol == rs)
      part = gpRight;
    else if (ls < ACol && ACol < rs)
      part = gpMiddle;
    TRect sr = ARect;
    if (!options.Contains(goHorzLine)) ++sr.Bottom;
    if (!options.Contains(goVertLine)) ++sr.Right;
    if (UseRightToLeftAlignment()) {
      ++sr.Bottom;
      ++sr.Right;
    }
    const TSelectionColors& sc = SelectionColors(FSelectionStyle, PaintFocused() || options.Contains(goDrawFocusSelected));
    ZezOdor::DrawSelectionGradient(ACanvas, sc.color1, sc.color2, sc.mircolor1, sc.mircolor2, sc.linecolortop,
                                   sc.linecolorbottom, sc.bordercolor, sc.edgecolor, GetColor(), sr, part);
  } else if (!(UseVCLStyles() && (AState.Contains(gdFixed) || AState.Contains(gdSelected)))) {
    if (colorTo == clNone && mirrorTo == clNone)
      GridPaint::FillSolid(ACanvas, ARect);
    else
      GridPaint::CachedFill(ACanvas, ARect, GridPaint::TFillKey{1, {brush->GetColor(), colorTo, mirror, mirrorTo}, gd},
                            [&](TCanvas* c, const TRect& r) {
                              if (mirrorTo == clNone)
                                ZezOdor::DrawGradient(c, brush->GetColor(), colorTo, 64, r, gd == GradientHorizontal);
                              else
                                ZezOdor::DrawVistaGradient(c, r, brush->GetColor(), colorTo, mirror, mirrorTo, true,
                                                           clNone, false, true);
                            });
  }

  // Grid lines at the right and bottom edges, inside the cell.
  const bool isFixed = AState.Contains(gdFixed);
  Integer o = 0;
  if (isFixed) {
    pen->SetColor(FGridFixedLineColor);
    pen->SetWidth(1);
    o = 1;
  } else if (FGridLineWidth > 0) {
    pen->SetColor(FGridLineColor);
    pen->SetWidth(FGridLineWidth);
    o = (FGridLineWidth + 1) / 2;
  } else {
    pen->SetColor(brush->GetColor());
  }
  const bool outlineColumn = !isFixed && ARow >= fixedRows && rc == 0 && HasNodes();
  const bool bottomLine =
      !outlineColumn && ((options.Contains(goHorzLine) && !isFixed) || (options.Contains(goFixedHorzLine) && isFixed));
  const bool rightLine = (options.Contains(goVertLine) && !isFixed) || (options.Contains(goFixedVertLine) && isFixed);
  const Integer x = ARect.Right - o + (UseRightToLeftAlignment() ? 1 : 0), y = ARect.Bottom - o;
  if (bottomLine && rightLine && pen->GetWidth() == 1 && !UseRightToLeftAlignment()) {
    // One stroke along the bottom and up the right edge: the same pixels.
    ACanvas->Polyline({TPoint(ARect.Left - o, y), TPoint(x, y), TPoint(x, ARect.Top - o)});
  } else {
    if (bottomLine) {
      ACanvas->MoveTo(ARect.Left - o, y);
      ACanvas->LineTo(ARect.Right - o, y);
    }
    if (rightLine) {
      ACanvas->MoveTo(x, y);
      ACanvas->LineTo(x, ARect.Top - o);
    }
  }

  // Content, inside the lines.
  if (Internal) {
    TRect r = ARect;
    if (isFixed) {
      r.Right -= 1;
      r.Bottom -= 2;
    } else {
      r = TRect(r.Left + FGridLineWidth, r.Top + FGridLineWidth, r.Right - FGridLineWidth, r.Bottom - FGridLineWidth);
    }
    DrawGridCell(ACanvas, ACol, ARow, r, AState);
  }
  clip.Release();
  ACanvas->GetBrush()->SetStyle(bsSolid);
  ACanvas->GetPen()->SetStyle(psSolid);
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

namespace {
// Sum of the extents of lines a .. b - 1 (negative when b < a), walking only
// the lines between the two, so that a cell near the top row of a long grid
// costs as little as one near its start.
template <class F>
Integer SpanBetween(Integer a, Integer b, F extent) {
  Integer s = 0;
  for (Integer i = std::min(a, b); i < std::max(a, b); ++i) s += extent(i);
  return b >= a ? s : -s;
}
}  // namespace

TRect TBaseGrid::GetCellRect(Integer c, Integer r) {
  // The position relative to the top-left visible cell (or to the origin for
  // fixed lines); the same as summing every line before the cell.
  const Integer left = TStringGrid::GetLeftCol(), top = TStringGrid::GetTopRow();
  const bool fixedCol = c < TStringGrid::GetFixedCols(), fixedRow = r < TStringGrid::GetFixedRows();
  const TRect P = TCustomGrid::CellRect(left, top);
  auto colW = [this](Integer i) { return GetColWidths(i); };
  auto rowH = [this](Integer i) { return GetRowHeights(i); };
  const Integer x = fixedCol ? SpanBetween(0, c, colW) : P.Left + SpanBetween(left, c, colW);
  const Integer y = fixedRow ? SpanBetween(0, r, rowH) : P.Top + SpanBetween(top, r, rowH);
  return TRect(x, y, x + GetColWidths(c), y + GetRowHeights(r));
}

TRect TBaseGrid::CellRect(Integer c, Integer r) {
  const Integer rc = RealColIndex(c);
  if (TCellProperties* cp = FindCellProperties(rc, r)) {
    if (cp->FCellSpanX != -1 || cp->GetCellSpanY() > 0) {
      // The block as shown: a hidden row or column inside it takes no room.
      const TRect s = ShownBlock(rc, r).Cells;
      TRect r1 = GetCellRect(s.Left, s.Top);
      if (r1.Width() == 0) ++r1.Right;
      TRect r2 = GetCellRect(s.Right, s.Bottom);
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
  if (const Integer rc = RealColIndex(c); IsMergedCell(rc, r)) {
    const TRect s = ShownBlock(rc, r).Cells;
    const TRect r1 = GetCellRect(s.Left, s.Top), r2 = GetCellRect(s.Right, s.Bottom);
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
  // Under the update lock the whole grid is repainted when it ends.
  if (UpdateLocked()) {
    FDeferInvalidate = true;
    return;
  }
  // The whole client area waits for its paint already.
  if (FGridInvalid) return;
  // A cell out of view, outside any merged block, has nothing on the screen
  // to repaint (CellRect gives it its size at the origin). Asking the window
  // system anyway costs a round trip to its server, and calls that touch
  // every row (a check-box column, a file's cell properties) ask at least
  // once per row.
  const TRect own = TCustomGrid::CellRect(c, r);
  if (own.Right <= own.Left && own.Bottom <= own.Top && !IsMergedCell(RealColIndex(c), r)) return;
  InvalidateClientPart(CellRect(c, r), true);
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

using GridPaint::StoreAndInvalidate;

void TBaseGrid::SetActiveRowShow(bool Value) { StoreAndInvalidate(this, FActiveRowShow, Value); }
void TBaseGrid::SetActiveRowColor(TColor Value) { StoreAndInvalidate(this, FActiveRowColor, Value); }
void TBaseGrid::SetActiveRowColorTo(TColor Value) { StoreAndInvalidate(this, FActiveRowColorTo, Value); }
void TBaseGrid::SetActiveRowMirrorColor(TColor Value) { StoreAndInvalidate(this, FActiveRowMirrorColor, Value); }
void TBaseGrid::SetActiveRowMirrorColorTo(TColor Value) { StoreAndInvalidate(this, FActiveRowMirrorColorTo, Value); }
void TBaseGrid::SetSelectionStyle(TGridSelectionStyle Value) { StoreAndInvalidate(this, FSelectionStyle, Value); }
