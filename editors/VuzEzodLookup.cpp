// The typed edit's lookup list (a topmost popup of matching entries while
// typing) and the persistence of its value and lookup history in an INI
// file or the registry.
#include <algorithm>
#include <memory>

#include "editors/VuzEzod.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

using namespace VuzEzod;

// ---- Popup classes ----------------------------------------------------------------------

TListHintWindow::TListHintWindow(TComponent* AOwner) : THintWindow(AOwner) {
  // The popup starts hidden and without a size; UpdateLookup gives it bounds and shows it once
  // there are rows to offer.
  SetVisible(false);
  SetBounds(0, 0, 0, 0);
  SetBorderWidth(1);
}

void TListHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  // The extended style has to be in Params before the window is created, so that the list is
  // placed above ordinary windows from the start.
  Params.ExStyle |= WS_EX_TOPMOST;
}

// Handles activation and hit testing and leaves the rest to THintWindow. An activated popup hands
// the focus to its list, so that the keyboard works there; a deactivated one hides itself, which
// covers a switch to another window.
void TListHintWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATE:
      DefaultHandler(Message);
      if (LOWORD(Message.WParam) == WA_INACTIVE) {
        Hide();
      } else if (FListControl && FListControl->CanFocus() && !FListControl->IsDestroying()) {
        FListControl->SetFocus();
      }
      return;
    case WM_NCHITTEST: {
      // Only the sizing corner answers; elsewhere the list below takes the mouse.
      TWMNCHitTest v(Message);
      TPoint p = ScreenToClient(v.Pos());
      TRect r = GetClientRect();
      // Both comparisons are strict. In a client area of 200 by 100 the point (195, 95) gives
      // HTBOTTOMRIGHT, so the user can size the popup there, while (190, 95) gives 0.
      Message.Result = (p.X > r.Right - 10 && p.Y > r.Bottom - 10) ? HTBOTTOMRIGHT : 0;
      return;
    }
    default: THintWindow::Dispatch(Message);
  }
}

void TListBoxTab::WMGetDlgCode(TWMGetDlgCode& Message) {
  TListBox::WMGetDlgCode(Message);
  // Without this flag dialog navigation would take Tab to move the focus, and ListKeyPress would
  // not get the key for AcceptOnTab.
  if (FHandleTab) Message.Result |= DLGC_WANTTAB;
}

// ---- Lookup --------------------------------------------------------------------------------

bool TVuzEzod::GetLookupVisible() const {
  // HandleAllocated is tested before Handle, because reading Handle in the VCL creates a missing
  // window, and a mere query should not do that.
  return FListWindow && FListWindow->GetVisible() && FListWindow->HandleAllocated() &&
         IsWindowVisible(FListWindow->Handle());
}

void TVuzEzod::DoLookupNeedData(const UnicodeString& Value, TStrings* List, Integer& ItemIndex) {
  if (OnLookupNeedData) OnLookupNeedData(this, Value, List, ItemIndex);
}

// Filters the display list by the typed text, lets the OnLookupNeedData handler adjust the rows,
// then fills, sizes and shows the popup. Text that is too short, or a result without rows, hides
// it instead.
void TVuzEzod::UpdateLookup() {
  if (!FLookup->Enabled) return;
  UnicodeString t = GetText();
  Integer o = 0;
  if (FLookup->Multi) {
    Integer p;
    // Strips the finished entries so that the search uses the text after the last separator, while
    // o counts the characters removed. With ';' as separator, "ab;cd;e" loses three characters
    // twice, leaving t = "e" and o = 6.
    while (VarPos(UnicodeString(1, FLookup->Separator), t, p) > 0) {
      o += p;
      t.erase(0, size_t(p));
    }
  }
  if (Length(t) < FLookup->NumChars || !FListWindow || !HandleAllocated()) {
    if (FListWindow) FListWindow->Hide();
    return;
  }
  FListWindow->SetCaption(L"  ");
  FListWindow->SetColor(FLookup->Color);
  FListControl->SetColor(FLookup->Color);
  FListControl->GetFont()->Assign(FLookup->GetFont());
  FListControl->SetCtl3D(false);
  FListControl->FHandleTab = FLookup->AcceptOnTab;
  RECT wr{};
  GetWindowRect(FHandle, &wr);
  const TPoint screen(wr.left, wr.top);
  Integer top = screen.Y + GetHeight() - 4;
  // Finds the x of the first character of the entry being typed, so that the popup opens beside
  // it. The edit answers -1 for a position past its text, and then the control's width is used.
  // The cast to SmallInt keeps the sign when that character is scrolled out to the left.
  LRESULT pos = ::SendMessageW(FHandle, EM_POSFROMCHAR, WPARAM(ValueStart() + o), 0);
  Integer x = pos == -1 ? GetWidth() : SmallInt(LOWORD(pos));
  x = std::min(x, GetWidth());
  Integer left = screen.X + x + 8;
  FListWindow->SetColor(clWindow);

  // Matches, in list order; the object of a row is its index in DisplayList.
  TStringList rows;
  TStringList* display = FLookup->GetDisplayList();
  TStringList* values = FLookup->GetValueList();
  auto fold = [&](const UnicodeString& s) { return FLookup->CaseSensitive ? s : AnsiUpperCase(s); };
  const UnicodeString ft = fold(t);
  static const wchar_t* const kOpen[] = {L"(", L"[", L"<", L""};
  static const wchar_t* const kClose[] = {L")", L"]", L">", L""};
  for (Integer i = 0; i < display->GetCount(); ++i) {
    UnicodeString entry = display->Get(i);
    Integer m = Pos(ft, fold(entry));
    // Stays -1 when values are not searched or this entry has none, so neither test below can
    // succeed through it.
    Integer v = -1;
    bool hasValue = i < values->GetCount();
    if (FLookup->SearchValue && hasValue) v = Pos(ft, fold(values->Get(i)));
    // Pos counts from 1 and gives 0 for no match. Typing "an" therefore finds "Banana" (position
    // 2) in a full text search, but otherwise just entries or values that begin with it.
    bool match = FFullTextSearch ? (m > 0 || v > 0) : (m == 1 || v == 1);
    if (!match) continue;
    UnicodeString text = entry;
    if (FLookup->ShowValue && hasValue && !values->Get(i).empty())
      text += UnicodeString(L" ") + kOpen[FLookup->ValueSeparator] + values->Get(i) + kClose[FLookup->ValueSeparator];
    // The index travels with the row because sorting changes the order and the text may carry an
    // appended value; DoneLookup needs it to find the matching value.
    rows.AddObject(text, reinterpret_cast<TObject*>(intptr_t(i)));
  }
  Integer itemIndex = 0;
  DoLookupNeedData(t, &rows, itemIndex);
  // The row the handler chose is found again after sorting.
  UnicodeString chosenText;
  TObject* chosenObject = nullptr;
  // The handler may have removed rows or set any index, so the range is checked before the row is
  // read.
  bool chosen = itemIndex >= 0 && itemIndex < rows.GetCount();
  if (chosen) {
    chosenText = rows.Get(itemIndex);
    chosenObject = rows.GetObject(itemIndex);
  }
  TStrings* items = FListControl->GetItems();
  items->BeginUpdate();
  items->Clear();
  FListControl->SetSorted(true);
  for (Integer i = 0; i < rows.GetCount(); ++i) items->AddObject(rows.Get(i), rows.GetObject(i));
  items->EndUpdate();

  HDC dc = GetDC(nullptr);
  // Text is measured with the lookup font on a screen DC. The previous font must be selected back
  // before the DC is released.
  HGDIOBJ old = SelectObject(dc, FLookup->GetFont()->GetHandle());
  SIZE sz{};
  GetTextExtentPoint32W(dc, L"gh", 2, &sz);
  Integer rowHeight = sz.cy + FLookup->Spacing;
  Integer widest = 50;
  for (Integer i = 0; i < items->GetCount(); ++i) {
    UnicodeString s = items->Get(i);
    GetTextExtentPoint32W(dc, s.c_str(), Integer(s.size()), &sz);
    widest = std::max<Integer>(widest, sz.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  FListControl->SetItemHeight(std::max(1, rowHeight));
  Integer selected = 0;
  if (chosen) {
    for (Integer i = 0; i < items->GetCount(); ++i)
      if (items->Get(i) == chosenText && items->GetObject(i) == chosenObject) {
        selected = i;
        break;
      }
  } else {
    // An index outside the rows, such as -1 for no selection, is passed on as it is; with -1,
    // DoneLookup returns without changing the edit.
    selected = itemIndex;
  }
  FListControl->SetItemIndex(selected);

  Integer count = items->GetCount();
  // At most DisplayCount rows are shown. With 20 rows of 16 pixels and a DisplayCount of 8 the
  // height is 16 * 8 + 4 = 132, and the width gets extra room for the scroll bar.
  Integer height = rowHeight * std::min(count, FLookup->DisplayCount) + 4;
  Integer width = widest + 8 + (count > FLookup->DisplayCount ? GetSystemMetrics(SM_CXHSCROLL) : 0);
  if (count == 0) {
    FListWindow->Hide();
    return;
  }
  FListWindow->SetBounds(left, top, width, height);
  FListWindow->SetVisible(true);
  // SWP_NOACTIVATE leaves the focus in the edit, so the user can go on typing while the list is
  // open.
  SetWindowPos(FListWindow->Handle(), HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Takes the selected row into the edit. The row's text and index are read first, then the popup
// closes, and both events run before the edit's text changes.
void TVuzEzod::DoneLookup() {
  if (!FListControl) return;
  Integer idx = FListControl->GetItemIndex();
  if (idx < 0) return;
  TStrings* items = FListControl->GetItems();
  UnicodeString text = items->Get(idx);
  Integer index = Integer(reinterpret_cast<intptr_t>(items->GetObject(idx)));
  CloseLookup();
  TStringList* values = FLookup->GetValueList();
  // The stored value replaces the row's text when there is one for this index; otherwise the row's
  // text is used as shown.
  if (values->GetCount() > 0 && index >= 0 && index < values->GetCount()) text = values->Get(index);
  if (OnLookupSelect) OnLookupSelect(this, text);
  if (OnLookupIndexSelect) OnLookupIndexSelect(this, index, text);
  if (FLookup->Multi) {
    UnicodeString v = GetText();
    // Replaces what follows the last separator and adds a new one for the next entry: "ab;c" with
    // "cd" chosen becomes "ab;cd;". Without a separator in the text, head is empty and the whole
    // text is replaced.
    size_t last = v.rfind(FLookup->Separator);
    UnicodeString head = last == UnicodeString::npos ? UnicodeString() : v.substr(0, last + 1);
    SetText(head + text + FLookup->Separator);
    SetSelStart(ValueEnd());
  } else {
    SetText(text);
    SelectAll();
  }
  // A value picked from the list is the user's change.
  SetModified(true);
}

void TVuzEzod::CloseLookup() {
  if (HandleAllocated()) {
    // The form is activated and the edit focused before the popup hides; hiding an active window
    // would leave it to Windows to choose the next one.
    HWND root = GetAncestor(FHandle, GA_ROOT);
    SetForegroundWindow(root);
    SetActiveWindow(root);
    ::SetFocus(FHandle);
  }
  if (FListWindow) FListWindow->Hide();
}

void TVuzEzod::ListKeyPress(TObject*, wchar_t& Key) {
  // Tab arrives here because UpdateLookup copies AcceptOnTab to FHandleTab, which makes the list
  // ask for that key.
  if (Key == VK_RETURN || (Key == VK_TAB && FLookup->AcceptOnTab)) DoneLookup();
}

void TVuzEzod::ListMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) { DoneLookup(); }

void TVuzEzod::CMCancelMode(TMessage& Message) {
  TCustomEdit::CMCancelMode(Message);
  if (GetLookupVisible()) FListWindow->Hide();
}

// ---- Persistence --------------------------------------------------------------------------

TCustomIniFile* TVuzEzod::CreatePersistFile() {
  if (FPersistence->Location == plRegistry) return new TRegistryIniFile(FPersistence->Key);
  // A program at C:\App\Tool.exe gets C:\App\Tool.INI.
  if (FPersistence->Key.empty()) FPersistence->Key = ChangeFileExt(ParamStr(0), L".INI");
  if (FPersistence->Section.empty()) FPersistence->Section = GetName();
  return new TIniFile(FPersistence->Key);
}

void TVuzEzod::SavePersist() {
  if (!FPersistence->Enable) return;
  std::unique_ptr<TCustomIniFile> f(CreatePersistFile());
  const UnicodeString& section = FPersistence->Section;
  f->WriteString(section, GetName(), GetTextValue());
  if (FLookup->Enabled && FLookup->History) {
    TStringList* display = FLookup->GetDisplayList();
    TStringList* values = FLookup->GetValueList();
    f->WriteInteger(section, L"LOOKUPCOUNT", display->GetCount());
    // Keys count from 1 and the lists from 0, so LOOKUPDISPL1 holds entry 0. The value list may be
    // shorter; entries beyond its end get no LOOKUPVAL key written.
    for (Integer i = 1; i <= display->GetCount(); ++i) {
      f->WriteString(section, L"LOOKUPDISPL" + IntToStr(i), display->Get(i - 1));
      if (i - 1 < values->GetCount()) f->WriteString(section, L"LOOKUPVAL" + IntToStr(i), values->Get(i - 1));
    }
  }
  f->UpdateFile();
}

void TVuzEzod::LoadPersist() {
  if (!FPersistence->Enable) return;
  std::unique_ptr<TCustomIniFile> f;
  try {
    f.reset(CreatePersistFile());
  } catch (const Exception&) {
    return;  // a store that cannot be opened reads as defaults
  }
  const UnicodeString& section = FPersistence->Section;
  if (FLookup->Enabled && FLookup->History) {
    Integer count = f->ReadInteger(section, L"LOOKUPCOUNT", 0);
    // A missing or zero count leaves the lists as they were.
    if (count > 0) {
      // A damaged count cannot ask for more entries than the section holds.
      TStringList keys;
      f->ReadSection(section, &keys);
      // With a stored count of 1000000 and 7 keys in the section, the loop runs 7 times.
      count = std::min(count, keys.GetCount());
      // The stored history replaces what the lists held, so that entries
      // are not doubled on every run; values stay parallel to the entries.
      TStringList* display = FLookup->GetDisplayList();
      TStringList* values = FLookup->GetValueList();
      display->Clear();
      values->Clear();
      for (Integer i = 1; i <= count; ++i) {
        UnicodeString valueKey = L"LOOKUPVAL" + IntToStr(i);
        if (f->ValueExists(section, valueKey)) values->Add(f->ReadString(section, valueKey, UnicodeString()));
        UnicodeString d = f->ReadString(section, L"LOOKUPDISPL" + IntToStr(i), UnicodeString());
        if (!d.empty()) display->Add(d);
      }
    }
  }
  // The default "@" tells a missing key from a stored empty text: the first leaves the edit
  // unchanged, the second empties it.
  UnicodeString s = f->ReadString(section, GetName(), L"@");
  if (s != L"@") TCustomEdit::SetTextValue(s);
}
