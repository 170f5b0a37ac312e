#include "grid/model/UndoRedo.h"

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

void TZevIrorUndoRedo::RegisterChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                                      const UnicodeString& NewValue) {
  if (FMaxLevel > 0 && GetItemCount() >= FMaxLevel) FItems->Delete(0);
  TUndoRedoItem* item = FItems->AddItem();
  item->SetCol(ACol);
  item->SetRow(ARow);
  item->SetValue(NewValue);
  item->SetOrigValue(OldValue);
  FLevel = GetItemCount();
}

void TZevIrorUndoRedo::AppendMarker(bool Start) {
  TUndoRedoItem* item = FItems->AddItem();
  item->SetCol(-1);
  item->SetRow(-1);
  item->SetSequenceStart(Start);
  item->SetSequenceStop(!Start);
  FLevel = GetItemCount();
}

void TZevIrorUndoRedo::StartSequence() { AppendMarker(true); }
void TZevIrorUndoRedo::StopSequence() { AppendMarker(false); }

void TZevIrorUndoRedo::Reset() {
  FItems->Clear();
  FLevel = 0;
}

void TZevIrorUndoRedo::Apply(TUndoRedoItem* Item, bool Undoing, bool Repaint) {
  const Integer col = Item->GetCol(), row = Item->GetRow();
  const UnicodeString value = Undoing ? Item->GetOrigValue() : Item->GetValue();
  const TZevIrorUndoRedoEvent& event = Undoing ? OnUndo : OnRedo;
  if (event) event(this, FGrid, col, row, FGrid->GetCellEx(col, row), value);
  // A check cell keeps its state in its graphic, not in its text.
  if (FGrid->IsCheckCell(col, row))
    FGrid->SetAsCheck(col, row, value);
  else
    FGrid->SetCellEx(col, row, value);
  const Integer dcol = FGrid->DisplColIndex(col);
  if (dcol >= 0 && dcol < FGrid->TStringGrid::GetColCount() && row >= 0 && row < FGrid->TStringGrid::GetRowCount())
    FGrid->TCustomGrid::FocusCell(dcol, row, true);
  if (Repaint) FGrid->RepaintCell(FGrid->TStringGrid::GetCol(), row);
}

void TZevIrorUndoRedo::Undo() {
  if (!FGrid || FLevel <= 0 || GetItemCount() < FLevel) return;
  TUndoRedoItem* item = FItems->GetItems(FLevel - 1);
  if (item->GetSequenceStop()) {
    --FLevel;
    while (FLevel > 0 && !FItems->GetItems(FLevel - 1)->GetSequenceStart()) {
      TUndoRedoItem* it = FItems->GetItems(FLevel - 1);
      if (!it->IsMarker()) Apply(it, true, false);
      --FLevel;
    }
    // Past the start marker; a sequence whose start was trimmed away has none.
    if (FLevel > 0) --FLevel;
    FGrid->Invalidate();
    return;
  }
  // A lone start marker (a sequence undone change by change) only steps.
  if (!item->IsMarker()) Apply(item, true, true);
  --FLevel;
}

void TZevIrorUndoRedo::Redo() {
  if (!FGrid || FLevel >= GetItemCount()) return;
  TUndoRedoItem* item = FItems->GetItems(FLevel);
  ++FLevel;
  if (item->GetSequenceStart()) {
    while (FLevel < GetItemCount()) {
      ++FLevel;
      TUndoRedoItem* it = FItems->GetItems(FLevel - 1);
      if (it->GetSequenceStop()) break;
      if (!it->IsMarker()) Apply(it, false, false);
    }
    FGrid->Invalidate();
    return;
  }
  if (!item->IsMarker()) Apply(item, false, true);
}
