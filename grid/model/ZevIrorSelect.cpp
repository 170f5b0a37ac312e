// Row and column selection, repainting, cell navigation, selection queries,
// the parked selection and scrolling into view.
#include <algorithm>

#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/SysUtils.h"

namespace {
// The lists serve as flags: a null entry, or an index past the end, means not selected. Callers
// can therefore ask for lines the list hasn't grown to.
bool FlagSet(const TList& list, Integer i) { return i >= 0 && i < list.GetCount() && list.GetItems(i) != nullptr; }

// Only grows, and TList fills the new entries with null, so added lines start unselected. A list
// can stay longer than the grid after rows are removed.
void GrowFlags(TList& list, Integer count) {
  if (list.GetCount() < count) list.SetCount(count);
}

// A cell of the disjunct cell selection: column in the low 16 bits, row in
// the high 16 bits.
Integer PackCell(Integer c, Integer r) { return Integer((uint32_t(r) << 16) | (uint32_t(c) & 0xFFFFu)); }

// Includes both ends and takes them in either order, because a selection can be drawn backwards: 3
// lies in the span from 5 to 2.
bool InSpan(Integer v, Integer a, Integer b) { return v >= std::min(a, b) && v <= std::max(a, b); }
}  // namespace

// ---- row and column selection ------------------------------------------------------------

bool TZorOdudazEviv::GetRowSelect(Integer ARow) {
  // Hidden rows count as valid, since the flags are kept for them too. With RowSelectPersistent
  // there is no upper limit.
  if (ARow < 0 || (ARow >= GetRowCountEx() + NumHiddenRows() && !FMouseActions->RowSelectPersistent))
    throw EZevIrorError(L"Invalid row " + IntToStr(ARow) + L" accessed");
  if (FMouseActions->DisjunctRowSelect) {
    GrowFlags(*FRowSelect, ARow + 1);
    return FlagSet(*FRowSelect, ARow);
  }
  const TGridRect s = GetSelectionEx();
  // Without disjunct selection the flags aren't used, and a row is selected when the selection
  // rectangle covers it.
  return InSpan(ARow, s.Top, s.Bottom);
}

bool TZorOdudazEviv::GetColSelect(Integer ACol) {
  if (ACol < 0 || ACol >= GetColCountEx() + NumHiddenColumns()) throw EZevIrorError(L"Invalid column accessed");
  // Columns are answered from the flags in both modes, unlike rows. Even a query lengthens the
  // list.
  GrowFlags(*FColSelect, ACol + 1);
  return FlagSet(*FColSelect, ACol);
}

void TZorOdudazEviv::SelectRows(Integer RowIndex, Integer RCount) {
  // Cuts the count at the last row: with 10 rows, index 8 and count 5, two rows remain.
  if (RowIndex + RCount > GetRowCountEx()) RCount = GetRowCountEx() - RowIndex;
  if (FMouseActions->DisjunctRowSelect) {
    // A negative start loses the part before row 0, while the end stays: -2 with a count of 5
    // selects rows 0 to 2.
    for (Integer i = std::max(RowIndex, 0); i < RowIndex + RCount; ++i) {
      // Persistent flags belong to real rows, so the shown row is converted first.
      const Integer j = FMouseActions->RowSelectPersistent ? RemapRowInv(i) : i;
      if (j < GetRowCountEx()) SetRowSelect(j, true);
    }
  } else if (RCount > 0) {
    // A plain selection is one rectangle, so this replaces the former selection instead of adding
    // to it.
    SetSelectionEx(TGridRect{TStringGrid::GetFixedCols(), RowIndex, GetColCountEx() - 1, RowIndex + RCount - 1});
  }
  if (!FRowIndicator->Empty()) RepaintCol(0);
  FSelChange = false;
}

void TZorOdudazEviv::UnSelectRows(Integer RowIndex, Integer RCount) {
  // Without disjunct selection no row is taken out, and only the change flag is reset.
  if (FMouseActions->DisjunctRowSelect)
    for (Integer i = std::max(RowIndex, 0); i < RowIndex + RCount; ++i) {
      const Integer j = FMouseActions->RowSelectPersistent ? RemapRowInv(i) : i;
      if (j < GetRowCountEx()) SetRowSelect(j, false);
    }
  FSelChange = false;
}

void TZorOdudazEviv::SelectCols(Integer ColIndex, Integer CCount) {
  // As with rows, the plain mode replaces the selection by one block, and a count of zero or less
  // leaves it alone.
  if (!FMouseActions->DisjunctColSelect) {
    if (CCount > 0)
      SetSelectionEx(TGridRect{ColIndex, TStringGrid::GetFixedRows(), ColIndex + CCount - 1, GetRowCountEx() - 1});
    return;
  }
  for (Integer c = std::max(ColIndex, 0); c < ColIndex + CCount && c < GetColCountEx(); ++c) SetColSelect(c, true);
}

void TZorOdudazEviv::UnSelectCols(Integer ColIndex, Integer CCount) {
  if (!FMouseActions->DisjunctColSelect) return;
  for (Integer c = std::max(ColIndex, 0); c < ColIndex + CCount && c < GetColCountEx(); ++c) SetColSelect(c, false);
}

// Moving the current cell resets the selection to that cell, so the rectangle has to be set last.
void TZorOdudazEviv::SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow) {
  SetRowEx(ToRow);
  SetColEx(ToCol);
  SetSelectionEx(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

// Clears the entries but keeps the list's length. The flag is cleared before the event, so a
// handler that asks for the row finds it unselected.
void TZorOdudazEviv::ClearRowSelectInt() {
  if (FRowSelect->GetCount() == 0) return;
  for (Integer i = 0; i < FRowSelect->GetCount(); ++i) {
    const bool was = FRowSelect->GetItems(i) != nullptr;
    if (was) RepaintRow(i);
    FRowSelect->SetItems(i, nullptr);
    if (was && OnRowDisjunctSelected) OnRowDisjunctSelected(this, i);
  }
  // FSelectedRows holds the same selection as a list of rows, so it must be emptied along with the
  // flags.
  FSelectedRows->Clear();
}

void TZorOdudazEviv::ClearRowSelect() {
  ClearRowSelectInt();
  // In the plain mode the rectangle is the selection, so clearing means parking it outside the
  // grid.
  if (!FMouseActions->DisjunctRowSelect) HideSelection();
}

void TZorOdudazEviv::ClearColSelect() {
  for (Integer i = 0; i < FColSelect->GetCount(); ++i) {
    const bool was = FColSelect->GetItems(i) != nullptr;
    if (was) RepaintCol(i);
    FColSelect->SetItems(i, nullptr);
    if (was && OnColDisjunctSelected) OnColDisjunctSelected(this, i);
  }
}

// Turns the selection rectangle into row flags. With IsShift, rows outside it are cleared, so it
// replaces the earlier flags; otherwise it adds to them.
bool TZorOdudazEviv::SelectToRowSelect(bool IsShift) {
  const TGridRect s = GetSelectionEx();
  // A rectangle with the same Top as the last one handled counts as done.
  if (s.Top == FDisSelection.Top) return false;
  Integer top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
  // Footer rows can't be selected: with 20 rows and 2 footers the last candidate is row 17.
  bottom = std::min(bottom, GetRowCountEx() - FFixedFooters - 1);
  bool result = false;
  for (Integer i = TStringGrid::GetFixedRows(); i < GetRowCountEx(); ++i) {
    const bool in = i >= top && i <= bottom;
    if (!IsShift && !in) continue;
    SetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(i) : i, in);
    // FRowSelMod is read right after each SetRowSelect, and one true value is enough for the
    // result.
    result = result || FRowSelMod;
  }
  if (NumHiddenRows() > 0) Invalidate();
  FDisSelection = s;
  return result;
}

void TZorOdudazEviv::SelectToColSelect(bool IsShift) {
  const TGridRect s = GetSelectionEx();
  for (Integer c = TStringGrid::GetFixedCols(); c < GetColCountEx(); ++c) {
    const bool in = InSpan(c, s.Left, s.Right);
    if (IsShift || in) SetColSelect(c, in);
  }
}

Integer TZorOdudazEviv::GetRowSelectCount() {
  if (FMouseActions->DisjunctRowSelect) {
    // The flag list can be shorter or longer than the grid, so only the part common to both is
    // counted.
    const Integer n = std::min(GetRowCountEx() + NumHiddenRows(), FRowSelect->GetCount());
    Integer count = 0;
    for (Integer i = 0; i < n; ++i) count += FlagSet(*FRowSelect, i) ? 1 : 0;
    return count;
  }
  if (!GetOptions().Contains(goRowSelect)) return 0;
  const TGridRect s = GetSelectionEx();
  // Both ends count, so rows 3 to 7 give 5.
  return std::abs(s.Bottom - s.Top) + 1;
}

Integer TZorOdudazEviv::GetColSelectCount() {
  if (FMouseActions->DisjunctColSelect) {
    Integer count = 0;
    for (Integer i = 0; i < FColSelect->GetCount(); ++i) count += FlagSet(*FColSelect, i) ? 1 : 0;
    return count;
  }
  const TGridRect s = GetSelectionEx();
  return s.Right - s.Left + 1;
}

// ---- repainting --------------------------------------------------------------------------

void TZorOdudazEviv::RepaintCell(Integer c, Integer r) {
  if (!HandleAllocated() || c < 0 || r < 0) return;
  // Under the update lock the whole grid is repainted when it ends.
  if (UpdateLocked()) {
    // Only a note is left here, which saves computing a rectangle per cell during a bulk change.
    FDeferInvalidate = true;
    return;
  }
  // The whole client area waits for its paint already.
  if (FGridInvalid) return;
  const Integer top = GetTopRowEx(), left = GetLeftCol();
  // Cells scrolled out of view are skipped, while fixed ones pass since they stay on screen.
  if (r < top && r >= TStringGrid::GetFixedRows()) return;
  // The row just past the full ones passes as well, because it may be partly visible. With top row
  // 5 and 10 visible, rows 5 to 14 are full and 15 may be cut off.
  if (r > top + GetVisibleRowCount()) return;
  if (c < left && c >= TStringGrid::GetFixedCols()) return;
  if (c > left + GetVisibleColCount()) return;
  InvalidateClientPart(CellRect(c, r), true);
}

void TZorOdudazEviv::RepaintRow(Integer ARow) {
  if (!HandleAllocated() || ARow < 0 || FGridInvalid) return;
  // Includes the column that may be partly visible, but stops at the last one in the grid.
  const Integer last = std::min(GetLeftCol() + GetVisibleColCount(), GetColCountEx() - 1);
  const TRect a = CellRect(0, ARow), b = CellRect(last, ARow);
  InvalidateClientPart(TRect(a.Left, b.Top, b.Right, b.Bottom), false);
}

void TZorOdudazEviv::RepaintCol(Integer ACol) {
  if (!HandleAllocated() || ACol < 0 || FGridInvalid) return;
  const Integer last = std::min(GetTopRowEx() + GetVisibleRowCount(), GetRowCountEx() - 1);
  const TRect b = CellRect(ACol, last);
  // The strip starts at the first scrollable row shown, so fixed rows above it are outside.
  InvalidateClientPart(TRect(b.Left, CellRect(ACol, GetTopRowEx()).Top, b.Right, b.Bottom), false);
}

void TZorOdudazEviv::RepaintRect(const TRect& r) {
  if (r.Left < 0 || r.Top < 0 || r.Right < 0 || r.Bottom < 0 || !HandleAllocated()) return;
  const TRect a = CellRect(r.Left, r.Top);
  const TRect b = CellRect(std::min<Integer>(TStringGrid::GetFixedCols() + GetVisibleColCount(), r.Right), r.Bottom);
  // A corner cell that isn't on screen has an empty rectangle, which gives no usable area, so the
  // whole grid is repainted.
  if (a.Width() <= 0 || a.Height() <= 0 || b.Width() <= 0 || b.Height() <= 0) {
    Repaint();
    return;
  }
  // Taking the outer edges of both cells gives a valid rectangle whichever of them lies further
  // left or higher.
  const TRect u(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
  InvalidateClientPart(u, true);
}

void TZorOdudazEviv::InvalidateGridRect(const TGridRect& R) {
  if (!HandleAllocated() || FGridInvalid) return;
  const TRect a = CellRect(R.Left, R.Top), b = CellRect(R.Right, R.Bottom);
  const TRect u(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
  InvalidateClientPart(u, false);
}

// ---- navigation ------------------------------------------------------------------------

void TZorOdudazEviv::GotoCellInt(Integer Col, Integer Row) { MoveColRow(Col, Row, true, true); }

// Two separate moves, row first, so for a moment the current cell is the new row in the old
// column. FocusCell does it in one step.
void TZorOdudazEviv::GotoCell(Integer ACol, Integer ARow) {
  SetRowEx(ARow);
  SetColEx(ACol);
}

// The order matters: the editor opens on the current cell, so the move must come before it.
void TZorOdudazEviv::EditCell(Integer ACol, Integer ARow) {
  SetFocus();
  GotoCell(ACol, ARow);
  ShowEditor();
}

void TZorOdudazEviv::FocusCell(Integer ACol, Integer ARow) { SetSelectionEx(TGridRect{ACol, ARow, ACol, ARow}); }

void TZorOdudazEviv::SetSelectionEx(const TGridRect& R) { TStringGrid::SetSelection(R); }

// ---- the parked selection ----------------------------------------------------------------

void TZorOdudazEviv::HideSelection() {
  // The selection must be saved before it is parked. The parking place is one past the last column
  // and row, (5, 10) in a grid of 5 columns and 10 rows, where no cell matches it.
  FOldSelection = GetSelectionEx();
  TStringGrid::SetSelection(TGridRect{GetColCountEx(), GetRowCountEx(), GetColCountEx(), GetRowCountEx()});
  FSelHidden = true;
}

void TZorOdudazEviv::UnHideSelection() {
  FSelHidden = false;
  const Integer cols = GetColCountEx(), rows = GetRowCountEx();
  TGridRect old = FOldSelection;
  // The grid may have shrunk since the selection was saved. A start that no longer exists, or a
  // saved rectangle that was itself parked, leads to the fallback below.
  if (old.Top >= 0 && old.Left >= 0 && old.Top < rows && old.Left < cols) {
    // Only the far corner is cut back: a right edge of 7 in a grid of 5 columns becomes 4.
    old.Right = std::clamp(old.Right, 0, cols - 1);
    old.Bottom = std::clamp(old.Bottom, 0, rows - 1);
    TStringGrid::SetSelection(old);
    return;
  }
  const Integer fixedRows = TStringGrid::GetFixedRows(), fixedCols = TStringGrid::GetFixedCols();
  // The fallback is the first cell after the fixed ones, or the last row if that lies beyond the
  // grid. When the fixed rows fill the grid and FFixedRowAlways is set, row 0 is taken.
  const Integer top = FFixedRowAlways && fixedRows >= rows ? 0 : std::min(fixedRows, rows - 1);
  const Integer left = FFixedColAlways && fixedCols >= cols ? 0 : std::min(fixedCols, cols - 1);
  TStringGrid::SetSelection(TGridRect{left, top, left, top});
}

bool TZorOdudazEviv::IsSelectionHidden() {
  const TGridRect s = GetSelectionEx();
  // Compares with the present counts, so it turns false when rows or columns were added after
  // parking. ScrollInView therefore tests FSelHidden as well.
  return s.Left == GetColCountEx() && s.Right == GetColCountEx() && s.Top == GetRowCountEx();
}

void TZorOdudazEviv::UpdateEditMode() { SelectCell(GetColEx(), GetRowEx()); }

void TZorOdudazEviv::ScrollInView(Integer ACol, Integer ARow, TScrollPosition Position) {
  if (ACol < 0 || ARow < 0 || ACol >= GetColCountEx() || ARow >= GetRowCountEx()) return;
  const Integer fixedCols = TStringGrid::GetFixedCols(), fixedRows = TStringGrid::GetFixedRows();
  const Integer vcc = GetVisibleColCount(), vrc = GetVisibleRowCount();
  Integer left = GetLeftCol(), top = GetTopRowEx();
  auto place = [Position](Integer at, Integer visible) {
    switch (Position) {
      case spTrailing: return at + 1 - visible;
      case spLeading: return at;
      default: return at - visible / 2;
    }
  };
  // An axis changes only if the cell is out of view on it, so a cell already shown causes no jump.
  if (ACol < left || ACol >= left + vcc) {
    // A parked selection is brought back before the current cell moves, so the move starts from a
    // real cell.
    if (FSelHidden || IsSelectionHidden()) UnHideSelection();
    if (ACol >= fixedCols && ACol < GetColCountEx() + FNumHidden) SetColEx(ACol);
    left = std::max(place(ACol, vcc), fixedCols);
  }
  if (ARow < top || ARow >= top + vrc) {
    if (ARow >= fixedRows && ARow < GetRowCountEx() + NumHiddenRows()) SetRowEx(ARow);
    top = std::max(place(ARow, vrc), fixedRows);
  }
  left = std::min(left, GetColCountEx() - vcc + 1);
  top = std::min(top, GetRowCountEx() - vrc + 1);
  // Set last, so these places win over any scrolling caused by moving the current cell. An axis
  // whose lines all fit isn't scrolled.
  if (fixedCols + vcc < GetColCountEx()) SetLeftCol(std::clamp(left, fixedCols, GetColCountEx() - 1));
  if (fixedRows + vrc < GetRowCountEx()) SetTopRowEx(std::clamp(top, fixedRows, GetRowCountEx() - 1));
}

void TZorOdudazEviv::ScrollbarMouseLeave(TObject*) {
  // Hiding the bar loses nothing, since WMVScroll has already stored the position with the cell.
  if (FScrollBar) FScrollBar->SetVisible(false);
}

// ---- selection queries ---------------------------------------------------------------------

void TZorOdudazEviv::ClearModifiedRows() {
  FModifiedRows->Clear();
  Invalidate();
}

void TZorOdudazEviv::ClearSelectedCells() {
  // Moving to the first cell comes before the clearing, so nothing added by the move stays in the
  // list.
  FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
  FSelectedCells->Clear();
  Invalidate();
}

TGridCoord TZorOdudazEviv::GetSelectedCell(Integer Index) {
  // Reverses PackCell: column 3 in row 2 is stored as 131075 and comes back as 3 and 2. The
  // unsigned type keeps rows from 32768 on from turning negative in the shift.
  const uint32_t v = uint32_t(FSelectedCells->GetInteger(Index));
  return TGridCoord{Integer(v & 0xFFFFu), Integer(v >> 16)};
}

// In the plain mode this rebuilds the list from the rectangle, so it must be called before
// GetSelectedCell is used with an index. Cells are listed column by column, from top to bottom.
Integer TZorOdudazEviv::SelectedCellsCount() {
  if (FMouseActions->DisjunctCellSelect) return FSelectedCells->GetCount();
  FSelectedCells->Clear();
  const TGridRect s = GetSelectionEx();
  if (s.Left == s.Right && s.Top == s.Bottom) {
    FSelectedCells->Add(PackCell(GetColEx(), GetRowEx()));
  } else {
    for (Integer c = std::min(s.Left, s.Right); c <= std::max(s.Left, s.Right); ++c)
      for (Integer r = std::min(s.Top, s.Bottom); r <= std::max(s.Top, s.Bottom); ++r) FSelectedCells->Add(PackCell(c, r));
  }
  return FSelectedCells->GetCount();
}

bool TZorOdudazEviv::GetSelectedCells(Integer c, Integer r) {
  if (FMouseActions->DisjunctCellSelect) return FSelectedCells->HasValue(PackCell(c, r));
  const TGridRect s = GetSelectionEx();
  return InSpan(c, s.Left, s.Right) && InSpan(r, s.Top, s.Bottom);
}

void TZorOdudazEviv::SetSelectedCells(Integer c, Integer r, bool Value) {
  const Integer v = PackCell(c, r);
  const bool has = FSelectedCells->HasValue(v);
  // Returning here keeps duplicates out of the list and saves a repaint when nothing changes.
  if (Value == has) return;
  if (Value)
    FSelectedCells->Add(v);
  else
    FSelectedCells->DeleteValue(v);
  RepaintCell(c, r);
}

Integer TZorOdudazEviv::SelectedRowCount() {
  if (FMouseActions->DisjunctRowSelect) return FSelectedRows->GetCount();
  const TGridRect s = GetSelectionEx();
  Integer top = s.Top, bottom = s.Bottom;
  // Footer rows at the end don't count as selected: with 20 rows and 2 footers, a bottom of 19
  // becomes 17. A visible floating footer turns this off.
  if (bottom >= GetRowCountEx() - FFixedFooters && !FFloatingFooter->GetVisible())
    bottom = GetRowCountEx() - FFixedFooters - 1;
  const Integer left = RemapCol(s.Left);
  // The span counts the extra rows, so a cell merged over three rows has 2. Selecting only its
  // first row counts as 3, because the merged cell reaches past the bottom.
  if (IsMergedCell(left, top) && top + CellSpan(left, top).Y > bottom) return CellSpan(left, top).Y + 1;
  if (IsMergedCell(left, bottom)) return std::abs(top - bottom) + CellSpan(left, bottom).Y + 1;
  return std::abs(top - bottom) + 1;
}

Integer TZorOdudazEviv::SelectedColCount() {
  if (FMouseActions->DisjunctColSelect) return FColSelect->GetCount();
  const TGridRect s = GetSelectionEx();
  const Integer left = RemapCol(s.Left), right = RemapCol(s.Right);
  // The same rule for columns, judged by the top row of the selection and with real column indexes
  // for the merge data.
  if (IsMergedCell(left, s.Top) && left + CellSpan(left, s.Top).X > right) return CellSpan(left, s.Top).X + 1;
  if (IsMergedCell(right, s.Top)) return std::abs(s.Left - s.Right) + CellSpan(right, s.Top).X + 1;
  return std::abs(s.Left - s.Right) + 1;
}

// Returns -1 past the last selected row, so a caller can count i up from 0 until then.
Integer TZorOdudazEviv::GetSelectedRow(Integer i) {
  if (i < 0) return -1;
  if (FMouseActions->DisjunctRowSelect) return i < FSelectedRows->GetCount() ? FSelectedRows->GetInteger(i) : -1;
  const TGridRect s = GetSelectionEx();
  const Integer top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
  return top + i <= bottom ? top + i : -1;
}

TRect TZorOdudazEviv::GetUsedCells() {
  Integer left = -1, top = -1, right = -1, bottom = -1;
  for (Integer r = 0; r < GetRowCountEx(); ++r)
    for (Integer c = 0; c < GetColCountEx(); ++c) {
      // The text is read from the real column, but the bounds returned are shown columns.
      if (GetCellEx(RemapCol(c), r).empty()) continue;
      left = left < 0 ? c : std::min(left, c);
      top = top < 0 ? r : std::min(top, r);
      right = std::max(right, c);
      bottom = std::max(bottom, r);
    }
  // With no text at all the result is 0, 0, 0, 0, the same as when only the first cell is filled.
  if (left < 0) return TRect(0, 0, 0, 0);
  return TRect(left, top, right, bottom);
}

Integer TZorOdudazEviv::GetSaveStartCol() {
  return SaveFixedCells || SaveFixedCols ? 0 : TStringGrid::GetFixedCols();
}

// The last column is inclusive, and fixed columns on the right are left out unless fixed cells are
// saved.
Integer TZorOdudazEviv::GetSaveEndCol() {
  return SaveFixedCells || SaveFixedCols ? GetColCountEx() - 1 : GetColCountEx() - FFixedRightCols - 1;
}

// With 10 columns, one fixed on each side and no fixed cells saved, the range is 1 to 8 and the
// count 8.
Integer TZorOdudazEviv::GetSaveColCount() { return GetSaveEndCol() - GetSaveStartCol() + 1; }

Integer TZorOdudazEviv::GetSaveStartRow() {
  return SaveFixedCells || SaveFixedRows ? 0 : TStringGrid::GetFixedRows();
}

// Follows the same rule for rows, with the footers in place of the right fixed columns.
Integer TZorOdudazEviv::GetSaveEndRow() {
  return SaveFixedCells || SaveFixedRows ? GetRowCountEx() - 1 : GetRowCountEx() - FFixedFooters - 1;
}

Integer TZorOdudazEviv::GetSaveRowCount() { return GetSaveEndRow() - GetSaveStartRow() + 1; }
