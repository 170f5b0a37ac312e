// Grids: where cells lie on the screen, and invalidation.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- Layout -------------------------------------------------------------

void TCustomGrid::BuildAxis(TAxisLayout& A, bool Horz, Integer Extent) const {
  const std::vector<Integer>& sizes = Horz ? FColWidths : FRowHeights;
  const Integer def = Horz ? FDefaultColWidth : FDefaultRowHeight;
  TGridAxisDrawInfo& a = A.Info;
  const bool lines = Horz ? FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine)
                          : FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine);
  // Either line option, fixed or plain, adds the line width to all cells of the axis, so positions
  // stay uniform.
  a.EffectiveLineWidth = lines ? FGridLineWidth : 0;
  a.FixedCellCount = Horz ? FFixedCols : FFixedRows;
  a.FirstGridCell = Horz ? FTopLeft.X : FTopLeft.Y;
  a.GridCellCount = Horz ? FColCount : FRowCount;
  a.GridExtent = Extent;
  // The size list may be shorter than the number of cells; those beyond its end have the default
  // size.
  auto extent = [&](Integer i) { return i >= 0 && size_t(i) < sizes.size() ? sizes[size_t(i)] : def; };
  // With a line width of 1, a cell of 64 advances by 65. One of -1 advances by 0, so it takes no
  // room, not even for its line.
  auto step = [&](Integer i) { return std::max(0, extent(i) + a.EffectiveLineWidth); };

  // The fixed cells, then the scrolled-in ones up to the last that fits.
  Integer pos = 0;
  for (Integer i = 0; i < a.FixedCellCount; ++i) pos += step(i);
  a.FixedBoundary = a.FullVisBoundary = pos;
  // Starts at the first scrolled-in cell even if that one does not fit, so the visible count is
  // still 1 for an oversized cell.
  a.LastFullVisibleCell = a.FirstGridCell;
  a.GridBoundary = std::min(pos, Extent);
  for (Integer i = a.FirstGridCell; i < a.GridCellCount; ++i) {
    pos += step(i);
    // With an extent of 200, one fixed cell and steps of 65, cells 1 and 2 end at 130 and 195 and
    // cell 3 would end at 260. Cell 2 is then the last full one, FullVisBoundary is 195 and
    // GridBoundary 200. If the cells run out first, both boundaries stop at the last cell's end.
    if (pos > Extent) {
      a.GridBoundary = Extent;
      break;
    }
    a.LastFullVisibleCell = i;
    a.FullVisBoundary = a.GridBoundary = pos;
  }

  // The drawn cells: every fixed one, then the scrolled-in ones that start
  // inside the client area.
  A.Lines.clear();
  A.Starts.clear();
  A.Extents.clear();
  pos = 0;
  auto add = [&](Integer i) {
    A.Lines.push_back(i);
    A.Starts.push_back(pos);
    A.Extents.push_back(extent(i));
    pos += step(i);
  };
  for (Integer i = 0; i < a.FixedCellCount && i < a.GridCellCount; ++i) add(i);
  A.DrawnFixed = Integer(A.Lines.size());
  // Unlike the loop above, this includes a cell that starts inside the area but is cut off by its
  // edge.
  for (Integer i = a.FirstGridCell; i < a.GridCellCount && pos < Extent; ++i) add(i);

  // The highest first scrolled-in cell that still fills the client area.
  const Integer avail = Extent - a.FixedBoundary;
  // Counts back from the last cell until the room is used up. With ten cells of step 65 and 135
  // available, cells 9 and 8 take 130 and cell 7 would make 195, so the result is 8. If even the
  // last cell is too large, it remains the result.
  Integer result = a.GridCellCount - 1, used = 0;
  for (Integer i = a.GridCellCount - 1; i >= a.FixedCellCount; --i) {
    used += step(i);
    if (used > avail) break;
    result = i;
  }
  A.MaxFirst = std::max(result, std::min(a.FixedCellCount, a.GridCellCount - 1));
}

const TCustomGrid::TGridLayout& TCustomGrid::Layout() {
  const TRect client = GetClientRect();
  TGridLayout& l = FLayout;
  // The layout is rebuilt only when the stamp, the scroll position or the client size differs. A
  // change to sizes, counts or line options must therefore change FLayoutStamp, or the old
  // positions stay in use.
  if (l.Stamp != FLayoutStamp || !(l.TopLeft == FTopLeft) || l.Width != client.Width() ||
      l.Height != client.Height()) {
    BuildAxis(l.Horz, true, client.Width());
    BuildAxis(l.Vert, false, client.Height());
    l.Stamp = FLayoutStamp;
    l.TopLeft = FTopLeft;
    l.Width = client.Width();
    l.Height = client.Height();
  }
  return l;
}

Integer TCustomGrid::TAxisLayout::Position(Integer Line) const {
  if (Line < 0) return -1;
  if (Line < DrawnFixed) return Line;
  const Integer k = Line - Info.FirstGridCell;
  if (Line < Info.FixedCellCount || k < 0 || DrawnFixed + k >= Integer(Lines.size())) return -1;
  return DrawnFixed + k;
}

Integer TCustomGrid::TAxisLayout::Coord(Integer V) const {
  if (V < 0 || V >= Info.GridBoundary) return -1;
  // Finds the first start beyond V and steps back one. With starts 0, 65, 65, 130 and V = 70 that
  // is position 2: of cells sharing a start, the last is taken, which skips those without width.
  const auto it = std::upper_bound(Starts.begin(), Starts.end(), V);
  if (it == Starts.begin()) return -1;
  const Integer p = Integer(it - Starts.begin()) - 1;
  return V < Starts[size_t(p)] + Step(p) ? Lines[size_t(p)] : -1;
}

bool TCustomGrid::TAxisLayout::Span(Integer Lo, Integer Hi, Integer LoExtent, Integer& S, Integer& E) const {
  // Positions of the first and the last drawn cell of [Lo, Hi]: fixed ones
  // come first in drawing order, then the scrolled-in ones.
  Integer first = -1, last = -1;
  if (Lo < DrawnFixed && Hi >= 0) {
    first = std::max(Lo, 0);
    last = std::min(Hi, DrawnFixed - 1);
  }
  // The scrolled-in part is clipped separately, and may extend a range begun in the fixed part.
  // With one fixed cell and cells 5 to 8 drawn, the range 0 to 6 covers positions 0 to 2, passing
  // over the hidden cells 1 to 4.
  const Integer scrolled = Integer(Lines.size()) - DrawnFixed, from = Info.FirstGridCell;
  const Integer lo = std::max(Lo, from), hi = std::min(Hi, from + scrolled - 1);
  if (lo <= hi) {
    if (first < 0) first = DrawnFixed + lo - from;
    last = DrawnFixed + hi - from;
  }
  if (first < 0) return false;
  S = Starts[size_t(first)];
  // The end uses the cell's extent without its line, so the grid line after the last cell is not
  // part of the span.
  E = std::min(Starts[size_t(last)] + std::max(0, Extents[size_t(last)]), Info.GridBoundary);
  // An empty span counts only if the first cell's extent is 0: such a cell still has a place on
  // the axis.
  return E > S || (E == S && LoExtent == 0);
}

// Works out the axes for a given size without touching the cached layout.
void TCustomGrid::CalcDrawInfoXY(TGridDrawInfo& DrawInfo, Integer UseWidth, Integer UseHeight) {
  TAxisLayout h, v;
  BuildAxis(h, true, UseWidth);
  BuildAxis(v, false, UseHeight);
  DrawInfo.Horz = h.Info;
  DrawInfo.Vert = v.Info;
  // The callback captures the grid and reads its current sizes, so DrawInfo must not be used after
  // the grid is gone.
  DrawInfo.Horz.GetExtent = [this](Integer i) { return GetColWidths(i); };
  DrawInfo.Vert.GetExtent = [this](Integer i) { return GetRowHeights(i); };
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) {
  const TGridLayout& l = Layout();
  DrawInfo.Horz = l.Horz.Info;
  DrawInfo.Vert = l.Vert.Info;
  DrawInfo.Horz.GetExtent = [this](Integer i) { return GetColWidths(i); };
  DrawInfo.Vert.GetExtent = [this](Integer i) { return GetRowHeights(i); };
}

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) { CalcDrawInfo(DrawInfo); }

Integer TCustomGrid::GetVisibleColCount() {
  // Counts the fully visible scrolled-in columns; the fixed ones are not included.
  return std::max(0, Layout().Horz.Info.LastFullVisibleCell - FTopLeft.X + 1);
}

Integer TCustomGrid::GetVisibleRowCount() {
  return std::max(0, Layout().Vert.Info.LastFullVisibleCell - FTopLeft.Y + 1);
}

TGridCoord TCustomGrid::CalcMaxTopLeft() {
  const TGridLayout& l = Layout();
  return {l.Horz.MaxFirst, l.Vert.MaxFirst};
}

TRect TCustomGrid::BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  const TGridLayout& l = Layout();
  // The corners may come in either order. They are sorted first because Span expects the lower
  // index, and the extent passed along must belong to it.
  if (ALeft > ARight) std::swap(ALeft, ARight);
  if (ATop > ABottom) std::swap(ATop, ABottom);
  Integer x0, x1, y0, y1;
  if (!l.Horz.Span(ALeft, ARight, GetColWidths(ALeft), x0, x1) ||
      !l.Vert.Span(ATop, ABottom, GetRowHeights(ATop), y0, y1))
    return TRect(0, 0, 0, 0);
  return TRect(x0, y0, x1, y1);
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
  const TGridLayout& l = Layout();
  TGridCoord c{l.Horz.Coord(X), l.Vert.Coord(Y)};
  // A point beyond either axis misses altogether, so callers never get a valid column with a row
  // of -1.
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
    // Under the update lock only the wish to repaint is kept, not the rectangle.
    FDeferInvalidate = true;
    return;
  }
  if (FGridInvalid) return;
  TRect r = BoxRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  // Skipped only when both directions are empty. A column of zero width still has height, and the
  // line width added below gives it an area to repaint.
  if (r.Right <= r.Left && r.Bottom <= r.Top) return;
  r.Right += FGridLineWidth;
  r.Bottom += FGridLineWidth;
  InvalidateClientPart(r, false);
}

void TCustomGrid::InvalidateClientPart(const RECT& R, bool Erase) {
  if (FGridInvalid || !HandleAllocated()) return;
  InvalidateRect(FHandle, &R, Erase ? TRUE : FALSE);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateGridRect({ACol, ARow, ACol, ARow}); }
void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateGridRect({0, ARow, FColCount - 1, ARow}); }
void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateGridRect({ACol, 0, ACol, FRowCount - 1}); }

void TCustomGrid::InvalidateGrid() {
  if (!HandleAllocated()) return;
  if (UpdateLocked()) {
    FDeferInvalidate = true;
    return;
  }
  InvalidateWhole();
}

// Unlike InvalidateGrid, this does nothing when the whole grid is already marked invalid.
void TCustomGrid::InvalidateGridOnce() {
  if (!HandleAllocated()) return;
  if (UpdateLocked())
    FDeferInvalidateOnce = true;
  else
    InvalidateClient();
}

void TCustomGrid::InvalidateClient() {
  if (FGridInvalid || !HandleAllocated()) return;
  InvalidateWhole();
}

void TCustomGrid::InvalidateWhole() {
  // The internal paint comes even when a program validates the window
  // before it, which is how the grid learns of that (WndProc).
  RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT);
  // While this is set, InvalidateGridRect and InvalidateClientPart skip their work, as the whole
  // window is already due for repainting.
  FGridInvalid = true;
}

void TCustomGrid::InvalidateEditor() {
  if (FEditorHeld > 0) return;
  // Forgetting the cell makes UpdateEdit load its text again although the position has not
  // changed.
  FInplaceCol = -1;
  FInplaceRow = -1;
  UpdateEdit();
}
