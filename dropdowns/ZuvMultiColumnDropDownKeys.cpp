// The multi-column drop-down's keyboard: navigation in the edit, Enter, Esc
// and Return-as-Tab, completion of typed text from the lookup column, and
// the type-ahead search while the list has the focus.
#include "dropdowns/ZuvMultiColumnDropDown.h"
#include "dropdowns/ZuvPickerKeys.h"

#include "vcl/SysUtils.h"

using namespace ZuvMultiColumnDropDown;

namespace {
// How many items PgUp and PgDn move, cut off at the ends of the list: of 25 items, PgDn goes from
// 20 to 24 and PgUp from 3 to 0.
constexpr Integer kPage = 10;
}

// ---- Navigation ---------------------------------------------------------------------------

void TZuvMultiColumnDropDown::SelectFirst() {
  // Like the other Select methods, it leaves early when the index would not change, so DoSelect
  // runs only for a real move.
  if (FItems->GetCount() == 0 || FItemIndex == 0) return;
  SetItemIndex(0);
  DoSelect();
}

void TZuvMultiColumnDropDown::SelectLast() {
  const Integer last = FItems->GetCount() - 1;
  if (last < 0 || FItemIndex == last) return;
  SetItemIndex(last);
  DoSelect();
}

void TZuvMultiColumnDropDown::SelectNext() {
  if (FItems->GetCount() == 0) return;
  // With nothing selected the first item is taken; at the last item the selection stays and does
  // not wrap round.
  const Integer v = FItemIndex < 0 ? 0 : FItemIndex + 1;
  if (v >= FItems->GetCount()) return;
  SetItemIndex(v);
  DoSelect();
}

void TZuvMultiColumnDropDown::SelectPrevious() {
  if (FItems->GetCount() == 0) return;
  // With nothing selected, moving up also starts at the first item.
  const Integer v = FItemIndex < 0 ? 0 : FItemIndex - 1;
  if (v < 0) return;
  SetItemIndex(v);
  DoSelect();
}

void TZuvMultiColumnDropDown::SelectNextPage() {
  const Integer last = FItems->GetCount() - 1;
  if (last < 0 || FItemIndex == last) return;
  SetItemIndex(FItemIndex < 0 ? 0 : std::min(FItemIndex + kPage, last));
  DoSelect();
}

void TZuvMultiColumnDropDown::SelectPrevPage() {
  if (FItems->GetCount() == 0 || FItemIndex == 0) return;
  SetItemIndex(FItemIndex < 0 ? 0 : std::max(FItemIndex - kPage, 0));
  DoSelect();
}

void TZuvMultiColumnDropDown::HandleMouseWheelDown() {
  TZuvCustomDropDown::HandleMouseWheelDown();
  SelectNext();
}

void TZuvMultiColumnDropDown::HandleMouseWheelUp() {
  TZuvCustomDropDown::HandleMouseWheelUp();
  SelectPrevious();
}

void TZuvMultiColumnDropDown::WMKeyDown(TWMKey& Message) {
  // Read before the base class handles the message, as that may change it.
  const Word key = Message.CharCode();
  TZuvCustomDropDown::WMKeyDown(Message);
  // Keys pressed with Alt do not move the selection, and a disabled or read-only drop-down keeps
  // its item.
  if (KeyState(VK_MENU) < 0 || !GetEnabled() || GetReadOnly()) return;
  switch (key) {
    case VK_PRIOR: SelectPrevPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_END:
      // While the edit takes typing, Home and End belong to its caret.
      if (!GetEditorEnabled()) SelectLast();
      break;
    case VK_HOME:
      if (!GetEditorEnabled()) SelectFirst();
      break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
  }
}

// ---- Keys of the edit ---------------------------------------------------------------------

void TZuvMultiColumnDropDown::KeyDown(Word& Key, TShiftState Shift) {
  // Without a lookup column or items, Return-as-Tab and going back on Esc do not apply either; the
  // base class handles the key alone.
  if (FLookupColumn < 0 || FItems->GetCount() == 0) {
    TZuvCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_RETURN) {
    if (!GetReadOnly()) {
      // The position in FLookupList is used as the item index, so the list must hold one entry for
      // each item, in the same order. A text that is not in the list leaves the selection alone.
      const Integer i = FLookupList->IndexOf(GetTextEx());
      if (i >= 0) {
        SetTextEx(FLookupList->Get(i));
        SetItemIndex(i);
        Change();
      }
    }
    if (FReturnIsTab) {
      // Posted, not sent, so the Tab is handled only after this key press is finished. Clearing
      // Key keeps the base class from seeing the Return as well.
      if (HandleAllocated()) ::PostMessageW(FHandle, WM_KEYDOWN, VK_TAB, 0);
      Key = 0;
    }
  }
  TZuvCustomDropDown::KeyDown(Key, Shift);
  // Before the first opening there is no earlier selection to go back to.
  if (Key == VK_ESCAPE && FStartIndex != kNeverOpened) SetItemIndex(FStartIndex);
}

void TZuvMultiColumnDropDown::KeyPress(wchar_t& Key) {
  // The character that follows a Return acting as Tab must not reach the edit either.
  if (Key == L'\r' && FReturnIsTab) {
    Key = 0;
    return;
  }
  TZuvCustomDropDown::KeyPress(Key);
}

// Completes the text before the caret from the first entry that starts with it and selects the
// added part, so the next character typed replaces it. With an entry "Berlin" and case ignored,
// typing "be" gives "berlin" with positions 2 to 6 selected.
void TZuvMultiColumnDropDown::KeyUp(Word& Key, TShiftState Shift) {
  if (!(Key == VK_RETURN && FReturnIsTab)) TZuvCustomDropDown::KeyUp(Key, Shift);
  // Completing after Backspace would bring back at once what was just deleted.
  if (Key == VK_BACK) return;
  const UnicodeString text = GetTextEx();
  SetModified(!text.empty());
  const Integer c = std::clamp<Integer>(GetSelStart(), 0, Integer(text.size()));
  const UnicodeString p = text.substr(0, size_t(c));
  const UnicodeString k = upstr(text, FCaseSensitive).substr(0, size_t(c));
  if (FLookupList->GetCount() > 0) {
    if (!k.empty()) {
      for (Integer i = 0; i < FLookupList->GetCount(); ++i) {
        const UnicodeString e = FLookupList->Get(i);
        if (upstr(e, FCaseSensitive).compare(0, k.size(), k) != 0) continue;
        const UnicodeString completed = p + e.substr(std::min(k.size(), e.size()), 255);
        SetTextEx(completed);
        // The index is set directly, without DoSelect. The pending fields come after SetTextEx
        // because Change clears FPending and would undo them if the new text triggers it.
        FItemIndex = i;
        FPending = true;
        FPendingIndex = i;
        FPendingLength = Integer(k.size());
        FLookupEntry = completed;
        if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, WPARAM(k.size()), LPARAM(completed.size()));
        if (FGrid) SetListRow(FGrid->GetFixedRows() + i);
        return;
      }
    }
    // No entry fits, so the text is cut at the caret and the caret stays at its end.
    if (!p.empty()) {
      SetTextEx(p);
      if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, WPARAM(p.size()), LPARAM(p.size()));
    }
  }
  // Reached only when this key made no completion. An earlier one still pending is now set through
  // SetItemIndex, and its completed part is selected again.
  if (FPending) {
    const Integer length = FPendingLength;
    SetItemIndex(FPendingIndex);
    if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, WPARAM(length), LPARAM(GetTextEx().size()));
    FPending = false;
  }
}

void TZuvMultiColumnDropDown::Change() {
  // A changed text makes the remembered completion obsolete.
  FPending = false;
  TZuvCustomDropDown::Change();
}

// ---- Keys reaching the drop-down from the list ----------------------------------------------

void TZuvMultiColumnDropDown::OnDropDownControlKeyDown(Word& Key, TShiftState Shift) {
  // Navigation keys stay with the list; the others go to the base class.
  if (!StaysInPopup(Key, Shift)) TZuvCustomDropDown::OnDropDownControlKeyDown(Key, Shift);
  if (Key == VK_TAB) {
    Key = 0;
    HideDropDown(false);
    SelectAll();
  }
}

void TZuvMultiColumnDropDown::OnDropDownControlKeyUp(Word& Key, TShiftState Shift) {
  if (!StaysInPopup(Key, Shift)) TZuvCustomDropDown::OnDropDownControlKeyUp(Key, Shift);
}

void TZuvMultiColumnDropDown::OnDropDownControlKeyPress(wchar_t& Key) {
  // Enter and Esc close the popup; every other character searches.
  const bool searchable = Key != L'\r' && Key != 27 && KeyState(VK_MENU) >= 0;
  // A grid in editing mode needs the characters for its cells, so no search runs then.
  if (searchable && FGrid && !FGrid->GetOptions().Contains(goEditing)) {
    const Integer r = DoKeyLookup(Key);
    if (r != -1) {
      const Integer row = FGrid->GetFixedRows() + r;
      if (row < FGrid->GetTopRow() || row > FGrid->GetTopRow() + FGrid->GetVisibleRowCount())
        FGrid->SetTopRow(row);
      SetListRow(row);
      FGrid->SetCol(0);
      return;
    }
  }
  // Enter, Esc, a character with Alt or a failed search ends the entry, so the next character
  // starts a new one.
  FLookupEntry.clear();
}

// Finds the first item whose lookup text starts with Value. Row and Lookup are reset first, so
// after a false result they are -1 and empty. Without a list or a value there is no match.
bool TZuvMultiColumnDropDown::LookupInColumn(const UnicodeString& Value, UnicodeString& Lookup, Integer& Row) {
  Row = -1;
  Lookup.clear();
  const UnicodeString v = upstr(Value, FCaseSensitive);
  if (!FGrid || v.empty()) return false;
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    TDropDownItem* it = FItems->GetItems(i);
    // Items without a text for the column are skipped.
    if (!it->HasColumn(FLookupColumn)) continue;
    const UnicodeString s = it->Column(FLookupColumn);
    if (upstr(s, FCaseSensitive).compare(0, v.size(), v) != 0) continue;
    Lookup = s;
    Row = i;
    return true;
  }
  return false;
}

// Returns an item index, not a grid row, or -1. It tries everything typed so far, then the new
// character alone. With Berlin, Bonn and Rome and case ignored, "b", "o" finds Bonn; a following
// "r" fails as "bor" and starts again as "r", finding Rome.
Integer TZuvMultiColumnDropDown::DoKeyLookup(wchar_t Key) {
  auto show = [this](const UnicodeString& found, Integer row) {
    FItemIndex = row;
    SetTextEx(found);
    // The selection runs backwards from the end of the text, which leaves the caret after the
    // typed part: for "bo" in "Bonn" it goes from 4 to 2.
    if (HandleAllocated())
      ::SendMessageW(FHandle, EM_SETSEL, WPARAM(found.size()), LPARAM(std::min(FLookupEntry.size(), found.size())));
  };
  if (Key == L'\b') {
    EraseTypedBack(FLookupEntry);
    return -1;
  }
  if (Key != L'\t') FLookupEntry += Key;
  UnicodeString found;
  Integer row = -1;
  if (LookupInColumn(FLookupEntry, found, row)) {
    show(found, row);
    return row;
  }
  if (LookupInColumn(UnicodeString(1, Key), found, row)) {
    // Must be set before show, which takes the length of the typed part from it.
    FLookupEntry = UnicodeString(1, Key);
    show(found, row);
    return row;
  }
  FLookupEntry.clear();
  return -1;
}
