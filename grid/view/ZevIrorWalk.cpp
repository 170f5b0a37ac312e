// Cell walking and the Tab key: the routines that find the next cell for the
// arrow keys, Home and End, advancing after Enter and Tab, the Tab move, and
// the row appended at the end.
#include <algorithm>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

// Without fixed columns, a grid that has nodes still counts one, so TabEdit treats column 0 as its
// left border: 0 with nodes gives 1, while 2 stays 2.
Integer TZorOdudazEviv::FixedColsVis() {
  const Integer fc = GetFixedColsEx();
  return fc == 0 && HasNodes() ? 1 : fc;
}

// IsHiddenColumn is asked with indexes that count hidden columns too, hence the FNumHidden in
// last. With 8 shown columns, 2 hidden and FFixedRightCols 2, it tests 9 and 8.
Integer TZorOdudazEviv::NumFixedRightVis() {
  if (FNumHidden == 0) return FFixedRightCols;
  const Integer last = GetColCountEx() + FNumHidden - 1;
  Integer n = 0;
  for (Integer i = 0; i < FFixedRightCols; ++i)
    if (!IsHiddenColumn(last - i)) ++n;
  return n;
}

// ACol is a displayed index, so it goes through RemapCol for IsEditable. The handler runs last and
// can overrule either answer. The searches below call this for each cell they probe, so
// OnSelectCell also fires for cells that never become current.
bool TZorOdudazEviv::CanVisitCell(Integer ACol, Integer ARow) {
  bool can = GetOptions().Contains(goEditing) ? IsEditable(RemapCol(ACol), ARow) : !IsFixed(ACol, ARow);
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

// Returns -1 when the row has no cell to visit; callers must test for it before moving.
Integer TZorOdudazEviv::FirstCellInRow(Integer ARow) {
  for (Integer c = 0; c < GetColCountEx(); ++c)
    if (CanVisitCell(c, ARow)) return c;
  return -1;
}

Integer TZorOdudazEviv::LastCellInRow(Integer ARow) {
  for (Integer c = GetColCountEx() - 1; c >= 0; --c)
    if (CanVisitCell(c, ARow)) return c;
  return -1;
}

// Keeps ACol, or the far end of its merged block, if that has a width; otherwise it goes on in the
// direction of travel to the next column that has one. With columns 3 and 4 at width 0 and the
// current column 2, NextCol(3) gives 5. When the search runs out, the clamped ACol comes back.
Integer TZorOdudazEviv::NextCol(Integer ACol) {
  const Integer cols = GetColCountEx(), fixed = GetFixedColsEx();
  if (cols <= fixed) return ACol;
  ACol = std::clamp(ACol, fixed, cols - 1);
  // The direction comes from the current column, not from a parameter. An ACol equal to the
  // current column counts as backward.
  const bool forward = GetColEx() < ACol;
  const Integer span = CellSpan(RemapCol(ACol), GetRowEx()).X;
  Integer c = forward ? ACol + span : ACol - span;
  const Integer bound = cols - FFixedRightCols;
  if (forward) {
    while (c < bound && GetColWidths(c) == 0) ++c;
    if (c >= bound) return ACol;
  } else {
    while (c >= fixed && c < cols && GetColWidths(c) == 0) --c;
    if (c < fixed) return ACol;
  }
  return std::clamp(c, 0, cols - 1);
}

// The same search as NextCol, over row heights, with the footers as the lower bound.
Integer TZorOdudazEviv::NextRow(Integer ARow) {
  const Integer rows = GetRowCountEx(), fixed = GetFixedRowsEx();
  if (rows <= fixed) return ARow;
  ARow = std::clamp(ARow, fixed, rows - 1);
  const bool forward = GetRowEx() < ARow;
  const Integer span = CellSpan(GetRealCol(), ARow).Y;
  Integer r = forward ? ARow + span : ARow - span;
  const Integer bound = rows - FFixedFooters;
  if (forward) {
    while (r < bound && GetRowHeights(r) == 0) ++r;
    if (r >= bound) return ARow;
  } else {
    while (r >= fixed && r < rows && GetRowHeights(r) == 0) --r;
    if (r < fixed) return ARow;
  }
  return std::clamp(r, 0, rows - 1);
}

Integer TZorOdudazEviv::FirstVisCol() {
  const Integer fixed = GetFixedColsEx();
  if (fixed >= GetColCountEx() || GetColWidths(fixed) > 0) return fixed;
  // The move has to come first: NextCol compares with the current column, and only with that on
  // fixed does fixed + 1 count as forward. Asking for the first visible column can therefore
  // change the current cell.
  MoveColRow(fixed, GetRowEx(), true, false);
  return NextCol(fixed + 1);
}

Integer TZorOdudazEviv::LastVisCol() {
  const Integer last = GetColCountEx() - 1 - FFixedRightCols;
  if (last < 0 || GetColWidths(last) > 0) return last;
  // Here the move puts the current column to the right of last - 1, so NextCol searches backward.
  MoveColRow(last, GetRowEx(), true, false);
  return NextCol(last - 1);
}

Integer TZorOdudazEviv::FirstVisRow() {
  const Integer fixed = GetFixedRowsEx();
  if (fixed >= GetRowCountEx() || GetRowHeights(fixed) > 0) return fixed;
  MoveColRow(GetColEx(), fixed, true, false);
  return NextRow(fixed + 1);
}

Integer TZorOdudazEviv::LastVisRow() {
  const Integer last = GetRowCountEx() - 1 - FFixedFooters;
  if (last < 0 || GetRowHeights(last) > 0) return last;
  MoveColRow(GetColEx(), last, true, false);
  return NextRow(last - 1);
}

// Only looks for the cell and does not move to it. In a normal area of columns 1 to 3 and rows 1
// to 2, a left-to-right walk from (3, 1) tries (1, 2) next, and from (3, 2) it gives (-1, -1).
TPoint TZorOdudazEviv::NextVisitableCell(Integer ACol, Integer ARow) {
  const Integer c0 = GetFixedColsEx(), r0 = GetFixedRowsEx();
  const Integer c1 = GetColCountEx() - 1 - FFixedRightCols, r1 = GetRowCountEx() - 1 - FFixedFooters;
  if (c1 < c0 || r1 < r0) return TPoint(-1, -1);
  // The walk stays in the normal area, also from a start outside it.
  ACol = std::clamp(ACol, c0, c1);
  ARow = std::clamp(ARow, r0, r1);
  const TAdvanceDirection dir = FNavigation->AdvanceDirection;
  const bool vertical = dir == adTopBottom || dir == adTopBottomInCol;
  // An upper limit on the steps: no walk needs more than one visit to each cell.
  const Integer cells = (c1 - c0 + 1) * (r1 - r0 + 1);
  for (Integer n = 0; n < cells; ++n) {
    // The bottom right cell ends the walk in either direction, without wrapping. This also keeps
    // the increments below within c1 and r1.
    if (ACol == c1 && ARow == r1) break;
    if (vertical) {
      if (ARow < r1) {
        ++ARow;
      } else {
        if (dir == adTopBottomInCol) break;
        ARow = r0;
        ++ACol;
      }
    } else {
      if (ACol < c1) {
        ++ACol;
      } else {
        if (dir == adLeftRightInRow) break;
        ACol = c0;
        ++ARow;
      }
    }
    if (CanVisitCell(ACol, ARow)) return TPoint(ACol, ARow);
  }
  return TPoint(-1, -1);
}

bool TZorOdudazEviv::IsOnLastRow() {
  const Integer row = GetRowEx();
  return row == GetRowCountEx() - 1 - FFixedFooters || (FFloatingFooter->GetVisible() && row == GetRowCountEx() - 2);
}

void TZorOdudazEviv::AppendOnArrowDown(Word Key) {
  if (Key == VK_DOWN && FNavigation->AppendOnArrowDown && IsOnLastRow()) AppendLastRow();
}

void TZorOdudazEviv::AppendLastRow() {
  bool allow = true;
  if (OnCanAddRow) OnCanAddRow(this, allow);
  if (!allow) return;
  const bool footer = FFloatingFooter->GetVisible();
  if (footer) {
    // The footer stays the last row: its strings move down with it.
    const Integer last = GetRowCountEx() - 1;
    // Hidden columns are included, so their footer strings move as well.
    const Integer all = GetColCountEx() + FNumHidden;
    std::vector<UnicodeString> kept;
    // The strings are copied before the row count changes, because the old footer row is cleared
    // afterwards. Going from 5 rows to 6, row 4 is emptied for the new data and row 5 receives the
    // copies.
    for (Integer c = 0; c < all; ++c) kept.push_back(GetGridCell(c, last));
    SetRowCountEx(GetRowCountEx() + 1);
    ClearRows(GetRowCountEx() - 2, 1);
    for (Integer c = 0; c < all; ++c) SetGridCell(c, GetRowCountEx() - 1, kept[size_t(c)]);
  } else {
    SetRowCountEx(GetRowCountEx() + 1);
    ClearRows(GetRowCountEx() - 1, 1);
  }
  if (footer || FFixedFooters > 0) MoveColRow(GetColEx(), std::min(GetRowEx() + 1, GetRowCountEx() - 1), true, true);
  if (footer) CalcFooter(-1);
  if (OnAutoAddRow) OnAutoAddRow(this, GetRowCountEx() - FFixedFooters - 1);
}

// Changes only the row; TabEdit picks the column afterwards from the new GetRowEx().
void TZorOdudazEviv::TabToNextRowAtEnd() { SetRowEx(TStringGrid::GetFixedRows()); }
bool TZorOdudazEviv::CanTabToNextRow() { return true; }

namespace {
// Moves the current cell through the selection path (SelectCell decides).
void GoTo(TZorOdudazEviv* g, Integer c, Integer r) {
  // Clamping lets callers pass a target just outside the grid.
  c = std::clamp(c, 0, g->GetColCountEx() - 1);
  r = std::clamp(r, 0, g->GetRowCountEx() - 1);
  if (c != g->GetColEx() || r != g->GetRowEx()) g->MoveColRow(c, r, true, true);
}
// The single cell as the selection (which makes it current).
void SelectSingle(TZorOdudazEviv* g, Integer c, Integer r) { g->SetSelectionEx(TGridRect{c, r, c, r}); }
}  // namespace

// Returns false only when the end of the grid was reached and Tab was posted on to the parent. It
// calls itself to step over cells where the cursor should not stop.
bool TZorOdudazEviv::TabEdit(bool Backward) {
  // The recursion that skips cells ends after one pass over the grid.
  static thread_local Integer depth = 0;
  const Integer limit = GetColCountEx() * GetRowCountEx() + 2;
  if (depth > limit) return true;
  ++depth;
  auto leave = ScopeExit([] { --depth; });

  bool result = true, flg = false;
  if (FNavigation->AlwaysEdit) HideInplaceEdit();
  // Only the outermost call raises the key event, so a handler sees one Tab however many cells are
  // skipped. A handler that changes the key stops the move.
  if (depth == 1) {
    Word key = VK_TAB;
    TShiftState ss;
    if (Backward) ss.Include(ssShift);
    FireKeyDown(key, ss);
    if (key != VK_TAB) return true;
  }
  // FLastTabCol and FLastTabRow hold the cell the running Tab started from. A nested call that
  // finds itself still there returns at once, which stops a Tab that cannot get away.
  if (GetColEx() == FLastTabCol && GetRowEx() == FLastTabRow) return result;
  Integer col = GetColEx(), row = GetRowEx();
  const Integer cols = GetColCountEx(), rows = GetRowCountEx();
  if (col < 0 || col >= cols || row < 0 || row >= rows) return result;
  FLastTabCol = col;
  FLastTabRow = row;
  const Integer fixedRows = GetFixedRowsEx(), fcv = FixedColsVis(), nfr = NumFixedRightVis();
  const Integer lastNormalRow = rows - 1 - FFixedFooters;
  const bool leftRight = FNavigation->TabAdvanceDirection == adLeftRight;

  if (Backward) {
    if (!leftRight) {
      if (row > fixedRows) {
        GoTo(this, col, row - 1);
      } else {
        // From the top row, go to the bottom of the previous column, or of the last normal one
        // when already leftmost: 6 columns with 1 fixed on the right give column 4.
        GoTo(this, col > fcv ? col - 1 : cols - 1 - nfr, lastNormalRow);
      }
    } else if (col > fcv) {
      Integer i = 1;
      while (col - i >= fcv && !(CanVisitCell(col - i, row) && IsBaseCell(RemapCol(col - i), row))) ++i;
      if (col - i >= fcv) {
        GoTo(this, col - i, row);
      } else if (row > fixedRows) {
        const Integer fc = LastCellInRow(row - 1);
        if (fc >= 0) SelectSingle(this, fc, row - 1);
      } else {
        const Integer fc = LastCellInRow(lastNormalRow);
        if (fc >= 0) SelectSingle(this, fc, lastNormalRow);
        ScrollInView(GetColEx(), GetRowEx(), spMiddle);
      }
      // The row change above may land on a covered part of a merged block. BaseCell works with
      // real columns, so DisplColIndex converts its answer back for GoTo.
      if (!IsBaseCell(GetRealCol(), GetRowEx())) {
        const TPoint b = BaseCell(GetRealCol(), GetRowEx());
        GoTo(this, DisplColIndex(b.X), b.Y);
      }
    } else {
      Integer i = 1;
      while (cols - nfr - i >= GetFixedColsEx() && !CanVisitCell(cols - nfr - i, row)) ++i;
      GoTo(this, cols - nfr - i, row > fixedRows ? row - 1 : lastNormalRow);
    }
  } else {
    // The span counts the extra cells of a block and is 0 for a single cell. A block at column 2
    // with X = 1 therefore continues at column 4.
    const TPoint span = CellSpan(RemapCol(col), row);
    if (!leftRight) {
      if (row + span.Y + 1 < rows - FFixedFooters) {
        GoTo(this, col, row + span.Y + 1);
      } else {
        // The row must change first, since both moves below read GetRowEx().
        TabToNextRowAtEnd();
        if (col < cols - nfr - 1) {
          GoTo(this, col + 1, GetRowEx());
        } else {
          GoTo(this, fcv, GetRowEx());
          if (GetParent() && FNavigation->TabToNextAtEnd) {
            // Posting queues the key, so the parent handles it after this call has returned.
            PostMessageW(GetParent()->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
            result = false;
          }
        }
      }
    } else if (col + span.X + 1 < cols - nfr) {
      Integer i = 1;
      while (col + span.X + i < cols - nfr && !CanVisitCell(col + span.X + i, row)) ++i;
      if (col + span.X + i >= cols - nfr) {
        // No cell left in this row.
        auto force = SetForScope(FForceSel, true);
        if (row < lastNormalRow) {
          // fc may be -1, and the handlers receive it like that; the move then falls back to the
          // first column after the fixed ones. All three handlers share allow.
          const Integer fc = FirstCellInRow(row + 1);
          bool allow = true;
          if (OnRowChanging) OnRowChanging(this, row, row + 1, allow);
          if (OnCellChanging) OnCellChanging(this, row, col, row + 1, fc, allow);
          if (OnColChanging) OnColChanging(this, col, fc, allow);
          if (allow && CanTabToNextRow()) GoTo(this, fc >= 0 ? fc : GetFixedColsEx(), row + 1);
        } else {
          const Integer fc = FirstCellInRow(fixedRows);
          if (fc >= 0) SelectSingle(this, fc, fixedRows);
          if (GetParent() && FNavigation->TabToNextAtEnd) {
            PostMessageW(GetParent()->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
            result = false;
          }
        }
      } else {
        GoTo(this, col + span.X + i, row);
      }
      if (result && !IsBaseCell(GetRealCol(), GetRowEx())) {
        TabEdit(Backward);
        // The nested call has already done the closing steps, so flg keeps this one from repeating
        // the skip and the editor start.
        flg = true;
      }
    } else if (row + span.Y >= rows - FFixedFooters - 1) {
      // The last column of the last normal row, or a block reaching down to
      // it: the grid's last cell either way, so Tab wraps (or appends) from
      // it rather than looking for a next row that the block covers.
      if (FNavigation->TabToNextAtEnd || !FNavigation->AdvanceInsert) {
        TabToNextRowAtEnd();
      } else {
        bool allow = true;
        QueryAddRow(allow);
        if (allow) {
          if (FFloatingFooter->GetVisible()) {
            // Inserting at the last index puts the new row above the footer: with 6 rows it
            // becomes row 5, which is the new count of 7 minus 2.
            InsertRows(GetRowCountEx() - 1, 1, true);
            GoTo(this, GetColEx(), GetRowCountEx() - 2);
          } else {
            SetRowCountEx(GetRowCountEx() + 1);
            GoTo(this, GetColEx(), GetRowCountEx() - 1);
          }
          if (OnAutoAddRow) OnAutoAddRow(this, GetRowCountEx() - FFixedFooters - 1);
        } else {
          TabToNextRowAtEnd();
        }
      }
      const Integer fc = FirstCellInRow(GetRowEx());
      if (fc >= 0) GoTo(this, fc, GetRowEx());
      if (GetParent() && FNavigation->TabToNextAtEnd) {
        PostMessageW(GetParent()->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
        result = false;
      }
    } else {
      // The target must be visitable and the base cell of its block, or Tab would stop inside a
      // merged cell.
      Integer i = fcv;
      while (i < cols && !(IsBaseCell(RemapCol(i), row + 1) && CanVisitCell(i, row + 1))) ++i;
      if (i >= cols) {
        Integer j = row + 2;
        while (j < rows && FirstCellInRow(j) == -1) ++j;
        if (j >= rows) {
          // No further row has a cell to visit. Going to the final cell and tabbing again from
          // there lets the end-of-grid branch handle the wrap or the append.
          GoTo(this, cols - 1, rows - 1);
          TabEdit(Backward);
          flg = true;
        } else {
          GoTo(this, FirstCellInRow(j), j);
        }
      } else {
        bool allow = true;
        if (OnRowChanging) OnRowChanging(this, row, row + 1, allow);
        if (OnCellChanging) OnCellChanging(this, row, col, row + 1, i, allow);
        if (OnColChanging) OnColChanging(this, col, i, allow);
        if (allow && CanTabToNextRow()) {
          auto force = SetForScope(FForceSel, true);
          GoTo(this, i, row + 1);
        }
      }
    }
  }

  // A Tab that reached the grid while an editor held a value validation
  // refused moved nothing: the value stays in its editor, which keeps the
  // keys (a click on the cell would take them and end the edit a second
  // time).
  if (EditMode && GetColEx() == col && GetRowEx() == row) {
    // Without this reset, the next Tab from the same cell would stop at the start test.
    FLastTabCol = FLastTabRow = -1;
    return result;
  }

  // After the move.
  if (result && GetOptions().Contains(goEditing) && !IsEditable(GetRealCol(), GetRowEx()) && !flg &&
      !(GetColEx() == FLastTabCol && GetRowEx() == FLastTabRow)) {
    // Cleared so that the nested call records its own start cell. The condition above excludes a
    // Tab that did not move, which would otherwise repeat from the same cell.
    FLastTabCol = FLastTabRow = -1;
    TabEdit(Backward);
    flg = true;
  }
  if (!flg && FNavigation->AdvanceAutoEdit && !HasStaticEdit(GetRealCol(), GetRowEx()) &&
      GetOptions().Contains(goEditing))
    ForceMouseOnCell(GetColEx(), GetRowEx());
  if (FLastTabCol >= 0 && FLastTabRow >= 0 && IsMergedCell(RemapCol(FLastTabCol), FLastTabRow))
    RepaintCell(FLastTabCol, FLastTabRow);
  // Cleared only after the repaint, which still needs the start cell.
  FLastTabCol = FLastTabRow = -1;
  if (FNavigation->AlwaysEdit && CanFocus()) SetFocus();
  if (FMouseActions->DisjunctRowSelect) {
    ClearRowSelectInt();
    SetRowSelect(GetRowEx(), true);
  }
  return result;
}
