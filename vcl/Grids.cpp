// Grids: construction, counts, sizes, options, the window life cycle and
// the draw grid's events.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- TCustomGrid: construction and counts --------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  // The fields are written directly and not through the setters, since there is no window yet to
  // scroll or repaint.
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csNeedsBorderPaint};
  FOptions = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  // One entry per column and per row. ChangeSize keeps both arrays at the length of the counts,
  // and the setters index them relying on that.
  FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  // The first size shows every cell with its line: five columns of 64 with a line of 1, say, make
  // 5 * (64 + 1) = 325.
  FWidth = FColCount * (FDefaultColWidth + FGridLineWidth);
  FHeight = FRowCount * (FDefaultRowHeight + FGridLineWidth);
}

TCustomGrid::~TCustomGrid() { DestroyingWindowed(); }

// Accepts 0 to count - 1 on both axes, so fixed cells pass; anything else raises
// EInvalidGridOperation.
void TCustomGrid::CheckCoord(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) throw EInvalidGridOperation(kIndexOutOfRange);
}

// Both counts change in one step, so the scroll range, the repaint and the SizeChanged hook run
// once. Counts below 1 become 1: a grid has at least one cell.
void TCustomGrid::ChangeSize(Integer NewColCount, Integer NewRowCount) {
  NewColCount = std::max(1, NewColCount);
  NewRowCount = std::max(1, NewRowCount);
  if (NewColCount == FColCount && NewRowCount == FRowCount) return;
  const Integer oldCols = FColCount, oldRows = FRowCount;
  ++FContentChanges;
  // At least one normal column and row must remain. With 3 fixed columns, a new count of 2 leaves
  // 1 fixed, and a count of 1 leaves none.
  if (NewColCount <= FFixedCols) FFixedCols = NewColCount - 1;
  if (NewRowCount <= FFixedRows) FFixedRows = NewRowCount - 1;
  // Surviving columns and rows keep their own sizes, new ones get the default, and those cut off
  // lose theirs for good.
  FColWidths.resize(size_t(NewColCount), FDefaultColWidth);
  FRowHeights.resize(size_t(NewRowCount), FDefaultRowHeight);
  LayoutChanged();
  // Asked before the counts change: a parked selection sits just past the last cell, at
  // {FColCount, FRowCount}, and has to move to the new such place below.
  const bool parked = SelectionParked();
  FColCount = NewColCount;
  FRowCount = NewRowCount;
  // Clamps into the normal cells by the new counts. With 1 fixed column and a shrink from 10
  // columns to 4, column 7 becomes 3. The inner min keeps the lower bound from passing the upper
  // one, which std::clamp requires.
  auto clampX = [&](Integer x) { return std::clamp(x, std::min(FFixedCols, FColCount - 1), FColCount - 1); };
  auto clampY = [&](Integer y) { return std::clamp(y, std::min(FFixedRows, FRowCount - 1), FRowCount - 1); };
  if (parked) {
    FCurrent = FAnchor = {FColCount, FRowCount};
  } else {
    FCurrent = {clampX(FCurrent.X), clampY(FCurrent.Y)};
    FAnchor = {clampX(FAnchor.X), clampY(FAnchor.Y)};
    // With row selection the anchor stays on the last column, so the selected range also takes in
    // columns just added.
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  }
  FTopLeft = {clampX(FTopLeft.X), clampY(FTopLeft.Y)};
  // The editor's cell no longer exists; -1 stands for no cell.
  if (FInplaceCol >= FColCount || FInplaceRow >= FRowCount) FInplaceCol = FInplaceRow = -1;
  // The hook gets the old counts and runs when counts, sizes and selection already agree, so an
  // override may use the new state.
  SizeChanged(oldCols, oldRows);
  UpdateScrollRange();
  InvalidateGridOnce();
  if (EditorVisible()) UpdateEdit();
}

// ---- The update lock --------------------------------------------------------

void TCustomGrid::SetUpdating(bool v) {
  // The lock has two parts, this flag and the nesting count. Deferred work runs only when both are
  // gone, whichever ends last.
  if (v == FUpdating) return;
  FUpdating = v;
  if (!UpdateLocked()) ReleaseUpdate();
}

void TCustomGrid::UnlockUpdate() {
  // An unlock without a matching lock is ignored. The count drops even while FUpdating is set;
  // SetUpdating(false) then does the release.
  if (FUpdateNesting > 0 && --FUpdateNesting == 0 && !FUpdating) ReleaseUpdate();
}

void TCustomGrid::ReleaseUpdate() {
  // The flags are copied and cleared before the work starts, so a request deferred while the calls
  // below run is kept for the next release and not wiped.
  const bool range = FDeferScrollRange, pos = FDeferScrollPos, paint = FDeferInvalidate, editor = FDeferEditor;
  const bool paintOnce = FDeferInvalidateOnce, look = FDeferEditorLook;
  FDeferScrollRange = FDeferScrollPos = FDeferInvalidate = FDeferEditor = FDeferInvalidateOnce = false;
  FDeferEditorLook = false;
  // Of two pending requests the wider one wins: a range update stands in for a position update,
  // and InvalidateGrid for InvalidateGridOnce.
  if (range)
    UpdateScrollRange();
  else if (pos)
    UpdateScrollPos();
  if (paint)
    InvalidateGrid();
  else if (paintOnce)
    InvalidateGridOnce();
  // An editor whose cell was written meanwhile re-reads it (InvalidateEditor
  // forgot its cell).
  if (editor) UpdateEdit();
  if (look && FEditorHeld == 0 && EditorVisible()) FInplaceEdit->CellLookChanged();
}

void TCustomGrid::SetColCount(Integer v) { ChangeSize(v, FRowCount); }
void TCustomGrid::SetRowCount(Integer v) { ChangeSize(FColCount, v); }

// A value outside 0 to FColCount - 1 raises an error and changes nothing, whereas ChangeSize
// lowers the fixed count silently. Going from 1 fixed column to 2, a left column of 1 becomes 2,
// while a grid scrolled to column 6 stays there.
void TCustomGrid::SetFixedCols(Integer v) {
  if (v == FFixedCols) return;
  if (v < 0) throw EInvalidGridOperation(kFixedNegative);
  if (v >= FColCount) throw EInvalidGridOperation(kFixedColTooBig);
  // Kept so that FixedCountChanged can tell whether the current cell had to move.
  const TGridCoord oldCur = FCurrent;
  // The current cell and the left column stay while they are normal columns;
  // an unscrolled grid stays unscrolled.
  FTopLeft.X = FTopLeft.X == FFixedCols ? v : std::max(FTopLeft.X, v);
  FFixedCols = v;
  LayoutChanged();
  if (!SelectionParked()) {
    FCurrent.X = std::max(FCurrent.X, v);
    FAnchor.X = FOptions.Contains(goRowSelect) ? FColCount - 1 : std::max(FAnchor.X, v);
  }
  FixedCountChanged(oldCur);
}

// Works as SetFixedCols does, but without a case for goRowSelect: a selected row spans columns, so
// only the anchor's X is tied to the last one.
void TCustomGrid::SetFixedRows(Integer v) {
  if (v == FFixedRows) return;
  if (v < 0) throw EInvalidGridOperation(kFixedNegative);
  if (v >= FRowCount) throw EInvalidGridOperation(kFixedRowTooBig);
  const TGridCoord oldCur = FCurrent;
  // The current cell and the top row stay while they are normal rows; an
  // unscrolled grid stays unscrolled.
  FTopLeft.Y = FTopLeft.Y == FFixedRows ? v : std::max(FTopLeft.Y, v);
  FFixedRows = v;
  LayoutChanged();
  if (!SelectionParked()) {
    FCurrent.Y = std::max(FCurrent.Y, v);
    FAnchor.Y = std::max(FAnchor.Y, v);
  }
  FixedCountChanged(oldCur);
}

void TCustomGrid::FixedCountChanged(const TGridCoord& OldCurrent) {
  UpdateScrollRange();
  InvalidateGrid();
  // An editor on a cell that stopped being current closes (or follows, with
  // goAlwaysShowEditor); on the same cell it moves with it.
  if (!(FCurrent == OldCurrent) && !FOptions.Contains(goAlwaysShowEditor))
    HideEditor();
  else if (EditorVisible() || FOptions.Contains(goAlwaysShowEditor))
    UpdateEdit();
}

// ---- Sizes ------------------------------------------------------------------

Integer TCustomGrid::GetColWidths(Integer Index) const {
  // Reading outside the grid answers the default width, while writing there raises an error.
  if (Index < 0 || Index >= FColCount) return FDefaultColWidth;
  return FColWidths[size_t(Index)];
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
  if (Index < 0 || Index >= FColCount) throw EInvalidGridOperation(kIndexOutOfRange);
  if (FColWidths[size_t(Index)] == Value) return;
  FColWidths[size_t(Index)] = Value;
  // LayoutChanged goes first, before the hook that works out the scroll range and repaints from
  // the new sizes.
  LayoutChanged();
  ColWidthsChanged();
}

Integer TCustomGrid::GetRowHeights(Integer Index) const {
  if (Index < 0 || Index >= FRowCount) return FDefaultRowHeight;
  return FRowHeights[size_t(Index)];
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
  if (Index < 0 || Index >= FRowCount) throw EInvalidGridOperation(kIndexOutOfRange);
  if (FRowHeights[size_t(Index)] == Value) return;
  FRowHeights[size_t(Index)] = Value;
  LayoutChanged();
  RowHeightsChanged();
}

// Overwrites every column's own width. There is no early exit for an unchanged value, so setting
// the same default again still resets columns that were sized one by one.
void TCustomGrid::SetDefaultColWidth(Integer v) {
  FDefaultColWidth = v;
  std::fill(FColWidths.begin(), FColWidths.end(), v);
  LayoutChanged();
  ColWidthsChanged();
}

// As with the columns, each row's own height is lost, even when the default stays the same.
void TCustomGrid::SetDefaultRowHeight(Integer v) {
  FDefaultRowHeight = v;
  std::fill(FRowHeights.begin(), FRowHeights.end(), v);
  LayoutChanged();
  RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(Integer v) {
  // Negative widths count as 0, before the comparison, so -1 on a grid without lines changes
  // nothing.
  v = std::max(0, v);
  if (v == FGridLineWidth) return;
  FGridLineWidth = v;
  LayoutChanged();
  UpdateScrollRange();
  InvalidateGrid();
}

// Calculated afresh on each call from the drawing layout, not kept in a field.
Integer TCustomGrid::GetGridWidth() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Horz.GridBoundary;
}

Integer TCustomGrid::GetGridHeight() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Vert.GridBoundary;
}

void TCustomGrid::ColWidthsChanged() {
  UpdateScrollRange();
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
  UpdateScrollRange();
  InvalidateGridOnce();
  if (EditorVisible()) UpdateEdit();
}

// Does nothing here; ChangeSize passes the former column and row counts to overrides.
void TCustomGrid::SizeChanged(Integer, Integer) {}

// ---- Options and appearance ---------------------------------------------

void TCustomGrid::SetOptions(TGridOptions v) {
  // Row selection rules out a permanently shown editor. It is dropped before the comparison, so
  // asking for both on a grid that already selects rows is no change.
  if (v.Contains(goRowSelect)) v.Exclude(goAlwaysShowEditor);
  if (v == FOptions) return;
  // The options that differ either way. From {goVertLine, goEditing} to {goVertLine, goRowSelect}
  // gives {goEditing, goRowSelect}: no line option, so the layout stays, but goRowSelect causes a
  // repaint.
  const TGridOptions changed = (v - FOptions) + (FOptions - v);
  FOptions = v;
  if (FOptions.Contains(goRowSelect) && !SelectionParked()) {
    // Stretches the selection from the first normal column to the last. A parked selection is left
    // parked.
    FAnchor.X = FColCount - 1;
    FCurrent.X = std::min(FFixedCols, FColCount - 1);
  }
  if (FOptions.Contains(goAlwaysShowEditor))
    ShowEditor();
  else if (FEditorMode && (!FOptions.Contains(goEditing) || FOptions.Contains(goRowSelect)))
    HideEditor();
  // Only the options that painting reads repaint; the lines also change
  // where the cells lie.
  const TGridOptions lines{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  // The product of two sets is what they have in common.
  if (!(changed * lines).Empty()) {
    LayoutChanged();
    UpdateScrollRange();
  }
  if (!(changed * (lines + TGridOptions{goDrawFocusSelected, goRowSelect})).Empty()) InvalidateGrid();
}

// Bars and border change in place: the window, its editor and the focus stay.
void TCustomGrid::SetScrollBars(TScrollStyle v) {
  if (v == FScrollBars) return;
  FScrollBars = v;
  UpdateScrollRange();
}

void TCustomGrid::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  // Without a window the stored value is enough, as CreateParams reads it when the window is made.
  if (!HandleAllocated()) return;
  // Both border bits are cleared first, so at most one of them is set afterwards and bsNone leaves
  // neither.
  LONG style = GetWindowLongW(FHandle, GWL_STYLE) & ~LONG(WS_BORDER);
  LONG ex = GetWindowLongW(FHandle, GWL_EXSTYLE) & ~LONG(WS_EX_CLIENTEDGE);
  if (v == bsSingle) {
    if (FCtl3D)
      ex |= WS_EX_CLIENTEDGE;
    else
      style |= WS_BORDER;
  }
  SetWindowLongW(FHandle, GWL_STYLE, style);
  SetWindowLongW(FHandle, GWL_EXSTYLE, ex);
  // Windows applies changed frame styles only after SWP_FRAMECHANGED. The call also sends
  // WM_NCCALCSIZE, on which WndProc drops the kept client area, so the scroll range below is
  // checked against the new one.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateScrollRangeIfResized();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::SetDefaultDrawing(bool v) {
  if (v == FDefaultDrawing) return;
  FDefaultDrawing = v;
  InvalidateGrid();
}

void TCustomGrid::SetDrawingStyle(TGridDrawingStyle v) {
  if (v == FDrawingStyle) return;
  FDrawingStyle = v;
  InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor v) {
  if (v == FFixedColor) return;
  FFixedColor = v;
  InvalidateGrid();
}

// ---- Hooks ------------------------------------------------------------------

bool TCustomGrid::SelectCell(Integer, Integer) { return true; }
// Draws nothing by itself; TDrawGrid hands the cell to OnDrawCell.
void TCustomGrid::DrawCell(Integer, Integer, const TRect&, TGridDrawState) {}

// ---- Focus, window and life cycle -----------------------------------

void TCustomGrid::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  // FocusedWnd is the window that lost the focus. When that is the grid's own editor, the focus
  // only moved within the grid, so nothing is repainted and the editor is not updated again.
  if (!FInplaceEdit || !FInplaceEdit->HandleAllocated() || Message.FocusedWnd() != FInplaceEdit->FHandle) {
    InvalidateGridRect(GetSelection());
    InvalidateCell(FCurrent.X, FCurrent.Y);
    UpdateEdit();
  }
}

void TCustomGrid::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  // The selection is repainted because its look may depend on the focus; the editor is left as it
  // is.
  InvalidateGridRect(GetSelection());
  InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // WS_CLIPCHILDREN keeps the grid's painting off the editor's window.
  Params.Style |= WS_TABSTOP | WS_CLIPCHILDREN;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  // Without CS_HREDRAW and CS_VREDRAW a resize does not invalidate the whole window. CS_DBLCLKS is
  // needed for Windows to send double-click messages at all.
  Params.WindowClass.style = (Params.WindowClass.style & ~UINT(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS;
}

void TCustomGrid::CreateWnd() {
  // What was kept about a former window is dropped before creation, because messages already
  // arrive while the new window is being made.
  FGridInvalid = false;
  ForgetWindowSize();
  ForgetScrollBars();
  TCustomControl::CreateWnd();
  // The window's creation sends WM_NCCALCSIZE with no WM_WINDOWPOSCHANGED
  // after it: its client area is settled now.
  FFrameChanging = false;
  ForgetWindowSize();
  UpdateScrollRange();
}

// Keeps the client rectangle between calls. Nothing is kept without a window, nor between
// WM_NCCALCSIZE and WM_WINDOWPOSCHANGED, when the answer may still change; such calls ask the base
// class each time.
TRect TCustomGrid::GetClientRect() {
  if (!HandleAllocated()) return TCustomControl::GetClientRect();
  if (FClientKnown) return FClientKept;
  const TRect r = TCustomControl::GetClientRect();
  if (FFrameChanging) return r;
  FClientKept = r;
  FClientKnown = true;
  return r;
}

void TCustomGrid::ForgetWindowSize() {
  // Clearing the flag is enough: GetClientRect overwrites the old rectangle before it is used
  // again.
  FClientKnown = false;
  FBarStyleKnown = false;
  FRoomKnown = false;
}

// The bookkeeping comes before the inherited call, so whatever the base class does with the
// message already works with the fresh state.
void TCustomGrid::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // A paint validates; switching redrawing off validates too, and hiding
    // or moving the window may: whatever is invalidated next is asked for.
    // The whole client area asked for and not painted yet is painted whole,
    // also when a program validated the window meanwhile (ValidateRect tells
    // the grid nothing; the paint comes all the same, InvalidateWhole).
    case WM_PAINT:
      // This must precede the inherited handling, where painting takes up the update region. A
      // non-zero WParam carries a device context to draw into, and the update region plays no part
      // then.
      if (FGridInvalid && Message.WParam == 0) InvalidateRect(FHandle, nullptr, FALSE);
      // Cleared before the painting, so that an invalidation made during it is asked for anew.
      FGridInvalid = false;
      break;
    case WM_SETREDRAW:
    case WM_SHOWWINDOW:
      FGridInvalid = false;
      break;
    // The client area and the frame may change from here until the
    // WM_WINDOWPOSCHANGED of the same move: nothing is kept meanwhile.
    case WM_NCCALCSIZE:
      FFrameChanging = true;
      ForgetWindowSize();
      break;
    case WM_WINDOWPOSCHANGED:
      FGridInvalid = false;
      FFrameChanging = false;
      ForgetWindowSize();
      break;
    case WM_SIZE:
    case WM_STYLECHANGED:
      // FFrameChanging is left alone here; only WM_WINDOWPOSCHANGED, or the end of CreateWnd,
      // clears it.
      ForgetWindowSize();
      break;
    case WM_NCDESTROY:
      // The window is going away; one created later for the same grid must not inherit its state.
      FGridInvalid = false;
      ForgetWindowSize();
      ForgetScrollBars();
      break;
    default: break;
  }
  TCustomControl::WndProc(Message);
}

void TCustomGrid::WMSize(TWMSize& Message) {
  TCustomControl::WMSize(Message);
  // Comes after the inherited handling, and the editor after the range, so the editor is placed by
  // the final scroll state.
  UpdateScrollRangeIfResized();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::Loaded() {
  TCustomControl::Loaded();
  UpdateScrollRange();
}

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The editor may be freed by someone else. Without this the pointer would dangle, and
  // WMSetFocus, which tests it only for null, would use it.
  if (Operation == opRemove && AComponent == FInplaceEdit) FInplaceEdit = nullptr;
}

void TCustomGrid::ChangeScale(Integer M, Integer D) {
  TCustomControl::ChangeScale(M, D);
  // A zero divisor is refused because MulDiv answers -1 for it, which would end up as the size of
  // every cell.
  if (M == D || D == 0) return;
  // MulDiv rounds to the nearest whole number: from 96 to 120, a width of 64 becomes 80 and one of
  // 25 becomes 31 (31.25).
  FDefaultColWidth = MulDiv(FDefaultColWidth, M, D);
  FDefaultRowHeight = MulDiv(FDefaultRowHeight, M, D);
  // Each size is scaled on its own; going through SetDefaultColWidth would flatten columns of
  // different widths.
  for (auto& w : FColWidths) w = MulDiv(w, M, D);
  for (auto& h : FRowHeights) h = MulDiv(h, M, D);
  LayoutChanged();
  ColWidthsChanged();
  RowHeightsChanged();
}

void TCustomGrid::CMDesignHitTest(TWMMouse& Message) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState state = gsNormal;
  Integer index, pos, ofs;
  CalcSizingState(Message.XPos(), Message.YPos(), state, index, pos, ofs, info);
  // A result of 1 lets the mouse work on the grid while a form is being designed. That holds over
  // a sizing line and also while an action is under way, when the pointer may have left the line.
  Message.Result = (state != gsNormal || FGridState != gsNormal) ? 1 : 0;
}

// ---- TDrawGrid ----------------------------------------------------------------

bool TDrawGrid::SelectCell(Integer ACol, Integer ARow) {
  // The base class's answer is the starting value; the handler gets it by reference and may turn
  // it round.
  bool can = TCustomGrid::SelectCell(ACol, ARow);
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TDrawGrid::TopLeftChanged() {
  // The base class goes first, so the handler finds its part of the change done.
  TCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

UnicodeString TDrawGrid::GetEditText(Integer ACol, Integer ARow) {
  // Without a handler the text stays empty; the grid keeps no cell text of its own here.
  UnicodeString v;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TDrawGrid::SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) {
  // The text goes only to the handler, which has to store it if GetEditText is to give it back.
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

UnicodeString TDrawGrid::GetEditMask(Integer ACol, Integer ARow) {
  // Without a handler the mask is empty.
  UnicodeString v;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, v);
  return v;
}
