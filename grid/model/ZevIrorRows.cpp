// Inserting, removing and clearing rows and columns, with the side lists
// kept in step; cell range utilities.
//
// Rows move as whole storage rows (every real column, hidden ones too, and
// the cells stored past the column count) together with their heights, so
// no operation needs to widen the column count to carry hidden cells along.
// A storage row that a row leaves behind is emptied: every cell object has
// exactly one home, a storage slot or a hidden-row item.
#include <algorithm>
#include <set>
#include <utility>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/HiddenLines.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"
#include "vcl/SysUtils.h"

namespace {
TGridItem* ItemAt(const TCollection& store, Integer i) { return static_cast<TGridItem*>(store.GetItem(i)); }

// Frees a properties object with the graphic it owns.
void FreeProperties(TObject* slot) {
  auto* cp = dynamic_cast<TCellProperties*>(slot);
  if (!cp) return;
  delete cp->OwnGraphic();
  delete cp;
}

// The grid whose RemoveCols is clearing the columns it erases next, while
// no edit is open in them: ClearRect need not write those cells empty one
// by one (see there).
const TZorOdudazEviv* TextsLeave = nullptr;
}  // namespace

// ---- storage work ------------------------------------------------------------------------

void TZorOdudazEviv::RotateRowsToEnd(Integer RowIndex, Integer RCount, Integer End, bool MoveHeights) {
  NoteContentChange();
  if (RCount <= 0 || RowIndex < 0 || RowIndex + RCount > End) return;
  if (End == TStringGrid::GetRowCount()) DropEmptyRowsPastCount();
  if (FData.size() < size_t(End)) FData.resize(size_t(End));
  FData.Rotate(size_t(RowIndex), size_t(RowIndex + RCount), size_t(End));
  if (MoveHeights && Integer(FRowHeights.size()) >= End)
    std::rotate(FRowHeights.begin() + RowIndex, FRowHeights.begin() + RowIndex + RCount, FRowHeights.begin() + End);
  InvalidateGrid();
}

void TZorOdudazEviv::CompactRows(const std::vector<Integer>& Rows, Integer End, bool Drop) {
  NoteContentChange();
  if (Rows.empty()) return;
  if (FData.size() < size_t(End)) FData.resize(size_t(End));
  // One pass over the rows in one piece.
  std::vector<TCellRow>& data = FData.Flat();
  const bool heights = Integer(FRowHeights.size()) >= End;
  std::vector<TCellRow> listed;
  std::vector<Integer> listedHeights;
  listed.reserve(Drop ? 0 : Rows.size());
  listedHeights.reserve(Drop ? 0 : Rows.size());
  Integer w = Rows.front();
  size_t k = 0;
  for (Integer r = Rows.front(); r < End; ++r) {
    if (k < Rows.size() && Rows[k] == r) {
      // Dropped rows are freed as the pass reaches them: a second pass to
      // free them costs more once the store outgrows the caches.
      if (Drop) {
        data[size_t(r)] = TCellRow();
      } else {
        listed.push_back(std::move(data[size_t(r)]));
        listedHeights.push_back(heights ? FRowHeights[size_t(r)] : 0);
      }
      ++k;
      continue;
    }
    if (w != r) {
      data[size_t(w)] = std::move(data[size_t(r)]);
      if (heights) FRowHeights[size_t(w)] = FRowHeights[size_t(r)];
    }
    ++w;
  }
  for (; Drop && w < End; ++w) data[size_t(w)] = TCellRow();
  for (size_t i = 0; i < listed.size(); ++i, ++w) {
    data[size_t(w)] = std::move(listed[i]);
    if (heights) FRowHeights[size_t(w)] = listedHeights[i];
  }
  InvalidateGrid();
}

void TZorOdudazEviv::EmptyStorageRows(Integer From, Integer To, bool KeepRoom) {
  From = std::max(From, 0);
  To = std::min(To, Integer(FData.size()));
  for (Integer r = From; r < To; ++r) {
    TCellRow& row = FData[size_t(r)];
    if (KeepRoom) {
      row.Texts.clear();
      row.Objects.clear();
      row.Key = {};
      row.Pending = 0;
    } else {
      row = TCellRow();
    }
  }
}

void TZorOdudazEviv::FreeRowProperties(Integer From, Integer To) {
  if (!FHasCellProps) return;
  From = std::max(From, 0);
  To = std::min(To, Integer(FData.size()));
  for (Integer r = From; r < To; ++r) {
    // A pending level goes as the properties it stands for.
    FData[size_t(r)].Pending = 0;
    for (TObject*& slot : FData[size_t(r)].Objects) {
      if (!dynamic_cast<TCellProperties*>(slot)) continue;
      FreeProperties(slot);
      slot = nullptr;
    }
  }
}

void TZorOdudazEviv::StoreRowInItem(Integer ARow, TGridItem* Item) {
  NoteContentChange();
  TCellRow* row = ARow >= 0 && ARow < Integer(FData.size()) ? &FData[size_t(ARow)] : nullptr;
  // A hidden row's item holds its cells' objects: the properties a pending
  // level stands for are made first.
  if (row && row->Pending && FPendingCol >= 0) MakePendingProperties(FPendingCol, ARow);
  if (row) {
    // The cells go whole: the storage row is emptied right after.
    const size_t stored = std::max(row->Texts.size(), row->Objects.size());
    Item->TakeCells(std::move(row->Texts), std::move(row->Objects), std::max(TotalColCount(), Integer(stored)));
    row->Texts.clear();
    row->Objects.clear();
  } else {
    TStringList* cells = Item->GetItems();
    cells->Clear();
    for (Integer c = 0; c < TotalColCount(); ++c) cells->AddObject(UnicodeString(), GetGridObject(c, ARow));
  }
  Item->SetHeight(GetRowHeights(ARow));
  // The row's identity goes with its cells; a row without one gets one, so
  // that grouping finds the hidden rows again once it has shown them.
  if (row) {
    RowKey(ARow);
    Item->SetRowKey(std::exchange(FData[size_t(ARow)].Key.Value, 0));
  }
}

void TZorOdudazEviv::RestoreRowFromItem(Integer ARow, TGridItem* Item) {
  NoteContentChange();
  if (FData.size() <= size_t(ARow)) FData.resize(size_t(ARow) + 1);
  TCellRow& row = FData[size_t(ARow)];
  // Cells never read while hidden come back whole, as they went.
  if (!Item->GiveCells(row.Texts, row.Objects)) RestoreCellsFromList(row, Item->GetItems());
  // The row owns its objects again, and its identity.
  row.Key.Value = Item->GetRowKey();
  Item->SetRowKey(0);
  if (ARow < Integer(FRowHeights.size())) FRowHeights[size_t(ARow)] = Item->GetHeight();
}

void TZorOdudazEviv::RestoreCellsFromList(TCellRow& row, TStringList* cells) {
  const size_t n = size_t(std::max(cells->GetCount(), TotalColCount()));
  row.Texts.assign(n, UnicodeString());
  row.Objects.clear();
  // The texts move back: the item is dropped right after.
  for (Integer c = 0; c < cells->GetCount(); ++c) {
    cells->SwapString(c, row.Texts[size_t(c)]);
    if (TObject* o = cells->GetObject(c)) {
      if (row.Objects.empty()) row.Objects.assign(n, nullptr);
      row.Objects[size_t(c)] = o;
    }
  }
  cells->Clear();
}

std::vector<Integer> TZorOdudazEviv::RealRowsOf(Integer RowIndex, Integer RCount) {
  std::vector<Integer> real;
  real.reserve(size_t(std::max(RCount, 0)));
  for (Integer k = 0; k < RCount; ++k) real.push_back(RemapRowInv(RowIndex + k));
  return real;
}

void TZorOdudazEviv::LowerHiddenRows(const std::vector<Integer>& RemovedReal) {
  if (RemovedReal.empty() || NumHiddenRows() == 0) return;
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TGridItem* item = ItemAt(*FGridItems, i);
    item->SetIdx(item->GetIdx() - HiddenLines::CountBefore(RemovedReal, item->GetIdx()));
  }
  DestroyHiddenRowLookup();
}

void TZorOdudazEviv::RaiseHiddenRows(Integer AtReal, Integer RCount) {
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TGridItem* item = ItemAt(*FGridItems, i);
    if (item->GetIdx() >= AtReal) item->SetIdx(item->GetIdx() + RCount);
  }
  DestroyHiddenRowLookup();
}

void TZorOdudazEviv::RowListsRemoved(Integer RowIndex, Integer RCount, const std::vector<Integer>& RemovedReal) {
  auto dropEntries = [&](TIntList& list) {
    const Integer n = std::min(RCount, list.GetCount() - RowIndex);
    for (Integer k = 0; k < n; ++k) list.Delete(RowIndex);
  };
  if (FShowModified->Enabled) dropEntries(*FModifiedRows);
  if (FUseEnabledRows) dropEntries(*FEnabledRows);
  // Disjunct selection: the flags of the removed rows go, the flags of the
  // rows that follow move up with their rows. With persistent selection the
  // flags are kept by real row.
  std::vector<Integer> gone;
  if (FMouseActions->RowSelectPersistent)
    gone = RemovedReal;
  else
    for (Integer k = 0; k < RCount; ++k) gone.push_back(RowIndex + k);
  for (auto it = gone.rbegin(); it != gone.rend(); ++it)
    if (*it < FRowSelect->GetCount()) FRowSelect->Delete(*it);
  std::vector<Integer> selected;
  for (Integer v : FSelectedRows->Items())
    if (!std::binary_search(gone.begin(), gone.end(), v)) selected.push_back(v - HiddenLines::CountBefore(gone, v));
  FSelectedRows->Clear();
  for (Integer v : selected) FSelectedRows->Insert(FSelectedRows->GetCount(), v);
}

void TZorOdudazEviv::RowListsInserted(Integer RowIndex, Integer RCount) {
  auto openEntries = [&](TIntList& list) {
    if (list.GetCount() < RowIndex) return;
    for (Integer k = 0; k < RCount; ++k) list.Insert(RowIndex, 0);
  };
  if (FShowModified->Enabled) openEntries(*FModifiedRows);
  if (FUseEnabledRows) openEntries(*FEnabledRows);
}

void TZorOdudazEviv::SplitMergesAcrossRow(Integer ARow) {
  if (GetMergeCount() <= 0 || ARow <= 0 || ARow >= GetRowCountEx()) return;
  for (Integer c = 0; c < TotalColCount(); ++c) {
    TCellProperties* cp = FindCellProperties(c, ARow);
    if (cp && !cp->FIsBaseCell && cp->FCellSpanY > 0) SplitCells(c, ARow);
  }
}

void TZorOdudazEviv::SplitBlocksLeftByRows(const std::vector<Integer>& Real) {
  if (GetMergeCount() <= 0 || Real.empty()) return;
  auto going = [&Real](Integer k) { return std::binary_search(Real.begin(), Real.end(), k); };
  SplitBlocksOfRows(Real, [](Integer) { return true; }, [&](TPoint b, Integer, Integer sy) {
    for (Integer j = b.Y; j <= b.Y + sy; ++j)
      if (!going(j)) return false;
    return true;
  });
}

void TZorOdudazEviv::SplitBlocksOfRows(const std::vector<Integer>& Real, const std::function<bool(Integer)>& Moves,
                                       const std::function<bool(TPoint, Integer, Integer)>& Whole) {
  std::set<std::pair<Integer, Integer>> whole;
  for (Integer k : Real)
    for (Integer c = 0; c < TotalColCount(); ++c) {
      if (!Moves(c)) continue;
      TCellProperties* cp = ViewCellProperties(c, k);
      if (!cp || (cp->FIsBaseCell && cp->FCellSpanX <= 0 && cp->FCellSpanY <= 0)) continue;
      const TPoint b = cp->FIsBaseCell ? TPoint(c, k) : TPoint(c - cp->FCellSpanX, k - cp->FCellSpanY);
      const TCellProperties* bp = ViewCellProperties(b.X, b.Y);
      if (!bp || !bp->FIsBaseCell || bp->FCellSpanX < c - b.X || bp->FCellSpanY < k - b.Y) {
        cp->FIsBaseCell = true;
        cp->FCellSpanX = cp->FCellSpanY = -1;
        continue;
      }
      if (whole.count({b.X, b.Y})) continue;
      if (Whole(b, std::max(bp->FCellSpanX, 0), std::max(bp->FCellSpanY, 0)))
        whole.insert({b.X, b.Y});
      else
        SplitStoredBlock(b);
    }
}

void TZorOdudazEviv::SplitMergesAcrossCol(Integer ACol) {
  if (GetMergeCount() <= 0 || ACol <= 0) return;
  // Every real row: a block in hidden rows is cut as well.
  for (Integer k = 0; k < GetRowCountEx() + NumHiddenRows(); ++k) {
    TCellProperties* cp = ViewCellProperties(ACol, k);
    if (cp && !cp->FIsBaseCell && cp->FCellSpanX > 0) SplitStoredBlock(TPoint(ACol - cp->FCellSpanX, k - cp->FCellSpanY));
  }
}

void TZorOdudazEviv::SplitBlocksReordered(const std::function<Integer(Integer)>& NewIndex) {
  if (GetMergeCount() <= 0) return;
  const Integer cols = TotalColCount();
  // Every real row: a block in hidden rows moves with its columns as well.
  for (Integer k = 0; k < GetRowCountEx() + NumHiddenRows(); ++k)
    for (Integer c = 0; c < cols; ++c) {
      TCellProperties* cp = ViewCellProperties(c, k);
      if (!cp || cp->FCellSpanX <= 0) continue;
      if (cp->FIsBaseCell) {
        // A block past the last column has lost cells it was merged over.
        if (c + cp->FCellSpanX >= cols) SplitStoredBlock(TPoint(c, k));
        continue;
      }
      // Each covered cell must stay as far from its block's first column.
      const Integer i = cp->FCellSpanX;
      if (NewIndex(c) - NewIndex(c - i) == i) continue;
      const TPoint b(c - i, k - std::max(cp->FCellSpanY, 0));
      const TCellProperties* bp = ViewCellProperties(b.X, b.Y);
      if (bp && bp->FIsBaseCell && bp->FCellSpanX >= i && bp->FCellSpanY >= k - b.Y) {
        SplitStoredBlock(b);
      } else {
        cp->FIsBaseCell = true;
        cp->FCellSpanX = cp->FCellSpanY = -1;
      }
    }
}

void TZorOdudazEviv::ForgetNodes(Integer From, Integer To) {
  if (FNumNodes <= 0) return;
  for (Integer r = std::max(From, 0); r <= To && r < GetRowCountEx(); ++r)
    if (IsNode(r)) FNumNodes = std::max(FNumNodes - 1, 0);
}

Integer TZorOdudazEviv::FloatingFooterRows() {
  return FFloatingFooter->GetVisible() && FFloatingFooter->GetFooterStyle() == fsFixedLastRow ? 1 : 0;
}

// ---- removing rows ------------------------------------------------------------------------

void TZorOdudazEviv::RemoveRows(Integer RowIndex, Integer RCount) {
  if (RowIndex < 0 || RowIndex >= GetRowCountEx() || RCount <= 0) return;
  auto follow = FollowEdit();
  RowsLeaveView([=](Integer r) { return r >= RowIndex && r < RowIndex + RCount; });
  // Rows hidden by a filter are renumbered like any hidden row, so the
  // removal works on the filtered grid as it stands.
  const Integer oldCount = GetRowCountEx();
  RCount = std::min(RCount, oldCount - RowIndex);
  const std::vector<Integer> removedReal = RealRowsOf(RowIndex, RCount);
  if (FNumCellControls > 0) {
    const Integer belowReal = RemapRowInv(RowIndex + RCount);
    ForEachCellControl([&](Integer, TControlItem* item, TControl*) {
      if (item->FY >= belowReal) item->FY -= RCount;
    });
  }
  SplitBlocksLeftByRows(removedReal);
  NodesLoseRows(removedReal);
  ForgetNodes(RowIndex, RowIndex + RCount - 1);
  FreeRowProperties(RowIndex, RowIndex + RCount);

  const Integer lastWidth = GetColWidths(GetColCountEx() - 1);
  // Removing every normal row lowers the platform's fixed rows; the rows that
  // were normal decide where the current row goes.
  const Integer fixedRowsBefore = TStringGrid::GetFixedRows();
  {
    auto entered = SetForScope(FEntered, false);
    const Integer fixedRows = TStringGrid::GetFixedRows(), fixedCols = TStringGrid::GetFixedCols();
    if (oldCount > fixedRows && GetColCountEx() > fixedCols && !IsSelectionHidden())
      SelectCell(std::clamp(GetColEx(), fixedCols, GetColCountEx() - 1),
                 std::clamp(GetRowEx(), fixedRows, oldCount - 1));
    BeginCallUpdate();
    auto hideLastRow = SetForScope(FHideLastRow, FHideLastRow);
    auto endUpdate = ScopeExit([this] { EndCallUpdate(); });
    const Integer top = GetTopRowEx(), cur = GetRowEx();
    LowerHiddenRows(removedReal);
    RowListsRemoved(RowIndex, RCount, removedReal);
    RotateRowsToEnd(RowIndex, RCount, oldCount, true);
    EmptyStorageRows(oldCount - RCount, oldCount);
    ChangeRowCount(oldCount - RCount);
    FMaxRowCount = std::max(FMaxRowCount - RCount, GetRowCountEx());

    auto disjunct = SetForScope(FMouseActions->DisjunctRowSelect, false);
    const Integer count = GetRowCountEx(), firstNormal = fixedRowsBefore;
    const Integer lastNormal = count - FFixedFooters - 1;
    if (cur < count - FFixedFooters) {
      if (cur != GetRowEx() && cur >= firstNormal) TStringGrid::SetRow(cur);
      SetTopRowEx(top);
    } else if (lastNormal >= firstNormal) {
      TStringGrid::SetRow(lastNormal);
    } else {
      HideSelection();
    }
    FSelHidden = false;
    if (GetColWidths(GetColCountEx() - 1) != lastWidth) SetColWidths(GetColCountEx() - 1, lastWidth);
  }
  TRect changed(0, RowIndex, GetColCountEx() - 1, RowIndex + RCount);
  CellsChanged(changed);
  const Integer visible = GetVisibleRowCount(), fixedRows = TStringGrid::GetFixedRows();
  if (GetTopRowEx() >= GetRowCountEx() + fixedRows - visible - 2 && GetRowCountEx() - visible - 1 > 0)
    SetTopRowEx(GetRowCountEx() + fixedRows - visible - 2);
  if (FNumCellControls > 0) CellControlsUpdate(false);
  if (FSearchFooter->GetVisible()) UpdateSearchPanel();
}

bool TZorOdudazEviv::AllowRowRemoval(Integer RCount) {
  if (GetRowEx() != GetRowCountEx() - 1 || !OnRowChanging) return true;
  bool allow = true;
  OnRowChanging(this, GetRowEx(), GetRowEx() - RCount, allow);
  return allow;
}

bool TZorOdudazEviv::IRemoveRows(Integer RowIndex, Integer RCount, bool flg) {
  if (RowIndex < 0 || RowIndex >= GetRowCountEx() || RCount <= 0) return false;
  // A refusal is asked for before anything changes and is answered as such.
  if (flg && !AllowRowRemoval(RCount)) return false;
  RemoveDisplayRows(RowIndex, RCount, flg);
  return true;
}

void TZorOdudazEviv::RemoveDisplayRows(Integer RowIndex, Integer RCount, bool flg) {
  const Integer oldCount = GetRowCountEx();
  // The platform grid keeps its last row.
  RCount = std::min({RCount, oldCount - RowIndex, oldCount - 1});
  if (RCount <= 0) return;
  auto follow = FollowEdit();
  RowsLeaveView([=](Integer r) { return r >= RowIndex && r < RowIndex + RCount; });
  if (flg && FNumCellControls > 0) {
    ForEachCellControl([&](Integer index, TControlItem* item, TControl* c) {
      const Integer d = RemapRow(item->FY);
      if (d < RowIndex || d >= RowIndex + RCount) return;
      if (c) c->SetVisible(false);
      FControlList->RemoveControl(index);
    });
  }
  const std::vector<Integer> removedReal = flg ? RealRowsOf(RowIndex, RCount) : std::vector<Integer>();
  {
    auto footers = SetForScope(FFixedFooters, 0);
    auto disjunct = SetForScope(FMouseActions->DisjunctRowSelect, false);
    const Integer lastWidth = GetColWidths(GetColCountEx() - 1);
    auto entered = SetForScope(FEntered, false);
    auto noControls = SetForScope(ccuCall, false);
    BeginCallUpdate();
    auto endUpdate = ScopeExit([this, lastWidth] {
      if (GetColWidths(GetColCountEx() - 1) != lastWidth) SetColWidths(GetColCountEx() - 1, lastWidth);
      EndCallUpdate();
    });
    const Integer top = GetTopRowEx(), cur = GetRowEx();
    const TGridOptions options = GetOptions();
    const bool rowSelect = options.Contains(goRowSelect);
    if (rowSelect && TStringGrid::GetFixedRows() < oldCount - 1) SetOptions(options - TGridOptions{goRowSelect});
    if (HasNodes() && cur < oldCount && GetColEx() != TStringGrid::GetFixedCols())
      TStringGrid::SetCol(TStringGrid::GetFixedCols());
    LowerHiddenRows(removedReal);
    {
      auto blocked = SetForScope(FBlockCellChanging, true);
      DeleteRows(RowIndex, RCount);
      // The removed rows now lie past the count: their objects belong to a
      // hidden-row item or were freed before. Hidden rows keep the room for
      // their return.
      EmptyStorageRows(oldCount - RCount, oldCount, !flg);
      ChangeRowCount(GetRowCountEx());
      const Integer count = GetRowCountEx(), fixedRows = TStringGrid::GetFixedRows();
      if (cur < count) {
        if (GetRowEx() != cur && cur >= fixedRows) TStringGrid::SetRow(cur);
        SetTopRowEx(top);
      } else if (count > fixedRows) {
        TStringGrid::SetRow(count - 1);
      } else {
        HideSelection();
      }
      FSelHidden = false;
    }
    if (rowSelect && GetRowCountEx() > TStringGrid::GetFixedRows()) SetOptions(GetOptions() + TGridOptions{goRowSelect});
  }
  TRect changed(0, RowIndex, GetColCountEx() - 1, RowIndex + RCount);
  CellsChanged(changed);
  if (GetTopRowEx() >= GetRowCountEx() - 1) SetTopRowEx(GetRowCountEx() - 1);
  if (GetRowEx() >= GetRowCountEx() && GetRowCountEx() > TStringGrid::GetFixedRows()) {
    if (FForceSel) {
      FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
      FForceSel = false;
      HideSelection();
      FSelHidden = false;
    }
  }
  if (FNumCellControls > 0) CellControlsUpdate(false);
}

bool TZorOdudazEviv::RemoveRowsInternal(Integer RowIndex, Integer RCount) {
  if (RowIndex < 0 || RowIndex >= GetRowCountEx() || RCount <= 0) return false;
  // Asked first, so that a refusal leaves the rows and their properties.
  if (!AllowRowRemoval(RCount)) return false;
  RemoveRowsAllowed(RowIndex, RCount);
  return true;
}

void TZorOdudazEviv::RemoveRowsAllowed(Integer RowIndex, Integer RCount) {
  RCount = std::min(RCount, GetRowCountEx() - RowIndex);
  const std::vector<Integer> removedReal = RealRowsOf(RowIndex, RCount);
  SplitBlocksLeftByRows(removedReal);
  NodesLoseRows(removedReal);
  ForgetNodes(RowIndex, RowIndex + RCount - 1);
  FreeRowProperties(RowIndex, RowIndex + RCount);
  RemoveDisplayRows(RowIndex, RCount, true);
}

void TZorOdudazEviv::RemoveRowsEx(Integer RowIndex, Integer RCount) {
  const Integer oldCount = GetRowCountEx();
  if (RowIndex < 0 || RowIndex >= oldCount || RCount <= 0) return;
  auto follow = FollowEdit();
  RowsLeaveView([=](Integer r) { return r >= RowIndex && r < RowIndex + RCount; });
  RCount = std::min(RCount, oldCount - RowIndex);
  const Integer lastReal = RemapRowInv(RowIndex + RCount - 1);
  const Integer lastWidth = GetColWidths(GetColCountEx() - 1);
  const Integer cur = GetRowEx(), top = GetTopRowEx();
  {
    BeginUpdate();
    auto endUpdate = ScopeExit([this] { EndUpdate(); });
    // The cells move up; the heights stay where they are.
    RotateRowsToEnd(RowIndex, RCount, oldCount, false);
    EmptyStorageRows(oldCount - RCount, oldCount);
    if (FMouseActions->DisjunctRowSelect)
      for (Integer k = 0; k < RCount && RowIndex < FRowSelect->GetCount(); ++k) FRowSelect->Delete(RowIndex);
    ChangeRowCount(oldCount - RCount);
    FMaxRowCount = std::max(FMaxRowCount - RCount, GetRowCountEx());
    if (GetColWidths(GetColCountEx() - 1) != lastWidth) SetColWidths(GetColCountEx() - 1, lastWidth);
    const Integer fixedRows = TStringGrid::GetFixedRows();
    if (cur < GetRowCountEx()) {
      if (GetRowEx() != cur && cur >= fixedRows) TStringGrid::SetRow(cur);
      SetTopRowEx(top);
    } else if (GetRowCountEx() > fixedRows) {
      TStringGrid::SetRow(fixedRows);
      SetTopRowEx(fixedRows);
    }
  }
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TGridItem* item = ItemAt(*FGridItems, i);
    if (item->GetIdx() > lastReal) item->SetIdx(item->GetIdx() - RCount);
  }
  DestroyHiddenRowLookup();
  TRect changed(0, RowIndex, GetColCountEx() - 1, RowIndex + RCount);
  CellsChanged(changed);
}

std::vector<Integer> TZorOdudazEviv::RowsToTakeOut(std::vector<Integer> rows) {
  if (!std::is_sorted(rows.begin(), rows.end())) std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const Integer count = GetRowCountEx();
  rows.erase(std::remove_if(rows.begin(), rows.end(), [count](Integer r) { return r < 0 || r >= count; }),
             rows.end());
  if (!rows.empty() && Integer(rows.size()) >= count) rows.erase(rows.begin());
  return rows;
}

void TZorOdudazEviv::RemoveRowList(TIntList* RowList) {
  const std::vector<Integer> rows = RowsToTakeOut(RowList ? RowList->Items() : std::vector<Integer>());
  if (rows.empty()) return;
  auto follow = FollowEdit();
  RowsLeaveView([&](Integer r) { return std::binary_search(rows.begin(), rows.end(), r); });
  const Integer count = GetRowCountEx();
  const Integer n = Integer(rows.size());
  // Hidden rows keep their places between the rows around them.
  std::vector<Integer> removedReal;
  for (Integer r : rows) removedReal.push_back(RemapRowInv(r));
  // A block the rows leave while others of its rows stay is split, as a
  // removal of one run of rows splits it.
  SplitBlocksLeftByRows(removedReal);
  NodesLoseRows(removedReal);
  // A node among them is no node of the grid any more, as with RemoveRows.
  for (Integer r : rows) ForgetNodes(r, r);
  // The removed rows' properties are left to whoever still refers to them.
  CompactRows(rows, count, true);
  LowerHiddenRows(removedReal);
  ChangeRowCount(count - n);
  CellControlsUpdate(false);
}

// ---- inserting rows -------------------------------------------------------------------------

void TZorOdudazEviv::InsertRows(Integer RowIndex, Integer RCount, bool UpdateCellControls) {
  if (RCount <= 0) return;
  RowIndex = std::clamp(RowIndex, 0, GetRowCountEx() - FloatingFooterRows());
  InsertRowsAt(RowIndex, RCount, RemapRowInv(RowIndex), UpdateCellControls);
}

void TZorOdudazEviv::InsertRowsAt(Integer RowIndex, Integer RCount, Integer atReal, bool UpdateCellControls) {
  if (RCount <= 0) return;
  // A block reaching over the real row is cut there, also one among hidden
  // rows.
  if (atReal == RemapRowInv(RowIndex))
    SplitMergesAcrossRow(RowIndex);
  else if (GetMergeCount() > 0 && atReal > 0)
    for (Integer c = 0; c < TotalColCount(); ++c)
      if (TCellProperties* cp = ViewCellProperties(c, atReal); cp && !cp->FIsBaseCell && cp->FCellSpanY > 0)
        SplitStoredBlock(TPoint(c - cp->FCellSpanX, atReal - cp->FCellSpanY));
  InsertRowsEx(RowIndex, RCount, UpdateCellControls);
  // Hidden rows and selected rows keep their places between the rows around
  // them.
  RaiseHiddenRows(atReal, RCount);
  NodesTookRows(atReal, RCount);
  const Integer at = FMouseActions->RowSelectPersistent ? atReal : RowIndex;
  if (at < FRowSelect->GetCount())
    for (Integer k = 0; k < RCount; ++k) FRowSelect->Insert(at, nullptr);
  if (FSelectedRows->GetCount() > 0) {
    std::vector<Integer> selected = FSelectedRows->Items();
    FSelectedRows->Clear();
    for (Integer v : selected) FSelectedRows->Insert(FSelectedRows->GetCount(), v >= at ? v + RCount : v);
  }
}

void TZorOdudazEviv::InsertRowsEx(Integer RowIndex, Integer RCount, bool UpdateCellControls) {
  NoteContentChange();
  if (RCount <= 0) return;
  auto follow = FollowEdit();
  const Integer oldCount = GetRowCountEx();
  // With a footer row the new rows go before it.
  RowIndex = std::clamp(RowIndex, 0, oldCount - FloatingFooterRows());
  const Integer atReal = RemapRowInv(RowIndex);
  const Integer lastWidth = GetColWidths(GetColCountEx() - 1), leftCol = GetLeftCol();
  if (FSelHidden || GetColEx() >= GetColCountEx() || GetRowEx() >= oldCount) UnHideSelection();
  const Integer newCount = oldCount + RCount;
  // The new rows come from the end of the storage.
  DropEmptyRowsPastCount();
  {
    // The scroll bars and the repaint follow the new count and the heights
    // once, when both are in place.
    auto lock = UpdateLockScope();
    ChangeRowCount(newCount);
    if (FNavigation->KeepHorizScroll) SetLeftCol(leftCol);
    if (FData.size() < size_t(newCount)) FData.resize(size_t(newCount));
    FData.Rotate(size_t(RowIndex), size_t(oldCount), size_t(newCount));
    // The heights move past the layout's back: it is built anew, unless the
    // rows come at the end (their heights are the default already).
    const Integer def = GetDefRowHeightEx();
    if (RowIndex < oldCount) LayoutChanged();
    std::rotate(FRowHeights.begin() + RowIndex, FRowHeights.begin() + oldCount, FRowHeights.begin() + newCount);
    // Whatever the storage kept past the old count is gone from the new rows.
    FreeRowProperties(RowIndex, RowIndex + RCount);
    EmptyStorageRows(RowIndex, RowIndex + RCount);
    for (Integer r = RowIndex; r < RowIndex + RCount; ++r) FRowHeights[size_t(r)] = def;
    RowListsInserted(RowIndex, RCount);
    if (GetColWidths(GetColCountEx() - 1) != lastWidth) SetColWidths(GetColCountEx() - 1, lastWidth);
    RowHeightsChanged();
  }
  if (UpdateCellControls && FNumCellControls > 0) {
    ForEachCellControl([&](Integer, TControlItem* item, TControl*) {
      if (item->FY >= atReal) item->FY += RCount;
    });
    CellControlsUpdate(false);
  }
  if (!GetComponentState().Contains(csDestroying)) {
    TRect changed(0, RowIndex, GetColCountEx() - 1, RowIndex + RCount);
    CellsChanged(changed);
  }
}

void TZorOdudazEviv::AddRow() {
  if (FloatingFooterRows() > 0) {
    InsertRows(GetRowCountEx() - 1, 1, true);
    ClearRows(GetRowCountEx() - 2, 1);
  } else {
    InsertRows(GetRowCountEx(), 1, true);
    ClearRows(GetRowCountEx() - 1, 1);
  }
}

// ---- columns ------------------------------------------------------------------------------

void TZorOdudazEviv::RemoveCols(Integer ColIndex, Integer CCount) {
  NoteContentChange();
  const Integer total = TotalColCount();
  if (ColIndex < 0 || ColIndex >= total || CCount <= 0) return;
  auto follow = FollowEdit();
  ColsLeaveView([=](Integer c) { return c >= ColIndex && c < ColIndex + CCount; });
  CCount = std::min(CCount, total - ColIndex);
  SplitMergesAcrossCol(ColIndex);
  SplitMergesAcrossCol(ColIndex + CCount);
  KeepGroupTexts(ColIndex, CCount);
  const auto renumbered = [ColIndex, CCount](Integer c) {
    return c < ColIndex ? c : c < ColIndex + CCount ? -1 : c - CCount;
  };
  std::vector<TRowOutline> outline;
  if (OutlineColumnsMove(renumbered)) outline = TakeOutline();
  {
    auto real = SetForScope(SaveHiddenCells, false);
    // The texts are erased with their columns below; a cell's own write of
    // its blank is only needed where someone is told of it. No edit is open
    // in these columns by now (ColsLeaveView), unless one stands there still.
    auto leave = SetForScope(TextsLeave, FEditCellCol >= ColIndex && FEditCellCol < ColIndex + CCount ? nullptr : this);
    ClearCols(ColIndex, CCount);
  }
  auto eraseColumns = [ColIndex, CCount](auto& items) {
    if (Integer(items.size()) <= ColIndex) return;
    items.erase(items.begin() + ColIndex, items.begin() + std::min<Integer>(ColIndex + CCount, Integer(items.size())));
  };
  for (TCellRow& row : FData) {
    eraseColumns(row.Texts);
    eraseColumns(row.Objects);
  }
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TStringList* cells = ItemAt(*FGridItems, i)->GetItems();
    for (Integer k = 0; k < CCount && ColIndex < cells->GetCount(); ++k) {
      FreeProperties(cells->GetObject(ColIndex));
      cells->Delete(ColIndex);
    }
  }
  // The display widths of the removed shown columns go with them.
  const Integer displ = RemapColInv(ColIndex);
  Integer shown = 0, hidden = 0;
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c) (FVisibleCol[size_t(c)] ? shown : hidden) += 1;
  // The platform grid keeps one display column: with every shown column
  // removed, a remaining hidden column is shown in it.
  const bool keepOne = shown >= GetColCountEx() && shown > 0;
  shown = std::min(shown, GetColCountEx() - 1);
  const Integer cols = GetColCountEx();
  if (shown > 0) std::rotate(FColWidths.begin() + displ, FColWidths.begin() + displ + shown, FColWidths.begin() + cols);
  FVisibleCol.erase(FVisibleCol.begin() + ColIndex, FVisibleCol.begin() + ColIndex + CCount);
  FAllColWidths.erase(FAllColWidths.begin() + ColIndex, FAllColWidths.begin() + ColIndex + CCount);
  FNumHidden -= hidden;
  if (keepOne)
    if (auto it = std::find(FVisibleCol.begin(), FVisibleCol.end(), false); it != FVisibleCol.end()) {
      *it = true;
      --FNumHidden;
      FColWidths[0] = FAllColWidths[size_t(it - FVisibleCol.begin())];
    }
  PutOutlineBack(outline);
  ColumnsRenumbered(renumbered);
  SetColCountEx(cols - shown);
  ResizeColumnArrays();
  InvalidateGrid();
  TRect changed(ColIndex, 0, ColIndex + CCount, GetRowCountEx() - 1);
  CellsChanged(changed);
}

void TZorOdudazEviv::InsertCols(Integer ColIndex, Integer CCount) {
  NoteContentChange();
  if (CCount <= 0) return;
  auto follow = FollowEdit();
  ColIndex = std::clamp(ColIndex, 0, TotalColCount());
  SplitMergesAcrossCol(ColIndex);
  const auto renumbered = [ColIndex, CCount](Integer c) { return c < ColIndex ? c : c + CCount; };
  std::vector<TRowOutline> outline;
  if (OutlineColumnsMove(renumbered)) outline = TakeOutline();
  // The display place of the insertion: the shown columns before it (also
  // for an insertion after the last real column, which RemapColInv leaves
  // as the real count).
  Integer displ = 0;
  for (Integer c = 0; c < ColIndex && c < Integer(FVisibleCol.size()); ++c) displ += FVisibleCol[size_t(c)] ? 1 : 0;
  for (TCellRow& row : FData) {
    if (Integer(row.Texts.size()) > ColIndex) row.Texts.insert(row.Texts.begin() + ColIndex, size_t(CCount), UnicodeString());
    if (Integer(row.Objects.size()) > ColIndex) row.Objects.insert(row.Objects.begin() + ColIndex, size_t(CCount), nullptr);
  }
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TStringList* cells = ItemAt(*FGridItems, i)->GetItems();
    if (cells->GetCount() > ColIndex)
      for (Integer k = 0; k < CCount; ++k) cells->InsertObject(ColIndex, UnicodeString(), nullptr);
  }
  FVisibleCol.insert(FVisibleCol.begin() + ColIndex, size_t(CCount), true);
  FAllColWidths.insert(FAllColWidths.begin() + ColIndex, size_t(CCount), GetDefaultColWidth());
  PutOutlineBack(outline);
  ColumnsRenumbered(renumbered);
  const Integer cols = GetColCountEx();
  SetColCountEx(cols + CCount);
  std::rotate(FColWidths.begin() + displ, FColWidths.begin() + cols, FColWidths.begin() + cols + CCount);
  for (Integer d = displ; d < displ + CCount; ++d) FColWidths[size_t(d)] = GetDefaultColWidth();
  ColWidthsChanged();
  InvalidateGrid();
}

void TZorOdudazEviv::AddColumn() { InsertCols(GetColCountEx(), 1); }

// ---- removals by selection and by value -----------------------------------------------------

void TZorOdudazEviv::RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked) {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  for (Integer r = GetRowCountEx() - 1; r >= TStringGrid::GetFixedRows(); --r) {
    TCheckBoxState state = cbUnchecked;
    const bool checked = GetCheckBoxState(CheckBoxColumn, RemapRowInv(r), state) && state == cbChecked;
    if (checked == RemoveChecked) RemoveRows(r, 1);
  }
}

void TZorOdudazEviv::RemoveDuplicates(Integer ACol, bool DoCase) {
  const Integer rc = RemapCol(ACol);
  // Duplicates by the values the cells hold, not by the user's typing.
  auto follow = FollowEdit();
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  std::set<UnicodeString> seen;
  TIntList dups;
  for (Integer r = TStringGrid::GetFixedRows(); r <= GetRowCountEx() - FFixedFooters - 1; ++r) {
    // The record's own text: a cell covered by a merged block shows the
    // block's text, which would make every record under it a duplicate.
    const UnicodeString own = GetOwnCellEx(rc, r);
    const UnicodeString s = DoCase ? own : UpperCase(own);
    if (!seen.insert(s).second) dups.Add(r);
  }
  RemoveRowList(&dups);
}

namespace {
// A row's disjunct selection, by real row when the selection is persistent.
bool RowSelected(TZorOdudazEviv* g, Integer ARow) {
  return g->GetRowSelect(g->GetMouseActions()->RowSelectPersistent ? g->RemapRowInv(ARow) : ARow);
}
}  // namespace

void TZorOdudazEviv::RemoveSelectedRows() {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  const Integer fixedRows = TStringGrid::GetFixedRows();
  if (FMouseActions->DisjunctRowSelect) {
    std::vector<bool> sel;
    for (Integer r = 0; r < GetRowCountEx(); ++r) sel.push_back(r >= fixedRows && RowSelected(this, r));
    // Bottom run first, so that the rows above keep their indexes.
    for (Integer r = GetRowCountEx() - FFixedFooters - 1; r >= fixedRows;) {
      if (!sel[size_t(r)]) {
        --r;
        continue;
      }
      Integer first = r;
      while (first - 1 >= fixedRows && sel[size_t(first - 1)]) --first;
      RemoveRowsInternal(first, r - first + 1);
      r = first - 1;
    }
    ClearRowSelectInt();
    return;
  }
  const TGridRect s = GetSelectionEx();
  for (Integer r = std::max(s.Top, s.Bottom); r >= std::min(s.Top, s.Bottom); --r)
    if (r >= fixedRows && r < GetRowCountEx()) RemoveRowsInternal(r, 1);
}

void TZorOdudazEviv::RemoveUnSelectedRows() {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  const Integer fixedRows = TStringGrid::GetFixedRows();
  for (Integer r = GetRowCountEx() - FFixedFooters - 1; r >= fixedRows; --r)
    if (!GetRowSelect(r)) RemoveRowsInternal(r, 1);
  if (FMouseActions->RowSelectPersistent)
    SelectRows(fixedRows, GetRowCountEx() - fixedRows);
  else
    ClearRowSelect();
}

void TZorOdudazEviv::HideSelectedRows() {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  const Integer fixedRows = TStringGrid::GetFixedRows();
  if (FMouseActions->DisjunctRowSelect) {
    for (Integer r = GetRowCountEx() - 1; r >= fixedRows; --r)
      if (RowSelected(this, r)) {
        const Integer real = RemapRowInv(r);
        HideRows(real, real);
      }
    return;
  }
  const TGridRect s = GetSelectionEx();
  TIntList rows;
  for (Integer r = std::min(s.Top, s.Bottom); r <= std::max(s.Top, s.Bottom); ++r)
    if (r >= fixedRows && r < GetRowCountEx()) rows.Add(r);
  // The program's hiding, as HideRows: a narrowing and the nodes leave
  // these rows hidden.
  HideRowLevel(RowsToTakeOut(rows.Items()), THiddenBy::Program);
}

void TZorOdudazEviv::HideUnSelectedRows() {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  // Every row's selection is read before any row is hidden: hiding moves the
  // display rows, and selection flags kept by display row do not move.
  std::vector<Integer> unselected;
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
    if (!GetRowSelect(r)) unselected.push_back(RemapRowInv(r));
  for (auto it = unselected.rbegin(); it != unselected.rend(); ++it) HideRows(*it, *it);
}

void TZorOdudazEviv::RemoveSelectedCols() {
  const Integer fixedCols = TStringGrid::GetFixedCols();
  if (FMouseActions->DisjunctColSelect) {
    for (Integer c = GetColCountEx() - 1; c >= fixedCols; --c)
      if (GetColSelect(c)) {
        RemoveCols(RemapCol(c), 1);
        if (c < FColSelect->GetCount()) FColSelect->Delete(c);
      }
    return;
  }
  const TGridRect s = GetSelectionEx();
  const Integer left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
  RemoveCols(RemapCol(left), RemapCol(right) - RemapCol(left) + 1);
}

void TZorOdudazEviv::RemoveUnSelectedCols() {
  const Integer fixedCols = TStringGrid::GetFixedCols();
  if (FMouseActions->DisjunctColSelect) {
    for (Integer c = GetColCountEx() - 1; c >= fixedCols; --c)
      if (!GetColSelect(c)) {
        RemoveCols(RemapCol(c), 1);
        if (c < FColSelect->GetCount()) FColSelect->Delete(c);
      }
  } else {
    const TGridRect s = GetSelectionEx();
    const Integer left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
    RemoveCols(RemapCol(right) + 1, GetColCountEx() - right);
    if (left > fixedCols) RemoveCols(RemapCol(fixedCols), RemapCol(left) - RemapCol(fixedCols));
  }
  ClearColSelect();
}

// ---- clearing -------------------------------------------------------------------------------

bool TZorOdudazEviv::BlockReachesHiddenRow(Integer ACol, Integer ARow) {
  const TRect block = FullCell(ACol, ARow);  // real rows
  return RemapRow(block.Bottom + 1) - RemapRow(block.Top) != block.Bottom - block.Top + 1;
}

void TZorOdudazEviv::ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  NoteContentChange();
  const bool destroying = GetComponentState().Contains(csDestroying);
  ARow1 = std::max(ARow1, 0);
  ACol1 = std::max(ACol1, 0);
  auto realCol = [this](Integer c) { return SaveHiddenCells ? RemapCol(c) : c; };
  // A merged block that reaches out of the rectangle is split first, so that
  // the cells left outside are whole cells and not parts of a block whose
  // base is gone. A block that reaches a row the view hides reaches out of
  // it too.
  if (!ClearTextOnly && GetMergeCount() > 0)
    for (Integer r = ARow1; r <= ARow2; ++r)
      for (Integer c = ACol1; c <= ACol2; ++c) {
        const Integer rc = realCol(c);
        if (!IsStoredMergedCell(rc, r)) continue;
        const TRect block = FullCell(rc, r);  // real rows
        const Integer top = RemapRow(block.Top), bottom = RemapRow(block.Bottom + 1) - 1;
        if (block.Left < realCol(ACol1) || block.Right > realCol(ACol2) || top < ARow1 || bottom > ARow2 ||
            BlockReachesHiddenRow(rc, r))
          SplitCells(rc, r);
      }
  const Integer nodeCol = FCellNode->GetNodeColumn();
  for (Integer r = ARow1; r <= ARow2; ++r)
    for (Integer c = ACol1; c <= ACol2; ++c) {
      const Integer rc = realCol(c);
      if (OwnsObjects)
        if (TCellProperties* cp = FindCellProperties(rc, r); cp && cp->FObject) {
          delete cp->FObject;
          cp->FObject = nullptr;
        }
      if (!ClearTextOnly && HasCellProperties(rc, r)) {
        if (rc == nodeCol && FNumNodes > 0 && GetCellType(rc, r) == ctNode) --FNumNodes;
        if (FNilObjects) {
          NilCell(rc, r);
        } else {
          FreeProperties(GetGridObject(rc, r));
          SetGridObject(rc, r, nullptr);
        }
      }
      // A cell of a column RemoveCols erases next, with no properties (no
      // block, no text-size hook), not under the text editor and not the
      // floating footer's: nobody hears of its blank, and its text goes with
      // the column.
      if (TextsLeave == this && rc == c && !FindCellProperties(rc, r) && !(rc == FInplaceCol && r == FInplaceRow) &&
          !(GetHideLastRow() && r == TStringGrid::GetRowCount() - 1))
        continue;
      if (!destroying && !TStringGrid::GetCells(rc, r).empty()) {
        SetCellEx(rc, r, UnicodeString());
        if (rc != c) RepaintCell(c, r);
      }
    }
  if (FNumHidden > 0 && !SaveHiddenCells) Invalidate();
  if (ACol1 == 0 && ARow1 == 0 && ACol2 >= std::max<Integer>(TotalColCount(), FPropExtent.X + 1) - 1 &&
      ARow2 >= std::max<Integer>(GetRowCountEx(), FPropExtent.Y + 1) - 1 && NumHiddenRows() == 0)
    FHasCellProps = false;
  if (!destroying && !FBlockCellChange) {
    TRect changed(RemapCol(ACol1), ARow1, RemapCol(ACol2), ARow2);
    CellsChanged(changed);
  }
}

void TZorOdudazEviv::ClearRows(Integer RowIndex, Integer RCount) {
  if (GetRowCountEx() > 0 && GetColCountEx() > 0 && RCount > 0)
    ClearRect(0, RowIndex, TotalColCount() - 1, RowIndex + RCount - 1);
}

void TZorOdudazEviv::ClearCols(Integer ColIndex, Integer CCount) {
  if (GetRowCountEx() > 0 && GetColCountEx() > 0 && CCount > 0)
    ClearRect(ColIndex, 0, ColIndex + CCount - 1, GetRowCountEx() - 1);
}

void TZorOdudazEviv::ClearNormalRows(Integer RowIndex, Integer RCount) {
  if (GetRowCountEx() >= 1 && GetColCountEx() >= 1 && RCount >= 1)
    ClearRect(TStringGrid::GetFixedCols(), RowIndex, TotalColCount() - FFixedRightCols - 1, RowIndex + RCount - 1);
}

void TZorOdudazEviv::ClearNormalCols(Integer ColIndex, Integer CCount) {
  if (GetRowCountEx() >= 1 && GetColCountEx() >= 1 && CCount >= 1)
    ClearRect(ColIndex, TStringGrid::GetFixedRows(), ColIndex + CCount - 1, GetRowCountEx() - FFixedFooters - 1);
}

void TZorOdudazEviv::ClearNormalCells() {
  if (TStringGrid::GetFixedCols() == 0 && HasNodes()) RemoveAllNodes();
  if (GetRowCountEx() > 0 && GetColCountEx() > 0)
    ClearRect(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows(), TotalColCount() - FFixedRightCols - 1,
              GetRowCountEx() - FFixedFooters - 1);
}

void TZorOdudazEviv::ClearSelection() {
  if (FMouseActions->DisjunctRowSelect) {
    for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
      if (RowSelected(this, r)) ClearRows(r, 1);
    return;
  }
  auto hiddenCells = SetForScope(SaveHiddenCells, true);
  if (FMouseActions->DisjunctColSelect) {
    for (Integer c = TStringGrid::GetFixedCols(); c < GetColCountEx(); ++c)
      if (GetColSelect(c)) ClearCols(c, 1);
    return;
  }
  const TGridRect s = GetSelectionEx();
  ClearRect(std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
            std::max(s.Top, s.Bottom));
}

void TZorOdudazEviv::BeginReplacingRecords() {
  EndEditByProgram();
  // A grouping left over other records would take them for its headers and
  // summaries, and put its column back into them, at the next UnGroup.
  if (FGroupColumn >= 0 && !IsDestroying()) UnGroup();
}

void TZorOdudazEviv::Clear() {
  // The records go: an open edit ends first, in its own record.
  BeginReplacingRecords();
  if (HasNodes()) ExpandAll();
  if (!GetComponentState().Contains(csDestroying) && HasNodes()) RemoveAllNodes();
  if (GetRowCountEx() > 0 && GetColCountEx() > 0) ClearRect(0, 0, TotalColCount() - 1, GetRowCountEx() - 1);
  SearchInc.clear();
  if (FNumHidden > 0) Repaint();
}

void TZorOdudazEviv::ClearAll() {
  if (GetComponentState().Contains(csDestroying)) return;
  BeginReplacingRecords();
  if (HasNodes()) {
    ExpandAll();
    RemoveAllNodes();
  }
  if (GetRowCountEx() > 0 && GetColCountEx() > 0)
    ClearRect(0, 0, std::max(FMaxColCount, TotalColCount()) - 1, std::max(FMaxRowCount, GetRowCountEx()) - 1);
  SearchInc.clear();
  // The hidden rows stay hidden, empty.
  NoteContentChange();
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TStringList* cells = ItemAt(*FGridItems, i)->GetItems();
    for (Integer c = 0; c < cells->GetCount(); ++c) FreeProperties(cells->GetObject(c));
    cells->Clear();
  }
  if (FNumHidden > 0) Repaint();
}

// ---- cell range utilities -------------------------------------------------------------------

namespace {
// The stored text of a cell's base cell, without the display hooks.
UnicodeString BaseText(TBaseGrid* g, Integer c, Integer r) {
  const TPoint b = g->BaseCell(c, r);
  return g->GetGridCell(b.X, b.Y);
}
}  // namespace

void TZorOdudazEviv::TrimRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  // Trims what the cells hold, never the user's typing.
  auto follow = FollowEdit();
  for (Integer r = std::max(ARow1, 0); r <= ARow2; ++r)
    for (Integer c = std::max(ACol1, 0); c <= ACol2; ++c) {
      const Integer rc = SaveHiddenCells ? RemapCol(c) : c;
      SetCellEx(rc, r, Trim(BaseText(this, rc, r)));
    }
}

void TZorOdudazEviv::TrimColumn(Integer ACol) { TrimRect(ACol, 0, ACol, GetRowCountEx() - 1); }
void TZorOdudazEviv::TrimRow(Integer ARow) { TrimRect(0, ARow, GetColCountEx() - 1, ARow); }
void TZorOdudazEviv::TrimAll() { TrimRect(0, 0, GetColCountEx() - 1, GetRowCountEx() - 1); }

void TZorOdudazEviv::ColorRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2, TColor AColor) {
  for (Integer r = std::max(ARow1, 0); r <= ARow2; ++r)
    for (Integer c = std::max(ACol1, 0); c <= ACol2; ++c) SetColors(c, r, AColor);
}

void TZorOdudazEviv::MergeColumnCells(Integer ColIndex, bool MainMerge) {
  const Integer first = TStringGrid::GetFixedRows(), last = GetRowCountEx() - FFixedFooters - 1;
  Integer start = first, length = 1;
  for (Integer r = first + 1; r <= last; ++r) {
    if (GetCellEx(ColIndex, r) == GetCellEx(ColIndex, r - 1) && (MainMerge || RowSpanIdentical(r, r - 1))) {
      ++length;
      continue;
    }
    if (length > 1) MergeCells(ColIndex, start, 1, length);
    start = r;
    length = 1;
  }
  if (length > 1) MergeCells(ColIndex, start, 1, length);
}

void TZorOdudazEviv::MergeRowCells(Integer RowIndex, bool MainMerge) {
  const Integer first = TStringGrid::GetFixedCols(), last = GetColCountEx() - FFixedRightCols - 1;
  // The walk compares the columns as stored, and merges them so.
  const Integer real = RemapRowInv(RowIndex);
  Integer start = first, length = 0;
  for (Integer c = first + 1; c <= last; ++c) {
    ++length;
    if (GetCellEx(c, RowIndex) != GetCellEx(c - 1, RowIndex) || (!MainMerge && !ColSpanIdentical(c, c - 1))) {
      MergeStoredCells(start, real, length, 1);
      start = c;
      length = 0;
    }
  }
  if (length > 0) MergeStoredCells(start, real, length + 1, 1);
}

void TZorOdudazEviv::SplitColumnCells(Integer ColIndex) {
  for (Integer r = 0; r < GetRowCountEx() - FFixedFooters - 1;) {
    // The split cells read unmerged: the walk steps on over them (the span
    // counts the rows a view hides too).
    if (StoredCellSpan(ColIndex, r).Y > 0) SplitCells(ColIndex, r);
    ++r;
  }
}

void TZorOdudazEviv::SplitRowCells(Integer RowIndex) {
  for (Integer c = 0; c < GetColCountEx() - FFixedRightCols - 1;) {
    const Integer span = StoredCellSpan(c, RowIndex).X;
    if (IsStoredMergedCell(c, RowIndex) && span >= 0) {
      SplitCells(c, RowIndex);
      c += span + 1;
    } else {
      ++c;
    }
  }
}

void TZorOdudazEviv::SplitAllCells() {
  for (Integer r = 0; r < GetRowCountEx(); ++r)
    for (Integer c = 0; c < GetColCountEx(); ++c)
      if (IsStoredMergedCell(c, r)) SplitCells(c, r);
}

void TZorOdudazEviv::MergeCols(Integer ColIndex1, Integer ColIndex2, const UnicodeString& Separator) {
  // The merge reads the values the cells hold, not the user's typing; the
  // merged text written into the edited cell is the program's.
  auto follow = FollowEdit();
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
    SetCellEx(ColIndex1, r, Trim(BaseText(this, ColIndex1, r) + Separator + BaseText(this, ColIndex2, r)));
  RemoveCols(ColIndex2, 1);
}

bool TZorOdudazEviv::IsCell(const UnicodeString& SubStr, Integer& ACol, Integer& ARow) {
  for (Integer r = 0; r < GetRowCountEx(); ++r)
    for (Integer c = 0; c < GetColCountEx(); ++c)
      if (GetGridCell(c, r) == SubStr) {
        ACol = c;
        ARow = r;
        return true;
      }
  return false;
}

bool TZorOdudazEviv::IsWideCell(Integer ACol, Integer ARow) {
  return ZezOdor::IsWideStr(GetCellEx(ACol, ARow));
}

WideString TZorOdudazEviv::GetWideCells(Integer ACol, Integer ARow) {
  return ZezOdor::DecodeWideStr(GetCellEx(ACol, ARow));
}

void TZorOdudazEviv::SetWideCells(Integer ACol, Integer ARow, const WideString& Value) {
  SetCellEx(ACol, ARow, ZezOdor::EncodeWideStr(Value));
}

