// Hover, cursor and cell hints: what the grid does while the pointer moves
// over it with no drag under way, entering and leaving, and the tooltip text
// of a cell.
#include <algorithm>

#include "grid/io/ZevIrorPopup.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/GridPanels.h"
#include "grid/view/HTMLHintWindow.h"
#include "grid/view/ZevIrorMouse_p.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

using namespace GridMouse;

namespace {

// Tells a real cell from (-1, -1), the value the hover fields hold when there is no cell.
bool Valid(const TPoint& p) { return p.X >= 0 && p.Y >= 0; }

// Repaints cell (x, y) when it lies in the fixed rows or columns (bounds
// included: the first normal row or column may carry hover borders).
void RepaintHoverFixed(TZorOdudazEviv* G, Integer x, Integer y) {
  if (x < 0 || y < 0) return;
  // With one fixed row, rows 0 and 1 both qualify.
  if ((y >= 0 && y <= G->GetFixedRowsEx()) || (x >= 0 && x <= G->GetFixedColsEx())) G->RepaintCell(x, y);
}

// Shows or hides the popup toolbar for the cell under the pointer. In tbActiveCell mode it is up
// while the pointer is on the active cell; in the other modes it follows the pointer from cell to
// cell.
void PopupToolBarMove(TZorOdudazEviv* G, Integer x, Integer y) {
  TZevIrorPopup* p = G->GetPopupToolBar();
  if (!p || G->PopupToolBarMode == tbNone || G->IsDesigning()) return;
  auto show = [&] {
    // Remembering the cell lets further moves inside it leave the popup as it is.
    G->FToolBarPopupCell = TPoint(x, y);
    p->FGrid = G;
    p->FGridCell = TGridCoord{x, y};
    const TRect r = G->CellRect(x, y);
    p->Show(G->ClientToScreen(TPoint(r.Left, r.Top - 44)));
  };
  if (G->PopupToolBarMode == tbActiveCell) {
    if (x == G->GetColEx() && y == G->GetRowEx()) {
      if (!p->GetVisible()) show();
    } else if (p->GetVisible()) {
      p->Hide();
    }
    return;
  }
  if (x < 0 || y < 0 || TPoint(x, y) == G->FToolBarPopupCell) return;
  // Changing cells takes two moves: the first hides the popup of the old cell, the next finds it
  // hidden and shows it at the new one. Outside tbHoverCell mode, fixed cells get no popup.
  if (p->GetVisible()) {
    p->Hide();
  } else if (G->PopupToolBarMode == tbHoverCell || (x >= G->GetFixedColsEx() && y >= G->GetFixedRowsEx())) {
    show();
  }
}

// Keeps a small form of buttons beside the row under the pointer. x and y are the cell; X and Y
// are the pixel position passed on to the OnHoverButtonsShow handler.
void HoverButtonsMove(TZorOdudazEviv* G, Integer x, Integer y, Integer X, Integer Y) {
  THoverButtons* hb = G->GetHoverButtons();
  TNoActiveForm* form = G->FButtonForm;
  if (!hb->Enabled || !form) return;
  if (x < 0 || y < 0) {
    form->SetVisible(false);
    return;
  }
  THoverButtonsCollection* items = hb->GetButtons();
  bool rowok = hb->Rows == hrAll || y >= G->GetFixedRowsEx();
  // Cleared before the handler runs, so a true value at the rebuild below stems from a change made
  // during this call.
  items->FUpdated = false;
  bool allow = rowok;
  if (items->GetCount() > 0 && rowok) G->DoHoverButtonsShow(X, Y, allow);
  if (!(items->GetCount() > 0 && allow)) {
    form->SetVisible(false);
    return;
  }
  // While the pointer stays on one row with the form up, the buttons are neither rebuilt nor
  // moved.
  if (y == G->FHoverButtonRow && form->GetVisible()) return;
  G->FHoverButtonRow = y;
  if (hb->MoveActiveRow) {
    G->SetRowEx(y);
    if (!G->GetOptions().Contains(goRowSelect)) G->SetColEx(x);
  }
  if (items->FUpdated)
    while (form->GetControlCount() > 0) delete form->GetControls(0);
  if (form->GetControlCount() == 0) {
    Integer left = 0;
    for (Integer i = 0; i < items->GetCount(); ++i) {
      THoverButtonsCollectionItem* it = items->GetItems(i);
      auto* b = new TSpeedButton(form);
      b->SetParent(form);
      b->SetCaption(it->GetCaption());
      b->SetHint(it->GetHint());
      b->SetShowHint(!it->GetHint().empty());
      b->SetFlat(it->GetFlat());
      b->SetEnabled(it->GetEnabled());
      // The tag carries the item's index, so the click handler can tell from the sender which
      // button it was.
      b->SetTag(i);
      b->OnClick = [G](TObject* s) { G->HoverButtonClick(s); };
      if (it->Width > 0) b->SetWidth(it->Width);
      b->SetLeft(left);
      b->SetTop(0);
      // Buttons line up from the left: widths 20, 30 and 25 give lefts 0, 20 and 50 and a form 75
      // wide.
      left += b->GetWidth();
    }
    if (left > 0) form->SetWidth(left);
  }
  // A Column outside the grid is moved to the nearest one: with 5 columns, -1 becomes 0 and 9
  // becomes 4.
  const Integer col = std::clamp(hb->Column, 0, G->GetColCountEx() - 1);
  const TRect r = G->CellRect(col, y);
  TPoint p;
  // For a column spanning 100 to 180 on the screen and a form 60 wide, the four cases in order
  // give a left of 40, 100, 120 and 180.
  switch (hb->Position) {
    case hbLeftFromColumnLeft: p = G->ClientToScreen(TPoint(r.Left, r.Top)); p.X -= form->GetWidth(); break;
    case hbRightFromColumnLeft: p = G->ClientToScreen(TPoint(r.Left, r.Top)); break;
    case hbLeftFromColumnRight: p = G->ClientToScreen(TPoint(r.Right, r.Top)); p.X -= form->GetWidth(); break;
    case hbRightFromColumnRight: p = G->ClientToScreen(TPoint(r.Right, r.Top)); break;
  }
  form->SetLeft(p.X);
  form->SetTop(p.Y);
  // Puts the form on top without activating it, so the grid keeps the focus while the pointer
  // moves.
  SetWindowPos(form->GetHandle(), HWND_TOPMOST, p.X, p.Y, form->GetWidth(), form->GetHeight(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  form->SetVisible(true);
}

// One scroll bar serves all scroll bar cells: it is moved to the cell under the pointer and hidden
// over a cell of another type.
void CellScrollBarMove(TZorOdudazEviv* G, Integer x, Integer y) {
  TScrollBar* sb = G->FScrollBar;
  if (!sb) return;
  TCellGraphic* cg = x >= 0 && y >= 0 ? G->GetCellGraphic(G->RemapCol(x), y) : nullptr;
  if (!cg || cg->FCellType != ctScrollbar) {
    if (sb->GetVisible()) sb->SetVisible(false);
    return;
  }
  G->FScrollCol = x;
  G->FScrollRow = y;
  // For a cell of type ctScrollbar the general graphic fields have other uses: FCellAngle is the
  // page size, FCellErrFrom the range and FCellIndex the position.
  const Integer page = cg->FCellAngle, range = cg->FCellErrFrom;
  const TRect r = G->CellRect(x, y);
  const Integer lw = G->GetGridLineWidth();
  if (page < range && !(sb->GetVisible() && sb->GetTop() == r.Top + lw && sb->GetLeft() == r.Right - 17 - lw)) {
    sb->SetPageSize(page);
    sb->SetMin(0);
    sb->SetMax(range);
    sb->SetBounds(r.Right - 17 - lw, r.Top + lw, 17, r.Height() - 2 * lw);
    sb->SetPosition(cg->FCellIndex);
    sb->SetVisible(true);
  }
}

}  // namespace

// Handles a move in a fixed order: touch scrolling, which can end it at once, then hover effects,
// drag steps, the select mode, links, the cursor and hints, and the inherited handler near the
// end. Most hover steps compare the cell with the one stored by the last move and repaint on a
// change.
void TZorOdudazEviv::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (TouchScrollMove(this, Shift, X, Y)) return;
  // Taken before anything below can alter the selection, so SizingFeedback at the end can compare
  // old with new.
  const TGridRect selBefore = GetSelectionEx();
  if (GetGridState() == gsSelecting && SelectionRectangle && !(selBefore == FSizeSelection)) FSizeSelection = selBefore;
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  const bool designing = IsDesigning();
  const Integer fc = GetFixedColsEx(), fr = GetFixedRowsEx();

  PopupToolBarMove(this, x, y);

  if (!designing) {
    if (GetHoverRow() && y != FHoverRowIdx) {
      const Integer old = FHoverRowIdx;
      FHoverRowIdx = y;
      if (y >= 0) InvalidateRow(y);
      // The old row is checked against the row count because rows may have gone since it was
      // stored.
      if (old >= 0 && old < GetRowCountEx()) InvalidateRow(old);
    }
    CellScrollBarMove(this, x, y);
    HoverButtonsMove(this, x, y, X, Y);
  }

  if (HoverFixedCells != hfNone && !FNoMouseLeave && (x != FHoverFixedX || y != FHoverFixedY)) {
    const Integer ox = FHoverFixedX, oy = FHoverFixedY;
    // Both coordinates change before the repaints, so the cell left and the cell entered are drawn
    // with the new hover position.
    FHoverFixedX = x;
    FHoverFixedY = y;
    RepaintHoverFixed(this, ox, oy);
    RepaintHoverFixed(this, x, y);
  }

  if (FLook == glListView && TPoint(x, y) != FHotFixedCell) {
    const TPoint old = FHotFixedCell;
    if (Valid(old) && (old.X < fc || old.Y < fr)) RepaintCell(old.X, old.Y);
    FHotFixedCell = TPoint(x, y);
    if (x >= 0 && y >= 0 && (x < fc || y < fr)) RepaintCell(x, y);
  }

  {
    const Integer rx = x >= 0 ? RemapCol(x) : -1;
    // Right and bottom edges are excluded: a rectangle from 10 to 20 covers pixels 10 to 19.
    auto inside = [&](const TRect& r) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; };
    const bool onButton = x >= 0 && y >= 0 &&
                          ((HasButton(rx, y) && inside(ButtonRect(x, y))) || (HasExpand(rx, y) && inside(ExpandRect(x, y))));
    if (onButton) {
      if (FHoverButton != TPoint(x, y)) {
        if (Valid(FHoverButton)) RepaintCell(FHoverButton.X, FHoverButton.Y);
        FHoverButton = TPoint(x, y);
        RepaintCell(x, y);
      }
    } else if (Valid(FHoverButton)) {
      RepaintCell(FHoverButton.X, FHoverButton.Y);
      FHoverButton = TPoint(-1, -1);
    }
  }

  // Must run before the select mode is worked out, because its result decides whether a row drag
  // over the corner stays one.
  const bool rowDragScrolledUp = DragSteps(this, Shift, X, Y);
  MoveFeedback(this, X, Y);

  bool special = false;
  if (!designing) {
    // A move that reports the button up between the press on a row header
    // and its release is no move of the drag (the system reports the cursor
    // placed anew that way): the drag stays a row drag.
    const bool rowDragPaused =
        FMouseSelectMode == msRow && FMouseSelectStart >= 0 && FMouseDownMove && !Shift.Contains(ssLeft);
    // The mode is worked out afresh on each move from the pointer's place; a resize with the
    // button held is the one mode carried over here.
    if (FMouseSelectMode != msResize || FMouseDownMove == false) FMouseSelectMode = msNormal;
    const TRect handle = ResizerRect(this, X, Y);
    if (X >= handle.Left && X < handle.Right && Y >= handle.Top && Y < handle.Bottom) FMouseSelectMode = msResize;
    // Leaves a shown fixed last row out of row selection: of 10 rows, the last selectable index is
    // then 8, otherwise 9.
    const Integer lastRow = GetRowCountEx() - (FixedLastRowShown(this) ? 2 : 1);
    // A row drag that scrolled up over the header row stays a row drag, so
    // the next move scrolls on.
    if (rowDragPaused || (rowDragScrolledUp && x >= 0 && x < fc && y >= 0 && y < fr)) {
      FMouseSelectMode = msRow;
    } else if (x >= 0 && y >= 0 && x < fc && y < fr && FMouseActions->AllSelect) {
      FMouseSelectMode = msAll;
    } else if (x >= fc && y >= 0 && y < fr && FMouseActions->ColSelect && !InSizeZone(X, Y)) {
      FMouseSelectMode = msColumn;
    } else if (x >= 0 && x < fc && y >= fr && y <= lastRow && FMouseActions->RowSelect && !InSizeZone(X, Y) &&
               !(IsNode(y) && x == FCellNode->GetNodeColumn() && InNodeRect(y, X))) {
      FMouseSelectMode = msRow;
    }
    if (FMouseSelectMode == msAll || FMouseSelectMode == msColumn || FMouseSelectMode == msRow) {
      // Keeps the step further down from restoring FOldCursor while the pointer is over a
      // selecting header.
      special = true;
      Invokedchange = true;
    }
  }

  // Links and URLs.
  if (x >= 0 && y >= 0 && x < GetColCountEx() && y < GetRowCountEx()) {
    const Integer rx = RemapCol(x);
    const UnicodeString s = GetGridCell(rx, y);
    const bool rich = ZezOdor::TextType(s, EnableHTML) == ttHTML;
    if (GetURLShow() && !rich && ZezOdor::IsURL(s)) {
      special = true;
      if (GetCursor() != crHandPoint) {
        Invokedchange = true;
        SetCursor(crHandPoint);
      }
    }
    // Stays empty for a cell without HTML, so moving from a link to a plain cell also reaches the
    // exit step below.
    THit hit;
    if (rich) {
      HitTestRichText(this, x, y, X, Y + 0, hit);
      if (URLUnderlineOnHover) {
        const bool changedCell = Valid(FHoverCell) && FHoverCell != TPoint(rx, y);
        if (changedCell || FHoverlink >= 0) {
          // FHoverCell stores the real column, so it is mapped back to the display column for the
          // repaint.
          if (Valid(FHoverCell)) RepaintCell(RemapColInv(FHoverCell.X), FHoverCell.Y);
          FHoverCell = TPoint(rx, y);
        }
        if (!(FHoverlink < 0 && hit.Link < 0 && FHoverCell == TPoint(rx, y))) {
          if (FHoverCell != TPoint(rx, y) || FHoverlink != hit.Link) {
            FHoverCell = TPoint(rx, y);
            FHoverlink = hit.Link;
            RepaintCell(x, y);
          }
        }
      }
      if (!hit.Anchor.empty() || !hit.AnchorHint.empty()) {
        UnicodeString text = hit.AnchorHint.empty() ? hit.Anchor : hit.AnchorHint;
        if (OnAnchorHint) OnAnchorHint(this, y, x, text);
        // Going straight from one link to another with a different hint cancels the hint on show,
        // which would otherwise keep the first link's text.
        if (hit.AnchorHint != FLastAnchorHint && !FLastAnchorHint.empty() && hit.Anchor != FAnchor) {
          FLastAnchorHint = hit.AnchorHint;
          Application->CancelHint();
        }
        special = true;
        if (GetCursor() != crHandPoint) {
          Invokedchange = true;
          SetCursor(crHandPoint);
        }
        if (hit.Anchor != FAnchor) {
          // The handler hears of the link being left before the new one.
          if (!FAnchor.empty() && OnAnchorExit) OnAnchorExit(this, y, x, FAnchor);
          if (OnAnchorEnter) OnAnchorEnter(this, y, x, hit.Anchor);
          FAnchor = hit.Anchor;
        }
      }
    } else if (URLUnderlineOnHover && ((Valid(FHoverCell) && FHoverCell != TPoint(rx, y)) || FHoverlink >= 0)) {
      FHoverlink = -1;
      if (Valid(FHoverCell)) RepaintCell(RemapColInv(FHoverCell.X), FHoverCell.Y);
      FHoverCell = TPoint(-1, -1);
    }
    if (hit.Anchor.empty() && hit.AnchorHint.empty() && !FAnchor.empty()) {
      // The link being left, so the handler knows which one it was.
      const UnicodeString left = FAnchor;
      // Cleared before the handler is called, so a further move during the call does not report
      // the same exit twice.
      FAnchor = UnicodeString();
      if (OnAnchorExit) OnAnchorExit(this, y, x, left);
    }
  }

  // The normal cursor returns when no header or link claims the pointer and no fixed row or column
  // is being sized.
  if (!special && GetCursor() != FOldCursor && !FSizeFixed && !FSizingFixed && !FSizeFixedR && !FSizingFixedR) {
    Invokedchange = true;
    SetCursor(FOldCursor);
  }
  // Comes after the link code, so a sizing cursor replaces the hand.
  if (FSizeFixed || FSizingFixed) {
    Invokedchange = true;
    SetCursor(crHSplit);
  } else if (FSizeFixedR || FSizingFixedR) {
    Invokedchange = true;
    SetCursor(crVSplit);
  }

  if (x >= 0 && y >= 0) {
    const TPoint bc = DisplayBase(this, x, y);
    // ShowHintProc stores the base cell of the last hint. Reaching another base cell cancels that
    // hint, while moves within the same base cell leave it up.
    if (Valid(FLastHintPos) && bc != FLastHintPos) {
      Application->CancelHint();
      FLastHintPos = TPoint(-1, -1);
    }
    if (FBalloonSettings->GetEnable() && bc != FLastBalloonPos) {
      // TTM_POP takes down the balloon still on display for the earlier cell.
      if (FHToolTip) SendMessageW(FHToolTip, TTM_POP, 0, 0);
      FLastBalloonPos = TPoint(-1, -1);
    }
  }

  if (GetGridState() == gsSelecting && SelectionRectangle) {
    const TGridRect now = GetSelectionEx();
    // The whole grid is redrawn, but not on moves that leave the selection unchanged.
    if (!(now == FMoveSelection)) {
      Invalidate();
      FMoveSelection = now;
    }
  }

  // The platform's own move line would run beside the arrows.
  if ((GetGridState() == gsColMoving || GetGridState() == gsRowMoving) && EnhRowColMove)
    TCustomControl::MouseMove(Shift, X, Y);
  else
    TBaseGrid::MouseMove(Shift, X, Y);
  SizingFeedback(this, X, Y, selBefore);
}

void TZorOdudazEviv::CMMouseEnter(TMessage& Message) {
  TBaseGrid::CMMouseEnter(Message);
  // HandleAllocated is tested before GetHandle, which would otherwise create the window just to
  // compare it with the focus.
  if (FMouseActions->AutoFocus && HandleAllocated() && ::GetFocus() != GetHandle() && CanFocus()) SetFocus();
}

// Undoes the hover state the moves built up. The popup toolbar and the button form lie outside the
// grid's window, so moving onto them also counts as leaving; each is checked against the cursor
// position before it is hidden.
void TZorOdudazEviv::CMMouseLeave(TMessage& Message) {
  TBaseGrid::CMMouseLeave(Message);
  if (!FEditing && FPopupToolBar && FPopupToolBar->GetVisible()) {
    POINT p;
    ::GetCursorPos(&p);
    if (!FPopupToolBar->MouseInPopup(TPoint(p.x, p.y))) FPopupToolBar->Hide();
  }
  FMouseSelectMode = msNormal;
  FSizeFixed = FSizeFixedR = false;
  // While FNoMouseLeave is set, the hover marks stay as they are.
  if (!FNoMouseLeave) {
    if (HoverFixedCells != hfNone && FHoverFixedX >= 0 && FHoverFixedY >= 0) {
      const Integer ox = FHoverFixedX, oy = FHoverFixedY;
      FHoverFixedX = FHoverFixedY = -1;
      RepaintCell(ox, oy);
    }
    if (FLook == glListView && Valid(FHotFixedCell) &&
        (FHotFixedCell.X < GetFixedColsEx() || FHotFixedCell.Y < GetFixedRowsEx()))
      RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
    if (GetHoverRow() && FHoverRowIdx >= 0) {
      const Integer old = FHoverRowIdx;
      // Reset before the row is invalidated, so its next painting no longer finds it hovered.
      FHoverRowIdx = -1;
      if (old < GetRowCountEx()) InvalidateRow(old);
    }
  }
  if (FHoverButtons->Enabled && FButtonForm && FButtonForm->HandleAllocated()) {
    POINT p;
    ::GetCursorPos(&p);
    RECT r;
    GetWindowRect(FButtonForm->GetHandle(), &r);
    if (!PtInRect(&r, p)) FButtonForm->SetVisible(false);
  }
}

void TZorOdudazEviv::CMStyleChanged(TMessage& Message) {
  TBaseGrid::CMStyleChanged(Message);
  InitVCLStyle(true);
}

// Without a handler Allow keeps the caller's value, which is true when HoverButtonsMove calls.
void TZorOdudazEviv::DoHoverButtonsShow(Integer X, Integer Y, bool& Allow) {
  if (OnHoverButtonsShow) OnHoverButtonsShow(this, X, Y, Allow);
}

// Builds the hint in steps where a later one overwrites an earlier: cell comment, link, cell text,
// text too large for its cell, and last GetCellHint. Outside the cells the text stays as given and
// the hint appears at the cursor.
void TZorOdudazEviv::ShowHintProc(UnicodeString& HintStr, bool& CanShow, THintInfo& HintInfo) {
  (void)CanShow;
  Integer x = -1, y = -1;
  MouseToCell(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, x, y);
  // Zero or less leaves the width limit already in HintInfo.
  if (FControlLook->HintMaxWidth > 0) HintInfo.HintMaxWidth = FControlLook->HintMaxWidth;
  // Wide hints are drawn in the font of the grid that shows them last.
  THTMLHintWindow::WideFontName = GetFont()->GetName();
  TPoint pos = HintInfo.CursorPos;
  if (x >= 0 && y >= 0) {
    const TPoint bc = DisplayBase(this, x, y);
    x = bc.X;
    y = bc.Y;
    // Lets MouseMove notice when the pointer has left the cell this hint belongs to.
    FLastHintPos = bc;
    const TRect cr = CellRect(x, y);
    const Integer rx = RemapCol(x);
    UnicodeString comment;
    if (IsComment(rx, y, comment)) {
      HintStr = comment;
      // A comment opens at the cell's top right corner; other hints start 6 pixels below the cell,
      // at the pointer's column.
      pos = TPoint(cr.Right, cr.Top);
    } else {
      pos = TPoint(HintInfo.CursorPos.X, cr.Bottom + 6);
    }
    const UnicodeString s = GetCellEx(rx, y);
    const bool rich = ZezOdor::TextType(s, EnableHTML) == ttHTML;
    if (AnchorHint && rich) {
      THit hit;
      HitTestRichText(this, x, y, HintInfo.CursorPos.X, HintInfo.CursorPos.Y, hit);
      if (!hit.Anchor.empty() || !hit.AnchorHint.empty()) {
        UnicodeString text = hit.AnchorHint.empty() ? hit.Anchor : hit.AnchorHint;
        if (OnAnchorHint) OnAnchorHint(this, y, x, text);
        HintStr = text;
        FLastAnchorHint = text;
        pos = TPoint(HintInfo.CursorPos.X + 8, HintInfo.CursorPos.Y - 16);
      }
    }
    // Leaves out fixed columns on both sides, the fixed rows and the footers, so HintShowCells
    // does not apply to them.
    const bool normal = x >= GetFixedColsEx() && x < GetColCountEx() - FFixedRightCols && y >= GetFixedRowsEx() &&
                        y < GetRowCountEx() - FFixedFooters;
    if (HintShowCells && normal) {
      pos.Y = cr.Top;
      // Markup is removed when the cell holds HTML and HTMLHint is off; otherwise the text is
      // passed on unchanged.
      HintStr = HTMLHint || !rich ? s : RazHTMLE::HTMLStrip(s);
    }
    if (HintShowLargeText && !s.empty()) {
      // The text is measured with EnhTextSize off.
      auto off = SetForScope(EnhTextSize, false);
      const TPoint size = GetCellTextSize(x, y, false, false);
      // Exceeding one dimension is enough: text of 85 by 16 in a cell of 60 by 20 gets the hint.
      if (size.X > cr.Width() || size.Y > cr.Height()) {
        if (HintShowLargeTextPos == hpCell) pos = TPoint(cr.Left, cr.Top);
        HintStr = HTMLHint || !rich ? s : RazHTMLE::HTMLStrip(s);
      }
    }
    if (!(y == GetRowCountEx() - 1 && FixedLastRowShown(this))) {
      WideString wide;
      GetCellHint(x, y, HintStr, wide);
    }
    // Wide text stays encoded up to here: the rich hint window decodes and
    // draws it itself, the plain one is given the text.
    const TTextType kind = ZezOdor::TextType(HintStr, true);
    // The kind is taken from the final HintStr, after GetCellHint, so text supplied there also
    // decides which window is used.
    if (UseInternalHintClass && (kind == ttHTML || kind == ttUnicode)) {
      HintInfo.HintWindowClass = [](TComponent* AOwner) -> THintWindow* { return new THTMLHintWindow(AOwner); };
      HintInfo.HintData = this;
    } else if (kind == ttUnicode) {
      HintStr = ZezOdor::DecodeWideStr(HintStr);
    }
  }
  // Up to here pos is in the grid's client coordinates, while the hint window is placed on the
  // screen.
  HintInfo.HintPos = ClientToScreen(pos);
  HintInfo.HintColor = HintColor;
}
