// Grids: the current cell, the selection, keys and the wheel.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- Selection and the current cell --------------------------------------

TGridRect TCustomGrid::GetSelection() const { return GridRect(FCurrent, FAnchor); }

void TCustomGrid::SetSelection(const TGridRect& v) {
  const TGridRect oldSel = GetSelection();
  const TGridCoord oldCur = FCurrent;
  if (v == TGridRect{FColCount, FRowCount, FColCount, FRowCount}) {
    // Parked: no cell is current, so none is edited (and focus coming back
    // from the editor finds no cell to reopen it on).
    FCurrent = FAnchor = {FColCount, FRowCount};
    HideEdit();
    SelectionMoved(oldSel);
    return;
  }
  CheckCoord(v.Left, v.Top);
  CheckCoord(v.Right, v.Bottom);
  FAnchor = v.TopLeft();
  FCurrent = v.BottomRight();
  if (FOptions.Contains(goRowSelect)) {
    FAnchor.X = FColCount - 1;
    FCurrent.X = std::min(FFixedCols, FColCount - 1);
  }
  SelectionMoved(oldSel);
  // The editor does not stay on a cell that is no longer current.
  if (!(FCurrent == oldCur)) {
    if (!FOptions.Contains(goAlwaysShowEditor))
      HideEditor();
    else if (FEditorMode)
      UpdateEdit();
  }
}

bool TCustomGrid::UnparkForInput() {
  if (!SelectionParked()) return false;
  FocusCell(FFixedCols, FFixedRows, true);
  return true;
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel) {
  if (!HandleAllocated()) return;
  InvalidateGridRect(OldSel);
  InvalidateGridRect(GetSelection());
}

bool TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  CheckCoord(ACol, ARow);
  if (!SelectCell(ACol, ARow)) return false;
  const TGridRect oldSel = GetSelection();
  const TGridCoord oldCur = FCurrent;
  FCurrent = {ACol, ARow};
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
  if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  }
  if (FOptions.Contains(goRowSelect)) FCurrent.X = std::min(FFixedCols, FColCount - 1);
  if (Show) ClampInView(FCurrent);
  SelectionMoved(oldSel);
  InvalidateCell(oldCur.X, oldCur.Y);
  InvalidateCell(FCurrent.X, FCurrent.Y);
  if (FOptions.Contains(goAlwaysShowEditor) && FEditorMode) UpdateEdit();
  return true;
}

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  if (!MoveCurrent(ACol, ARow, MoveAnchor, true)) return;
  UpdateEdit();
  Click();
}

// From a parked selection the other coordinate is the first normal one.
void TCustomGrid::SetCol(Integer v) {
  if (SelectionParked())
    FocusCell(v, FFixedRows, true);
  else if (v != FCurrent.X)
    FocusCell(v, FCurrent.Y, true);
}

void TCustomGrid::SetRow(Integer v) {
  if (SelectionParked())
    FocusCell(FFixedCols, v, true);
  else if (v != FCurrent.Y)
    FocusCell(FCurrent.X, v, true);
}

void TCustomGrid::MoveAnchor(const TGridCoord& NewAnchor) {
  if (!FOptions.Contains(goRangeSelect)) {
    MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
    return;
  }
  CheckCoord(NewAnchor.X, NewAnchor.Y);
  TGridRect oldSel = GetSelection();
  FAnchor = NewAnchor;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  ClampInView(NewAnchor);
  SelectionMoved(oldSel);
}

// ---- Keyboard ---------------------------------------------------------------

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (!CanGridAcceptKey(Key, Shift)) {
    Key = 0;
    return;
  }
  const bool rowSelect = FOptions.Contains(goRowSelect);
  const bool ctrl = Shift.Contains(ssCtrl);
  const Integer page = std::max(1, GetVisibleRowCount());
  TGridCoord cur = FCurrent, tl = FTopLeft;
  bool moveAnchor = !(Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect));
  bool handled = true;
  switch (Key) {
    case VK_UP: --cur.Y; break;
    case VK_DOWN: ++cur.Y; break;
    case VK_LEFT:
      if (rowSelect) --tl.X; else --cur.X;
      break;
    case VK_RIGHT:
      if (rowSelect) ++tl.X; else ++cur.X;
      break;
    case VK_NEXT:
      if (ctrl) {
        cur.Y = FTopLeft.Y + page - 1;
      } else {
        cur.Y += page;
        tl.Y += page;
      }
      break;
    case VK_PRIOR:
      if (ctrl) {
        cur.Y = FTopLeft.Y;
      } else {
        cur.Y -= page;
        tl.Y -= page;
      }
      break;
    case VK_HOME:
      if (ctrl) cur.Y = FFixedRows;
      if (rowSelect) tl.X = FFixedCols; else cur.X = FFixedCols;
      break;
    case VK_END:
      if (ctrl) cur.Y = FRowCount - 1;
      if (rowSelect) tl.X = FColCount - 1; else cur.X = FColCount - 1;
      break;
    case VK_TAB:
      if (!FOptions.Contains(goTabs) || Shift.Contains(ssAlt)) {
        handled = false;
        break;
      }
      moveAnchor = true;
      if (Shift.Contains(ssShift)) {
        if (rowSelect || --cur.X < FFixedCols) {
          cur.X = FColCount - 1;
          if (--cur.Y < FFixedRows) cur.Y = FRowCount - 1;
        }
      } else {
        if (rowSelect || ++cur.X >= FColCount) {
          cur.X = FFixedCols;
          if (++cur.Y >= FRowCount) cur.Y = FFixedRows;
        }
      }
      break;
    case VK_F2:
      SetEditorMode(true);
      handled = false;
      break;
    default:
      handled = false;
  }
  if (!handled) return;
  // From a parked selection a move lands on the first normal cell.
  if (UnparkForInput()) return;
  const TGridCoord maxTL = CalcMaxTopLeft();
  tl.X = std::clamp(tl.X, std::min(FFixedCols, FColCount - 1), std::max(maxTL.X, std::min(FFixedCols, FColCount - 1)));
  tl.Y = std::clamp(tl.Y, std::min(FFixedRows, FRowCount - 1), std::max(maxTL.Y, std::min(FFixedRows, FRowCount - 1)));
  if (tl.X != FTopLeft.X || tl.Y != FTopLeft.Y) MoveTopLeft(tl.X, tl.Y);
  cur.X = std::clamp(cur.X, std::min(FFixedCols, FColCount - 1), FColCount - 1);
  cur.Y = std::clamp(cur.Y, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
  if (rowSelect) cur.X = FCurrent.X;
  if (cur.X != FCurrent.X || cur.Y != FCurrent.Y) FocusCell(cur.X, cur.Y, moveAnchor);
}

void TCustomGrid::KeyPress(wchar_t& Key) {
  TCustomControl::KeyPress(Key);
  if (!FOptions.Contains(goAlwaysShowEditor) && Key == L'\r') {
    if (FEditorMode)
      HideEditor();
    else
      ShowEditor();
    Key = 0;
  }
}

void TCustomGrid::WMChar(TWMChar& Message) {
  const wchar_t ch = Message.CharCode();
  if (FOptions.Contains(goEditing) && (ch == 8 || ch >= 32)) {
    ShowEditorChar(ch);
    return;
  }
  TCustomControl::WMChar(Message);
}

void TCustomGrid::WMGetDlgCode(TWMGetDlgCode& Message) {
  Message.Result = DLGC_WANTARROWS;
  if (FOptions.Contains(goRowSelect)) return;
  if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
  if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos) || UnparkForInput()) return true;
  if (FCurrent.Y < FRowCount - 1) SetRow(FCurrent.Y + 1);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos) || UnparkForInput()) return true;
  if (FCurrent.Y > FFixedRows) SetRow(FCurrent.Y - 1);
  return true;
}
