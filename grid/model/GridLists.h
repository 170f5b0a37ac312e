// Small lists of the grid unit: integer lists (cross-references, selections,
// per-cell image lists), the sort-index list, the list of controls placed in
// cells, a picture referenced by file name and a string list read and written
// line by line.
#pragma once

#include <vector>

#include "grid/model/GridTypes.h"

// A list of 32-bit integers. A list that belongs to a cell knows the cell
// (Col, Row; -1 or 0 when it is no cell's); every list gets a serial number
// from a process-wide counter.
class TIntList : public TObject {
 public:
  TIntList(Integer Col = -1, Integer Row = -1);

  Integer GetCount() const { return Integer(FItems.size()); }
  Integer GetCol() const { return FCol; }
  Integer GetRow() const { return FRow; }
  Integer GetTag() const { return FTag; }

  // Items: reading or writing outside 0..Count-1 raises EListError.
  Integer GetInteger(Integer Index) const;
  void SetInteger(Integer Index, Integer Value);  // fires OnChange
  Integer Add(Integer Value);                     // fires OnChange
  void Delete(Integer Index);                     // fires OnChange
  // Inserts at a position without firing OnChange.
  void Insert(Integer Index, Integer Value);
  // Sorted insert into an ascending list: appends (firing OnChange) to an
  // empty list, else inserts before an equal entry, without OnChange.
  void Insert(Integer Value);
  void Clear() { FItems.clear(); }
  void SetCount(Integer NewCount);
  Integer IndexOf(Integer Value) const;
  bool HasValue(Integer Value) const { return IndexOf(Value) >= 0; }
  // Deletes the first occurrence (firing OnChange); nothing when absent.
  void DeleteValue(Integer Value);
  void Exchange(Integer Index1, Integer Index2);
  void Move(Integer CurIndex, Integer NewIndex);
  // Sorts with a comparison of two values (<0, 0, >0).
  void Sort(const std::function<int(Integer, Integer)>& Compare);
  void Assign(const TIntList& Source) { FItems = Source.FItems; }

  // Bisection over an ascending list.
  Integer SortedIndexOf(Integer Value) const;
  Integer SortedPosOf(Integer Value) const;

  // The values as decimal texts joined by ","; setting parses comma text,
  // raising EConvertError at the first non-number (earlier items stay added).
  UnicodeString GetStrValue() const;
  void SetStrValue(const UnicodeString& Value);

  const std::vector<Integer>& Items() const { return FItems; }
  // Edit(values) changes the values in place (not their count), then
  // OnChange fires once: for work on every entry at a time.
  template <class F>
  void EditAll(F Edit) {
    const size_t n = FItems.size();
    Edit(FItems);
    FItems.resize(n);
    Changed();
  }

  TImageChangeEvent OnChange;

 protected:
  void Changed();
  std::vector<Integer> FItems;
  Integer FCol, FRow, FTag;
};

// One entry per sort column: the real column in the low 31 bits, bit 31 set
// for descending order.
class TSortIndexList : public TIntList {
 public:
  using TIntList::TIntList;
  void AddIndex(Integer ColumnIndex, bool Ascending);
  Integer FindIndex(Integer ColumnIndex) const;
  void ToggleIndex(Integer ColumnIndex);
  Integer GetSortColumns(Integer i) const;
  void SetSortColumns(Integer i, Integer Value);
  bool GetSortDirections(Integer i) const;
  void SetSortDirections(Integer i, bool Value);
  // "u2;d5": per entry "u" (ascending) or "d" and the column's low 16 bits.
  UnicodeString SaveToString() const;
  void LoadFromString(const UnicodeString& s);
};

// A control placed in a cell: column FX, row FY, the control FObject (not owned).
class TControlItem : public TObject {
 public:
  TControlItem(Integer X, Integer Y, TObject* AObject) : FX(X), FY(Y), FObject(AObject) {}
  Integer FX, FY;
  TObject* FObject;
};

// Owns its items, not their controls.
class TControlList : public TList {
 public:
  ~TControlList() override;
  void AddControl(Integer X, Integer Y, TObject* AObject);
  Integer ControlIndex(Integer X, Integer Y) const;
  TControlItem* GetControl(Integer Index) const;
  void RemoveControl(Integer Index);
  void ClearControls();
  bool HasHandle(HWND Handle) const;
};

// A picture given by a file name; loaded only to measure it and to draw it.
class TFilePicture : public TPersistent {
 public:
  UnicodeString GetFilename() const { return FFilename; }
  // Takes the picture's size when the file can be loaded; raises nothing.
  void SetFileName(const UnicodeString& Value);
  Integer GetWidth() const { return FWidth; }
  Integer GetHeight() const { return FHeight; }
  // Stretches the picture into r; draws nothing when it cannot be loaded.
  void DrawPicture(TCanvas* Canvas, const TRect& r);
  void Assign(TPersistent* Source) override;

 private:
  UnicodeString FFilename;
  Integer FWidth = 0, FHeight = 0;
};

// A string list with a line cursor and a pending line.
class TFileStringList : public TStringList {
 public:
  void Reset();
  bool GetEOF() const { return fp >= GetCount(); }
  void ReadLn(UnicodeString& s);
  void Write(const UnicodeString& s) { cache += s; }
  void WriteLn(const UnicodeString& s);

 private:
  Integer fp = 0;
  UnicodeString cache;
};
