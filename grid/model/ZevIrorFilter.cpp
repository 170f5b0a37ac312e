// Filtering by the filter list, level by level; narrowing down; filter files;
// the commit of the filter-edit row. (The handlers of the drop-down value
// lists are in grid/view/FilterControls.cpp.)
#include <algorithm>
#include <memory>

#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorFilter.h"
#include "render/ZezOdorText.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

// A filter item's condition parsed, with what it was parsed of.
struct TParsedCondition {
  UnicodeString Condition;
  bool CaseSensitive, RemoveAccented;
  ZezOdor::TCondition Test;
};

namespace {

// The item's condition parsed; Condition is the text to parse, the item's
// own or its plain form without accents. The parse kept is used while what
// it was made of holds: the condition, its settings and the formats its
// comparisons read.
const ZezOdor::TCondition& ParsedCondition(const TFilterData& f, const UnicodeString& Condition) {
  const TParsedCondition* p = f.Parsed.get();
  if (!p || p->Condition != f.Condition || p->CaseSensitive != f.CaseSensitive || p->RemoveAccented != f.RemoveAccented ||
      !p->Test.FormatsInForce()) {
    f.Parsed.reset(new TParsedCondition{f.Condition, f.CaseSensitive, f.RemoveAccented, {Condition, f.CaseSensitive}});
    p = f.Parsed.get();
  }
  return p->Test;
}

bool StartsWith(const UnicodeString& s, const UnicodeString& part) {
  return s.size() >= part.size() && s.compare(0, part.size(), part) == 0;
}

// The text of a whole row for fcRow items, from its cells by real column
// (Cell), and the separator that stands before each cell but the first.
template <class Cell>
UnicodeString RowText(TZorOdudazEviv& g, Cell&& cell, wchar_t& sep) {
  UnicodeString text;
  TIntList* ignored = g.GetIgnoreColumns();
  if (ignored->GetCount() == 0) {
    // Every stored text of the row, hidden columns too: the storage holds
    // the real columns, so the shown count would stop short of the last.
    sep = L'\n';
    for (Integer c = 0; c < g.TotalColCount(); ++c) (text += cell(c)) += L"\r\n";
    return text;
  }
  sep = L',';
  for (Integer c = 0; c < g.GetColCountEx(); ++c) {
    const Integer real = g.RemapCol(c);
    if (!ignored->HasValue(real)) (text += L",") += cell(real);
  }
  return text;
}

bool MatchText(const TZorOdudazEviv& g, const TFilterData& f, const UnicodeString& s, const UnicodeString& prefix,
               const UnicodeString& suffix, wchar_t sep);

// Whether one filter item accepts the display row.
bool MatchItem(TZorOdudazEviv& g, const TFilterData& f, Integer row, UnicodeString& buffer) {
  // An empty cell takes the prefix and suffix its column's format gives.
  UnicodeString ownPrefix, ownSuffix, own;
  const UnicodeString *prefixOf = &f.Prefix, *suffixOf = &f.Suffix;
  const Integer col = f.Column;
  const UnicodeString* s = &own;
  wchar_t sep = 0;
  switch (f.Data) {
    case fcVirtual:
      s = &g.CellTextRef(col, row, buffer);
      if (s->find(L"</") != UnicodeString::npos) {
        own = RazHTMLE::HTMLStrip(*s);
        s = &own;
      }
      if (s->empty()) {
        TSortStyle style = ssAutomatic;
        ownPrefix = f.Prefix;
        ownSuffix = f.Suffix;
        prefixOf = &ownPrefix;
        suffixOf = &ownSuffix;
        g.GetColFormat(col, style, ownPrefix, ownSuffix);
        if (style == ssImages) {
          Integer idx = -1;
          own = g.GetImageIdx(col, row, idx) ? IntToStr(idx) : UnicodeString(L"-1");
          s = &own;
        }
      }
      break;
    case fcNormal: s = &g.CellTextRef(col, row, buffer, false); break;
    case fcStripHTML: own = g.GetStrippedCell(col, g.RemapRowInv(row)); break;
    case fcCalculated: own = g.CalcCell(col, row); break;
    case fcRow: own = RowText(g, [&](Integer c) { return g.GetGridCell(c, row); }, sep); break;
  }
  return MatchText(g, f, *s, *prefixOf, *suffixOf, sep);
}

// Whether one filter item accepts a cell's or a row's text.
bool MatchText(const TZorOdudazEviv& g, const TFilterData& f, const UnicodeString& s, const UnicodeString& prefix,
               const UnicodeString& suffix, wchar_t sep) {
  // Trimmed, without a copy when there is nothing to trim.
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= L' ') ++b;
  while (e > b && s[e - 1] <= L' ') --e;
  UnicodeString text;
  const UnicodeString* t = &s;
  if (b > 0 || e < s.size()) {
    text = s.substr(b, e - b);
    t = &text;
  }
  const UnicodeString* condition = &f.Condition;
  UnicodeString plainCondition;
  if (f.RemoveAccented) {
    text = ZezOdor::RemoveAccentedStr(*t);
    t = &text;
    plainCondition = ZezOdor::RemoveAccentedStr(f.Condition);
    condition = &plainCondition;
  }
  if (ZezOdor::IsWideStr(*t)) {
    text = ZezOdor::DecodeWideStr(*t);
    t = &text;
  }
  if (f.Data == fcRow) {
    const UnicodeString hay = AnsiUpperCase(*t), needle = AnsiUpperCase(*condition);
    if (g.NarrowDownFromStart) return StartsWith(hay, needle) || hay.find(sep + needle) != UnicodeString::npos;
    return hay.find(needle) != UnicodeString::npos;
  }
  if ((!prefix.empty() && StartsWith(*t, prefix)) ||
      (!suffix.empty() && t->find(suffix) != UnicodeString::npos &&
       t->find(suffix) + suffix.size() == t->size())) {
    UnicodeString cut = *t;
    if (!prefix.empty() && StartsWith(cut, prefix)) cut.erase(0, prefix.size());
    const size_t p = suffix.empty() ? UnicodeString::npos : cut.find(suffix);
    if (p != UnicodeString::npos && p + suffix.size() == cut.size()) cut.erase(p);
    text = std::move(cut);
    t = &text;
  }
  if (condition->empty()) return true;
  try {
    if (f.Method == fmExpression) return ParsedCondition(f, *condition).Matches(*t);
    if (*condition == L"\"\"") return t->empty();
    return *condition == *t;
  } catch (...) {
    return false;
  }
}

// Whether every row a narrowing with Text shows is among the rows shown for
// Shorter, a text it starts with, so that Text's level may stand on
// Shorter's. Over whole rows the text is found as it stands. In a column it
// is read as a condition, where wildcards only narrow as the text grows but
// the language's other characters may widen ("a|" asks for a or more).
bool NarrowsFrom(const UnicodeString& Text, const UnicodeString& Shorter, bool WholeRow) {
  return StartsWith(Text, Shorter) && (WholeRow || Text.find_first_of(L"&|;^()<>!\"") == UnicodeString::npos);
}

// A relative name means the same file to the writer and to the reader: the
// one in the current folder.
UnicodeString FullFileName(const UnicodeString& name) {
  wchar_t buf[MAX_PATH * 4];
  const DWORD n = GetFullPathNameW(name.c_str(), DWORD(std::size(buf)), buf, nullptr);
  return n > 0 && n < std::size(buf) ? UnicodeString(buf, n) : name;
}

}  // namespace

UnicodeString TZorOdudazEviv::QuotedFilterValue(const UnicodeString& Value) {
  if (Value.empty() || Value[0] == L'"') return Value;
  if (Value.find_first_of(L"&|;^()<>! ") == UnicodeString::npos) return Value;
  UnicodeString quoted = L"\"";
  for (wchar_t ch : Value) {
    quoted += ch;
    if (ch == L'"') quoted += L'"';
  }
  return quoted + L"\"";
}

// ---- matching and applying ---------------------------------------------------------------

bool TZorOdudazEviv::MatchFilter(Integer ARow) {
  bool result = true;
  UnicodeString& buffer = FFilterText;
  for (Integer i = 0; i < FFilter->GetCount(); ++i) {
    const TFilterData& f = *FFilter->GetItems(i);
    if (!f.Enabled) continue;
    const bool match = MatchItem(*this, f, ARow, buffer);
    bool stop = false;
    switch (f.Operation) {
      case foSHORT:
        result = match;
        stop = !match;
        break;
      case foNONE: result = match; break;
      case foAND: result = result && match; break;
      case foXOR: result = result != match; break;
      case foOR: result = result || match; break;
    }
    if (stop) break;
  }
  if (OnCustomFilter) OnCustomFilter(this, ARow, result);
  return result;
}

void TZorOdudazEviv::FilterRow(Integer ARow) {
  if (!MatchFilter(ARow)) HideRow(RemapRowInv(ARow));
}

void TZorOdudazEviv::ApplyFilter() {
  auto follow = FollowEdit();
  FFilterFixedRows = FFixedRowsMin;
  const Integer total = GetRowCountEx() - FFixedFooters - FFilterFixedRows;
  if (total <= 0) return;
  // Room for every row, touched only as far as rows fail.
  std::vector<Integer> failing;
  failing.reserve(size_t(total));
  const Integer first = TStringGrid::GetFixedRows(), last = GetRowCountEx() - FFixedFooters - 1;
  Integer steps = 0;
  auto progress = [&] {
    if (OnFilterProgress) OnFilterProgress(this, SmallInt(std::lround(double(steps) / total * 100)));
  };
  for (Integer r = first; r <= last; ++r) {
    if (!FilterNormalCellsOnly || (!IsNode(r) && !IsSummary(r)))
      if (!MatchFilter(r)) failing.push_back(r);
    ++steps;
    progress();
  }
  progress();
  HideRowLevel(RowsToTakeOut(std::move(failing)));
}

void TZorOdudazEviv::SetFilterActive(bool Value) {
  if (GetComponentState().Contains(csLoading)) return;
  if (Value != FFilterActive) {
    auto follow = FollowEdit();
    if (Value) {
      if (GetRowEx() >= GetRowCountEx() || GetColEx() >= GetColCountEx())
        FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
      BeginUpdate();
      auto done = ScopeExit([this] { EndUpdate(); });
      ApplyFilter();
      FSelHidden = false;
    } else if (FFilterLevel > 0) {
      ShowLastFilterLevel();
    }
    FFilterActive = Value;
    SetTopRowEx(TStringGrid::GetFixedRows());
  }
  CalcFooter(-1);
}

// The newest filter level's rows shown again, with the fixed rows and a
// selection hidden with the rows.
void TZorOdudazEviv::ShowLastFilterLevel() {
  ShowLevel(FFilterLevel - 1);
  --FFilterLevel;
  ++FFilterLevelChanges;
  if (FFilterFixedRows < GetRowCountEx() && FFilterFixedRows != TStringGrid::GetFixedRows())
    SetFixedRowsEx(FFilterFixedRows);
  if (FSelHidden) UnHideSelection();
}

bool TZorOdudazEviv::RemoveLastFilter() {
  auto follow = FollowEdit();
  FIsNarrowDown = false;
  if (FFilterLevel < 1) return false;
  ShowLastFilterLevel();
  CalcFooter(-1);
  if (FFilter->GetCount() > 0) FFilter->Delete(FFilter->GetCount() - 1);
  // With the last level gone nothing is filtered any more.
  if (FFilterLevel == 0) FFilterActive = false;
  return FFilterLevel > 1;
}

bool TZorOdudazEviv::RemoveFilterLevels(bool Retest) {
  auto follow = FollowEdit();
  const bool levels = FFilterLevel > 0;
  const bool kept = ShowFilteredRows(Retest && FilterTestsHiddenRows());
  // As taking the levels back one by one leaves them: the fixed rows
  // recorded when the first was made, and a selection hidden with the rows.
  if (levels) {
    if (FFilterFixedRows < GetRowCountEx() && FFilterFixedRows != TStringGrid::GetFixedRows())
      SetFixedRowsEx(FFilterFixedRows);
    if (FSelHidden) UnHideSelection();
  }
  FFilter->Clear();
  FFilterActive = false;
  FIsNarrowDown = false;
  return kept;
}

void TZorOdudazEviv::RemoveAllFilters() {
  if (FFilterLevel != 0) {
    while (FFilterLevel > 0) RemoveLastFilter();
  } else {
    FFilter->Clear();
  }
  FIsNarrowDown = false;
}

// ---- narrowing down ---------------------------------------------------------------------------

void TZorOdudazEviv::NarrowDown(const UnicodeString& ACondition, Integer AColumn) {
  NarrowDown(ACondition, false, AColumn);
}

void TZorOdudazEviv::NarrowDown(const UnicodeString& ACondition, bool DoRemoveAccented, Integer AColumn) {
  auto follow = FollowEdit();
  // The open edit's record and its stored text: a level that hides the
  // record ends the edit, which writes its value after the level tested
  // the record by the text before.
  uint64_t editKey = 0;
  Integer editCol = -1;
  UnicodeString editStored;
  if (GetEditorMode() && FEditCellRow >= 0 && FEditCellCol >= 0) {
    editKey = RowKey(FEditCellRow);
    editCol = FEditCellCol;
    editStored = TStringGrid::GetCells(editCol, FEditCellRow);
  }
  SetFixedRowAlways(true);
  auto makeItem = [&] {
    FFilter->Clear();
    TFilterData* f = FFilter->Add();
    f->CaseSensitive = false;
    f->RemoveAccented = DoRemoveAccented;
    f->Column = SmallInt(AColumn);
    if (AColumn == -1) {
      f->Data = fcRow;
      f->Condition = ACondition;
      return;
    }
    f->Data = fcNormal;
    // A blank would split the condition: typed and pasted text alike are
    // quoted.
    const UnicodeString v = ACondition.find(L' ') != UnicodeString::npos ? L"\"" + ACondition + L"\"" : ACondition;
    f->Condition = NarrowDownFromStart ? L"=" + v + L"*" : L"*" + v + L"*";
  };
  // Whatever the user typed, pasted or took off, and whatever changed
  // between two calls, the rows shown are those a narrowing with the box's
  // text alone shows. Levels are kept one per text the narrowing made them
  // for, and used while nothing that decides which rows a text leaves has
  // changed since they were made (the stamp) and they were read the same
  // way. The same text again starts afresh: that is how a caller has rows
  // tested again after a change the grid cannot see.
  const TNarrowing how{AColumn, DoRemoveAccented, NarrowDownFromStart, FilterNormalCellsOnly, FIgnoreColumns->Items()};
  bool keptFailing = false;
  const bool own = FNarrowStamp == NarrowingStamp() && FFilterLevel == Integer(FNarrowTexts.size()) &&
                   how == FNarrowHow && ACondition != FLastFilter;
  if (own && !ACondition.empty()) {
    // The levels of texts the new one does not narrow go: one for a
    // character taken off, all of them for another start. Only the rows
    // the levels hid come back; the program's and the nodes' stay.
    while (!FNarrowTexts.empty() && FNarrowTexts.back() != ACondition &&
           !NarrowsFrom(ACondition, FNarrowTexts.back(), AColumn == -1)) {
      RemoveLastFilter();
      FNarrowTexts.pop_back();
    }
  } else {
    // An emptied box, a change since, or levels that are not the
    // narrowing's own: the filter levels go, and only they: rows hidden by
    // contracted nodes or by the program stay hidden. The box's text tests
    // the rows the levels hid where they are: only those that hold it come
    // back, and the others stay hidden in the text's level, so that a fresh
    // pass costs one filter pass, not a showing of every row and a filter
    // pass more.
    if (!ACondition.empty()) makeItem();
    keptFailing = RemoveFilterLevels(!ACondition.empty());
    FNarrowTexts.clear();
  }
  // The filter holds the box's condition while its levels are in force,
  // also after a Backspace took back the level (and the item) of a longer
  // text: ungrouping tests the rows of closed groups with it.
  if (!ACondition.empty()) makeItem();
  if (!ACondition.empty() && (FNarrowTexts.empty() || FNarrowTexts.back() != ACondition)) {
    const Integer before = FFilterLevel;
    ApplyFilter();
    // Rows the text failed stayed hidden: they are its level, also when no
    // row was left to test.
    if (keptFailing && FFilterLevel == before) HideRowLevel({});
    // With no row left to test no level is made, and none is needed: the
    // text's rows are among the none shown.
    if (FFilterLevel > before) FNarrowTexts.push_back(ACondition);
  }
  FLastFilter = ACondition;
  FNarrowHow = how;
  FIsNarrowDown = !ACondition.empty();
  // Each step shows or hides rows, and a footer over the shown rows must
  // follow it as it follows every other filter.
  CalcFooter(-1);
  // An edit this call ended wrote a value other than the one its record's
  // level tested: the levels cannot tell whether the record holds the text
  // now, so the next call narrows afresh (the stamp is one the grid never
  // shows again).
  const bool stale = editKey != 0 && !GetEditorMode() && FindHiddenRowKey(editKey) >= 0 &&
                     GetHiddenRowCell(editKey, editCol) != editStored;
  FNarrowStamp = stale ? NarrowingStamp() - 1 : NarrowingStamp();
}

bool TZorOdudazEviv::FilterTestsHiddenRows() {
  if (OnCustomFilter || FNumNodes > 0 || FGroupColumn >= 0 || FFilter->GetCount() != 1 ||
      FNarrowHow.NormalCellsOnly != FilterNormalCellsOnly)
    return false;
  const TFilterData& f = *FFilter->GetItems(0);
  return f.Enabled && (f.Data == fcNormal || f.Data == fcRow);
}

bool TZorOdudazEviv::MatchHiddenRow(const TGridItem& Item) {
  const TFilterData& f = *FFilter->GetItems(0);
  UnicodeString& buffer = FFilterText;
  if (f.Data == fcNormal) return MatchText(*this, f, Item.GetCellRef(f.Column, buffer), f.Prefix, f.Suffix, 0);
  wchar_t sep = 0;
  const UnicodeString text =
      RowText(*this, [&](Integer c) -> const UnicodeString& { return Item.GetCellRef(c, buffer); }, sep);
  return MatchText(*this, f, text, f.Prefix, f.Suffix, sep);
}

uint64_t TZorOdudazEviv::NarrowingStamp() const {
  // Each count only grows, so their sum moves whenever one of them does.
  return GetContentChanges() + static_cast<const THiddenRowStore&>(*FGridItems).GetChanges() + FFilterLevelChanges;
}

// ---- filter files --------------------------------------------------------------------------

void TZorOdudazEviv::SaveFilter(const UnicodeString& FileName) {
  try {
    TIniFile ini(FullFileName(FileName));
    ini.WriteInteger(L"FILTER", L"COUNT", FFilter->GetCount());
    for (Integer i = 0; i < FFilter->GetCount(); ++i) {
      const TFilterData& f = *FFilter->GetItems(i);
      const UnicodeString section = L"ITEM" + IntToStr(i);
      ini.WriteString(section, L"CONDITION", f.Condition);
      ini.WriteInteger(section, L"COLUMN", f.Column);
      ini.WriteInteger(section, L"OPERATION", Integer(f.Operation));
      ini.WriteInteger(section, L"METHOD", Integer(f.Method));
      ini.WriteBool(section, L"CASE", f.CaseSensitive);
      ini.WriteBool(section, L"ENABLED", f.Enabled);
      ini.WriteBool(section, L"REMOVEACCENTED", f.RemoveAccented);
      ini.WriteString(section, L"PREFIX", f.Prefix);
      ini.WriteString(section, L"SUFFIX", f.Suffix);
      ini.WriteString(section, L"FRIENDLYNAME", f.FriendlyName);
    }
  } catch (...) {
  }
}

void TZorOdudazEviv::LoadFilter(const UnicodeString& FileName) {
  try {
    TMemIniFile ini(FullFileName(FileName));
    const Integer count = ini.ReadInteger(L"FILTER", L"COUNT", -1);
    if (count <= 0) return;
    // Read everything first: a file that fails halfway leaves the list as it was.
    TCollection scratch(CollectionItemClass<TFilterData>());
    for (Integer i = 0; i < count && i < 32768; ++i) {
      auto* f = static_cast<TFilterData*>(scratch.Add());
      const UnicodeString section = L"ITEM" + IntToStr(i);
      f->Condition = ini.ReadString(section, L"CONDITION", UnicodeString());
      f->Column = SmallInt(std::clamp(ini.ReadInteger(section, L"COLUMN", 0), -1, 32767));
      const Integer op = ini.ReadInteger(section, L"OPERATION", 0);
      f->Operation = op >= foSHORT && op <= foOR ? TFilterOperation(op) : foSHORT;
      f->Method = ini.ReadInteger(section, L"METHOD", 0) == 1 ? fmLiteral : fmExpression;
      f->CaseSensitive = ini.ReadBool(section, L"CASE", false);
      f->Enabled = ini.ReadBool(section, L"ENABLED", true);
      f->RemoveAccented = ini.ReadBool(section, L"REMOVEACCENTED", false);
      f->Prefix = ini.ReadString(section, L"PREFIX", UnicodeString());
      f->Suffix = ini.ReadString(section, L"SUFFIX", UnicodeString());
      f->FriendlyName = ini.ReadString(section, L"FRIENDLYNAME", UnicodeString());
    }
    FFilter->BeginUpdate();
    auto done = ScopeExit([this] { FFilter->EndUpdate(); });
    FFilter->Clear();
    for (Integer i = 0; i < scratch.GetCount(); ++i) {
      auto* src = static_cast<TFilterData*>(scratch.GetItem(i));
      TFilterData* f = FFilter->Add();
      f->Assign(src);
      f->Method = src->Method;
      f->Enabled = src->Enabled;
      f->FriendlyName = src->FriendlyName;
    }
  } catch (...) {
  }
}

// ---- the filter-edit row -----------------------------------------------------------------------

void TZorOdudazEviv::DoFilterEditDone(Integer ACol, TFilterType ft) {
  SetFilterActive(false);
  const Integer row = FFilterEdit->GetRow();
  if (ft == ftClear) {
    SetCells(ACol, row, UnicodeString());
    ft = ftContains;
  }
  TFilterData* f;
  if (FFilter->HasFilter(ACol)) {
    f = FFilter->GetColFilter(ACol);
  } else {
    f = FFilter->GetColFilter(ACol);
    f->FilterType = ftContains;
  }
  f->CaseSensitive = FFilterEdit->CaseSensitive;
  f->Column = SmallInt(ACol);
  if (ft != ftNone) f->FilterType = ft;
  const UnicodeString text = GetCells(ACol, row);
  f->BuildCondition(text);
  f->Enabled = !text.empty();
  DoAutoEditFilter = true;
  FilterEditUpdate(ACol, text, f->FilterType);
  if (DoAutoEditFilter) {
    DoBeforeFilter();
    SetFilterActive(true);
    RepaintRow(0);
    DoFilterDone();
    return;
  }
  // The application applies the filter itself, once the message arrives.
  FEditFilterCondition = text;
  FEditFilterType = f->FilterType;
  FEditFilterColumn = ACol;
  if (HandleAllocated()) PostMessageW(GetHandle(), ZevIror::WM_FILTEREDITUPDATE, 0, 0);
}

void TZorOdudazEviv::DoFilterType(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  const Integer ft = item->GetTag();
  if (ft < ftStartsWith || ft > ftNone) return;
  DoFilterEditDone(FFltrPopup->GetTag(), TFilterType(ft));
}

// ---- events and settings ---------------------------------------------------------------------

void TZorOdudazEviv::DoBeforeFilter() {
  if (OnBeforeFilter) OnBeforeFilter(this);
}

void TZorOdudazEviv::DoFilterDone() {
  if (OnFilterDone) OnFilterDone(this);
}

void TZorOdudazEviv::DoFilterShow(Integer ACol, bool& Allow) {
  if (OnFilterShow) OnFilterShow(this, ACol, Allow);
}

void TZorOdudazEviv::DoFilterClose(Integer ACol) {
  if (OnFilterClose) OnFilterClose(this, ACol);
}

void TZorOdudazEviv::FilterDropDownChanged(TObject*) { Invalidate(); }

void TZorOdudazEviv::SetFilterRow(Integer Value) {
  if (Value < 0 || Value >= TStringGrid::GetFixedRows()) return;
  FFilterDropDownRow = Value;
  Invalidate();
}

void TZorOdudazEviv::SetFilterDropDownAuto(bool Value) {
  if (FFilterDropDownAuto == Value) return;
  FFilterDropDownAuto = Value;
  Invalidate();
  if (Value)
    SetFixedRowAlways(true);
  else
    FFilterList->Clear();
}
