#include "grid/model/UndoRedo.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "grid/model/BaseGrid.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/CellPool.h"

namespace {
// The texts of a change keep a byte a character while each of their
// characters fits in one (most cells' texts): half the room, and half the
// memory an undo reads.
bool FitsBytes(std::wstring_view Text) {
  size_t i = 0;
  unsigned high = 0;
#if defined(__SSE2__)
  __m128i any = _mm_setzero_si128();
  for (; i + 8 <= Text.size(); i += 8) any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + i)));
  alignas(16) uint16_t lanes[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), any);
  for (const uint16_t l : lanes) high |= l & 0xFF00u;
#endif
  for (; i < Text.size(); ++i) high |= unsigned(Text[i]) & 0xFF00u;
  return high == 0;
}

void ToBytes(unsigned char* To, std::wstring_view From) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= From.size(); i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From.data() + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From.data() + i + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To + i), _mm_packus_epi16(a, b));
  }
#endif
  for (; i < From.size(); ++i) To[i] = static_cast<unsigned char>(From[i]);
}

void FromBytes(wchar_t* To, const unsigned char* From, size_t Count) {
#if defined(__SSE2__)
  // Whole blocks, the last one overlapping the one before it: a short text
  // (most cells') takes two stores and no loop, and nothing is read or
  // written outside the text.
  const __m128i zero = _mm_setzero_si128();
  auto widen8 = [&](wchar_t* to, const unsigned char* from) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)), zero));
  };
  if (Count >= 16) {
    auto widen16 = [&](size_t i) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(To + i), _mm_unpacklo_epi8(b, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(To + i + 8), _mm_unpackhi_epi8(b, zero));
    };
    size_t i = 0;
    for (; i + 16 <= Count; i += 16) widen16(i);
    if (i < Count) widen16(Count - 16);
    return;
  }
  if (Count >= 8) {
    widen8(To, From);
    widen8(To + Count - 8, From + Count - 8);
    return;
  }
#endif
  for (size_t i = 0; i < Count; ++i) To[i] = From[i];
}

// To takes Count characters in the room it has (grown when short of it,
// filled with a character whose fill no call of the C library does).
wchar_t* Room(UnicodeString& To, size_t Count) {
  if (To.size() < Count) To.append(Count - To.size(), L' ');
  To.resize(Count);
  return To.data();
}

template <class C>
bool SameChars(std::wstring_view Text, const C* Chars) {
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] != wchar_t(Chars[i])) return false;
  return true;
}

constexpr size_t RoundUp8(size_t Bytes) { return (Bytes + 7) & ~size_t(7); }
}  // namespace

// ---- the history's memory ----------------------------------------------------------------

struct THistoryMemory::TChunk {
  THistoryMemory* Owner;
  TChunk* Next;  // among the spares
  uint32_t Used;  // bytes from the chunk's start, the header's too
  uint32_t Live;  // blocks taken and not given back
};

namespace {
constexpr uint32_t kChunkHeader = 32;
static_assert(sizeof(void*) * 2 + 8 <= kChunkHeader);
static_assert(THistoryMemory::kLargest + kChunkHeader <= CellPool::kChunkBytes);
}  // namespace

THistoryMemory::~THistoryMemory() {
  // Every block is gone by now (its collection deleted its items first): a
  // chunk still counting one stays, as it would be read.
  if (FTop && FTop->Live == 0) CellPool::GiveChunk(FTop);
  for (TChunk* c = FSpare; c;) CellPool::GiveChunk(std::exchange(c, c->Next));
}

void* THistoryMemory::Take(size_t Bytes) {
  if (!FTop || FTop->Used + Bytes > CellPool::kChunkBytes) {
    TChunk* c = FSpare;
    if (c)
      FSpare = c->Next;
    else
      c = static_cast<TChunk*>(CellPool::TakeChunk());
    *c = TChunk{this, nullptr, kChunkHeader, 0};
    FTop = c;
  }
  void* p = reinterpret_cast<char*>(FTop) + FTop->Used;
  FTop->Used += uint32_t(Bytes);
  ++FTop->Live;
  return p;
}

void THistoryMemory::Give(void* P) noexcept {
  if (!P) return;
  auto* c = reinterpret_cast<TChunk*>(reinterpret_cast<std::uintptr_t>(P) & ~std::uintptr_t(CellPool::kChunkBytes - 1));
  if (--c->Live == 0) c->Owner->Emptied(c);
}

void THistoryMemory::Emptied(TChunk* C) noexcept {
  // The chunk blocks are taken from starts again; any other waits among the
  // spares.
  if (C == FTop) {
    C->Used = kChunkHeader;
    return;
  }
  C->Next = FSpare;
  FSpare = C;
}

void THistoryMemory::TakeBack(void* P, size_t Bytes) noexcept {
  if (FTop && static_cast<char*>(P) + Bytes == reinterpret_cast<char*>(FTop) + FTop->Used) FTop->Used -= uint32_t(Bytes);
}

// ---- changes --------------------------------------------------------------------------------

// Bytes a pasted cell keeps in the history: the item is most of them.
static_assert(sizeof(void*) != 8 || sizeof(TUndoRedoItem) == 48);

TUndoRedoItem::~TUndoRedoItem() {
  if (FHasMore) delete FMore;
}

TUndoRedoItem::TMore& TUndoRedoItem::More() {
  if (!FHasMore) {
    auto* more = new TMore;
    more->Orig = FLengths.Orig;
    more->Value = FLengths.Value;
    FMore = more;
    FHasMore = true;
  }
  return *FMore;
}

void TUndoRedoItem::SetLengths(size_t Orig, size_t Value) {
  if (FHasMore) {
    FMore->Orig = uint32_t(Orig);
    FMore->Value = uint32_t(Value);
  } else {
    FLengths = {uint32_t(Orig), uint32_t(Value)};
  }
}

size_t TUndoRedoItem::TextRoom(std::wstring_view Orig, std::wstring_view Value) {
  const size_t n = Orig.size() + Value.size();
  return FitsBytes(Orig) && FitsBytes(Value) ? n : n * sizeof(wchar_t);
}

void TUndoRedoItem::PlaceTexts(std::wstring_view Orig, std::wstring_view Value, size_t Room) {
  SetLengths(Orig.size(), Value.size());
  FNarrow = Room == Orig.size() + Value.size();
  char* to = reinterpret_cast<char*>(this + 1);
  if (FHasMore && FMore->Texts) FMore->Texts.reset();
  if (Room > 0 && sizeof(TUndoRedoItem) + RoundUp8(Room) > THistoryMemory::kLargest) {
    More().Texts.reset(new char[Room]);
    to = FMore->Texts.get();
  }
  if (FNarrow) {
    auto* b = reinterpret_cast<unsigned char*>(to);
    ToBytes(b, Orig);
    ToBytes(b + Orig.size(), Value);
  } else {
    std::memcpy(to, Orig.data(), Orig.size() * sizeof(wchar_t));
    std::memcpy(to + Orig.size() * sizeof(wchar_t), Value.data(), Value.size() * sizeof(wchar_t));
  }
}

void TUndoRedoItem::SetValues(std::wstring_view Orig, std::wstring_view Value) {
  // Texts set anew take a block of their own: the room behind the item is
  // as large as the texts it was made with.
  const size_t room = TextRoom(Orig, Value);
  std::unique_ptr<char[]> texts(new char[std::max(room, size_t(1))]);
  More();
  SetLengths(Orig.size(), Value.size());
  FNarrow = room == Orig.size() + Value.size();
  if (FNarrow) {
    auto* b = reinterpret_cast<unsigned char*>(texts.get());
    ToBytes(b, Orig);
    ToBytes(b + Orig.size(), Value);
  } else {
    std::memcpy(texts.get(), Orig.data(), Orig.size() * sizeof(wchar_t));
    std::memcpy(texts.get() + Orig.size() * sizeof(wchar_t), Value.data(), Value.size() * sizeof(wchar_t));
  }
  More().Texts = std::move(texts);
}

void TUndoRedoItem::TextTo(UnicodeString& To, bool Undoing) const {
  const size_t orig = OrigLength(), from = Undoing ? 0 : orig, n = Undoing ? orig : ValueLength();
  wchar_t* to = Room(To, n);
  if (FNarrow)
    FromBytes(to, reinterpret_cast<const unsigned char*>(Chars()) + from, n);
  else
    std::memcpy(to, reinterpret_cast<const wchar_t*>(Chars()) + from, n * sizeof(wchar_t));
}

bool TUndoRedoItem::TextIs(std::wstring_view Text, bool Undoing) const {
  const size_t orig = OrigLength(), from = Undoing ? 0 : orig, n = Undoing ? orig : ValueLength();
  if (Text.size() != n) return false;
  return FNarrow ? SameChars(Text, reinterpret_cast<const unsigned char*>(Chars()) + from)
                 : SameChars(Text, reinterpret_cast<const wchar_t*>(Chars()) + from);
}

UnicodeString TUndoRedoItem::GetValue() const {
  UnicodeString s;
  TextTo(s, false);
  return s;
}

UnicodeString TUndoRedoItem::GetOrigValue() const {
  UnicodeString s;
  TextTo(s, true);
  return s;
}

const TCellFormat& TUndoRedoItem::NoFormat() {
  static const TCellFormat none;
  return none;
}

const TRowPlace& TUndoRedoItem::NoPlace() {
  static const TRowPlace none;
  return none;
}

TUndoRedoCollection::TUndoRedoCollection()
    : TCollection([](TCollection* c) -> TCollectionItem* {
        auto* items = static_cast<TUndoRedoCollection*>(c);
        void* p = items->FMemory.Take(sizeof(TUndoRedoItem) + items->FNextRoom);
        return new (p) TUndoRedoItem(c);
      }) {}

TUndoRedoCollection::~TUndoRedoCollection() {
  // The items go while their memory stands.
  Clear();
}

TUndoRedoItem* TUndoRedoCollection::GetItems(Integer Index) const {
  return static_cast<TUndoRedoItem*>(TCollection::GetItem(Index));
}

TUndoRedoItem* TUndoRedoCollection::AddItem(std::wstring_view Orig, std::wstring_view Value) {
  const size_t room = TUndoRedoItem::TextRoom(Orig, Value);
  // Texts too long for a block of the history's memory take one of their own.
  FNextRoom = sizeof(TUndoRedoItem) + RoundUp8(room) <= THistoryMemory::kLargest ? RoundUp8(room) : 0;
  auto* item = static_cast<TUndoRedoItem*>(Add());
  FNextRoom = 0;
  item->PlaceTexts(Orig, Value, room);
  return item;
}

void TUndoRedoCollection::DeleteLast() {
  const Integer n = GetCount();
  if (n == 0) return;
  TUndoRedoItem* item = GetItems(n - 1);
  // The room it took behind the last item, unless its texts were set anew.
  const bool inPlace = !(item->FHasMore && item->FMore->Texts);
  const size_t room =
      inPlace ? (item->FNarrow ? 1 : sizeof(wchar_t)) * (size_t(item->OrigLength()) + item->ValueLength()) : 0;
  const size_t bytes = sizeof(TUndoRedoItem) + RoundUp8(room);
  void* at = item;
  Delete(n - 1);
  if (inPlace && bytes <= THistoryMemory::kLargest) FMemory.TakeBack(at, bytes);
}

TZevIrorUndoRedo::TZevIrorUndoRedo(TComponent* AOwner) : TComponent(AOwner), FItems(new TUndoRedoCollection()) {}

TZevIrorUndoRedo::~TZevIrorUndoRedo() {
  if (FGrid) FGrid->SetUndoRedo(nullptr);
}

void TZevIrorUndoRedo::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
  TComponent::Notification(AComponent, Operation);
}

void TZevIrorUndoRedo::SetGrid(TBaseGrid* Value) { FGrid = Value; }

Integer TZevIrorUndoRedo::GetItemCount() const { return FItems->GetCount(); }

void TZevIrorUndoRedo::EndRedoBranch() {
  // From the last one back: each gives its room to the next change.
  for (Integer n = GetItemCount(); n > std::max(FLevel, Integer(0)); --n) FItems->DeleteLast();
}

TUndoRedoItem* TZevIrorUndoRedo::AddChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                                           const UnicodeString& NewValue) {
  EndRedoBranch();
  if (FMaxLevel > 0 && GetItemCount() >= FMaxLevel) {
    FItems->Delete(0);
    --FOpen.Index;
  }
  TUndoRedoItem* item = FItems->AddItem(OldValue, NewValue);
  item->SetCol(ACol);
  item->SetRow(ARow);
  item->SetOwnText(FOwnText);
  if (FGrid && ARow >= 0) item->SetRowKey(FGrid->RowKey(ARow));
  // Formats and row changes come through here with no own text: they end
  // the order too.
  FOpen.InOrder = FOpen.InOrder && FOwnText && FOpen.Order.Follows(item->GetRowKey(), ACol);
  FOpen.Order.Take(item->GetRowKey(), ACol);
  FLevel = GetItemCount();
  return item;
}

void TZevIrorUndoRedo::RegisterChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                                      const UnicodeString& NewValue) {
  AddChange(ACol, ARow, OldValue, NewValue);
}

void TZevIrorUndoRedo::RegisterOwnChange(Integer ACol, Integer ARow, const UnicodeString& OldValue,
                                         const UnicodeString& NewValue) {
  // Through the virtual registration, so that a descendant sees every text
  // change.
  auto own = SetForScope(FOwnText, true);
  RegisterChange(ACol, ARow, OldValue, NewValue);
}

void TZevIrorUndoRedo::RegisterFormatChange(Integer ACol, Integer ARow, const TCellFormat& OldValue,
                                            const TCellFormat& NewValue) {
  AddChange(ACol, ARow, UnicodeString(), UnicodeString())->SetFormats(OldValue, NewValue);
  FOpen.Formats = true;
}

void TZevIrorUndoRedo::RegisterHiddenRowFormatChange(Integer ACol, Integer Real, const TCellFormat& OldValue,
                                                     const TCellFormat& NewValue) {
  TUndoRedoItem* item = AddChange(ACol, -1, UnicodeString(), UnicodeString());
  item->SetRow(Real);
  if (FGrid) item->SetRowKey(FGrid->HiddenRowKey(Real));
  item->SetFormats(OldValue, NewValue);
  FOpen.Formats = true;
}

void TZevIrorUndoRedo::RegisterRowsIn(Integer ARow, Integer RCount) {
  if (!FGrid) return;
  for (Integer i = 0; i < RCount; ++i) {
    TUndoRedoItem* item = AddChange(-1, ARow + i, UnicodeString(), UnicodeString());
    item->SetRowChange(TUndoRedoItem::rcIn);
    item->SetPlace(FGrid->PlaceOfRow(ARow + i));
  }
}

void TZevIrorUndoRedo::RegisterRowOut(Integer ARow) {
  if (!FGrid) return;
  TUndoRedoItem* item = AddChange(-1, ARow, UnicodeString(), UnicodeString());
  item->SetRowChange(TUndoRedoItem::rcOut);
  item->SetPlace(FGrid->PlaceOfRow(ARow));
  // The row goes right after this: from now on the history holds it.
  item->Hold(FGrid->CopyOfRow(ARow));
}

bool TZevIrorUndoRedo::RowChanges(TUndoRedoItem* Item, bool Undoing) const {
  if (RowWants(Item, Undoing)) return Item->GetHeld();
  return !Item->GetHeld() && Locate(Item).Kind != TPlace::Gone;
}

void TZevIrorUndoRedo::ApplyRow(TUndoRedoItem* Item, bool Undoing) {
  if (!RowChanges(Item, Undoing)) return;
  // The rows move: what was found where is found again.
  FRowsByKey.Reset();
  if (RowWants(Item, Undoing)) {
    FGrid->PutRowIn(Item->GetRowKey(), *Item->GetHeldRow(), Item->GetPlace());
    Item->Release();
  } else {
    TRowCopy copy;
    TRowPlace place;
    if (FGrid->TakeRowOut(Item->GetRowKey(), copy, place)) {
      Item->SetPlace(place);
      Item->Hold(std::move(copy));
    }
  }
  FRowsByKey.Reset();
}

void TZevIrorUndoRedo::AppendMarker(bool Start) {
  EndRedoBranch();
  TUndoRedoItem* item = FItems->AddItem();
  item->SetCol(-1);
  item->SetRow(-1);
  item->SetSequenceStart(Start);
  item->SetSequenceStop(!Start);
  FLevel = GetItemCount();
  const Integer stop = GetItemCount() - 1;
  if (Start) {
    FOpen = {item->GetID(), stop};
    return;
  }
  // Both markers note how far apart they stand, whether a format changes
  // between them and whether its cells came in order: an undo or redo
  // finds the step at once, and settles the blocks of a step of texts
  // without a look at its items.
  const TOpenSequence open = std::exchange(FOpen, TOpenSequence());
  if (open.Index >= 0 && open.Index < stop) {
    TUndoRedoItem* start = FItems->GetItems(open.Index);
    if (start->GetID() == open.Id && start->GetSequenceStart()) {
      item->SetSpan(stop - open.Index);
      start->FSpan = item->FSpan;
      item->FSpanFormats = start->FSpanFormats = open.Formats;
      item->FSpanInOrder = start->FSpanInOrder = open.InOrder;
      return;
    }
  }
  // The start marker dropped: down to the one an undo finds.
  Integer first = stop;
  bool formats = false, stops = false;
  while (first > 0 && !FItems->GetItems(first - 1)->GetSequenceStart()) {
    const TUndoRedoItem* it = FItems->GetItems(--first);
    formats = formats || it->GetIsFormat();
    stops = stops || it->GetSequenceStop();
  }
  item->SetSpan(stop - std::max(first - 1, Integer(0)));
  item->FSpanFormats = formats;
  // A start marker whose own stop still stands before this one (its
  // sequence's start was undone past and dropped) keeps its own.
  if (first > 0 && !stops) {
    TUndoRedoItem* start = FItems->GetItems(first - 1);
    start->FSpan = item->FSpan;
    start->FSpanFormats = formats;
  }
}

void TZevIrorUndoRedo::StartSequence() {
  if (FSequenceDepth++ == 0) AppendMarker(true);
}

void TZevIrorUndoRedo::StopSequence() {
  if (FSequenceDepth > 1) {
    --FSequenceDepth;
    return;
  }
  FSequenceDepth = 0;
  AppendMarker(false);
}

bool TZevIrorUndoRedo::ReopenSequence() {
  const Integer n = GetItemCount();
  if (FSequenceDepth > 0 || n == 0 || FLevel != n || !FItems->GetItems(n - 1)->GetSequenceStop()) return false;
  // The sequence's start, for its stop to come (none known: the stop walks).
  const TUndoRedoItem* stop = FItems->GetItems(n - 1);
  const Integer start = n - 1 - stop->GetSpan();
  FOpen = {};
  if (stop->GetSpan() > 0 && start >= 0 && FItems->GetItems(start)->GetSequenceStart()) {
    FOpen = {FItems->GetItems(start)->GetID(), start, bool(stop->FSpanFormats), bool(stop->FSpanInOrder), {}};
    // The order goes on from the sequence's last change.
    if (n - 2 > start) FOpen.Order.Take(FItems->GetItems(n - 2)->GetRowKey(), FItems->GetItems(n - 2)->GetCol());
  } else {
    FOpen.InOrder = false;
  }
  FItems->DeleteLast();
  FLevel = n - 1;
  FSequenceDepth = 1;
  return true;
}

void TZevIrorUndoRedo::Reset() {
  FItems->Clear();
  FLevel = 0;
}

void TZevIrorUndoRedo::TRowsByKey::Build(const TBaseGrid* Grid, Integer Rows) {
  FValid = true;
  FTable.clear();
  FSorted.clear();
  uint64_t lo = UINT64_MAX, hi = 0;
  size_t keys = 0;
  for (Integer r = 0; r < Rows; ++r)
    if (const uint64_t k = Grid->PeekRowKey(r)) {
      lo = std::min(lo, k);
      hi = std::max(hi, k);
      ++keys;
    }
  if (keys == 0) return;
  FFirst = lo;
  if (hi - lo < 4 * keys + 4096) {
    FTable.assign(size_t(hi - lo) + 1, -1);
    for (Integer r = 0; r < Rows; ++r)
      if (const uint64_t k = Grid->PeekRowKey(r); k && FTable[size_t(k - lo)] < 0) FTable[size_t(k - lo)] = r;
    return;
  }
  FSorted.reserve(keys);
  for (Integer r = 0; r < Rows; ++r)
    if (const uint64_t k = Grid->PeekRowKey(r)) FSorted.emplace_back(k, r);
  // Of rows sharing a key the first answers, as the first row met did.
  std::stable_sort(FSorted.begin(), FSorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

Integer TZevIrorUndoRedo::TRowsByKey::Find(uint64_t Key) const {
  if (!FTable.empty()) return Key >= FFirst && Key - FFirst < FTable.size() ? FTable[size_t(Key - FFirst)] : -1;
  const auto it = std::lower_bound(FSorted.begin(), FSorted.end(), Key,
                                   [](const auto& e, uint64_t k) { return e.first < k; });
  return it != FSorted.end() && it->first == Key ? it->second : -1;
}

TZevIrorUndoRedo::TPlace TZevIrorUndoRedo::Locate(TUndoRedoItem* Item) const {
  const Integer rows = FGrid->TStringGrid::GetRowCount(), row = Item->GetRow();
  const uint64_t key = Item->GetRowKey();
  if (key == 0) return row >= 0 && row < rows ? TPlace{TPlace::Shown, row} : TPlace{};
  if (row >= 0 && row < rows && FGrid->PeekRowKey(row) == key) return {TPlace::Shown, row};
  // A row hidden since the change was made mostly stands at the real row
  // its display row was then.
  if (FGrid->HiddenRowKeyAt(key, row)) return {TPlace::Hidden, row};
  if (!FRowsByKey.Valid()) FRowsByKey.Build(FGrid, rows);
  if (const Integer at = FRowsByKey.Find(key); at >= 0) {
    if (FGrid->PeekRowKey(at) == key) return {TPlace::Shown, at};
    // Rows moved since the map was made (a handler of the writes did it).
    FRowsByKey.Reset();
    return Locate(Item);
  }
  const Integer real = FGrid->FindHiddenRowKey(key);
  if (real >= 0) return {TPlace::Hidden, real};
  return {};
}

void TZevIrorUndoRedo::CellsMoved(Integer ACol, const std::vector<Integer>& At, const std::vector<Integer>& From) {
  if (!FGrid || At.size() != From.size()) return;
  FRowsByKey.Reset();
  std::unordered_map<Integer, Integer> to;
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TUndoRedoItem* item = FItems->GetItems(i);
    if (item->IsMarker() || item->GetCol() != ACol || item->GetRowKey() == 0) continue;
    const TPlace place = Locate(item);
    if (place.Kind != TPlace::Shown) continue;
    if (to.empty())
      for (size_t k = 0; k < At.size(); ++k) to.emplace(From[k], At[k]);
    if (auto it = to.find(place.Row); it != to.end()) {
      item->SetRow(it->second);
      item->SetRowKey(FGrid->RowKey(it->second));
    }
  }
  FRowsByKey.Reset();
}

void TZevIrorUndoRedo::ForEachHeld(const std::function<void(TRowCopy&)>& Change) {
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TUndoRedoItem* item = FItems->GetItems(i);
    if (!item->GetHeld()) continue;
    TRowCopy copy = *item->GetHeldRow();
    Change(copy);
    item->Hold(std::move(copy));
  }
}

namespace {

bool IsOutline(const TCellFormat& Format) {
  return Format.Graphic && (Format.Graphic->FCellType == ctNode || Format.Graphic->FCellType == ctSummary);
}

// A held row's cells follow their columns as the grid's rows do: a block
// whose columns do not stay side by side in order is split, and the row's
// outline (a node's or summary's graphic) stays in its column.
void RenumberRow(TRowCopy& Row, const std::function<Integer(Integer)>& NewIndex) {
  const Integer n = Integer(Row.Texts.size());
  for (Integer c = 0; c < n; ++c) {
    const TCellMerge m = Row.Formats[size_t(c)].Merge;
    if (!m.Base || m.SpanX <= 0) continue;
    bool whole = NewIndex(c) >= 0 && c + m.SpanX < n;
    for (Integer i = 1; whole && i <= m.SpanX; ++i) whole = NewIndex(c + i) == NewIndex(c) + i;
    if (!whole)
      for (Integer i = c; i <= c + m.SpanX && i < n; ++i) Row.Formats[size_t(i)].Merge = TCellMerge();
  }
  std::vector<std::pair<Integer, std::shared_ptr<const TCellGraphic>>> outline;
  Integer size = 0;
  for (Integer c = 0; c < n; ++c) {
    TCellFormat& f = Row.Formats[size_t(c)];
    if (IsOutline(f)) {
      outline.emplace_back(c, std::move(f.Graphic));
      f.Graphic.reset();
      f.GraphicSet = false;
    }
    size = std::max(size, NewIndex(c) + 1);
  }
  TRowCopy out;
  out.Texts.resize(size_t(size));
  out.Formats.resize(size_t(size));
  for (Integer c = 0; c < n; ++c)
    if (const Integer to = NewIndex(c); to >= 0) {
      out.Texts[size_t(to)] = std::move(Row.Texts[size_t(c)]);
      out.Formats[size_t(to)] = std::move(Row.Formats[size_t(c)]);
    }
  for (auto& [c, graphic] : outline) {
    if (c >= Integer(out.Formats.size())) {
      out.Texts.resize(size_t(c) + 1);
      out.Formats.resize(size_t(c) + 1);
    }
    TCellFormat& f = out.Formats[size_t(c)];
    f.HasProps = f.GraphicSet = true;
    f.Graphic = std::move(graphic);
  }
  Row.Texts = std::move(out.Texts);
  Row.Formats = std::move(out.Formats);
}

}  // namespace

void TZevIrorUndoRedo::ColumnsRenumbered(const std::function<Integer(Integer)>& NewIndex) {
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TUndoRedoItem* item = FItems->GetItems(i);
    if (!item->IsMarker() && item->GetCol() >= 0) item->SetCol(std::max(NewIndex(item->GetCol()), Integer(-1)));
  }
  ForEachHeld([&](TRowCopy& row) { RenumberRow(row, NewIndex); });
}

void TZevIrorUndoRedo::MoveCol(Integer From, Integer To) {
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TUndoRedoItem* item = FItems->GetItems(i);
    if (!item->IsMarker() && item->GetCol() == From) item->SetCol(To);
  }
}

void TZevIrorUndoRedo::ColumnParked(Integer ACol) {
  MoveCol(ACol, kParkedCol);
  // A held row keeps its cell of the column aside: the column's removal
  // drops it from the row and splits a block over it.
  ForEachHeld([ACol](TRowCopy& row) {
    if (ACol >= Integer(row.Texts.size())) return;
    row.HasParked = true;
    row.ParkedText = row.Texts[size_t(ACol)];
    row.ParkedFormat = row.Formats[size_t(ACol)];
    row.ParkedFormat.Merge = TCellMerge();
  });
}

void TZevIrorUndoRedo::ColumnUnparked(Integer ACol) {
  MoveCol(kParkedCol, ACol);
  ForEachHeld([ACol](TRowCopy& row) {
    if (!std::exchange(row.HasParked, false)) return;
    if (ACol >= Integer(row.Texts.size())) {
      row.Texts.resize(size_t(ACol) + 1);
      row.Formats.resize(size_t(ACol) + 1);
    }
    row.Texts[size_t(ACol)] = std::move(row.ParkedText);
    row.Formats[size_t(ACol)] = std::move(row.ParkedFormat);
    row.ParkedText.clear();
    row.ParkedFormat = TCellFormat();
  });
}

bool TZevIrorUndoRedo::ColumnGone(TUndoRedoItem* Item) const {
  return Item->GetCol() < 0 || Item->GetCol() >= FGrid->TotalColCount();
}

TCellFormat TZevIrorUndoRedo::FormatAt(TUndoRedoItem* Item, const TPlace& Place) const {
  return Place.Kind == TPlace::Hidden ? FGrid->GetHiddenRowCellFormat(Item->GetRowKey(), Item->GetCol())
                                      : FGrid->GetCellFormat(Item->GetCol(), Place.Row);
}

TCellFormat TZevIrorUndoRedo::Written(TUndoRedoItem* Item, bool Undoing, const TPlace& Place, bool Block) const {
  TCellFormat format = Undoing ? Item->GetOrigFormat() : Item->GetFormat();
  if (Block) return format;
  const TCellMerge now = FormatAt(Item, Place).Merge;
  if (!format.HasProps && !(now == TCellMerge{})) {
    // Properties the cell had none of: as fresh ones, in the block that
    // stands (a hidden row's cell looks as one of the next shown row).
    const Integer row = Place.Kind == TPlace::Hidden
                            ? std::min(FGrid->ViewShownRow(Place.Row), FGrid->TStringGrid::GetRowCount() - 1)
                            : Place.Row;
    TCellFormat fresh = FGrid->FreshCellFormat(Item->GetCol(), row);
    fresh.GraphicSet = format.GraphicSet;
    fresh.Graphic = format.Graphic;
    format = std::move(fresh);
  }
  format.Merge = now;
  return format;
}

namespace {
// A cell's place (storage column, real row) as a map's key. A type of this
// file's own: the maps over it are instantiated here alone, so no other
// file's copy of their code stands in for this file's at link time.
struct TPlaceKey {
  Integer Col, Real;
  auto operator<=>(const TPlaceKey&) const = default;
};
}  // namespace

std::vector<bool> TZevIrorUndoRedo::BlocksWritten(TStep Step, bool Undoing) const {
  const Integer n = Step.Last - Step.First;
  std::vector<bool> written(size_t(n), false);
  if (!Step.Formats) return written;
  // The format changes of the step by place (storage column, real row),
  // joined by the blocks they make before and after it.
  struct TCell {
    Integer Col, Real;
    TCellMerge Left, Given, Now;
  };
  std::vector<TCell> cells;
  std::vector<Integer> items;
  for (Integer k = 0; k < n; ++k) {
    TUndoRedoItem* item = FItems->GetItems(Step.First + k);
    if (item->IsMarker() || !item->GetIsFormat() || IsGone(item)) continue;
    const TPlace place = Locate(item);
    const Integer real = place.Kind == TPlace::Hidden ? place.Row : FGrid->ViewRealRow(place.Row);
    const TCellFormat& left = Undoing ? item->GetFormat() : item->GetOrigFormat();
    const TCellFormat& given = Undoing ? item->GetOrigFormat() : item->GetFormat();
    cells.push_back({item->GetCol(), real, left.Merge, given.Merge, FormatAt(item, place).Merge});
    items.push_back(k);
  }
  std::vector<size_t> parent(cells.size());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  auto root = [&](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  // The block a place in a block names: its base's place; none for a cell
  // of its own.
  auto blockOf = [](const TCell& c, const TCellMerge& m) -> std::optional<TPlaceKey> {
    if (!m.Base) return TPlaceKey{c.Col - m.SpanX, c.Real - m.SpanY};
    if (m.SpanX > 0 || m.SpanY > 0) return TPlaceKey{c.Col, c.Real};
    return std::nullopt;
  };
  for (const bool after : {false, true}) {
    std::map<TPlaceKey, size_t> first;
    for (size_t i = 0; i < cells.size(); ++i)
      if (const auto b = blockOf(cells[i], after ? cells[i].Left : cells[i].Given)) {
        const auto [it, fresh] = first.emplace(*b, i);
        if (!fresh) parent[root(i)] = root(it->second);
      }
  }
  std::vector<char> stands(cells.size(), 1);
  for (size_t i = 0; i < cells.size(); ++i)
    if (!(cells[i].Now == cells[i].Left)) stands[root(i)] = 0;
  // A block comes back only whole: each of its places (rows moved, inserted
  // or removed since would leave others there) holds a cell of the step
  // that takes its place in it, or one outside the step that holds it now.
  // Likewise a block the step left goes only while it stands whole as the
  // step left it: a block merged since over other records whose first cell
  // holds the place the step left there is not the step's.
  std::map<TPlaceKey, size_t> at;
  for (size_t i = 0; i < cells.size(); ++i) at.emplace(TPlaceKey{cells[i].Col, cells[i].Real}, i);
  TCellMerge outside;
  auto placeAt = [&](Integer Col, Integer Real, bool Left) -> const TCellMerge* {
    if (const auto it = at.find(TPlaceKey{Col, Real}); it != at.end())
      return Left ? &cells[it->second].Left : &cells[it->second].Given;
    const TCellProperties* cp = Col >= 0 && Real >= 0 ? FGrid->ViewCellProperties(Col, Real) : nullptr;
    if (!cp) return nullptr;
    outside = TCellMerge{cp->FIsBaseCell, cp->FCellSpanX, cp->FCellSpanY};
    return &outside;
  };
  auto baseReaches = [&](const TCell& cell, const TCellMerge& m, bool Left) {
    const TCellMerge* b = placeAt(cell.Col - m.SpanX, cell.Real - m.SpanY, Left);
    return b && b->Base && b->SpanX >= m.SpanX && b->SpanY >= m.SpanY;
  };
  // Covered places the step left that strayed from their block since (its
  // rows sorted or moved apart), by column and place in the block: a block
  // where another record holds such a place now is not the one the step
  // left, though it has its shape.
  std::set<std::tuple<Integer, Integer, Integer>> strayed;
  for (const TCell& c : cells)
    if (!c.Left.Base && !baseReaches(c, c.Left, true)) strayed.emplace(c.Col, c.Left.SpanX, c.Left.SpanY);
  auto whole = [&](const TCell& cell, const TCellMerge& m, bool Left) {
    // A covered cell's base holds its place with a span that reaches it.
    if (!m.Base) return baseReaches(cell, m, Left);
    for (Integer x = 0; x <= m.SpanX; ++x)
      for (Integer y = 0; y <= m.SpanY; ++y) {
        if (x == 0 && y == 0) continue;
        const TCellMerge* c = placeAt(cell.Col + x, cell.Real + y, Left);
        if (!c || !(*c == TCellMerge{false, x, y})) return false;
        if (Left && !at.count(TPlaceKey{cell.Col + x, cell.Real + y}) && strayed.count({cell.Col + x, x, y})) return false;
      }
    return true;
  };
  for (size_t i = 0; i < cells.size(); ++i)
    if (!whole(cells[i], cells[i].Given, false) || !whole(cells[i], cells[i].Left, true)) stands[root(i)] = 0;
  // A block with places outside the step (the history let their changes
  // go, or they never changed) stays whole: each of those places keeps
  // what it holds, so it must still find its block in what the step's
  // cells end with; else the step's cells keep their places as they stand.
  auto endsWith = [&](Integer Col, Integer Real) -> std::optional<TCellMerge> {
    if (const auto it = at.find(TPlaceKey{Col, Real}); it != at.end())
      return stands[root(it->second)] ? cells[it->second].Given : cells[it->second].Now;
    const TCellProperties* cp = Col >= 0 && Real >= 0 ? FGrid->ViewCellProperties(Col, Real) : nullptr;
    if (!cp) return std::nullopt;
    return TCellMerge{cp->FIsBaseCell, cp->FCellSpanX, cp->FCellSpanY};
  };
  auto outsideHolds = [&](Integer Col, Integer Real) {
    const std::optional<TCellMerge> m = endsWith(Col, Real);
    if (!m) return true;
    if (!m->Base) {
      const std::optional<TCellMerge> b = endsWith(Col - m->SpanX, Real - m->SpanY);
      return b && b->Base && b->SpanX >= m->SpanX && b->SpanY >= m->SpanY;
    }
    for (Integer x = 0; x <= m->SpanX; ++x)
      for (Integer y = 0; y <= m->SpanY; ++y)
        if ((x || y) && endsWith(Col + x, Real + y) != TCellMerge{false, x, y}) return false;
    return true;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!stands[root(i)] || cells[i].Given == cells[i].Now) continue;
      for (const TCellMerge* m : {&cells[i].Now, &cells[i].Given}) {
        const auto b = blockOf(cells[i], *m);
        if (!b) continue;
        // The block's extent: its base's spans, as it stands.
        Integer sx = m->SpanX, sy = m->SpanY;
        if (const std::optional<TCellMerge> bm = endsWith(b->Col, b->Real); bm && bm->Base) {
          sx = std::max(sx, bm->SpanX), sy = std::max(sy, bm->SpanY);
        }
        bool holds = true;
        for (Integer x = 0; holds && x <= sx; ++x)
          for (Integer y = 0; holds && y <= sy; ++y)
            if (!at.count(TPlaceKey{b->Col + x, b->Real + y})) holds = outsideHolds(b->Col + x, b->Real + y);
        if (!holds) {
          stands[root(i)] = 0;
          changed = true;
          break;
        }
      }
    }
  }
  for (size_t i = 0; i < cells.size(); ++i) written[size_t(items[i])] = stands[root(i)] != 0;
  return written;
}

namespace {
// The row an item's row stands at now, written only where it moved: an undo
// of a large step reads the history through the cache, and a write to
// every item would have all of it written back to memory as well.
void NoteRow(TUndoRedoItem* Item, Integer Row) {
  if (Item->GetRow() != Row) Item->SetRow(Row);
}
}  // namespace

void TZevIrorUndoRedo::FocusOn(TFocus& Focus) {
  const TFocus f = std::exchange(Focus, TFocus());
  if (f.Col < 0) return;
  const Integer dcol = FGrid->DisplColIndex(f.Col);
  // An editor open on the cell stays: the move would hide it, and what the
  // undo wrote there is the program's write of the edited cell.
  if (FGrid->GetEditorMode() && dcol == FGrid->TStringGrid::GetCol() && f.Row == FGrid->TStringGrid::GetRow()) return;
  if (dcol >= 0 && dcol < FGrid->TStringGrid::GetColCount() && f.Row >= 0 && f.Row < FGrid->TStringGrid::GetRowCount())
    FGrid->TCustomGrid::FocusCell(dcol, f.Row, true);
}

void TZevIrorUndoRedo::Apply(TUndoRedoItem* Item, bool Undoing, bool Repaint, bool Block, TFocus& Focus) {
  if (Item->IsRowChange()) {
    FocusOn(Focus);
    ApplyRow(Item, Undoing);
    if (Repaint) FGrid->Invalidate();
    return;
  }
  if (ColumnGone(Item)) return;
  const TPlace place = Locate(Item);
  if (place.Kind == TPlace::Gone) return;
  const Integer col = Item->GetCol(), row = place.Row;
  if (Item->GetIsFormat()) {
    FocusOn(Focus);
    const TCellFormat format = Written(Item, Undoing, place, Block);
    if (place.Kind == TPlace::Hidden) {
      FGrid->SetHiddenRowCellFormat(Item->GetRowKey(), col, format);
      return;
    }
    Item->SetRow(row);
    FGrid->SetCellFormat(col, row, format);
    if (Repaint) FGrid->Invalidate();
    return;
  }
  // The text in the scratch string's room (given back after; one lost to
  // an exception is only room).
  UnicodeString value = std::move(FScratch);
  Item->TextTo(value, Undoing);
  const TZevIrorUndoRedoEvent& event = Undoing ? OnUndo : OnRedo;
  // A cell's own text is its stored text, a check box's too (its state is
  // its graphic's, which a format change gives back); any other value of a
  // check cell is its state.
  const bool own = Item->GetOwnText();
  if (place.Kind == TPlace::Hidden) {
    // The row is out of sight: its stored cell takes the value, the current
    // cell stays. The event gets the real row.
    if (event) event(this, FGrid, col, row, FGrid->GetHiddenRowCell(Item->GetRowKey(), col), value);
    FGrid->SetHiddenRowCell(Item->GetRowKey(), col, value, !own);
    FScratch = std::move(value);
    return;
  }
  NoteRow(Item, row);
  if (event) event(this, FGrid, col, row, own ? FGrid->GetOwnCellEx(col, row) : FGrid->GetCellEx(col, row), value);
  if (own)
    FGrid->SetOwnCellText(col, row, value);
  else if (FGrid->IsCheckCell(col, row))
    FGrid->SetAsCheck(col, row, value);
  else
    FGrid->SetCellEx(col, row, value);
  FScratch = std::move(value);
  Focus = {col, row};
  if (!Repaint) return;
  FocusOn(Focus);
  FGrid->RepaintCell(FGrid->TStringGrid::GetCol(), row);
}

bool TZevIrorUndoRedo::WriteOwnText(TUndoRedoItem* Item, bool Undoing, TFocus& Focus) {
  if (!Item->GetOwnText() || Item->IsRowChange() || Item->GetIsFormat() || (Undoing ? OnUndo : OnRedo)) return false;
  const Integer col = Item->GetCol(), row = Item->GetRow();
  if (row < 0 || row >= FGrid->TStringGrid::GetRowCount() || ColumnGone(Item)) return false;
  if (const uint64_t key = Item->GetRowKey(); key != 0 && FGrid->PeekRowKey(row) != key) return false;
  // A cell without properties is its own base cell and no check box.
  if (FGrid->FindCellProperties(col, row)) return false;
  UnicodeString value = std::move(FScratch);
  Item->TextTo(value, Undoing);
  FGrid->SetCellEx(col, row, value);
  FScratch = std::move(value);
  Focus = {col, row};
  return true;
}

void TZevIrorUndoRedo::ApplyStep(TStep Step, bool Undoing) {
  // Which blocks the step gives back is settled before it writes any.
  const std::vector<bool> blocks = BlocksWritten(Step, Undoing);
  TFocus focus;
  if (Step.Last - Step.First == 1) {
    Apply(FItems->GetItems(Step.First), Undoing, true, blocks[0], focus);
    return;
  }
  // Undone newest first; the markers write nothing. A step registered as
  // cells' own texts, cell after cell, is undone oldest first, in the
  // order its items lie in memory (no cell comes twice, so each ends with
  // its oldest text either way), while no event would show the order and
  // while its items still follow one another (a program may have changed
  // them since); at the first that does not, the whole step is written
  // again newest first, which leaves every cell as that order does.
  // What the writes read is asked for a few items ahead, while this one
  // is written: the items and their texts, then the cells they go to,
  // then the cells' texts.
  const Integer n = Step.Last - Step.First;
  const bool oldestFirst = Undoing && Step.InOrder && !OnUndo;
  auto walk = [&](bool Back) {
    auto index = [&](Integer k) { return Back ? Step.Last - 1 - k : Step.First + k; };
    auto itemAt = [&](Integer k) { return FItems->GetItems(index(k)); };
    // The cell an item writes (its row found where it stands), none for a
    // marker, a row change, a gone column or a hidden row.
    auto cellOf = [&](TUndoRedoItem* it, bool Find) -> const UnicodeString* {
      if (it->IsMarker() || it->IsRowChange() || ColumnGone(it)) return nullptr;
      if (Find && it->GetRowKey() != 0) {
        const TPlace p = Locate(it);
        if (p.Kind != TPlace::Shown) return nullptr;
        NoteRow(it, p.Row);
      }
      return it->GetRow() >= 0 ? &FGrid->TStringGrid::GetCells(it->GetCol(), it->GetRow()) : nullptr;
    };
    TCellOrder order;
    for (Integer k = 0; k < n; ++k) {
      const Integer i = index(k);
      if (k + 2 * kAhead < n) itemAt(k + 2 * kAhead)->Prefetch();
      // Found where its row stands now (a sort may have moved it): its turn
      // finds it at once, and the cell fetched is the one it writes.
      if (k + kAhead < n)
        if (const UnicodeString* cell = cellOf(itemAt(k + kAhead), true)) __builtin_prefetch(cell);
      if (k + kAhead / 2 < n) {
        TUndoRedoItem* ahead = itemAt(k + kAhead / 2);
        if (const UnicodeString* cell = cellOf(ahead, false)) {
          __builtin_prefetch(cell->data(), 1);
          // The write asks first whether the cell has properties: its object slot.
          if (const size_t row = size_t(ahead->GetRow()); row < FGrid->FData.size()) {
            const auto& objects = FGrid->FData[row].Objects;
            if (size_t(ahead->GetCol()) < objects.size()) __builtin_prefetch(objects.data() + ahead->GetCol());
          }
        }
      }
      TUndoRedoItem* it = FItems->GetItems(i);
      if (it->IsMarker()) continue;
      if (!Back && Undoing) {
        if (!it->GetOwnText() || it->GetIsFormat() || it->IsRowChange() ||
            !order.Follows(it->GetRowKey(), it->GetCol()))
          return false;
        order.Take(it->GetRowKey(), it->GetCol());
        // The current cell goes where the oldest text written is.
        TFocus at;
        if (!WriteOwnText(it, Undoing, at)) Apply(it, Undoing, false, blocks[size_t(i - Step.First)], at);
        if (focus.Col < 0) focus = at;
        continue;
      }
      if (!WriteOwnText(it, Undoing, focus)) Apply(it, Undoing, false, blocks[size_t(i - Step.First)], focus);
    }
    return true;
  };
  if (!walk(Undoing && !oldestFirst)) {
    focus = TFocus();
    walk(true);
  }
  FocusOn(focus);
  FGrid->Invalidate();
}

TZevIrorUndoRedo::TStep TZevIrorUndoRedo::StepBelow(Integer Level) const {
  const TUndoRedoItem* item = FItems->GetItems(Level - 1);
  if (!item->GetSequenceStop()) return {Level - 1, Level, item->GetIsFormat()};
  if (item->GetSpan() > 0) {
    // Where its stop marker says it starts; a start trimmed away since
    // leaves the sequence from the first item.
    const Integer start = Level - 1 - item->GetSpan();
    if (start < 0) return {0, Level, bool(item->FSpanFormats), bool(item->FSpanInOrder)};
    if (FItems->GetItems(start)->GetSequenceStart())
      return {start, Level, bool(item->FSpanFormats), bool(item->FSpanInOrder)};
  }
  // Down to its start marker; a sequence whose start was trimmed away
  // reaches the first item.
  Integer first = Level - 1;
  while (first > 0 && !FItems->GetItems(first - 1)->GetSequenceStart()) --first;
  return {std::max(first - 1, Integer(0)), Level};
}

TZevIrorUndoRedo::TStep TZevIrorUndoRedo::StepAbove(Integer Level) const {
  const TUndoRedoItem* item = FItems->GetItems(Level);
  if (!item->GetSequenceStart()) return {Level, Level + 1, item->GetIsFormat()};
  if (item->GetSpan() > 0) {
    const Integer stop = Level + item->GetSpan();
    if (stop < GetItemCount() && FItems->GetItems(stop)->GetSequenceStop())
      return {Level, stop + 1, bool(item->FSpanFormats)};
  }
  // Up to its stop marker, or to the end.
  Integer last = Level + 1;
  while (last < GetItemCount() && !FItems->GetItems(last)->GetSequenceStop()) ++last;
  return {Level, std::min(last + 1, GetItemCount())};
}

namespace {
// The cell a text change writes, as the step's texts are told apart: a
// cell's own text, a check box's state or a merged block's text (by its
// base cell), shown (Key 0) or in a hidden row (by the row's identity).
struct TTextTarget {
  enum TKind : uint8_t { kText, kCheck, kHiddenText, kHiddenCheck } Kind;
  uint64_t Key;
  Integer Col, Row;
  bool operator==(const TTextTarget&) const = default;
};
struct TTextTargetHash {
  size_t operator()(const TTextTarget& t) const noexcept {
    uint64_t h = t.Key * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(uint32_t(t.Col)) << 32 | uint32_t(t.Row)) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    return size_t(h ^ (h >> 29) ^ t.Kind);
  }
};
}  // namespace

bool TZevIrorUndoRedo::Changes(TStep Step, bool Undoing) const {
  // Whether writing the step leaves a cell other than it is now. A cell
  // written twice ends with the later text, so the step is walked against
  // the order of writing, where a cell's last text comes first: the first
  // text met that its cell does not hold changes the cell, unless a text
  // met before went to the same cell. Only then are the cells met gathered
  // (a step whose first text changes its cell, as an undo's mostly does,
  // or whose cells all hold their texts, gathers none).
  std::optional<std::vector<bool>> blocks;
  std::optional<std::unordered_set<TTextTarget, TTextTargetHash>> met;
  auto target = [&](TUndoRedoItem* Item, const TPlace& Place) -> TTextTarget {
    const Integer col = Item->GetCol();
    if (Place.Kind == TPlace::Hidden)
      return {Item->GetOwnText() ? TTextTarget::kHiddenText : TTextTarget::kHiddenCheck, Item->GetRowKey(), col, 0};
    if (Item->GetOwnText()) return {TTextTarget::kText, 0, col, Place.Row};
    if (FGrid->IsCheckCell(col, Place.Row)) return {TTextTarget::kCheck, 0, col, Place.Row};
    const TPoint b = FGrid->BaseCell(col, Place.Row);
    return {TTextTarget::kText, 0, b.X, b.Y};
  };
  auto holds = [&](const TTextTarget& At, const TUndoRedoItem* Item) {
    if (At.Kind == TTextTarget::kText)
      return Item->TextIs(At.Col < 0 || At.Row < 0 ? std::wstring_view() : FGrid->TStringGrid::GetCells(At.Col, At.Row),
                          Undoing);
    UnicodeString value = std::move(FScratch);
    Item->TextTo(value, Undoing);
    const bool same = At.Kind == TTextTarget::kCheck
                          ? FGrid->CheckHolds(At.Col, At.Row, value)
                          : FGrid->HiddenRowCellHolds(At.Key, At.Col, value, At.Kind == TTextTarget::kHiddenCheck);
    FScratch = std::move(value);
    return same;
  };
  const Integer n = Step.Last - Step.First;
  bool textsMet = false;  // texts met (all held theirs till one differs)
  for (Integer k = 0; k < n; ++k) {
    const Integer i = Undoing ? Step.First + k : Step.Last - 1 - k;
    TUndoRedoItem* item = FItems->GetItems(i);
    if (item->IsRowChange()) {
      if (RowChanges(item, Undoing)) return true;
      continue;
    }
    if (item->IsMarker() || ColumnGone(item)) continue;
    const TPlace place = Locate(item);
    if (place.Kind == TPlace::Gone) continue;
    if (item->GetIsFormat()) {
      // A format moves blocks, and with them the cells later texts go to:
      // a step that changes one is taken as it stands.
      if (!blocks) blocks = BlocksWritten(Step, Undoing);
      if (!(FormatAt(item, place) == Written(item, Undoing, place, (*blocks)[size_t(i - Step.First)]))) return true;
      continue;
    }
    const TTextTarget at = target(item, place);
    if (met && !met->insert(at).second) continue;  // written again later
    if (holds(at, item)) {
      textsMet = true;
      continue;
    }
    if (met || !textsMet) return true;
    // The first text that differs, after texts that hold theirs: whether
    // its cell is one of theirs, whose later writes hold.
    met.emplace();
    for (Integer j = 0; j < k; ++j) {
      TUndoRedoItem* m = FItems->GetItems(Undoing ? Step.First + j : Step.Last - 1 - j);
      if (m->IsRowChange() || m->IsMarker() || m->GetIsFormat() || ColumnGone(m)) continue;
      if (const TPlace p = Locate(m); p.Kind != TPlace::Gone) met->insert(target(m, p));
    }
    if (met->insert(at).second) return true;
  }
  return false;
}

bool TZevIrorUndoRedo::CanUndo() const {
  if (!FGrid || GetItemCount() < FLevel) return false;
  FRowsByKey.Reset();
  bool can = false;
  for (Integer level = FLevel; level > 0 && !can;) {
    const TStep step = StepBelow(level);
    can = Changes(step, true);
    level = step.First;
  }
  FRowsByKey.Reset();
  return can;
}

bool TZevIrorUndoRedo::CanRedo() const {
  if (!FGrid || FLevel < 0) return false;
  FRowsByKey.Reset();
  bool can = false;
  for (Integer level = FLevel; level < GetItemCount() && !can;) {
    const TStep step = StepAbove(level);
    can = Changes(step, false);
    level = step.Last;
  }
  FRowsByKey.Reset();
  return can;
}

void TZevIrorUndoRedo::Undo() {
  if (!FGrid || FLevel <= 0 || GetItemCount() < FLevel) return;
  FRowsByKey.Reset();
  // Steps that would change nothing are passed over: those whose cells hold
  // what they would write already, whoever wrote it, and those whose rows or
  // columns are gone. A single change whose row or column is gone is
  // dropped; any other such step stays for the level to step past. With no
  // step that changes something below, the level stays where it was: a redo
  // would write the passed steps over what the cells hold now.
  TStep step{};
  Integer level = FLevel;
  for (;;) {
    while (level > 0 && IsGone(FItems->GetItems(level - 1))) {
      FItems->Delete(--level);
      --FLevel;
    }
    if (level == 0) return;
    step = StepBelow(level);
    if (Changes(step, true)) break;
    level = step.First;
  }
  ApplyStep(step, true);
  FLevel = step.First;
}

void TZevIrorUndoRedo::Redo() {
  if (!FGrid || FLevel < 0 || FLevel >= GetItemCount()) return;
  FRowsByKey.Reset();
  // As Undo: with no step that changes something above, the level stays.
  TStep step{};
  Integer level = FLevel;
  for (;;) {
    while (level < GetItemCount() && IsGone(FItems->GetItems(level))) FItems->Delete(level);
    if (level >= GetItemCount()) return;
    step = StepAbove(level);
    if (Changes(step, false)) break;
    level = step.Last;
  }
  ApplyStep(step, false);
  FLevel = step.Last;
}
