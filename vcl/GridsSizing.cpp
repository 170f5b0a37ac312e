// Grids: sizing and moving columns and rows, with the mouse and in code.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- Moving columns and rows ------------------------------------------

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount)
    throw EInvalidGridOperation(kIndexOutOfRange);
  if (FromIndex == ToIndex) return;
  MoveItem(FColWidths, FromIndex, ToIndex);
  LayoutChanged();
  const TGridRect oldSel = GetSelection();
  FCurrent.X = MovedIndex(FCurrent.X, FromIndex, ToIndex);
  if (!FOptions.Contains(goRowSelect)) FAnchor.X = MovedIndex(FAnchor.X, FromIndex, ToIndex);
  if (FOptions.Contains(goRowSelect) && !SelectionParked()) FCurrent.X = std::min(FFixedCols, FColCount - 1);
  FInplaceCol = -1;
  ColumnMoved(FromIndex, ToIndex);
  SelectionMoved(oldSel);
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount)
    throw EInvalidGridOperation(kIndexOutOfRange);
  if (FromIndex == ToIndex) return;
  MoveItem(FRowHeights, FromIndex, ToIndex);
  LayoutChanged();
  const TGridRect oldSel = GetSelection();
  FCurrent.Y = MovedIndex(FCurrent.Y, FromIndex, ToIndex);
  FAnchor.Y = MovedIndex(FAnchor.Y, FromIndex, ToIndex);
  FInplaceRow = -1;
  RowMoved(FromIndex, ToIndex);
  SelectionMoved(oldSel);
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::ColumnMoved(Integer, Integer) {}
void TCustomGrid::RowMoved(Integer, Integer) {}

void TCustomGrid::RowsMovedToEnd(Integer ARow, Integer ACount) {
  // A row already last does not move (MoveRow skips such a move).
  for (Integer k = 0; k < ACount; ++k)
    if (ARow != FRowCount - 1 - k) RowMoved(ARow, FRowCount - 1 - k);
}

void TCustomGrid::DeleteColumn(Integer ACol) {
  MoveColumn(ACol, FColCount - 1);
  SetColCount(FColCount - 1);
}

void TCustomGrid::DeleteRow(Integer ARow) {
  MoveRow(ARow, FRowCount - 1);
  SetRowCount(FRowCount - 1);
}

void TCustomGrid::DeleteRows(Integer ARow, Integer ACount) {
  if (ACount <= 0) return;
  if (ARow < 0 || ARow >= FRowCount || ACount > FRowCount - ARow) throw EInvalidGridOperation(kIndexOutOfRange);
  // Deleting every row leaves the last one, as single deletes do.
  ACount = std::min(ACount, FRowCount - 1);
  if (ACount == 0) return;
  const Integer count = FRowCount;
  auto lock = UpdateLockScope();
  MoveToEnd(FRowHeights, ARow, ACount, count);
  LayoutChanged();
  // The current cell, anchor and top row go where the single deletes take
  // them: each moves its row to the end, then the count drops by one.
  const TGridRect oldSel = GetSelection();
  const bool parked = SelectionParked();
  Integer fixed = FFixedRows, cur = FCurrent.Y, anchor = FAnchor.Y, top = FTopLeft.Y;
  for (Integer c = count; c > count - ACount; --c) {
    if (!parked) {
      cur = MovedIndex(cur, ARow, c - 1);
      anchor = MovedIndex(anchor, ARow, c - 1);
    }
    if (c - 1 <= fixed) fixed = c - 2;
    auto clampY = [&](Integer y) { return std::clamp(y, std::min(fixed, c - 2), c - 2); };
    if (!parked) {
      cur = clampY(cur);
      anchor = clampY(anchor);
    }
    top = clampY(top);
  }
  FCurrent.Y = cur;
  FAnchor.Y = anchor;
  FTopLeft.Y = top;
  FInplaceRow = -1;
  RowsMovedToEnd(ARow, ACount);
  SelectionMoved(oldSel);
  InvalidateGrid();
  ChangeSize(FColCount, count - ACount);
  if (EditorVisible()) UpdateEdit();
}

// ---- Mouse ------------------------------------------------------------------

void TCustomGrid::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                  Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  State = gsNormal;
  Index = -1;
  auto findLine = [&](const TGridAxisDrawInfo& a, Integer v) {
    const Integer lw = a.EffectiveLineWidth;
    const Integer before = 2, after = std::max(2, lw + 1);
    Integer found = -1;
    ForVisible(a, [&](Integer i, Integer start) {
      const Integer line = start + std::max(0, a.GetExtent(i));
      if (line > a.GridExtent) return false;
      if (v >= line - before && v <= line + after) {
        found = i;
        SizingPos = line;
        SizingOfs = line - v;
      }
      return true;
    });
    return found;
  };
  if (FOptions.Contains(goColSizing) && Y >= 0 && Y < FixedInfo.Vert.FixedBoundary) {
    Index = findLine(FixedInfo.Horz, X);
    if (Index >= 0) State = gsColSizing;
  } else if (FOptions.Contains(goRowSizing) && X >= 0 && X < FixedInfo.Horz.FixedBoundary) {
    Index = findLine(FixedInfo.Vert, Y);
    if (Index >= 0) State = gsRowSizing;
  }
}

// The lines of sizing and moving are inverted pixels, drawn and taken away
// in pairs (and kept through a repaint, see Paint).
void TCustomGrid::InvertLine(HDC DC, bool Vertical, Integer Start) {
  const TRect client = GetClientRect();
  if (Vertical)
    PatBlt(DC, Start, 0, 2, client.Height(), DSTINVERT);
  else
    PatBlt(DC, 0, Start, client.Width(), 2, DSTINVERT);
}

void TCustomGrid::DrawSizingLine() {
  if (!HandleAllocated() || (FGridState != gsColSizing && FGridState != gsRowSizing)) return;
  HDC dc = GetDC(FHandle);
  InvertLine(dc, FGridState == gsColSizing, FSizingPos);
  ReleaseDC(FHandle, dc);
  FSizingLineShown = !FSizingLineShown;
}

// While a column or row is dragged, an inverted line marks where it would
// land: the right (bottom) edge of the target when it moves forward, the left
// (top) edge when it moves back.
void TCustomGrid::DrawMoveLine() {
  if (!HandleAllocated() || (FGridState != gsColMoving && FGridState != gsRowMoving)) return;
  HDC dc = GetDC(FHandle);
  InvertLine(dc, FGridState == gsColMoving, FMoveLinePos - 1);
  ReleaseDC(FHandle, dc);
  FMoveLineShown = !FMoveLineShown;
}

void TCustomGrid::ShowMoveLine(bool Show) {
  if (!Show) {
    if (FMoveLineShown) DrawMoveLine();
    return;
  }
  if (FMoveLineShown || FMovePos == FMoveIndex) return;
  const bool cols = FGridState == gsColMoving;
  const TRect r = cols ? CellRect(FMovePos, 0) : CellRect(0, FMovePos);
  if (r == TRect(0, 0, 0, 0)) return;  // the target is out of view
  if (cols)
    FMoveLinePos = FMovePos > FMoveIndex ? r.Right : r.Left;
  else
    FMoveLinePos = FMovePos > FMoveIndex ? r.Bottom : r.Top;
  DrawMoveLine();
}

void TCustomGrid::ResetSizeState() {
  if ((FGridState == gsColSizing || FGridState == gsRowSizing) && FSizingLineShown) DrawSizingLine();
  ShowMoveLine(false);
  if (FTimerActive && HandleAllocated()) KillTimer(FHandle, kScrollTimer);
  FTimerActive = false;
  FSizingLineShown = false;
  FGridState = gsNormal;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!IsDesigning() && CanFocus()) {
    if (!IsActiveControl()) SetFocus();
    if (!IsActiveControl()) {
      SetMouseCapture(false);
      return;
    }
  }
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
  } else if (Button == mbLeft) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState state = gsNormal;
    Integer index = -1, pos = 0, ofs = 0;
    CalcSizingState(X, Y, state, index, pos, ofs, info);
    if (state != gsNormal) {
      FGridState = state;
      FSizingIndex = index;
      FSizingPos = pos;
      FSizingOfs = ofs;
      DrawSizingLine();
    } else {
      const TGridCoord hit = MouseCoord(X, Y);
      const bool normal = hit.X >= FFixedCols && hit.Y >= FFixedRows;
      auto enter = [&](TGridState s) {
        FGridState = s;
        if (HandleAllocated()) FTimerActive = SetTimer(FHandle, kScrollTimer, kScrollTimerInterval, nullptr) != 0;
      };
      if (hit.X >= 0 && hit.Y >= 0 && normal) {
        if (FOptions.Contains(goEditing) && hit == FCurrent && !Shift.Contains(ssShift)) {
          ShowEditor();
        } else {
          // Shift extends the selection: the clicked cell becomes the anchor.
          // A refused move starts no selection, so no Click follows.
          bool moved = true;
          if (Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect) && !SelectionParked())
            MoveAnchor(hit);
          else
            moved = MoveCurrent(hit.X, hit.Y, true, true);
          if (moved) {
            UpdateEdit();
            enter(gsSelecting);
          }
        }
      } else if (FOptions.Contains(goColMoving) && hit.X >= FFixedCols && hit.Y >= 0 && hit.Y < FFixedRows) {
        FMoveIndex = FMovePos = hit.X;
        enter(gsColMoving);
      } else if (FOptions.Contains(goRowMoving) && hit.Y >= FFixedRows && hit.X >= 0 && hit.X < FFixedCols) {
        FMoveIndex = FMovePos = hit.Y;
        enter(gsRowMoving);
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  switch (FGridState) {
    case gsSelecting: {
      const TGridCoord c = MouseCoord(X, Y);
      if (c.X >= FFixedCols && c.Y >= FFixedRows && !(c == FAnchor)) MoveAnchor(c);
      break;
    }
    case gsColSizing:
    case gsRowSizing:
      if (FSizingLineShown) DrawSizingLine();
      FSizingPos = (FGridState == gsColSizing ? X : Y) + FSizingOfs;
      DrawSizingLine();
      break;
    case gsColMoving:
    case gsRowMoving: {
      const TGridCoord c = MouseCoord(X, Y);
      const Integer to = FGridState == gsColMoving ? c.X : c.Y;
      if (to >= (FGridState == gsColMoving ? FFixedCols : FFixedRows) && to != FMovePos) {
        ShowMoveLine(false);
        FMovePos = to;
        ShowMoveLine(true);
      }
      break;
    }
    default:
      break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridState state = FGridState;
  switch (state) {
    case gsSelecting:
      MouseMove(Shift, X, Y);
      ResetSizeState();
      UpdateEdit();
      Click();
      break;
    case gsColSizing:
    case gsRowSizing: {
      FSizingPos = (state == gsColSizing ? X : Y) + FSizingOfs;
      ResetSizeState();
      const TAxisLayout& axis = state == gsColSizing ? Layout().Horz : Layout().Vert;
      const Integer p = axis.Position(FSizingIndex);
      const Integer start = p < 0 ? -1 : axis.Starts[size_t(p)];
      const Integer size = FSizingPos - start;
      if (start >= 0 && size > 1) {
        if (state == gsColSizing)
          SetColWidths(FSizingIndex, size);
        else
          SetRowHeights(FSizingIndex, size);
      }
      break;
    }
    case gsColMoving:
    case gsRowMoving:
      ResetSizeState();
      if (FMoveIndex != FMovePos) {
        if (state == gsColMoving)
          MoveColumn(FMoveIndex, FMovePos);
        else
          MoveRow(FMoveIndex, FMovePos);
      }
      break;
    default:
      break;
  }
  FGridState = gsNormal;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::WMCancelMode(TWMCancelMode& Message) {
  TCustomControl::WMCancelMode(Message);
  ResetSizeState();
}

void TCustomGrid::WMTimer(TWMTimer& Message) {
  if (Message.TimerID() != kScrollTimer ||
      !(FGridState == gsSelecting || FGridState == gsColMoving || FGridState == gsRowMoving)) {
    TCustomControl::WMTimer(Message);
    return;
  }
  POINT p;
  ::GetCursorPos(&p);
  ::ScreenToClient(FHandle, &p);
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool moving = FGridState != gsSelecting;
  auto scroll = [&](int bar, int code) {
    // The move line is inverted pixels: off before the grid scrolls and
    // repaints, on again after.
    if (moving) ShowMoveLine(false);
    ModifyScrollBar(bar, code, 0);
    if (moving) {
      ::UpdateWindow(FHandle);
      ShowMoveLine(true);
    }
  };
  if (FGridState != gsRowMoving) {
    if (p.x < info.Horz.FixedBoundary)
      scroll(SB_HORZ, SB_LINEUP);
    else if (p.x >= info.Horz.GridExtent)
      scroll(SB_HORZ, SB_LINEDOWN);
  }
  if (FGridState != gsColMoving) {
    if (p.y < info.Vert.FixedBoundary)
      scroll(SB_VERT, SB_LINEUP);
    else if (p.y >= info.Vert.GridExtent)
      scroll(SB_VERT, SB_LINEDOWN);
  }
  if (FGridState == gsSelecting) {
    // Follow the mouse with the anchor, held inside the scrolled-in cells.
    CalcDrawInfo(info);
    const Integer x = std::clamp<Integer>(p.x, info.Horz.FixedBoundary, std::max(info.Horz.FixedBoundary, info.Horz.GridBoundary - 1));
    const Integer y = std::clamp<Integer>(p.y, info.Vert.FixedBoundary, std::max(info.Vert.FixedBoundary, info.Vert.GridBoundary - 1));
    const TGridCoord c = MouseCoord(x, y);
    if (c.X >= FFixedCols && c.Y >= FFixedRows && !(c == FAnchor)) MoveAnchor(c);
  }
}

void TCustomGrid::WMSetCursor(TWMSetCursor& Message) {
  if (Message.HitTest() == HTCLIENT && FGridState == gsNormal && HandleAllocated()) {
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(FHandle, &p);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState state = gsNormal;
    Integer index, pos, ofs;
    CalcSizingState(p.x, p.y, state, index, pos, ofs, info);
    if (state != gsNormal) {
      ::SetCursor(LoadCursorW(nullptr, state == gsColSizing ? IDC_SIZEWE : IDC_SIZENS));
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::WMSetCursor(Message);
}
