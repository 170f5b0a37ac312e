/*
 * Holds the settings of a grid's outline nodes and the rows taken out of its storage while hidden.
 * A hidden row keeps its cells in one of two forms: the vectors handed over by TakeCells, or a
 * string list built by MakeList on first demand. FTaken tells which form is valid, so the cell
 * accessors branch on it, and asking for the list ends the vector form. Items live in slots of one
 * process-wide pool, whose lifetime follows the stores attached to it and the items alive. A store
 * counts changes so that its users can compare an earlier count with the present one.
 */
#include "grid/model/GridNodes.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "grid/model/ZevIror.h"

// Both glyphs exist from the start, so Assign and the glyph setters can copy into them without a
// null test.
TCellNode::TCellNode(TZorOdudazEviv* AOwner)
    : FOwner(AOwner), FExpandGlyph(new TBitmap()), FContractGlyph(new TBitmap()) {}
// Defined here and not in the header, which only forward-declares TBitmap: unique_ptr needs the
// full type to delete the glyphs.
TCellNode::~TCellNode() = default;

// Writes the fields directly, so the setters' repaint and the node column's condition do not
// apply. FOwner stays this object's own.
void TCellNode::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TCellNode*>(Source);
  if (!src) return;
  Color = src->Color;
  ExpandOne = src->ExpandOne;
  FNodeType = src->FNodeType;
  NodeColor = src->NodeColor;
  FNodeColumn = src->FNodeColumn;
  FNodeIndent = src->FNodeIndent;
  FExpandGlyph->Assign(src->FExpandGlyph.get());
  FContractGlyph->Assign(src->FContractGlyph.get());
  FShowTree = src->FShowTree;
  FShowTreeFull = src->FShowTreeFull;
  FTreeColor = src->FTreeColor;
}

namespace {
// Stores a setting and repaints the grid when it changed.
template <class T>
void SetAndRepaint(T& field, const T& value, TZorOdudazEviv* grid) {
  if (field == value) return;
  field = value;
  if (grid) grid->Invalidate();
}
}  // namespace

void TCellNode::SetNodeType(TNodeType Value) { SetAndRepaint(FNodeType, Value, FOwner); }
void TCellNode::SetNodeIndent(Integer Value) { SetAndRepaint(FNodeIndent, Value, FOwner); }
void TCellNode::SetShowTree(bool Value) { SetAndRepaint(FShowTree, Value, FOwner); }
void TCellNode::SetShowTreeFull(bool Value) { SetAndRepaint(FShowTreeFull, Value, FOwner); }
void TCellNode::SetTreeColor(TColor Value) { SetAndRepaint(FTreeColor, Value, FOwner); }

void TCellNode::SetNodeColumn(Integer Value) {
  // Tested before the guard, so storing the column already in use is accepted even while the grid
  // has nodes.
  if (Value == FNodeColumn) return;
  if (FOwner && FOwner->HasNodes()) throw Exception(L"Cannot change node column when grid has nodes");
  FNodeColumn = Value;
}

// The bitmap's content goes into the node's own glyph; the caller's pointer is not kept.
void TCellNode::SetExpandGlyph(TBitmap* Value) { FExpandGlyph->Assign(Value); }
void TCellNode::SetContractGlyph(TBitmap* Value) { FContractGlyph->Assign(Value); }

void TSizeWhileTyping::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TSizeWhileTyping*>(Source)) {
    Height = src->Height;
    Width = src->Width;
  }
}


namespace {

// The blocks the items come from, for every grid of the process: a free
// list threaded through the free slots, blocks growing to a bound. The
// blocks stay while a store exists, so that filtering again reuses memory
// already touched (fresh memory cost more than the rest of hiding), and are
// freed once no store and no item is left, or when a grid asks for it while
// no item is (Trim). A spin lock guards it (a grid is used by one thread at
// a time, so it is almost never contended).
class TItemPool {
 public:
  void Attach() {
    TLock lock(FBusy);
    ++FStores;
  }
  void Detach() {
    TLock lock(FBusy);
    --FStores;
    ReleaseIfUnused();
  }
  void* Get() {
    TLock lock(FBusy);
    // Grow runs under the lock already held. If it throws, the lock is released by its destructor
    // and FLive has not been raised yet.
    if (!FFree) Grow();
    TSlot* s = FFree;
    FFree = s->Next;
    ++FLive;
    return s;
  }
  void Trim() {
    TLock lock(FBusy);
    if (FLive == 0) Release();
  }
  size_t Held() {
    TLock lock(FBusy);
    return FHeld * sizeof(TSlot);
  }
  void Put(void* Ptr) {
    TLock lock(FBusy);
    auto* s = static_cast<TSlot*>(Ptr);
    s->Next = FFree;
    FFree = s;
    --FLive;
    // Must come last: when this was the last item and no store is left, the block holding the slot
    // just returned is freed here.
    ReleaseIfUnused();
  }

 private:
  void ReleaseIfUnused() {
    if (FLive == 0 && FStores == 0) Release();
  }
  // The free list runs through the blocks, so FFree must be reset together with them. The caller
  // holds the lock.
  void Release() {
    FBlocks.clear();
    FFree = nullptr;
    FNextBlock = kFirstBlock;
    FHeld = 0;
  }
  // A slot is either a link of the free list or the raw bytes of an item, so free slots need no
  // memory of their own for the list.
  union TSlot {
    TSlot* Next;
    alignas(TGridItem) unsigned char Bytes[sizeof(TGridItem)];
  };
  struct TLock {
    std::atomic_flag& Flag;
    explicit TLock(std::atomic_flag& f) : Flag(f) {
      while (Flag.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~TLock() { Flag.clear(std::memory_order_release); }
  };
  static constexpr size_t kFirstBlock = 64, kLastBlock = 16384;
  // Called with the lock held and the free list empty. Blocks double from 64 slots, so the ninth
  // and later ones have 16384.
  void Grow() {
    const size_t n = FNextBlock;
    FNextBlock = std::min(n * 2, kLastBlock);
    FBlocks.emplace_back(new TSlot[n]);
    FHeld += n;
    TSlot* b = FBlocks.back().get();
    // Threaded from the end, so that slots are handed out in ascending address order, b[0] first.
    for (size_t i = n; i-- > 0;) {
      b[i].Next = FFree;
      FFree = &b[i];
    }
  }
  std::atomic_flag FBusy = ATOMIC_FLAG_INIT;
  std::vector<std::unique_ptr<TSlot[]>> FBlocks;
  TSlot* FFree = nullptr;
  size_t FLive = 0, FStores = 0, FNextBlock = kFirstBlock, FHeld = 0;
};

// Never destroyed: an item may outlive every static of the process.
TItemPool& ItemPool() {
  static TItemPool* pool = new TItemPool();
  return *pool;
}

}  // namespace

// A derived class has another size and would not fit a slot, so it goes to the global heap.
// operator delete must decide by the same test; the virtual destructor makes it receive the size
// of the real type.
void* TGridItem::operator new(size_t Size) {
  return Size == sizeof(TGridItem) ? ItemPool().Get() : ::operator new(Size);
}

void TGridItem::operator delete(void* Ptr, size_t Size) {
  if (!Ptr) return;
  if (Size == sizeof(TGridItem))
    ItemPool().Put(Ptr);
  else
    ::operator delete(Ptr);
}

void TGridItem::ReleaseSpare() { ItemPool().Trim(); }
size_t TGridItem::HeldBytes() { return ItemPool().Held(); }

THiddenRowStore::THiddenRowStore() : TCollection(CollectionItemClass<TGridItem>()) { ItemPool().Attach(); }
// Runs before the base destructor, so items still in the collection may be freed after Detach; the
// pool then releases its blocks with the last of them.
THiddenRowStore::~THiddenRowStore() { ItemPool().Detach(); }
void THiddenRowStore::Notify(TCollectionItem*, TCollectionNotification) { ++FChanges; }
// A move reports only this (through the item's Changed).
void THiddenRowStore::Update(TCollectionItem*) { ++FChanges; }

TGridItem::TGridItem(TCollection* Collection) : TCollectionItem(Collection) {}
TGridItem::~TGridItem() = default;
void TGridItem::SetItems(TStringList* Value) {
  // The taken form is dropped before GetItems is called, otherwise MakeList would first build a
  // list of the old cells only for Assign to replace it.
  std::vector<UnicodeString>().swap(FTexts);
  std::vector<TObject*>().swap(FObjects);
  FTaken = false;
  GetItems()->Assign(Value);
}

void TGridItem::TakeCells(std::vector<UnicodeString>&& Texts, std::vector<TObject*>&& Objects, Integer Count) {
  if (FItems) FItems->Clear();
  FTexts = std::move(Texts);
  FObjects = std::move(Objects);
  // The count never falls below what was handed over: Count 3 with 5 texts and 2 objects gives 5,
  // while Count 8 leaves columns 5 to 7 empty.
  FCount = std::max<Integer>(Count, Integer(std::max(FTexts.size(), FObjects.size())));
  FTaken = true;
}

bool TGridItem::GiveCells(std::vector<UnicodeString>& Texts, std::vector<TObject*>& Objects) {
  if (!FTaken) return false;
  Texts = std::move(FTexts);
  Objects = std::move(FObjects);
  // A moved-from vector has no guaranteed content, so both are cleared. The item then reads as a
  // row without cells, and the caller holds the object references.
  FTexts.clear();
  FObjects.clear();
  FTaken = false;
  return true;
}

UnicodeString TGridItem::GetCell(Integer ACol) const {
  if (!FTaken) {
    const TStringList* cells = GetItems();
    return ACol >= 0 && ACol < cells->GetCount() ? cells->GetStrings(ACol) : UnicodeString();
  }
  return ACol >= 0 && size_t(ACol) < FTexts.size() ? FTexts[size_t(ACol)] : UnicodeString();
}

// The result refers to the item's own text, to Buffer or to a shared empty string, so it must not
// be used after the cell or Buffer changes.
const UnicodeString& TGridItem::GetCellRef(Integer ACol, UnicodeString& Buffer) const {
  static const UnicodeString empty;
  if (!FTaken) {
    Buffer = GetCell(ACol);
    return Buffer;
  }
  return ACol >= 0 && size_t(ACol) < FTexts.size() ? FTexts[size_t(ACol)] : empty;
}

TObject* TGridItem::GetCellObject(Integer ACol) const {
  if (!FTaken) {
    const TStringList* cells = GetItems();
    return ACol >= 0 && ACol < cells->GetCount() ? cells->GetObject(ACol) : nullptr;
  }
  return ACol >= 0 && size_t(ACol) < FObjects.size() ? FObjects[size_t(ACol)] : nullptr;
}

void TGridItem::SetCell(Integer ACol, const UnicodeString& Value) {
  if (ACol < 0) return;
  GrowCells(ACol + 1);
  if (!FTaken) {
    GetItems()->SetStrings(ACol, Value);
    return;
  }
  // The vectors grow only as far as written. With 2 texts and FCount 3, writing column 4 makes
  // both FCount and the text count 5; FObjects keeps its length.
  if (size_t(ACol) >= FTexts.size()) FTexts.resize(size_t(ACol) + 1);
  FTexts[size_t(ACol)] = Value;
}

void TGridItem::SetCellObject(Integer ACol, TObject* Value) {
  if (ACol < 0) return;
  GrowCells(ACol + 1);
  if (!FTaken) {
    GetItems()->SetObjects(ACol, Value);
    return;
  }
  if (size_t(ACol) >= FObjects.size()) FObjects.resize(size_t(ACol) + 1);
  FObjects[size_t(ACol)] = Value;
}

void TGridItem::GrowCells(Integer Count) {
  if (FTaken) {
    FCount = std::max(FCount, Count);
    return;
  }
  TStringList* cells = GetItems();
  while (cells->GetCount() < Count) cells->Add(UnicodeString());
}

// Const because the cells stay the same and only their form changes; the fields involved are
// mutable. Without taken cells it merely ensures that a list exists.
void TGridItem::MakeList() const {
  if (!FItems) FItems = std::make_unique<TStringList>();
  if (!FTaken) return;
  FTaken = false;
  FItems->Clear();
  FItems->SetCapacity(FCount);
  for (Integer c = 0; c < FCount; ++c) {
    const size_t i = size_t(c);
    TObject* o = i < FObjects.size() ? FObjects[i] : nullptr;
    if (i < FTexts.size())
      FItems->AddObjectMoved(FTexts[i], o);
    else
      FItems->AddObject(UnicodeString(), o);
  }
  // Swapping with an empty vector gives the memory back, which clear() would keep.
  std::vector<UnicodeString>().swap(FTexts);
  std::vector<TObject*>().swap(FObjects);
}
