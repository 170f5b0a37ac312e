// Mouse press handling (left, right, double click, the press hook); mouse
// release and header-click sorting.
#include <algorithm>

#include "editors/GridEditorsEx.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/AuxWindows.h"
#include "grid/view/FilterControls.h"
#include "grid/view/HTMLHintWindow.h"
#include "grid/view/ZevIrorMouse_p.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/ShellAPI.h"

// ---- shared helpers ----------------------------------------------------------------------

namespace GridMouse {

// At most one modifier comes back, because each later test replaces the set instead of adding to
// it: Alt wins over Shift, and Shift over Ctrl. With Ctrl and Shift both held the result is
// {ssShift}, so the left-press code that asks for ssCtrl sees it as absent.
TShiftState PressModifiers(Integer Keys) {
  TShiftState s;
  if (Keys & MK_CONTROL) s = TShiftState{ssCtrl};
  if (Keys & MK_SHIFT) s = TShiftState{ssShift};
  // The key flags of a mouse message carry no Alt bit, so the keyboard state is asked; a negative
  // value means the key is down.
  if (KeyState(VK_MENU) < 0) s = TShiftState{ssAlt};
  return s;
}

// Unlike PressModifiers this one collects the modifiers, so Ctrl and Shift held together give both
// in the set. The right-press code tests them separately and relies on that.
TShiftState RightPressModifiers(Integer Keys) {
  TShiftState s;
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (KeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

bool FixedLastRowShown(TZorOdudazEviv* G) {
  TFloatingFooter* f = G->GetFloatingFooter();
  return f && f->GetVisible() && f->GetFooterStyle() == fsFixedLastRow;
}

// Turns a display cell into the display position of its base cell. BaseCell is asked with a real
// column, so x is mapped to real on the way in and the answer is mapped back to display on the way
// out. Rows pass through without mapping.
TPoint DisplayBase(TZorOdudazEviv* G, Integer x, Integer y) {
  const TPoint b = G->BaseCell(G->RemapCol(x), y);
  return TPoint(G->RemapColInv(b.X), b.Y);
}

// Lays the cell's HTML out again with the pointer position and collects the link or control found
// there in Hit. False means the text is not HTML at all; true does not mean a hit, so a caller has
// to look at Hit.Anchor, which is empty when nothing lies under the pointer.
bool HitTestRichText(TZorOdudazEviv* G, Integer x, Integer y, Integer X, Integer Y, THit& Hit) {
  const Integer rx = G->RemapCol(x);
  const UnicodeString s = G->GetCellEx(rx, y);
  if (ZezOdor::TextType(s, G->EnableHTML) != ttHTML) return false;
  const TPoint bc = DisplayBase(G, x, y);
  TRect r = G->CellRect(bc.X, bc.Y);
  // The layout rectangle is the base cell moved in by the text offset and one pixel: with Left 100
  // and an offset of 2 it starts at 103. A check box moves the left edge further by its size
  // scaled for the DPI. If drawing uses other margins than these, links are found beside their
  // text.
  r = TRect(r.Left + G->XYOffset.X + 1, r.Top + G->XYOffset.Y + 1, r.Right - G->XYOffset.X, r.Bottom);
  if (G->HasCheckBox(rx, y)) r.Left += Integer(Round(G->GetControlLook()->GetCheckBoxSize() * G->FDPIScale));
  TCanvas* cv = G->GetCanvas();
  // The canvas goes to the HTML layout, so it gets the cell's own font first, fixed or normal. The
  // font stays on the canvas after the call.
  cv->GetFont()->Assign(G->IsFixed(x, y) ? G->GetFixedFont() : G->GetFont());
  UnicodeString strip, focusAnchor, cid, cv2, ct;
  Integer xs = 0, ys = 0, links = 0, mouseLink = -1;
  TRect hoverRect, controlRect;
  const bool hit = RazHTMLE::HTMLDrawEx(
      cv, s, r, G->GetCellImageList(rx, y), X, Y, -1, -1, 1, true, false, false, false, false, false, !G->EnhTextSize,
      false, UnicodeString(), 1.0, G->GetURLColor(), clNone, clNone, clGray, Hit.Anchor, strip, focusAnchor,
      Hit.AnchorHint, xs, ys, links, mouseLink, hoverRect, controlRect, cid, cv2, ct, nullptr, G->PictureContainer,
      G->HandleAllocated() ? G->GetHandle() : nullptr, G->GetBiDiMode());
  if (!hit) {
    // The call writes straight into these two members, so they are emptied on a miss and the
    // caller's test for an empty anchor holds.
    Hit.Anchor = Hit.AnchorHint = UnicodeString();
    return true;
  }
  Hit.Link = mouseLink;
  Hit.CtrlID = cid;
  Hit.CtrlValue = cv2;
  Hit.CtrlType = ct;
  Hit.CtrlRect = controlRect;
  // A control without a link lends its id as the anchor, so one test for a non-empty Anchor
  // catches links and controls alike; CtrlID then tells them apart.
  if (!cid.empty() && Hit.Anchor.empty()) Hit.Anchor = cid;
  return true;
}

// The handle is a square of 6 pixels, scaled for the DPI (9 at a scale of 1.5), in the bottom
// right corner of the selection's last cell, or bottom left when reading right to left. With the
// feature off the rectangle is empty, and InRect finds no point in it.
TRect ResizerRect(TZorOdudazEviv* G, Integer X, Integer Y) {
  if (!G->SelectionResizer || !G->SelectionRectangle) return TRect(0, 0, 0, 0);
  const TGridRect sel = G->GetSelectionEx();
  TRect r = G->CellRect(sel.Right, sel.Bottom);
  const Integer side = Integer(Round(6 * G->FDPIScale));
  Integer c = -1, row = -1;
  G->MouseToCell(X, Y, c, row);
  // An always visible drop-down button takes the right end of its cell, so the handle moves left
  // by the button's width. The test looks at the cell under the pointer, which is the one the
  // press would act on.
  if (c >= G->GetFixedColsEx() && row >= G->GetFixedRowsEx() && G->GetControlLook()->GetDropDownAlwaysVisible() &&
      G->HasCombo(G->RemapCol(c), row, edNone))
    r.Right -= Integer(Round(G->GetControlLook()->GetDropDownButtonWidth() * G->FDPIScale));
  if (G->GetBiDiMode() == bdRightToLeft) return TRect(r.Left, r.Bottom - side, r.Left + side, r.Bottom);
  return TRect(r.Right - side, r.Bottom - side, r.Right, r.Bottom);
}

// Right edge of fixed column i, counted from the grid's left side, with one pixel of grid line per
// column. Widths 20 and 30 give 21 for i = 0 and 52 for i = 1. A negative i gives 0.
Integer FixedColEdge(TZorOdudazEviv* G, Integer i) {
  Integer e = 0;
  for (Integer k = 0; k <= i; ++k) e += G->GetColWidths(k) + 1;
  return e;
}

Integer FixedRowEdge(TZorOdudazEviv* G, Integer i) {
  Integer e = 0;
  for (Integer k = 0; k <= i; ++k) e += G->GetRowHeights(k) + 1;
  return e;
}

}  // namespace GridMouse

using namespace GridMouse;

namespace {

// Left and top belong to the rectangle, right and bottom do not: a range of 10 to 20 takes 10
// through 19. Neighbouring rectangles therefore do not both claim their shared border.
bool InRect(const TRect& r, Integer X, Integer Y) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; }

// A fixed cell drawn as a button, sunken while pressed, raised again after.
void DrawFixedCellEdge(TZorOdudazEviv* G, const TRect& R, UINT Edge) {
  if (!G->HandleAllocated()) return;
  // This draws straight on the window outside a paint message, so the edge lasts until the cell is
  // next painted. The context must be released for the same handle it was taken from.
  HDC dc = GetDC(G->GetHandle());
  RECT rc = {R.Left, R.Top, R.Right, R.Bottom};
  DrawEdge(dc, &rc, Edge, BF_RECT);
  ReleaseDC(G->GetHandle(), dc);
}

// Opens a link of a cell: a "cell://RxCy" link jumps to that cell; anything
// else goes to the shell only when it is a web or mail address, since cell
// texts may come from imported files.
void FollowAnchor(TZorOdudazEviv* G, const UnicodeString& Anchor) {
  if (Pos(L"CELL://", UpperCase(Anchor)) == 0) {
    OpenURL(G->HandleAllocated() ? G->GetHandle() : nullptr, Anchor);
    return;
  }
  TPoint cell;
  if (!ZezOdor::NameToCell(Copy(Anchor, 8, Length(Anchor)), cell)) return;
  // The link text can name any cell, so the target is checked against the current counts before
  // the row and column are set.
  if (cell.X < 0 || cell.Y < 0 || cell.X >= G->GetColCountEx() || cell.Y >= G->GetRowCountEx()) return;
  G->SetRowEx(cell.Y);
  G->SetColEx(cell.X);
  G->ScrollInView(cell.X, cell.Y, spMiddle);
}

}  // namespace

// ---- left press ------------------------------------------------------------------------------

void TZorOdudazEviv::WMLButtonDown(TWMMouse& Message) {
  // What was typed before the press is in its editor before the press ends
  // the edit.
  auto input = ActingOnInput(0, 0);
  // The press runs through a long chain of cases, from special handles and headers to plain cells,
  // and the first case that consumes it returns. Their order is their priority. The flags set on
  // the way are what WMLButtonUp and MouseUp later use to finish the action, so a case that
  // returns early must leave them matching what it did.
  const Integer X = Message.XPos(), Y = Message.YPos();
  FDoOnClick = FMouseDownMove = FMouseKeepDown = true;
  FSpinUpClick = FSpinDnClick = FAnchorClick = false;
  // A spin-button press steps only the edit it opens itself; a press that
  // opened none leaves nothing for a later opening.
  auto spinPressDone = ScopeExit([this] { FSpinUpClick = FSpinDnClick = false; });
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  // The open editor may refuse to close, for instance over a value it does not accept. The press
  // then ends here, before the selection or any clicked cell is touched.
  if (!EndEditForPress(x, y)) {
    Message.Result = 1;
    return;
  }
  // The selection is kept as it was before the base handler moves it. Shift on a row or column
  // header extends from it, and MouseUp compares against it to decide whether the selection
  // changed.
  FOrigSelection = GetSelectionEx();
  FOldSelection = FOrigSelection;
  const Integer fc = GetFixedColsEx(), fr = GetFixedRowsEx();
  const bool designing = IsDesigning();

  // The selection resizer's handle starts a fill of the selection.
  auto resizePress = [&](bool setState, bool setResult) {
    if (setState) FGridState = gsSelecting;
    // The selection is remembered and copied now; at the release WMLButtonUp compares it with the
    // enlarged selection and, with AllowSmartClipboard on, pastes the copy there. The clipboard
    // therefore carries the fill's data during the drag.
    FDropSelection = GetSelectionEx();
    const TGridCoord cur = FCurrent;
    CopySelectionToClipboard();
    FMouseResize = true;
    if (!FOptions.Contains(goEditing) && !(setState && FMouseActions->RangeSelectAndEdit))
      TBaseGrid::WMLButtonDown(Message);
    // The base press may have moved the selection and the current cell to the pressed cell, so
    // both are put back. The selecting state is set a second time below for the same reason.
    SetSelectionEx(FDropSelection);
    FCurrent = cur;
    if (setResult) Message.Result = 1;
    if (setState) FGridState = gsSelecting;
  };
  if (SelectionResizer && SelectionRectangle && x >= 0 && y >= 0 && InRect(ResizerRect(this, X, Y), X, Y)) {
    resizePress(true, true);
    return;
  }

  const TShiftState SS = PressModifiers(Message.Keys());

  // Touch scrolling: dragging the cells scrolls them.
  if (FMouseActions->TouchScroll && !FEditing && y >= fr && y < GetRowCountEx() &&
      !(x == GetColEx() && y == GetRowEx()) && !SS.Contains(ssShift)) {
    // A touch drag starts here: time, pointer position, top row and left column are the origin the
    // scrolling is measured from. FScrollStart makes the release go to EndTouchScroll instead of
    // the normal path. The press on the current cell and a press with Shift are left out by the
    // condition above and act as usual.
    DoClickCell(y, x);
    FTimeStart = TickCount();
    ptdown = TPoint(X, Y);
    FTopDown = GetTopRow();
    FLeftRight = GetLeftCol();
    FScrollStart = true;
    FScrollSteps = 0;
    Message.Result = 1;
    if (FOptions.Contains(goRowSelect)) {
      if (SS.Contains(ssCtrl))
        SetRowSelect(RemapRowInv(y), !GetRowSelect(RemapRowInv(y)));
      else {
        ClearRowSelect();
        SetRowEx(y);
      }
    } else if (x >= fc) {
      ClearRowSelect();
      FocusCell(x, y);
    }
    // With the capture the grid goes on receiving the pointer's moves and the release when the
    // drag leaves the window.
    SetMouseCapture(true);
    return;
  }

  if (FOptions.Contains(goEditing) && FMouseActions->RangeSelectAndEdit && x >= 0 && y >= 0) {
    const TGridRect sel = GetSelectionEx();
    // A press outside the selection switches editing off so that the drag can select a range.
    // MouseDown switches it on again when the current cell is pressed and can be edited.
    if (x < sel.Left || x > sel.Right || y < sel.Top || y > sel.Bottom) {
      TGridOptions o = GetOptions();
      o.Exclude(goEditing);
      SetOptions(o);
    }
  }

  // The handler is asked before any selection change, and a refusal drops the press. The test for
  // a press outside the cells comes later, so the row and column handed over can be negative.
  bool allow = true;
  if (OnCanClickCell) OnCanClickCell(this, y, x, allow);
  if (!allow) return;

  if (FCellSelectorMode) {
    CellSelect(x, y);
    return;
  }
  if (FMouseSelectMode == msResize) {
    resizePress(false, false);
    return;
  }

  // A press without Ctrl starts the set of single cells anew. With Ctrl the set is kept, and
  // MouseUp adds the pressed cell to it or takes it out.
  if (FMouseActions->DisjunctCellSelect && x >= fc && y >= fr && !SS.Contains(ssCtrl)) {
    FSelectedCells->Clear();
    Invalidate();
  }

  SearchInc = UnicodeString();
  FMoveColInd = FMoveRowInd = -1;
  FSelectionClick = false;
  // An X of -1 stands for no pushed button; WMLButtonUp tests just that before it looks for a
  // click to report.
  FPushedCellButton = TPoint(-1, -1);
  FOldLeftCol = GetLeftCol();
  FOldTopRow = GetTopRow();
  // The left column before the press is what the KeepHorizScroll blocks below go back to, so it
  // must be read before anything can scroll.
  FOldKeepLeftCol = FOldLeftCol;

  // A press on a border names the cell left of and above it.
  {
    Integer cx = -1, cy = -1;
    // Moving the point back by 5 and 4 pixels puts a press just right of or below a border into
    // the cell before it: 3 pixels into column 4 becomes column 3. In row 0 the Y shift is left
    // out, and in column 0 the X shift, since there is no cell further up or left.
    if (y == 0)
      MouseToCell(X - 5, Y, cx, cy);
    else if (x == 0)
      MouseToCell(X, Y - 4, cx, cy);
    else
      MouseToCell(X - 5, Y - 4, cx, cy);
    Colclicked = cx;
    Rowclicked = cy;
    if (FLook == glListView && FHotFixedCell.X >= 0) RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
    if (cx >= 0 && cy >= 0) {
      Colclickedsize = GetColWidths(cx);
      Rowclickedsize = GetRowHeights(cy);
    }
    Clickposx = X;
    Clickposy = Y;
  }

  if (x < 0 || y < 0) {
    HideInplaceEdit();
    if (!FFixedRowAlways) TBaseGrid::WMLButtonDown(Message);
    return;
  }
  bool FixCellClick = (x < fc || y < fr);

  {
    // From here on x and y name the base cell, so the rectangle and the tests that follow work on
    // the cell that holds the content of a merged area.
    const TPoint bc = DisplayBase(this, x, y);
    x = bc.X;
    y = bc.Y;
  }
  const TRect ClickRect = CellRect(x, y);
  if (FMouseActions->CaretPositioning) LButFlg = true;

  // Sizing inside the fixed columns or rows, which the platform grid does not size.
  if ((FSizeFixed || FSizeFixedR) && !designing) {
    const bool cols = FSizeFixed;
    (cols ? FSizingFixed : FSizingFixedR) = true;
    (cols ? FSizeFixedX : FSizeFixedY) = cols ? X : Y;
    if (cols)
      DrawSizingLine(X);
    else
      DrawSizingLineR(Y);
    // The column or row whose far edge lies within 2 pixels of the pointer is the one to size.
    // With edges at 21 and 52 a press at 50 takes index 1. When two edges are that close the
    // higher index wins; without a match the index stays as it was, and the release ignores it
    // when negative.
    for (Integer i = 0; i < (cols ? fc : fr); ++i)
      if (std::abs((cols ? FixedColEdge(this, i) - X : FixedRowEdge(this, i) - Y)) <= 2)
        (cols ? FSizingFixedCol : FSizingFixedRow) = i;
    return;
  }

  if (IsFixed(x, y)) HideInplaceEdit();
  const bool inFixedArea = x < fc || y < fr;
  // This marks a fixed cell lying among the normal ones, outside the leading fixed columns and
  // rows. It can take the button look just like a header.
  FixCellClick = !inFixedArea && IsFixed(x, y);
  bool noderow = IsNode(y);

  if ((inFixedArea || FixCellClick) && FixedAsButtons && FOptions.Contains(goFixedVertLine) &&
      FOptions.Contains(goFixedHorzLine) && !(noderow && InNodeRect(y, X))) {
    // The rectangle is kept for the release, which draws the edge raised again, and the cell for
    // its button click. A press on a node sign is left out by the condition so that it still
    // reaches the expand code.
    FPushedFixedCell = ClickRect;
    FPushedCellButton = TPoint(x, y);
    FFixedCellPushed = true;
    DrawFixedCellEdge(this, ClickRect, BDR_SUNKENINNER);
    noderow = false;
  }

  const Integer rx = RemapCol(x);
  if (designing) {
    TBaseGrid::WMLButtonDown(Message);
    return;
  }

  if (FControlLook->GetSpinButtonsAlwaysVisible() && HasSpinEdit(rx, y, edNone) && X > ClickRect.Right - 18) {
    // The upper half of the cell steps up and the lower half down: between Top 20 and Bottom 40, Y
    // = 30 is still up and 31 is down. The flag serves an editor opened during this same press and
    // is cleared on leaving the method.
    if (Y > ClickRect.Top + (ClickRect.Bottom - ClickRect.Top) / 2)
      FSpinDnClick = true;
    else
      FSpinUpClick = true;
  }

  const Integer nodeCol = FCellNode->GetNodeColumn();
  // The header's node sign expands or contracts every node.
  if (y < fr && x == nodeCol && noderow && InNodeRect(y, X) && FMouseActions->NodeAllExpandContract) {
    // The header cell's FCellBoolean holds the collapsed state of the whole tree; it picks the
    // direction and is then flipped. Without a graphic the tree counts as expanded and is
    // contracted.
    TCellGraphic* cg = GetCellGraphic(rx, y);
    const bool collapsed = cg && cg->FCellBoolean;
    if (collapsed)
      ExpandAll();
    else
      ContractAll();
    if (cg) cg->FCellBoolean = !cg->FCellBoolean;
  }

  // A node sign in a normal row.
  if (y >= fr && x == nodeCol && noderow && InNodeRect(y, X)) {
    // The base handler is not reached in this branch, so the mouse and click events are raised by
    // hand.
    if (OnMouseDown) OnMouseDown(this, mbLeft, SS, X, Y);
    DoClickCell(y, x);
    // The display row y goes to GetNodeState, while ExpandNode and ContractNode get the mapped row
    // r. The handlers receive both. ok starts true, so a grid without a handler for the question
    // goes ahead.
    const Integer r = RemapRowInv(y);
    bool ok = true;
    if (GetNodeState(y)) {  // collapsed
      if (OnBeforeExpandNode) OnBeforeExpandNode(this, y, r, ok);
      if (ok) {
        ExpandNode(r);
        if (OnExpandNode) OnExpandNode(this, y, r);
      }
    } else {
      if (OnBeforeContractNode) OnBeforeContractNode(this, y, r, ok);
      if (ok) {
        ContractNode(r);
        if (OnContractNode) OnContractNode(this, y, r);
      }
    }
    if (FMouseActions->MoveRowOnNodeClick) SetRowEx(y);
    return;
  }

  if (IsRadio(rx, y) && (IsEditable(x, y) || FControlLook->RadioAlwaysActive)) {
    HideInplaceEdit();
    HandleRadioClick(rx, y, X - ClickRect.Left, Y - ClickRect.Top);
    if (CanFocus()) SetFocus();
    return;
  }

  if (x == 0 && y >= fr && FNumNodes > 0 && !FMouseActions->RowSelect && !FOptions.Contains(goRowSizing) &&
      !HasButton(rx, y) && !HasRating(rx, y)) {
    // A press in column 0 of a grid with nodes reports its events and ends, leaving the selection
    // and current cell alone. Buttons and ratings in that column are let through to their own code
    // below.
    if (OnMouseDown) OnMouseDown(this, mbLeft, SS, X, Y);
    DoClickCell(y, x);
    return;
  }

  // A press inside the selection may start a drag of the selected cells.
  {
    const TGridRect sel = GetSelectionEx();
    // A header cell counts as selected too when EnhRowColMove is off, so it can start a drag. The
    // 4 pixels at both sides of the cell stay reserved for column sizing when that option is on.
    const bool selected =
        (x >= sel.Left && x <= sel.Right && y >= sel.Top && y <= sel.Bottom) || (y < fr && !EnhRowColMove);
    if (selected && !HasButton(rx, y) && !HasCheckBox(rx, y) && FDragDropSettings->OleDropSource &&
        !(y < fr && (FMouseActions->ColSelect || FMouseActions->AllSelect)) && x >= fc &&
        (!FOptions.Contains(goColSizing) || (X >= ClickRect.Left + 4 && X <= ClickRect.Right - 4))) {
      if (CanFocus()) SetFocus();
      if (OnMouseDown) OnMouseDown(this, mbLeft, SS, X, Y);
      // The selection must survive the press, as it may be the thing being dragged.
      // FSelectionClick leaves it to the release to reduce it to the pressed row or cell.
      FSelectionClick = true;
      if (!FOptions.Contains(goEditing)) {
        DoClickCell(y, x);
        return;
      }
    }
  }

  if (HasRating(rx, y) && IsEditable(x, y)) {
    // The integer division comes first and makes the half steps: 40 pixels into the cell give 4,
    // so 2 stars, and 50 pixels give 5, so 2.5 stars.
    HideInplaceEdit();
    // Half a star per 9 pixels, never more stars than the rating shows.
    double rate = double((X - ClickRect.Left) / 9) / 2;
    TCellGraphic* cg = GetCellGraphic(rx, y);
    // FCellAngle holds the number of stars for a rating cell; without a positive value the limit
    // is 5.
    const double stars = cg && cg->FCellAngle > 0 ? double(cg->FCellAngle) : 5.0;
    rate = std::clamp(rate, 0.0, stars);
    // The cell is written only after DoRatingChange agrees. The old text is read before the write
    // because ControlChanged needs it.
    if (DoRatingChange(rx, y, rate)) {
      const UnicodeString old = GetCellEx(rx, y);
      SetFloats(rx, y, rate);
      ControlChanged(rx, y, old);
      RepaintCell(x, y);
    }
    return;
  }

  auto pressButton = [&](const TRect& br) {
    HideInplaceEdit();
    // An editor that had the keys is gone: they come back to the grid, as
    // with a click on any cell (a refused value keeps its editor and them).
    if (!EditMode && CanFocus()) SetFocus();
    // The cell is selected before the hit test, with FForceSel held true during the call. A press
    // beside the button therefore returns false with the editor closed and the cell selected, and
    // goes on as an ordinary press.
    if (!IsFixed(x, y)) {
      auto force = SetForScope(FForceSel, true);
      SelectCell(x, y);
    }
    if (!InRect(br, X, Y)) return false;
    PushButton(x, y, true);
    // WMLButtonUp finds the pushed cell here and raises the button again. The capture lets that
    // release arrive even when the pointer has left the window.
    FPushedCellButton = TPoint(x, y);
    SetMouseCapture(true);
    DoClickCell(y, x);
    return true;
  };
  if (HasButton(rx, y) && pressButton(ButtonRect(x, y))) return;
  if (HasExpand(rx, y) && pressButton(ExpandRect(x, y))) return;

  const bool comboincell =
      x >= fc && y >= fr && FControlLook->GetDropDownAlwaysVisible() && HasCombo(rx, y, edNone);

  // The base handler finds its cell from the message, so for a merged area the point is moved 2
  // pixels inside the base cell: a corner at 100, 40 becomes 102, 42. X and Y keep the true
  // pointer position for the tests below.
  if (IsMergedCell(rx, y) && !IsFixed(x, y) && !OnMouseDown && !comboincell)
    Message.Message.LParam = MAKELPARAM(ClickRect.Left + 2, ClickRect.Top + 2);

  if (x >= GetColCountEx() || y >= GetRowCountEx()) {
    TBaseGrid::WMLButtonDown(Message);
    return;
  }

  {
    const TRect cr = Colclicked >= 0 && Rowclicked >= 0 ? CellRect(Colclicked, Rowclicked) : TRect(0, 0, 0, 0);
    Clickposdx = X - cr.Right;
    Clickposdy = Y - cr.Bottom;
    FSelHidden = false;
  }

  // Disjunct rows and columns.
  const bool ctrlOrNoCtrl = SS.Contains(ssCtrl) || FMouseActions->DisjunctRowSelectNoCtrl;
  // Returns true when the press is finished. With Shift the base press runs and the range is then
  // rebuilt; without it the function just prepares the row state for the release and lets the
  // press go on.
  auto disjunctRows = [&](bool shiftAlone) {
    if (!(FMouseActions->DisjunctRowSelect && y >= fr &&
          (x >= fc || !(FMouseActions->HotmailRowSelect || FMouseActions->RowSelect))))
      return false;
    if (SS.Contains(ssShift)) {
      const TGridRect prev = FOrigSelection;
      TBaseGrid::WMLButtonDown(Message);
      if (shiftAlone) {
        // The pressed cell is the moving corner, so the release (which
        // follows the pointer with it) keeps the range.
        TGridRect g{std::min(x, prev.Left), std::min(y, prev.Top), std::max(x, prev.Left), std::max(y, prev.Top)};
        // The range runs from the top left of the earlier selection to the pressed cell in either
        // direction: starting at column 1, row 2, a press at column 3, row 6 gives columns 1 to 3
        // and rows 2 to 6.
        SetSelectionEx(g);
        FCurrent = TGridCoord{prev.Left, prev.Top};
        TCustomGrid::FAnchor = TGridCoord{x, y};
        InvalidateGrid();
      }
      return true;
    }
    // With RowSelectPersistent the selected rows are kept by mapped number, otherwise by display
    // row. The release uses the same choice, and the two must stay alike or another row is
    // deselected.
    const Integer r = FMouseActions->RowSelectPersistent ? RemapRowInv(y) : y;
    // A row already selected is not deselected yet; the flag leaves that to WMLButtonUp, after it
    // has turned the selection into selected rows. Without Ctrl the earlier rows are dropped,
    // unless Alt is held.
    if (ctrlOrNoCtrl && GetRowSelect(r))
      FDeselectState = true;
    else if (!ctrlOrNoCtrl) {
      FMouseDown = true;
      if (!SS.Contains(ssAlt)) ClearRowSelect();
    }
    return false;
  };
  if (disjunctRows(true)) return;
  if (FMouseActions->DisjunctColSelect && x >= fc) {
    const bool c = SS.Contains(ssCtrl) || FMouseActions->DisjunctColSelectNoCtrl;
    if (c && GetColSelect(x))
      FDeselectState = true;
    else if (!c) {
      FMouseDown = true;
      ClearColSelect();
    }
  }

  // Links and CONTROL tags.
  {
    const UnicodeString s = GetCellEx(rx, y);
    THit hit;
    const bool rich = ZezOdor::TextType(s, EnableHTML) == ttHTML;
    if (GetURLShow() || rich) {
      if (!rich) {
        if (ZezOdor::IsURL(s)) hit.Anchor = s;
      } else {
        // The return value is not needed: a miss leaves the anchor empty, and the press goes on as
        // a normal one.
        HitTestRichText(this, x, y, X, Y, hit);
      }
      if (!hit.Anchor.empty()) {
        bool handle = true;
        bool canedit = FOptions.Contains(goEditing) || FEditDisable;
        GetCellReadOnly(rx, y, canedit);
        FCtrlDownId = hit.CtrlID;
        // This makes the release pass straight to the base handler, so a click on a link neither
        // sorts nor changes the selection there.
        FAnchorClick = true;
        // The field's own cell, by real column, as every other caller names it.
        if (!hit.CtrlID.empty()) DoCanEditCell(rx, y, canedit);
        if (!hit.CtrlID.empty() && canedit) {
          UnicodeString text = s;
          // Leaving the open control may write its value into this same cell. The text is read
          // again afterwards, since the copy taken earlier would put the old value back.
          if (FCtrlEditing) {
            ControlExit(this);
            text = GetCellEx(rx, y);
          }
          const UnicodeString old = text;
          const UnicodeString type = UpperCase(hit.CtrlType);
          UnicodeString value = hit.CtrlValue;
          if (type == L"BUTTON") {
            FCtrlXY = TPoint(rx, y);
            FCtrlDown = true;
            RepaintCell(x, y);
          } else if (type == L"CHECK") {
            // Any value other than TRUE, in whatever case, counts as unchecked and becomes TRUE.
            value = UpperCase(value) == L"TRUE" ? L"FALSE" : L"TRUE";
            RazHTMLE::SetControlValue(text, hit.CtrlID, value);
            SetCellEx(rx, y, text);
            ControlChanged(rx, y, old);
          } else if (type == L"RADIO") {
            // The radio controls in the text are cleared before the pressed one is set, so that
            // one choice remains.
            text = RazHTMLE::ClearRadioControls(text);
            value = L"TRUE";
            RazHTMLE::SetControlValue(text, hit.CtrlID, value);
            SetCellEx(rx, y, text);
            ControlChanged(rx, y, old);
          }
          if (OnControlClick) OnControlClick(this, y, x, hit.CtrlID, hit.CtrlType, value);
          ControlEnter(text, type, hit.CtrlID, value, hit.CtrlRect, x, rx, y);
          handle = false;
        } else if (hit.CtrlID.empty()) {
          // The handler can turn handle off to keep the link from being followed.
          if (OnAnchorClick) OnAnchorClick(this, y, x, hit.Anchor, handle);
        } else {
          // A control that cannot be edited is not followed either: its anchor may be nothing more
          // than the control's id.
          handle = false;
        }
        if (handle) FollowAnchor(this, hit.Anchor);
        return;
      }
      if (rich && Pos(L"<CONTROL", UpperCase(s)) > 0) {
        // The press hit the cell beside its controls. The cell is selected alone without opening
        // an editor, and the press goes on only when whole rows are selected.
        DoClickCell(y, x);
        HideInplaceEdit();
        SetSelectionEx(TGridRect{x, y, x, y});
        if (!FOptions.Contains(goRowSelect) && !FMouseActions->RowSelect) return;
      }
    }
  }

  if (x != 0 && FMouseActions->DisjunctRowSelect && y >= fr && SS.Contains(ssShift) &&
      (x >= fc || !(FMouseActions->HotmailRowSelect || FMouseActions->RowSelect))) {
    TBaseGrid::WMLButtonDown(Message);
    return;
  }

  Movecell = -1;
  const Integer lastCol = GetColCountEx() - 1, lastRow = GetRowCountEx() - 1;

  // The top-left corner selects every normal cell.
  if (x < fc && y < fr && FMouseActions->AllSelect && FOptions.Contains(goRangeSelect) && FMouseSelectMode == msAll) {
    if (CanFocus()) SetFocus();
    ExportNotification(esExportStart, -1);
    ExportNotification(esExportNewRow, GetRowCountEx() - 1);
    ExportNotification(esExportFail, -1);
    HideSelection();
    TGridRect g{fc, fr, lastCol, lastRow};
    // The rectangle is passed by reference before it is applied, so a descendant can change what a
    // select-all click selects.
    UpdateSelectionRect(g);
    SetSelectionEx(g);
    DoExit();
    return;
  }

  // A row header selects the row; Shift extends, Ctrl toggles a disjunct row.
  if (x < fc && y >= fr && FMouseActions->RowSelect && FMouseSelectMode == msRow) {
    if (FEditing && CanFocus()) SetFocus();
    if (FMouseActions->DisjunctRowSelect && SS.Contains(ssCtrl)) {
      SetRowSelect(RemapRowInv(y), !GetRowSelect(RemapRowInv(y)));
    } else {
      if (FMouseActions->DisjunctRowSelect) ClearRowSelect();
      HideSelection();
      FSelectedCells->Clear();
      if (SS.Contains(ssShift)) {
        // Shift selects whole rows between the top of the earlier selection and the pressed row,
        // in either direction: from row 5 a press on row 2 gives rows 2 to 5. FOrigSelection is
        // used as it was read before this press changed anything.
        const Integer top = FOrigSelection.Top;
        SetSelectionEx(TGridRect{fc, std::min(top, y), lastCol, std::max(top, y)});
      } else {
        bool ok = true;
        if (y != GetRowEx() && OnRowChanging) OnRowChanging(this, GetRowEx(), y, ok);
        if (ok) {
          FocusCell(fc, y);
          SetSelectionEx(TGridRect{fc, y, lastCol, y});
        }
      }
    }
    FSelHidden = false;
    DoExit();
    // The start row of a header drag is kept until the release sets it back to -1.
    FMouseSelectStart = y;
    if (FRowIndicator && !FRowIndicator->Empty()) InvalidateCol(0);
    return;
  }

  // A column header selects the column; Shift extends.
  if (x >= fc && y < fr && FMouseActions->ColSelect && FOptions.Contains(goRangeSelect) &&
      FMouseSelectMode == msColumn) {
    if (CanFocus()) SetFocus();
    const TGridRect sel = FOrigSelection;
    HideSelection();
    FSelectedCells->Clear();
    TGridRect g{x, fr, x, lastRow};
    if (SS.Contains(ssShift)) {
      // The end of the earlier selection away from the press is kept: with columns 3 to 5
      // selected, a press on column 1 gives 1 to 5 and a press on 7 gives 3 to 7.
      if (x < sel.Left)
        g = TGridRect{x, fr, sel.Right, lastRow};
      else
        g = TGridRect{sel.Left, fr, x, lastRow};
    }
    SetSelectionEx(g);
    FSelHidden = false;
    DoExit();
    FMouseSelectStart = x;
    return;
  }

  if (y < fr && x >= fc) {
    Movecell = x;
  } else if (x < fc && y >= fr) {
    Movecell = y;
  }
  MoveOfsX = X - ClickRect.Left;
  MoveOfsY = Y - ClickRect.Top;

  bool canedit = FOptions.Contains(goEditing) || FMouseActions->RangeSelectAndEdit || FEditDisable;
  GetCellReadOnly(rx, y, canedit);
  TCellGraphic* cg = GetCellGraphic(rx, y);
  const bool israd = cg && cg->FCellType == ctRadioButton;
  // The always-active settings let a check box or radio button react in a cell that cannot be
  // edited otherwise.
  const bool alwaysActive = israd ? FControlLook->RadioAlwaysActive : FControlLook->CheckAlwaysActive;

  // Check boxes and radio buttons.
  if ((canedit || alwaysActive || (x == 0 && FMouseActions->HotmailRowSelect)) &&
      (HasCheckBox(rx, y) || israd) && IsInCheckBox(rx, y, X, Y)) {
    const bool keep = FOptions.Contains(goRowSelect) && FNavigation->KeepHorizScroll;
    if (keep) BeginUpdate();
    // Focusing the cell below can scroll the grid sideways. The guard puts the left column back
    // and ends the update on leaving the block, so BeginUpdate is matched whichever way it is
    // left.
    auto endKeep = ScopeExit([&] {
      if (keep) {
        SetLeftCol(FOldLeftCol);
        EndUpdate();
      }
    });
    HideInplaceEdit();
    if (CanFocus()) SetFocus();
    bool toggled = false;
    if (israd) {
      toggled = ToggleRadioButton(rx, y, true);
      if (OnRadioButtonClick) OnRadioButtonClick(this, rx, y);
    } else {
      toggled = ToggleCheck(rx, y, true);
    }
    if (toggled) {
      if (FShowModified->Enabled) {
        SetRowModified(y, true);
        RepaintCell(0, y);
      }
      // In this mode the boxes of column 0 stand for the row selection, so a toggle there selects
      // or deselects the row as well.
      if (x == 0 && FMouseActions->HotmailRowSelect) {
        const Integer r = RemapRowInv(y);
        SetRowSelect(r, !GetRowSelect(r));
        if (r != y) RepaintCell(0, y);
      }
      // The state is read back from the cell after the toggle, so the event and the header's
      // check-all pass on what was really stored.
      bool state = false;
      GetCheckBoxState(rx, RealRowIndex(y), state);
      if (!FNavigation->AlwaysEdit && x >= fc && y >= fr) FocusCell(x, y);
      DoCheckBoxClick(x, y, state);
      if (HideFocusRect) RepaintCell(x, y);
      // A check box in a header row hands its state to the normal rows, as row selection in the
      // HotmailRowSelect mode and as check boxes otherwise.
      if (y < fr && FMouseActions->CheckAllCheck) {
        for (Integer r = fr; r < GetRowCountEx(); ++r) {
          if (FMouseActions->HotmailRowSelect)
            SetRowSelect(r, state);
          else
            SetCheckBoxState(rx, r, state);
        }
        Invalidate();
      }
    }
    // The base press is skipped for check boxes, so the mouse and click events are raised here.
    if (OnMouseDown) OnMouseDown(this, mbLeft, KeyDataToShiftState(0), X, Y);
    Click();
    return;
  }

  // An always visible drop-down button of an edit-button cell: the button
  // of the editor it opens, whose text takes the handler's answer and goes
  // in through validation as the edit ends (written straight into the
  // cell, it was overwritten by the open editor).
  if (x >= fc && y >= fr && FControlLook->GetDropDownAlwaysVisible() && HasEditBtn(rx, y, edNone) &&
      X >= ClickRect.Right - 2 - FControlLook->GetDropDownButtonWidth() && X < ClickRect.Right - 2) {
    HideInplaceEdit();
    FocusCell(x, y);
    ShowInplaceEdit();
    if (EditMode && EditBtn && EditCtrl == EditBtn) {
      EditBtn->ExtClick(this);
    } else if (OnEllipsClick) {
      UnicodeString s = GetCellEx(rx, y);
      // The real column, as the open editor's button hands it.
      OnEllipsClick(this, rx, y, s);
      SetCellEx(rx, y, s);
    }
  }

  const bool editable = canedit && IsEditable(x, y);
  // Direct edit: the editor opens on the first click.
  const bool comboEdit = FMouseActions->EditOnDblClickOnly && HasCombo(rx, y, edNone);
  if (x >= fc && y >= fr && (editable || comboEdit) && (FMouseActions->DirectEdit || comboincell)) {
    if (comboEdit) FEditActive = false;
    // The questions are asked in turn, and the first refusal stops the rest and leaves the current
    // cell where it was. Focusing the cell here also means that the row and column questions asked
    // again before ShowEditor find no change and are not raised twice.
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, x, y, can);
    if (can) {
      DoCellChanging(x, y, can);
      if (can && y != GetRowEx() && OnRowChanging) OnRowChanging(this, GetRowEx(), y, can);
      if (can && x != GetColEx() && OnColChanging) OnColChanging(this, GetColEx(), x, can);
      if (can) {
        HideInplaceEdit();
        FocusCell(x, y);
        if (GetActiveRowShow()) Invalidate();
      }
    }
    if (CanFocus()) SetFocus();
  }

  // This has to be decided before the base press, which changes the selection it looks at. At the
  // end of the method it turns editing off and the selecting state on, so a press on a cell that
  // cannot be edited starts a range.
  bool backToSelecting = false;
  {
    const TGridRect sel = GetSelectionEx();
    const TPoint bc = DisplayBase(this, x, y);
    const bool clickInSelect = InRect(ClickRect, X, Y) && sel.Left == bc.X && sel.Top == bc.Y;
    if (!clickInSelect && FMouseActions->RangeSelectAndEdit && !IsFixed(x, y) && !editable) backToSelecting = true;
  }

  if (x >= fc && y >= fr && IsFixed(x, y)) {
    // A fixed cell among the normal ones reports its click but takes no selection. The last row
    // stays silent while the floating footer shows it.
    if (!(y == GetRowCountEx() - 1 && FixedLastRowShown(this))) DoClickCell(y, x);
    return;
  }

  const bool keep = FOptions.Contains(goRowSelect) && FNavigation->KeepHorizScroll;
  if (keep) BeginUpdate();
  auto endKeep = ScopeExit([&] {
    if (keep) {
      SetLeftCol(FOldLeftCol);
      EndUpdate();
    }
  });
  // These tell afterwards whether the base press scrolled. With top row 5 and 10 visible rows,
  // rows 5 to 14 are fully shown and row 15 is the partly shown one that would cause a scroll.
  const Integer oldTop = GetTopRow(), oldLeft = GetLeftCol();
  const bool lastCellClicked = y == GetTopRow() + GetVisibleRowCount() || x == GetLeftCol() + GetVisibleColCount() ||
                               (x == GetLeftCol() && GetLeftCol() > fc);
  if (!FSelHidden) {
    // AlwaysEdit is off during the base press, which leaves the opening of the editor to the code
    // below with its own checks.
    auto alwaysEdit = SetForScope(FNavigation->AlwaysEdit, false);
    TBaseGrid::WMLButtonDown(Message);
  }
  // Dropping the selecting state on an edge cell keeps the drag from going on as a range that
  // scrolls.
  if (lastCellClicked && FGridState == gsSelecting && FMouseActions->NoAutoRangeScroll) FGridState = gsNormal;
  if (GetTopRow() != oldTop && FMouseActions->NoScrollOnPartialRow) {
    // The scroll is taken back, apart from PartialScrollDelta. The posted release ends the press
    // once this message is done.
    SetTopRow(oldTop + FMouseActions->PartialScrollDelta);
    PostMessageW(GetHandle(), WM_LBUTTONUP, 0, 0);
  }
  if (GetLeftCol() != oldLeft && FMouseActions->NoScrollOnPartialCol) {
    SetLeftCol(oldLeft + FMouseActions->PartialScrollDelta);
    PostMessageW(GetHandle(), WM_LBUTTONUP, 0, 0);
  }
  // A header press within 3 pixels of a border is meant for sizing, so it is not reported as a
  // click. HeaderClickSort keeps the same margin free.
  const bool nearBorder = y < fr && FOptions.Contains(goColSizing) &&
                          (X - ClickRect.Left <= 3 || ClickRect.Right - X <= 3);
  if (!nearBorder) DoClickCell(y, x);
  if (OnCellValidate) {
    // The base press has made a new cell current, so the value to validate against is taken from
    // that cell.
    FEntered = false;
    InitValidate(GetColEx(), GetRowEx());
  }
  const bool inside = X > ClickRect.Left + 3 && X < ClickRect.Right - 3;
  if (inside && x >= fc && y >= fr && (editable || comboEdit) && (FMouseActions->DirectEdit || comboincell) &&
      !HasStaticEdit(rx, y)) {
    // The combo cell opened although the grid is not in editing mode, so the option is switched on
    // before ShowEditor is reached.
    if (comboEdit && !FOptions.Contains(goEditing)) {
      TGridOptions o = GetOptions();
      o.Include(goEditing);
      SetOptions(o);
      if (CanFocus()) SetFocus();
    }
    bool can = true;
    if (x != GetColEx() && OnColChanging) OnColChanging(this, GetColEx(), x, can);
    if (can && y != GetRowEx() && OnRowChanging) OnRowChanging(this, GetRowEx(), y, can);
    if (can) DoCellChanging(x, y, can);
    if (can) {
      const TPoint bc = DisplayBase(this, x, y);
      SetSelectionEx(TGridRect{bc.X, bc.Y, bc.X, bc.Y});
      InitValidate(bc.X, bc.Y);
      ShowEditor();
    }
  }
  if (inside && backToSelecting) {
    FGridState = gsSelecting;
    TGridOptions o = GetOptions();
    o.Exclude(goEditing);
    SetOptions(o);
  }
}

// Finds the item under the pointer by walking the group and adding up item sizes; Xpos and Ypos
// count from the cell's corner. It then writes the item's text and index and reports the change.
// ACol is a real column. Without a list of items nothing happens.
void TZorOdudazEviv::HandleRadioClick(Integer ACol, Integer ARow, Integer Xpos, Integer Ypos) {
  const Integer dc = RemapColInv(ACol);
  TCanvas* cv = GetCanvas();
  cv->GetFont()->Assign(GetFont());
  const TPoint bc = DisplayBase(this, dc, ARow);
  TCellGraphic* cg = GetCellGraphic(RemapCol(bc.X), bc.Y);
  if (!cg || !cg->GetStrings()) return;
  if (!IsFixed(dc, ARow)) FocusCell(bc.X, bc.Y);
  const Integer glyph = Integer(FControlLook->GetControlStyle()) > Integer(csFlat) ? 16 : FControlLook->GetRadioSize();
  TStrings* items = cg->GetStrings();
  Integer start = 0;
  for (Integer i = 0; i < items->GetCount(); ++i) {
    // FCellBoolean lays the items side by side, each as wide as its text plus the glyph; otherwise
    // they stack, each as high as the glyph or a text line. With a height of 16, Ypos 20 lies
    // between 16 and 32 and picks the second item. A point exactly on a border picks none.
    const Integer size = cg->FCellBoolean ? cv->TextWidth(items->Get(i)) + glyph
                                          : std::max(glyph, cv->TextHeight(L"gh"));
    const Integer pos = cg->FCellBoolean ? Xpos : Ypos;
    if (pos > start && pos < start + size) {
      const Integer rc = RemapCol(bc.X);
      const UnicodeString old = GetCellEx(rc, bc.Y);
      SetCellEx(rc, bc.Y, items->Get(i));
      SetRadioIdx(rc, bc.Y, i);
      ControlChanged(rc, bc.Y, old);
      // The real column, as the space key on the same group hands it.
      if (OnRadioClick) OnRadioClick(this, rc, ARow, i);
      return;
    }
    start += size;
  }
}

// ---- the press hook ---------------------------------------------------------------------------

void TZorOdudazEviv::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The column is forgotten on every press and set again below only when the filter glyph is hit.
  // MouseUp opens the popup when the release is on the glyph of that same column.
  FFltrPopPressCol = -1;
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  const Integer fc = GetFixedColsEx(), fr = GetFixedRowsEx();

  if (FMouseActions->RangeSelectAndEdit && Button == mbLeft && !FMouseActions->EditOnDblClickOnly) {
    // Pressing the current cell again switches from selecting to editing, while Shift below goes
    // the other way, so that a range can be extended.
    if (x == GetColEx() && y == GetRowEx() && !FOptions.Contains(goEditing) && x >= 0 && IsEditable(x, y)) {
      TGridOptions o = GetOptions();
      o.Include(goEditing);
      SetOptions(o);
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      ShowEditor();
      return;
    }
    if (Shift.Contains(ssShift) && FOptions.Contains(goEditing)) {
      TGridOptions o = GetOptions();
      o.Exclude(goEditing);
      SetOptions(o);
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      return;
    }
  }

  // The drop-down button of a fixed cell.
  if (x >= 0 && y >= 0 && (x < fc || y < fr) && FControlLook->FixedDropDownButton &&
      FHoverFixedX == x && FHoverFixedY == y) {
    const TRect r = CellRect(x, y);
    // The button is 14 pixels wide with column sizing on and 16 without it: with a right edge of
    // 200 it starts at 186 or 184. A press on it returns without the base handler, so it starts
    // neither a selection nor a sizing.
    const Integer w = FOptions.Contains(goColSizing) ? 14 : 16;
    if (X >= r.Right - w && X < r.Right) {
      FDropDownDown = true;
      if (CanShowFixedDropDown(x) && (FixedDropDownMenu || OnFixedDropDownClick)) {
        // While the menu is open the pointer leaves the grid, and the flag marks that this is
        // expected. Afterwards the flag takes whatever the handler asked for in keep.
        FNoMouseLeave = true;
        TPopupMenu* menu = FixedDropDownMenu;
        if (menu) menu->SetTag(x);
        bool keep = false;
        if (OnFixedDropDownClick) OnFixedDropDownClick(this, x, y, menu, keep);
        if (menu) {
          RepaintCell(x, y);
          const TPoint p = ClientToScreen(TPoint(r.Right - 16, r.Bottom));
          menu->Popup(p.X, p.Y);
          FHoverFixedX = FHoverFixedY = -1;
          RepaintCell(x, y);
        }
        FNoMouseLeave = keep;
      }
      return;
    }
  }

  if (FHoverFixedY == fr - 1 && FHoverFixedX >= 0 && FControlLook->GetFixedGradientDownTo() != clNone)
    RepaintCell(FHoverFixedX, FHoverFixedY);

  // The current cell can lie beyond the counts, for instance after rows were removed. It is moved
  // to the pressed cell before the base handler works with it.
  if ((GetColEx() >= GetColCountEx() || GetRowEx() >= GetRowCountEx()) && x >= 0 && y >= 0) {
    bool allow = true;
    DoCellChanging(x, y, allow);
    if (allow) FocusCell(x, y);
  }

  {
    auto start = SetForScope(FEditStart, true);
    TBaseGrid::MouseDown(Button, Shift, X, Y);
  }
  if (Shift.Contains(ssShift) && SelectionRectangle) Invalidate();

  if (x < 0 || y < 0) return;
  // Fixed cells: the filter edit and editing of headers.
  if (x < fc || y < FFixedRowsMin) {
    const TRect r = CellRect(x, y);
    const Integer rx = RemapCol(x);
    if (HasFilterEdit(rx, y)) {
      // The top left 16 by 16 pixels are the filter glyph, whose popup waits for the release. The
      // text part starts further in: for a cell from 100 to 200 the glyph covers 100 to 115 and
      // the edit opens from 123 to 195.
      if (X >= r.Left && X < r.Left + 16 && Y >= r.Top && Y < r.Top + 16) {
        FFltrPopPressCol = x;
      } else if (X > r.Left + 4 + 18 && X < r.Right - 4 && Y > r.Top + 4 && Y < r.Bottom - 4) {
        StartFixedEdit(x, y, true);
      }
      return;
    }
    // With sizing on, 4 pixels along the borders are kept free so that a sizing press does not
    // open the header's editor.
    auto inShrunk = [&] { return X > r.Left + 4 && X < r.Right - 4 && Y > r.Top + 4 && Y < r.Bottom - 4; };
    if (Button == mbLeft && FMouseActions->FixedRowsEdit == fceLeftClick && y < FFixedRowsMin &&
        (!FOptions.Contains(goColSizing) || inShrunk())) {
      StartFixedEdit(x, y, false);
      return;
    }
    if (Button == mbLeft && FMouseActions->FixedColsEdit == fceLeftClick && x < fc &&
        (!FOptions.Contains(goRowSizing) || inShrunk())) {
      StartFixedEdit(x, y, false);
      return;
    }
    if (Button == mbRight && ((FMouseActions->FixedRowsEdit == fceRightClick && y < fr) ||
                              (FMouseActions->FixedColsEdit == fceRightClick && x < fc))) {
      StartFixedEdit(x, y, false);
      return;
    }
  }

  // A synchronised grid follows the cell the press made current.
  if (FSyncGrid->GetGrid() && !IsUpdating()) {
    if (FSyncGrid->SelectionColumn) SetColEx(GetColEx());
    if (FSyncGrid->SelectionRow) SetRowEx(GetRowEx());
  }
}

// ---- double click ---------------------------------------------------------------------------

void TZorOdudazEviv::WMLButtonDblClk(TWMMouse& Message) {
  const Integer X = Message.XPos(), Y = Message.YPos();
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  if (FMouseActions->RangeSelectAndEdit && x >= 0 && y >= 0 && !HasStaticEdit(RemapCol(x), y)) FForceSel = true;
  if (x == -1) {
    if (FFixedRowAlways) {
      TBaseGrid::WMLButtonDblClk(Message);
      return;
    }
    // A double click right of the last column has no cell of its own. It is treated as one on that
    // column's header, so its border can be hit from outside as well.
    x = GetColCountEx() - 1;
    y = 0;
  }
  const Integer fc = GetFixedColsEx(), fr = GetFixedRowsEx();

  auto autoSize = [&](Integer c) {
    // The flag makes the next HeaderClickSort return without sorting, since the release of the
    // double click arrives there too.
    FDblClk = true;
    bool allow = true;
    if (OnColumnSize) OnColumnSize(this, c, allow);
    if (allow) {
      AutoSizeCol(c, 0);
      if (OnEndColumnSize) OnEndColumnSize(this, c);
    }
    FForceSel = false;
    TBaseGrid::WMLButtonDblClk(Message);
  };
  if (y >= 0 && y < fr && FOptions.Contains(goColSizing) && FMouseActions->AutoSizeColOnDblClick) {
    const TRect r = CellRect(x, y);
    const bool beyond = X >= r.Right;  // right of the last column
    // The left border of a header belongs to the column before it: with Left 300, a double click
    // at 302 in column 4 sizes column 3. Before the first normal column nothing is sized, but the
    // sort is still held back by the line below.
    if (!beyond && X - r.Left < 4 && x - 1 >= fc) {
      autoSize(x - 1);
      return;
    }
    if (!beyond && X - r.Left < 4) FDblClk = true;
    if ((beyond || r.Right - X < 4) && x >= fc) {
      autoSize(x);
      return;
    }
  }

  const Integer rx = x >= 0 ? RemapCol(x) : -1;
  if (x >= 0 && y >= 0) {
    if (HasButton(rx, y) && InRect(ButtonRect(x, y), X, Y)) return;
    if (HasExpand(rx, y) && InRect(ExpandRect(x, y), X, Y)) return;
  }

  TBaseGrid::WMLButtonDblClk(Message);
  // The cell is looked up again because the base handler may have scrolled the grid under the
  // pointer.
  Integer cx = -1, cy = -1;
  MouseToCell(X, Y, cx, cy);
  if (OnDblClickCell) OnDblClickCell(this, cy, cx);

  if (x >= 0 && y >= 0 && HasStaticEdit(rx, y) && !HasButton(rx, y)) return;

  if (x >= fc && y >= fr && x >= 0) {
    if (FMouseActions->EditOnDblClickOnly) {
      // RangeSelectAndEdit is held true while the cell is asked whether it can be edited and while
      // its editor opens; its own value comes back at the end of the block.
      auto force = SetForScope(FMouseActions->RangeSelectAndEdit, true);
      if (IsEditable(x, y)) {
        TGridOptions o = GetOptions();
        o.Include(goEditing);
        SetOptions(o);
        FOldCol = x;
        FOldRow = y;
        ShowEditor();
      }
    } else if (FMouseActions->RangeSelectAndEdit && IsEditable(x, y)) {
      TGridOptions o = GetOptions();
      o.Include(goEditing);
      SetOptions(o);
      const TRect r = CellRect(x, y);
      // The press is replayed at a point 4 pixels inside the cell, clear of its borders, with
      // editing now switched on.
      MouseDown(mbLeft, TShiftState{}, r.Left + 4, r.Top + 4);
    }
  }
  FForceSel = false;
  if (x >= 0 && y >= 0 &&
      ((y < fr && FMouseActions->FixedRowsEdit == fceDblClick) ||
       (x < fc && FMouseActions->FixedColsEdit == fceDblClick)))
    StartFixedEdit(x, y, false);
}

// ---- right button ----------------------------------------------------------------------------

void TZorOdudazEviv::WMRButtonDown(TWMMouse& Message) {
  // The base handler runs first, so the selection changes below have the last word.
  TBaseGrid::WMRButtonDown(Message);
  const Integer X = Message.XPos(), Y = Message.YPos();
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  const TShiftState SS = RightPressModifiers(Message.Keys());
  const Integer fc = GetFixedColsEx(), fr = GetFixedRowsEx();

  if (FMouseActions->SelectOnRightClick && FMouseActions->RowSelect && x >= 0 && x < fc && y >= fr) {
    if (OnMouseDown) OnMouseDown(this, mbLeft, SS, X, Y);
    SetRowEx(y);
    DoClickCell(y, fc);
    return;
  }
  if (FMouseActions->SelectOnRightClick && x >= fc && y >= fr) {
    if (FMouseActions->HotmailRowSelect && SS.Contains(ssShift)) {
      // The rows between the current and the pressed one are selected, whichever of them is higher
      // up.
      for (Integer r = std::min(GetRowEx(), y); r <= std::max(GetRowEx(), y); ++r) SetRowSelect(RemapRowInv(r), true);
      DoClickCell(y, fc);
      return;
    }
    // A cell is packed into one number with the row in the upper half: row 3, column 2 gives
    // 196610. MouseUp builds the same key. A right click on a cell already in the set leaves the
    // selection as it is.
    const bool inDisjunct = FSelectedCells->IndexOf((y << 16) | x) >= 0;
    if (!inDisjunct) {
      const Integer rx = RemapCol(x);
      if (!HasStaticEdit(rx, y)) {
        const bool keep = FNavigation->KeepHorizScroll;
        if (keep) BeginUpdate();
        if (OnRightClickCell) {
          FocusCell(x, y);
        } else {
          // Without a right-click handler a left click is replayed through both hooks, so the cell
          // becomes current with the same events as a real click.
          MouseDown(mbLeft, TShiftState{}, X, Y);
          MouseUp(mbLeft, TShiftState{}, X, Y);
        }
        if (keep) {
          SetLeftCol(FOldLeftCol);
          EndUpdate();
        }
      }
      const TGridRect sel = GetSelectionEx();
      const bool selected = x >= sel.Left && x <= sel.Right && y >= sel.Top && y <= sel.Bottom;
      if (!selected || FOptions.Contains(goRowSelect)) {
        const TPoint bc = DisplayBase(this, x, y);
        FocusCell(bc.X, bc.Y);
      } else {
        bool allow = true;
        if (OnSelectCell) OnSelectCell(this, x, y, allow);
      }
      if (FMouseActions->DisjunctRowSelect) {
        const Integer r = RemapRowInv(y);
        if (SS.Contains(ssCtrl) || FMouseActions->DisjunctRowSelectNoCtrl) {
          SetRowSelect(r, !GetRowSelect(r));
        } else if (!(GetRowSelectCount() > 1 && GetPopupMenu() && GetRowSelect(r))) {
          ClearRowSelect();
          SetRowSelect(r, true);
        }
      }
    }
  }
  if (OnRightClickCell) OnRightClickCell(this, y, x);
  if (GetURLShow() && URLEdit && x >= 0 && y >= 0 && ZezOdor::IsURL(GetCellEx(RemapCol(x), y))) {
    // A left press on such a cell follows the link, so the right button is the way into its
    // editor.
    FocusCell(x, y);
    ShowEditor();
  }
}

void TZorOdudazEviv::WMRButtonUp(TWMMouse& Message) {
  if ((FGridState == gsRowMoving || FGridState == gsColMoving) && EnhRowColMove) {
    Message.Result = 0;
    return;
  }
  TBaseGrid::WMRButtonUp(Message);
}

// A hook for descendants, called with the new selection of a select-all click.
void TZorOdudazEviv::UpdateSelectionRect(TGridRect&) {}

// ---- left release -----------------------------------------------------------------------------

void TZorOdudazEviv::WMLButtonUp(TWMMouse& Message) {
  // The release belonging to a refused press is swallowed once, so it cannot sort, click or select
  // by itself.
  if (FPressRefused) {
    FPressRefused = false;
    Message.Result = 1;
    return;
  }
  const Integer X = Message.XPos(), Y = Message.YPos();
  // Both flags are cleared before the base release runs; if they are set when it returns, a column
  // was moved or sized, and the click events and sorting at the end are skipped.
  ColMoveFlg = ColSizeFlg = false;
  FMouseDown = FMouseKeepDown = false;
  FMouseSelectMode = msNormal;
  const Integer fc = GetFixedColsEx(), fr = GetFixedRowsEx();

  if (FAnchorClick) {
    FAnchorClick = false;
    FMouseDownMove = false;
    Message.Result = 1;
    TBaseGrid::WMLButtonUp(Message);
    return;
  }

  if (FScrollStart) {
    EndTouchScroll(X, Y);
    return;
  }

  if (FCtrlDown) {
    FCtrlDown = false;
    RepaintCell(RemapColInv(FCtrlXY.X), FCtrlXY.Y);
  }

  FMouseDownMove = false;
  if (FLook == glListView) {
    InvalidateRow(0);
    if (fc > 0) InvalidateCol(0);
  }
  FMouseSelectStart = -1;
  if (!IsDesigning()) HideArrows(this);

  if (FSizingFixed) {
    FSizeFixed = FSizingFixed = false;
    DrawSizingLine(FSizeFixedX);
    if (FSizingFixedCol >= 0) {
      // The new width is the pointer position less the widths of the columns before: with a first
      // column of 20, releasing column 1 at X = 70 makes it 50 wide.
      Integer before = 0;
      for (Integer i = 0; i < FSizingFixedCol; ++i) before += GetColWidths(i);
      // Dragged left of the column's own start, the width stops at zero.
      Integer w = std::max(0, X - before);
      SetColWidths(FSizingFixedCol, w);
      if (OnEndColumnSize) OnEndColumnSize(this, FSizingFixedCol);
      // The handler may change the width through its argument; the column is written a second time
      // only when it did.
      Integer nw = w;
      if (OnUpdateColumnSize) OnUpdateColumnSize(this, FSizingFixedCol, nw);
      if (nw != w) SetColWidths(FSizingFixedCol, nw);
    }
    FSizingFixedCol = -1;
  }
  if (FSizingFixedR) {
    FSizeFixedR = FSizingFixedR = false;
    DrawSizingLineR(FSizeFixedY);
    if (FSizingFixedRow >= 0) {
      Integer before = 0;
      for (Integer i = 0; i < FSizingFixedRow; ++i) before += GetRowHeights(i);
      SetRowHeights(FSizingFixedRow, std::max(0, Y - before));
      if (OnEndRowSize) OnEndRowSize(this, FSizingFixedRow);
    }
    FSizingFixedRow = -1;
  }

  if (FFixedCellPushed) {
    FFixedCellPushed = false;
    DrawFixedCellEdge(this, FPushedFixedCell, BDR_RAISEDINNER);
    RepaintCell(FPushedCellButton.X, FPushedCellButton.Y);
  }

  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);

  if (FPushedCellButton.X != -1) {
    const TPoint pc = FPushedCellButton;
    const bool pushedFixed = pc.X < fc || pc.Y < fr;
    bool canEdit = FOptions.Contains(goEditing);
    if (x >= 0 && y >= 0 && !FControlLook->GetNoDisabledButtonLook()) canEdit = IsEditableInt(RemapCol(pc.X), pc.Y);
    const TPoint bc = DisplayBase(this, pc.X, pc.Y);
    const Integer brx = RemapCol(bc.X);
    const bool expand = HasExpand(brx, bc.Y);
    // A disabled cell normally ignores its button. Headers, expand signs and the settings that
    // hide the disabled look are let through.
    if (canEdit || FixedAsButtons || FControlLook->GetNoDisabledButtonLook() || expand || pushedFixed) {
      if (!IsNode(pc.Y)) PushButton(pc.X, pc.Y, false);
      if (x >= 0 && y >= 0) {
        // The release must lie on the button for the click to count. A fixed cell acts as a button
        // as a whole, so there any release over a cell is enough.
        if (HasButton(brx, bc.Y) &&
            (InRect(ButtonRect(bc.X, bc.Y), X, Y) || FixedAsButtons || pushedFixed))
          DoButtonClick(pc.X, pc.Y);
        if (expand && (InRect(ExpandRect(bc.X, bc.Y), X, Y) || (FixedAsButtons && pc.X < fc) || pc.Y < fr))
          DoExpandClick(pc.X, pc.Y, ToggleExpand(brx, pc.Y));
      }
    }
    FPushedCellButton = TPoint(-1, -1);
    SetMouseCapture(false);
  }

  if ((IsDesigning() || HintShowSizing) && FScrollHintShow && FScrollHintWnd) {
    ReleaseScrollHint();
  }

  // The cursor shows that a drag has really begun; the grid state alone is already set by a press
  // that never moved.
  const bool ismovingcolrow = (Screen->GetCursor() == crDrag || Screen->GetCursor() == crNoDrop) &&
                              (FGridState == gsRowMoving || FGridState == gsColMoving) && EnhRowColMove;

  if (!ismovingcolrow && x >= 0 && y >= 0) {
    const Integer rx = RemapCol(x);
    if ((HasButton(rx, y) && InRect(ButtonRect(x, y), X, Y)) || (HasExpand(rx, y) && InRect(ExpandRect(x, y), X, Y))) {
      // The call goes past the grid's own release to TCustomControl, and the return skips the
      // selection and sorting below, which a button click must not cause.
      TCustomControl::WMLButtonUp(Message);
      return;
    }
  }

  FIsSizing = y >= 0 && y < fr && x >= 0 && FOptions.Contains(goColSizing) && FGridState == gsColSizing;
  if (OnClick && FDoOnClick && !FIsSizing && x >= 0 && y >= 0 && (y < fr || x < fc)) OnClick(this);
  FDoOnClick = false;

  if (FGridState == gsSelecting) {
    // The base release ends the selecting itself; it runs below.
  }

  if (FSelectionClick) {
    // The press on the selection did not become a drag, so what the press held back is done now:
    // the selection shrinks to the released row or cell, or the row is toggled.
    FSelectionClick = false;
    if (x >= fc && y >= fr) {
      const bool ctrl = (Message.Keys() & MK_CONTROL) != 0;
      if (FMouseActions->DisjunctRowSelect && FDragDropSettings->OleDropSource) {
        if (ctrl || FMouseActions->DisjunctRowSelectNoCtrl) {
          SetRowSelect(RemapRowInv(y), !GetRowSelect(RemapRowInv(y)));
          if (OnMouseUp) OnMouseUp(this, mbLeft, TShiftState{ssCtrl}, X, Y);
          return;
        }
        ClearRowSelect();
      }
      if (FOptions.Contains(goRowSelect))
        SetSelectionEx(TGridRect{fc, y, GetColCountEx() - 1, y});
      else
        FocusCell(x, y);
    }
  }

  bool deselected = false;
  if (FMouseActions->DisjunctRowSelect && !(x == 0 && IsNode(y))) {
    const bool mod = (Message.Keys() & (MK_CONTROL | MK_SHIFT)) != 0;
    if (mod) FDisSelection = TGridRect{-1, -1, -1, -1};
    if (x >= 0 && y >= 0 && !IsFixed(x, y) && (x != 0 || !FMouseActions->HotmailRowSelect)) {
      FDisSelection = TGridRect{-1, -1, -1, -1};
      // The selected range is turned into selected rows first and the marked row taken out
      // afterwards. In the other order the range would select that row again.
      SelectToRowSelect(false);
    }
    if (y >= fr && y < GetRowCountEx() - FFixedFooters && FDeselectState) {
      SetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(y) : y, false);
      deselected = true;
    }
    if (FMouseActions->HotmailRowSelect) RepaintCell(0, 0);
    FDeselectState = false;
  }

  if (y >= fr && x > 0 && IsNode(y) && FGrouping->AutoSelectGroup && GetNodeState(y) == false) {
    // The span counts the node row itself: a node at row 4 with a span of 3 covers rows 4 to 6.
    // The range takes all three; with separate row selection just rows 5 and 6 are marked.
    const Integer span = GetNodeSpan(y);
    if (!FMouseActions->DisjunctRowSelect)
      SetSelectionEx(TGridRect{fc, y, GetColCountEx() - 1, y + span - 1});
    else
      for (Integer r = y + 1; r < y + span; ++r) SetRowSelect(RemapRowInv(r), true);
  }

  if (FMouseActions->DisjunctColSelect) {
    SelectToColSelect(false);
    if (x >= fc && x < GetColCountEx() - FFixedRightCols && FDeselectState) SetColSelect(x, false);
    FDeselectState = false;
  }

  bool WasMove = false;
  if (ismovingcolrow) {
    // A move is finished before the base release, and WasMove then keeps HeaderClickSort from
    // sorting on the drop.
    EndMouseMove(X, Y);
    WasMove = true;
  }

  TBaseGrid::WMLButtonUp(Message);

  if (x >= 0 && y >= 0 && (y < fr || x < fc) && !FIsSizing && OnFixedCellClick) OnFixedCellClick(this, x, y);
  if (deselected) FSelChange = false;
  if (FGridState == gsSelecting) FGridState = gsNormal;

  if (FMouseResize) {
    const TGridRect now = GetSelectionEx();
    if (OnSelectionResize) OnSelectionResize(this, FDropSelection, now);
    if (FNavigation->AllowSmartClipboard) {
      // The cells copied at the press are pasted into the enlarged selection, with FEditDisable
      // held true for the duration of the paste.
      auto noEdit = SetForScope(FEditDisable, true);
      PasteSelectionFromClipboard();
    }
    FMouseResize = false;
    if (OnSelectionResized) OnSelectionResized(this, FDropSelection, now);
  }

  if (ColMoveFlg || ColSizeFlg || x < 0 || y < 0) return;

  const Integer rx = RemapCol(x);
  if (HasCheckBox(rx, y) && OnCheckBoxMouseUp) {
    bool state = false;
    GetCheckBoxState(rx, RealRowIndex(y), state);
    OnCheckBoxMouseUp(this, rx, y, state);
  }
  if (IsRadio(rx, y) && OnRadioMouseUp) {
    Integer idx = -1;
    GetRadioIdx(rx, y, idx);
    OnRadioMouseUp(this, rx, y, idx);
  }
  if (rx < fc && y < fr && !FSortSettings->FixedCols) return;
  HeaderClickSort(x, y, X, Y, Message.Keys(), WasMove);
}

// Decides whether a header click sorts, updates the sort column and direction, and then runs one
// of the sorts. In index mode several columns take part through the index list; otherwise there is
// one sort column. Headers are named by display column x on the way in and by real column rx for
// the sort settings.
void TZorOdudazEviv::HeaderClickSort(Integer x, Integer y, Integer X, Integer Y, Integer Keys, bool WasMove) {
  if (FDblClk) {
    FDblClk = false;
    return;
  }
  const Integer fr = GetFixedRowsEx();
  const TRect r = CellRect(x, y);
  if (y < fr && FOptions.Contains(goColSizing) && (X - r.Left <= 3 || r.Right - X <= 3)) return;
  Integer cx = -1, cy = -1;
  // The cell of the press is looked up as well, since press and release must both lie in the sort
  // row.
  MouseToCell(Clickposx, Clickposy, cx, cy);
  const Integer rx = RemapCol(x);
  if (X >= r.Right - 16 && X < r.Right) {
    if (FControlLook->FixedDropDownButton && CanShowFixedDropDown(rx)) return;
    // The glyph strip of a column with a filter never sorts, whichever
    // header row holds the filter glyph.
    if (GetFilter(rx, false, false)) return;
  }
  if (!(FSortSettings->Row == y && FSortSettings->Row == cy && fr > 0 && !IsInCheckBox(rx, y, X, Y) &&
        FSortSettings->GetShow() && !WasMove && GetRowCountEx() > 2))
    return;
  bool doit = !IsIgnoredColumn(rx);
  DoCanSort(rx, doit);
  if (!doit) {
    RepaintCell(x, FSortSettings->Row);
    return;
  }

  HideInplaceEdit();
  // The row cross-reference must have one entry per row, so it is built anew when the counts
  // differ.
  if (FSortRowXRef->GetCount() != GetRowCountEx()) InitSortXRef();
  bool undo = false;
  // Merged cells are split before the rows change places and merged again after the sort, when
  // equal neighbours may be different ones.
  if (FSortSettings->AutoColumnMerge) UndoColumnMerge();
  const bool keep = FNavigation->KeepHorizScroll && FOptions.Contains(goRowSelect);
  const Integer left = GetLeftCol();
  auto timed = [&](auto&& sort) {
    if (keep) BeginUpdate();
    auto restore = ScopeExit([&] {
      if (keep) {
        SetLeftCol(left);
        EndUpdate();
      }
    });
    const DWORD start = GetTickCount();
    sort();
    // The unsigned difference stays right even when the tick counter wraps during the sort.
    SortTime = Integer(GetTickCount() - start);
  };
  const bool initAsc = FSortSettings->InitSortDirection == sdAscending;
  if (FSortSettings->IndexShow) {
    const bool key = FSortSettings->IndexSortKey == ikShift ? (Keys & MK_SHIFT) != 0 : (Keys & MK_CONTROL) != 0;
    TSortIndexList* idx = FSortIndexes.get();
    if (key) {
      // With the key held a new column joins the list and a known one changes direction. Without
      // it the only column in the list is toggled, and any other click starts a new list.
      if (idx->FindIndex(rx) < 0)
        idx->AddIndex(rx, initAsc);
      else
        idx->ToggleIndex(rx);
    } else if (idx->GetCount() == 1 && idx->FindIndex(rx) == 0) {
      idx->ToggleIndex(rx);
    } else {
      idx->Clear();
      idx->AddIndex(rx, initAsc);
    }
    timed([&] {
      if (HasNodes())
        QSortGroupIndexed();
      else
        QSortIndexed();
    });
    // The sort column is the first index's column; its direction stays in the list.
    FSortSettings->Column = idx->GetCount() > 0 ? (idx->GetInteger(0) & 0x7FFFFFFF) : -1;
  } else {
    if (FSortSettings->Column == rx) {
      const TSortDirection before = FSortSettings->Direction;
      FSortSettings->ToggleDirection();
      // With UndoSort the third click on a column removes the sort: with ascending as the first
      // direction, the clicks give ascending, descending, unsorted. Column then becomes -1, so the
      // next click starts again with the first direction.
      if (FSortSettings->UndoSort && before != FSortSettings->InitSortDirection) undo = true;
    } else {
      FSortSettings->Direction = FSortSettings->InitSortDirection;
      FSortSettings->Column = rx;
    }
    timed([&] {
      if (!HasNodes()) {
        if (undo) {
          QUnSort();
          FSortSettings->Column = -1;
        } else {
          QSort();
        }
      } else {
        QSortGroup();
      }
    });
  }
  if (FSortSettings->AutoColumnMerge) ApplyColumnMerge();
  if (FNumCellControls > 0) CellControlsUpdate(false);
  DoClickSort(FSortSettings->Column);
  Invalidate();
}

// ---- the release hook ----------------------------------------------------------------------

void TZorOdudazEviv::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (IsDesigning()) {
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    HandleDesignChoice(X, Y);
    return;
  }
  bool DoSelChange = false;
  Integer x = -1, y = -1;
  MouseToCell(X, Y, x, y);
  const Integer fc = GetFixedColsEx(), fr = GetFixedRowsEx();
  // The selection differs from the one before the press, so a change is reported. For the right
  // button this holds only when right clicks select and the release is on a normal cell.
  if (!(GetSelectionEx() == FOrigSelection)) {
    if (Button == mbLeft) DoSelChange = true;
    if (Button == mbRight && FMouseActions->SelectOnRightClick && x >= fc && y >= fr) DoSelChange = true;
  }
  const TGridRect XSelection = GetSelectionEx();
  const Integer rx = x >= 0 ? RemapCol(x) : -1;
  const bool isSizing = FGridState == gsColSizing;

  if (x >= 0 && y >= 0 && HasFilterEdit(rx, y) && !isSizing) {
    const TRect r = CellRect(x, y);
    if (X >= r.Left && X < r.Left + 16 && Y >= r.Top && Y < r.Top + 16 && FFltrPopPressCol == x && FFltrPopup) {
      FFltrPopup->SetTag(rx);
      TStringList* names = GetFilterEdit()->GetTypeNames();
      // Captions are filled for as many items as both lists have, so lists of different length do
      // no harm.
      for (Integer i = 0; i < FFltrPopup->GetItems()->GetCount() && i < names->GetCount(); ++i)
        FFltrPopup->GetItems()->GetItems(i)->SetCaption(names->Get(i));
      const TPoint p = ClientToScreen(TPoint(r.Left, r.Bottom));
      FFltrPopup->Popup(p.X, p.Y);
      return;
    }
  }

  bool opened = false;
  // Testing against FFilterCol makes a second click on the same button close its list through the
  // code below instead of opening it again.
  if (x >= 0 && y == FFilterDropDownRow && rx != FFilterCol && !isSizing) {
    const TRect r = CellRect(x, y);
    if (X > r.Right - 16 && X < r.Right - 3 && Y < r.Top + 19 && GetFilter(rx, false, false)) {
      FFilterCol = rx;
      ShowFilterDropDownInt(x, y);
      opened = true;
    }
  }
  if (!opened) {
    const bool listShown = (FDropList && FDropList->GetVisible()) || (FDropCheckList && FDropCheckList->GetVisible());
    if (listShown) {
      if (FDropList) FDropList->SetVisible(false);
      if (FDropCheckList) FDropCheckList->SetVisible(false);
      DoFilterClose(FFilterCol);
      FFilterCol = -1;
    }
  }

  FDropDownDown = false;
  if ((FGridState == gsColSizing && X > GetWidth()) || (FGridState == gsRowSizing && Y > GetHeight())) {
    // A sizing let go outside the grid is cancelled here, without the base release that would
    // apply it.
    ResetSizeState();
    return;
  }

  if (FMouseActions->DisjunctCellSelect && Button == mbLeft && x >= 0 && y >= 0) {
    const TPoint b = DisplayBase(this, x, y);
    if (IsFixed(b.X, b.Y)) {
      if (!Shift.Contains(ssCtrl) && x >= fc && y >= fr) {
        FSelectedCells->Clear();
        DoSelChange = true;
        Invalidate();
      }
    } else {
      bool can = true;
      if (OnSelectCell) OnSelectCell(this, b.X, b.Y, can);
      if (!can) return;
      const Integer key = (b.Y << 16) | b.X;
      if (Shift.Contains(ssShift)) {
        FSelectedCells->Add((y << 16) | x);
      } else if (Shift.Contains(ssCtrl)) {
        const Integer i = FSelectedCells->IndexOf(key);
        if (i >= 0)
          FSelectedCells->Delete(i);
        else
          FSelectedCells->Add(key);
      } else {
        Invalidate();
        FSelectedCells->Clear();
        FSelectedCells->Add(key);
      }
      DoSelChange = true;
      const TGridRect sel = GetSelectionEx();
      if (!(sel.Left == sel.Right && sel.Top == sel.Bottom)) {
        for (Integer r = sel.Top; r <= sel.Bottom; ++r)
          for (Integer c = sel.Left; c <= sel.Right; ++c) {
            const Integer k = (r << 16) | c;
            // The pressed cell is left out because its own add or remove was settled above; adding
            // it here would undo a Ctrl click that had just removed it.
            if (!(c == b.X && r == b.Y) && FSelectedCells->IndexOf(k) < 0) FSelectedCells->Add(k);
          }
      }
      Invalidate();
    }
  }

  if (DoSelChange)
    SelectionChanged(XSelection.Left, XSelection.Top, XSelection.Right, XSelection.Bottom);
  if (Button == mbRight && FGridState == gsColMoving) return;
  TBaseGrid::MouseUp(Button, Shift, X, Y);
  if (FHoverFixedY == fr - 1 && FHoverFixedX >= 0 && FControlLook->GetFixedGradientDownTo() != clNone)
    RepaintCell(FHoverFixedX, FHoverFixedY);
  const TGridRect now = GetSelectionEx();
  // The base release can change the selection once more. Comparing with the copy taken earlier
  // reports just that further change.
  if (!(now == XSelection)) SelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
}
