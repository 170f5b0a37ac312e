// The grid's filter list, and the settings of its filter drop-down and of the
// filter-edit row.
#include "grid/model/GridFilter.h"

#include "grid/model/ZevIror.h"

// ---- TFilterData ---------------------------------------------------------------------------

TFilterData::TFilterData(TCollection* Collection) : TCollectionItem(Collection) {}

void TFilterData::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterData*>(Source);
  // A source of another class is left to the base class. FilterType, Method, Enabled, FriendlyName
  // and Parsed are not copied and stay the target's.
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

UnicodeString TFilterData::BuildCondition(const UnicodeString& Value) {
  // Typed text may use the condition language: only a blank is quoted.
  const UnicodeString v = Value.find(L' ') != UnicodeString::npos ? L"\"" + Value + L"\"" : Value;
  // The operators go around the quoted text, not inside it: with ftContains, ab gives *ab* and a b
  // gives *"a b"*. ftClear and ftNone leave Condition as it was, and that earlier text is then the
  // result.
  switch (FilterType) {
    case ftStartsWith: Condition = v + L"*"; break;
    case ftEndsWith: Condition = L"*" + v; break;
    case ftContains: Condition = L"*" + v + L"*"; break;
    case ftNotContains: Condition = L"!*" + v + L"*"; break;
    case ftEqual: Condition = v; break;
    case ftNotEqual: Condition = L"!" + v; break;
    case ftLargerThan: Condition = L">" + v; break;
    case ftSmallerThan: Condition = L"<" + v; break;
    case ftClear:
    case ftNone: break;
  }
  return Condition;
}

// ---- TFilter -------------------------------------------------------------------------------

TFilter::TFilter(TZorOdudazEviv* AOwner) : TOwnedCollection(AOwner, CollectionItemClass<TFilterData>()), FGrid(AOwner) {}

TFilterData* TFilter::Add() {
  auto* item = static_cast<TFilterData*>(TCollection::Add());
  // TCollection::Add has already put the item in, so a count of 1 means this is the first one. It
  // has nothing to be joined to; later items are joined by AND.
  item->Operation = GetCount() == 1 ? foNONE : foAND;
  return item;
}

TFilterData* TFilter::Insert(Integer) { return Add(); }

TFilterData* TFilter::GetItems(Integer Index) const { return static_cast<TFilterData*>(GetItem(Index)); }

void TFilter::SetItems(Integer Index, TFilterData* Value) { SetItem(Index, Value); }

TFilterData* TFilter::GetColFilter(Integer Col) {
  // The first item of the column wins; without one a new item is added, so use HasFilter to test
  // without adding. Col must fit a SmallInt, because later lookups compare the stored value.
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->Column == Col) return GetItems(i);
  TFilterData* item = Add();
  item->Column = SmallInt(Col);
  return item;
}

void TFilter::RemoveColumnFilter(Integer Col) {
  // Runs backwards because Delete moves the later items down; a forward loop would skip the item
  // after each deleted one.
  for (Integer i = GetCount() - 1; i >= 0; --i)
    if (GetItems(i)->Column == Col) Delete(i);
  // Items hold the real column, while the repaint needs the displayed one.
  if (FGrid) FGrid->RepaintCell(FGrid->DisplColIndex(Col), 0);
}

bool TFilter::HasFilter(Integer Col) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->Column == Col) return true;
  return false;
}

bool TFilter::HasOtherFilter(Integer Col) {
  // Whether Col has a filter itself makes no difference to the answer.
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->Column != Col) return true;
  return false;
}

TFilterType TFilter::HasFilterType(Integer Col) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->Column == Col) return GetItems(i)->FilterType;
  // Without an item the answer is ftContains, not the ftStartsWith a new TFilterData begins with.
  return ftContains;
}

void TFilter::Update(TCollectionItem*) {
  // The collection calls this when its items change. An item's fields are plain members, so
  // writing Condition alone does not come here. A grid that is being destroyed is not asked to
  // repaint.
  if (FGrid && !FGrid->GetComponentState().Contains(csDestroying)) FGrid->RepaintRow(0);
}

// ---- TFilterDropDown ---------------------------------------------------------------------------

TFilterDropDown::TFilterDropDown() : FFont(new TFont()), FGlyph(new TBitmap()), FGlyphActive(new TBitmap()) {
  // Changes a bitmap reports are passed on to OnChange, also when it was altered through GetGlyph.
  // The font has no such handler.
  FGlyph->OnChange = [this](TObject*) { Changed(); };
  FGlyphActive->OnChange = [this](TObject*) { Changed(); };
}

// Defined here because the header only declares TBitmap, and unique_ptr needs the full type to
// delete it.
TFilterDropDown::~TFilterDropDown() = default;

void TFilterDropDown::Changed() {
  if (OnChange) OnChange(this);
}

void TFilterDropDown::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterDropDown*>(Source);
  // Another kind of source is ignored without an error. AutoSize, Sorted and OnChange stay the
  // target's.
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

void TFilterDropDown::SetFont(TFont* Value) { FFont->Assign(Value); }
void TFilterDropDown::SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
void TFilterDropDown::SetGlyphActive(TBitmap* Value) { FGlyphActive->Assign(Value); }

// ---- TFilterEdit -------------------------------------------------------------------------------

TFilterEdit::TFilterEdit(TZorOdudazEviv* AGrid) : FGrid(AGrid), FTypeNames(new TStringList()) {
  // The order is that of the cases in BuildCondition, from ftStartsWith to ftClear; ftNone has no
  // text.
  for (const wchar_t* name : {L"Starts with", L"Ends with", L"Contains", L"Not contains", L"Equal", L"Not equal",
                              L"Larger than", L"Smaller than", L"Clear"})
    FTypeNames->Add(name);
}

TFilterEdit::~TFilterEdit() = default;

void TFilterEdit::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterEdit*>(Source);
  if (!src) return;
  // The fields are written directly, not through the setters, so copying neither repaints nor
  // clears filters and cells. The target keeps its own grid.
  FEnabled = src->FEnabled;
  FRow = src->FRow;
  FColor = src->FColor;
  FColumns = src->FColumns;
  FTypeNames->Assign(src->FTypeNames.get());
  CaseSensitive = src->CaseSensitive;
}

void TFilterEdit::SetEnabled(bool Value) {
  // Setting the same value again stops here and keeps filters and typed text. The reset below runs
  // on switching off as well as on.
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (!FGrid) return;
  FGrid->Invalidate();
  // A new filter-edit row starts without filters.
  FGrid->SetFilterActive(false);
  FGrid->GetFilter()->Clear();
  for (Integer c = 0; c < FGrid->GetColCountEx(); ++c) FGrid->SetCells(c, FRow, UnicodeString());
}

namespace {
// Both arguments deduce T, so the value must have exactly the field's type. Without a grid the
// value is only stored.
template <class T>
void StoreAndRepaint(TZorOdudazEviv* grid, T& field, T value) {
  if (field == value) return;
  field = value;
  if (grid) grid->Invalidate();
}
}  // namespace

void TFilterEdit::SetRow(Integer Value) { StoreAndRepaint(FGrid, FRow, Value); }
void TFilterEdit::SetColor(TColor Value) { StoreAndRepaint(FGrid, FColor, Value); }
void TFilterEdit::SetColumns(TFilterDropDownColumns Value) { StoreAndRepaint(FGrid, FColumns, Value); }
void TFilterEdit::SetTypeNames(TStrings* Value) { FTypeNames->Assign(Value); }
