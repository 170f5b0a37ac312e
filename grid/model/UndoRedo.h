// Undo and redo of cell text changes, one change at a time or in sequences
// bracketed as one user action. The grid registers changes; the component
// keeps the history and writes cells back through the grid.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grid/model/CellProperties.h"

// A row as the undo history keeps it while the row is out of the grid:
// every cell's own text and format (with a copy of its graphic) by real
// column, and the row's height.
struct TRowCopy {
  std::vector<UnicodeString> Texts;
  std::vector<TCellFormat> Formats;
  Integer Height = -1;
  // The cell of the column a grouping took out of the grid, while it is out.
  bool HasParked = false;
  UnicodeString ParkedText;
  TCellFormat ParkedFormat;
};

// Where a row stood: the identities of the rows before and after it in real
// order (hidden ones too; 0: none) and its real row.
struct TRowPlace {
  uint64_t Prev = 0, Next = 0;
  Integer Real = -1;
};

// The undo history's memory: its changes and their texts laid out one after
// the other as they are registered, in whole chunks of the cell pool, so
// that an undo reads them in order and a paste takes fresh pages only for
// what it keeps. A chunk whose changes are all gone is kept for the next
// ones while the history lives, and given back to the pool with it.
class THistoryMemory {
 public:
  THistoryMemory() = default;
  THistoryMemory(const THistoryMemory&) = delete;
  THistoryMemory& operator=(const THistoryMemory&) = delete;
  ~THistoryMemory();
  // The most one block takes: a change with texts longer keeps them apart.
  static constexpr size_t kLargest = 16 * 1024;
  // Bytes (a multiple of 8, at most kLargest) after the last block taken.
  void* Take(size_t Bytes);
  // A block goes: its chunk counts one block less.
  static void Give(void* P) noexcept;
  // The last block taken (P, Bytes as taken) went: its room is taken again
  // by the next block.
  void TakeBack(void* P, size_t Bytes) noexcept;

 private:
  struct TChunk;
  void Emptied(TChunk* C) noexcept;
  TChunk* FTop = nullptr;    // the chunk blocks are taken from
  TChunk* FSpare = nullptr;  // chunks whose blocks are all gone
};

// One recorded change; a sequence marker has column and row -1. A change
// of a text keeps its cell, its row's identity and the two texts, and no
// more: what a format or a whole row needs is kept apart, for the changes
// that have one.
class TUndoRedoItem : public TCollectionItem {
 public:
  // Made only by its collection, in the history's memory, with room for its
  // texts right behind it.
  static void* operator new(std::size_t, void* P) noexcept { return P; }
  static void operator delete(void* P) noexcept { THistoryMemory::Give(P); }
  static void operator delete(void* P, void*) noexcept { THistoryMemory::Give(P); }
  explicit TUndoRedoItem(TCollection* Collection) : TCollectionItem(Collection) {}
  ~TUndoRedoItem() override;
  Integer GetRow() const { return FRow; }
  void SetRow(Integer v) { FRow = v; }
  Integer GetCol() const { return FCol; }
  void SetCol(Integer v) { FCol = v; }
  UnicodeString GetValue() const;
  void SetValue(const UnicodeString& v) { SetValues(GetOrigValue(), v); }
  UnicodeString GetOrigValue() const;
  void SetOrigValue(const UnicodeString& v) { SetValues(v, GetValue()); }
  // Both texts at once.
  void SetValues(std::wstring_view Orig, std::wstring_view Value);
  // The text writing the change gives its cell (the old one when undoing),
  // into To's room; and whether Text is that text.
  void TextTo(UnicodeString& To, bool Undoing) const;
  bool TextIs(std::wstring_view Text, bool Undoing) const;
  // Asks for the item and the texts behind it to be fetched into the cache
  // (without a look at the item: that would wait for it).
  void Prefetch() const {
    const char* p = reinterpret_cast<const char*>(this);
    for (int i = 0; i < 4; ++i) __builtin_prefetch(p + 64 * i);
  }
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
  // A change of the cell's format (its place in a merged block and its
  // look), not of its text.
  bool GetIsFormat() const { return FIsFormat; }
  const TCellFormat& GetFormat() const { return FHasMore ? FMore->Format : NoFormat(); }
  const TCellFormat& GetOrigFormat() const { return FHasMore ? FMore->OrigFormat : NoFormat(); }
  void SetFormats(const TCellFormat& Orig, const TCellFormat& New) {
    FIsFormat = true;
    More().OrigFormat = Orig;
    More().Format = New;
  }
  // A whole row that came into the grid (rcIn: a drop's inserted row) or
  // went out of it (rcOut: a moved row's old place), as one change of the
  // row (GetRowKey): undo takes it out or puts it back, redo the other way.
  // While the history keeps the row out of the grid, the item holds it: its
  // cells and where it stood.
  enum TRowChange : uint8_t { rcNone, rcIn, rcOut };
  TRowChange GetRowChange() const { return TRowChange(FRowChange); }
  bool IsRowChange() const { return FRowChange != rcNone; }
  void SetRowChange(TRowChange Value) { FRowChange = Value; }
  bool GetHeld() const { return FHasMore && FMore->Held != nullptr; }
  const TRowCopy* GetHeldRow() const { return FHasMore ? FMore->Held.get() : nullptr; }
  void Hold(TRowCopy Copy) { More().Held = std::make_shared<TRowCopy>(std::move(Copy)); }
  void Release() {
    if (FHasMore) FMore->Held.reset();
  }
  const TRowPlace& GetPlace() const { return FHasMore ? FMore->Place : NoPlace(); }
  void SetPlace(const TRowPlace& Value) { More().Place = Value; }

 private:
  // What a change of a format or of a whole row keeps beside its cell, and
  // texts set after the change was made (its room holds those it was made
  // with). While an item has it, it holds the texts' lengths too: the item
  // keeps the pointer where a plain change keeps them.
  struct TMore {
    uint32_t Orig = 0, Value = 0;
    TCellFormat Format, OrigFormat;
    std::shared_ptr<const TRowCopy> Held;
    TRowPlace Place;
    std::unique_ptr<char[]> Texts;
  };
  TMore& More();
  static const TCellFormat& NoFormat();
  static const TRowPlace& NoPlace();

  friend class TZevIrorUndoRedo;
  friend class TUndoRedoCollection;
  // The room the texts of a change take: a byte a character while each of
  // them fits in one, else two.
  static size_t TextRoom(std::wstring_view Orig, std::wstring_view Value);
  // Writes the texts into the room made for them behind the item.
  void PlaceTexts(std::wstring_view Orig, std::wstring_view Value, size_t Room);
  void SetLengths(size_t Orig, size_t Value);
  uint32_t OrigLength() const { return FHasMore ? FMore->Orig : FLengths.Orig; }
  uint32_t ValueLength() const { return FHasMore ? FMore->Value : FLengths.Value; }
  const char* Chars() const {
    return FHasMore && FMore->Texts ? FMore->Texts.get() : reinterpret_cast<const char*>(this + 1);
  }
  // A span too long for its field counts as not known.
  Integer GetSpan() const { return Integer(FSpan); }
  void SetSpan(Integer Value) { FSpan = Value > 0 && Value < (1 << 22) ? uint32_t(Value) : 0; }

  // A history holds hundreds of thousands of these, 48 bytes each. Row
  // first: it fills the room the base class leaves after its last field.
  Integer FRow = 0;
  uint64_t FRowKey = 0;
  Integer FCol = 0;
  // A closed sequence's markers: how many items on from its start marker
  // its stop marker stands (0: not known; a start trimmed away counts from
  // the first item), whether an item between them changes a format, and
  // whether they are all changes of cells' own texts made cell after cell
  // in the order of their rows' identities and columns (no cell twice).
  // The flags share one word: a field of its own each would take 8 bytes
  // more.
  uint32_t FSpan : 22 = 0;
  uint32_t FSpanFormats : 1 = true;
  uint32_t FSpanInOrder : 1 = false;
  uint32_t FRowChange : 2 = rcNone;
  uint32_t FSequenceStart : 1 = false;
  uint32_t FSequenceStop : 1 = false;
  uint32_t FOwnText : 1 = false;
  uint32_t FIsFormat : 1 = false;
  uint32_t FNarrow : 1 = true;    // the texts' characters a byte each
  uint32_t FHasMore : 1 = false;  // FMore stands where the lengths stood
  union {
    struct {
      uint32_t Orig, Value;  // the texts' lengths; Orig's characters first
    } FLengths = {0, 0};
    TMore* FMore;
  };
};

class TUndoRedoCollection : public TCollection {
 public:
  TUndoRedoCollection();
  ~TUndoRedoCollection() override;
  TUndoRedoItem* GetItems(Integer Index) const;
  // A change with its texts, behind the last one in the history's memory.
  TUndoRedoItem* AddItem(std::wstring_view Orig = {}, std::wstring_view Value = {});
  // Deletes the last item; its room is taken by the next one.
  void DeleteLast();

 private:
  THistoryMemory FMemory;
  size_t FNextRoom = 0;  // the room the item being made takes for its texts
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
  // A change of the cell's format: undo and redo put the cell back into its
  // block (or out of it) with its look as it was, on a hidden row too.
  void RegisterFormatChange(Integer ACol, Integer ARow, const TCellFormat& OldValue, const TCellFormat& NewValue);
  // The same for a cell of a row hidden now (ACol real, Real its real row):
  // a block pasted over the rows shown takes the rows hidden between them.
  void RegisterHiddenRowFormatChange(Integer ACol, Integer Real, const TCellFormat& OldValue,
                                     const TCellFormat& NewValue);
  // Rows that came in (RCount display rows from ARow: a drop inserted
  // them) and a row about to go out (display row ARow: the old place of a
  // moved row), recorded so that undo takes them out or puts them back, as
  // they were and where they were, and redo does it again.
  void RegisterRowsIn(Integer ARow, Integer RCount);
  void RegisterRowOut(Integer ARow);
  // Every registration, a marker's too, ends the redo branch: the steps
  // undone before it are gone for good. A sequence started inside another
  // is part of it: one step.
  virtual void StartSequence();
  virtual void StopSequence();
  // The newest step, a sequence at the top of the history, open again for
  // more changes (until StopSequence): a change that follows another as its
  // second half, as a move's removal follows its drop. Answers false (and
  // opens nothing) when the newest item is no sequence's end.
  bool ReopenSequence();

  // Each takes the next step back (forward) that changes something. A step
  // that would leave every cell as it is now is passed over (it stays in
  // the history): one whose rows or columns are gone, and one whose cells
  // hold what it would write already, whoever wrote that since (the user,
  // or the program with SetCells).
  void Undo();
  void Redo();
  // Whether Undo (Redo) would change something: whether there is such a
  // step, not merely a step.
  bool CanUndo() const;
  bool CanRedo() const;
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
  TPlace Locate(TUndoRedoItem* Item) const;
  // Each row the history holds out of the grid, rewritten by Change.
  void ForEachHeld(const std::function<void(TRowCopy&)>& Change);
  // The change's column is no column of the grid now (removed, or out with
  // a grouping).
  bool ColumnGone(TUndoRedoItem* Item) const;
  // A row change is gone when the history does not hold its row and the
  // grid has it no more (the program removed it).
  bool IsGone(TUndoRedoItem* Item) const {
    if (Item->IsMarker()) return false;
    if (Item->IsRowChange()) return !Item->GetHeld() && Locate(Item).Kind == TPlace::Gone;
    return ColumnGone(Item) || Locate(Item).Kind == TPlace::Gone;
  }
  // The items [first, last) of the step that ends at Level (undo) or starts
  // there (redo), and whether writing it, undoing or redoing, would leave a
  // cell other than it is now.
  struct TStep {
    Integer First, Last;
    bool Formats = true;   // false: no item of the step changes a format
    bool InOrder = false;  // registered as cells' own texts, cell after cell
  };
  TStep StepBelow(Integer Level) const;
  TStep StepAbove(Integer Level) const;
  bool Changes(TStep Step, bool Undoing) const;
  // For each item of the step: whether writing it gives its cell the place
  // in a block the step gives (format changes only). A step gives back the
  // blocks it took, and takes away those it made, only while they stand as
  // it left them: the cells joined in one block before or after the step
  // go together, and only when each holds the place the step left it in.
  // A block merged or split since stands; the cell takes its look and text.
  std::vector<bool> BlocksWritten(TStep Step, bool Undoing) const;
  // The format writing the item gives its cell (at Place): its own, or with
  // the cell's place in a block kept as it is (default properties when the
  // item's format has none).
  TCellFormat Written(TUndoRedoItem* Item, bool Undoing, const TPlace& Place, bool Block) const;
  TCellFormat FormatAt(TUndoRedoItem* Item, const TPlace& Place) const;
  // Drops the items from Level on (the redo branch).
  void EndRedoBranch();
  // Col of a change whose column is out with a grouping.
  static constexpr Integer kParkedCol = -2;
  // Every change of column From goes to column To.
  void MoveCol(Integer From, Integer To);
  void AppendMarker(bool Start);
  TUndoRedoItem* AddChange(Integer ACol, Integer ARow, const UnicodeString& OldValue, const UnicodeString& NewValue);
  // The cell a step's texts leave current: the cell of the last text
  // written on a shown row. A step moves the current cell once, when its
  // texts are written (and before it changes a format or a whole row,
  // which may move the cells).
  struct TFocus {
    Integer Col = -1, Row = -1;  // real column, display row
  };
  void FocusOn(TFocus& Focus);
  // Writes one recorded change back: fires the event, writes the text (check
  // cells through the grid's check setter) and notes the cell in Focus, to
  // be made current (at once when Repaint, and repainted).
  void Apply(TUndoRedoItem* Item, bool Undoing, bool Repaint, bool Block, TFocus& Focus);
  // The change of a cell's own text (no event to fire) whose row stands
  // where the change last saw it, in a cell without properties (most cells
  // a large paste wrote), written as Apply writes it, with less asked on
  // the way. False, nothing written, for any other change.
  bool WriteOwnText(TUndoRedoItem* Item, bool Undoing, TFocus& Focus);
  // Writes the step's items back, newest first when undoing; oldest first
  // (the order the history lies in memory) when no cell comes twice.
  void ApplyStep(TStep Step, bool Undoing);
  static constexpr Integer kAhead = 16;  // items fetched ahead of the one written

  // A row change written back: the row taken out (held) or put back.
  void ApplyRow(TUndoRedoItem* Item, bool Undoing);
  // Whether a row change, undone (or redone), would take its row out or put
  // it back; one whose row the history does not hold and the grid has not
  // is gone.
  bool RowWants(TUndoRedoItem* Item, bool Undoing) const {
    return (Item->GetRowChange() == TUndoRedoItem::rcIn) != Undoing;
  }
  bool RowChanges(TUndoRedoItem* Item, bool Undoing) const;

  // Set while RegisterOwnChange registers: the item added is of a cell's
  // own text.
  bool FOwnText = false;
  // Sequences started and not stopped: only the outermost writes markers.
  Integer FSequenceDepth = 0;
  // The open sequence's start marker (its identity, and its place, kept
  // up while items before it are trimmed away) and whether a format
  // change was registered since: its stop then finds it without a walk
  // over its items. A start marker dropped meanwhile is not found there,
  // and the walk finds the step as an undo would. InOrder: every change
  // since was of a cell's own text, each after the one before by row
  // identity and column; no cell came twice.
  struct TCellOrder {
    uint64_t LastKey = 0;
    Integer LastCol = -1;
    // Whether the cell (its row's identity, its column) comes after the
    // last one taken: then no cell taken so far is it.
    bool Follows(uint64_t Key, Integer Col) const {
      return Key != 0 && Col >= 0 && (Key > LastKey || (Key == LastKey && Col > LastCol));
    }
    void Take(uint64_t Key, Integer Col) {
      LastKey = Key;
      LastCol = Col;
    }
  };
  struct TOpenSequence {
    Integer Id = -1, Index = -1;
    bool Formats = false;
    bool InOrder = true;
    TCellOrder Order;
  } FOpen;
  std::unique_ptr<TUndoRedoCollection> FItems;
  TBaseGrid* FGrid = nullptr;
  Integer FLevel = 0;
  Integer FMaxLevel = 0;
  // Display rows by identity, built when a row is not where it was last
  // seen; valid for one undo or redo only (rows do not move meanwhile). Keys
  // come from one counter, so a grid's keys mostly lie close together: then
  // a table by key (one pass over the rows, no block a row), else a sorted
  // list. Its room is kept for the next one.
  class TRowsByKey {
   public:
    bool Valid() const { return FValid; }
    void Reset() { FValid = false; }
    void Build(const TBaseGrid* Grid, Integer Rows);
    // The display row that held Key when it was built; -1 when none did.
    Integer Find(uint64_t Key) const;

   private:
    bool FValid = false;
    uint64_t FFirst = 0;
    std::vector<Integer> FTable;                        // by Key - FFirst; -1: none
    std::vector<std::pair<uint64_t, Integer>> FSorted;  // when the keys lie far apart
  };
  mutable TRowsByKey FRowsByKey;
  // A text of a change as the grid's calls take it, kept for its room
  // (taken while in use, so that a call made meanwhile takes its own).
  mutable UnicodeString FScratch;
};
