#include "grid/model/UndoRedo.h"

#include <map>
#include <tuple>

#include "grid/model/BaseGrid.h"

TUndoRedoCollection::TUndoRedoCollection() : TCollection(CollectionItemClass<TUndoRedoItem>()) {}

TUndoRedoItem* TUndoRedoCollection::GetItems(Integer Index) const {
  return static_cast<TUndoRedoItem*>(TCollection::GetItem(Index));
}

TUndoRedoItem* TUndoRedoCollection::AddItem() { return static_cast<TUndoRedoItem*>(Add()); }

TZevIrorUndoRedo::TZevIrorUndoRedo(TComponent* AOwner) : TComponent(AOwner), FItems(new TUndoRedoCollection()) {}

TZevIrorUndoRedo::~TZevIrorUndoRedo() {
  if (FGrid) FGrid->SetUndoRedo(nullptr);
}

void TZevIrorUndoRedo::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
  TComponent::Notification(AComponent, Operation);
}

void TZevIrorUndoRedo::SetGrid(TBaseGrid* Value) { FGrid = Value; }

Integer TZevIrorUndoRedo::GetItemCount() const { return FItems->GetCount(); }

void TZevIrorUndoRedo::EndRedoBranch() {
  for (Integer n = GetItemCount(); n > std::max(FLevel, Integer(0)); --n) FItems->Delete(n - 1);
}

TUndoRedoItem* TZevIrorUndoRedo::AddChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                                           const UnicodeString& NewValue) {
  EndRedoBranch();
  if (FMaxLevel > 0 && GetItemCount() >= FMaxLevel) FItems->Delete(0);
  TUndoRedoItem* item = FItems->AddItem();
  item->SetCol(ACol);
  item->SetRow(ARow);
  item->SetValue(NewValue);
  item->SetOrigValue(OldValue);
  item->SetOwnText(FOwnText);
  if (FGrid && ARow >= 0) item->SetRowKey(FGrid->RowKey(ARow));
  FLevel = GetItemCount();
  return item;
}

void TZevIrorUndoRedo::RegisterChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                                      const UnicodeString& NewValue) {
  AddChange(ACol, ARow, OldValue, NewValue);
}

void TZevIrorUndoRedo::RegisterOwnChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                                         const UnicodeString& NewValue) {
  // Through the virtual registration, so that a descendant sees every text
  // change.
  auto own = SetForScope(FOwnText, true);
  RegisterChange(ACol, ARow, OldValue, NewValue);
}

void TZevIrorUndoRedo::RegisterFormatChange(Integer ACol, Integer ARow, const TCellFormat& OldValue,
                                            const TCellFormat& NewValue) {
  AddChange(ACol, ARow, UnicodeString(), UnicodeString())->SetFormats(OldValue, NewValue);
}

void TZevIrorUndoRedo::RegisterRowsIn(Integer ARow, Integer RCount) {
  if (!FGrid) return;
  for (Integer i = 0; i < RCount; ++i) {
    TUndoRedoItem* item = AddChange(-1, ARow + i, UnicodeString(), UnicodeString());
    item->SetRowChange(TUndoRedoItem::rcIn);
    item->SetPlace(FGrid->PlaceOfRow(ARow + i));
  }
}

void TZevIrorUndoRedo::RegisterRowOut(Integer ARow) {
  if (!FGrid) return;
  TUndoRedoItem* item = AddChange(-1, ARow, UnicodeString(), UnicodeString());
  item->SetRowChange(TUndoRedoItem::rcOut);
  item->SetPlace(FGrid->PlaceOfRow(ARow));
  // The row goes right after this: from now on the history holds it.
  item->Hold(FGrid->CopyOfRow(ARow));
}

bool TZevIrorUndoRedo::RowChanges(TUndoRedoItem* Item, bool Undoing) const {
  if (RowWants(Item, Undoing)) return Item->GetHeld();
  return !Item->GetHeld() && Locate(Item).Kind != TPlace::Gone;
}

void TZevIrorUndoRedo::ApplyRow(TUndoRedoItem* Item, bool Undoing) {
  if (!RowChanges(Item, Undoing)) return;
  // The rows move: what was found where is found again.
  FRowsByKey.reset();
  if (RowWants(Item, Undoing)) {
    FGrid->PutRowIn(Item->GetRowKey(), *Item->GetHeldRow(), Item->GetPlace());
    Item->Release();
  } else {
    TRowCopy copy;
    TRowPlace place;
    if (FGrid->TakeRowOut(Item->GetRowKey(), copy, place)) {
      Item->SetPlace(place);
      Item->Hold(std::move(copy));
    }
  }
  FRowsByKey.reset();
}

void TZevIrorUndoRedo::AppendMarker(bool Start) {
  EndRedoBranch();
  TUndoRedoItem* item = FItems->AddItem();
  item->SetCol(-1);
  item->SetRow(-1);
  item->SetSequenceStart(Start);
  item->SetSequenceStop(!Start);
  FLevel = GetItemCount();
}

void TZevIrorUndoRedo::StartSequence() {
  if (FSequenceDepth++ == 0) AppendMarker(true);
}

void TZevIrorUndoRedo::StopSequence() {
  if (FSequenceDepth > 1) {
    --FSequenceDepth;
    return;
  }
  FSequenceDepth = 0;
  AppendMarker(false);
}

bool TZevIrorUndoRedo::ReopenSequence() {
  const Integer n = GetItemCount();
  if (FSequenceDepth > 0 || n == 0 || FLevel != n || !FItems->GetItems(n - 1)->GetSequenceStop()) return false;
  FItems->Delete(n - 1);
  FLevel = n - 1;
  FSequenceDepth = 1;
  return true;
}

void TZevIrorUndoRedo::Reset() {
  FItems->Clear();
  FLevel = 0;
}

TZevIrorUndoRedo::TPlace TZevIrorUndoRedo::Locate(TUndoRedoItem* Item) const {
  const Integer rows = FGrid->TStringGrid::GetRowCount(), row = Item->GetRow();
  const uint64_t key = Item->GetRowKey();
  if (key == 0) return row >= 0 && row < rows ? TPlace{TPlace::Shown, row} : TPlace{};
  if (row >= 0 && row < rows && FGrid->PeekRowKey(row) == key) return {TPlace::Shown, row};
  // A row hidden since the change was made mostly stands at the real row
  // its display row was then.
  if (FGrid->HiddenRowKeyAt(key, row)) return {TPlace::Hidden, row};
  if (!FRowsByKey) {
    FRowsByKey.emplace();
    for (Integer r = 0; r < rows; ++r)
      if (const uint64_t k = FGrid->PeekRowKey(r)) FRowsByKey->emplace(k, r);
  }
  if (auto it = FRowsByKey->find(key); it != FRowsByKey->end()) {
    if (FGrid->PeekRowKey(it->second) == key) return {TPlace::Shown, it->second};
    // Rows moved since the map was made (a handler of the writes did it).
    FRowsByKey.reset();
    return Locate(Item);
  }
  const Integer real = FGrid->FindHiddenRowKey(key);
  if (real >= 0) return {TPlace::Hidden, real};
  return {};
}

void TZevIrorUndoRedo::CellsMoved(Integer ACol, const std::vector<Integer>& At, const std::vector<Integer>& From) {
  if (!FGrid || At.size() != From.size()) return;
  FRowsByKey.reset();
  std::unordered_map<Integer, Integer> to;
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TUndoRedoItem* item = FItems->GetItems(i);
    if (item->IsMarker() || item->GetCol() != ACol || item->GetRowKey() == 0) continue;
    const TPlace place = Locate(item);
    if (place.Kind != TPlace::Shown) continue;
    if (to.empty())
      for (size_t k = 0; k < At.size(); ++k) to.emplace(From[k], At[k]);
    if (auto it = to.find(place.Row); it != to.end()) {
      item->SetRow(it->second);
      item->SetRowKey(FGrid->RowKey(it->second));
    }
  }
  FRowsByKey.reset();
}

void TZevIrorUndoRedo::ColumnsRenumbered(const std::function<Integer(Integer)>& NewIndex) {
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TUndoRedoItem* item = FItems->GetItems(i);
    if (!item->IsMarker() && item->GetCol() >= 0) item->SetCol(std::max(NewIndex(item->GetCol()), Integer(-1)));
  }
}

void TZevIrorUndoRedo::MoveCol(Integer From, Integer To) {
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TUndoRedoItem* item = FItems->GetItems(i);
    if (!item->IsMarker() && item->GetCol() == From) item->SetCol(To);
  }
}

void TZevIrorUndoRedo::ColumnParked(Integer ACol) { MoveCol(ACol, kParkedCol); }
void TZevIrorUndoRedo::ColumnUnparked(Integer ACol) { MoveCol(kParkedCol, ACol); }

bool TZevIrorUndoRedo::ColumnGone(TUndoRedoItem* Item) const {
  return Item->GetCol() < 0 || Item->GetCol() >= FGrid->TotalColCount();
}

void TZevIrorUndoRedo::Apply(TUndoRedoItem* Item, bool Undoing, bool Repaint) {
  if (Item->IsRowChange()) {
    ApplyRow(Item, Undoing);
    if (Repaint) FGrid->Invalidate();
    return;
  }
  if (ColumnGone(Item)) return;
  const TPlace place = Locate(Item);
  if (place.Kind == TPlace::Gone) return;
  const Integer col = Item->GetCol(), row = place.Row;
  if (Item->GetIsFormat()) {
    const TCellFormat& format = Undoing ? Item->GetOrigFormat() : Item->GetFormat();
    if (place.Kind == TPlace::Hidden) {
      FGrid->SetHiddenRowCellFormat(Item->GetRowKey(), col, format);
      return;
    }
    Item->SetRow(row);
    FGrid->SetCellFormat(col, row, format);
    if (Repaint) FGrid->Invalidate();
    return;
  }
  const UnicodeString& value = Undoing ? Item->GetOrigValue() : Item->GetValue();
  const TZevIrorUndoRedoEvent& event = Undoing ? OnUndo : OnRedo;
  // A cell's own text is its stored text, a check box's too (its state is
  // its graphic's, which a format change gives back); any other value of a
  // check cell is its state.
  const bool own = Item->GetOwnText();
  if (place.Kind == TPlace::Hidden) {
    // The row is out of sight: its stored cell takes the value, the current
    // cell stays. The event gets the real row.
    if (event) event(this, FGrid, col, row, FGrid->GetHiddenRowCell(Item->GetRowKey(), col), value);
    FGrid->SetHiddenRowCell(Item->GetRowKey(), col, value, !own);
    return;
  }
  Item->SetRow(row);
  if (event) event(this, FGrid, col, row, own ? FGrid->GetOwnCellEx(col, row) : FGrid->GetCellEx(col, row), value);
  if (own)
    FGrid->SetOwnCellText(col, row, value);
  else if (FGrid->IsCheckCell(col, row))
    FGrid->SetAsCheck(col, row, value);
  else
    FGrid->SetCellEx(col, row, value);
  const Integer dcol = FGrid->DisplColIndex(col);
  if (dcol >= 0 && dcol < FGrid->TStringGrid::GetColCount() && row >= 0 && row < FGrid->TStringGrid::GetRowCount())
    FGrid->TCustomGrid::FocusCell(dcol, row, true);
  if (Repaint) FGrid->RepaintCell(FGrid->TStringGrid::GetCol(), row);
}

TZevIrorUndoRedo::TStep TZevIrorUndoRedo::StepBelow(Integer Level) const {
  const TUndoRedoItem* item = FItems->GetItems(Level - 1);
  if (!item->GetSequenceStop()) return {Level - 1, Level};
  // Down to its start marker; a sequence whose start was trimmed away
  // reaches the first item.
  Integer first = Level - 1;
  while (first > 0 && !FItems->GetItems(first - 1)->GetSequenceStart()) --first;
  return {std::max(first - 1, Integer(0)), Level};
}

TZevIrorUndoRedo::TStep TZevIrorUndoRedo::StepAbove(Integer Level) const {
  if (!FItems->GetItems(Level)->GetSequenceStart()) return {Level, Level + 1};
  // Up to its stop marker, or to the end.
  Integer last = Level + 1;
  while (last < GetItemCount() && !FItems->GetItems(last)->GetSequenceStop()) ++last;
  return {Level, std::min(last + 1, GetItemCount())};
}

bool TZevIrorUndoRedo::Changes(TStep Step, bool Undoing) const {
  // The value each cell ends with once the step is written (a cell written
  // twice keeps the later value), against what it holds now.
  enum TTarget { kText, kCheck, kHiddenText, kHiddenCheck };
  std::map<std::tuple<TTarget, uint64_t, Integer, Integer>, const UnicodeString*> ends;
  for (Integer k = 0; k < Step.Last - Step.First; ++k) {
    TUndoRedoItem* item = FItems->GetItems(Undoing ? Step.Last - 1 - k : Step.First + k);
    if (item->IsRowChange()) {
      if (RowChanges(item, Undoing)) return true;
      continue;
    }
    if (item->IsMarker() || IsGone(item)) continue;
    const TPlace place = Locate(item);
    const Integer col = item->GetCol();
    if (item->GetIsFormat()) {
      // A format moves blocks, and with them the cells later texts go to:
      // a step that changes one is taken as it stands.
      const TCellFormat& format = Undoing ? item->GetOrigFormat() : item->GetFormat();
      const TCellFormat now = place.Kind == TPlace::Hidden ? FGrid->GetHiddenRowCellFormat(item->GetRowKey(), col)
                                                           : FGrid->GetCellFormat(col, place.Row);
      if (!(now == format)) return true;
      continue;
    }
    const UnicodeString* value = Undoing ? &item->GetOrigValue() : &item->GetValue();
    const bool own = item->GetOwnText();
    if (place.Kind == TPlace::Hidden) {
      ends[{own ? kHiddenText : kHiddenCheck, item->GetRowKey(), col, 0}] = value;
    } else if (own) {
      ends[{kText, 0, col, place.Row}] = value;
    } else if (FGrid->IsCheckCell(col, place.Row)) {
      ends[{kCheck, 0, col, place.Row}] = value;
    } else {
      const TPoint b = FGrid->BaseCell(col, place.Row);
      ends[{kText, 0, b.X, b.Y}] = value;
    }
  }
  for (const auto& [at, value] : ends) {
    const auto& [kind, key, col, row] = at;
    const bool holds = kind == kText    ? FGrid->GetGridCell(col, row) == *value
                       : kind == kCheck ? FGrid->CheckHolds(col, row, *value)
                                        : FGrid->HiddenRowCellHolds(key, col, *value, kind == kHiddenCheck);
    if (!holds) return true;
  }
  return false;
}

bool TZevIrorUndoRedo::CanUndo() const {
  if (!FGrid || GetItemCount() < FLevel) return false;
  FRowsByKey.reset();
  bool can = false;
  for (Integer level = FLevel; level > 0 && !can;) {
    const TStep step = StepBelow(level);
    can = Changes(step, true);
    level = step.First;
  }
  FRowsByKey.reset();
  return can;
}

bool TZevIrorUndoRedo::CanRedo() const {
  if (!FGrid || FLevel < 0) return false;
  FRowsByKey.reset();
  bool can = false;
  for (Integer level = FLevel; level < GetItemCount() && !can;) {
    const TStep step = StepAbove(level);
    can = Changes(step, false);
    level = step.Last;
  }
  FRowsByKey.reset();
  return can;
}

void TZevIrorUndoRedo::Undo() {
  if (!FGrid || FLevel <= 0 || GetItemCount() < FLevel) return;
  FRowsByKey.reset();
  // Steps that would change nothing are passed over: those whose cells hold
  // what they would write already, whoever wrote it, and those whose rows or
  // columns are gone. A single change whose row or column is gone is
  // dropped; any other such step stays for the level to step past.
  TStep step{};
  for (;;) {
    while (FLevel > 0 && IsGone(FItems->GetItems(FLevel - 1))) FItems->Delete(--FLevel);
    if (FLevel == 0) return;
    step = StepBelow(FLevel);
    if (Changes(step, true)) break;
    FLevel = step.First;
  }
  if (step.Last - step.First == 1) {
    Apply(FItems->GetItems(step.First), true, true);
  } else {
    // Newest first; the markers write nothing.
    for (Integer i = step.Last; i-- > step.First;)
      if (TUndoRedoItem* it = FItems->GetItems(i); !it->IsMarker()) Apply(it, true, false);
    FGrid->Invalidate();
  }
  FLevel = step.First;
}

void TZevIrorUndoRedo::Redo() {
  if (!FGrid || FLevel < 0 || FLevel >= GetItemCount()) return;
  FRowsByKey.reset();
  TStep step{};
  for (;;) {
    while (FLevel < GetItemCount() && IsGone(FItems->GetItems(FLevel))) FItems->Delete(FLevel);
    if (FLevel >= GetItemCount()) return;
    step = StepAbove(FLevel);
    if (Changes(step, false)) break;
    FLevel = step.Last;
  }
  if (step.Last - step.First == 1) {
    Apply(FItems->GetItems(step.First), false, true);
  } else {
    for (Integer i = step.First; i < step.Last; ++i)
      if (TUndoRedoItem* it = FItems->GetItems(i); !it->IsMarker()) Apply(it, false, false);
    FGrid->Invalidate();
  }
  FLevel = step.Last;
}
