#include "grid/model/GridFilter.h"

#include "grid/model/ZevIror.h"

TFilterData::TFilterData(TCollection* Collection) : TCollectionItem(Collection) {}

void TFilterData::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterData*>(Source);
  if (!src) return TPersistent::Assign(Source);
  Column = src->Column;
  Condition = src->Condition;
  CaseSensitive = src->CaseSensitive;
  Data = src->Data;
  Prefix = src->Prefix;
  Suffix = src->Suffix;
  Operation = src->Operation;
  RemoveAccented = src->RemoveAccented;
}

TFilter::TFilter(TZorOdudazEviv* AOwner) : TOwnedCollection(AOwner, CollectionItemClass<TFilterData>()), FGrid(AOwner) {}

TFilterData* TFilter::GetItems(Integer Index) const { return static_cast<TFilterData*>(GetItem(Index)); }

bool TFilter::HasFilter(Integer Col) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->Column == Col) return true;
  return false;
}

TFilterDropDown::TFilterDropDown() : FFont(new TFont()), FGlyph(new TBitmap()), FGlyphActive(new TBitmap()) {}
TFilterDropDown::~TFilterDropDown() = default;

void TFilterDropDown::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterDropDown*>(Source);
  if (!src) return;
  CaseSensitive = src->CaseSensitive;
  Color = src->Color;
  ColumnWidth = src->ColumnWidth;
  FFont->Assign(src->FFont.get());
  Height = src->Height;
  Width = src->Width;
  FGlyph->Assign(src->FGlyph.get());
  FGlyphActive->Assign(src->FGlyphActive.get());
  TextChecked = src->TextChecked;
  TextUnChecked = src->TextUnChecked;
}

TFilterEdit::TFilterEdit(TZorOdudazEviv* AGrid) : FGrid(AGrid), FTypeNames(new TStringList()) {
  for (const wchar_t* name : {L"Starts with", L"Ends with", L"Contains", L"Not contains", L"Equal", L"Not equal",
                              L"Larger than", L"Smaller than", L"Clear"})
    FTypeNames->Add(name);
}

TFilterEdit::~TFilterEdit() = default;

void TFilterEdit::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterEdit*>(Source);
  if (!src) return;
  FEnabled = src->FEnabled;
  FRow = src->FRow;
  FColor = src->FColor;
  FColumns = src->FColumns;
  FTypeNames->Assign(src->FTypeNames.get());
  CaseSensitive = src->CaseSensitive;
}
