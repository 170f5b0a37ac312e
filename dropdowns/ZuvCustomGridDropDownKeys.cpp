// The grid drop-down's typing: the keys of the edit, completion of typed
// text from the items' lookup texts, the type-ahead that finds a row or
// narrows the rows down, and the type-ahead in the open popup.
#include "dropdowns/ZuvCustomGridDropDown.h"

#include "vcl/SysUtils.h"

using namespace ZuvCustomGridDropDown;

namespace {
bool AltDown() { return KeyState(VK_MENU) < 0; }
bool NavigationKey(Word Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}
// Both sides of a comparison must pass through here with the same flag, otherwise upper case would
// be compared with mixed case.
UnicodeString Folded(const UnicodeString& s, bool Keep) { return Keep ? s : AnsiUpperCase(s); }
// A text shorter than the prefix does not match. An empty prefix matches everything, so callers
// turn away empty input before they search.
bool StartsWith(const UnicodeString& s, const UnicodeString& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
}  // namespace

// ---- Lookup -----------------------------------------------------------------------------------

void TCustomZevIrorDropDown::UpdateLookupList() {
  if (FLookupColumn >= 0 && FItems->GetCount() > 0) {
    FLookupItems->Clear();
    // Entry i belongs to item i. KeyDown and Change use a position in this list directly as an
    // item index, so it must not be sorted or thinned out.
    for (Integer i = 0; i < FItems->GetCount(); ++i) FLookupItems->Add(FItems->GetItems(i)->Column(FLookupColumn));
  }
  // The popup's grid shows the items from now on, so that the lookup and
  // the narrowing down work before the popup first opened.
  if (FZuvColGrid && !FZuvColGrid->GetFilterActive() && !Narrowed()) {
    FZuvColGrid->Initialize(this);
    FillGrid();
  }
}

// The first match wins. Row is an item index when the drop-down uses its own items, but a grid row
// otherwise. If the first item matches, that gives 0 in one case and 1 below a single header row
// in the other.
bool TCustomZevIrorDropDown::LookupInColumn(const UnicodeString& Value, UnicodeString& FullText, Integer& Row) {
  Row = -1;
  FullText.clear();
  if (Value.empty() || FLookupColumn < 0) return false;
  const UnicodeString v = Folded(Value, FCaseSensitive);
  if (FUseItems) {
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
      TDropDownItem* it = FItems->GetItems(i);
      // Items without a text for the column are skipped.
      if (!it->HasColumn(FLookupColumn)) continue;
      const UnicodeString s = it->Column(FLookupColumn);
      if (!StartsWith(Folded(s, FCaseSensitive), v)) continue;
      FullText = s;
      Row = i;
      return true;
    }
    return false;
  }
  if (!FZuvColGrid) return false;
  for (Integer r = FZuvColGrid->GetFixedRows(); r < FZuvColGrid->GetRowCount(); ++r) {
    const UnicodeString s = ShownCell(FLookupColumn, r);
    if (!StartsWith(Folded(s, FCaseSensitive), v)) continue;
    FullText = s;
    Row = r;
    return true;
  }
  return false;
}

// The row number passes through RemapRowInv before the cell is read, so callers give the row as
// the grid counts it while rows are hidden. The grid must exist; callers check that.
UnicodeString TCustomZevIrorDropDown::ShownCell(Integer ACol, Integer ARow) {
  return FZuvColGrid->GetCells(ACol, FZuvColGrid->RemapRowInv(ARow));
}

// Tells rows held back by the type-ahead from a filter that is active in the grid itself, which
// does not count here.
bool TCustomZevIrorDropDown::Narrowed() const {
  return FLookupMethod == lmNarrowDown && FZuvColGrid && !FZuvColGrid->GetFilterActive() &&
         FZuvColGrid->GetFilterLevel() > 0;
}

void TCustomZevIrorDropDown::NarrowRows(const UnicodeString& Entry, bool Afresh) {
  TZuvColGrid* g = FZuvColGrid;
  auto sync = SetForScope(FGridSync, true);
  // Going from "be" to "ber" can work on the rows that are left. Going back to "b" has to bring
  // rows back first, which the empty text does.
  if (Afresh) g->NarrowDown(UnicodeString(), FLookupColumn);
  if (Entry.empty()) {
    g->RemoveAllFilters();
    return;
  }
  g->SetFixedRowAlways(true);
  g->NarrowDown(Entry, FLookupColumn);
}

// From counts within the text without the prefix, while SetSel counts the prefix too. With a
// prefix of 2, a text of 6 and From 2, positions 4 to 8 are selected. From at or past the end
// leaves just the caret there.
void TCustomZevIrorDropDown::SelectTail(Integer From) {
  const Integer n = Integer(GetTextEx().size());
  From = std::clamp(From, 0, n);
  const Integer p = Integer(GetPrefix().size());
  SetSel(p + From, p + n);
}

// Adds the key to the typed entry and searches with it. The result is -1 for no hit. Otherwise it
// is an item index with own items and a grid row without them; when narrowing down it stands for
// the first row left.
Integer TCustomZevIrorDropDown::DoKeyLookup(wchar_t Key) {
  if (FLookupMethod == lmNone) return -1;
  TZuvColGrid* g = FZuvColGrid;
  if (Key == L'\b') {
    const UnicodeString before = FLookupEntry;
    EraseTypedBack(FLookupEntry);
    // A narrowed list widens again to the shortened entry; the text stays
    // as typed, not completed again.
    if (FLookupMethod != lmNarrowDown || !g || FLookupEntry == before) return -1;
    NarrowRows(Trim(FLookupEntry), true);
    return FUseItems ? 0 : g->GetFixedRows();
  }
  if (Key != L'\t') FLookupEntry += Key;
  // Only the search text is trimmed. FLookupEntry keeps a space at its end, so that after "New"
  // and a space the next letter continues the same entry.
  const UnicodeString s = Trim(FLookupEntry);

  if (FLookupMethod == lmNarrowDown) {
    if (!g) return -1;
    NarrowRows(s, false);
    // In the editable style the edit shows the first row left, with the part behind the typed
    // characters selected, so that the next key replaces it.
    if (!s.empty() && FStyle == dsDropDown && g->GetRowCount() > g->GetFixedRows()) {
      SetTextEx(ShownCell(FLookupColumn, g->GetFixedRows()));
      SelectTail(Integer(FLookupEntry.size()));
    }
    return FUseItems ? 0 : g->GetFixedRows();
  }

  UnicodeString found;
  Integer pos = -1;
  // Sets the index and the row directly and uses whatever text the latest lookup left in found, so
  // it may only run after a hit.
  auto take = [&](Integer at) {
    FItemIndex = at;
    FSelRow = FUseItems ? GetRowFromItemIndex(at) : at;
    SetTextEx(found);
  };
  if (LookupInColumn(s, found, pos)) {
    take(pos);
    if (FStyle == dsDropDown) SelectTail(Integer(FLookupEntry.size()));
    return pos;
  }
  // An editable drop-down may hold text that is not in the list, so a miss keeps the entry and
  // changes nothing.
  if (FStyle == dsDropDown) return -1;
  // A list starts the search again with the last character alone.
  if (LookupInColumn(UnicodeString(1, Key), found, pos)) {
    take(pos);
    FLookupEntry = UnicodeString(1, Key);
    return pos;
  }
  FLookupEntry.clear();
  return -1;
}

// ---- Keys of the edit -------------------------------------------------------------------------

void TCustomZevIrorDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  // Set before the base class handles Enter, because an earlier wheel notch may have cleared the
  // flag.
  if (key == VK_RETURN && FZuvColGrid) FZuvColGrid->FConfirmSelection = true;
  TZuvCustomDropDown::WMKeyDown(Message);
  if (!GetEnabled() || AltDown()) return;
  if (!NavigationKey(key)) return;
  // Moving the selection ends the type-ahead: the next character starts a new entry.
  FLookupEntry.clear();
  switch (key) {
    case VK_PRIOR: SelectPrevPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    case VK_END:
      // In an editable drop-down Home and End move the caret, and with Shift they select text, so
      // only the list style jumps to an end.
      if (KeyState(VK_SHIFT) >= 0 && FStyle == dsDropDownList) SelectLast();
      break;
    case VK_HOME:
      if (KeyState(VK_SHIFT) >= 0 && FStyle == dsDropDownList) SelectFirst();
      break;
  }
}

void TCustomZevIrorDropDown::KeyDown(Word& Key, TShiftState Shift) {
  TZuvColGrid* g = FZuvColGrid;
  if (g && FGridEditable && g->EditMode && Key == VK_RETURN && !Shift.Contains(ssShift)) {
    // The cell editor is closed before the cell is read. The item index then comes from the row:
    // row 3 below one header row is item 2.
    g->HideInplaceEdit();
    SetTextEx(ShownCell(FLookupColumn, g->GetRow()));
    SetItemIndex(g->GetRow() - g->GetFixedRows());
    Key = 0;
    return;
  }
  if (FLookupColumn < 0 || FItems->GetCount() == 0) {
    TZuvCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  // Key may be set to 0 below, so the later tests use this copy.
  const Word key = Key;
  if (key == VK_BACK || key == VK_ESCAPE || key == VK_DELETE) {
    // After a deleting key Change must not complete the text, or the removed characters would come
    // straight back.
    workmode = false;
  } else if (key == VK_RETURN) {
    const Integer i = FLookupItems->IndexOf(GetTextEx());
    if (i >= 0) {
      SetTextEx(FLookupItems->Get(i));
      SetItemIndex(i);
      Change();
    }
    if (FReturnIsTab) {
      // Posted and not sent, so the Tab arrives only after the handling of this Enter has
      // finished.
      if (HandleAllocated()) ::PostMessageW(FHandle, WM_KEYDOWN, VK_TAB, 0);
      Key = 0;
    }
  } else {
    workmode = true;
  }
  // The codes from VK_PRIOR to VK_DOWN are consecutive and include Left and Right, which
  // NavigationKey leaves out.
  if (key == VK_ESCAPE || (key >= VK_PRIOR && key <= VK_DOWN)) FLookupEntry.clear();
  TZuvCustomDropDown::KeyDown(Key, Shift);
  // The index follows the text that stands after the base class handled Escape; it becomes -1 if
  // no lookup text equals it.
  if (key == VK_ESCAPE) SetItemIndex(FLookupItems->IndexOf(GetTextEx()));
}

void TCustomZevIrorDropDown::KeyPress(wchar_t& Key) {
  if (Key == L'\r' && FReturnIsTab) {
    Key = 0;
    return;
  }
  TZuvCustomDropDown::KeyPress(Key);
}

void TCustomZevIrorDropDown::KeyUp(Word& Key, TShiftState Shift) {
  if (!(Key == VK_RETURN && FReturnIsTab)) TZuvCustomDropDown::KeyUp(Key, Shift);
  TZuvColGrid* g = FZuvColGrid;
  if (g && FGridEditable && g->EditMode && Key == VK_RETURN && !Shift.Contains(ssShift)) {
    if (g->GetCol() == FLookupColumn)
      DoHideDropDown(false);
    else
      g->HideInplaceEdit();
  }
  // Change has only noted the completed item. It is selected when the key is released, and the
  // tail is selected after that because SetItemIndex may replace the text.
  if (FItemChange) {
    const Integer from = FItemSel;
    SetItemIndex(FItemIdx);
    SelectTail(from);
    FItemChange = false;
  }
}

void TCustomZevIrorDropDown::WMChar(TWMChar& Message) {
  const wchar_t key = wchar_t(Message.CharCode());
  {
    // FTyping covers the base handler alone. The block ends before DoKeyLookup, so text set by the
    // lookup is not completed a second time by Change.
    auto typing = SetForScope(FTyping, true);
    TZuvCustomDropDown::WMChar(Message);
  }
  DoKeyLookup(key);
  if (FAutoShowDropDown && key != 0 && !FDroppedDown) ShowDropDown();
}

void TCustomZevIrorDropDown::DoEnter() {
  TZuvCustomDropDown::DoEnter();
  if (FLookupMethod == lmNarrowDown && FZuvColGrid && !FZuvColGrid->GetFilterActive()) {
    auto sync = SetForScope(FGridSync, true);
    // Each time the control is entered, the type-ahead starts with all rows and an empty entry.
    FZuvColGrid->RemoveAllFilters();
  }
  FLookupEntry.clear();
}

// Completes the typed text from the first lookup text that starts with it.
void TCustomZevIrorDropDown::Change() {
  FItemChange = false;
  TZuvCustomDropDown::Change();
  // Text set by code is not completed: only what the user types.
  if (IsDesigning() || !workmode || !FTyping) return;
  const UnicodeString text = GetTextEx();
  SetModified(!text.empty());
  // Only the text before the caret counts as typed. The selection start includes the prefix, which
  // is taken off and the result kept within the text.
  const Integer caret = std::clamp<Integer>(GetSelStart() - Integer(GetPrefix().size()), 0, Integer(text.size()));
  const UnicodeString p = text.substr(0, size_t(caret));
  const UnicodeString u = Folded(p, FMatchCase);
  if (u.empty()) return;
  for (Integer i = 0; i < FLookupItems->GetCount(); ++i) {
    const UnicodeString e = FLookupItems->Get(i);
    if (!StartsWith(Folded(e, FMatchCase), u)) continue;
    const Integer previous = FItemIndex;
    {
      // Setting the text can lead back into Change. With FTyping off the inner call stops before
      // completing, but it clears FItemChange, so that field is set only afterwards.
      auto quiet = SetForScope(FTyping, false);
      // The user's own letters are kept and the rest is added: "ber" and "Berlin" give "berlin"
      // with "lin" selected.
      SetTextEx(p + e.substr(std::min(u.size(), e.size()), 255));
    }
    FItemIndex = i;
    FItemIdx = i;
    FItemSel = Integer(u.size());
    FItemChange = true;
    SelectTail(Integer(u.size()));
    if (i != previous && OnChange) OnChange(this);
    return;
  }
  // Nothing matches: the text is cut back to the part before the caret, and the caret goes to its
  // end.
  if (FLookupItems->GetCount() > 0) {
    auto quiet = SetForScope(FTyping, false);
    SetTextEx(p);
    SelectTail(Integer(p.size()));
  }
}

// ---- Keys of the open popup --------------------------------------------------------------------

void TCustomZevIrorDropDown::OnDropDownControlKeyDown(Word& Key, TShiftState Shift) {
  // Plain navigation keys are left to the grid that has the focus; the event below is raised for
  // them as well.
  if (!(NavigationKey(Key) && !Shift.Contains(ssAlt))) TZuvCustomDropDown::OnDropDownControlKeyDown(Key, Shift);
  if (OnGridKeyDown) OnGridKeyDown(this, Key, Shift);
}

void TCustomZevIrorDropDown::OnDropDownControlKeyUp(Word& Key, TShiftState Shift) {
  if (NavigationKey(Key) && !Shift.Contains(ssAlt))
    FLookupEntry.clear();
  else
    TZuvCustomDropDown::OnDropDownControlKeyUp(Key, Shift);
  if (OnGridKeyUp) OnGridKeyUp(this, Key, Shift);
}

void TCustomZevIrorDropDown::OnDropDownControlKeyPress(wchar_t& Key) {
  TZuvColGrid* g = FZuvColGrid;
  const bool closing = (Key == L'\r' || Key == 27) && !AltDown();
  // While cells can be edited, characters belong to the cell editor and must not search.
  if (closing || !g || g->GetOptions().Contains(goEditing)) {
    FLookupEntry.clear();
  } else {
    // The edit's selected completion is not what Backspace in the popup
    // takes back: the last typed character is.
    if (Key == L'\b' && FLookupMethod == lmNarrowDown) SelectTail(Integer(GetTextEx().size()));
    const Integer v = DoKeyLookup(Key);
    Integer row = v;
    // With own items the result has to become a grid row: a lookup hit is mapped from its item
    // index, while 0 from narrowing down becomes row 1 below one header row.
    if (v >= 0 && FUseItems) row = FLookupMethod == lmLookup ? GetRowFromItemIndex(v) : v + g->GetFixedRows();
    // Narrowing down can leave the header alone. Row 1 is then not below the row count of 1, and
    // the entry starts afresh.
    if (v == -1 || row >= g->GetRowCount() || row < g->GetFixedRows()) {
      FLookupEntry.clear();
    } else {
      // The list is scrolled only if not all rows fit into the popup.
      if (g->GetVisibleRowCount() + g->GetFixedRows() < g->GetRowCount()) g->SetTopRow(row);
      SetGridRow(row);
      g->SetCol(0);
      g->RepaintRow(row);
    }
  }
  if (OnGridKeyPress) OnGridKeyPress(this, Key);
}
