// TCollection and TCollectionItem.
#include <algorithm>

#include "vcl/Classes.h"
#include "vcl/ClassesInternal.h"

// ---------------------------------------------------------------------------
// TCollectionItem
// ---------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
  // Join quietly: the collection's Update would see a half-built item.
  // TCollection::Add/Insert report the change once construction is done.
  if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == FCollection) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) {
    Value->InsertItem(this);
    Value->Changed();
  }
}

Integer TCollectionItem::GetIndex() const {
  if (!FCollection) return -1;
  auto& v = FCollection->FItems;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : Integer(it - v.begin());
}

void TCollectionItem::SetIndex(Integer Value) {
  Integer cur = GetIndex();
  if (cur < 0 || cur == Value) return;
  FCollection->MoveItem(cur, Value);
  Changed(true);
}

UnicodeString TCollectionItem::GetDisplayName() const { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

UnicodeString TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  return FCollection->GetNamePath() + L"[" + std::to_wstring(GetIndex()) + L"]";
}

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------
// TCollection
// ---------------------------------------------------------------------------

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(std::move(ItemClass)) {}

TCollection::~TCollection() {
  // No Update calls from a collection that is going away.
  FUpdateCount = 1;
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, cnExtracting);
  // Searched from the back: Clear and the usual last-in-first-out removals
  // then take constant time per item instead of a pass over the whole list.
  auto it = std::find(FItems.rbegin(), FItems.rend(), Item);
  if (it != FItems.rend()) FItems.erase(std::next(it).base());
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::MoveItem(Integer CurIndex, Integer NewIndex) {
  if (NewIndex < 0 || NewIndex >= GetCount()) TList::Error(NewIndex);
  TCollectionItem* item = FItems[size_t(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, item);
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass) throw EInvalidOperation(L"Die Kollektion hat keine Elementklasse");
  TCollectionItem* item = FItemClass(this);
  if (item && item->FCollection != this) item->SetCollection(this);
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(Integer Index) {
  if (Index < 0 || Index > GetCount()) TList::Error(Index);
  BeginUpdate();
  TCollectionItem* item;
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(Integer Index) {
  TCollectionItem* item = GetItem(Index);
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TCollection*>(Source)) {
    if (src == this) return;
    BeginUpdate();
    auto endUpdate = ScopeExit([this] { EndUpdate(); });
    Clear();
    for (TCollectionItem* it : src->FItems) Add()->Assign(it);
    return;
  }
  TPersistent::Assign(Source);
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  if (FUpdateCount <= 0) return;
  --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (TCollectionItem* it : FItems)
    if (it->FID == ID) return it;
  return nullptr;
}

TCollectionItem* TCollection::GetItem(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) TList::Error(Index);
  return FItems[size_t(Index)];
}

void TCollection::SetItem(Integer Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

UnicodeString TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  UnicodeString path = owner->GetNamePath();
  return path.empty() ? ClassName() : path;
}
