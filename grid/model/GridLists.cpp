/*
 * Implements the grid's small lists and a picture known by its file name. The integer list reports
 * edits together with its column and row, and the sort list builds on it by packing a column and a
 * direction into one integer, so its edits are reported the same way. The control list owns the
 * items that tie objects to cells and frees them itself. The string list is read and written line
 * by line through a position and a text cache, which Reset returns to the start. The sorted
 * lookups of the integer list work only while its values are ascending.
 */
#include "grid/model/GridLists.h"

#include <algorithm>

#include "vcl/SysUtils.h"

namespace {
// Serial numbers of integer lists; the unit starts them at 0.
Integer icntr = 0;

// The top bit of a sort entry marks descending order, so such an entry is negative as an Integer;
// the other 31 bits hold the column.
constexpr uint32_t kDescending = 0x80000000u;

// A decimal number; when the text is no clean number, its leading digits
// count (none gives 0).
Integer ParseSortColumn(const UnicodeString& s) {
  // 12 gives 12, 12x gives 12 and -5 gives -5, but -5x gives 0: a minus sign counts only when the
  // whole text is a number.
  size_t k = 0;
  const bool neg = !s.empty() && s[0] == L'-';
  if (neg) k = 1;
  Int64 v = 0;
  const size_t digitsFrom = k;
  while (k < s.size() && s[k] >= L'0' && s[k] <= L'9') {
    // Adding digits stops once the limit is reached, so v cannot overflow however long the text
    // is; it is then cut to 0x7FFFFFFF.
    if (v < 0x7FFFFFFF) v = v * 10 + (s[k] - L'0');
    ++k;
  }
  if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  if (k == s.size() && k > digitsFrom) return Integer(neg ? -v : v);
  return neg ? 0 : Integer(v);
}
constexpr Integer kColumnMask = 0x7FFFFFFF;
}  // namespace

// ---- TIntList ---------------------------------------------------------------

TIntList::TIntList(Integer Col, Integer Row) : FCol(Col), FRow(Row), FTag(icntr++) {}

void TIntList::Changed() {
  // SetInteger, Add and Delete report here. Insert at an index, SetCount, Exchange, Move and Sort
  // do not.
  if (OnChange) OnChange(this, FCol, FRow);
}

Integer TIntList::GetInteger(Integer Index) const {
  // TList::Error raises an exception, so the access below is reached only with a valid index. The
  // other methods that take an index rely on the same guard.
  if (Index < 0 || Index >= GetCount()) TList::Error(Index);
  return FItems[size_t(Index)];
}

void TIntList::SetInteger(Integer Index, Integer Value) {
  if (Index < 0 || Index >= GetCount()) TList::Error(Index);
  FItems[size_t(Index)] = Value;
  Changed();
}

Integer TIntList::Add(Integer Value) {
  FItems.push_back(Value);
  Changed();
  return GetCount() - 1;
}

void TIntList::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) TList::Error(Index);
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TIntList::Insert(Integer Index, Integer Value) {
  // An index equal to the count is allowed and appends.
  if (Index < 0 || Index > GetCount()) TList::Error(Index);
  FItems.insert(FItems.begin() + Index, Value);
}

void TIntList::Insert(Integer Value) {
  if (FItems.empty()) {
    Add(Value);
    return;
  }
  // The list must already be ascending. A value that is present is inserted again, in front of the
  // equal entry found.
  Insert(SortedPosOf(Value), Value);
}

void TIntList::SetCount(Integer NewCount) {
  if (NewCount < 0) TList::Error(NewCount);
  FItems.resize(size_t(NewCount), 0);
}

Integer TIntList::IndexOf(Integer Value) const {
  auto it = std::find(FItems.begin(), FItems.end(), Value);
  return it == FItems.end() ? -1 : Integer(it - FItems.begin());
}

void TIntList::DeleteValue(Integer Value) {
  const Integer i = IndexOf(Value);
  if (i >= 0) Delete(i);
}

void TIntList::Exchange(Integer Index1, Integer Index2) {
  if (Index1 < 0 || Index1 >= GetCount()) TList::Error(Index1);
  if (Index2 < 0 || Index2 >= GetCount()) TList::Error(Index2);
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

void TIntList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (CurIndex < 0 || CurIndex >= GetCount()) TList::Error(CurIndex);
  if (NewIndex < 0 || NewIndex >= GetCount()) TList::Error(NewIndex);
  // NewIndex counts after the removal: moving 0 to 2 in 1,2,3,4 leaves 2,3,4 and then gives
  // 2,3,1,4.
  const Integer v = FItems[size_t(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, v);
}

void TIntList::Sort(const std::function<int(Integer, Integer)>& Compare) {
  // Entries that compare equal keep their order. Compare must be a consistent ordering, as
  // std::stable_sort requires.
  std::stable_sort(FItems.begin(), FItems.end(), [&](Integer a, Integer b) { return Compare(a, b) < 0; });
}

namespace {
// Bisection over an ascending list (not empty): the position of an equal
// entry (Found), else the last position probed.
size_t Bisect(const std::vector<Integer>& Items, Integer Value, bool& Found) {
  // The bounds are signed because hi falls to -1 when the value is below the first entry.
  Integer lo = 0, hi = Integer(Items.size()) - 1, mid = 0;
  Found = false;
  while (lo <= hi) {
    mid = lo + (hi - lo) / 2;
    const Integer v = Items[size_t(mid)];
    if (v == Value) {
      Found = true;
      break;
    }
    if (Value < v)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return size_t(mid);
}
}  // namespace

Integer TIntList::SortedIndexOf(Integer Value) const {
  if (FItems.empty()) return -1;
  bool found = false;
  const size_t at = Bisect(FItems, Value, found);
  return found ? Integer(at) : -1;
}

Integer TIntList::SortedPosOf(Integer Value) const {
  if (FItems.empty()) return 0;
  bool found = false;
  const size_t at = Bisect(FItems, Value, found);
  // The last probe may lie on either side of the gap. In 10,20,40 the value 30 ends at index 2
  // (40) and stays there; 50 also ends at index 2, but 40 is smaller, so the result is 3.
  return Integer(at) + (!found && FItems[at] < Value ? 1 : 0);
}

UnicodeString TIntList::GetStrValue() const {
  UnicodeString s;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i) s += L',';
    s += IntToStr(FItems[i]);
  }
  return s;
}

void TIntList::SetStrValue(const UnicodeString& Value) {
  std::unique_ptr<TStringList> sl(new TStringList());
  sl->SetCommaText(Value);
  // The old items go before the new ones are converted. Each Add reports a change, and a part that
  // is no number raises with the earlier parts already added.
  Clear();
  for (Integer i = 0; i < sl->GetCount(); ++i) Add(StrToInt(sl->Get(i)));
}

// ---- TSortIndexList --------------------------------------------------------------

void TSortIndexList::AddIndex(Integer ColumnIndex, bool Ascending) {
  // Masking keeps the column out of the direction bit: column 3 descending is stored as
  // 0x80000003.
  uint32_t v = uint32_t(ColumnIndex) & uint32_t(kColumnMask);
  if (!Ascending) v |= kDescending;
  Add(Integer(v));
}

// Compares columns only, so an entry is found whatever its direction.
Integer TSortIndexList::FindIndex(Integer ColumnIndex) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if ((FItems[size_t(i)] & kColumnMask) == (ColumnIndex & kColumnMask)) return i;
  return -1;
}

void TSortIndexList::ToggleIndex(Integer ColumnIndex) {
  const Integer i = FindIndex(ColumnIndex);
  if (i >= 0) SetInteger(i, Integer(uint32_t(FItems[size_t(i)]) ^ kDescending));
}

Integer TSortIndexList::GetSortColumns(Integer i) const { return GetInteger(i) & kColumnMask; }

void TSortIndexList::SetSortColumns(Integer i, Integer Value) {
  // The direction is taken from the old entry, so changing the column does not turn the order.
  const uint32_t dir = uint32_t(GetInteger(i)) & kDescending;
  SetInteger(i, Integer(dir | (uint32_t(Value) & uint32_t(kColumnMask))));
}

bool TSortIndexList::GetSortDirections(Integer i) const { return (uint32_t(GetInteger(i)) & kDescending) == 0; }

void TSortIndexList::SetSortDirections(Integer i, bool Value) {
  uint32_t v = uint32_t(GetInteger(i));
  v = Value ? (v & ~kDescending) : (v | kDescending);
  SetInteger(i, Integer(v));
}

UnicodeString TSortIndexList::SaveToString() const {
  // Column 3 ascending followed by column 5 descending gives u3;d5. Only the low 16 bits of a
  // column are written, so it must be below 65536 to be read back unchanged.
  UnicodeString s;
  for (Integer i = 0; i < GetCount(); ++i) {
    if (i) s += L';';
    const uint32_t v = uint32_t(FItems[size_t(i)]);
    s += (v & kDescending) ? L'd' : L'u';
    s += IntToStr(Integer(v & 0xFFFF));
  }
  return s;
}

void TSortIndexList::LoadFromString(const UnicodeString& s) {
  Clear();
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(L';', start);
    if (end == UnicodeString::npos) end = s.size();
    const UnicodeString part = s.substr(start, end - start);
    start = end + 1;
    // Empty parts and a lone letter are skipped, so an empty text gives an empty list. A first
    // letter other than u means descending.
    if (part.size() < 2) continue;
    AddIndex(ParseSortColumn(part.substr(1)), part[0] == L'u');
  }
}

// ---- TControlList -----------------------------------------------------------------

TControlList::~TControlList() { ClearControls(); }

// The list owns the item made here; RemoveControl and ClearControls delete it.
void TControlList::AddControl(Integer X, Integer Y, TObject* AObject) { Add(new TControlItem(X, Y, AObject)); }

Integer TControlList::ControlIndex(Integer X, Integer Y) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    auto* item = GetControl(i);
    if (item->FX == X && item->FY == Y) return i;
  }
  return -1;
}

TControlItem* TControlList::GetControl(Integer Index) const { return static_cast<TControlItem*>(GetItems(Index)); }

void TControlList::RemoveControl(Integer Index) {
  // The item is freed first, because its pointer can no longer be fetched once the entry is gone.
  delete GetControl(Index);
  Delete(Index);
}

void TControlList::ClearControls() {
  for (Integer i = 0; i < GetCount(); ++i) delete GetControl(i);
  Clear();
}

bool TControlList::HasHandle(HWND Handle) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    auto* wc = dynamic_cast<TWinControl*>(GetControl(i)->FObject);
    // HandleAllocated is asked first because GetHandle would create a window for a control that
    // has none yet.
    if (wc && wc->HandleAllocated() && wc->GetHandle() == Handle) return true;
  }
  return false;
}

// ---- TFilePicture ------------------------------------------------------------------

void TFilePicture::SetFileName(const UnicodeString& Value) {
  // The name is kept even when the file does not exist; the sizes then stay as they were. The
  // picture is loaded only to measure it.
  FFilename = Value;
  if (!FileExists(Value)) return;
  try {
    std::unique_ptr<TPicture> pic(new TPicture());
    pic->LoadFromFile(Value);
    FWidth = pic->GetWidth();
    FHeight = pic->GetHeight();
  } catch (const Exception&) {
    // A file that does not load keeps the sizes as they were.
  }
}

void TFilePicture::DrawPicture(TCanvas* Canvas, const TRect& r) {
  // The file is loaded anew for each drawing, so a changed file shows at the next one. A file that
  // is gone or does not load draws nothing.
  if (FFilename.empty() || !FileExists(FFilename)) return;
  try {
    std::unique_ptr<TPicture> pic(new TPicture());
    pic->LoadFromFile(FFilename);
    if (pic->GetGraphic()) Canvas->StretchDraw(r, pic->GetGraphic());
  } catch (const Exception&) {
  }
}

void TFilePicture::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TFilePicture*>(Source)) {
    // The sizes are copied along with the name, so the file is not read again.
    FFilename = src->FFilename;
    FWidth = src->FWidth;
    FHeight = src->FHeight;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TFileStringList ------------------------------------------------------------------

void TFileStringList::Reset() {
  fp = 0;
  cache.clear();
}

void TFileStringList::ReadLn(UnicodeString& s) {
  // Past the last line the result is empty, and the position still moves on.
  s = fp < GetCount() ? Get(fp) : UnicodeString();
  ++fp;
}

void TFileStringList::WriteLn(const UnicodeString& s) {
  // Cached text goes in front of the line and is used once.
  Add(cache + s);
  cache.clear();
}
