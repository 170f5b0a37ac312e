// Undo and redo of cell text changes, one change at a time or in sequences
// bracketed as one user action. The grid registers changes; the component
// keeps the history and writes cells back through the grid.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "grid/model/GridTypes.h"

// One recorded change; a sequence marker has column and row -1.
class TUndoRedoItem : public TCollectionItem {
 public:
  explicit TUndoRedoItem(TCollection* Collection) : TCollectionItem(Collection) {}
  Integer GetRow() const { return FRow; }
  void SetRow(Integer v) { FRow = v; }
  Integer GetCol() const { return FCol; }
  void SetCol(Integer v) { FCol = v; }
  const UnicodeString& GetValue() const { return FValue; }
  void SetValue(const UnicodeString& v) { FValue = v; }
  const UnicodeString& GetOrigValue() const { return FOrigValue; }
  void SetOrigValue(const UnicodeString& v) { FOrigValue = v; }
  bool GetSequenceStart() const { return FSequenceStart; }
  void SetSequenceStart(bool v) { FSequenceStart = v; }
  bool GetSequenceStop() const { return FSequenceStop; }
  void SetSequenceStop(bool v) { FSequenceStop = v; }
  bool IsMarker() const { return FSequenceStart || FSequenceStop; }
  // The identity of the changed row in its grid (0: none known, the row
  // number is taken as it stands).
  uint64_t GetRowKey() const { return FRowKey; }
  void SetRowKey(uint64_t v) { FRowKey = v; }
  // The values are the cell's own text: a covered cell of a merged block
  // takes them itself, not its block's base cell.
  bool GetOwnText() const { return FOwnText; }
  void SetOwnText(bool v) { FOwnText = v; }
  // A change of the cell's place in a merged block, not of its text.
  bool GetIsMerge() const { return FIsMerge; }
  const TCellMerge& GetMerge() const { return FMerge; }
  const TCellMerge& GetOrigMerge() const { return FOrigMerge; }
  void SetMerges(const TCellMerge& Orig, const TCellMerge& New) {
    FIsMerge = true;
    FOrigMerge = Orig;
    FMerge = New;
  }

 private:
  uint64_t FRowKey = 0;
  Integer FRow = 0;
  Integer FCol = 0;
  UnicodeString FValue;
  UnicodeString FOrigValue;
  bool FSequenceStart = false;
  bool FSequenceStop = false;
  bool FOwnText = false;
  bool FIsMerge = false;
  TCellMerge FMerge, FOrigMerge;
};

class TUndoRedoCollection : public TCollection {
 public:
  TUndoRedoCollection();
  TUndoRedoItem* GetItems(Integer Index) const;
  TUndoRedoItem* AddItem();
};

// Row is the display row of the cell written (its record: RealRowIndex(Row)),
// as RegisterChange took it; for a row that is hidden at the time, its real
// row (the stored cell is written, nothing moves).
using TZevIrorUndoRedoEvent = std::function<void(TObject* Sender, TBaseGrid* Grid, Integer Col, Integer Row,
                                                 const UnicodeString& OrigValue, const UnicodeString& NewValue)>;

class TZevIrorUndoRedo : public TComponent {
 public:
  explicit TZevIrorUndoRedo(TComponent* AOwner);
  ~TZevIrorUndoRedo() override;

  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ACol is a real column, ARow a shown row, DisplRowIndex(real row), not the
  // real row SetCells takes. The grid records what the user types, pastes and
  // cuts; SetCells records nothing, so a program records its own change of a
  // shown row here, before its SetCells.
  virtual void RegisterChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                              const UnicodeString& NewValue);
  // A change of the cell's own text (ACol real, ARow shown, as above): undo
  // and redo write the cell itself, a covered cell of a merged block too.
  void RegisterOwnChange(Integer ACol, Integer ARow, const UnicodeString& OldValue, const UnicodeString& NewValue);
  // A change of the cell's place in a merged block; undo and redo put the
  // cell back into its block (or out of it) as it was.
  void RegisterMergeChange(Integer ACol, Integer ARow, const TCellMerge& OldValue, const TCellMerge& NewValue);
  virtual void StartSequence();
  virtual void StopSequence();

  void Undo();
  void Redo();
  bool CanUndo() const { return FLevel > 0; }
  bool CanRedo() const { return FLevel < GetItemCount(); }
  void Reset();

  TBaseGrid* GetGrid() const { return FGrid; }
  // Set by the grid's UndoRedo setter.
  void SetGrid(TBaseGrid* Value);
  Integer GetLevel() const { return FLevel; }
  Integer GetMaxLevel() const { return FMaxLevel; }
  void SetMaxLevel(Integer Value) { FMaxLevel = Value; }
  Integer GetItemCount() const;
  TUndoRedoCollection* GetItems() const { return FItems.get(); }

  // Cells of one column moved between rows while their rows stayed (a sort
  // of that column alone): the cell of display row From[i] is now in display
  // row At[i]. Changes of that column follow their cells.
  void CellsMoved(Integer ACol, const std::vector<Integer>& At, const std::vector<Integer>& From);
  // Real columns were renumbered (moved, swapped, inserted, removed): the
  // column that was c is now NewIndex(c), or -1 when it was removed. Changes
  // follow their columns; one whose column was removed is dropped when its
  // turn comes.
  void ColumnsRenumbered(const std::function<Integer(Integer)>& NewIndex);
  // Grouping takes column ACol out of the grid and ungrouping puts it back:
  // its changes wait meanwhile (an undo while grouped drops them) and follow
  // the column to where it comes back.
  void ColumnParked(Integer ACol);
  void ColumnUnparked(Integer ACol);

  TZevIrorUndoRedoEvent OnUndo;
  TZevIrorUndoRedoEvent OnRedo;

 private:
  // Where the row of a change stands now. The history finds its rows by
  // their identity, so sorts, moves, inserts, removals and hiding never make
  // a step write into another row.
  struct TPlace {
    enum TKind { Gone, Shown, Hidden } Kind = Gone;
    Integer Row = -1;  // display row when shown, real row when hidden
  };
  TPlace Locate(TUndoRedoItem* Item);
  // The change's column is no column of the grid now (removed, or out with
  // a grouping).
  bool ColumnGone(TUndoRedoItem* Item) const;
  bool IsGone(TUndoRedoItem* Item) {
    return !Item->IsMarker() && (ColumnGone(Item) || Locate(Item).Kind == TPlace::Gone);
  }
  // Col of a change whose column is out with a grouping.
  static constexpr Integer kParkedCol = -2;
  // Every change of column From goes to column To.
  void MoveCol(Integer From, Integer To);
  void AppendMarker(bool Start);
  TUndoRedoItem* AddChange(Integer ACol, Integer ARow, const UnicodeString& OldValue, const UnicodeString& NewValue);
  // Writes one recorded change back: fires the event, writes the text (check
  // cells through the grid's check setter), makes the cell current.
  void Apply(TUndoRedoItem* Item, bool Undoing, bool Repaint);

  // Set while RegisterOwnChange registers: the item added is of a cell's
  // own text.
  bool FOwnText = false;
  std::unique_ptr<TUndoRedoCollection> FItems;
  TBaseGrid* FGrid = nullptr;
  Integer FLevel = 0;
  Integer FMaxLevel = 0;
  // Display rows by identity, built when a row is not where it was last
  // seen; valid for one undo or redo only (rows do not move meanwhile).
  std::optional<std::unordered_map<uint64_t, Integer>> FRowsByKey;
};
