// TCollection and TCollectionItem.
#include <algorithm>

#include "vcl/Classes.h"
#include "vcl/ClassesInternal.h"

namespace {
// Searched from both ends at once: an item just added, the last ones that
// Clear removes and the first ones are all found without a pass over the
// whole list.
Integer IndexIn(const std::vector<TCollectionItem*>& Items, const TCollectionItem* Item) {
  // With five entries the order of comparison is 0, 4, 1, 3, 2. The two ends meet in the middle,
  // so a missing item costs one full pass before -1 comes back.
  for (size_t lo = 0, hi = Items.size(); lo < hi; ++lo) {
    if (Items[lo] == Item) return Integer(lo);
    if (Items[--hi] == Item) return Integer(hi);
  }
  return -1;
}
}  // namespace

// ---------------------------------------------------------------------------
// TCollectionItem
// ---------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
  // Join quietly: the collection's Update would see a half-built item.
  // TCollection::Add/Insert report the change once construction is done.
  if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  // Unlinking here shortens FItems on each delete, which is what lets the loops that delete
  // FItems.back() come to an end.
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == FCollection) return;
  // Leave the old collection before joining the new one: RemoveItem sets FCollection to null and
  // would wipe the link that InsertItem makes.
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) {
    Value->InsertItem(this);
    Value->Changed();
  }
}

Integer TCollectionItem::GetIndex() const { return FCollection ? IndexIn(FCollection->FItems, this) : -1; }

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
  // A null argument to Update stands for the collection as a whole, otherwise the one changed item
  // is passed. Nothing is sent while an update block is open.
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
  // The ID comes from a running counter, not from the position, so it stays the same when MoveItem
  // reorders the list. Joining another collection assigns a new one.
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Notify runs while the item is still in the list and linked, so its index can still be read at
  // this point.
  Notify(Item, cnExtracting);
  if (const Integer i = IndexIn(FItems, Item); i >= 0) FItems.erase(FItems.begin() + i);
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::MoveItem(Integer CurIndex, Integer NewIndex) {
  if (NewIndex < 0 || NewIndex >= GetCount()) TList::Error(NewIndex);
  // One pass over the entries between the two places.
  const auto cur = FItems.begin() + CurIndex, to = FItems.begin() + NewIndex;
  // Moving 1 to 3 turns A B C D E into A C D B E; moving 3 to 1 gives A D B C E. Entries outside
  // the range stay put.
  if (CurIndex < NewIndex)
    std::rotate(cur, cur + 1, to + 1);
  else
    std::rotate(to, cur, cur + 1);
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass) throw EInvalidOperation(L"Die Kollektion hat keine Elementklasse");
  TCollectionItem* item = FItemClass(this);
  // Covers an item class whose factory did not attach the new item to this collection.
  if (item && item->FCollection != this) item->SetCollection(this);
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(Integer Index) {
  // Index may equal the count, which appends. Add has enlarged the list by the time SetIndex
  // checks the range.
  if (Index < 0 || Index > GetCount()) TList::Error(Index);
  // Add and SetIndex both report changes; the open block folds them into one Update.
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
    // Without this test, Clear would destroy the very items about to be copied.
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
  // A surplus call is ignored, because a negative count would keep Changed silent.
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

// Copies the content into the existing item, which keeps its place and ID.
void TCollection::SetItem(Integer Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

UnicodeString TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  UnicodeString path = owner->GetNamePath();
  return path.empty() ? ClassName() : path;
}
