/*
 * Couples a one-line edit to a multi-line memo in its popup. A stored string list holds the text:
 * memo changes are copied into it, and its change event writes a one-line summary into the edit.
 * Text entered in the edit runs the other way and replaces the whole memo text. A flag and a
 * temporarily detached event keep the two directions from feeding each other. Opening takes a
 * snapshot of the memo, which cancelling puts back.
 */
#include "dropdowns/ZuvMemoDropDown.h"

#include "vcl/Menus.h"

TZuvMemoDropDown::TZuvMemoDropDown(TComponent* AOwner)
    : TZuvCustomDropDown(AOwner),
      FStoredText(std::make_unique<TStringList>()) {
  FStoredText->OnChange = [this](TObject* s) { OnMemoTextChanged(s); };
  if (!IsDesigning()) CreateDropDownForm();
}

// Both handlers capture this, so they are cleared before the members and the owned memo are
// destroyed.
TZuvMemoDropDown::~TZuvMemoDropDown() {
  DestroyingWindowed();
  if (FMemo) FMemo->OnChange = nullptr;
  FStoredText->OnChange = nullptr;
}

void TZuvMemoDropDown::CreateDropDownForm() {
  TZuvCustomDropDown::CreateDropDownForm();
  if (!FDropDownForm) return;
  if (!FMemo) {
    FMemo = new TMemo(this);
    FMemo->SetParent(FDropDownForm);
    FMemo->SetHeight(100);
    FMemo->SetBorderStyle(bsNone);
    FMemo->SetWantTabs(true);
    FMemo->SetTabStop(true);
    FMemo->OnChange = [this](TObject* s) { MemoChanged(s); };
  }
  SetControl(FMemo);
}

void TZuvMemoDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TZuvCustomDropDown::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMemo) FMemo = nullptr;
  if (AComponent == FMemoPopup) FMemoPopup = nullptr;
}

// Before the memo exists, as at design time, callers get the stored list; afterwards they get the
// memo's own lines. Either way the list stays owned by this control.
TStrings* TZuvMemoDropDown::GetMemoText() {
  if (!FMemo) return FStoredText.get();
  return FMemo->GetLines();
}

void TZuvMemoDropDown::SetMemoText(TStrings* Value) {
  FStoredText->Assign(Value);
  if (FMemo) FMemo->GetLines()->Assign(Value);
}

void TZuvMemoDropDown::SetMemoReadOnly(bool Value) {
  FMemoReadOnly = Value;
  // While the popup is closed the value is only kept; BeforeDropDown applies it at the next
  // opening.
  if (FMemo && FDroppedDown) FMemo->SetReadOnly(Value);
}

void TZuvMemoDropDown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  FDropDownForm->SetCancelOnDeActivate(false);
  if (!FMemo) return;
  if (FEditorEnabled) FMemo->GetLines()->SetText(FStoredText->GetText());
  FMemo->SetPopupMenu(FMemoPopup);
  FMemo->SetMaxLength(GetMaxLength());
  FMemo->SetScrollBars(FMemoScrollBars);
  FMemo->SetReadOnly(FMemoReadOnly);
  // Taken after the reload above, so a cancel returns to exactly what the popup showed when it
  // opened.
  FOpenMemoText = FMemo->GetLines()->GetText();
}

void TZuvMemoDropDown::MemoChanged(TObject*) {
  FMemoChanged = true;
  // Assigning fires the list's OnChange, which refreshes the edit's summary, except when Change
  // has detached it.
  FStoredText->Assign(FMemo->GetLines());
  if (OnMemoChange) OnMemoChange(this);
}

void TZuvMemoDropDown::SetMemoLines(const UnicodeString& Text) {
  // A multi-line edit window does not report text set by code; the memo's
  // change handling runs once either way.
  FMemoChanged = false;
  FMemo->GetLines()->SetText(Text);
  if (!FMemoChanged) MemoChanged(FMemo);
}

// An editable edit gets the first line unshortened, since its text can be written back as memo
// text. Otherwise the line is fitted to the edit: "abc" and "def" give "abc..." if "abc" fits,
// while a lone "abc" stays as it is.
void TZuvMemoDropDown::OnMemoTextChanged(TObject*) {
  UnicodeString summary;
  if (FStoredText->GetCount() > 0) {
    const UnicodeString first = FStoredText->Get(0);
    if (FEditorEnabled) {
      summary = first;
    } else {
      TCanvas c;
      HDC dc = HandleAllocated() ? GetDC(FHandle) : nullptr;
      if (dc) {
        c.SetHandle(dc);
        c.GetFont()->Assign(GetFont());
      }
      const Integer width = GetEditRect().Width();
      if (ZivEduzAzod::GetTextSize(dc ? &c : nullptr, first).X < width)
        summary = first + (FStoredText->GetCount() > 1 ? UnicodeString(L"...") : UnicodeString());
      else if (dc)
        summary = ZivEduzAzod::GetTextOfSize(&c, first, width, true);
      else
        summary = first;
      if (dc) {
        c.SetHandle(nullptr);
        ReleaseDC(FHandle, dc);
      }
    }
  }
  // Makes Change skip its write-back; otherwise a summary such as "abc..." would replace the full
  // text.
  auto internal = SetForScope(FInternalUpdate, true);
  SetTextDirect(summary);
}

void TZuvMemoDropDown::Change() {
  if (!FInternalUpdate) {
    // Text typed or assigned into the edit becomes the whole memo text.
    const UnicodeString text = GetText();
    // With the event attached, storing the text would rewrite the edit while the user is typing in
    // it.
    auto detached = SetForScope(FStoredText->OnChange, nullptr);
    if (FMemo) SetMemoLines(text);
    FStoredText->SetText(text);
  }
  TCustomMaskEdit::Change();
}

void TZuvMemoDropDown::OnHideDropDown() {
  TZuvCustomDropDown::OnHideDropDown();
  if (FMemo) FStoredText->SetText(FMemo->GetLines()->GetText());
  OnMemoTextChanged(this);
  SetSel(0, 0);
}

void TZuvMemoDropDown::DoHideDropDown(bool Cancel) {
  // The focus coming back to the edit must not reopen the popup.
  auto noAutoDrop = SetForScope(FAutoDrop, false);
  if (Cancel && FMemo && FDropDownForm && FDropDownForm->GetVisible()) {
    // Back to the text from the opening; the edit's summary follows, so
    // the framework finds nothing more to restore.
    SetMemoLines(FOpenMemoText);
    FOpenText = GetText();
  }
  TZuvCustomDropDown::DoHideDropDown(Cancel);
}

void TZuvMemoDropDown::DoEnter() {
  TZuvCustomDropDown::DoEnter();
  if (FAutoDrop) ShowDropDown();
}

// Tab closes the popup and keeps the text. Only Alt combinations, Escape and F4 go on to the base
// class, so Enter and the arrows remain editing keys of the memo.
void TZuvMemoDropDown::OnDropDownControlKeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB) {
    Key = 0;
    HideDropDown(false);
    SelectAll();
    return;
  }
  if (Shift.Contains(ssAlt) || KeyState(VK_MENU) < 0 || Key == VK_ESCAPE || Key == VK_F4)
    TZuvCustomDropDown::OnDropDownControlKeyDown(Key, Shift);
  if (Key == 'A' && KeyState(VK_CONTROL) < 0 && FMemo) FMemo->SelectAll();
}

void TZuvMemoDropDown::OnDropDownControlKeyUp(Word& Key, TShiftState Shift) {
  if (Shift.Contains(ssAlt) || KeyState(VK_MENU) < 0 || Key == VK_ESCAPE || Key == VK_F4)
    TZuvCustomDropDown::OnDropDownControlKeyUp(Key, Shift);
}

void TZuvMemoDropDown::OnDropDownControlKeyPress(wchar_t& Key) {
  // Clearing Key in the key-down handler does not stop the character message, and the memo accepts
  // tabs, so the tab is swallowed here too.
  if (Key == L'\t') {
    Key = 0;
    SelectAll();
    return;
  }
  if (KeyState(VK_MENU) < 0 || Key == VK_ESCAPE) TZuvCustomDropDown::OnDropDownControlKeyPress(Key);
}

void TZuvMemoDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using M = TZuvMemoDropDown;
  P.Add(L"AutoDrop", &M::GetAutoDrop, &M::SetAutoDrop).SetDefault(0);
  P.Add(L"MemoText", &M::GetMemoText);
  P.Add(L"MemoReadOnly", &M::GetMemoReadOnly, &M::SetMemoReadOnly).SetDefault(0);
}
