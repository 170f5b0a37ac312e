// Grids: where cells lie on the screen, and invalidation.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- Layout -------------------------------------------------------------

void TCustomGrid::CalcDrawInfoXY(TGridDrawInfo& DrawInfo, Integer UseWidth, Integer UseHeight) {
  auto& h = DrawInfo.Horz;
  h.EffectiveLineWidth =
      (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine)) ? FGridLineWidth : 0;
  h.FixedCellCount = FFixedCols;
  h.FirstGridCell = FTopLeft.X;
  h.GridCellCount = FColCount;
  h.GetExtent = [this](Integer i) { return GetColWidths(i); };
  CalcAxis(h, UseWidth);
  auto& v = DrawInfo.Vert;
  v.EffectiveLineWidth =
      (FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine)) ? FGridLineWidth : 0;
  v.FixedCellCount = FFixedRows;
  v.FirstGridCell = FTopLeft.Y;
  v.GridCellCount = FRowCount;
  v.GetExtent = [this](Integer i) { return GetRowHeights(i); };
  CalcAxis(v, UseHeight);
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) {
  TRect r = GetClientRect();
  CalcDrawInfoXY(DrawInfo, r.Width(), r.Height());
}

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) { CalcDrawInfo(DrawInfo); }

Integer TCustomGrid::GetVisibleColCount() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return std::max(0, info.Horz.LastFullVisibleCell - FTopLeft.X + 1);
}

Integer TCustomGrid::GetVisibleRowCount() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return std::max(0, info.Vert.LastFullVisibleCell - FTopLeft.Y + 1);
}

TGridCoord TCustomGrid::CalcMaxTopLeft() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  auto maxFirst = [](const TGridAxisDrawInfo& a) {
    Integer avail = a.GridExtent - a.FixedBoundary;
    Integer result = a.GridCellCount - 1, used = 0;
    for (Integer i = a.GridCellCount - 1; i >= a.FixedCellCount; --i) {
      used += Step(a, i);
      if (used > avail) break;
      result = i;
    }
    return std::max(result, std::min(a.FixedCellCount, a.GridCellCount - 1));
  };
  return {maxFirst(info.Horz), maxFirst(info.Vert)};
}

TRect TCustomGrid::BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  if (ALeft > ARight) std::swap(ALeft, ARight);
  if (ATop > ABottom) std::swap(ATop, ABottom);
  Integer x0, x1, y0, y1;
  if (!AxisSpan(info.Horz, ALeft, ARight, x0, x1) || !AxisSpan(info.Vert, ATop, ABottom, y0, y1))
    return TRect(0, 0, 0, 0);
  return TRect(x0, y0, x1, y1);
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord c{CoordOf(info.Horz, X), CoordOf(info.Vert, Y)};
  if (c.X < 0 || c.Y < 0) return {-1, -1};
  return c;
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

// ---- Invalidation -----------------------------------------------------------

void TCustomGrid::InvalidateGridRect(const TGridRect& Rect) {
  if (!HandleAllocated()) return;
  if (UpdateLocked()) {
    FDeferInvalidate = true;
    return;
  }
  TRect r = BoxRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  if (r.Right <= r.Left && r.Bottom <= r.Top) return;
  r.Right += FGridLineWidth;
  r.Bottom += FGridLineWidth;
  InvalidateRect(FHandle, r.ptr(), FALSE);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateGridRect({ACol, ARow, ACol, ARow}); }
void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateGridRect({0, ARow, FColCount - 1, ARow}); }
void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateGridRect({ACol, 0, ACol, FRowCount - 1}); }

void TCustomGrid::InvalidateGrid() {
  if (!HandleAllocated()) return;
  if (UpdateLocked())
    FDeferInvalidate = true;
  else
    InvalidateRect(FHandle, nullptr, FALSE);
}

void TCustomGrid::InvalidateEditor() {
  FInplaceCol = -1;
  FInplaceRow = -1;
  UpdateEdit();
}
