// Settings and records of outline nodes, hidden rows and sizing while
// typing: the node settings, the hidden-row record of the hidden-row store
// and the size-while-typing switches.
// Bodies: grid/model/GridNodes.cpp.
#pragma once

#include <memory>
#include <vector>

#include "grid/model/GridTypes.h"

class TBitmap;

class TCellNode : public TPersistent {
 public:
  explicit TCellNode(TZorOdudazEviv* AOwner);
  ~TCellNode() override;
  void Assign(TPersistent* Source) override;

  TNodeType GetNodeType() const { return FNodeType; }
  void SetNodeType(TNodeType Value);  // repaints on a change
  Integer GetNodeColumn() const { return FNodeColumn; }
  // Raises "Cannot change node column when grid has nodes" for another value
  // while the grid has nodes.
  void SetNodeColumn(Integer Value);
  Integer GetNodeIndent() const { return FNodeIndent; }
  void SetNodeIndent(Integer Value);
  bool GetShowTree() const { return FShowTree; }
  void SetShowTree(bool Value);
  bool GetShowTreeFull() const { return FShowTreeFull; }
  void SetShowTreeFull(bool Value);
  TColor GetTreeColor() const { return FTreeColor; }
  void SetTreeColor(TColor Value);
  TBitmap* GetExpandGlyph() const { return FExpandGlyph.get(); }
  void SetExpandGlyph(TBitmap* Value);
  TBitmap* GetContractGlyph() const { return FContractGlyph.get(); }
  void SetContractGlyph(TBitmap* Value);

  TColor Color = clSilver;
  bool ExpandOne = false;
  TColor NodeColor = clBlack;

 private:
  TZorOdudazEviv* FOwner;
  TNodeType FNodeType = cnXP;
  Integer FNodeColumn = 0;
  Integer FNodeIndent = 12;
  bool FShowTree = true;
  bool FShowTreeFull = true;
  TColor FTreeColor = clGray;
  std::unique_ptr<TBitmap> FExpandGlyph, FContractGlyph;
};

class TSizeWhileTyping : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  bool Height = false;
  bool Width = false;
};

// One hidden row: its real index, height, cell texts with their property
// objects (index = real column), who hid it and, for a filter, the level. While the
// row is hidden the item holds the only reference to those objects.
// Items come from blocks of many (a filter hides a great many rows at once,
// and an allocation per row cost more than the rest of hiding it), kept for
// reuse while a hidden-row store exists.
class TGridItem : public TCollectionItem {
 public:
  explicit TGridItem(TCollection* Collection);
  ~TGridItem() override;
  static void* operator new(size_t Size);
  static void operator delete(void* Ptr, size_t Size);
  // Frees the blocks when no item of any grid is alive; the bytes they hold.
  static void ReleaseSpare();
  static size_t HeldBytes();
  Integer GetIdx() const { return FIdx; }
  void SetIdx(Integer Value) { FIdx = Value; }
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }
  TStringList* GetItems() const {
    if (FTaken || !FItems) MakeList();
    return FItems.get();
  }
  void SetItems(TStringList* Value);
  // The cells of a storage row taken whole, texts and objects by real
  // column, to be shown as Count lines: the list is made of them only when
  // it is asked for, so that a row hidden and shown again unread (as a
  // filter does with most of its rows) costs no list.
  void TakeCells(std::vector<UnicodeString>&& Texts, std::vector<TObject*>&& Objects, Integer Count);
  // The cells back as they were taken, when the list was never made: true.
  bool GiveCells(std::vector<UnicodeString>& Texts, std::vector<TObject*>& Objects);
  // One cell by real column, read or written in whichever form the cells
  // are held, so that the undo history writing into a hidden row makes no
  // list. A column past the last cell reads empty; writing it adds empty
  // cells up to it.
  UnicodeString GetCell(Integer ACol) const;
  // GetCell read in place where the cells are held as taken (Buffer holds
  // the text otherwise): testing a hidden row copies no text.
  const UnicodeString& GetCellRef(Integer ACol, UnicodeString& Buffer) const;
  TObject* GetCellObject(Integer ACol) const;
  void SetCell(Integer ACol, const UnicodeString& Value);
  void SetCellObject(Integer ACol, TObject* Value);
  // At least Count cells, the added ones empty (as a list or as the count
  // the list will have).
  void GrowCells(Integer Count);
  Integer GetLevel() const { return FLevel; }
  void SetLevel(Integer Value) { FLevel = Value; }
  // The row's identity while it is out of the storage (see TStringGrid::TRowKey).
  uint64_t GetRowKey() const { return FRowKey; }
  void SetRowKey(uint64_t Value) { FRowKey = Value; }
  // Marks an item that is about to leave the store (see RestoreItems).
  bool GetLeaving() const { return FLeaving; }
  void SetLeaving(bool Value) { FLeaving = Value; }
  // Who hid the row; the level counts only for a filter's row.
  THiddenBy GetHiddenBy() const { return FHiddenBy; }
  void SetHiddenBy(THiddenBy Value) { FHiddenBy = Value; }

 private:
  uint64_t FRowKey = 0;
  Integer FIdx = 0;
  Integer FHeight = 0;
  void MakeList() const;
  // Made when the cells are first read as a list: most hidden rows never are.
  mutable std::unique_ptr<TStringList> FItems;
  mutable std::vector<UnicodeString> FTexts;
  mutable std::vector<TObject*> FObjects;
  mutable Integer FCount = 0;
  mutable bool FTaken = false;
  bool FLeaving = false;
  THiddenBy FHiddenBy = THiddenBy::Node;
  Integer FLevel = 0;
};

// The hidden-row store: it counts the items that join and leave it and the
// moves of items in it, so that what is derived from it (the grid's index of
// its keys, the order of its levels) knows when it is out of date.
class THiddenRowStore : public TCollection {
 public:
  THiddenRowStore();
  ~THiddenRowStore() override;
  uint64_t GetChanges() const { return FChanges; }

 protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
  void Update(TCollectionItem* Item) override;

 private:
  uint64_t FChanges = 0;
};
