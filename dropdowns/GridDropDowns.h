// The grid's drop-down cell editors: each binds one drop-down control to
// the grid that owns it and follows the grid's editor key protocol (Enter,
// and Up and Down with the popup closed, commit through the grid's
// validation, Esc puts the cell's text back, Tab commits under the grid's
// Tab rule, PgUp, PgDn and End with an open popup end the edit; Up and Down
// in an open popup select the item before or after). The wheel over the
// editor is the editor's, as over the combo. The grid creates one of each
// kind on first use (EditTrackBar, EditMemo, ...), shows it over a cell while
// editing and reads its value back when the edit ends.
#pragma once

#include "dropdowns/ZuvCalculatorDropdown.h"
#include "dropdowns/ZuvColorPickerDropDown.h"
#include "dropdowns/ZuvControlDropDown.h"
#include "dropdowns/ZuvCustomGridDropDown.h"
#include "dropdowns/ZuvDetailDropDown.h"
#include "dropdowns/ZuvImagePickerDropDown.h"
#include "dropdowns/ZuvMemoDropDown.h"
#include "dropdowns/ZuvMultiColumnDropDown.h"
#include "dropdowns/ZuvTimePickerDropDown.h"
#include "dropdowns/ZuvTrackBarDropDown.h"
#include "editors/GridEditors.h"
#include "grid/model/ZevIror.h"

// What the grid reads from any of its drop-down editors.
struct TGridDropDownState {
  // Set by Esc; the grid then leaves the cell as it was.
  bool FReset = false;
};

// A picker's choice goes through the grid's selection handler once for each
// choice an edit makes, however often its value is read.
class TPickerChoice {
 public:
  // A new edit asks the handler afresh.
  void ForgetChoice() { FChosen.clear(); }

 protected:
  // Whether State is a choice not yet reported.
  bool NewChoice(const UnicodeString& State) {
    if (State == FChosen) return false;
    FChosen = State;
    return true;
  }

 private:
  UnicodeString FChosen;
};

// What the ten editors share. TBase is the drop-down control edited with.
template <class TBase>
class TGridDropDownEditor : public TGridEditorControl<TBase>, public TGridDropDownState {
 public:
  explicit TGridDropDownEditor(TComponent* AOwner) : TGridEditorControl<TBase>(AOwner) {}

  TKeySet ProtocolKeys() override {
    TKeySet keys{VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT};
    // End moves the caret while the popup is closed; Up and Down in an open
    // popup are the popup's (the item before or after).
    if (this->GetDroppedDown()) {
      keys.Include(VK_END);
    } else {
      keys.Include(VK_UP);
      keys.Include(VK_DOWN);
    }
    return keys;
  }
  bool CommitsOn(Word Key) override { return Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN; }
  bool PopupOpen() override { return this->GetDroppedDown(); }
  UnicodeString EditorValue() override { return this->GetText(); }
  void ShowValue(const UnicodeString& Value) override { this->SetTextDirect(Value); }
  void SelectValue(bool All) override {
    const Integer n = Integer(this->GetText().size()) + Integer(this->GetPrefix().size());
    this->SetSelStart(All ? 0 : n);
    this->SetSelLength(All ? n : 0);
  }
  // The value of an open popup is taken before a commit.
  void BeforeCommit() override {
    if (this->GetDroppedDown()) this->HideDropDown(false);
  }
  // Esc: the cell keeps the value it had when the edit began, whatever the
  // editor shows or has already written.
  void Reset() override {
    FReset = true;
    ShowValue(this->FGrid->Edit().TextBefore());
  }
  void Finish(Word& Key, TShiftState Shift) override {
    TZorOdudazEviv* g = this->FGrid;
    if (Key == VK_ESCAPE) {
      g->HideInplaceEdit();
      if (g->CanFocus()) g->SetFocus();
      return;
    }
    if (this->GetDroppedDown()) {
      g->HideInplaceEdit();
      // With the popup open these keys end the edit where it is.
      if (Key == VK_PRIOR || Key == VK_NEXT) Key = 0;
    }
    GridEditorKeys::GenericEnding(g, Key, Shift, false);
    Key = 0;
  }

  void KeyDown(Word& Key, TShiftState Shift) override {
    Forced = false;
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    // Alt+Down is the popup's key.
    if (Key == VK_DOWN && Shift.Contains(ssAlt)) {
      TBase::KeyDown(Key, Shift);
      return;
    }
    // Enter takes a value chosen in the open popup before it commits.
    if (Key == VK_RETURN && this->GetDroppedDown()) this->HideDropDown(false);
    TGridEditorControl<TBase>::KeyDown(Key, Shift);
  }
  // A key in the open popup's control (Tab or F4 closing it): what was
  // typed there before it goes in first.
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override {
    GridEditorKeys::TActingOnKey acting(this->FGrid, 0, Key);
    TBase::OnDropDownControlKeyDown(Key, Shift);
  }
  void KeyPress(wchar_t& Key) override {
    TZorOdudazEviv* g = this->FGrid;
    if (g && g->OnKeyPress) g->OnKeyPress(this, Key);
    if (Key == 27 || Key == L'\r' || Key == L'\t') Key = 0;
    TBase::KeyPress(Key);
  }
  // The drop-down handles Enter, Esc and Tab in its own character handler;
  // the grid's key-press event sees them all the same, before they go.
  void WMChar(TWMChar& Message) override {
    wchar_t key = wchar_t(Message.CharCode());
    if (key == 27 || key == L'\r' || key == L'\t') {
      TZorOdudazEviv* g = this->FGrid;
      if (g && g->OnKeyPress) g->OnKeyPress(this, key);
      Message.Result = 0;
      return;
    }
    TBase::WMChar(Message);
  }
  void Change() override {
    TBase::Change();
    TZorOdudazEviv* g = this->FGrid;
    if (g && g->OnEditChange) g->OnEditChange(g, g->GetColEx(), g->GetRowEx(), this->GetText());
  }
  void WMSetFocus(TWMSetFocus& Message) override {
    TBase::WMSetFocus(Message);
    if (CaretUnderMouse()) PlaceCaretUnderMouse();
  }
  // The wheel over the editor or its open popup steps what the editor shows
  // (where the control steps at all) and goes no further, as over the
  // combo: the grid neither moves nor ends the edit with a value no one
  // chose. Elsewhere over the grid it moves the grid, and the edit ends as
  // any move ends it.
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override {
    return TBase::DoMouseWheelDown(Shift, MousePos) || WheelOverEditor(MousePos);
  }
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override {
    return TBase::DoMouseWheelUp(Shift, MousePos) || WheelOverEditor(MousePos);
  }

 protected:
  // Whether a click that started the edit places the caret where it was.
  virtual bool CaretUnderMouse() { return false; }
  bool WheelOverEditor(const TPoint& MousePos) {
    if (this->GetDroppedDown()) return true;
    const TRect cr = this->GetClientRect();
    return PtInRect(cr.ptr(), POINT(this->ScreenToClient(MousePos)));
  }
  void PlaceCaretUnderMouse() {
    TZorOdudazEviv* g = this->FGrid;
    if (!g || !g->LButFlg || !this->HandleAllocated()) return;
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(this->GetHandle(), &pt);
    if (pt.x < 0 || pt.y < 0 || pt.x > this->GetWidth() || pt.y > this->GetHeight()) return;
    const LRESULT r = SendMessageW(this->GetHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y));
    if (r == -1) return;
    this->SetSelStart(LOWORD(r));
    this->SetSelLength(0);
    g->LButFlg = false;
  }

 private:
  bool Forced = false;
  bool WorkMode = true;
};

class TGridTrackbarDropDown : public TGridDropDownEditor<TZuvTrackBarDropDown> {
 public:
  explicit TGridTrackbarDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  // The cell's text through the formatted setter (prefix and suffix come
  // back with it), the bar at its number, at its start for a text that is
  // none: an empty cell shows empty, not the bar where an earlier edit left
  // it, and an edit left untouched writes nothing.
  void ShowValue(const UnicodeString& Value) override {
    Integer n = 0;
    SetPosition(TryStrToInt(Value, n) ? n : GetMin());
    SetText(Value);
  }
  void DoChange() {}

 protected:
  bool CaretUnderMouse() override { return true; }
};

class TGridMemoDropDown : public TGridDropDownEditor<TZuvMemoDropDown> {
 public:
  explicit TGridMemoDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  // The memo's lines as the one text a cell holds, not the edit's summary.
  // Line breaks at the end are no part of it: the memo's window and its
  // stored lines end a text differently, and a value shown again must read
  // back as the same value.
  UnicodeString EditorValue() override {
    UnicodeString s = GetMemoText()->GetText();
    while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r')) s.pop_back();
    return s;
  }
  // A value the grid shows (a refused one for correcting, the text before
  // an Esc) is not typed: the memo's write as it is typed into stays out.
  void ShowValue(const UnicodeString& Value) override {
    auto shown = SetForScope(FGrid->FEditStart, true);
    TGridDropDownEditor::ShowValue(Value);
  }

 protected:
  bool CaretUnderMouse() override { return true; }
};

class TGridCalculatorDropDown : public TGridDropDownEditor<TZuvCalculatorDropdown> {
 public:
  explicit TGridCalculatorDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  void KeyDown(Word& Key, TShiftState Shift) override {
    // A pending calculation is finished before Enter commits it; a value the
    // user did not touch is not reformatted.
    if (Key == VK_RETURN && !FGrid->Edit().Untouched(*this)) CalcResult();
    TGridDropDownEditor::KeyDown(Key, Shift);
  }

 protected:
  bool CaretUnderMouse() override { return true; }
};

class TGridTimepickerDropDown : public TGridDropDownEditor<TZuvTimePickerDropDown> {
 public:
  explicit TGridTimepickerDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) { SetFocusDraw(false); }
  // A time with a place left blank is refused by the grid's validation,
  // with its balloon, as any refused value is: the field's own check would
  // hold the focus with a message box of its own.
  void ValidateEdit() override {}
  bool ValueComplete() override {
    try {
      TZuvTimePickerDropDown::ValidateEdit();
    } catch (const EDBEditError&) {
      return false;
    }
    return true;
  }
};

class TGridDetailPickerDropDown : public TGridDropDownEditor<TZuvDetailDropDown> {
 public:
  explicit TGridDetailPickerDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  // With the list closed Up and Down end the edit, as in the combo list:
  // they never step to the item before or after the cell's.
  void WMKeyDown(TWMKey& Message) override {
    const Word key = Message.CharCode();
    if ((key == VK_UP || key == VK_DOWN) && !GetDroppedDown() && KeyState(VK_MENU) >= 0)
      TZuvCustomDropDown::WMKeyDown(Message);
    else
      TGridDropDownEditor::WMKeyDown(Message);
  }
};

class TGridGridDropDown : public TGridDropDownEditor<TZuvMultiColumnDropDown> {
 public:
  explicit TGridGridDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  UnicodeString EditorValue() override { return GetTextEx(); }
  void Reset() override {
    // Changes made in the open popup go first.
    HideDropDown(true);
    TGridDropDownEditor::Reset();
  }
};

class TGridColorDropDown : public TGridDropDownEditor<TZuvColorPickerDropDown>, public TPickerChoice {
 public:
  explicit TGridColorDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  TKeySet ProtocolKeys() override {
    // The open picker keeps its navigation keys; closed, Home ends the edit too.
    if (GetDroppedDown()) return {VK_TAB, VK_RETURN, VK_ESCAPE};
    return {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN, VK_HOME};
  }
  bool CommitsOn(Word Key) override { return Key == VK_RETURN; }
  // The colour chosen and its name.
  UnicodeString EditorState() override { return GetSelectedColorTextValue() + L"|" + IntToStr(GetSelectedColor()); }
  // The name, as the grid's OnColorSelected leaves it.
  UnicodeString EditorValue() override {
    Choose();
    return FValue;
  }
  // The colour goes into the cell with the name: a shape's colour, else the
  // cell's (whose row is the record's real one).
  void WriteLook(Integer ACol, Integer ARow) override {
    Choose();
    if (FGrid->GetCellType(ACol, ARow) == ctShape)
      FGrid->SetShapeColor(ACol, ARow, FColour);
    else
      FGrid->SetColors(ACol, FGrid->RealRowIndex(ARow), FColour);
  }

 private:
  // The choice through the grid's OnColorSelected, once for each choice.
  void Choose() {
    if (!NewChoice(EditorState())) return;
    FColour = GetSelectedColor();
    FValue = GetSelectedColorTextValue();
    if (FGrid->OnColorSelected) FGrid->OnColorSelected(FGrid, FGrid->GetRealCol(), FGrid->GetRowEx(), FColour, FValue);
  }
  UnicodeString FValue;
  TColor FColour = clNone;
};

class TGridImageDropDown : public TGridDropDownEditor<TZuvImagePickerDropDown>, public TPickerChoice {
 public:
  explicit TGridImageDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  UnicodeString EditorState() override { return IntToStr(GetImageIndex()); }
  // A data image cell holds the chosen index as text; any other cell keeps
  // its own text (the picker writes none into it, and its empty caption
  // must not replace it).
  UnicodeString EditorValue() override {
    Choose();
    if (FGrid->GetCellType(FGrid->GetRealCol(), FGrid->GetRowEx()) == ctDataImage) return IntToStr(FIndex);
    return FGrid->Edit().TextBefore();
  }
  // An image-list cell shows the chosen image.
  void WriteLook(Integer ACol, Integer ARow) override {
    Choose();
    if (FGrid->GetCellType(ACol, ARow) == ctImageList) FGrid->SetImageIdx(ACol, ARow, FIndex);
  }

 private:
  // The choice through the grid's OnImageSelected, once for each choice.
  void Choose() {
    if (!NewChoice(EditorState())) return;
    FIndex = GetImageIndex();
    if (FGrid->OnImageSelected) FGrid->OnImageSelected(FGrid, FGrid->GetRealCol(), FGrid->GetRowEx(), FIndex);
  }
  Integer FIndex = -1;
};

class TGridZevIrorDropDown : public TGridDropDownEditor<TCustomZevIrorDropDown> {
 public:
  explicit TGridZevIrorDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
  UnicodeString EditorValue() override { return GetTextEx(); }
  // The grid in the popup.
  TZorOdudazEviv* GetZevIror() { return GetGrid(); }
};

class TGridControlDropDown : public TGridDropDownEditor<TZuvControlDropDown> {
 public:
  explicit TGridControlDropDown(TComponent* AOwner) : TGridDropDownEditor(AOwner) {}
};
