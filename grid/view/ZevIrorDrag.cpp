// Moving columns and rows with the mouse and the filter drop-down; dragging:
// touch scrolling, sizing, range selection and OLE drags.
#include <algorithm>
#include <memory>

#include "editors/zogdd.h"
#include "grid/io/GridDragDrop.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/view/AuxWindows.h"
#include "grid/view/FilterControls.h"
#include "grid/view/FooterPanel.h"
#include "grid/view/GridPanels.h"
#include "grid/view/HTMLHintWindow.h"
#include "grid/view/ZevIrorMouse_p.h"
#include "vcl/CheckLst.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StrUtils.h"

using namespace GridMouse;

namespace {

// Shows the window above all others without activating it, so the keyboard focus stays where it
// was during a drag. HidePopup undoes this.
void ShowTopmost(TWinControl* W, Integer Left, Integer Top, Integer Width, Integer Height) {
  W->SetBounds(Left, Top, Width, Height);
  W->SetVisible(true);
  SetWindowPos(W->GetHandle(), HWND_TOPMOST, Left, Top, Width, Height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Accepts a null arrow. SWP_NOSIZE makes the two zero sizes below irrelevant, so the arrow keeps
// its own size.
void ShowArrow(TArrowWindow* A, Integer Left, Integer Top) {
  if (!A) return;
  A->SetLeft(Left);
  A->SetTop(Top);
  A->SetVisible(true);
  // A popup without a parent control: the window is shown by hand.
  SetWindowPos(A->GetHandle(), HWND_TOPMOST, Left, Top, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

// A drag of cells from the selection: after a move, the source goes.
void RunCellDrag(TZorOdudazEviv* G, Integer x, Integer y, const TPoint& pt) {
  (void)pt;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT answer = G->StartSelectionDrag(G->NewGridDropSource(), G->GetCellsEx(G->RemapCol(x), y),
                                               DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
  // A cancelled drag leaves the source cells alone and raises no stop event.
  if (answer == DRAGDROP_S_CANCEL) return;
  // The source is cleared before OnOleDragStop, so the handler sees the grid after the move.
  // OleCopyAlways turns a move into a copy by leaving the source in place.
  if (effect == DROPEFFECT_MOVE && !G->GetDragDropSettings()->OleCopyAlways) G->ClearMovedSource();
  if (G->OnOleDragStop) G->OnOleDragStop(G, Integer(effect));
}

}  // namespace

namespace GridMouse {

// Accepts null, which lets HideArrows pass arrows that were not created. HandleAllocated is asked
// first because GetHandle would create a window just to hide it.
void HidePopup(TWinControl* W) {
  if (!W) return;
  W->SetVisible(false);
  if (W->HandleAllocated()) ShowWindow(W->GetHandle(), SW_HIDE);
}

void HideArrows(TZorOdudazEviv* G) {
  for (TArrowWindow* a : {G->ArwU, G->ArwD, G->ArwL, G->ArwR}) HidePopup(a);
}

// ---- touch scrolling ----------------------------------------------------------------------------

bool TouchScrollMove(TZorOdudazEviv* G, TShiftState Shift, Integer X, Integer Y) {
  (void)Shift;
  TMouseActions* ma = G->GetMouseActions();
  // Runs even without a touch scroll: while the mouse drags with RangeSelectAndEdit on, editing is
  // switched off so that the drag selects a range and doesn't open an editor.
  if (G->FMouseDownMove && ma->RangeSelectAndEdit && G->GetOptions().Contains(goEditing) && !G->GetEditorMode()) {
    TGridOptions o = G->GetOptions();
    o.Exclude(goEditing);
    G->SetOptions(o);
  }
  if (!G->FScrollStart) return false;
  // ptdown holds -1 when there is no press, as EndTouchScroll leaves it; that axis then counts as
  // not moved.
  const Integer dy = G->ptdown.Y >= 0 ? G->ptdown.Y - Y : 0;
  const Integer dx = G->ptdown.X >= 0 ? G->ptdown.X - X : 0;
  // The longer way decides the axis, and a tie scrolls vertically. EndTouchScroll uses the same
  // test, so both agree on the direction of one gesture.
  if (std::abs(dy) >= std::abs(dx)) {
    if (G->GetVisibleRowCount() + G->GetFixedRowsEx() < G->GetRowCountEx()) {
      // Counts from the top row at the press, not the present one, so small moves don't add up
      // rounding errors. With FTopDown = 10, rows 20 high and a drag of 45 pixels upwards, the top
      // row becomes 10 + 45 / 20 = 12. The max guards against dividing by zero.
      const Integer top = G->FTopDown + dy / std::max(1, G->GetDefaultRowHeight());
      if (top >= G->GetFixedRowsEx() && top <= G->GetRowCountEx() - 1) G->SetTopRow(top);
    }
  } else if (G->GetVisibleColCount() + G->GetFixedColsEx() < G->GetColCountEx()) {
    // The column is clamped to the first scrolling one, whereas a row out of range above is
    // ignored.
    G->SetLeftCol(std::max(G->GetFixedColsEx(), G->FLeftRight + dx / std::max(1, G->GetDefaultColWidth())));
  }
  return true;
}

// ---- sizing, header selection, resizer, OLE drags --------------------------------------------------

bool DragSteps(TZorOdudazEviv* G, TShiftState Shift, Integer X, Integer Y) {
  TMouseActions* ma = G->GetMouseActions();
  const Integer fc = G->GetFixedColsEx(), fr = G->GetFixedRowsEx();
  Integer x = -1, y = -1;
  G->MouseToCell(X, Y, x, y);
  const bool designing = G->IsDesigning();

  // The return value: true if this move scrolled the grid up by a row during a header selection.
  bool scrolledUp = false;

  // Borders inside the fixed area, which the platform grid does not size.
  G->FSizeFixed = G->FSizeFixedR = false;
  // A border counts as hit within 2 pixels on either side. The flags take the value of the
  // matching mouse option, so with SizeFixedCol or SizeFixedRow off they stay false even on a
  // border.
  if (x >= 0 && y >= 0 && !designing) {
    for (Integer i = 0; i < fc; ++i)
      if (std::abs(FixedColEdge(G, i) - X) < 3) G->FSizeFixed = ma->SizeFixedCol;
    for (Integer i = 0; i < fr; ++i)
      if (std::abs(FixedRowEdge(G, i) - Y) < 3) G->FSizeFixedR = ma->SizeFixedRow;
  }
  // FSizeFixedX must still hold the last drawn position when the first call runs, so it changes
  // between the two calls. SizingFeedback later reports it as the new width.
  if (G->FSizingFixed) {
    G->DrawSizingLine(G->FSizeFixedX);
    G->FSizeFixedX = X;
    G->DrawSizingLine(X);
  }
  if (G->FSizingFixedR) {
    G->DrawSizingLineR(G->FSizeFixedY);
    G->FSizeFixedY = Y;
    G->DrawSizingLineR(Y);
  }

  // Dragging a row or column selection from the headers.
  if (G->FMouseSelectStart >= 0 && G->FMouseDownMove && Shift.Contains(ssLeft)) {
    const Integer lastRow = G->GetRowCountEx() - 1, lastCol = G->GetColCountEx() - 1;
    if (ma->RowSelect && G->FMouseSelectMode == msRow && y >= fr && y < G->GetRowCountEx() - G->FFixedFooters) {
      // The row of the press stays the anchor and min and max order the ends, so dragging either
      // way works: a press on row 5 and the mouse on row 2 select rows 2 to 5. Rows in the fixed
      // header are pulled down to the first normal row.
      const Integer to = std::max(fr, y);
      const TGridRect g{fc, std::min(G->FMouseSelectStart, to), lastCol, std::max(G->FMouseSelectStart, to)};
      G->SetSelectionEx(g);
      // FSizeSelection remembers the last rectangle, so the whole grid is repainted when the
      // selection changes and not on every pixel of movement.
      if (G->SelectionRectangle && !(g == G->FSizeSelection)) {
        G->Invalidate();
        G->FSizeSelection = g;
      }
    }
    // Scrolls one row per mouse move: forward within 4 pixels of the bottom edge, back over the
    // first header row. The next move then extends the selection to the rows that came into view.
    if (ma->RowSelect && G->FMouseSelectMode == msRow) {
      if (Y > G->GetHeight() - 4 && G->GetTopRow() + G->GetVisibleRowCount() < G->GetRowCountEx())
        G->SetTopRow(G->GetTopRow() + 1);
      else if (fr > 0 && Y < G->GetRowHeights(0) && G->GetTopRow() > fr) {
        G->SetTopRow(G->GetTopRow() - 1);
        scrolledUp = true;
      }
    }
    // The column counterpart of the row selection above, over the full height of the scrolling
    // rows. It has no edge scrolling of its own.
    if (ma->ColSelect && G->FMouseSelectMode == msColumn && x >= fc) {
      const Integer to = std::max(fc, x);
      const TGridRect g{std::min(G->FMouseSelectStart, to), fr, std::max(G->FMouseSelectStart, to), lastRow};
      G->SetSelectionEx(g);
      if (G->SelectionRectangle && !(g == G->FSizeSelection)) {
        G->Invalidate();
        G->FSizeSelection = g;
      }
    }
  }

  // The selection resizer's handle.
  const TRect handle = ResizerRect(G, X, Y);
  // The right and bottom edges lie outside the handle, as usual for Windows rectangles. The flag
  // also stops a press on the handle from turning into an OLE drag below.
  const bool onHandle = X >= handle.Left && X < handle.Right && Y >= handle.Top && Y < handle.Bottom;
  if (onHandle && G->FMouseSelectMode == msNormal && !G->FMouseDownMove) G->FMouseSelectMode = msResize;

  // A press in the selection that moves more than 3 pixels becomes an OLE drag.
  TDragDropSettings* dd = G->GetDragDropSettings();
  if (G->FSelectionClick && x >= 0 && y >= 0 && G->IsLeftPressed() &&
      (std::abs(X - G->Clickposx) > 3 || std::abs(Y - G->Clickposy) > 3) && dd->OleDropSource &&
      G->GetGridState() != gsColSizing && !onHandle) {
    // Cleared before anything else, so that one press can start one drag at most, whatever the
    // handler answers.
    G->FSelectionClick = false;
    bool allow = true;
    const Integer rx = G->RemapCol(x);
    // With OleColumnsOnly a drag of data cells is refused outright, without asking OnOleDrag.
    if (dd->OleColumnsOnly && y >= fr)
      allow = false;
    else if (G->OnOleDrag)
      G->OnOleDrag(G, y, rx, G->GetCellsEx(rx, y), allow);
    if (!allow) {
      // A refused drag falls back to ordinary range selection, so the mouse still does something
      // useful.
      if (G->GetGridState() == gsNormal) G->SetGridStateEx(gsSelecting);
      return scrolledUp;
    }
    if (G->OnOleDragStart) G->OnOleDragStart(G, y, rx);
    const TPoint pt = G->ClientToScreen(TPoint(X, Y));
    // The drag below doesn't return until the drop or the cancel. Both branches come back to
    // DoEndBlockFocus, so the pair stays balanced; a new early return between them would break
    // that.
    G->DoStartBlockFocus();
    // A press in the header rows drags the column itself if OleColumnDragDrop is on; all else goes
    // out as cells through RunCellDrag.
    if (y < fr && dd->OleColumnDragDrop) {
      if (!dd->ShowCells && G->MoveButton) {
        // The text is looked up by the real column rx, the width by the displayed column x. The
        // two differ when columns are hidden.
        G->MoveButton->SetCaption(G->GetCellsEx(rx, 0));
        ShowTopmost(G->MoveButton, pt.X, pt.Y, G->GetColWidths(x), G->GetRowHeights(0));
      }
      DWORD effect = DROPEFFECT_NONE;
      TZOGDropSource* source = G->NewGridDropSource();
      const HRESULT answer = zogdd::StartColDoDragDrop(source, rx, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
      if (answer != DRAGDROP_S_CANCEL && G->OnOleDragStop) G->OnOleDragStop(G, Integer(effect));
      // Hidden after a cancel too, since neither the button nor the arrows go away by themselves.
      HidePopup(G->MoveButton);
      HideArrows(G);
    } else {
      RunCellDrag(G, x, y, pt);
    }
    G->DoEndBlockFocus();
  }
  return scrolledUp;
}

// ---- moving columns and rows by their headers ---------------------------------------------------

void MoveFeedback(TZorOdudazEviv* G, Integer X, Integer Y) {
  if (G->IsDesigning()) return;
  const TGridState st = G->GetGridState();
  if (st != gsColMoving && st != gsRowMoving) return;
  Integer x = -1, y = -1;
  G->MouseToCell(X, Y, x, y);
  // The move can be refused before any feedback shows: by the filter row for columns, or by the
  // event handlers. Setting the state to gsNormal then ends the move.
  bool allow = true;
  if (st == gsColMoving) {
    if (G->GetFilterEdit()->GetEnabled() && y == G->GetFilterEdit()->GetRow())
      allow = false;
    else if (G->OnColumnMove)
      G->OnColumnMove(G, G->Movecell, allow);
  } else if (G->OnRowMove) {
    G->OnRowMove(G, G->Movecell, allow);
  }
  if (!allow) {
    G->SetGridStateEx(gsNormal);
    return;
  }
  // A press that has not moved yet shows nothing, so a plain click on a header doesn't flash the
  // drag window.
  if (G->GetRowCountEx() <= 1 || !G->EnhRowColMove || G->FSizingFixed ||
      (std::abs(X - G->Clickposx) == 0 && std::abs(Y - G->Clickposy) == 0))
    return;
  bool allowmoving = true;
  G->DoStartBlockFocus();
  const Integer fc = G->GetFixedColsEx(), fr = G->GetFixedRowsEx();
  TDragDropSettings* dd = G->GetDragDropSettings();
  const bool cols = st == gsColMoving;
  if (G->Movecell >= (cols ? fc : fr) && (cols ? y >= 0 : x >= 0)) {
    // Built on the first move and reused until EndMouseMove deletes it, because rendering the
    // cells on each mouse move would be slow.
    if (!G->MoveForm && dd->ShowCells) {
      // The block is limited to what is in view. With 100 rows, the top row 10, 20 visible rows
      // and 1 fixed row, a column's picture ends at min(99, 10 + 20 - 1) = row 29.
      const TGridRect block =
          cols ? TGridRect{G->Movecell, 0, G->Movecell, std::min(G->GetRowCountEx() - 1, G->GetTopRow() + G->GetVisibleRowCount() - fr)}
               : TGridRect{0, G->Movecell, std::min(G->GetColCountEx() - 1, G->GetLeftCol() + G->GetVisibleColCount() - fc), G->Movecell};
      G->MoveForm = G->SelectionToForm(block);
    }
    if (G->MoveButton) {
      if (cols) {
        G->MoveButton->SetCaption(G->GetCellsEx(G->RemapCol(G->Movecell), 0));
        G->MoveButton->SetWidth(G->GetColWidths(G->Movecell));
        G->MoveButton->SetHeight(G->GetRowHeights(y));
      } else {
        G->MoveButton->SetCaption(G->GetCellsEx(G->RemapCol(0), G->Movecell));
        G->MoveButton->SetHeight(G->GetRowHeights(G->Movecell));
        G->MoveButton->SetWidth(G->GetColWidths(x));
      }
      G->MoveButton->Invalidate();
    }
  }
  // Subtracting MoveOfsX and MoveOfsY keeps the window at a constant distance from the mouse.
  const TPoint pt = G->ClientToScreen(TPoint(X - G->MoveOfsX, Y - G->MoveOfsY));
  if (dd->ShowCells) {
    if (G->MoveForm) {
      Integer left = pt.X;
      if (G->GetBiDiMode() == bdRightToLeft) left = pt.X + G->GetColWidths(0) - G->MoveForm->GetWidth();
      SetWindowPos(G->MoveForm->GetHandle(), HWND_TOPMOST, left, pt.Y, 0, 0,
                   SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    } else {
      // ShowCells needs a form to show; without one the move is given up, and the cleared flag
      // skips the arrows and moving events below.
      G->SetGridStateEx(gsNormal);
      allowmoving = false;
    }
  } else if (G->MoveButton) {
    G->MoveButton->SetLeft(pt.X);
    G->MoveButton->SetTop(pt.Y);
  }

  if (allowmoving && cols) {
    // FMoveColInd still holds the target stored by the previous mouse move; it is renewed after
    // the arrows are placed.
    if (G->FMoveColInd >= fc && x >= 0) {
      const TRect cr = G->CellRect(G->FMoveColInd, 0);
      const TPoint tl = G->ClientToScreen(TPoint(cr.Left, cr.Top));
      // The mark stands where the column would land. For column 5, a target of 3 marks the left
      // edge of column 3, while a target of 7 marks the right edge of column 7.
      const Integer mark = G->FMoveColInd < G->Movecell ? tl.X : tl.X + G->GetColWidths(G->FMoveColInd);
      const bool visible = G->FMoveColInd >= G->GetLeftCol() && G->FMoveColInd < G->GetLeftCol() + G->GetVisibleColCount() + 1;
      if (visible) {
        ShowArrow(G->ArwU, mark - 5, tl.Y + cr.Height());
        ShowArrow(G->ArwD, mark - 5, tl.Y - 8);
      }
    }
    G->FMoveColInd = x;
    G->FMoveRowInd = 0;
    // The handler sees the new target and can refuse it through allowmoving, which selects the
    // cursor further down.
    if (G->OnColumnMoving) G->OnColumnMoving(G, G->FMoveColInd, allowmoving);
  } else if (allowmoving) {
    // A shown fixed last row is no target for a move, so it gets no arrows; EndMouseMove refuses
    // the drop there as well.
    const bool footer = FixedLastRowShown(G) && G->FMoveRowInd == G->GetRowCountEx() - 1;
    if (!footer && G->FMoveRowInd >= fr && y >= 0) {
      const TRect cr = G->CellRect(0, G->FMoveRowInd);
      const TPoint tl = G->ClientToScreen(TPoint(cr.Left, cr.Top));
      const Integer mark = G->FMoveRowInd < G->Movecell ? tl.Y : tl.Y + G->GetRowHeights(G->FMoveRowInd);
      const bool visible =
          G->FMoveRowInd >= G->GetTopRow() && G->FMoveRowInd < G->GetTopRow() + G->GetVisibleRowCount() + 1;
      if (visible) {
        ShowArrow(G->ArwL, tl.X - 10, mark - 5);
        ShowArrow(G->ArwR, tl.X + cr.Width(), mark - 5);
      }
    }
    G->FMoveColInd = 0;
    G->FMoveRowInd = y;
    if (G->OnRowMoving) G->OnRowMoving(G, G->FMoveRowInd, allowmoving);
  }

  // Scrolling at the edges while moving, one column (row) per move.
  {
    // One set of values serves both directions. With the left column 5 and one fixed column, the
    // mouse over the fixed area gives 4 and the mouse beyond the grid's width gives 6. A grid that
    // fits entirely doesn't scroll.
    const Integer first = cols ? G->GetLeftCol() : G->GetTopRow();
    const Integer visible = cols ? G->GetVisibleColCount() : G->GetVisibleRowCount();
    const Integer count = cols ? G->GetColCountEx() : G->GetRowCountEx(), fixed = cols ? fc : fr;
    const Integer p = cols ? X : Y;
    Integer to = first;
    if (visible + fixed < count) {
      if (p < (cols ? G->FixedColsWidth() : G->FixedRowsHeight()) && first > fixed)
        to = first - 1;
      else if (p > (cols ? G->GetWidth() : G->GetHeight()) && first + visible < count)
        to = first + 1;
    }
    if (to != first) {
      if (cols)
        G->SetLeftCol(to);
      else
        G->SetTopRow(to);
      G->Invalidate();
    }
  }

  // The button is shown after its text, size and place are set, so it doesn't appear at an old
  // position first.
  if (G->MoveButton && !G->MoveButton->GetVisible() && !dd->ShowCells) {
    ShowTopmost(G->MoveButton, G->MoveButton->GetLeft(), G->MoveButton->GetTop(), G->MoveButton->GetWidth(),
                G->MoveButton->GetHeight());
    if (G->MoveButton->GetEnabled() == false) G->MoveButton->SetEnabled(true);
  }
  // The cursor also carries the answer to the release: EndMouseMove reads crNoDrop as a refused
  // drop. Changing the cursor here changes whether the move happens.
  Screen->SetCursor(allowmoving ? crDrag : crNoDrop);
  if (G->GetGridState() == gsNormal && !allowmoving) Screen->SetCursor(crDefault);
  // Paints at once instead of waiting for the message queue to run dry, so the grid keeps up with
  // the dragged window.
  G->Update();
}

// ---- sizing feedback ---------------------------------------------------------------------------

void SizingFeedback(TZorOdudazEviv* G, Integer X, Integer Y, const TGridRect& SelBefore) {
  const TGridState st = G->GetGridState();
  // Stays -1 when no sizing is going on or no column or row was pressed; the hint is then skipped.
  Integer value = -1;
  bool column = false;
  TPoint at;
  if (st == gsColSizing || G->FSizingFixed) {
    column = true;
    if (G->FSizingFixed) {
      value = G->FSizeFixedX;
      if (G->OnColumnSizing) G->OnColumnSizing(G, 0, value);
      at = TPoint(G->CellRect(0, 0).Left, G->CellRect(0, 0).Top);
    } else if (G->Colclicked >= 0) {
      // The new width runs from the column's left edge to the mouse, less Clickposdx: an edge at
      // 100, the mouse at 182 and an offset of 2 give 80. Rows do the same below with the top
      // edge.
      value = X - G->CellRect(G->Colclicked, 0).Left - G->Clickposdx;
      if (G->OnColumnSizing) G->OnColumnSizing(G, G->Colclicked, value);
      const TRect r = G->CellRect(G->Colclicked, 0);
      at = TPoint(r.Left, r.Top);
    }
  } else if (st == gsRowSizing || G->FSizingFixedR) {
    if (G->FSizingFixedR) {
      value = G->FSizeFixedY;
      if (G->OnRowSizing) G->OnRowSizing(G, 0, value);
      at = TPoint(G->CellRect(0, 0).Left, G->CellRect(0, 0).Top);
    } else if (G->Rowclicked >= 0) {
      value = Y - G->CellRect(0, G->Rowclicked).Top - G->Clickposdy;
      if (G->OnRowSizing) G->OnRowSizing(G, G->Rowclicked, value);
      const TRect r = G->CellRect(0, G->Rowclicked);
      at = TPoint(r.Left, r.Top);
    }
  }
  // The handlers above run before this text is built. At design time the hint shows even with
  // HintShowSizing off.
  if (value >= 0 && (G->IsDesigning() || G->HintShowSizing) && G->FScrollHintWnd) {
    const UnicodeString text = UnicodeString(column ? L"cw=<b>" : L"rh=<b>") + IntToStr(value) + L"</b>";
    G->ShowScrollHint(text, 200, G->ClientToScreen(at));
  }
  if (!G->IsDesigning()) {
    if (st == gsColSizing) G->ColSized = true;
    if (st == gsRowSizing) G->RowSized = true;
  }
  // Puts the left column back if dragging scrolled the grid sideways. Moving a column is exempt,
  // since MoveFeedback scrolls on purpose at the edges.
  if (G->GetNavigation()->KeepHorizScroll && G->FMouseDownMove && st != gsColMoving &&
      G->GetLeftCol() != G->FOldKeepLeftCol && G->FOldKeepLeftCol >= G->GetFixedColsEx()) {
    G->StartUpdate();
    G->SetLeftCol(G->FOldKeepLeftCol);
    G->ResetUpdate();
  }
  // SelBefore is the selection the caller read before this mouse move was handled, so a move that
  // leaves the selection alone sends no notification.
  const TGridRect now = G->GetSelectionEx();
  if (!(now == SelBefore)) G->SelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
}

}  // namespace GridMouse

TZOGDropSource* TZorOdudazEviv::NewGridDropSource() { return new TGridDropSource(this); }

// Saves the selection in FDropSelection before the drag, because a drop into this same grid may
// change the selection and ClearMovedSource must still know the source.
HRESULT TZorOdudazEviv::StartSelectionDrag(TZOGDropSource* Source, const UnicodeString& RTF, DWORD Allowed,
                                           DWORD& Effect) {
  FDropSelection = GetSelectionEx();
  // The cells as a copy writes them: the selected columns as shown, never a
  // hidden one.
  std::unique_ptr<TMemoryStream> ms;
  // Without AllowFmtClipboard the stream stays null and just text and RTF go out. The unique_ptr
  // keeps the stream alive until the drag call returns.
  if (FNavigation->AllowFmtClipboard) {
    ms = std::make_unique<TMemoryStream>();
    const TGridRect s = FDropSelection;
    SaveRectToBinStream(TRect(s.Left, s.Top, s.Right, s.Bottom), ms.get(), false);
  }
  return zogdd::StartTextDoDragDrop(Source, DragText(), RTF, ms.get(), Allowed, Effect);
}

// Removes what a finished move left behind: whole rows with OleRemoveRows and row selection,
// otherwise the contents of the cells. It relies on FDropSelection from StartSelectionDrag and on
// the block and insert fields of the drop. Cells the drop has just written are spared, so moving a
// block onto part of itself doesn't wipe the result.
void TZorOdudazEviv::ClearMovedSource() {
  const TGridRect src = FDropSelection;
  // The block a drop into this grid wrote (none after a drop elsewhere).
  const TGridRect* keep = FOleDropBlock.Left >= 0 ? &FOleDropBlock : nullptr;
  const auto keptRow = [keep](Integer r) { return keep && r >= keep->Top && r <= keep->Bottom; };
  const auto kept = [&](Integer c, Integer r) { return keptRow(r) && c >= keep->Left && c <= keep->Right; };
  // Where a source row stands now: rows the drop inserted at or above it
  // pushed it down.
  const auto now = [this](Integer r) {
    // With 3 rows inserted at row 4, source row 6 now stands at 9 while row 2 stays at 2. Every
    // use of a source row below must go through this.
    return FOleDropInsertCount > 0 && r >= FOleDropInsertRow ? r + FOleDropInsertCount : r;
  };
  // The undo history takes what goes as one step: a move within the grid
  // joins the step of its drop, so that one undo puts the rows or cells
  // back where they were and takes the dropped ones out.
  TZevIrorUndoRedo* undo = GetUndoRedo();
  if (undo && !(keep && undo->ReopenSequence())) undo->StartSequence();
  // A scope guard, so the undo step is closed on the early returns below as well.
  auto step = ScopeExit([undo] {
    if (undo) undo->StopSequence();
  });
  if (FDragDropSettings->OleRemoveRows && FOptions.Contains(goRowSelect)) {
    // With separately selected rows moved elsewhere, the source rectangle doesn't describe the
    // selection, so each selected row is registered by itself. That has to come before the
    // removal, while the rows still exist.
    if (FMouseActions->DisjunctRowSelect && !keep) {
      if (undo)
        for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r)
          if (GetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(r) : r)) undo->RegisterRowOut(r);
      RemoveSelectedRows();
      return;
    }
    // The drop wrote the columns shown only: a record moved within the grid
    // takes its hidden fields to the row it landed on before its old row
    // goes (all read first, as a drop over its own rows landed on some).
    if (keep && NumHiddenColumns() > 0) {
      // Source and target pair up by their distance from the top: with source rows 5 to 7 dropped
      // at row 20, row 6 passes its hidden fields to row 21. Rows beyond the drop block are
      // skipped.
      std::vector<TPoint> cells;
      std::vector<UnicodeString> texts;
      for (Integer r = src.Top; r <= src.Bottom; ++r) {
        const Integer from = now(r), to = keep->Top + (r - src.Top);
        if (to > keep->Bottom || from < GetFixedRowsEx() || from >= GetRowCountEx()) continue;
        for (Integer c = 0; c < TotalColCount(); ++c)
          if (IsHiddenColumn(c)) {
            cells.push_back(TPoint(c, to));
            texts.push_back(GetGridCell(c, from));
          }
      }
      // The writes run inside RecordCellChanges, so the target's old hidden values become part of
      // the undo step.
      RecordCellChanges(cells, [&] {
        for (size_t i = 0; i < cells.size(); ++i) SetOwnCellText(cells[i].X, cells[i].Y, texts[i]);
      });
    }
    // Last first, so that each removal leaves the rows above in place.
    for (Integer r = src.Bottom; r >= src.Top; --r) {
      const Integer at = now(r);
      // A source row the drop has written over now holds moved data and must stay; fixed rows and
      // rows past the end are passed over too.
      if (keptRow(at) || at < GetFixedRowsEx() || at >= GetRowCountEx()) continue;
      if (undo) undo->RegisterRowOut(at);
      RemoveRows(at, 1);
    }
    return;
  }
  // The list names the cells whose old values the undo history needs, and the function empties
  // them. Both must cover the same cells, or an undo would miss some.
  std::vector<TPoint> cells;
  std::function<void()> clear;
  if (FMouseActions->DisjunctCellSelect && FSelectedCells->GetCount() > 0 && !keep) {
    // What ClearSelection empties: the selected rows whole, or the
    // selection's rectangle.
    const TGridRect sel = GetSelectionEx();
    for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) {
      // A selected row is recorded over TotalColCount, hidden columns included, whereas the
      // rectangle records the displayed columns translated by RemapCol.
      if (FMouseActions->DisjunctRowSelect) {
        if (GetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(r) : r))
          for (Integer c = 0; c < TotalColCount(); ++c) cells.push_back(TPoint(c, r));
      } else if (r >= std::min(sel.Top, sel.Bottom) && r <= std::max(sel.Top, sel.Bottom)) {
        for (Integer c = std::min(sel.Left, sel.Right); c <= std::max(sel.Left, sel.Right); ++c)
          cells.push_back(TPoint(RemapCol(c), r));
      }
    }
    clear = [this] { ClearSelection(); };
  } else {
    // The columns the user dragged, as shown: never a hidden one.
    for (Integer r = src.Top; r <= src.Bottom; ++r)
      for (Integer c = src.Left; c <= src.Right; ++c)
        if (!kept(c, now(r))) cells.push_back(TPoint(RemapCol(c), now(r)));
    // Captures locals by reference, which holds because it is run before this method returns.
    // ClearRect gets the displayed column c, while the recorded list above holds the real column
    // from RemapCol(c).
    clear = [&] {
      auto shown = SetForScope(SaveHiddenCells, true);
      for (Integer r = src.Top; r <= src.Bottom; ++r)
        for (Integer c = src.Left; c <= src.Right; ++c)
          if (!kept(c, now(r))) ClearRect(c, now(r), c, now(r));
    };
  }
  RecordCellChanges(std::move(cells), clear);
}

// ---- the release's share ----------------------------------------------------------------------

void TZorOdudazEviv::EndTouchScroll(Integer X, Integer Y) {
  FScrollStart = false;
  const Integer dy = Y - ptdown.Y, dx = X - ptdown.X;
  // A release within half a second counts as a flick and may go on scrolling; a slower one stops
  // where it is.
  const bool quick = TickCount() - FTimeStart < 500;
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  // Starts the follow-on scroll by timer. The timer is created at the first flick, owned by the
  // grid and reused afterwards; FScrollVert tells it the axis, and FScrollDelta must be set before
  // this is called.
  auto kinetic = [&](bool vert) {
    FScrollSteps = 10;
    if (!FScrollTimer) {
      FScrollTimer = new TTimer(this);
      FScrollTimer->OnTimer = [this](TObject* s) { ScrollTimerProc(s); };
    }
    FScrollVert = vert;
    FScrollEnd = true;
    FScrollTimer->SetInterval(10);
    FScrollTimer->SetEnabled(true);
  };
  // Treats a release without scrolling as a click on a check box or button. The cell must be in
  // the grid and editable.
  auto tap = [&] {
    if (x < 0 || y < 0) return;
    bool CanEdit = true;
    const Integer rx = RemapCol(x);
    GetCellReadOnly(rx, y, CanEdit);
    if (CanEdit && HasCheckBox(rx, y)) {
      ToggleCheckBox(rx, y);
      // Read after the toggle, so the click handler receives the new state and not the old one.
      bool state = false;
      GetCheckBoxState(rx, RealRowIndex(y), state);
      DoCheckBoxClick(x, y, state);
    } else if (CanEdit && HasButton(rx, y)) {
      DoButtonClick(x, y);
    }
  };
  if (std::abs(dy) >= std::abs(dx)) {
    FScrollDelta = Y > ptdown.Y ? -1 : 1;
    // Three outcomes: an unchanged top row is a tap, a quick release after scrolling goes on by
    // timer, and a slow release after scrolling does nothing more.
    if (!quick || GetTopRow() == FTopDown) {
      if (GetTopRow() == FTopDown) {
        if (!FOptions.Contains(goRowSelect) && x >= 0 && y >= GetFixedRowsEx()) {
          if (CanFocus()) SetFocus();
          FocusCell(x, y);
        }
        // Focusing a cell may scroll it into view; this puts the top row back to where the press
        // found it.
        SetTopRow(FTopDown);
        tap();
      }
    } else {
      kinetic(true);
    }
  } else {
    FScrollDelta = X > ptdown.X ? -1 : 1;
    if (quick && GetLeftCol() != FLeftRight) {
      kinetic(false);
    } else if (GetLeftCol() == FLeftRight) {
      if (x >= GetFixedColsEx() && y >= GetFixedRowsEx()) {
        if (CanFocus()) SetFocus();
        FocusCell(x, y);
      }
      SetLeftCol(std::max(GetFixedColsEx(), FLeftRight));
      tap();
    }
  }
  // Marks that no press is active; TouchScrollMove takes negative values as no movement.
  ptdown = TPoint(-1, -1);
  SetMouseCapture(false);
  if (CanFocus()) SetFocus();
  if (GetActiveRowShow()) Invalidate();
}

void TZorOdudazEviv::EndMouseMove(Integer X, Integer Y) {
  // MoveFeedback enables the button again when it next shows it.
  if (MoveButton) MoveButton->SetEnabled(false);
  HidePopup(MoveButton);
  if (MoveForm) {
    delete MoveForm;
    // Null tells MoveFeedback to build a new picture for the next move; a stale pointer would be
    // used after the delete.
    MoveForm = nullptr;
  }
  DoEndBlockFocus();
  // Must be read before the cursor is reset on the next line, since the cursor is where
  // MoveFeedback left its verdict.
  const bool allowdrop = Screen->GetCursor() != crNoDrop;
  Screen->SetCursor(crDefault);
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  // Kept before ResetSizeState, because both branches below need to know what was being moved.
  const bool cols = FGridState == gsColMoving;
  // The platform's own move at the release must not repeat this one.
  ResetSizeState();
  if (allowdrop) {
    // A drop on a fixed column, outside the cells or on the column itself moves nothing. Outside
    // the cells x is -1, which fails the test against the fixed columns.
    if (cols && Movecell >= GetFixedColsEx() && x >= GetFixedColsEx() && x != Movecell) {
      MoveColumn(Movecell, x);
      ColMoveFlg = true;
    } else if (!cols && Movecell >= GetFixedRowsEx() && y >= GetFixedRowsEx() && y != Movecell &&
               !(FixedLastRowShown(this) && y == GetRowCountEx() - 1)) {
      MoveRow(Movecell, y);
    }
  } else {
    // After a refused drop the header row or column is repainted, as nothing moved that would
    // refresh it.
    if (cols)
      InvalidateRow(0);
    else
      InvalidateCol(0);
  }
  FGridState = gsNormal;
}

// ---- notifications of moved columns and rows --------------------------------------------------

void TZorOdudazEviv::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  // The platform grid moved the width, the current cell and the selection;
  // the cells and the per-column data follow the column.
  MoveColumnData(FromIndex, ToIndex);
  // Called after the data has followed, so the inherited notification finds widths and cells in
  // step again.
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
  if (EnhRowColMove) ColMoveFlg = true;
  ColumnMovedDone(FromIndex, ToIndex);
}

// Passes the move on to the synchronized grid. FSyncedMove is set on the other grid first, so when
// its own move ends up here it doesn't send the move back and forth without end. The guard clears
// the flag even if the move throws.
void TZorOdudazEviv::ColumnMovedDone(Integer FromIndex, Integer ToIndex) {
  if (FFooterPanel && FFloatingFooter->GetVisible()) FFooterPanel->Invalidate();
  auto* other = dynamic_cast<TZorOdudazEviv*>(FSyncGrid->GetGrid());
  if (other && other != this && FSyncGrid->MoveColumn && !FSyncedMove) {
    other->FSyncedMove = true;
    auto done = ScopeExit([other] { other->FSyncedMove = false; });
    other->MoveColumn(FromIndex, ToIndex);
  }
}

void TZorOdudazEviv::RowMoved(Integer FromIndex, Integer ToIndex) {
  // A move onto the shown fixed last row is dropped before any data changes.
  if (FixedLastRowShown(this) && ToIndex == GetRowCountEx() - 1) return;
  {
    auto follow = FollowEdit();
    // The string grid reports the move itself; the grid reports it once below.
    auto held = SetForScope(OnRowMoved, TMovedEvent());
    TBaseGrid::RowMoved(FromIndex, ToIndex);
  }
  if (EnhRowColMove) ColMoveFlg = true;
  // Runs after the block above has restored the handler, so the user's event comes once, with the
  // data already moved.
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
  auto* other = dynamic_cast<TZorOdudazEviv*>(FSyncGrid->GetGrid());
  if (other && other != this && FSyncGrid->MoveRow && !FSyncedMove) {
    other->FSyncedMove = true;
    auto done = ScopeExit([other] { other->FSyncedMove = false; });
    other->MoveRow(FromIndex, ToIndex);
  }
}

// The asynchronous key state follows the physical buttons, so with swapped buttons the right one
// is asked. A negative value means the top bit is set: the button is down now.
bool TZorOdudazEviv::IsLeftPressed() {
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return AsyncKeyState(button) < 0;
}

// ---- the filter drop-down -------------------------------------------------------------------------

void TZorOdudazEviv::ShowFilterDropDown(Integer ACol) {
  // The filter works with the real column, while the display below needs the column as shown.
  // GetFilter comes first because ShowFilterDropDownInt fills its list from FFilterList.
  FFilterCol = RemapCol(ACol);
  GetFilter(FFilterCol, true, false);
  ShowFilterDropDownInt(ACol, FFilterDropDownRow);
}

void TZorOdudazEviv::ShowFilterDropDownInt(Integer ACol, Integer ARow) {
  const TRect CR = CellRect(ACol, ARow);
  TFilterDropDown* fd = FFilterDropDown.get();
  const bool check = FilterDropDownCheck;
  TCustomListBox* list = check ? static_cast<TCustomListBox*>(FDropCheckList) : static_cast<TCustomListBox*>(FDropList);
  if (!list) return;
  list->SetColor(fd->Color);
  list->GetFont()->Assign(fd->GetFont());
  list->GetItems()->Clear();
  TCanvas* cv = GetCanvas();
  // The canvas takes the list's font so that the TextWidth calls below measure what the list will
  // draw.
  cv->GetFont()->Assign(fd->GetFont());
  Integer mw = 0;
  // Puts a text with a space in double quotes, so New York becomes "New York", for comparison with
  // the names stored in a filter.
  auto quoted = [](const UnicodeString& s) { return Pos(L" ", s) > 0 ? L"\"" + s + L"\"" : s; };
  for (Integer i = 0; i < FFilterList->GetCount(); ++i) {
    UnicodeString s = FFilterList->Get(i);
    const Integer tab = Pos(L"\t", s);
    // The part after a tab is cut off and doesn't reach the list.
    if (tab > 0) s = Copy(s, 1, tab - 1);
    if (!check) {
      list->GetItems()->Add(s);
      mw = std::max(mw, cv->TextWidth(s) + 8);
      continue;
    }
    const UnicodeString q = quoted(s);
    const Integer idx = list->GetItems()->Add(s);
    bool ticked = false;
    // An item starts ticked if a present filter on this column names it. FriendlyName may hold
    // several names split by bars: Red|Light blue ticks both Red and Light blue.
    for (Integer k = 0; k < FFilter->GetCount() && !ticked; ++k) {
      TFilterData* f = FFilter->GetItems(k);
      if (f->Column != FFilterCol) continue;
      UnicodeString names = f->FriendlyName;
      while (!names.empty() && !ticked) {
        const Integer bar = Pos(L"|", names);
        UnicodeString n = bar > 0 ? Copy(names, 1, bar - 1) : names;
        names = bar > 0 ? Copy(names, bar + 1, Length(names)) : UnicodeString();
        // The second test catches a name stored with its quotes, which quoted would wrap a second
        // time.
        if (quoted(n) == q || n == q) ticked = true;
      }
    }
    FDropCheckList->SetChecked(idx, ticked);
    // The 24 extra pixels leave room for the check box; the plain list above adds 8.
    mw = std::max(mw, cv->TextWidth(q) + 24);
  }
  if (!check && list->GetItems()->GetCount() > 0) list->SetItemIndex(0);
  Integer w = fd->Width, h = fd->Height;
  // Fits the list to its items, but not higher than the grid below its first row. With 40 items of
  // 16 pixels and edges of 2, nh is 644; if mh is 300, the list is 300 high and gets wider by a
  // scroll bar.
  if (fd->AutoSize) {
    Integer mh = GetHeight() - GetRowHeights(0);
    if (GetVisibleColCount() + GetFixedColsEx() < GetColCountEx()) mh -= GetSystemMetrics(SM_CYHSCROLL);
    const Integer ih = list->HandleAllocated() ? Integer(SendMessageW(list->GetHandle(), LB_GETITEMHEIGHT, 0, 0)) : Integer(16);
    const Integer nh = list->GetItems()->GetCount() * ih + 2 * GetSystemMetrics(SM_CYEDGE);
    h = std::min(mh, nh);
    w = mw + 2 * GetSystemMetrics(SM_CXEDGE);
    if (nh > mh) w += GetSystemMetrics(SM_CXVSCROLL);
  }
  Integer left = CR.Right - 16, top = CR.Top + 16;
  // The column's width replaces the configured or automatic width, even if the items need more
  // room.
  if (fd->ColumnWidth) {
    left = CR.Left;
    w = CR.Width();
  }
  bool Allow = true;
  // The handler is asked once the list is filled and measured; a refusal leaves before the list is
  // placed or shown.
  DoFilterShow(ACol, Allow);
  if (!Allow) return;
  // A list that would stick out on the right is aligned with the column's right edge, but doesn't
  // start left of the grid.
  if (left + w > GetWidth()) left = std::max<Integer>(0, CellRect(ACol, 0).Right - w);
  // The order matters: the list needs a parent for its window, and it must be visible before it
  // can take the focus.
  list->SetParent(this);
  list->SetBounds(left, top, w, h);
  list->SetVisible(true);
  list->SetFocus();
}
