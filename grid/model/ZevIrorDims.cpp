// Dimensions with the grid's own bookkeeping, the per-row state lists
// (modified, disabled, disjunctly selected rows and columns) and the
// nesting update lock.
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {
const wchar_t kInvalidRow[] = L"Invalid row accessed";
const wchar_t kInvalidColumn[] = L"Invalid column accessed";

// A flag of a pointer list: non-nil is set; beyond the list is not set.
bool FlagAt(const TList& list, Integer i) { return i >= 0 && i < list.GetCount() && list.GetItems(i) != nullptr; }
// The list only grows, so flags already stored keep their place.
void GrowFlags(TList& list, Integer count) {
  if (list.GetCount() < count) list.SetCount(count);
}
// Serves purely as a non-null mark in the pointer lists; it points to nothing and must not be
// dereferenced.
void* const kSet = reinterpret_cast<void*>(intptr_t(1));
}  // namespace

// ---- counts --------------------------------------------------------------------------

void TZorOdudazEviv::SetRowCountEx(Integer Value) {
  const Integer oldCount = GetRowCountEx();
  auto follow = FollowEdit();
  // Rows that the smaller count drops have to leave the view while they still exist, so this comes
  // before the base count changes. Going from 10 rows to 6, rows 6 to 9 match.
  RowsLeaveView([Value](Integer r) { return r >= Value; });
  if (oldCount == TStringGrid::GetFixedRows() && FFixedRowAlways && IsSelectionHidden()) UnHideSelection();
  if (GetColEx() == GetColCountEx() || GetRowEx() == oldCount)
    FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
  TStringGrid::SetRowCount(Value);
  const Integer newCount = GetRowCountEx();
  // Appends sizes just for rows the list lacks: with 5 entries and a new count of 8, the heights
  // of rows 5, 6 and 7 are added.
  for (Integer i = FSuppressRowSizes->GetCount(); i < newCount; ++i) FSuppressRowSizes->Add(GetRowHeights(i));
  KeepFixedRows();
  FMaxRowCount = std::max(FMaxRowCount, Value);
  FNormalRowCount = Value;
  UpdateFooter();
  UpdateVScroller();
  UpdateHScroller();
  UpdateScrollBars(true);
  if (FIsFlat) FlatUpdate();
  if (FFloatingFooter && FFloatingFooter->GetVisible() && Value != oldCount && oldCount > 0 && newCount > 0) {
    // The footer row moves along with the end of the grid.
    for (Integer c = 0; c < GetAllColCount(); ++c)
      SetGridCell(c, newCount - 1, GetGridCell(c, oldCount - 1));
    // Stays on just for the clearing and the calculation; left on, it would affect later clears as
    // well.
    FNilObjects = true;
    ClearRows(oldCount - 1, 1);
    CalcFooter(-1);
    FNilObjects = false;
  }
}

void TZorOdudazEviv::ResizeColumnArrays() {
  // The arrays cover shown and hidden columns together, so 5 shown and 2 hidden need 7 entries.
  // Existing entries keep their values; added ones start as visible with the default width.
  const size_t total = size_t(GetColCountEx() + FNumHidden);
  FVisibleCol.resize(total, true);
  FAllColWidths.resize(total, TStringGrid::GetDefaultColWidth());
}

void TZorOdudazEviv::SetColCountEx(Integer Value) {
  auto follow = FollowEdit();
  // Only a smaller count takes shown columns away. A larger one takes none,
  // and the column steps that insert call it with the new columns already
  // in the layout but not yet counted: the columns past the old count would
  // read as leaving.
  if (Value < GetColCountEx()) ColsLeaveView([this, Value](Integer c) { return RemapColInv(c) >= Value; });
  TStringGrid::SetColCount(Value);
  // Must follow the change of the base count, from which the new size is computed.
  ResizeColumnArrays();
  const Integer newCount = GetColCountEx();
  if (newCount > FFixedColsMin && FFixedColAlways) SetFixedColsEx(FFixedColsMin);
  FMaxColCount = std::max(FMaxColCount, Value);
  for (Integer i = FSuppressColSizes->GetCount(); i < newCount; ++i) FSuppressColSizes->Add(GetColWidths(i));
  UpdateFooter();
  UpdateSearchPanel();
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
  UpdateHScroller();
  UpdateVScroller();
  UpdateScrollBars(true);
}

void TZorOdudazEviv::SetColEx(Integer Value) {
  TStringGrid::SetCol(Value);
  FDisSelection = TStringGrid::GetSelection();
  FAECol = FAERow = -1;
  // The other grid gets the column this grid really ended up in, not the value asked for. A grid
  // of this class goes through its own SetColEx and so resets its own selection state; another
  // grid gets the inherited setter.
  if (TStringGrid* other = FSyncGrid->GetGrid(); other && FSyncGrid->SelectionColumn) {
    if (auto* g = dynamic_cast<TZorOdudazEviv*>(other))
      g->SetColEx(GetColEx());
    else
      other->TCustomGrid::SetCol(GetColEx());
  }
}

void TZorOdudazEviv::KeepFixedRows() {
  // Acts only with more rows than the wanted fixed ones, so a normal row always remains. During
  // loading, a count below the minimum is not corrected unless FFixedRowAlways is set.
  if (GetRowCountEx() > FFixedRowsMin &&
      (FFixedRowAlways || (TStringGrid::GetFixedRows() < FFixedRowsMin && !IsLoading())))
    SetFixedRowsEx(FFixedRowsMin);
}

Integer TZorOdudazEviv::GetFixedRowsEx() const {
  const Integer n = TStringGrid::GetFixedRows();
  // With FFixedRowAlways a base count of 0 reads as 1, so loops that start here skip row 0 even
  // when the base grid has no fixed row.
  return n == 0 && FFixedRowAlways ? 1 : n;
}

Integer TZorOdudazEviv::GetFixedColsEx() const {
  const Integer n = TStringGrid::GetFixedCols();
  return n == 0 && FFixedColAlways ? 1 : n;
}

void TZorOdudazEviv::SetFixedRowsEx(Integer Value) {
  const Integer rows = GetRowCountEx();
  // One normal row is kept under FFixedRowAlways: asking for 3 fixed rows in a grid of 3 gives 2.
  const Integer fixed = Value >= rows && FFixedRowAlways ? rows - 1 : Value;
  // Rows the fixed lines take are no records to edit any more.
  if (fixed > TStringGrid::GetFixedRows() && fixed < rows) {
    const Integer from = TStringGrid::GetFixedRows();
    RowsLeaveView([from, fixed](Integer r) { return r >= from && r < fixed; });
  }
  TStringGrid::SetFixedRows(fixed);
  // The value asked for is remembered, not the reduced one, so KeepFixedRows can restore it once
  // the grid has enough rows.
  if (!IsLoading()) FFixedRowsMin = Value;
}

void TZorOdudazEviv::SetFixedColsEx(Integer Value) {
  const Integer cols = GetColCountEx();
  const Integer fixed = Value >= cols && FFixedColAlways ? cols - 1 : Value;
  if (fixed > TStringGrid::GetFixedCols() && fixed < cols) {
    const Integer from = TStringGrid::GetFixedCols();
    ColsLeaveView([this, from, fixed](Integer c) {
      // The columns arrive as real ones and must be mapped to display columns before they are
      // compared with the fixed limits.
      const Integer d = RemapColInv(c);
      return d >= from && d < fixed;
    });
  }
  TStringGrid::SetFixedCols(fixed);
  if (!IsLoading()) FFixedColsMin = Value;
}

Integer TZorOdudazEviv::GetFixedColWidth() const { return GetColWidths(0); }

void TZorOdudazEviv::SetFixedColWidth(Integer Value) {
  if (IsLoading() || Value == TStringGrid::GetDefaultColWidth()) return;
  for (Integer c = 0; c < TStringGrid::GetFixedCols(); ++c) SetColWidths(c, Value);
}

void TZorOdudazEviv::SetFixedRowHeight(Integer Value) {
  // The height is stored even during loading, although the rows themselves are not resized then.
  FFixedRowHeight = Value;
  if (IsLoading() || Value == GetDefRowHeightEx()) return;
  for (Integer r = 0; r < TStringGrid::GetFixedRows(); ++r) SetRowHeights(r, Value);
}

void TZorOdudazEviv::SetDefRowHeightEx(Integer Value) {
  TStringGrid::SetDefaultRowHeight(Value);
  if (FDesignTime) FFixedRowHeight = Value;
  if (FFloatingFooter) FFloatingFooter->SetHeight(Value);
}

void TZorOdudazEviv::SetDefaultAlignment(TAlignment Value) {
  if (FDefaultAlignment == Value) return;
  FDefaultAlignment = Value;
  Invalidate();
}

void TZorOdudazEviv::SetFixedFooters(Integer Value) {
  FFixedFooters = Value;
  Invalidate();
}

void TZorOdudazEviv::SetFixedRightCols(Integer Value) {
  FFixedRightCols = Value;
  Invalidate();
}

void TZorOdudazEviv::SetWordWrapEx(bool Value) {
  FWordWrap = Value;
  FWordWrapEx = Value;
  if (TInplaceEdit* ed = TCustomGrid::GetInplaceEditor()) ed->SetWordWrap(Value);
  // During an update no repaint is asked for here, because ending the lock repaints the grid.
  if (!IsUpdating()) Invalidate();
}

UnicodeString TZorOdudazEviv::GetColumnCheckTrue(Integer) { return CheckTrue; }

// ---- row states ------------------------------------------------------------------------

Integer TZorOdudazEviv::ModifiedRowCount() const {
  Integer n = 0;
  // Only entries equal to 1 count; places that were merely added when the list grew do not.
  for (Integer v : FModifiedRows->Items()) n += v == 1 ? 1 : 0;
  return n;
}

bool TZorOdudazEviv::GetRowModified(Integer ARow) const {
  return ARow >= 0 && ARow < FModifiedRows->GetCount() && FModifiedRows->GetInteger(ARow) == 1;
}

void TZorOdudazEviv::SetRowModified(Integer ARow, bool Value) {
  if (ARow < 0) throw EZevIrorError(kInvalidRow);
  if (FModifiedRows->GetCount() <= ARow) FModifiedRows->SetCount(ARow + 1);
  FModifiedRows->SetInteger(ARow, Value ? 1 : 0);
  // ARow is a real row, so it is mapped to its display row to repaint the cell in column 0.
  RepaintCell(0, RemapRow(ARow));
}

bool TZorOdudazEviv::GetRowEnabled(Integer ARow) const {
  if (ARow < 0) return false;
  // The list stores the reverse of its name: 1 marks a disabled row, while 0 or a row beyond the
  // list means enabled. Rows are therefore enabled until told otherwise, and a negative row counts
  // as disabled.
  return ARow >= FEnabledRows->GetCount() || FEnabledRows->GetInteger(ARow) == 0;
}

void TZorOdudazEviv::SetRowEnabled(Integer ARow, bool Value) {
  if (ARow < 0) throw EZevIrorError(kInvalidRow);
  if (ARow == GetRowEx()) {
    for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
      if (r != ARow && GetRowEnabled(r)) {
        SetRowEx(r);
        break;
      }
  }
  FUseEnabledRows = true;
  if (FEnabledRows->GetCount() <= ARow) FEnabledRows->SetCount(ARow + 1);
  FEnabledRows->SetInteger(ARow, Value ? 0 : 1);
  RepaintRow(ARow);
}

void TZorOdudazEviv::SetRowSelect(Integer ARow, bool Value) {
  // Tells afterwards whether the last call changed the row. It is cleared first, so a refusal by
  // the event handler reads as no change.
  FRowSelMod = false;
  const bool hasNormalRows = GetRowCountEx() > TStringGrid::GetFixedRows();
  // The row is a real one, so hidden rows extend the range: with 10 shown and 3 hidden, rows 0 to
  // 12 pass. In a grid without normal rows only a negative row is refused.
  if (ARow < 0 || (ARow >= GetRowCountEx() + NumHiddenRows() && hasNormalRows)) throw EZevIrorError(kInvalidRow);
  const bool was = FlagAt(*FRowSelect, ARow);
  // A row the list does not reach yet counts as a change whatever the value, so its first call
  // raises the events.
  const bool change = ARow >= FRowSelect->GetCount() || was != Value;
  if (change && OnRowDisjunctSelect) {
    bool allow = true;
    OnRowDisjunctSelect(this, ARow, Value, allow);
    if (!allow) return;
  }
  GrowFlags(*FRowSelect, ARow + 1);
  // OnSelectionChanged is meant for the focused row alone, and stays silent while
  // FBlockCellChanging is set.
  const bool notifySelection = ARow == GetRowEx() && FMouseActions->DisjunctRowSelect && !FBlockCellChanging &&
                               bool(OnSelectionChanged);
  if (Value) {
    if (!was) RepaintRow(ARow);
    FRowSelMod = !was;
    FRowSelect->SetItems(ARow, kSet);
    // FSelectedRows takes a row once and no fixed rows, although the flag of a fixed row is set
    // all the same.
    if (!FSelectedRows->HasValue(ARow) && ARow >= TStringGrid::GetFixedRows()) {
      FSelectedRows->Add(ARow);
      if (notifySelection) OnSelectionChanged(this, 0, ARow, GetColCountEx() - 1, ARow);
    }
  } else {
    if (was) RepaintRow(ARow);
    FRowSelMod = was;
    FRowSelect->SetItems(ARow, nullptr);
    FSelectedRows->DeleteValue(ARow);
    if (notifySelection) OnSelectionChanged(this, 0, ARow, GetColCountEx() - 1, ARow);
  }
  // Comes last, so a handler that reads the selection finds both lists already up to date.
  if (change && OnRowDisjunctSelected) OnRowDisjunctSelected(this, ARow);
}

void TZorOdudazEviv::SetColSelect(Integer ACol, bool Value) {
  if (ACol < 0 || ACol >= GetColCountEx()) throw EZevIrorError(kInvalidColumn);
  const bool was = FlagAt(*FColSelect, ACol);
  const bool change = ACol >= FColSelect->GetCount() || was != Value;
  if (change && OnColDisjunctSelect) {
    bool allow = true;
    OnColDisjunctSelect(this, ACol, Value, allow);
    if (!allow) return;
  }
  GrowFlags(*FColSelect, ACol + 1);
  if (was != Value) RepaintCol(ACol);
  FColSelect->SetItems(ACol, Value ? kSet : nullptr);
  if (change && OnColDisjunctSelected) OnColDisjunctSelected(this, ACol);
}

// ---- update lock ------------------------------------------------------------------------

void TZorOdudazEviv::BeginUpdate() {
  // A hidden grid takes no lock; the ending call passes the visibility on so that the lock can
  // allow for it.
  if (!GetVisible()) return;
  if (FUpdateLock.Begin(true)) SetUpdating(true);
  // Asking for the handle would create the window, so a grid without one is left alone.
  if (HandleAllocated()) SendMessageW(GetHandle(), WM_SETREDRAW, 0, 0);
}

void TZorOdudazEviv::EndUpdate() {
  // While an outer update still holds the lock, nothing is redrawn.
  if (!FUpdateLock.End(GetVisible())) return;
  if (GetComponentState().Contains(csDestroying)) return;
  SetUpdating(false);
  FSelChange = false;
  // Switching redrawing on sets the window visible; a grid hidden during the
  // lock stays hidden, and showing it later repaints it whole.
  if (!HandleAllocated() || !GetVisible()) return;
  SendMessageW(GetHandle(), WM_SETREDRAW, 1, 0);
  // Nothing was drawn during the lock, the frame neither: a scroll bar shown
  // or changed meanwhile is drawn now.
  RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  NCPaintProc();
  if (FSearchFooter->GetVisible()) FSearchFooter->SetVisible(true);
  if (FNumCellControls > 0) CellControlsUpdate(false);
}

void TZorOdudazEviv::BeginCallUpdate() {
  if (!GetVisible()) return;
  if (!FUpdateLock.Begin(true)) return;
  SetUpdating(true);
  FFrameHeld = false;
  // Unlike BeginUpdate, this lock leaves the window's redrawing switched on. It notes the scroll
  // bars so that EndCallUpdate can tell whether the frame needs drawing again.
  FCallBars = ScrollBarStyle();
}

void TZorOdudazEviv::EndCallUpdate() {
  // A begin call made while the grid was hidden took no lock, so its matching end call may find a
  // count of 0.
  if (FUpdateLock.Count() == 0 || !FUpdateLock.End(GetVisible())) return;
  if (GetComponentState().Contains(csDestroying)) return;
  // The cells are invalidated below, once until the next paint.
  FDeferInvalidate = FDeferInvalidateOnce = false;
  SetUpdating(false);
  FSelChange = false;
  if (!HandleAllocated() || !GetVisible()) return;
  InvalidateClient();
  // The frame is redrawn only if its drawing was held back or the scroll bars changed; otherwise
  // invalidating the cells is enough, which spares the frame a needless repaint.
  if (FFrameHeld || ScrollBarStyle() != FCallBars) {
    RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    NCPaintProc();
  }
  if (FSearchFooter->GetVisible()) FSearchFooter->SetVisible(true);
  if (FNumCellControls > 0) CellControlsUpdate(false);
}

void TZorOdudazEviv::StartUpdate() { FUpdateLock.Start(); }
void TZorOdudazEviv::ResetUpdate() { FUpdateLock.Reset(); }

void TZorOdudazEviv::SetLockFlag(bool AValue) {
  // This drives a nesting lock, not a plain switch: a visible grid set to true twice needs false
  // twice before it redraws.
  if (AValue)
    BeginUpdate();
  else
    EndUpdate();
}
