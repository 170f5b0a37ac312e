// Hidden rows (cut out of the storage into the hidden-row store) and hidden
// columns (kept in place), index mapping, suppressed sizes, moving rows and
// columns, and the column order.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/HiddenLines.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"

namespace {
// Rows shown or hidden in so few that each goes to its place on its own.
constexpr Integer kFewRows = 64;

TGridItem* ItemAt(const TCollection& store, Integer i) { return static_cast<TGridItem*>(store.GetItem(i)); }

// Items in ascending real index, the store's order kept among equal ones.
// A level's items mostly come in that order already (it hides its rows top
// down), and the check costs far less than the sort.
void SortByIdx(std::vector<TGridItem*>& Items) {
  const auto before = [](const TGridItem* a, const TGridItem* b) { return a->GetIdx() < b->GetIdx(); };
  if (!std::is_sorted(Items.begin(), Items.end(), before)) std::stable_sort(Items.begin(), Items.end(), before);
}

// An entry moved from one place of a list to another.
template <class List>
void MoveEntry(List& list, Integer from, Integer to) {
  if (from < 0 || to < 0 || from == to) return;
  const size_t need = size_t(std::max(from, to)) + 1;
  if (list.size() < need) return;
  auto v = list[size_t(from)];
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, v);
}

// The first To.size() entries of a list rearranged, the one at p going to
// To[p]; a shorter list stays as it is.
template <class List>
void PermuteEntries(List& list, const std::vector<Integer>& To) {
  if (list.size() < To.size()) return;
  std::vector<typename List::value_type> moved(To.size());
  for (size_t p = 0; p < To.size(); ++p) moved[size_t(To[p])] = std::move(list[p]);
  std::move(moved.begin(), moved.end(), list.begin());
}

void PermuteInts(TIntList& List, const std::vector<Integer>& To) {
  if (List.GetCount() < Integer(To.size())) return;
  std::vector<Integer> v(To.size());
  for (size_t p = 0; p < To.size(); ++p) v[size_t(To[p])] = List.GetInteger(Integer(p));
  for (size_t i = 0; i < v.size(); ++i) List.SetInteger(Integer(i), v[i]);
}

// The moves of one column at a time that take the column at p to To[p]:
// position by position from the left, the column bound there is moved in
// from where it stands. The columns not placed yet keep their order behind
// the placed ones, so where one stands is the count of placed positions
// plus the unplaced columns that started before it (a Fenwick tree over
// the starting positions counts those).
std::vector<std::pair<Integer, Integer>> MovesOf(const std::vector<Integer>& To) {
  const size_t n = To.size();
  std::vector<Integer> from(n), tree(n + 1, 0);
  for (size_t p = 0; p < n; ++p) from[size_t(To[p])] = Integer(p);
  auto add = [&](size_t i, Integer d) {
    for (++i; i <= n; i += i & (~i + 1)) tree[i] += d;
  };
  auto before = [&](size_t i) {  // unplaced columns that started before i
    Integer sum = 0;
    for (; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return sum;
  };
  for (size_t p = 0; p < n; ++p) add(p, 1);
  std::vector<std::pair<Integer, Integer>> moves;
  for (size_t t = 0; t < n; ++t) {
    const size_t p = size_t(from[t]);
    const Integer at = Integer(t) + before(p);
    if (at != Integer(t)) moves.emplace_back(at, Integer(t));
    add(p, -1);
  }
  return moves;
}

// The index an entry at i has after the entry at from moved to to.
Integer MovedIndex(Integer i, Integer from, Integer to) {
  if (i == from) return to;
  if (from < to && i > from && i <= to) return i - 1;
  if (from > to && i >= to && i < from) return i + 1;
  return i;
}
}  // namespace

// ---- the hidden-row store and the mapping ---------------------------------------------

void TZorOdudazEviv::InitHiddenRowLookup() {
  if (FHiddenRowLookupCount == NumHiddenRows()) return;
  // Index and store position; in order, the pairs keep, for an index held
  // by several items, the first in the store in front. The store holds its
  // rows level by level, each level ascending: the runs are merged.
  std::vector<std::pair<Integer, Integer>> idx;
  idx.reserve(size_t(NumHiddenRows()));
  for (Integer i = 0; i < NumHiddenRows(); ++i) idx.emplace_back(ItemAt(*FGridItems, i)->GetIdx(), i);
  HiddenLines::SortRuns(idx);
  THiddenRowLookup& l = FHiddenRowLookup;
  l.Rows.clear();
  l.Items.clear();
  l.Rows.reserve(idx.size());
  l.Items.reserve(idx.size());
  for (size_t k = 0; k < idx.size(); ++k) {
    if (k > 0 && idx[k].first == idx[k - 1].first) continue;
    l.Rows.push_back(idx[k].first);
    l.Items.push_back(ItemAt(*FGridItems, idx[k].second));
  }
  FHiddenRowLookupCount = NumHiddenRows();
  ForgetHiddenRowPlaces();
}

void TZorOdudazEviv::DestroyHiddenRowLookup() {
  // The room stays for the next lookup (ReleaseHiddenRowRoom frees it).
  FHiddenRowLookup.Rows.clear();
  FHiddenRowLookup.Items.clear();
  FHiddenRowLookupCount = -1;
  ForgetHiddenRowPlaces();
}

void TZorOdudazEviv::ReleaseHiddenRowRoom() {
  if (NumHiddenRows() > 0) return;
  DestroyHiddenRowLookup();
  FHiddenRowLookup = THiddenRowLookup();
  std::vector<std::pair<uint64_t, Integer>>().swap(FHiddenRowKeys);
  FHiddenRowKeysOf = UINT64_MAX;
  TGridItem::ReleaseSpare();
}

const std::vector<Integer>& TZorOdudazEviv::HiddenRowIndexes() {
  InitHiddenRowLookup();
  return FHiddenRowLookup.Rows;
}

void TZorOdudazEviv::AddToHiddenRowLookup(const std::vector<Integer>& Real, Integer First) {
  std::vector<TGridItem*> items;
  items.reserve(Real.size());
  for (Integer i = First; i < NumHiddenRows(); ++i) items.push_back(ItemAt(*FGridItems, i));
  MergeIntoHiddenRowLookup(Real, items);
}

bool TZorOdudazEviv::HiddenRowLookupWhole() const {
  return FHiddenRowLookupCount == NumHiddenRows() && Integer(FHiddenRowLookup.Rows.size()) == NumHiddenRows();
}

void TZorOdudazEviv::MergeIntoHiddenRowLookup(const std::vector<Integer>& Real, const std::vector<TGridItem*>& Items) {
  THiddenRowLookup& l = FHiddenRowLookup;
  if (FHiddenRowLookupCount != NumHiddenRows() - Integer(Real.size()) || Items.size() != Real.size()) {
    DestroyHiddenRowLookup();
    return;
  }
  if (Real.empty()) return;
  // The room is made for every row of the grid at once, so that a level
  // stacked on it takes no new memory.
  const size_t a = l.Rows.size(), b = Real.size();
  if (l.Rows.capacity() < a + b) {
    const size_t room = std::max(a + b, size_t(GetAllRowCount()));
    l.Rows.reserve(room);
    l.Items.reserve(room);
  }
  // The entries from the first new row's place on move up in one block
  // (a single row hidden costs a move of memory, not a walk), then the new
  // rows merge into the window that opened.
  const size_t first = size_t(HiddenLines::CountBefore(l.Rows, Real.front()));
  l.Rows.resize(a + b);
  l.Items.resize(a + b);
  std::move_backward(l.Rows.begin() + std::ptrdiff_t(first), l.Rows.begin() + std::ptrdiff_t(a), l.Rows.end());
  std::move_backward(l.Items.begin() + std::ptrdiff_t(first), l.Items.begin() + std::ptrdiff_t(a), l.Items.end());
  for (size_t i = first + b, j = 0, w = first; j < b; ++w) {
    if (i < a + b && l.Rows[i] == Real[j]) {
      // A row held twice: the lookup is made anew, as it keeps the first.
      DestroyHiddenRowLookup();
      return;
    }
    if (i < a + b && l.Rows[i] < Real[j]) {
      l.Rows[w] = l.Rows[i];
      l.Items[w] = l.Items[i++];
    } else {
      l.Rows[w] = Real[j];
      l.Items[w] = Items[j++];
    }
  }
  FHiddenRowLookupCount = NumHiddenRows();
  ForgetHiddenRowPlaces();
}

bool TZorOdudazEviv::HiddenLevelsInOrder() const {
  return NumHiddenRows() == 0 || FHiddenLevelsInOrderAt == static_cast<const THiddenRowStore&>(*FGridItems).GetChanges();
}

void TZorOdudazEviv::NoteHiddenLevelsInOrder() {
  FHiddenLevelsInOrderAt = static_cast<const THiddenRowStore&>(*FGridItems).GetChanges();
}

bool TZorOdudazEviv::TakeNewestLevel(Integer Level, std::vector<TGridItem*>& Items, std::vector<Integer>& Targets) {
  THiddenRowLookup& l = FHiddenRowLookup;
  const Integer n = NumHiddenRows();
  Items.clear();
  Targets.clear();
  if (!HiddenLevelsInOrder() || FHiddenRowLookupCount != n || Integer(l.Rows.size()) != n) return false;
  if (n > 0 && ItemAt(*FGridItems, n - 1)->GetLevel() > Level) return false;
  // The levels ascend, so the newest one is the store's tail, and a level
  // hides its rows top down. One walk back along the tail and the lookup:
  // an item's place in the lookup counts the hidden rows before it, and
  // those of them that do not leave with it stay hidden. The leaving
  // entries are marked and the lookup closes up over them: it is then the
  // lookup after the level, valid once its items have left the store. An
  // item hidden otherwise (by the program, a node) older than the level
  // ends it; one that cannot be told from the level's (its level is the
  // same or newer) leaves the work to the walk over the whole store.
  const auto fail = [&] {
    DestroyHiddenRowLookup();
    Items.clear();
    Targets.clear();
    return false;
  };
  // Room for the whole store: only the part used is touched.
  Items.reserve(size_t(n));
  Targets.reserve(size_t(n));
  size_t at = l.Rows.size();
  for (Integer i = n; i > 0; --i) {
    TGridItem* item = ItemAt(*FGridItems, i - 1);
    if (item->GetLevel() < Level) break;
    if (item->GetHiddenBy() != THiddenBy::Filter || item->GetLevel() > Level) return fail();
    const Integer real = item->GetIdx();
    while (at > 0 && l.Rows[at - 1] > real) --at;
    if (at == 0 || l.Rows[at - 1] != real || l.Items[at - 1] != item) return fail();
    l.Items[--at] = nullptr;
    // Counted from the end; made the count from the start below.
    Targets.push_back(real - Integer(at) - Integer(Items.size()));
    Items.push_back(item);
  }
  if (Items.empty()) return true;
  std::reverse(Items.begin(), Items.end());
  std::reverse(Targets.begin(), Targets.end());
  for (Integer& t : Targets) t += Integer(Items.size()) - 1;
  size_t w = at;
  for (size_t k = at; k < l.Rows.size(); ++k)
    if (l.Items[k]) {
      l.Rows[w] = l.Rows[k];
      l.Items[w++] = l.Items[k];
    }
  l.Rows.resize(w);
  l.Items.resize(w);
  FHiddenRowLookupCount = -1;
  ForgetHiddenRowPlaces();
  return true;
}

Integer TZorOdudazEviv::PlaceHiddenRow(Integer Real, TGridItem*& Item) {
  Item = nullptr;
  if (NumHiddenRows() == 0) return 0;
  // (A rebuilt lookup forgets the last row.)
  const std::vector<Integer>& hidden = HiddenRowIndexes();
  // Readers mostly walk the rows downwards, the undo history upwards: the
  // count gallops from the nearer of the last places.
  THiddenRowPlace* from = nullptr;
  for (THiddenRowPlace& p : FHiddenRowPlaces)
    if (p.Real != kNoHiddenRowPlace && (!from || std::abs(int64_t(p.Real) - Real) < std::abs(int64_t(from->Real) - Real)))
      from = &p;
  const Integer before = !from               ? HiddenLines::CountBefore(hidden, Real)
                         : Real > from->Real ? HiddenLines::CountBeforeFrom(hidden, Real, from->Before)
                                             : HiddenLines::CountBeforeDownFrom(hidden, Real, from->Before);
  if (size_t(before) < hidden.size() && hidden[size_t(before)] == Real) Item = FHiddenRowLookup.Items[size_t(before)];
  // The place takes a free slot, else the one it was found from: two runs
  // of reads far apart keep a slot each.
  THiddenRowPlace* to = from;
  for (THiddenRowPlace& p : FHiddenRowPlaces)
    if (p.Real == kNoHiddenRowPlace) {
      to = &p;
      break;
    }
  *to = {Real, before, Item};
  return before;
}

TGridItem* TZorOdudazEviv::HiddenRowItem(Integer idx) {
  TGridItem* item;
  HiddenRowsBefore(idx, item);
  return item;
}

Integer TZorOdudazEviv::RemapRow(Integer ARow) {
  TGridItem* item;
  return ARow - HiddenRowsBefore(ARow, item);
}

Integer TZorOdudazEviv::RemapRowInv(Integer ARow) {
  if (NumHiddenRows() == 0) return ARow;
  return HiddenLines::ToReal(HiddenRowIndexes(), ARow);
}

// The hidden-row lookup is a cache of the store: reading it through a const
// grid changes nothing the grid shows.
bool TZorOdudazEviv::ViewHidesLines() const { return NumHiddenRows() > 0 || FNumHidden > 0; }

Integer TZorOdudazEviv::ViewRealRow(Integer ARow) const {
  return NumHiddenRows() == 0 ? ARow : const_cast<TZorOdudazEviv*>(this)->RemapRowInv(ARow);
}

Integer TZorOdudazEviv::ViewShownRow(Integer Real) const {
  return NumHiddenRows() == 0 ? Real : const_cast<TZorOdudazEviv*>(this)->RemapRow(Real);
}

bool TZorOdudazEviv::ViewShowsColumn(Integer RCol) const { return !IsHiddenColumn(RCol); }

TCellProperties* TZorOdudazEviv::ViewCellProperties(Integer c, Integer Real) const {
  if (NumHiddenRows() == 0) return FindCellProperties(c, Real);
  TGridItem* item = nullptr;
  const Integer before = const_cast<TZorOdudazEviv*>(this)->HiddenRowsBefore(Real, item);
  if (!item) return FindCellProperties(c, Real - before);
  return dynamic_cast<TCellProperties*>(item->GetCellObject(c));
}

bool TZorOdudazEviv::ViewShowsRow(Integer Real) const {
  return NumHiddenRows() == 0 || !const_cast<TZorOdudazEviv*>(this)->IsHiddenRow(Real);
}

TCellProperties* TZorOdudazEviv::ViewMakeCellProperties(Integer c, Integer Real, Integer LookRow) {
  TGridItem* item = nullptr;
  const Integer before = NumHiddenRows() == 0 ? 0 : HiddenRowsBefore(Real, item);
  if (!item) return GetCellProperties(c, Real - before);
  if (auto* cp = dynamic_cast<TCellProperties*>(item->GetCellObject(c))) return cp;
  // As GetCellProperties does for a shown cell, an object of another kind
  // in the slot is replaced, not freed.
  auto* cp = new TCellProperties(this, c, Real);
  FreshLook(cp, c, LookRow);
  item->SetCellObject(c, cp);
  // The real row bounds the storage row the properties come back to.
  NoteProperties(c, Real);
  return cp;
}

bool TZorOdudazEviv::IsHiddenRow(Integer Rowindex) {
  return NumHiddenRows() > 0 && HiddenLines::Contains(HiddenRowIndexes(), Rowindex);
}

bool TZorOdudazEviv::IsHiddenRow(Integer Rowindex, TIntList*& ListHidden) {
  if (!ListHidden) {
    ListHidden = new TIntList(-1, -1);
    for (Integer v : HiddenRowIndexes()) ListHidden->Insert(ListHidden->GetCount(), v);
  }
  return ListHidden->SortedIndexOf(Rowindex) >= 0;
}

Integer TZorOdudazEviv::GetRealRow() { return RemapRowInv(GetRowEx()); }
Integer TZorOdudazEviv::GetRealCol() { return RemapCol(GetColEx()); }

void TZorOdudazEviv::ChangeRowCount(Integer Value) {
  TStringGrid::SetRowCount(Value);
  const Integer newCount = GetRowCountEx();
  for (Integer i = FSuppressRowSizes->GetCount(); i < newCount; ++i) FSuppressRowSizes->Add(GetRowHeights(i));
  KeepFixedRows();
  FMaxRowCount = std::max(FMaxRowCount, newCount);
  FNormalRowCount = newCount;
  UpdateFooter();
  UpdateVScroller();
  UpdateHScroller();
  UpdateScrollBars(true);
  if (FIsFlat) FlatUpdate();
}

void TZorOdudazEviv::ForEachCellControl(
    const std::function<void(Integer Index, TControlItem* Item, TControl* Control)>& Proc) {
  for (Integer i = FControlList->GetCount() - 1; i >= 0; --i) {
    TControlItem* item = FControlList->GetControl(i);
    Proc(i, item, dynamic_cast<TControl*>(item->FObject));
  }
}

// ---- hiding rows -----------------------------------------------------------------------

void TZorOdudazEviv::HideRow(Integer ARow) { HideRows(ARow, ARow); }
void TZorOdudazEviv::HideRows(Integer FromRow, Integer ToRow) {
  TakeHiddenRowsAsProgram(FromRow, ToRow);
  HideRowsInt(FromRow, ToRow, false, THiddenBy::Program);
}

// Hiding a range whose first row is hidden already hides nothing more; the
// rows keep their own heights and go to the end of the store.
void TZorOdudazEviv::HideRowsEx(Integer FromRow, Integer ToRow) {
  TakeHiddenRowsAsProgram(FromRow, ToRow);
  if (IsHiddenRow(FromRow)) return;
  HideRowsInt(FromRow, ToRow, true, THiddenBy::Program);
}

void TZorOdudazEviv::TakeHiddenRowsAsProgram(Integer FromRow, Integer ToRow) {
  // A row a filter hid stays hidden when a narrowing takes the filters
  // back, and a row of a contracted block when the node is expanded.
  bool unfiltered = false;
  const auto take = [&](TGridItem* item) {
    if (item->GetIdx() < FromRow || item->GetIdx() > ToRow) return;
    unfiltered = unfiltered || item->GetHiddenBy() == THiddenBy::Filter;
    item->SetHiddenBy(THiddenBy::Program);
  };
  if (HiddenRowLookupWhole()) {
    // The lookup holds every item once: the range's are found by bisection.
    const std::vector<Integer>& rows = FHiddenRowLookup.Rows;
    for (size_t k = size_t(std::lower_bound(rows.begin(), rows.end(), FromRow) - rows.begin());
         k < rows.size() && rows[k] <= ToRow; ++k)
      take(FHiddenRowLookup.Items[k]);
  } else {
    for (Integer i = 0; i < NumHiddenRows(); ++i) take(ItemAt(*FGridItems, i));
  }
  if (unfiltered) {
    // A level's tail may now hold a row that does not leave with it.
    ForgetHiddenLevelsInOrder();
    NoteContentChange();
  }
}

void TZorOdudazEviv::HideRowsInt(Integer FromRow, Integer ToRow, bool Append, THiddenBy By) {
  FromRow = std::max(FromRow, 0);
  ToRow = std::min(ToRow, GetAllRowCount() - 1);
  if (FromRow > ToRow) return;
  std::vector<Integer> rows;  // the real rows of the range still shown
  {
    const std::vector<Integer>& hidden = HiddenRowIndexes();
    for (Integer k = FromRow; k <= ToRow; ++k)
      if (!HiddenLines::Contains(hidden, k)) rows.push_back(k);
  }
  // One row stays shown: the platform grid never drops its last row, which
  // would then be shown and stored at once.
  if (!rows.empty() && Integer(rows.size()) >= GetRowCountEx()) rows.erase(rows.begin());
  if (rows.empty()) return;
  auto follow = FollowEdit();
  RowsLeaveView([&](Integer r) { return std::binary_search(rows.begin(), rows.end(), RemapRowInv(r)); });
  auto blocked = SetForScope(FBlockCellChanging, true);
  const Integer first = RemapRow(rows.front());
  // The lookup, holding every item once, stays made: the new items join it.
  const bool whole = HiddenRowLookupWhole();
  Integer pos = NumHiddenRows();
  if (!Append) {
    if (whole) {
      pos = HiddenLines::CountBefore(FHiddenRowLookup.Rows, rows.front());
    } else {
      pos = 0;
      for (Integer i = 0; i < NumHiddenRows(); ++i) pos += ItemAt(*FGridItems, i)->GetIdx() < rows.front() ? 1 : 0;
    }
  }
  std::vector<TGridItem*> items;
  items.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* item = static_cast<TGridItem*>(Append ? FGridItems->Add() : FGridItems->Insert(pos++));
    StoreRowInItem(first + Integer(i), item);
    item->SetIdx(rows[i]);
    item->SetHiddenBy(By);
    items.push_back(item);
  }
  if (whole)
    MergeIntoHiddenRowLookup(rows, items);
  else
    DestroyHiddenRowLookup();
  if (TControl* c = GetCellControls(1, rows.front())) c->SetVisible(false);
  IRemoveRows(first, Integer(rows.size()), false);
  CellControlsUpdate(false);
}

void TZorOdudazEviv::HideRowList(TIntList* RowList) {
  HideRowLevel(RowsToTakeOut(RowList ? RowList->Items() : std::vector<Integer>()));
}

void TZorOdudazEviv::HideRowLevel(const std::vector<Integer>& rows, THiddenBy By) {
  auto follow = FollowEdit();
  RowsLeaveView([&](Integer r) { return std::binary_search(rows.begin(), rows.end(), r); });
  const Integer count = GetRowCountEx();
  // Each row keeps its real index, as a row hidden otherwise does: a level
  // stacked on rows hidden already (contracted nodes, hidden rows, a level
  // before) still maps its rows and puts them back in their places.
  const std::vector<Integer>& hidden = HiddenRowIndexes();
  std::vector<Integer> mapped;
  if (!hidden.empty()) mapped = HiddenLines::ToRealAscending(hidden, rows);
  const std::vector<Integer>& real = hidden.empty() ? rows : mapped;
  const Integer first = NumHiddenRows();
  // Only a filter's rows make a level: the rows hidden otherwise are not a
  // filter's to show again, and appended to the store they end the order
  // of the levels along it.
  const bool filter = By == THiddenBy::Filter;
  const bool inOrder = filter && HiddenLevelsInOrder() &&
                       (first == 0 || ItemAt(*FGridItems, first - 1)->GetLevel() <= FFilterLevel);
  // Taking the level back restores the fixed rows recorded here.
  if (filter) FFilterFixedRows = FFixedRowsMin;
  {
    // The store reports one change for all of the rows, not one per row.
    FGridItems->BeginUpdate();
    auto done = ScopeExit([this] { FGridItems->EndUpdate(); });
    for (size_t i = 0; i < rows.size(); ++i) {
      auto* item = static_cast<TGridItem*>(FGridItems->Add());
      StoreRowInItem(rows[i], item);
      item->SetIdx(real[i]);
      item->SetLevel(filter ? FFilterLevel : 0);
      item->SetHiddenBy(By);
    }
  }
  if (inOrder) NoteHiddenLevelsInOrder();
  // The next reader (the next level of a narrowing, painting, the undo
  // history) finds the lookup made, without a walk over the whole store.
  AddToHiddenRowLookup(real, first);
  if (filter) {
    ++FFilterLevel;
    ++FFilterLevelChanges;
  }
  if (!rows.empty()) {
    // The rows' cells are in their items: the storage drops the shells.
    CompactRows(rows, count, true);
    EmptyStorageRows(count - Integer(rows.size()), count, true);
    ChangeRowCount(count - Integer(rows.size()));
  }
  CellControlsUpdate(false);
}

// ---- showing hidden rows ---------------------------------------------------------------

void TZorOdudazEviv::RestoreItems(const std::vector<TGridItem*>& Items, std::vector<Integer> Targets,
                                  bool LookupAfter) {
  const Integer k = Integer(Items.size());
  if (k == 0) return;
  auto follow = FollowEdit();
  const Integer oldCount = GetRowCountEx(), newCount = oldCount + k;
  // Ascending targets inside the grown grid, one row each: no stored row can
  // land on another.
  for (Integer i = 0; i < k; ++i) {
    Integer t = std::min(Targets[size_t(i)], newCount - k + i);
    if (i > 0) t = std::max(t, Targets[size_t(i) - 1] + 1);
    Targets[size_t(i)] = std::max(t, i);
  }
  // The restored rows take the rows at the end of the storage.
  if (k <= kFewRows) DropEmptyRowsPastCount();
  ChangeRowCount(newCount);
  if (FData.size() < size_t(newCount)) FData.resize(size_t(newCount));
  if (k <= kFewRows) {
    // A few rows go in one by one, each at its place, through the storage's
    // gap: what lies between two of them moves once, not every row below.
    for (Integer i = 0; i < k; ++i) {
      const Integer at = Targets[size_t(i)], from = oldCount + i;
      FData.Rotate(size_t(at), size_t(from), size_t(from) + 1);
      std::rotate(FRowHeights.begin() + at, FRowHeights.begin() + from, FRowHeights.begin() + from + 1);
      RestoreRowFromItem(at, Items[size_t(i)]);
    }
  } else {
    // Merge from the bottom: each row is written once, at its final place.
    std::vector<TCellRow>& data = FData.Flat();
    Integer w = newCount - 1, r = oldCount - 1, t = k - 1;
    for (; t >= 0; --w) {
      if (Targets[size_t(t)] == w) {
        RestoreRowFromItem(w, Items[size_t(t)]);
        --t;
      } else {
        // A swap: the emptied rows travel down into the gap and lend their
        // room to the rows restored there.
        std::swap(data[size_t(w)], data[size_t(r)]);
        FRowHeights[size_t(w)] = FRowHeights[size_t(r)];
        --r;
      }
    }
  }
  // Items leave the store last first, each in constant time; the walk ends
  // with the last of them (a level's items are mostly the store's tail).
  const bool inOrder = HiddenLevelsInOrder();
  if (k == NumHiddenRows()) {
    FGridItems->Clear();
  } else if (k <= kFewRows) {
    for (TGridItem* item : Items) delete item;
  } else {
    for (TGridItem* item : Items) item->SetLeaving(true);
    Integer left = k;
    for (Integer i = NumHiddenRows() - 1; i >= 0 && left > 0; --i)
      if (TGridItem* item = ItemAt(*FGridItems, i); item->GetLeaving()) {
        delete item;
        --left;
      }
  }
  if (inOrder) NoteHiddenLevelsInOrder();
  if (LookupAfter && FHiddenRowLookupCount == -1 && Integer(FHiddenRowLookup.Rows.size()) == NumHiddenRows())
    FHiddenRowLookupCount = NumHiddenRows();
  else
    DestroyHiddenRowLookup();
  InvalidateGridOnce();
  TRect changed(0, Targets.front(), GetColCountEx() - 1, Targets.back());
  if (!GetComponentState().Contains(csDestroying)) CellsChanged(changed);
}

void TZorOdudazEviv::UnHideRows(Integer FromRow, Integer ToRow) {
  {
    auto noControls = SetForScope(ccuCall, false);
    auto notModified = SetForScope(FShowModified->Enabled, false);
    if (!UnHideRowsInt(FromRow, ToRow)) return;
  }
  CellControlsUpdate(false);
}

bool TZorOdudazEviv::UnHideRowsInt(Integer FromRow, Integer ToRow) {
  if (NumHiddenRows() > 0) HiddenRowIndexes();
  TGridItem* firstItem = nullptr;
  std::vector<std::pair<Integer, TGridItem*>> restore;
  // A lookup that holds every item once finds the range's by bisection and
  // is kept for the rows that stay hidden; else the store is walked.
  const bool whole = HiddenRowLookupWhole();
  size_t lo = 0, hi = 0;
  if (whole) {
    const std::vector<Integer>& rows = FHiddenRowLookup.Rows;
    lo = hi = size_t(std::lower_bound(rows.begin(), rows.end(), FromRow) - rows.begin());
    for (; hi < rows.size() && rows[hi] <= ToRow; ++hi) restore.emplace_back(rows[hi], FHiddenRowLookup.Items[hi]);
    if (lo < hi && rows[lo] == FromRow) firstItem = FHiddenRowLookup.Items[lo];
  } else {
    DestroyHiddenRowLookup();
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
      TGridItem* item = ItemAt(*FGridItems, i);
      if (item->GetIdx() == FromRow && !firstItem) firstItem = item;
      if (item->GetIdx() >= FromRow && item->GetIdx() <= ToRow) restore.emplace_back(item->GetIdx(), item);
    }
  }
  if (!firstItem) return false;
  auto follow = FollowEdit();
  if (FSelHidden || GetColEx() >= GetColCountEx() || GetRowEx() >= GetRowCountEx()) UnHideSelection();
  std::stable_sort(restore.begin(), restore.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Every row of the range is shown afterwards, so a restored row's display
  // row is the display row of FromRow plus its offset in the range.
  const Integer displFrom = RemapRow(FromRow);
  std::vector<TGridItem*> items;
  std::vector<Integer> targets;
  for (const auto& [idx, item] : restore) {
    items.push_back(item);
    targets.push_back(displFrom + idx - FromRow);
  }
  if (whole && HiddenRowLookupWhole()) {
    // The lookup as it is once the items have left the store.
    THiddenRowLookup& l = FHiddenRowLookup;
    l.Rows.erase(l.Rows.begin() + std::ptrdiff_t(lo), l.Rows.begin() + std::ptrdiff_t(hi));
    l.Items.erase(l.Items.begin() + std::ptrdiff_t(lo), l.Items.begin() + std::ptrdiff_t(hi));
    FHiddenRowLookupCount = -1;
    ForgetHiddenRowPlaces();
  }
  RestoreItems(items, std::move(targets), true);
  if (TControl* c = GetCellControls(1, FromRow)) {
    const TRect r = CellRect(1, RemapRow(FromRow));
    c->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top - 1);
    c->SetVisible(true);
  }
  return true;
}

void TZorOdudazEviv::UnHideRow(Integer ARow) {
  UnHideRows(ARow, ARow);
  ForEachCellControl([ARow](Integer, TControlItem* item, TControl* c) {
    if (c && item->FY == ARow) c->SetVisible(true);
  });
  CellControlsUpdate(false);
}

// Every hidden row back at its real index, in one pass over the rows.
void TZorOdudazEviv::UnHideRowsAll() {
  if (NumHiddenRows() == 0) return;
  auto follow = FollowEdit();
  std::vector<TGridItem*> items;
  for (Integer i = 0; i < NumHiddenRows(); ++i) items.push_back(ItemAt(*FGridItems, i));
  SortByIdx(items);
  std::vector<Integer> targets;
  for (TGridItem* item : items) targets.push_back(item->GetIdx());
  {
    auto noControls = SetForScope(ccuCall, false);
    auto notModified = SetForScope(FShowModified->Enabled, false);
    RestoreItems(items, std::move(targets));
  }
  CellControlsUpdate(false);
}

void TZorOdudazEviv::UnHideRowList() { ShowLevel(FFilterLevel - 1); }

namespace {
// Where rows come back between the rows that stay hidden (real rows,
// ascending): each at the display row it has once all of them show.
std::vector<Integer> TargetsAmong(std::vector<TGridItem*>& Items, std::vector<Integer>& Staying) {
  SortByIdx(Items);
  if (!std::is_sorted(Staying.begin(), Staying.end())) std::sort(Staying.begin(), Staying.end());
  std::vector<Integer> reals;
  reals.reserve(Items.size());
  for (TGridItem* item : Items) reals.push_back(item->GetIdx());
  return HiddenLines::ToDisplayAscending(Staying, reals);
}
}  // namespace

bool TZorOdudazEviv::ShowsHiddenRow(THiddenBy Showing, const TGridItem& Item) {
  return Showing == THiddenBy::Program || Item.GetHiddenBy() == Showing;
}

void TZorOdudazEviv::HiddenRowsShownBy(THiddenBy Showing, Integer From, Integer To, Integer Level,
                                       std::vector<TGridItem*>& Items, std::vector<Integer>& Staying) {
  const bool filter = Showing == THiddenBy::Filter;
  std::vector<std::pair<Integer, Integer>> blocks;
  if (filter) blocks = ContractedBlocks(true);
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TGridItem* item = ItemAt(*FGridItems, i);
    const Integer idx = item->GetIdx();
    bool shows = idx >= From && idx <= To && ShowsHiddenRow(Showing, *item) && (!filter || item->GetLevel() >= Level);
    if (shows && filter && InRuns(blocks, idx)) {
      item->SetHiddenBy(THiddenBy::Node);
      item->SetLevel(0);
      shows = false;
    }
    if (shows)
      Items.push_back(item);
    else
      Staying.push_back(idx);
  }
}

void TZorOdudazEviv::ShowLevel(Integer Level) {
  auto follow = FollowEdit();
  if (GetRowEx() >= GetRowCountEx()) FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
  std::vector<TGridItem*> items;
  std::vector<Integer> targets;
  // The newest level lies at the store's tail, unless contracted nodes may
  // take some of its rows.
  const bool newest = FNumNodes == 0 && TakeNewestLevel(Level, items, targets);
  if (!newest) {
    std::vector<Integer> staying;  // real rows that stay hidden
    HiddenRowsShownBy(THiddenBy::Filter, 0, std::numeric_limits<Integer>::max(), Level, items, staying);
    targets = TargetsAmong(items, staying);
  }
  {
    auto blockFilter = SetForScope(FBlockFilterUpdate, true);
    RestoreItems(items, std::move(targets), newest);
  }
  CellControlsUpdate(false);
}

void TZorOdudazEviv::UnHideNodeRows(Integer FromRow, Integer ToRow) {
  std::vector<TGridItem*> items;
  std::vector<Integer> staying;  // real rows that stay hidden
  HiddenRowsShownBy(THiddenBy::Node, FromRow, ToRow, 0, items, staying);
  if (items.empty()) return;
  auto follow = FollowEdit();
  if (FSelHidden || GetColEx() >= GetColCountEx() || GetRowEx() >= GetRowCountEx()) UnHideSelection();
  std::vector<Integer> targets = TargetsAmong(items, staying);
  {
    auto noControls = SetForScope(ccuCall, false);
    auto notModified = SetForScope(FShowModified->Enabled, false);
    RestoreItems(items, std::move(targets));
  }
  CellControlsUpdate(false);
}

bool TZorOdudazEviv::ShowFilteredRows(bool Retest) {
  std::vector<TGridItem*> filtered, items;
  std::vector<Integer> staying;
  HiddenRowsShownBy(THiddenBy::Filter, 0, std::numeric_limits<Integer>::max(), 0, filtered, staying);
  // What stays hidden is one level 0: the program's rows, the nodes' and
  // the filter's rows the retest kept.
  for (Integer i = 0; i < NumHiddenRows(); ++i) ItemAt(*FGridItems, i)->SetLevel(0);
  bool kept = false;
  for (TGridItem* item : filtered)
    if (Retest && !MatchHiddenRow(*item)) {
      staying.push_back(item->GetIdx());
      kept = true;
    } else {
      items.push_back(item);
    }
  if (!items.empty()) {
    if (GetRowEx() >= GetRowCountEx()) FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
    std::vector<Integer> targets = TargetsAmong(items, staying);
    auto blockFilter = SetForScope(FBlockFilterUpdate, true);
    auto noControls = SetForScope(ccuCall, false);
    auto notModified = SetForScope(FShowModified->Enabled, false);
    RestoreItems(items, std::move(targets));
  }
  if (FFilterLevel > 0 || !items.empty()) ++FFilterLevelChanges;
  FFilterLevel = 0;
  // What stays is one level: a level stacked on it is the store's tail,
  // unless filtered rows stayed among the others.
  if (kept)
    ForgetHiddenLevelsInOrder();
  else
    NoteHiddenLevelsInOrder();
  CellControlsUpdate(false);
  return kept;
}

// ---- columns ---------------------------------------------------------------------------

Integer TZorOdudazEviv::RemapCol(Integer ACol) {
  if (FNumHidden == 0 || ACol < 0 || ACol >= GetAllColCount()) return ACol;
  Integer shown = -1;
  for (Integer c = 0; c < Integer(FVisibleCol.size()); ++c)
    if (FVisibleCol[size_t(c)] && ++shown == ACol) return c;
  return ACol;
}

Integer TZorOdudazEviv::RealColIndex(Integer ACol) { return RemapCol(ACol); }

Integer TZorOdudazEviv::RemapColInv(Integer ACol) {
  if (FNumHidden == 0 || ACol < 0 || ACol >= GetAllColCount()) return ACol;
  Integer hidden = 0;
  for (Integer c = 0; c < ACol && c < Integer(FVisibleCol.size()); ++c) hidden += FVisibleCol[size_t(c)] ? 0 : 1;
  return ACol - hidden;
}

Integer TZorOdudazEviv::DisplColIndex(Integer ACol) { return RemapColInv(ACol); }
Integer TZorOdudazEviv::TotalColCount() const { return GetColCountEx() + FNumHidden; }

bool TZorOdudazEviv::GetVisibleCol(Integer pos) const {
  return pos < 0 || pos >= Integer(FVisibleCol.size()) || FVisibleCol[size_t(pos)];
}

void TZorOdudazEviv::SetVisibleCol(Integer pos, bool Value) {
  if (pos >= 0 && pos < Integer(FVisibleCol.size())) FVisibleCol[size_t(pos)] = Value;
}

bool TZorOdudazEviv::IsHiddenColumn(Integer ColIndex) const {
  return ColIndex >= 0 && ColIndex < Integer(FVisibleCol.size()) && !FVisibleCol[size_t(ColIndex)];
}

void TZorOdudazEviv::HideColumn(Integer ColIndex) { HideColumns(ColIndex, ColIndex); }

void TZorOdudazEviv::HideColumns(Integer FromCol, Integer ToCol) {
  std::vector<Integer> cols;
  for (Integer c = std::max(FromCol, 0); c <= ToCol && c < GetAllColCount(); ++c) cols.push_back(c);
  HideColumnList(cols);
}

void TZorOdudazEviv::HideColumnList(const std::vector<Integer>& Cols) {
  auto follow = FollowEdit();
  // Each shown column listed goes, as long as another column stays shown;
  // only those that go take the edit with them.
  const Integer shown = GetColCountEx();
  std::vector<bool> goes(FVisibleCol.size(), false);
  Integer gone = 0;
  for (const Integer c : Cols) {
    if (c < 0 || c >= GetAllColCount() || !FVisibleCol[size_t(c)] || goes[size_t(c)] || shown - gone <= 1) continue;
    goes[size_t(c)] = true;
    ++gone;
  }
  ColsLeaveView([&](Integer c) { return c >= 0 && c < Integer(goes.size()) && goes[size_t(c)]; });
  if (gone > 0) {
    // The display widths of the columns that stay keep their order; those
    // of the hidden columns are kept by real column, and leave the display
    // widths at their end, where the lower count drops them.
    std::vector<Integer> staying, leaving;
    staying.reserve(FColWidths.size());
    for (Integer c = 0, d = 0; c < GetAllColCount() && d < shown; ++c) {
      if (!FVisibleCol[size_t(c)]) continue;
      if (goes[size_t(c)]) {
        FAllColWidths[size_t(c)] = GetColWidths(d);
        leaving.push_back(FColWidths[size_t(d)]);
        FVisibleCol[size_t(c)] = false;
      } else {
        staying.push_back(FColWidths[size_t(d)]);
      }
      ++d;
    }
    staying.insert(staying.end(), leaving.begin(), leaving.end());
    FColWidths = std::move(staying);
    LayoutChanged();
    FNumHidden += gone;
    // A current cell past the columns left moves to the last of them.
    const Integer count = shown - gone;
    if (GetColEx() > count - 1 && GetColEx() > 0) TStringGrid::SetCol(count - 1);
    if (IsSelectionHidden()) {
      UnHideSelection();
      SetColCountEx(count);
      HideSelection();
    } else {
      SetColCountEx(count);
    }
    ColWidthsChanged();
  }
  Invalidate();
}

void TZorOdudazEviv::UnHideColumn(Integer ColIndex) { UnHideColumns(ColIndex, ColIndex); }

void TZorOdudazEviv::UnHideColumns(Integer FromCol, Integer ToCol) {
  auto follow = FollowEdit();
  if (GetComponentState().Contains(csDestroying)) return;
  std::vector<bool> comes(FVisibleCol.size(), false);
  Integer back = 0;
  for (Integer c = std::max(FromCol, 0); c <= ToCol && c < GetAllColCount(); ++c)
    if (!FVisibleCol[size_t(c)]) {
      comes[size_t(c)] = true;
      ++back;
    }
  if (back > 0) {
    // Every column shown again takes its kept width in its place among the
    // display widths; the others keep theirs.
    const std::vector<Integer> before = FColWidths;
    for (Integer c = 0; c < GetAllColCount(); ++c)
      if (comes[size_t(c)]) FVisibleCol[size_t(c)] = true;
    FNumHidden -= back;
    SetColCountEx(GetColCountEx() + back);
    std::vector<Integer> widths;
    widths.reserve(FColWidths.size());
    size_t d = 0;
    for (Integer c = 0; c < GetAllColCount(); ++c) {
      if (!FVisibleCol[size_t(c)]) continue;
      widths.push_back(comes[size_t(c)] ? FAllColWidths[size_t(c)]
                                        : d < before.size() ? before[d++] : TStringGrid::GetDefaultColWidth());
    }
    widths.resize(FColWidths.size(), TStringGrid::GetDefaultColWidth());
    FColWidths = std::move(widths);
    LayoutChanged();
    ColWidthsChanged();
  }
  Invalidate();
}

void TZorOdudazEviv::UnHideColumnsAll() { UnHideColumns(0, GetColCountEx() + FNumHidden - 1); }

// ---- suppressed sizes ------------------------------------------------------------------

namespace {
void StoreSize(TIntList& list, Integer i, Integer size) {
  if (list.GetCount() <= i) list.SetCount(i + 1);
  list.SetInteger(i, size);
}
Integer StoredSize(const TIntList& list, Integer i) { return i >= 0 && i < list.GetCount() ? list.GetInteger(i) : 0; }
}  // namespace

void TZorOdudazEviv::SuppressColumn(Integer Index) {
  if (Index < 0 || Index >= GetColCountEx() || GetColWidths(Index) <= 0) return;
  StoreSize(*FSuppressColSizes, Index, GetColWidths(Index));
  SetColWidths(Index, 0);
}

void TZorOdudazEviv::SuppressRow(Integer Index) {
  if (Index < 0 || Index >= GetRowCountEx() || GetRowHeights(Index) <= 0) return;
  StoreSize(*FSuppressRowSizes, Index, GetRowHeights(Index));
  SetRowHeights(Index, 0);
}

void TZorOdudazEviv::SetColWidthList(const std::vector<Integer>& Widths, bool ZeroSuppresses) {
  bool changed = false;
  for (Integer i = 0; i < GetColCountEx() && i < Integer(Widths.size()); ++i) {
    const Integer w = Widths[size_t(i)];
    if (w < 0 || w == FColWidths[size_t(i)] || (w == 0 && ZeroSuppresses && FColWidths[size_t(i)] < 0)) continue;
    if (w == 0 && ZeroSuppresses) StoreSize(*FSuppressColSizes, i, FColWidths[size_t(i)]);
    FColWidths[size_t(i)] = w;
    changed = true;
  }
  if (!changed) return;
  LayoutChanged();
  ColWidthsChanged();
}

bool TZorOdudazEviv::IsSuppressedColumn(Integer Index) {
  return Index >= 0 && Index < GetColCountEx() && GetColWidths(Index) == 0;
}

bool TZorOdudazEviv::IsSuppressedRow(Integer Index) {
  return Index >= 0 && Index < GetRowCountEx() && GetRowHeights(Index) == 0;
}

void TZorOdudazEviv::UnSuppressColumn(Integer Index) {
  if (Index < 0 || Index >= GetColCountEx() || Index >= FSuppressColSizes->GetCount()) return;
  SetColWidths(Index, FSuppressColSizes->GetInteger(Index));
}

void TZorOdudazEviv::UnSuppressRow(Integer Index) {
  if (Index < 0 || Index >= GetRowCountEx() || Index >= FSuppressRowSizes->GetCount()) return;
  SetRowHeights(Index, FSuppressRowSizes->GetInteger(Index));
}

namespace {
// Restores every line sized 0 that has a stored size, then stores the sizes
// of all lines anew.
template <class Get, class Set>
void UnSuppressAll(TIntList& stored, Integer count, Get get, Set set) {
  for (Integer i = 0; i < count; ++i) {
    const Integer size = StoredSize(stored, i);
    if (size > 0 && get(i) == 0) set(i, size);
  }
  stored.Clear();
  for (Integer i = 0; i < count; ++i) stored.Add(get(i));
}
}  // namespace

void TZorOdudazEviv::UnSuppressAllColumns() {
  UnSuppressAll(
      *FSuppressColSizes, GetColCountEx(), [this](Integer c) { return GetColWidths(c); },
      [this](Integer c, Integer w) { SetColWidths(c, w); });
}

void TZorOdudazEviv::UnSuppressAllRows() {
  UnSuppressAll(
      *FSuppressRowSizes, GetRowCountEx(), [this](Integer r) { return GetRowHeights(r); },
      [this](Integer r, Integer h) { SetRowHeights(r, h); });
}

// ---- moving columns and rows ---------------------------------------------------------------

void TZorOdudazEviv::MoveColumnData(Integer FromIndex, Integer ToIndex) {
  const Integer a = RemapCol(FromIndex), b = RemapCol(ToIndex);
  if (a == b) return;
  auto follow = FollowEdit();
  const auto moved = [a, b](Integer c) { return MovedIndex(c, a, b); };
  SplitBlocksReordered(moved);
  std::vector<TRowOutline> outline;
  if (OutlineColumnsMove(moved)) outline = TakeOutline();
  // A column's number names another column's texts now.
  NoteContentChange();
  const size_t need = size_t(std::max(a, b)) + 1;
  auto move = [&](auto& items) {
    if (items.empty()) return;
    if (items.size() < need) items.resize(need);
    MoveEntry(items, a, b);
  };
  for (TCellRow& row : FData) {
    move(row.Texts);
    move(row.Objects);
  }
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TStringList* cells = ItemAt(*FGridItems, i)->GetItems();
    while (cells->GetCount() < Integer(need)) cells->Add(UnicodeString());
    cells->Move(a, b);
  }
  if (FVisibleCol.size() >= need) {
    const bool visible = FVisibleCol[size_t(a)];
    FVisibleCol.erase(FVisibleCol.begin() + a);
    FVisibleCol.insert(FVisibleCol.begin() + b, visible);
  }
  MoveEntry(FAllColWidths, a, b);
  if (FSuppressColSizes->GetCount() > std::max(FromIndex, ToIndex)) FSuppressColSizes->Move(FromIndex, ToIndex);
  if (FColumnOrder->GetCount() > std::max(a, b)) FColumnOrder->Move(a, b);
  if (FSortSettings->Column >= 0) FSortSettings->Column = MovedIndex(FSortSettings->Column, a, b);
  for (Integer i = 0; i < FSortIndexes->GetCount(); ++i)
    FSortIndexes->SetSortColumns(i, MovedIndex(FSortIndexes->GetSortColumns(i), a, b));
  PutOutlineBack(outline);
  ColumnsRenumbered(moved);
}

void TZorOdudazEviv::MoveColumn(Integer FromIndex, Integer ToIndex) {
  const Integer cols = GetColCountEx();
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= cols || ToIndex >= cols || FromIndex == ToIndex) return;
  auto follow = FollowEdit();
  if (FColumnOrder->GetCount() == 0) SetColumnOrder();
  const bool regroup = FGroupColumn >= 0 && (FGrouping->MergeHeader || FGrouping->MergeSummary);
  if (regroup) GroupSplit();
  const Integer a = RemapCol(FromIndex), b = RemapCol(ToIndex);
  // The platform's move, with the storage moved by real column: widths,
  // current cell and selection first, then the column's data.
  MoveEntry(FColWidths, FromIndex, ToIndex);
  const TGridRect oldSel = GetSelectionEx();
  FCurrent.X = MovedIndex(FCurrent.X, FromIndex, ToIndex);
  if (!FOptions.Contains(goRowSelect)) TCustomGrid::FAnchor.X = MovedIndex(TCustomGrid::FAnchor.X, FromIndex, ToIndex);
  if (FOptions.Contains(goRowSelect) && !SelectionParked()) FCurrent.X = std::min(FFixedCols, FColCount - 1);
  FInplaceCol = -1;
  MoveColumnData(FromIndex, ToIndex);
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
  SelectionMoved(oldSel);
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
  for (Integer i = 0; i < FFilter->GetCount(); ++i) {
    TFilterData* f = FFilter->GetItems(i);
    f->Column = SmallInt(MovedIndex(f->Column, a, b));
  }
  if (FNumCellControls > 0) {
    ForEachCellControl([&](Integer, TControlItem* item, TControl*) {
      item->FX = MovedIndex(item->FX, FromIndex, ToIndex);
    });
    CellControlsUpdate(false);
  }
  if (regroup) {
    // A merged header shows the text of the cell it starts at.
    if (FGrouping->MergeHeader) GroupTextsToMergeBase();
    GroupMerge();
  }
  // Whoever moved the column, the footer and a synchronised grid follow.
  ColumnMovedDone(FromIndex, ToIndex);
}

void TZorOdudazEviv::PermuteColumns(const std::vector<Integer>& To) {
  const Integer n = GetColCountEx();
  if (Integer(To.size()) != n || FNumHidden > 0 || FGroupColumn >= 0) return;
  auto newIndex = [&To, n](Integer c) { return c >= 0 && c < n ? To[size_t(c)] : c; };
  bool any = false;
  for (Integer p = 0; p < n && !any; ++p) any = To[size_t(p)] != p;
  if (!any) return;
  auto follow = FollowEdit();
  // The platform's share: widths, current cell and selection.
  PermuteEntries(FColWidths, To);
  LayoutChanged();
  const TGridRect oldSel = GetSelectionEx();
  FCurrent.X = newIndex(FCurrent.X);
  if (!FOptions.Contains(goRowSelect)) TCustomGrid::FAnchor.X = newIndex(TCustomGrid::FAnchor.X);
  if (FOptions.Contains(goRowSelect) && !SelectionParked()) FCurrent.X = std::min(FFixedCols, FColCount - 1);
  FInplaceCol = -1;
  // The data, by real column (the same as the display column here).
  SplitBlocksReordered(newIndex);
  std::vector<TRowOutline> outline;
  if (OutlineColumnsMove(newIndex)) outline = TakeOutline();
  NoteContentChange();
  auto permute = [&](auto& items) {
    if (items.empty()) return;
    if (items.size() < size_t(n)) items.resize(size_t(n));
    PermuteEntries(items, To);
  };
  for (TCellRow& row : FData) {
    permute(row.Texts);
    permute(row.Objects);
  }
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TStringList* cells = ItemAt(*FGridItems, i)->GetItems();
    while (cells->GetCount() < n) cells->Add(UnicodeString());
    std::vector<std::pair<UnicodeString, TObject*>> moved(static_cast<size_t>(n));
    for (Integer p = 0; p < n; ++p) moved[size_t(To[size_t(p)])] = {cells->Get(p), cells->GetObject(p)};
    for (Integer c = 0; c < n; ++c) {
      cells->Put(c, moved[size_t(c)].first);
      cells->PutObject(c, moved[size_t(c)].second);
    }
  }
  PermuteEntries(FVisibleCol, To);
  PermuteEntries(FAllColWidths, To);
  PermuteInts(*FSuppressColSizes, To);
  PermuteInts(*FColumnOrder, To);
  if (FSortSettings->Column >= 0) FSortSettings->Column = newIndex(FSortSettings->Column);
  for (Integer i = 0; i < FSortIndexes->GetCount(); ++i)
    FSortIndexes->SetSortColumns(i, newIndex(FSortIndexes->GetSortColumns(i)));
  PutOutlineBack(outline);
  ColumnsRenumbered(newIndex);
  SelectionMoved(oldSel);
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
  for (Integer i = 0; i < FFilter->GetCount(); ++i) {
    TFilterData* f = FFilter->GetItems(i);
    f->Column = SmallInt(newIndex(f->Column));
  }
  if (FNumCellControls > 0) {
    ForEachCellControl([&](Integer, TControlItem* item, TControl*) { item->FX = newIndex(item->FX); });
    CellControlsUpdate(false);
  }
  // The moves, as one column at a time makes them, for whoever hears of
  // each: the column-moved event and a synchronised grid. Else the steps
  // every move ends with run once, for a move that takes nothing anywhere.
  auto* other = dynamic_cast<TZorOdudazEviv*>(FSyncGrid->GetGrid());
  if (OnColumnMoved || (other && other != this && FSyncGrid->MoveColumn)) {
    for (const auto& [from, to] : MovesOf(To)) {
      TDrawGrid::ColumnMoved(from, to);
      ColumnMovedDone(from, to);
    }
  } else {
    ColumnMovedDone(0, 0);
  }
}

void TZorOdudazEviv::MoveRow(Integer FromIndex, Integer ToIndex) {
  const Integer rows = GetRowCountEx();
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= rows || ToIndex >= rows || FromIndex == ToIndex) return;
  auto follow = FollowEdit();
  // The row leaves the block it is in and lands right before the row shown
  // at ToIndex once it is out: a block it leaves or lands in is split, one
  // it only passes keeps its rows together.
  SplitBlocksLeftByRows({RemapRowInv(FromIndex)});
  SplitMergesAcrossRow(ToIndex < FromIndex ? ToIndex : ToIndex + 1);
  NodesLoseRows({RemapRowInv(FromIndex)});
  // Hidden rows keep their places between the rows that do not move, as
  // though the row were taken out and put in again.
  std::vector<Integer> controlRows;  // display rows of the cell controls, last entry first
  ForEachCellControl([&](Integer, TControlItem* item, TControl*) { controlRows.push_back(RemapRow(item->FY)); });
  if (NumHiddenRows() > 0) {
    LowerHiddenRows({RemapRowInv(FromIndex)});
    RaiseHiddenRows(RemapRowInv(ToIndex), 1);
  }
  TCustomGrid::MoveRow(FromIndex, ToIndex);
  NodesTookRows(RemapRowInv(ToIndex), 1);
  if (FNumCellControls > 0) {
    size_t k = 0;
    ForEachCellControl([&](Integer, TControlItem* item, TControl*) {
      item->FY = RemapRowInv(MovedIndex(controlRows[k++], FromIndex, ToIndex));
    });
    CellControlsUpdate(false);
  }
  if (FShowModified->Enabled) {
    if (FModifiedRows->GetCount() < rows + 1) FModifiedRows->SetCount(rows + 1);
    FModifiedRows->Move(FromIndex, ToIndex);
  }
}

void TZorOdudazEviv::MoveRows(Integer FromIndex, Integer ToIndex, Integer Count) {
  if (FromIndex == ToIndex || Count <= 0) return;
  const Integer rows = GetRowCountEx();
  if (FromIndex < 0 || FromIndex >= rows) return;
  auto follow = FollowEdit();
  Count = std::min(Count, rows - FromIndex);
  // The rows leave the blocks they are in but those they take whole; the
  // insertion splits a block they land in.
  const std::vector<Integer> movedReal = RealRowsOf(FromIndex, Count);
  SplitBlocksLeftByRows(movedReal);
  NodesLoseRows(movedReal);
  if (FData.size() < size_t(FromIndex + Count)) FData.resize(size_t(FromIndex + Count));
  Integer landed = -1;
  {
    // The groups take the rows once they stand in their place, with their cells.
    auto spans = SetForScope(FSpansByCaller, true);
    // The rows leave the storage with every cell and object and come back
    // into the rows opened for them.
    std::vector<TCellRow> saved;
    for (Integer i = 0; i < Count; ++i) saved.push_back(std::move(FData[size_t(FromIndex + i)]));
    if (FromIndex + Count < ToIndex) ToIndex -= Count;
    auto putBack = ScopeExit([&] {
      // Whatever happened, the rows go somewhere: into the opened rows, or at
      // the end when the insertion failed.
      Integer at = std::clamp(ToIndex, 0, GetRowCountEx());
      if (GetRowCountEx() - at < Count) at = GetRowCountEx() - Count;
      if (FData.size() < size_t(at + Count)) FData.resize(size_t(at + Count));
      for (Integer i = 0; i < Count; ++i) FData[size_t(at + i)] = std::move(saved[size_t(i)]);
      landed = at;
      InvalidateGrid();
    });
    RemoveRowsEx(FromIndex, Count);
    ToIndex = std::min(ToIndex, GetRowCountEx());
    InsertRows(ToIndex, Count, true);
  }
  if (landed >= 0) NodesTookRows(RemapRowInv(landed), Count);
}

// ---- the column order --------------------------------------------------------------------

void TZorOdudazEviv::SetColumnOrder() {
  FColumnOrder->Clear();
  FSuppressColSizes->Clear();
  for (Integer c = 0; c < GetColCountEx(); ++c) {
    FColumnOrder->Add(c);
    FSuppressColSizes->Add(GetColWidths(c));
  }
}

void TZorOdudazEviv::ResetColumnOrder() {
  UnHideColumnsAll();
  if (FColumnOrder->GetCount() == 0) {
    SetColumnOrder();
    return;
  }
  // An order of all the columns moves them in one pass; what else is left
  // (a list of another length, a grouped grid's column kept hidden) goes
  // one column at a time.
  const Integer n = GetColCountEx();
  if (FColumnOrder->GetCount() == n && FNumHidden == 0 && FGroupColumn < 0) {
    std::vector<Integer> to(static_cast<size_t>(n));
    std::vector<bool> seen(size_t(n), false);
    bool order = true;
    for (Integer p = 0; p < n && order; ++p) {
      const Integer t = FColumnOrder->GetInteger(p);
      order = t >= 0 && t < n && !seen[size_t(t)];
      if (order) seen[size_t(t)] = true;
      to[size_t(p)] = t;
    }
    if (order) {
      PermuteColumns(to);
      return;
    }
  }
  // Each move puts one column at its place for good, so a list that is no
  // order of the columns cannot keep this going.
  const Integer limit = GetColCountEx() * GetColCountEx() + 1;
  bool moved = true;
  for (Integer pass = 0; moved && pass < limit; ++pass) {
    moved = false;
    for (Integer p = 0; p < GetColCountEx() && p < FColumnOrder->GetCount(); ++p) {
      const Integer target = FColumnOrder->GetInteger(p);
      if (target < p && target >= 0) {
        MoveColumn(p, target);
        moved = true;
      }
    }
  }
}

Integer TZorOdudazEviv::ColumnPosition(Integer AColumn) {
  if (FColumnOrder->GetCount() == 0) return AColumn;
  Integer result = AColumn;
  const Integer n = std::min(FColumnOrder->GetCount(), GetColCountEx() + FNumHidden);
  for (Integer p = 0; p < n; ++p)
    if (FColumnOrder->GetInteger(p) == AColumn) {
      result = p;
      break;
    }
  if (FGroupColumn >= 0 && AColumn >= FGroupColumn) --result;
  return result;
}

Integer TZorOdudazEviv::ColumnAtPosition(Integer APosition) {
  if (FColumnOrder->GetCount() == 0) SetColumnOrder();
  if (APosition < 0 || APosition >= FColumnOrder->GetCount()) return APosition;
  Integer c = FColumnOrder->GetInteger(APosition);
  if (FGroupColumn >= 0 && c >= FGroupColumn) ++c;
  return c;
}

Integer TZorOdudazEviv::ColumnByHeader(const UnicodeString& Value) {
  for (Integer c = 0; c < TotalColCount(); ++c)
    if (GetCellsEx(c, 0) == Value) return c;
  return -1;
}

bool TZorOdudazEviv::IsIgnoredColumn(Integer ACol) { return FIgnoreColumns->HasValue(ACol); }

// ---- current row and top row -------------------------------------------------------------

void TZorOdudazEviv::SetTopRowEx(Integer Value) {
  if (Value >= TStringGrid::GetFixedRows() && Value <= GetRowCountEx() - 1) TStringGrid::SetTopRow(Value);
}

void TZorOdudazEviv::SetRowEx(Integer Value) {
  const Integer fixedRows = TStringGrid::GetFixedRows(), fixedCols = TStringGrid::GetFixedCols();
  Value = std::max(Value, fixedRows);
  if (Value >= GetRowCountEx()) return;
  if (GetColEx() < 0 || GetColEx() >= GetColCountEx()) {
    FocusCell(fixedCols, Value);
    if (GetOptions().Contains(goRowSelect))
      TStringGrid::SetSelection(TGridRect{fixedCols, Value, GetColCountEx() - 1, Value});
  }
  TStringGrid::SetRow(Value);
  FAECol = FAERow = -1;
  if (GetRowEx() != FOldRowSel && OnRowChanged) {
    OnRowChanged(this, FOldRowSel, GetRowEx());
    FOldRowSel = GetRowEx();
  }
  if (FMouseActions->DisjunctRowSelect) {
    auto blocked = SetForScope(FBlockCellChanging, true);
    SelectToRowSelect(false);
  }
  if (TStringGrid* other = FSyncGrid->GetGrid(); other && FSyncGrid->SelectionRow) {
    if (auto* g = dynamic_cast<TZorOdudazEviv*>(other))
      g->SetRowEx(GetRowEx());
    else if (GetRowEx() < other->GetRowCount())
      other->TCustomGrid::SetRow(GetRowEx());
  }
  FDisSelection = TStringGrid::GetSelection();
}
