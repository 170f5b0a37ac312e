// Grids: the string grid's cell storage and its row and column views.
#include "vcl/Grids.h"

#include <algorithm>
#include <functional>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- TStringGridStrings -----------------------------------------------------------

Integer TStringGridStrings::GetCount() const { return FIsRow ? FGrid->GetColCount() : FGrid->GetRowCount(); }

void TStringGridStrings::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EInvalidGridOperation(kIndexOutOfRange);
}

UnicodeString TStringGridStrings::Get(Integer Index) const {
  CheckIndex(Index);
  return FIsRow ? FGrid->GetCells(Index, FIndex) : FGrid->GetCells(FIndex, Index);
}

void TStringGridStrings::Put(Integer Index, const UnicodeString& S) {
  CheckIndex(Index);
  if (FIsRow)
    FGrid->SetCells(Index, FIndex, S);
  else
    FGrid->SetCells(FIndex, Index, S);
}

TObject* TStringGridStrings::GetObject(Integer Index) const {
  CheckIndex(Index);
  return FIsRow ? FGrid->GetObjects(Index, FIndex) : FGrid->GetObjects(FIndex, Index);
}

void TStringGridStrings::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  if (FIsRow)
    FGrid->SetObjects(Index, FIndex, AObject);
  else
    FGrid->SetObjects(FIndex, Index, AObject);
}

void TStringGridStrings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TStrings*>(Source);
  if (!src) {
    TStrings::Assign(Source);
    return;
  }
  if (src == this) return;
  const Integer n = std::min(src->GetCount(), GetCount());
  // One repaint for the whole row or column, when the lock is released.
  auto lock = FGrid->UpdateLockScope();
  for (Integer i = 0; i < n; ++i) {
    Put(i, src->Get(i));
    PutObject(i, src->GetObject(i));
  }
}

Integer TStringGridStrings::Add(const UnicodeString& S) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i).empty()) {
      Put(i, S.empty() ? UnicodeString(L" ") : S);
      return i;
    }
  return -1;
}

Integer TStringGridStrings::AddObject(const UnicodeString& S, TObject* AObject) {
  Integer i = Add(S);
  if (i >= 0) PutObject(i, AObject);
  return i;
}

void TStringGridStrings::Clear() {
  for (Integer i = 0; i < GetCount(); ++i) {
    Put(i, UnicodeString());
    PutObject(i, nullptr);
  }
}

void TStringGridStrings::Delete(Integer) { throw EInvalidGridOperation(kNoInsertDelete); }
void TStringGridStrings::Insert(Integer, const UnicodeString&) { throw EInvalidGridOperation(kNoInsertDelete); }

// ---- TStringGrid --------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

TStringGrid::~TStringGrid() { DestroyingWindowed(); }

void TStringGrid::CheckCell(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(kIndexOutOfRange);
}

TStringGrid::TCellRow& TStringGrid::StoredRow(Integer ARow) {
  if (size_t(ARow) >= FData.size()) {
    // A fill row by row moves the stored rows at most once, and rows
    // inserted later (a grouping's header rows) find room: room never
    // written takes no memory.
    if (size_t(ARow) >= FData.capacity())
      FData.reserve(std::max({size_t(ARow) + 1, size_t(FRowCount) + size_t(FRowCount) / 8, 2 * FData.capacity()}));
    FData.resize(size_t(ARow) + 1);
  }
  return FData[size_t(ARow)];
}

void TStringGrid::DropEmptyRowsPastCount() {
  size_t n = FData.size();
  for (; n > size_t(std::max(FRowCount, 0)); --n) {
    const TCellRow& row = FData[n - 1];
    if (!row.Texts.empty() || !row.Objects.empty() || row.Key.Value != 0 || row.Pending != 0) break;
  }
  if (n < FData.size()) FData.resize(n);
}

// A row grows to at least the column count on its first write, so that a
// fill allocates once per row.
template <class T>
T& TStringGrid::Grown(std::vector<T>& Items, Integer ACol) const {
  if (size_t(ACol) >= Items.size()) Items.resize(std::max(size_t(ACol) + 1, size_t(FColCount)));
  return Items[size_t(ACol)];
}

const UnicodeString& TStringGrid::CellOutside(Integer ACol, Integer ARow) const {
  CheckCell(ACol, ARow);
  static const UnicodeString empty;
  return empty;
}

void TStringGrid::SetCellGrowing(Integer ACol, Integer ARow, const UnicodeString& Value) {
  CheckCell(ACol, ARow);
  ++FContentChanges;
  auto& texts = StoredRow(ARow).Texts;
  if (size_t(ACol) >= texts.size()) {
    // Growing the row moves its texts: a value read from this row by
    // reference is copied first.
    const std::less<const UnicodeString*> before;
    if (!texts.empty() && !before(&Value, texts.data()) && before(&Value, texts.data() + texts.size())) {
      UnicodeString copy = Value;
      Grown(texts, ACol) = std::move(copy);
      if (ARow == FEditCellRow && ACol == FEditCellCol) EditCellWritten(ACol, ARow);
      CellChanged(ACol, ARow);
      return;
    }
  }
  Grown(texts, ACol) = Value;
  if (ARow == FEditCellRow && ACol == FEditCellCol) EditCellWritten(ACol, ARow);
  CellChanged(ACol, ARow);
}

TObject* TStringGrid::GetObjects(Integer ACol, Integer ARow) const {
  CheckCell(ACol, ARow);
  if (size_t(ARow) >= FData.size()) return nullptr;
  const auto& objects = FData[size_t(ARow)].Objects;
  return size_t(ACol) < objects.size() ? objects[size_t(ACol)] : nullptr;
}

void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* Value) {
  CheckCell(ACol, ARow);
  // Rows without objects keep no room for them.
  if (Value || size_t(ARow) < FData.size()) {
    TCellRow& row = StoredRow(ARow);
    if (Value || size_t(ACol) < row.Objects.size()) Grown(row.Objects, ACol) = Value;
    if (ACol == FPendingCol) row.Pending = 0;
  }
  ObjectChanged(ACol, ARow);
}

void TStringGrid::CellChanged(Integer ACol, Integer ARow) {
  if (!HandleAllocated()) return;
  if (UpdateLocked()) {
    // Bulk fills: the release repaints the grid once.
    FDeferInvalidate = true;
    if (FEditCellCol < 0 && FEditUpdate == 0 && ACol == FInplaceCol && ARow == FInplaceRow) InvalidateEditor();
    return;
  }
  if (ACol < FColCount && ARow < FRowCount) InvalidateCell(ACol, ARow);
  // A cell written while its editor is open shows in the editor (unless a
  // descendant's edit decides that, EditCellWritten).
  if (FEditCellCol < 0 && FEditUpdate == 0 && ACol == FInplaceCol && ARow == FInplaceRow && EditorVisible())
    InvalidateEditor();
}

void TStringGrid::ObjectChanged(Integer ACol, Integer ARow) {
  if (!HandleAllocated()) return;
  // An object changes no text: an editor open on the cell keeps what it
  // holds (the user's typing), and only takes the cell's look again.
  const bool editor = FEditUpdate == 0 && ACol == FInplaceCol && ARow == FInplaceRow;
  if (UpdateLocked()) {
    FDeferInvalidate = true;
    FDeferEditorLook = FDeferEditorLook || editor;
    return;
  }
  if (ACol < FColCount && ARow < FRowCount) InvalidateCell(ACol, ARow);
  if (editor && FEditorHeld == 0 && EditorVisible()) FInplaceEdit->CellLookChanged();
}

TStrings* TStringGrid::GetRows(Integer Index) {
  if (Index < 0) throw EInvalidGridOperation(kIndexOutOfRange);
  auto& v = FRowViews[Index];
  if (!v) v = std::make_unique<TStringGridStrings>(this, true, Index);
  return v.get();
}

void TStringGrid::SetRows(Integer Index, TStrings* Value) { GetRows(Index)->Assign(Value); }

TStrings* TStringGrid::GetCols(Integer Index) {
  if (Index < 0) throw EInvalidGridOperation(kIndexOutOfRange);
  auto& v = FColViews[Index];
  if (!v) v = std::make_unique<TStringGridStrings>(this, false, Index);
  return v.get();
}

void TStringGrid::SetCols(Integer Index, TStrings* Value) { GetCols(Index)->Assign(Value); }

void TStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (FDefaultDrawing) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, GetCells(ACol, ARow));
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  const size_t need = size_t(std::max(FromIndex, ToIndex)) + 1;
  auto move = [&](auto& items) {
    if (items.empty()) return;
    if (items.size() < need) items.resize(need);
    MoveItem(items, FromIndex, ToIndex);
  };
  for (auto& row : FData) {
    move(row.Texts);
    move(row.Objects);
  }
  // The rows' pending numbers go with their column's slots.
  if (FPendingCol == FromIndex)
    FPendingCol = ToIndex;
  else if (FromIndex < ToIndex && FPendingCol > FromIndex && FPendingCol <= ToIndex)
    --FPendingCol;
  else if (ToIndex < FromIndex && FPendingCol >= ToIndex && FPendingCol < FromIndex)
    ++FPendingCol;
  ++FContentChanges;
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (!FRowsMoved) {
    const size_t need = size_t(std::max(FromIndex, ToIndex)) + 1;
    if (FData.size() < need) FData.resize(need);
    MoveItem(FData, FromIndex, ToIndex);
  }
  ++FContentChanges;
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::RowsMovedToEnd(Integer ARow, Integer ACount) {
  DropEmptyRowsPastCount();
  if (FData.size() < size_t(FRowCount)) FData.resize(size_t(FRowCount));
  MoveToEnd(FData, ARow, ACount, FRowCount);
  ++FContentChanges;
  // Each move is still reported, as the single deletes report it; the
  // contents have all moved already.
  FRowsMoved = true;
  try {
    TDrawGrid::RowsMovedToEnd(ARow, ACount);
  } catch (...) {
    FRowsMoved = false;
    throw;
  }
  FRowsMoved = false;
}

UnicodeString TStringGrid::GetEditText(Integer ACol, Integer ARow) {
  UnicodeString v = GetCells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) {
  ++FEditUpdate;
  try {
    if (Value != GetCells(ACol, ARow)) SetCells(ACol, ARow, Value);
  } catch (...) {
    --FEditUpdate;
    throw;
  }
  --FEditUpdate;
  TDrawGrid::SetEditText(ACol, ARow, Value);
}
