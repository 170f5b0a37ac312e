// The grid's spin, date, date-and-time, edit-with-button and unit editors,
// their editor kinds, and the grid's accessors and relays for them.
#include "editors/GridEditorsEx.h"

#include <algorithm>
#include <vector>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/model/ZevIrorUnit.h"
#include "render/ZezOdorText.h"
#include "vcl/Clipbrd.h"
#include "vcl/DateUtils.h"

namespace {

// The date (and time) a cell text holds; false for a text that holds no
// date: empty, no date at all, or a time alone ("3" reads as 3 o'clock of no
// day).
bool HoldsDate(const UnicodeString& s, TDateTime& d) {
  if (TryStrToDate(s, d)) return true;
  TDateTime t = 0;
  return TryStrToDateTime(s, d) && !TryStrToTime(s, t);
}

// The date of a cell text; the present moment when it is no date.
TDateTime DateOrNow(const UnicodeString& s, bool Time) {
  TDateTime d = 0;
  if (Time ? TryStrToTime(s, d) : HoldsDate(s, d)) return d;
  return Now();
}

// The editor kinds' common end: the control hidden and disabled, the edit
// mode off.
void HideControl(TZorOdudazEviv* g, TWinControl* c) {
  g->EditMode = false;
  if (!c) return;
  c->SetEnabled(false);
  c->SetVisible(false);
}

// Places a control over the cell (the editor's own height where it keeps
// one).
void PlaceAtCell(TWinControl* c, const TEditorPlacement& P) {
  c->SetBounds(P.R.Left, P.R.Top, P.CellWidth, P.CellHeight);
}

// ---- character filters of the edit-with-button editors ----

// Whether the character typed into Edit passes the integer filter (digits,
// a leading minus sign and the control keys); a refusal beeps.
bool IntegerCharOk(TCustomEdit* Edit, wchar_t Ch) {
  if (Ch == VK_BACK || Ch == VK_TAB || Ch == VK_RETURN || Ch == VK_ESCAPE || (Ch >= L'0' && Ch <= L'9')) return true;
  if (Ch == L'-' && Edit->GetText().find(L'-') == UnicodeString::npos && Edit->GetSelStart() == 0) return true;
  Beep();
  return false;
}

// Whether the character passes the float filter: one decimal separator, no
// thousand separator, a leading minus sign; Ctrl shortcuts pass.
bool FloatCharOk(TCustomEdit* Edit, wchar_t Ch) {
  if (!ZezOdor::CheckFloatNumNoExp(Ch)) return KeyState(VK_CONTROL) < 0;
  const UnicodeString text = Edit->GetText();
  const UnicodeString sel = Edit->GetSelText();
  if (Ch == ZevIror::DecimalSeparator())
    return text.find(Ch) == UnicodeString::npos || sel.find(Ch) != UnicodeString::npos;
  if (Ch == ZevIror::ThousandSeparator()) return false;
  if (Ch == L'-') {
    if (sel.find(L'-') != UnicodeString::npos ||
        (Edit->GetSelStart() == 0 && text.find(L'-') == UnicodeString::npos))
      return true;
    Beep();
    return false;
  }
  return true;
}

// Filters a typed character by the kind being edited: Text kinds pass
// everything, Numeric and Float kinds their filter, any other kind nothing.
bool CharPasses(TCustomEdit* Edit, TEditorType Kind, std::initializer_list<TEditorType> Text, TEditorType Numeric,
                TEditorType Float, wchar_t Ch) {
  if (std::find(Text.begin(), Text.end(), Kind) != Text.end()) return true;
  if (Kind == Numeric) return IntegerCharOk(Edit, Ch);
  if (Kind == Float) return FloatCharOk(Edit, Ch);
  return false;
}

// Selects the whole text of an edit, or puts the caret after it.
void SelectText(TCustomEdit* e, bool All) {
  if (All) {
    e->SelectAll();
  } else {
    e->SetSelStart(Integer(e->GetText().size()));
    e->SetSelLength(0);
  }
}

// The form a date or time text is written in, read from a text the cell
// held: the format among the usual ones that writes Held's value back as
// Held (the locale's long and short time, 24 and 12 hours, with and without
// seconds; the short date before it, alone or with one of those). A form
// that leaves the date or the time out fits only a value without one. Empty
// when none fits: the caller's default form then.
UnicodeString HeldForm(const UnicodeString& Held, TDateTime Value, bool WithDate) {
  if (Held.empty()) return UnicodeString();
  TDateTime held = 0;
  if (!(WithDate ? TryStrToDateTime(Held, held) : TryStrToTime(Held, held))) return UnicodeString();
  const UnicodeString times[] = {ZevIror::LongTimeFormat(), ZevIror::ShortTimeFormat(),
                                 L"hh:mm:ss",  L"h:mm:ss",  L"hh:mm",  L"h:mm",
                                 L"h:mm:ss AMPM", L"hh:mm:ss AMPM", L"h:mm AMPM", L"hh:mm AMPM"};
  std::vector<UnicodeString> forms;
  if (WithDate) {
    if (TimeOf(Value) == 0) forms.push_back(ZevIror::ShortDateFormat());
    for (const UnicodeString& t : times) forms.push_back(ZevIror::ShortDateFormat() + L" " + t);
  }
  if (!WithDate || DateOf(Value) == 0)
    for (const UnicodeString& t : times) forms.push_back(t);
  for (const UnicodeString& f : forms)
    if (FormatDateTime(f, held) == Held) return f;
  return UnicodeString();
}

// Leaves the field being typed in the picker window H, so that its digits
// count: the platform's picker holds a field's digits unreported until the
// field is full or left.
void LeaveTypedField(HWND H) {
  SendMessageW(H, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageW(H, WM_KEYUP, VK_RIGHT, LPARAM(0xC0000001));
}

// The state of a picker: its value and the digits typed into it so far
// (the platform's picker holds a field's first digit unreported until the
// field is complete or left, yet that digit is the user's typing).
UnicodeString StateWithDigits(const UnicodeString& Value, unsigned Digits) {
  return Value + L'|' + IntToStr(Integer(Digits));
}

// Ends the edit from a key: the grid hides the editor and takes the focus;
// Enter then moves on as the grid's own Enter does.
void HideAndAdvance(TZorOdudazEviv* g, Word Key) {
  g->HideInplaceEdit();
  if (g->CanFocus()) g->SetFocus();
  if (Key == VK_RETURN && g->GetNavigation()->AdvanceOnEnter)
    g->AdvanceEdit(g->GetColEx(), g->GetRowEx(), false, true, !GridEditorKeys::ShiftHeld(), false, true);
}

// The ellipsis button: the text goes through the grid's handler and comes
// back selected.
template <class TEdit>
void EllipsisToText(TZorOdudazEviv* g, TEdit* e) {
  e->SetText(g->EllipsClick(e->GetText()));
  e->SelectAll();
  e->Invalidate();
}

}  // namespace

// ---- TGridSpin ---------------------------------------------------------------------------------

TGridSpin::TGridSpin(TComponent* AOwner) : TGridEditorControl<TRazSpinEdit>(AOwner) {
  SetVisible(false);
  FMinValue = 0;
  FMaxValue = 100;
  FIncrement = 1;
}

void TGridSpin::SelectValue(bool All) { SelectText(this, All); }

UnicodeString TGridSpin::EditorValue() {
  if (IsEmptyValue()) return UnicodeString();
  switch (FSpinType) {
    case sptNormal: return IntToStr(GetValue());
    case sptFloat: return ::Format(FGrid->FloatFormat, {GetFloatValue()});
    case sptTime: return GetText();
    default: {
      const TDateTime d = GetDateValue();
      return d > 0.0 || FGrid->ShowNullDates ? DateToStr(d) : UnicodeString();
    }
  }
}

void TGridSpin::Refused(Word) {
  // The cell's (restored) text, the caret after it; no advance for the key.
  SetText(FGrid->GetCurrentCell());
  SelectValue(false);
  Invalidate();
  FGrid->FNoAutoAdvance = true;
}

void TGridSpin::Reset() {
  SetText(FGrid->Edit().TextBefore());
  if (FSpinType == sptNormal) {
    Integer v = 0, code = 0;
    Val(GetText(), v, code);
    SetValue(code == 0 ? v : 0);
  } else if (FSpinType == sptFloat) {
    SetFloatValue(StrToFloatDef(GetText(), 0));
  }
}

void TGridSpin::Finish(Word& Key, TShiftState Shift) {
  GridEditorKeys::GenericEnding(FGrid, Key, Shift, false);
  Key = 0;
}

void TGridSpin::CheckMinMax() {
  // An emptied value stays empty; there is nothing to clamp.
  if (IsEmptyValue()) return;
  if (FSpinType == sptNormal && FMinValue != FMaxValue) {
    const Integer v = GetValue();
    if (v < FMinValue) SetValue(FMinValue);
    if (GetValue() > FMaxValue) SetValue(FMaxValue);
  } else if (FSpinType == sptFloat && FMinFloatValue != FMaxFloatValue) {
    const double v = GetFloatValue();
    if (v < FMinFloatValue) SetFloatValue(FMinFloatValue);
    if (GetFloatValue() > FMaxFloatValue) SetFloatValue(FMaxFloatValue);
  }
}

void TGridSpin::DoClick(bool UpDown) {
  TZorOdudazEviv* g = FGrid;
  const Integer col = g->GetColEx(), row = g->GetRowEx();
  switch (FSpinType) {
    case sptNormal:
      if (g->OnSpinClick) g->OnSpinClick(g, col, row, GetValue(), UpDown);
      break;
    case sptFloat:
      if (g->OnFloatSpinClick) g->OnFloatSpinClick(g, col, row, GetFloatValue(), UpDown);
      break;
    case sptDate:
      if (g->OnDateSpinClick) g->OnDateSpinClick(g, col, row, GetDateValue(), UpDown);
      break;
    case sptTime:
      if (g->OnTimeSpinClick) g->OnTimeSpinClick(g, col, row, GetTimeValue(), UpDown);
      break;
  }
}

void TGridSpin::UpClick(TObject* Sender) {
  TRazSpinEdit::UpClick(Sender);
  DoClick(true);
}

void TGridSpin::DownClick(TObject* Sender) {
  TRazSpinEdit::DownClick(Sender);
  DoClick(false);
}

void TGridSpin::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_HOME || Key == VK_END) {
    const bool home = Key == VK_HOME;
    if (FSpinType == sptNormal) SetValue(home ? FMaxValue : FMinValue);
    if (FSpinType == sptFloat) SetFloatValue(home ? FMaxFloatValue : FMinFloatValue);
    if (FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, FGrid->GetColEx(), FGrid->GetRowEx(), GetValue(), home);
  }
  TGridEditorControl<TRazSpinEdit>::KeyDown(Key, Shift);
}

void TGridSpin::KeyPress(wchar_t& Key) {
  if (Key == 27) Key = 0;
  if (Key != L'\r') TRazSpinEdit::KeyPress(Key);
}

void TGridSpin::WMChar(TWMChar& Message) {
  if (Message.CharCode() == VK_TAB || Message.CharCode() == VK_RETURN) return;
  TRazSpinEdit::WMChar(Message);
}

void TGridSpin::Change() {
  TRazSpinEdit::Change();
  if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->GetColEx(), FGrid->GetRowEx(), GetText());
}

void TGridSpin::DoExit() {
  CheckMinMax();
  TGridEditorControl<TRazSpinEdit>::DoExit();
}

// ---- TGridDatePicker ---------------------------------------------------------------------------

TGridDatePicker::TGridDatePicker(TComponent* AOwner) : TGridEditorControl<TRazDateTimePicker>(AOwner) {
  SetVisible(false);
}

UnicodeString TGridDatePicker::EditorValue() {
  if (GetKind() != dtkTime) return GetChecked() ? DateToStr(GetDate()) : UnicodeString();
  // The time as the picker shows it, in its own format.
  if (!GetFormat().empty() && HandleAllocated()) {
    wchar_t buf[128] = {};
    if (GetWindowTextW(GetHandle(), buf, 128) > 0) return buf;
  }
  // Else in the form the cell held it (14:30:00 stays on 24 hours), the
  // long time format for a cell that held none.
  const TDateTime t = TimeOf(GetTime());
  const UnicodeString form = HeldForm(FGrid->Edit().TextBefore(), t, false);
  return form.empty() ? TimeToStr(t) : FormatDateTime(form, t);
}

void TGridDatePicker::ShowValue(const UnicodeString& Value) {
  if (GetKind() == dtkTime) {
    TDateTime t = 0;
    if (TryStrToTime(Value, t))
      SetTime(t);
    else
      SetDate(Now());
  } else {
    SetDate(InRange(DateOrNow(Value, false)));
  }
}

TDateTime TGridDatePicker::InRange(TDateTime x) {
  if (GetMaxDate() != 0 && x > GetMaxDate()) x = GetMaxDate();
  if (GetMinDate() != 0 && x < GetMinDate()) x = GetMinDate();
  return x;
}

void TGridDatePicker::Reset() { ShowCellText(FGrid->GetCurrentCell()); }

void TGridDatePicker::Finish(Word& Key, TShiftState Shift) {
  // A key that closes the calendar does not end the edit.
  if (!GetDroppedDown()) FGrid->DoneInplaceEdit(Key, Shift);
  TNavigation* nav = FGrid->GetNavigation();
  if (nav->AdvanceOnEnter && nav->AdvanceAutoEdit) FGrid->ShowInplaceEdit();
}

UnicodeString TGridDatePicker::EditorState() { return StateWithDigits(EditorValue(), FDigitsTyped); }

void TGridDatePicker::BeforeCommit() {
  if (FDigitsTyped && HandleAllocated()) LeaveTypedField(GetHandle());
}

void TGridDatePicker::KeyPress(wchar_t& Key) {
  if (Key >= L'0' && Key <= L'9') {
    ++FDigitsTyped;
    const TDateTime v = GetDateTime();
    DecodeTime(v, Fth, Ftm, Fts, Ftms);
    DecodeDate(v, Fy, Fm, Fd);
    TRazDateTimePicker::KeyPress(Key);
    if (HandleAllocated()) PostMessageW(GetHandle(), VedUzirOvarAzazez::WM_DTPSHIFTFOCUS, 0, 0);
  } else {
    TRazDateTimePicker::KeyPress(Key);
  }
  if (FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, Key);
}

void TGridDatePicker::ShiftFocus() {
  if (!HandleAllocated()) return;
  Word y, m, d, h, n, s, ms;
  const TDateTime v = GetDateTime();
  DecodeTime(v, h, n, s, ms);
  DecodeDate(v, y, m, d);
  bool right;
  if (GetKind() == dtkTime) {
    right = h != Fth || n != Ftm || s != Fts;
  } else {
    const UnicodeString f = GetFormat();
    const bool dayChanged = d != Fd, monthChanged = m != Fm, yearChanged = y != Fy;
    if (f.empty()) {
      right = dayChanged || monthChanged;
    } else {
      // The last field of the format complete: stay there.
      const wchar_t c = f.back();
      const bool lastDone = ((c == L'D' || c == L'd') && dayChanged) || ((c == L'M' || c == L'm') && monthChanged) ||
                            ((c == L'Y' || c == L'y') && yearChanged);
      right = !lastDone && (dayChanged || monthChanged || yearChanged);
    }
  }
  if (right) PostMessageW(GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
}

void TGridDatePicker::WndProc(TMessage& Message) {
  TGridEditorControl<TRazDateTimePicker>::WndProc(Message);
  if (Message.Msg == VedUzirOvarAzazez::WM_DTPSHIFTFOCUS)
    ShiftFocus();
  else if (Message.Msg == WM_NCPAINT)
    PaintFrame();
}

void TGridDatePicker::WMNCPaint(TMessage& Message) {
  TGridEditorControl<TRazDateTimePicker>::WMNCPaint(Message);
  PaintFrame();
}

void TGridDatePicker::PaintFrame() {
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(GetHandle());
  if (!dc) return;
  RECT r{};
  GetWindowRect(GetHandle(), &r);
  OffsetRect(&r, -r.left, -r.top);
  HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(clWindow)));
  FrameRect(dc, &r, b);
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(GetHandle(), dc);
}

// ---- TGridDateTimePicker -----------------------------------------------------------------------

TGridDateTimePicker::TGridDateTimePicker(TComponent* AOwner) : TGridEditorControl<TVedUzirOvarAzazez>(AOwner) {
  SetVisible(false);
  SetGridTabhandling(true);
}

UnicodeString TGridDateTimePicker::EditorValue() {
  if (!GetChecked()) return UnicodeString();
  const TDateTime v = GetDateTimeEx();
  // An unchanged value is the cell's text as it was (the format here drops
  // the seconds).
  if (v == FGrid->FOriginalDateTime) return FOriginalText;
  // In the form the cell held it (a date stays a date while no time of day
  // is set), else the short date and the short time.
  const UnicodeString form = HeldForm(FOriginalText, v, true);
  if (!form.empty()) return FormatDateTime(form, v);
  return DateToStr(v) + L" " + FormatDateTime(ZevIror::ShortTimeFormat(), v);
}

void TGridDateTimePicker::ShowValue(const UnicodeString& Value) {
  TDateTime d = 0;
  SetDateTimeEx(HoldsDate(Value, d) ? d : Now());
}

void TGridDateTimePicker::Reset() { SetDateTimeEx(FGrid->FOriginalDateTime); }

void TGridDateTimePicker::Finish(Word& Key, TShiftState) { HideAndAdvance(FGrid, Key); }

bool TGridDateTimePicker::TabLeaves(TShiftState Shift) {
  const bool timeFocused = FTimePicker && FTimePicker->HandleAllocated() && GetFocus() == FTimePicker->GetHandle();
  const bool shift = GridEditorKeys::ShiftHeld();
  const bool otherModifier = Shift.Contains(ssCtrl) || Shift.Contains(ssAlt);
  if (timeFocused) return FGrid->ShouldHandleTab() && !shift && !otherModifier;
  return shift && !otherModifier;
}

bool TGridDateTimePicker::WantsSpecialKey(Word Key) {
  if (Key == VK_TAB) return TabLeaves(TShiftState());
  return Key == VK_RETURN || Key == VK_ESCAPE;
}

UnicodeString TGridDateTimePicker::EditorState() { return StateWithDigits(EditorValue(), FDigitsTyped); }

void TGridDateTimePicker::BeforeCommit() {
  TWinControl* part = FTimeTyped && FTimePicker ? static_cast<TWinControl*>(FTimePicker) : this;
  if (FDigitsTyped && part->HandleAllocated()) LeaveTypedField(part->GetHandle());
}

void TGridDateTimePicker::KeyPress(wchar_t& Key) {
  if (Key >= L'0' && Key <= L'9') {
    ++FDigitsTyped;
    FTimeTyped = false;
  }
  TGridEditorControl<TVedUzirOvarAzazez>::KeyPress(Key);
}

void TGridDateTimePicker::TimePickerKeyPress(TObject* Sender, wchar_t& Key) {
  if (Key >= L'0' && Key <= L'9') {
    ++FDigitsTyped;
    FTimeTyped = true;
  }
  TGridEditorControl<TVedUzirOvarAzazez>::TimePickerKeyPress(Sender, Key);
}

void TGridDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  // (The time part's keys come here from its own window: what was typed
  // into the picker before them goes in first.)
  GridEditorKeys::TActingOnKey acting(FGrid, 0, Key);
  if (Key != VK_TAB) {
    TGridEditorControl<TVedUzirOvarAzazez>::KeyDown(Key, Shift);
    return;
  }
  if (!TabLeaves(Shift)) {
    TVedUzirOvarAzazez::KeyDown(Key, Shift);
    return;
  }
  // The value through validation first: a refusal keeps the editor open
  // with what validation left, as Enter's does.
  if (!GridEditorKeys::Commit(*this)) {
    Refused(VK_TAB);
    Key = 0;
    return;
  }
  Accepted(VK_TAB);
  FGrid->HideInplaceEdit();
  if (FGrid->CanFocus()) FGrid->SetFocus();
  FGrid->TabEdit(GridEditorKeys::ShiftHeld());
}

// ---- TGridEditBtn ------------------------------------------------------------------------------

TGridEditBtn::TGridEditBtn(TComponent* AOwner) : TGridEditorControl<TRazEditBtn>(AOwner) {
  SetVisible(false);
  OnClickBtn = [this](TObject* s) { ExtClick(s); };
}

void TGridEditBtn::SelectValue(bool All) { SelectText(this, All); }

void TGridEditBtn::Refused(Word) {
  ShowCellText(FGrid->FNewCellText);
  SelectValue(true);
  Invalidate();
  FGrid->EditControl = FKindBeforeCommit;
}

void TGridEditBtn::BeforeCommit() { FKindBeforeCommit = FGrid->EditControl; }

// The value the validation left, also when it was accepted.
void TGridEditBtn::Accepted(Word) { ShowCellText(FGrid->FNewCellText); }

void TGridEditBtn::ExtClick(TObject*) {
  EllipsisToText(FGrid, this);
  if (!StopEditAfterClick) return;
  FGrid->HideInplaceEdit();
  if (FGrid->CanFocus()) FGrid->SetFocus();
}

void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  const bool protocol = ProtocolKeys().Contains(Key);
  if (!protocol && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  WorkMode = Key != VK_BACK && Key != VK_DELETE;
  FSelKeyDown = GetSelStart();
  if (Shift.Contains(ssCtrl) || !protocol) {
    TRazEditBtn::KeyDown(Key, Shift);
    return;
  }
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (Key && !GridEditorKeys::Handle(*this, Key, Shift)) TRazEditBtn::KeyDown(Key, Shift);
}

void TGridEditBtn::CursorWalk(bool Forward) {
  TZorOdudazEviv* g = FGrid;
  TNavigation* nav = g->GetNavigation();
  const Integer col = g->GetColEx(), row = g->GetRowEx();
  const Integer span = Forward ? g->CellSpan(g->GetRealCol(), row).X + 1 : 1;
  const Integer target = Forward ? col + span : col - 1;
  const bool inRange = Forward ? col < g->GetColCountEx() - g->GetFixedRightCols() - 1 : col > g->GetFixedColsEx();
  if (inRange && g->HasStaticEdit(g->RemapCol(target), row)) {
    if (g->ValidateCell(GetText())) {
      g->HideInplaceEdit();
      g->SetColEx(target);
    }
    return;
  }
  // Leaving to the right validates; leaving to the left does not.
  if (Forward && !g->ValidateCell(GetText())) return;
  if (g->CanFocus()) g->SetFocus();
  const TAdvanceDirection dir = nav->AdvanceDirection;
  if (!Forward || (dir != adLeftRight && dir != adLeftRightInRow)) nav->AdvanceDirection = adLeftRight;
  g->AdvanceEdit(col, row, true, true, Forward, false, true);
  nav->AdvanceDirection = dir;
  if (nav->CursorWalkAlwaysEdit) g->ShowEditor();
}

void TGridEditBtn::KeyUp(Word& Key, TShiftState Shift) {
  if (FGrid->OnKeyUp) FGrid->OnKeyUp(FGrid, Key, Shift);
  const bool walk = GetSelLength() == 0 && FGrid->GetNavigation()->CursorWalkEditor && Shift.Empty();
  if (walk && Key == VK_RIGHT && GetSelStart() >= Integer(GetText().size())) {
    Key = 0;
    CursorWalk(true);
  } else if (walk && Key == VK_LEFT && FSelKeyDown == 0) {
    Key = 0;
    CursorWalk(false);
  }
  if (Key != VK_RETURN) TRazEditBtn::KeyUp(Key, Shift);
  DoChange();
}

void TGridEditBtn::DoChange() {
  if (!WorkMode || GetSelLength() != 0 || !FGrid->Lookup) return;
  TStrings* items = FGrid->GetLookupItems();
  if (!items || items->GetCount() == 0) return;
  const UnicodeString text = GetText();
  const UnicodeString typed = text.substr(0, size_t(std::min<Integer>(GetSelStart(), Integer(text.size()))));
  if (typed.empty()) return;
  const bool cs = FGrid->LookupCaseSensitive;
  auto key = [cs](const UnicodeString& s) { return cs ? s : AnsiUpperCase(s); };
  const UnicodeString prefix = key(typed);
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const UnicodeString entry = items->Get(i);
    if (entry.size() < prefix.size() || key(entry).compare(0, prefix.size(), prefix) != 0) continue;
    const UnicodeString rest = entry.substr(typed.size(), 255);
    SetText(typed + rest);
    SendMessageW(GetHandle(), EM_SETSEL, WPARAM(typed.size()), LPARAM(typed.size() + rest.size()));
    return;
  }
}

void TGridEditBtn::KeyPress(wchar_t& Key) {
  if (FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, Key);
  if (Key == L'\t')
    Key = 0;
  else
    TRazEditBtn::KeyPress(Key);
}

void TGridEditBtn::WMChar(TWMChar& Message) {
  const wchar_t ch = wchar_t(Message.CharCode());
  if (ch == L'\r' || ch == L'\t') {
    Message.Result = 1;
    return;
  }
  if (CharPasses(this, FGrid->EditControl, {edEditBtn, edMaskEditBtn}, edNumericEditBtn, edFloatEditBtn, ch))
    TRazEditBtn::WMChar(Message);
}

void TGridEditBtn::WMPaste(TMessage&) {
  bool allow = Clipboard()->HasFormat(CF_UNICODETEXT) || Clipboard()->HasFormat(CF_TEXT);
  UnicodeString s = allow ? Clipboard()->GetAsText() : UnicodeString();
  if (FGrid->OnClipboardPaste) FGrid->OnClipboardPaste(this, allow);
  if (allow && FGrid->OnClipboardBeforePasteCell)
    FGrid->OnClipboardBeforePasteCell(this, FGrid->GetColEx(), FGrid->GetRowEx(), s, allow);
  if (!allow) return;
  const size_t crlf = s.find(L"\r\n");
  if (crlf != UnicodeString::npos && crlf + 2 == s.size()) s.erase(crlf);
  const UnicodeString text = GetText();
  const Integer start = std::min<Integer>(GetSelStart(), Integer(text.size()));
  const Integer len = std::min<Integer>(GetSelLength(), Integer(text.size()) - start);
  const UnicodeString result = text.substr(0, size_t(start)) + s + text.substr(size_t(start + len));
  SetText(result);
  FGrid->SetEditCell(FGrid->Edit().CellForm(result));
  const Integer n = Integer(s.size());
  // A replaced selection stays selected; an insertion leaves the caret after it.
  if (len > 0)
    SendMessageW(GetHandle(), EM_SETSEL, WPARAM(start), LPARAM(start + n));
  else
    SendMessageW(GetHandle(), EM_SETSEL, WPARAM(start + n), LPARAM(start + n));
}

void TGridEditBtn::WMSetFocus(TWMSetFocus& Message) {
  TRazEditBtn::WMSetFocus(Message);
  if (!FGrid->GetNavigation()->EditSelectAll) SelectValue(false);
}

void TGridEditBtn::WMLButtonDblClk(TWMMouse& Message) {
  TRazEditBtn::WMLButtonDblClk(Message);
  if (FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->GetRowEx(), FGrid->GetColEx());
}

void TGridEditBtn::Change() {
  TRazEditBtn::Change();
  if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->GetColEx(), FGrid->GetRowEx(), GetText());
}

// ---- TGridUnitEditBtn --------------------------------------------------------------------------

TGridUnitEditBtn::TGridUnitEditBtn(TComponent* AOwner) : TGridEditorControl<TRazUnitEditBtn>(AOwner) {
  SetVisible(false);
  OnClickBtn = [this](TObject* s) { ExtClick(s); };
}

void TGridUnitEditBtn::ExtClick(TObject*) { EllipsisToText(FGrid, this); }

void TGridUnitEditBtn::Refused(Word) {
  // The cell's restored value and unit; the key stays for the control.
  LoadTextAndUnit(FGrid->GetCurrentCell());
  FRefused = true;
}

void TGridUnitEditBtn::Reset() {
  SetUnitID(UnicodeString());
  SetText(FGrid->GetCurrentCell());
}

void TGridUnitEditBtn::Finish(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FGrid->GetNavigation()->AdvanceOnEnter) {
    HideAndAdvance(FGrid, Key);
    Key = 0;
    return;
  }
  FGrid->DoneInplaceEdit(Key, Shift);
}

void TGridUnitEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  FRefused = false;
  const Word key = Key;
  TGridEditorControl<TRazUnitEditBtn>::KeyDown(Key, Shift);
  if (FRefused) Key = key;
}

void TGridUnitEditBtn::WMChar(TWMChar& Message) {
  const wchar_t ch = wchar_t(Message.CharCode());
  if (ch == L'\r') {
    Message.Result = 0;
    return;
  }
  if (CharPasses(this, FGrid->EditControl, {edUnitEditBtn}, edNumericUnitEditBtn, edFloatUnitEditBtn, ch))
    TRazUnitEditBtn::WMChar(Message);
}

// ---- TGridRichEdit -----------------------------------------------------------------------------

UnicodeString TGridRichEdit::EditorValue() { return FGrid->RichToString(this); }

void TGridRichEdit::SelectValue(bool All) {
  if (All) {
    SelectAll();
  } else {
    SetSelStart(Integer(GetText().size()));
    SetSelLength(0);
  }
}

void TGridRichEdit::Reset() {
  FReset = true;
  ShowCellText(FGrid->Edit().TextBefore());
}

// ---- the editor kinds of this unit -------------------------------------------------------------

namespace {

class TSpinKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType Kind, const TEditorPlacement& P) override {
    TGridSpin* s = g->EditSpin();
    g->EditMode = true;
    s->ReCreate();
    PlaceAtCell(s, P);
    s->SetVisible(true);
    s->SetEnabled(true);
    s->SetColor(P.EditColor);
    s->SetExcelStyleDecimalSeparator(g->ExcelStyleDecimalSeparator);
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    const UnicodeString v = P.Value;
    switch (Kind) {
      case edSpinEdit: {
        // As much of a number as the text starts with.
        Integer n = 0, code = 0;
        Val(v, n, code);
        if (code > 0) Val(v.substr(0, size_t(code - 1)), n, code);
        s->SetSpinType(sptNormal);
        s->SetValue(code == 0 ? n : 0);
        break;
      }
      case edFloatSpinEdit: {
        double x = 0;
        Integer code = 0;
        const UnicodeString plain = ZezOdor::RemoveSeps(v);
        Val(plain, x, code);
        if (code > 0) Val(plain.substr(0, size_t(code - 1)), x, code);
        s->SetSpinType(sptFloat);
        s->SetFloatValue(code == 0 ? x : 0);
        break;
      }
      case edTimeSpinEdit:
        s->SetText(v);
        s->SetSpinType(sptTime);
        break;
      default:
        s->SetSpinType(sptDate);
        s->SetDateValue(v.empty() ? Now() : DateOrNow(v, false));
        break;
    }
    if (s->CanFocus()) s->SetFocus();
    g->Edit().Filled(*s);
    g->Edit().TypeStartChar(s);
    // A press on the cell's always-visible spin buttons opened the edit: it
    // counts as the first step.
    if (g->FSpinUpClick) {
      s->DoInc(false);
      s->DoClick(true);
    } else if (g->FSpinDnClick) {
      s->DoDec(false);
      s->DoClick(false);
    }
    g->FSpinUpClick = g->FSpinDnClick = false;
    g->EditCtrl = s;
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer ACol, Integer ARow) override {
    TGridSpin* s = g->FEditSpin;
    if (s && g->EditMode) g->UpdateEditingCell(ACol, ARow, g->Edit().ValueOf(*s));
    HideControl(g, s);
  }
};

class TEditBtnKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType Kind, const TEditorPlacement& P) override {
    TGridEditBtn* e = g->EditBtn;
    g->EditMode = true;
    e->ReCreate();
    e->SetBounds(P.R.Left, P.R.Top, P.CellWidth, e->GetHeight());
    e->SetText(P.Value);
    e->SetMaxLength(g->GetEditLimit());
    e->SetVisible(true);
    e->SetEnabled(true);
    e->SetColor(P.EditColor);
    e->SetButtonWidth(g->GetControlLook()->GetDropDownButtonWidth() + 2);
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    if (e->CanFocus()) e->SetFocus();
    e->SetHeight(P.CellHeight);
    e->SetEditMask(Kind == edMaskEditBtn ? g->GetEditMask(P.OCol, P.ARow) : UnicodeString());
    g->Edit().TypeStartChar(e);
    g->EditCtrl = e;
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer ACol, Integer ARow) override {
    TGridEditBtn* e = g->EditBtn;
    if (!e || !g->EditMode) return;
    g->UpdateEditingCell(ACol, ARow, g->Edit().ValueOf(*e));
    HideControl(g, e);
  }
};

class TUnitKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType, const TEditorPlacement& P) override {
    TGridUnitEditBtn* e = g->UnitEditBtn;
    g->EditMode = true;
    e->ReCreate();
    e->SetBounds(P.R.Left, P.R.Top, P.CellWidth, e->GetHeight());
    e->SetMaxLength(g->GetEditLimit());
    e->SetUnitID(UnicodeString());
    e->SetText(UnicodeString());
    // A value without a known unit is kept whole rather than emptied.
    e->LoadTextAndUnit(P.Value);
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    e->SetVisible(true);
    e->SetEnabled(true);
    e->SetColor(P.EditColor);
    if (e->CanFocus()) e->SetFocus();
    e->SetHeight(P.CellHeight);
    g->Edit().TypeStartChar(e);
    g->EditCtrl = e;
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer ACol, Integer ARow) override {
    TGridUnitEditBtn* e = g->UnitEditBtn;
    if (e && g->EditMode) g->UpdateEditingCell(ACol, ARow, g->Edit().ValueOf(*e));
    HideControl(g, e);
  }
};

class TDateKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType Kind, const TEditorPlacement& P) override {
    TGridDatePicker* d = g->EditDate();
    g->EditMode = true;
    if (d->GetParent() != g) d->SetParent(g);
    d->ReCreate();
    const UnicodeString v = P.Value;
    if (Kind == edTimeEdit) {
      d->SetKind(dtkTime);
      TDateTime t = 0;
      d->SetTime(!v.empty() && TryStrToTime(v, t) ? t : Now());
      PlaceAtCell(d, P);
      d->SetEnabled(true);
      d->SetVisible(true);
      d->SetColor(P.EditColor);
      g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
      if (d->CanFocus()) d->SetFocus();
      g->Edit().TypeStartChar(d);
      g->EditCtrl = d;
      return;
    }
    d->SetKind(dtkDate);
    // A date the picker cannot take (a handler's answer outside its range)
    // opens at the present moment, as an unreadable text does.
    // A date cell carries no time of day; the picker's range is one of days.
    try {
      d->SetDateTime(DateOf(OpeningDate(g, d, v)));
    } catch (const Exception&) {
      d->SetDateTime(DateOf(d->InRange(Now())));
    }
    d->SetDateMode(Kind == edDateEditUpDown ? dmUpDown : dmComboBox);
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    d->SetBounds(P.R.Left, P.R.Top, P.CellWidth, d->GetHeight() != P.CellHeight ? P.CellHeight : d->GetHeight());
    d->SetEnabled(true);
    d->SetVisible(true);
    d->SetColor(P.EditColor);
    if (d->CanFocus()) d->SetFocus();
    // A press on the drop button, posted so that it arrives once the picker
    // has the focus: not every platform picker drops its calendar on F4.
    if (g->GetMouseActions()->DirectDateDrop && Kind == edDateEdit && d->HandleAllocated()) {
      const LPARAM at = MAKELPARAM(d->GetWidth() - d->GetButtonWidth() / 2, d->GetHeight() / 2);
      PostMessageW(d->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
      PostMessageW(d->GetHandle(), WM_LBUTTONUP, 0, at);
    }
    g->Edit().TypeStartChar(d);
    g->EditCtrl = d;
  }
  void Hide(TZorOdudazEviv* g, TEditorType Kind, Integer ACol, Integer ARow) override {
    TGridDatePicker* d = g->FEditDate;
    if (d) {
      // A date of no day, month or year is not written.
      Word y = 1, m = 1, dd = 1;
      if (Kind != edTimeEdit && d->GetChecked()) DecodeDate(d->GetDate(), y, m, dd);
      if (g->EditMode && y && m && dd) g->UpdateEditingCell(ACol, ARow, g->Edit().ValueOf(*d));
      if (d->HandleAllocated()) ShowWindow(d->GetHandle(), SW_HIDE);
    }
    HideControl(g, d);
  }

 private:
  // The date a date cell opens with: its value, kept inside MinDate and
  // MaxDate (a date outside goes to the bound); the present moment for an
  // empty cell or a text that is no date.
  static TDateTime OpeningDate(TZorOdudazEviv* g, TGridDatePicker* d, const UnicodeString& v) {
    if (v.empty()) return d->InRange(Now());
    if (g->OnCustomStrToDate) {
      TDateTime x = Now();
      g->OnCustomStrToDate(g, v, x);
      return x;
    }
    TDateTime x = 0;
    return d->InRange(HoldsDate(v, x) ? x : Now());
  }
};

class TDateTimeKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType, const TEditorPlacement& P) override {
    TGridDateTimePicker* d = g->EditDateTime();
    g->EditMode = true;
    if (d->GetParent() != g) d->SetParent(g);
    TDateTime v = 0;
    if (!HoldsDate(P.Value, v)) v = Now();
    g->FOriginalDateTime = v;
    d->FOriginalText = P.Value;
    d->SetKind(dkDateTime);
    d->SetDateTimeEx(v);
    d->SetBorderStyle(bsNone);
    d->SetBounds(P.R.Left, P.R.Top, P.CellWidth, std::max(d->GetHeight(), P.CellHeight));
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    d->SetEnabled(true);
    d->SetVisible(true);
    d->SetColor(P.EditColor);
    if (d->CanFocus()) d->SetFocus();
    g->Edit().TypeStartChar(d);
    // The grid's open editor: what it shows now is its first state, so an
    // ending that finds it so writes nothing (today shown on an empty cell
    // is not today chosen).
    g->EditCtrl = d;
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer ACol, Integer ARow) override {
    TGridDateTimePicker* d = g->FEditDateTime;
    if (d && g->EditMode) g->UpdateEditingCell(ACol, ARow, g->Edit().ValueOf(*d));
    HideControl(g, d);
  }
};

// An editor control of the grid, hidden and disabled until a cell asks for it.
template <class T>
T* NewHiddenEditor(TZorOdudazEviv* g) {
  T* c = new T(g);
  c->SetParent(g);
  c->SetVisible(false);
  c->SetEnabled(false);
  return c;
}

class TRichKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType, const TEditorPlacement& P) override {
    auto* re = static_cast<TGridRichEdit*>(g->EditRichEdit());
    g->EditMode = true;
    re->FReset = false;
    re->ReCreate();
    if (re->GetParent() != g) re->SetParent(g);
    re->SetBorderStyle(bsNone);
    re->SetHideSelection(false);
    PlaceAtCell(re, P);
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    // Loading is no typing: the row keeps its height meanwhile.
    re->Lock();
    g->CellToRich(P.ACol, P.ARow, re);
    if (g->GetNavigation()->EditSelectAll) re->SelectAll();
    re->SetVisible(true);
    re->SetEnabled(true);
    RECT fr{2, 2, P.R.Right - P.R.Left - 2, P.R.Bottom - P.R.Top - 2};
    SendMessageW(re->GetHandle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&fr));
    re->SetColor(P.EditColor);
    if (re->CanFocus()) re->SetFocus();
    g->Edit().TypeStartChar(re);
    re->Unlock();
    g->EditCtrl = re;
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer ACol, Integer ARow) override {
    auto* re = static_cast<TGridRichEdit*>(g->FInplaceRichEdit);
    // Only an open edit writes: a stale editor never overwrites a cell. Esc
    // gives the cell back the text the edit began with (a refusal may have
    // left a correction in it).
    if (re && g->EditMode) {
      if (re->FReset) g->Edit().Cancel();
      g->UpdateEditingCell(ACol, ARow, re->FReset ? g->Edit().TextBefore() : g->Edit().ValueOf(*re));
    }
    HideControl(g, re);
  }
};

void RegisterExKinds() {
  static TSpinKind spin;
  static TEditBtnKind editBtn;
  static TUnitKind unit;
  static TDateKind date;
  static TDateTimeKind dateTime;
  static TRichKind rich;
  GridEditorKinds::Register({edSpinEdit, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit}, &spin);
  GridEditorKinds::Register({edEditBtn, edNumericEditBtn, edFloatEditBtn, edMaskEditBtn}, &editBtn);
  GridEditorKinds::Register({edUnitEditBtn, edNumericUnitEditBtn, edFloatUnitEditBtn}, &unit);
  GridEditorKinds::Register({edDateEdit, edDateEditUpDown, edTimeEdit}, &date);
  GridEditorKinds::Register({edDateTimeEdit}, &dateTime);
  GridEditorKinds::Register({edRichEdit}, &rich);
}

}  // namespace

// ---- the grid's side ---------------------------------------------------------------------------

void TZorOdudazEviv::CreateEditorControlsEx() {
  static const bool registered = (RegisterExKinds(), true);
  (void)registered;
  EditBtn = NewHiddenEditor<TGridEditBtn>(this);
  EditBtn->SetBorderStyle(bsNone);
  UnitEditBtn = NewHiddenEditor<TGridUnitEditBtn>(this);
  UnitEditBtn->SetBorderStyle(bsNone);
  UnitEditBtn->SetButtonCaption(L"...");
  UnitEditBtn->OnUnitChanged = [this](TObject* s, const UnicodeString& u) { UnitChanged(s, u); };
}

TGridSpin* TZorOdudazEviv::EditSpin() {
  if (FEditSpin) return FEditSpin;
  FEditSpin = NewHiddenEditor<TGridSpin>(this);
  FEditSpin->SetBorderStyle(bsNone);
  FEditSpin->SetIsWinXP(FIsWinXP);
  return FEditSpin;
}

TZuvRichEdit* TZorOdudazEviv::EditRichEdit() {
  if (FInplaceRichEdit) return FInplaceRichEdit;
  FInplaceRichEdit = new TGridRichEdit(this);
  FInplaceRichEdit->ParkHidden();
  FInplaceRichEdit->OnSelectionChange = [this](TObject* s) { RichSelChange(s); };
  return FInplaceRichEdit;
}

TGridDatePicker* TZorOdudazEviv::EditDate() {
  if (FEditDate) return FEditDate;
  FEditDate = NewHiddenEditor<TGridDatePicker>(this);
  FEditDate->OnCloseUp = [this](TObject* s) { DatePickerCloseUp(s); };
  FEditDate->OnDropDown = [this](TObject* s) { DatePickerDropDown(s); };
  FEditDate->OnChange = [this](TObject* s) { DatePickerChange(s); };
  return FEditDate;
}

TGridDateTimePicker* TZorOdudazEviv::EditDateTime() {
  if (FEditDateTime) return FEditDateTime;
  FEditDateTime = NewHiddenEditor<TGridDateTimePicker>(this);
  FEditDateTime->SetAutoTab(true);
  FEditDateTime->OnCloseUp = [this](TObject* s) { DatePickerCloseUp(s); };
  FEditDateTime->OnTimeChange = [this](TObject* s) { DateTimePickerChange(s); };
  return FEditDateTime;
}

void TZorOdudazEviv::DateTimePickerChange(TObject* Sender) {
  if (OnDateTimeChange) OnDateTimeChange(Sender, GetColEx(), GetRowEx(), EditDateTime()->GetDateTimeEx());
}

void TZorOdudazEviv::DatePickerChange(TObject* Sender) {
  auto* d = dynamic_cast<TDateTimePicker*>(Sender);
  if (!d || !OnEditChange) return;
  OnEditChange(Sender, GetColEx(), GetRowEx(), d->GetKind() == dtkTime ? TimeToStr(d->GetTime()) : DateToStr(d->GetDate()));
}

void TZorOdudazEviv::DatePickerCloseUp(TObject* Sender) {
  if (OnDatePickerCloseUp) OnDatePickerCloseUp(Sender, GetRowEx(), GetColEx());
  if (!FMouseActions->DirectDateClose) return;
  HideInplaceEdit();
  if (CanFocus()) SetFocus();
  if (FNavigation->AdvanceOnEnter) AdvanceEdit(GetColEx(), GetRowEx(), false, true, true, false, true);
}

void TZorOdudazEviv::DatePickerDropDown(TObject* Sender) {
  TGridDatePicker* d = FEditDate;
  HWND cal = d ? d->GetCalendarHandle() : nullptr;
  if (cal) {
    LONG_PTR style = GetWindowLongPtrW(cal, GWL_STYLE);
    if (!d->ShowToday) style |= MCS_NOTODAY;
    if (!d->ShowTodayCircle) style |= MCS_NOTODAYCIRCLE;
    if (d->Weeknumbers) style |= MCS_WEEKNUMBERS;
    SetWindowLongPtrW(cal, GWL_STYLE, style);
    RECT r{};
    if (SendMessageW(cal, MCM_GETMINREQRECT, 0, LPARAM(&r)))
      SetWindowPos(cal, nullptr, 0, 0, r.right - r.left + 2, r.bottom - r.top + 2, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (OnDatePickerDropDown) OnDatePickerDropDown(Sender, GetRowEx(), GetColEx());
}
