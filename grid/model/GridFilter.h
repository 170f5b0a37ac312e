// The filter list of the grid and the settings of its filter drop-down and
// filter-edit row.
// Bodies: grid/model/GridFilter.cpp.
#pragma once

#include <memory>

#include "grid/model/GridTypes.h"

class TBitmap;
struct TParsedCondition;

class TFilterData : public TCollectionItem {
 public:
  explicit TFilterData(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  // The condition text for a value and the item's FilterType.
  UnicodeString BuildCondition(const UnicodeString& Value);

  SmallInt Column = 0;  // the real column
  UnicodeString Condition;
  bool CaseSensitive = true;
  UnicodeString Suffix;
  UnicodeString Prefix;
  UnicodeString FriendlyName;
  TFilterOperation Operation = foNONE;
  TFilterCells Data = fcVirtual;
  TFilterMethod Method = fmExpression;
  TFilterType FilterType = ftStartsWith;
  bool Enabled = true;
  bool RemoveAccented = false;
  // The condition as parsed for testing rows: made by the first row tested
  // and kept while the condition, its settings and the number and date
  // formats its comparisons read stay (grid/model/ZevIrorFilter.cpp).
  mutable std::shared_ptr<const TParsedCondition> Parsed;
};

class TFilter : public TOwnedCollection {
 public:
  explicit TFilter(TZorOdudazEviv* AOwner);
  TFilterData* Add();
  // Appends at the end; the index is not used.
  TFilterData* Insert(Integer Index);
  TFilterData* GetItems(Integer Index) const;
  void SetItems(Integer Index, TFilterData* Value);
  TFilterData* GetColFilter(Integer Col);
  void RemoveColumnFilter(Integer Col);
  bool HasFilter(Integer Col);
  bool HasOtherFilter(Integer Col);
  TFilterType HasFilterType(Integer Col);

 protected:
  // Any change repaints the owner grid's header row.
  void Update(TCollectionItem* Item) override;

 private:
  TZorOdudazEviv* FGrid;
};

class TFilterDropDown : public TPersistent {
 public:
  TFilterDropDown();
  ~TFilterDropDown() override;
  void Assign(TPersistent* Source) override;
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  TBitmap* GetGlyphActive() const { return FGlyphActive.get(); }
  void SetGlyphActive(TBitmap* Value);

  bool AutoSize = false;
  Integer Width = 150;
  Integer Height = 150;
  bool ColumnWidth = false;
  TColor Color = clWindow;
  bool Sorted = true;
  bool CaseSensitive = false;
  UnicodeString TextChecked;
  UnicodeString TextUnChecked;
  TNotifyEvent OnChange;

 private:
  void Changed();
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBitmap> FGlyph, FGlyphActive;
};

class TFilterEdit : public TPersistent {
 public:
  explicit TFilterEdit(TZorOdudazEviv* AGrid);
  ~TFilterEdit() override;
  void Assign(TPersistent* Source) override;
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Integer GetRow() const { return FRow; }
  void SetRow(Integer Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TFilterDropDownColumns GetColumns() const { return FColumns; }
  void SetColumns(TFilterDropDownColumns Value);
  TStringList* GetTypeNames() const { return FTypeNames.get(); }
  void SetTypeNames(TStrings* Value);
  bool CaseSensitive = true;

 private:
  TZorOdudazEviv* FGrid;
  bool FEnabled = false;
  Integer FRow = 0;
  TColor FColor = 0x00FFFFFF;
  TFilterDropDownColumns FColumns = fdNormal;
  std::unique_ptr<TStringList> FTypeNames;
};
