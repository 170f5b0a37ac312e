// TStrings and TStringList.
#include <algorithm>
#include <numeric>

#include "vcl/Classes.h"
#include "vcl/ClassesInternal.h"
#include "vcl/StrUtils.h"

using namespace ClassesInternal;

namespace {
const wchar_t* const kDuplicateString = L"Stringliste erlaubt keine Duplikate";
const wchar_t* const kSortedListError = L"Operation bei sortierten Listen nicht erlaubt";
const wchar_t* const kListIndexError = L"Listenindex überschreitet das Maximum (%d)";
}  // namespace

// ---------------------------------------------------------------------------
// TStrings
// ---------------------------------------------------------------------------

void TStrings::Error(const UnicodeString& Msg, Integer Data) {
  throw EStringListError(Fmt(Msg, {std::to_wstring(Data)}));
}

void TStrings::IndexError(Integer Index) { Error(kListIndexError, Index); }

// The count is read before the insert, so it is the index at which the new line lands.
Integer TStrings::Add(const UnicodeString& S) {
  Integer r = GetCount();
  Insert(r, S);
  return r;
}

// Uses the index that Add reports, not the old count, because an override of Add may place the
// line elsewhere.
Integer TStrings::AddObject(const UnicodeString& S, TObject* AObject) {
  Integer r = Add(S);
  PutObject(r, AObject);
  return r;
}

void TStrings::AddStrings(TStrings* Strings) {
  if (!Strings) return;
  // Copy first: Strings may be this list.
  std::vector<std::pair<UnicodeString, TObject*>> items;
  for (Integer i = 0, n = Strings->GetCount(); i < n; ++i) items.emplace_back(Strings->Get(i), Strings->GetObject(i));
  // The whole batch sits in one update, so a TStringList raises one OnChanging and one OnChange
  // however many lines are added. ScopeExit lowers the counter again even when an add throws
  // halfway.
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  for (auto& [s, o] : items) AddObject(s, o);
}

void TStrings::AddStrings(std::initializer_list<UnicodeString> Strings) {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  for (auto& s : Strings) Add(s);
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TStrings*>(Source)) {
    // Without this check Clear would empty the source before AddStrings could read it.
    if (src == this) return;
    BeginUpdate();
    auto endUpdate = ScopeExit([this] { EndUpdate(); });
    Clear();
    FDelimiter = src->FDelimiter;
    FQuoteChar = src->FQuoteChar;
    FNameValueSeparator = src->FNameValueSeparator;
    FStrictDelimiter = src->FStrictDelimiter;
    AddStrings(src);
    return;
  }
  TPersistent::Assign(Source);
}

// Calls may nest. SetUpdateState runs while the counter is still 0, because TStringList::Changing
// stays silent at any other value; counting up first would lose the OnChanging event.
void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

// Mirror image of BeginUpdate: the counter drops first, so that Changed sees 0 and may fire. Inner
// calls of a nested update only count down, and a surplus call does nothing.
void TStrings::EndUpdate() {
  if (FUpdateCount <= 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::InsertObject(Integer Index, const UnicodeString& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  // Line and object of Index1 are kept aside because the next two writes overwrite them.
  UnicodeString s = Get(Index1);
  TObject* o = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s);
  PutObject(Index2, o);
}

// NewIndex is the final position, counted after the line has been taken out. With a, b, c, Move(0,
// 2) first leaves b, c and then inserts a at 2, giving b, c, a.
void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  // Checked before the Delete below; a bad target found only by the insert would lose the line.
  if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  UnicodeString s = Get(CurIndex);
  TObject* o = GetObject(CurIndex);
  Delete(CurIndex);
  InsertObject(NewIndex, s, o);
}

// Compares the text exactly and in order, so unlike IndexOf it ignores the case rule of
// CompareStrings. Attached objects play no part.
bool TStrings::Equals(TStrings* Strings) const {
  if (!Strings || Strings->GetCount() != GetCount()) return false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

// The one comparison rule for all lookups here. TStringList overrides it to honour FCaseSensitive.
int TStrings::CompareStrings(const UnicodeString& S1, const UnicodeString& S2) const {
  return ClassesInternal::CompareText(S1, S2);
}

Integer TStrings::IndexOf(const UnicodeString& S) const {
  for (Integer i = 0, n = GetCount(); i < n; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

// Finds the first line whose part before the first separator matches. With = as separator, "a=b=c"
// has the name "a"; a line without a separator has no name and is passed over, even when Name is
// empty.
Integer TStrings::IndexOfName(const UnicodeString& Name) const {
  for (Integer i = 0, n = GetCount(); i < n; ++i) {
    UnicodeString s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    if (p != UnicodeString::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  for (Integer i = 0, n = GetCount(); i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

// Replaces a line by deleting and reinserting it. The object must be fetched first, since Delete
// drops it together with the line.
void TStrings::Put(Integer Index, const UnicodeString& S) {
  TObject* o = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, o);
}

// Lists that store no objects inherit this pair: reads give null and writes vanish, so AddObject,
// InsertObject and Exchange still work on them for the text alone.
TObject* TStrings::GetObject(Integer) const { return nullptr; }

void TStrings::PutObject(Integer, TObject*) {}

// Every line gets a line break, the last one included: a, b becomes "a\r\nb\r\n". An empty list
// gives an empty string, while one empty line gives "\r\n".
UnicodeString TStrings::GetText() const {
  UnicodeString r;
  for (Integer i = 0, n = GetCount(); i < n; ++i) {
    r += Get(i);
    r += L"\r\n";
  }
  return r;
}

void TStrings::SetText(const UnicodeString& Value) {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  Clear();
  ForEachLine(Value, [&](size_t start, size_t length) { Add(Value.substr(start, length)); });
}

// Joins the lines with Delimiter and quotes those that could not be split again otherwise. With
// comma, double quote and Strict off, the lines a b and x"y become "a b","x""y".
UnicodeString TStrings::DelimitedText(wchar_t Delimiter, wchar_t Quote, bool Strict) const {
  Integer n = GetCount();
  // A single empty line must survive a round trip, so it is written as "".
  if (n == 1 && Get(0).empty()) return UnicodeString(2, Quote);
  UnicodeString r;
  for (Integer i = 0; i < n; ++i) {
    UnicodeString s = Get(i);
    bool quote = false;
    for (wchar_t c : s) {
      // Without Strict, blanks and control characters force quotes as well. With Strict they stay
      // bare, except for the null character, which is quoted in both modes.
      if (c == Quote || c == Delimiter || c == L'\0' || (!Strict && c <= L' ')) {
        quote = true;
        break;
      }
    }
    if (quote) {
      UnicodeString q(1, Quote);
      for (wchar_t c : s) {
        q += c;
        // A quote inside the text is doubled, so that it is not taken for the closing one.
        if (c == Quote) q += c;
      }
      q += Quote;
      s = q;
    }
    // Written before each line but the first, so no delimiter trails at the end. An empty line
    // between others shows up as two delimiters in a row.
    if (i) r += Delimiter;
    r += s;
  }
  return r;
}

void TStrings::SetDelimited(const UnicodeString& Value, wchar_t Delimiter, wchar_t Quote, bool Strict) {
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  Clear();
  ForEachDelimited(Value, Delimiter, Quote, Strict, [this](const UnicodeString& Item) { Add(Item); });
}

// Comma text has fixed characters and ignores FDelimiter, FQuoteChar and FStrictDelimiter, which
// affect the DelimitedText property alone.
UnicodeString TStrings::GetCommaText() const { return DelimitedText(L',', L'"', false); }
void TStrings::SetCommaText(const UnicodeString& Value) { SetDelimited(Value, L',', L'"', false); }
UnicodeString TStrings::GetDelimitedText() const { return DelimitedText(FDelimiter, FQuoteChar, FStrictDelimiter); }
void TStrings::SetDelimitedText(const UnicodeString& Value) {
  SetDelimited(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

UnicodeString TStrings::GetNames(Integer Index) const {
  UnicodeString s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  return p == UnicodeString::npos ? UnicodeString() : s.substr(0, p);
}

// An unknown name and a name with an empty value both give an empty string; IndexOfName tells them
// apart.
UnicodeString TStrings::GetValues(const UnicodeString& Name) const {
  Integer i = IndexOfName(Name);
  return i < 0 ? UnicodeString() : GetValueFromIndex(i);
}

// An empty Value removes the line instead of storing "name=". Otherwise the first line with that
// name is replaced in place, or a new one is added. On a sorted TStringList adding works, but
// replacing raises an error in Put.
void TStrings::SetValues(const UnicodeString& Name, const UnicodeString& Value) {
  Integer i = IndexOfName(Name);
  if (!Value.empty()) {
    UnicodeString line = Name + FNameValueSeparator + Value;
    if (i < 0)
      Add(line);
    else
      Put(i, line);
  } else if (i >= 0) {
    Delete(i);
  }
}

UnicodeString TStrings::GetValueFromIndex(Integer Index) const {
  UnicodeString s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  // Everything after the first separator belongs to the value, so with = the line "a=b=c" yields
  // "b=c".
  return p == UnicodeString::npos ? UnicodeString() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const UnicodeString& Value) {
  // An empty value deletes the line, so later lines move down by one index. A loop that calls this
  // should run from the end.
  if (Value.empty()) {
    Delete(Index);
    return;
  }
  UnicodeString s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  UnicodeString name = p == UnicodeString::npos ? UnicodeString() : s.substr(0, p);
  Put(Index, name + FNameValueSeparator + Value);
}

void TStrings::LoadFromFile(const UnicodeString& FileName, TEncoding* Encoding) {
  // Other programs may read the file during the load but not write to it.
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f, Encoding);
}

// Reads from the current stream position to the end, not from the start. Used reports the encoding
// to remember for a later save, or null when no standard one fits.
UnicodeString TStrings::ReadText(TStream* Stream, TEncoding* Encoding, TEncoding*& Used) {
  Int64 size = Stream->GetSize() - Stream->GetPosition();
  if (size < 0) size = 0;
  TBytes buf(static_cast<size_t>(size));
  if (size) Stream->ReadBuffer(buf.data(), Integer(size));
  // skip is the number of leading bytes left out of the decoding below.
  Integer skip = TEncoding::GetBufferEncoding(buf, Encoding);
  UnicodeString text = Encoding->GetString(buf.data() + skip, buf.size() - size_t(skip));
  // A standard instance only: a caller's own encoding may be freed.
  Used = nullptr;
  // Matching goes by code page rather than by pointer, so a caller's own UTF-8 object is
  // remembered as the standard UTF-8 instance.
  UINT cp = Encoding->GetCodePage();
  for (TEncoding* e : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(), TEncoding::ASCII()})
    if (e->GetCodePage() == cp) Used = e;
  if (!Used && (Encoding == TEncoding::Default() || cp == GetACP())) Used = TEncoding::Default();
  return text;
}

void TStrings::LoadFromStream(TStream* Stream, TEncoding* Encoding) {
  TEncoding* used = nullptr;
  // ReadText finishes before SetText clears the list, so a failed read or decoding leaves the old
  // lines and FEncoding as they were.
  SetText(ReadText(Stream, Encoding, used));
  FEncoding = used;
}

void TStrings::SaveToFile(const UnicodeString& FileName, TEncoding* Encoding) const {
  TFileStream f(FileName, fmCreate);
  SaveToStream(&f, Encoding);
}

// The preamble goes out first, and an empty text still gets it.
void TStrings::WriteText(TStream* Stream, const UnicodeString& Text, TEncoding* Encoding) {
  TBytes pre = Encoding->GetPreamble();
  if (!pre.empty()) Stream->WriteBuffer(pre.data(), Integer(pre.size()));
  TBytes bytes = Encoding->GetBytes(Text);
  if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), Integer(bytes.size()));
}

void TStrings::SaveToStream(TStream* Stream, TEncoding* Encoding) const {
  // An explicit Encoding wins, then the one remembered from the last load, then the default. A
  // file that is loaded and saved without naming an encoding thus keeps its own.
  WriteText(Stream, GetText(), Encoding ? Encoding : FEncoding ? FEncoding : TEncoding::Default());
}

// ---------------------------------------------------------------------------
// TStringList
// ---------------------------------------------------------------------------

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
}

// Silent during an update; the outermost EndUpdate then calls this once through SetUpdateState.
void TStringList::Changed() {
  if (GetUpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (GetUpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(const UnicodeString& S1, const UnicodeString& S2) const {
  return FCaseSensitive ? ClassesInternal::CompareStr(S1, S2) : ClassesInternal::CompareText(S1, S2);
}

Integer TStringList::Add(const UnicodeString& S) { return AddObject(S, nullptr); }

// FDuplicates counts only in a sorted list; an unsorted one appends without looking. For a sorted
// list, Find sets index to the insert position whether or not it finds the text.
Integer TStringList::AddObject(const UnicodeString& S, TObject* AObject) {
  Integer index;
  if (!FSorted) {
    index = GetCount();
  } else if (Find(S, index)) {
    switch (FDuplicates) {
      case dupIgnore:
        // The existing line keeps its own object; AObject is not stored.
        return index;
      case dupError:
        Error(kDuplicateString, 0);
      case dupAccept:
        break;
    }
  }
  InsertItem(index, S, AObject);
  return index;
}

// Does no checks of its own: Index must lie in 0..GetCount() and, in a sorted list, must come from
// Find.
void TStringList::InsertItem(Integer Index, const UnicodeString& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list changes nothing and so raises no events.
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

void TStringList::Delete(Integer Index) {
  // As in the other changing methods, the check comes before Changing, so a rejected call raises
  // no event.
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

void TStringList::Insert(Integer Index, const UnicodeString& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const UnicodeString& S, TObject* AObject) {
  // A caller's position could break the order that Find needs. Add and AddObject remain open
  // because they choose the position themselves.
  if (FSorted) Error(kSortedListError, 0);
  // Index may equal GetCount(), which appends.
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  if (Index1 < 0 || Index1 >= GetCount()) IndexError(Index1);
  if (Index2 < 0 || Index2 >= GetCount()) IndexError(Index2);
  Changing();
  std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
  Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (FSorted) Error(kSortedListError, 0);
  if (CurIndex < 0 || CurIndex >= GetCount()) IndexError(CurIndex);
  if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
  Changing();
  Item item = std::move(FList[size_t(CurIndex)]);
  FList.erase(FList.begin() + CurIndex);
  // After the erase the list is one shorter, so the highest valid NewIndex is now its end and
  // insert appends there.
  FList.insert(FList.begin() + NewIndex, std::move(item));
  Changed();
}

// Binary search for the first line not less than S; valid only while the list is ordered by
// CompareStrings. Index is the first match or, when nothing matches, the place to insert S, which
// may be GetCount().
bool TStringList::Find(const UnicodeString& S, Integer& Index) const {
  Integer lo = 0, hi = GetCount() - 1;
  bool found = false;
  while (lo <= hi) {
    Integer mid = lo + (hi - lo) / 2;
    int c = CompareStrings(FList[size_t(mid)].FString, S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      // A match does not stop the search, which goes on to the left for the first of several equal
      // lines. In a, b, b, c a search for b hits index 1, then looks at 0, and ends with Index 1.
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  Index = lo;
  return found;
}

Integer TStringList::IndexOf(const UnicodeString& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  Integer i;
  return Find(S, i) ? i : -1;
}

// A sorted list is in order already, and any other order would break Find.
void TStringList::Sort() {
  if (!FSorted) SortBy(nullptr);
}

// An empty Compare is ignored here, since SortBy would take it as a request for the default order.
void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (!FSorted && Compare) SortBy(Compare);
}

// Sorts a vector of indexes and moves the items afterwards, because Compare gets the list and two
// indexes and needs every line in its old place throughout. For c, a, b the order becomes 1, 2, 0.
// Equal lines keep their sequence. FSorted is not looked at; the callers decide.
void TStringList::SortBy(const TStringListSortCompare& Compare) {
  if (GetCount() <= 1) return;
  std::vector<Integer> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  if (Compare)
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
  else
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
      return CompareStrings(FList[size_t(a)].FString, FList[size_t(b)].FString) < 0;
    });
  // Comparing is finished by now, so a Compare that throws leaves the list unchanged and no event
  // raised.
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(FList.size());
  for (Integer i : order) sorted.push_back(std::move(FList[size_t(i)]));
  FList.swap(sorted);
  Changed();
}

UnicodeString TStringList::Get(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  return FList[size_t(Index)].FString;
}

void TStringList::Put(Integer Index, const UnicodeString& S) {
  // A new text could belong elsewhere in the order, so a sorted list must delete and add instead.
  if (FSorted) Error(kSortedListError, 0);
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  Changing();
  FList[size_t(Index)].FString = S;
  Changed();
}

// Exchanges the texts without copying them: S returns with the old line, and the object stays.
void TStringList::SwapString(Integer Index, UnicodeString& S) {
  if (FSorted) Error(kSortedListError, 0);
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  Changing();
  FList[size_t(Index)].FString.swap(S);
  Changed();
}

// Takes over the text of S to spare a copy; on return S is empty on both paths. If a sorted list
// rejects a duplicate with an error, S keeps its text.
Integer TStringList::AddObjectMoved(UnicodeString& S, TObject* AObject) {
  if (FSorted) {
    const Integer index = AddObject(S, AObject);
    S.clear();
    return index;
  }
  Changing();
  FList.push_back(Item{std::move(S), AObject});
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  S.clear();
  Changed();
  return GetCount() - 1;
}

void TStringList::SetCapacity(Integer NewCapacity) {
  // Only reserves room. A smaller value is ignored and never cuts off lines.
  if (NewCapacity > GetCount()) FList.reserve(size_t(NewCapacity));
}

TObject* TStringList::GetObject(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  return FList[size_t(Index)].FObject;
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  Changing();
  FList[size_t(Index)].FObject = AObject;
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Lines must be in order before the flag is set, as Find trusts it from then on. Duplicates
  // already present stay, whatever FDuplicates says. Switching off keeps the current order.
  if (Value) SortBy(nullptr);
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // Find compares with the new rule from now on, so a sorted list must be put in that order at
  // once. Sort would refuse because FSorted is set, hence the direct call.
  if (FSorted) SortBy(nullptr);
}
