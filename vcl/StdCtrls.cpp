/*
 * Wraps the system classes EDIT, BUTTON, COMBOBOX, LISTBOX and SCROLLBAR as controls, and paints
 * labels and group boxes itself. Property setters store a field and then update the live window by
 * message, or recreate it when the setting is a creation style. CreateParams turns the fields into
 * styles, CreateWnd puts the saved state into the new window, and DestroyWnd of edits, combos and
 * lists reads it back first. TWinItemStrings holds list items in memory without a window and in
 * the window otherwise. Notifications arrive as CN_ messages and end in methods such as Click and
 * Change, which raise the events.
 */
#include "vcl/StdCtrls.h"

#include <algorithm>

#include "vcl/SysUtils.h"

namespace {

// The bits are tested one by one because several can be set together: ODS_SELECTED | ODS_FOCUS
// gives both odSelected and odFocused.
TOwnerDrawState ItemStateToOwnerDrawState(UINT s) {
  TOwnerDrawState r;
  if (s & ODS_SELECTED) r.Include(odSelected);
  if (s & ODS_GRAYED) r.Include(odGrayed);
  if (s & ODS_DISABLED) r.Include(odDisabled);
  if (s & ODS_CHECKED) r.Include(odChecked);
  if (s & ODS_FOCUS) r.Include(odFocused);
  if (s & ODS_DEFAULT) r.Include(odDefault);
  if (s & ODS_HOTLIGHT) r.Include(odHotLight);
  if (s & ODS_INACTIVE) r.Include(odInactive);
  if (s & ODS_NOACCEL) r.Include(odNoAccel);
  if (s & ODS_NOFOCUSRECT) r.Include(odNoFocusRect);
  if (s & ODS_COMBOBOXEDIT) r.Include(odComboBoxEdit);
  return r;
}

// Answers CN_DRAWITEM: paints one owner-drawn item with selection colours,
// the user's drawing (or the item's text) and the focus rectangle.
void DrawOwnerItem(TControlCanvas* Canvas, TWinControl* Control, TMessage& Message,
                   const std::function<void(Integer, const TRect&, TOwnerDrawState)>& Draw) {
  auto* dp = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  // Without a structure nothing is drawn and Result stays untouched, so the message does not count
  // as answered.
  if (!dp) return;
  const DRAWITEMSTRUCT& d = *dp;
  TOwnerDrawState state = ItemStateToOwnerDrawState(d.itemState);
  Canvas->FreeHandle();
  // The device context is lent for this message and not owned by the canvas, so both ways out
  // below take it away again.
  Canvas->SetHandle(d.hDC);
  Canvas->GetFont()->Assign(Control->GetFont());
  Canvas->GetBrush()->Assign(Control->GetBrush());
  // An itemID of -1, cast from unsigned, means there is no item, as in an empty list that has the
  // focus. Such a row keeps the control's own colours.
  if (Integer(d.itemID) >= 0 && state.Contains(odSelected)) {
    Canvas->GetBrush()->SetColor(clHighlight);
    Canvas->GetFont()->SetColor(clHighlightText);
  }
  TRect r(d.rcItem.left, d.rcItem.top, d.rcItem.right, d.rcItem.bottom);
  try {
    // A row without an item is just filled with the background, so the drawing callback does not
    // see a negative index from here.
    if (Integer(d.itemID) >= 0)
      Draw(Integer(d.itemID), r, state);
    else
      Canvas->FillRect(r);
    // The focus rectangle comes last because it is drawn by inverting what is already there;
    // filling afterwards would erase it.
    if (state.Contains(odFocused) && !state.Contains(odNoFocusRect)) Canvas->DrawFocusRect(r);
  } catch (...) {
    // A drawing event may throw. The handle is cleared before passing the exception on, or the
    // canvas would keep a device context that is no longer valid.
    Canvas->SetHandle(nullptr);
    throw;
  }
  Canvas->SetHandle(nullptr);
  Message.Result = 1;
}

// The item's text, as a list or combo box draws an item nobody else draws.
void DrawItemText(TCanvas* Canvas, TStrings* Items, Integer Index, const TRect& Rect) {
  // The whole row is filled even when the index is out of range, so no old content stays visible.
  Canvas->FillRect(Rect);
  if (Index >= 0 && Index < Items->GetCount()) Canvas->TextOut(Rect.Left + 2, Rect.Top, Items->Get(Index));
}

// Lets TWinItemStrings serve both window classes: the entries follow the field order of Messages,
// and the combo and list tables must match position by position. The last entry is the error
// result, kept unsigned and cast back to -1 where it is compared.
const TWinItemStrings::Messages kComboMessages{CB_GETCOUNT,    CB_GETLBTEXT,    CB_GETLBTEXTLEN,
                                               CB_ADDSTRING,   CB_INSERTSTRING, CB_DELETESTRING,
                                               CB_RESETCONTENT, CB_GETITEMDATA, CB_SETITEMDATA,
                                               CB_FINDSTRINGEXACT, UINT(CB_ERR)};
const TWinItemStrings::Messages kListMessages{LB_GETCOUNT,    LB_GETTEXT,     LB_GETTEXTLEN,
                                              LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING,
                                              LB_RESETCONTENT, LB_GETITEMDATA, LB_SETITEMDATA,
                                              LB_FINDSTRINGEXACT, UINT(LB_ERR)};

}  // namespace

// ---- TCustomLabel ---------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csOpaque goes with a label that fills its background; SetTransparent removes and restores it.
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReplicatable);
  FControlStyle.Include(csSetCaption);
  FControlStyle.Include(csClickEvents);
  FControlStyle.Include(csDoubleClicks);
  FColor = clBtnFace;
  SetBounds(0, 0, 65, 17);
}

// Draws the caption, or just measures it when Flags has DT_CALCRECT: DrawTextW then changes the
// rectangle without painting, and Rect hands the new size back to the caller.
void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
  UnicodeString text = GetLabelText();
  // An empty caption, or a lone "&" that is taken as a prefix, would measure as nothing. The added
  // blank gives it the height of one line.
  if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == L"&"))) text += L" ";
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags);
  TCanvas* c = GetCanvas();
  c->GetFont()->Assign(GetFont());
  HDC dc = c->GetHandle();
  RECT r = Rect;
  if (!GetEnabled()) {
    // The platform's look for disabled text: highlight shadow, then grey.
    OffsetRect(&r, 1, 1);
    SetTextColor(dc, COLORREF(ColorToRGB(clBtnHighlight)));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), Integer(text.size()), &r, Flags);
    OffsetRect(&r, -1, -1);
    SetTextColor(dc, COLORREF(ColorToRGB(clBtnShadow)));
    DrawTextW(dc, text.c_str(), Integer(text.size()), &r, Flags);
  } else {
    SetTextColor(dc, COLORREF(ColorToRGB(GetFont()->GetColor())));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), Integer(text.size()), &r, Flags);
  }
  Rect = TRect(r.left, r.top, r.right, r.bottom);
}

void TCustomLabel::Paint() {
  TCanvas* c = GetCanvas();
  TRect rect = GetClientRect();
  if (!FTransparent) {
    c->GetBrush()->SetColor(GetColor());
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(rect);
  }
  c->GetBrush()->SetStyle(bsClear);
  // Indexed by FAlignment, so the entries must stay in the order left, right, centre.
  static const UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT flags = DT_EXPANDTABS | kAlign[FAlignment] | (FWordWrap ? DT_WORDBREAK : 0);
  // Middle and bottom layout need the text height first, since the vertical alignment flags of
  // DrawTextW work for single lines alone. The copy is measured and rect then moved: with a client
  // height of 40 and text 16 high, bottom gives 24 to 40 and centre 12 to 28.
  if (FLayout != tlTop) {
    TRect calc = rect;
    DoDrawText(calc, flags | DT_CALCRECT);
    Integer h = calc.Height();
    if (FLayout == tlBottom)
      rect.Top = rect.Bottom - h;
    else
      rect.Top = (rect.Height() - h) / 2;
    rect.Bottom = rect.Top + h;
  }
  DoDrawText(rect, flags);
}

// Fits the bounds to the caption. While the component is loading it does nothing, because font,
// caption and bounds may not all be set yet; Loaded calls it again.
void TCustomLabel::AdjustBounds() {
  if (IsLoading() || !FAutoSize) return;
  // With word wrap the present width is the wrapping width, and DrawTextW extends the height to
  // fit the lines.
  TRect r = GetClientRect();
  UINT flags = DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
  {
    // Measured on the screen: the parent may have no window yet (and none
    // can be made while it has no parent itself).
    UnicodeString text = GetLabelText();
    if (text.empty() || (FShowAccelChar && text == L"&")) text += L" ";
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    HDC dc = GetDC(nullptr);
    // The label's font is selected just for measuring; the old one has to be selected back before
    // the screen's device context is released.
    HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    RECT m = r;
    DrawTextW(dc, text.c_str(), Integer(text.size()), &m, flags);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    r = TRect(m);
  }
  // The edge that the alignment refers to stays in place. At left 10 and width 100, a new width of
  // 60 moves a right-aligned label to 50, so its right edge remains at 110, and a centred one to
  // 30.
  Integer x = FLeft;
  if (FAlignment == taRightJustify)
    x += FWidth - r.Width();
  else if (FAlignment == taCenter)
    x += (FWidth - r.Width()) / 2;
  SetBounds(x, FTop, r.Width(), r.Height());
}

// Switching off keeps the current size, as AdjustBounds returns at once then.
void TCustomLabel::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  AdjustBounds();
}
void TCustomLabel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}
void TCustomLabel::SetLayout(TTextLayout v) {
  if (FLayout == v) return;
  FLayout = v;
  Invalidate();
}
// Wrapping changes the measured height, so the bounds are fitted again before repainting.
void TCustomLabel::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  AdjustBounds();
  Invalidate();
}
void TCustomLabel::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  // A transparent label does not fill its rectangle, so it must not claim to be opaque, or what
  // lies behind it might not be painted.
  if (v)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}
void TCustomLabel::SetShowAccelChar(bool v) {
  if (FShowAccelChar == v) return;
  FShowAccelChar = v;
  Invalidate();
}
// Registers for the control's destruction so that Notification can clear the pointer. The old
// registration is removed first, which also leaves things right when the same control is set
// again.
void TCustomLabel::SetFocusControl(TWinControl* v) {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// Without this reset FFocusControl would point to a destroyed control, and the next accelerator
// key would use it.
void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// The accelerator message is handled here and not passed to the base class, whether or not the key
// matched.
void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    TWMChar v(Message);
    CMDialogChar(v);
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}
void TCustomLabel::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  AdjustBounds();
}
void TCustomLabel::CMEnabledChanged(TMessage& Message) { TGraphicControl::CMEnabledChanged(Message); }

// A label cannot take the focus, so its accelerator focuses the linked control: with the caption
// "&Name", Alt+N goes to FFocusControl. Result stays unset when the key does not match or the
// control cannot take the focus.
void TCustomLabel::CMDialogChar(TWMChar& Message) {
  if (FFocusControl && GetEnabled() && FShowAccelChar && IsAccel(Word(Message.CharCode()), GetCaption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    Message.Result = 1;
  }
}

// ---- TCustomEdit ------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 121, 21);
}

// Done here and not left to the base class, because virtual calls made after this body has ended
// no longer reach the overrides of TCustomEdit.
TCustomEdit::~TCustomEdit() {
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

// Asks the live window for its style, so the answer holds for whatever styles a derived class
// added. Without a window it is false.
bool TCustomEdit::WindowIsMultiLine() {
  return HandleAllocated() && (GetWindowLongW(GetHandle(), GWL_STYLE) & ES_MULTILINE) != 0;
}

// Answers true without a window; the callers combine it with WindowIsMultiLine, which is false
// then.
bool TCustomEdit::WantsReturns() {
  return !HandleAllocated() || (GetWindowLongW(GetHandle(), GWL_STYLE) & ES_WANTRETURN) != 0;
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"EDIT");
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (FPasswordChar) Params.Style |= ES_PASSWORD;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
  // A 3D border is an extended style, the flat one an ordinary style, and the two are
  // alternatives.
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomEdit::CreateWnd() {
  // Creating the window can produce EN_CHANGE for the initial text. While the flag is set,
  // CNCommand does not report that as a change by the user.
  FCreating = true;
  try {
    TWinControl::CreateWnd();
  } catch (...) {
    // Cleared on failure too, or OnChange would stay silent for good after a failed creation.
    FCreating = false;
    throw;
  }
  FCreating = false;
  // A new window starts with its own defaults, so the limit, password character and modified flag
  // are sent again. A limit of 0 means the largest text the edit control allows.
  HWND h = FHandle;
  ::SendMessageW(h, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
  if (FPasswordChar) ::SendMessageW(h, EM_SETPASSWORDCHAR, WPARAM(FPasswordChar), 0);
  ::SendMessageW(h, EM_SETMODIFY, FModified ? TRUE : FALSE, 0);
  // The selection was saved by DestroyWnd and goes back into a recreated window only; a first
  // window has nothing to restore.
  if (FControlState.Contains(csRecreating))
    ::SendMessageW(h, EM_SETSEL, WPARAM(FSavedSelStart), LPARAM(FSavedSelStart + FSavedSelLength));
}

// Everything is read before the base class destroys the window, since afterwards the window can no
// longer answer. A selection from 3 to 8 is kept as start 3 and length 5.
void TCustomEdit::DestroyWnd() {
  if (FHandle) {
    FModified = ::SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0;
    DWORD s = 0, e = 0;
    ::SendMessageW(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    FSavedSelStart = Integer(s);
    FSavedSelLength = Integer(e - s);
  }
  TWinControl::DestroyWnd();
}

// The window sets its flag as the user types, so it is asked while it exists; FModified is the
// value kept between windows.
bool TCustomEdit::GetModified() {
  if (HandleAllocated()) return ::SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0;
  return FModified;
}

void TCustomEdit::SetModified(bool v) {
  FModified = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETMODIFY, v ? TRUE : FALSE, 0);
}

void TCustomEdit::SetMaxLength(Integer v) {
  // Raised before the field is changed, so the old limit stays in force.
  if (v < 0) throw EInvalidOperation(L"MaxLength darf nicht negativ sein");
  FMaxLength = v;
  // The limit applies to later input; text already in the window is not shortened.
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_LIMITTEXT, WPARAM(v), 0);
}

void TCustomEdit::SetReadOnly(bool v) {
  FReadOnly = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETREADONLY, v ? TRUE : FALSE, 0);
}

void TCustomEdit::SetPasswordChar(wchar_t v) {
  if (FPasswordChar == v) return;
  FPasswordChar = v;
  // ES_PASSWORD cannot be switched on a live window.
  RecreateIfAllocated();
}

UnicodeString TCustomEdit::ConvertCase(const UnicodeString& s) const {
  // The empty string is returned early because the calls below need a first character to point to.
  if (FCharCase == ecNormal || s.empty()) return s;
  UnicodeString r = s;
  if (FCharCase == ecUpperCase)
    CharUpperBuffW(&r[0], DWORD(r.size()));
  else
    CharLowerBuffW(&r[0], DWORD(r.size()));
  return r;
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
  if (FCharCase == v) return;
  FCharCase = v;
  if (HandleAllocated()) {
    // The text is converted before the window is replaced and written afterwards, so existing text
    // follows the new case as well as what is typed later.
    UnicodeString t = ConvertCase(GetTextValue());
    RecreateWnd();
    SetTextValue(t);
  } else {
    FText = ConvertCase(FText);
  }
}

// ES_NOHIDESEL takes effect when the window is created, so a live window is replaced; its text,
// selection and modified flag are carried over.
void TCustomEdit::SetHideSelection(bool v) {
  if (FHideSelection == v) return;
  FHideSelection = v;
  RecreateIfAllocated();
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateIfAllocated();
}

Integer TCustomEdit::GetSelStart() {
  DWORD s = 0;
  ::SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), 0);
  return Integer(s);
}

// Sets start and end to the same position, which drops the selection. To select a range, set the
// start first and the length afterwards.
void TCustomEdit::SetSelStart(Integer v) { ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(v), LPARAM(v)); }

Integer TCustomEdit::GetSelLength() {
  DWORD s = 0, e = 0;
  ::SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return Integer(e - s);
}

void TCustomEdit::SetSelLength(Integer v) {
  // The length counts from the current start: with start 3, a length of 5 selects positions 3 to
  // 8.
  Integer s = GetSelStart();
  ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(s), LPARAM(s + v));
  ::SendMessageW(GetHandle(), EM_SCROLLCARET, 0, 0);
}

UnicodeString TCustomEdit::GetSelText() {
  Integer s = GetSelStart(), n = GetSelLength();
  // The window's own text: selection positions count its characters.
  UnicodeString t = TWinControl::GetTextValue();
  // substr throws when the start lies past the end, so that case answers an empty string. A length
  // reaching past the end is cut by substr itself.
  if (s < 0 || s > Integer(t.size())) return UnicodeString();
  return t.substr(size_t(s), size_t(std::max(0, n)));
}

// Replaces the selection, or inserts at the caret when nothing is selected. TRUE makes the change
// undoable, unlike the line edits of TMemoStrings.
void TCustomEdit::SetSelText(const UnicodeString& v) {
  ::SendMessageW(GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(v.c_str()));
}

// 0 and -1 are the edit control's way of selecting the whole text.
void TCustomEdit::SelectAll() {
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, 0, -1);
}
void TCustomEdit::ClearSelection() { SetSelText(UnicodeString()); }
void TCustomEdit::Clear() { SetTextValue(UnicodeString()); }
void TCustomEdit::CopyToClipboard() { ::SendMessageW(GetHandle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { ::SendMessageW(GetHandle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { ::SendMessageW(GetHandle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() {
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_UNDO, 0, 0);
}
bool TCustomEdit::CanUndo() { return HandleAllocated() && ::SendMessageW(FHandle, EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::ClearUndo() {
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

// Without a window the case and length rules are applied here, because no edit control is there to
// do it: with FMaxLength 5, "abcdefg" is kept as "abcde". The case is converted before the length
// is checked.
void TCustomEdit::SetTextValue(const UnicodeString& v) {
  if (!HandleAllocated()) {
    UnicodeString t = ConvertCase(v);
    if (FMaxLength > 0 && Integer(t.size()) > FMaxLength) t.resize(size_t(FMaxLength));
    TWinControl::SetTextValue(t);
    return;
  }
  TWinControl::SetTextValue(v);
}

void TCustomEdit::Dispatch(TMessage& Message) { TWinControl::Dispatch(Message); }

void TCustomEdit::CNCommand(TWMCommand& Message) {
  // EN_CHANGE also comes while the window is being created; FCreating filters that out.
  if (Message.NotifyCode() == EN_CHANGE && !FCreating) Change();
  Message.Result = 0;
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::CMEnter(TMessage& Message) {
  // Entering by mouse click leaves the selection alone, since the click places the caret, and a
  // multi-line window is not selected as a whole either.
  if (FAutoSelect && !FControlState.Contains(csLButtonDown) && !WindowIsMultiLine()) SelectAll();
  TWinControl::CMEnter(Message);
}

void TCustomEdit::WMChar(TWMChar& Message) {
  wchar_t ch = Message.CharCode();
  // Enter arrives as a carriage return and Ctrl+Enter as a line feed, so both are caught.
  if ((ch == L'\r' || ch == L'\n') && WindowIsMultiLine() && !WantsReturns()) {
    // Still offered to KeyPress (OnKeyPress sees Enter), never inserted.
    if (!DoKeyPress(Message)) Message.Result = 0;
    return;
  }
  TWinControl::WMChar(Message);
}

void TCustomEdit::WMGetDlgCode(TWMGetDlgCode& Message) {
  TWinControl::WMGetDlgCode(Message);
  // A multi-line window that edits a single line leaves Enter, Esc and Tab
  // to the form (default and cancel buttons, tab order).
  if (WindowIsMultiLine() && !WantsReturns()) Message.Result &= ~LRESULT(DLGC_WANTALLKEYS | DLGC_WANTTAB);
}

// ---- TMemoStrings -------------------------------------------------------------------

bool TMemoStrings::UsesText() const { return !FMemo->HandleAllocated() && !FMemo->GetParent() && !FMemo->GetParentWindow(); }

// Accepts CR LF, a lone CR and a lone LF as line ends. A break at the end opens no further line:
// "a\r\nb\r\n" gives two lines, "a\r\n\r\nb" gives three with an empty one in the middle, and
// empty text gives none.
static std::vector<UnicodeString> SplitLines(const UnicodeString& t) {
  std::vector<UnicodeString> r;
  size_t i = 0;
  while (i < t.size()) {
    size_t j = t.find_first_of(L"\r\n", i);
    if (j == UnicodeString::npos) {
      r.push_back(t.substr(i));
      break;
    }
    r.push_back(t.substr(i, j - i));
    if (t[j] == L'\r' && j + 1 < t.size() && t[j + 1] == L'\n') ++j;
    i = j + 1;
  }
  return r;
}

// Breaks go between the lines and none follows the last; GetText adds the final one where it is
// wanted.
static UnicodeString JoinLines(const std::vector<UnicodeString>& v) {
  UnicodeString r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) r += L"\r\n";
    r += v[i];
  }
  return r;
}

// Without a window the lines come from splitting the text. With one, EM_LINELENGTH expects a
// character position and not a line number, so the start of the last line is looked up first.
// "a\r\nb\r\n" has three window lines and counts as 2.
Integer TMemoStrings::GetCount() const {
  if (UsesText()) return Integer(SplitLines(FMemo->GetTextValue()).size());
  HWND h = FMemo->GetHandle();
  Integer n = Integer(::SendMessageW(h, EM_GETLINECOUNT, 0, 0));
  // The window always has one line; an empty last line is not counted.
  if (n > 0 && ::SendMessageW(h, EM_LINELENGTH, ::SendMessageW(h, EM_LINEINDEX, WPARAM(n - 1), 0), 0) == 0) --n;
  return n;
}

UnicodeString TMemoStrings::Get(Integer Index) const {
  if (UsesText()) {
    auto v = SplitLines(FMemo->GetTextValue());
    if (Index < 0 || Index >= Integer(v.size())) IndexError(Index);
    return v[size_t(Index)];
  }
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  HWND h = FMemo->GetHandle();
  // The start position is needed because EM_LINELENGTH works from a character position, whereas
  // EM_GETLINE below takes the line number.
  LRESULT start = ::SendMessageW(h, EM_LINEINDEX, WPARAM(Index), 0);
  if (start < 0) return UnicodeString();
  LRESULT len = ::SendMessageW(h, EM_LINELENGTH, WPARAM(start), 0);
  if (len <= 0) return UnicodeString();
  std::wstring buf(size_t(std::max<LRESULT>(len, 1)) + 1, L'\0');
  *reinterpret_cast<WORD*>(&buf[0]) = WORD(buf.size());
  LRESULT got = ::SendMessageW(h, EM_GETLINE, WPARAM(Index), reinterpret_cast<LPARAM>(&buf[0]));
  // EM_GETLINE writes no terminator; its return value gives the number of characters, and the
  // clamp keeps that within the measured line.
  buf.resize(size_t(std::clamp<LRESULT>(got, 0, len)));
  while (!buf.empty() && (buf.back() == L'\r' || buf.back() == L'\n')) buf.pop_back();
  return buf;
}

// With a window the line's characters are selected without the break behind them and replaced, so
// the lines around it stay separate. The caret and any user selection move as a result.
void TMemoStrings::Put(Integer Index, const UnicodeString& S) {
  if (UsesText()) {
    auto v = SplitLines(FMemo->GetTextValue());
    if (Index < 0 || Index >= Integer(v.size())) IndexError(Index);
    v[size_t(Index)] = S;
    FMemo->SetTextValue(JoinLines(v));
    return;
  }
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  HWND h = FMemo->GetHandle();
  LRESULT start = ::SendMessageW(h, EM_LINEINDEX, WPARAM(Index), 0);
  LRESULT len = ::SendMessageW(h, EM_LINELENGTH, WPARAM(start), 0);
  ::SendMessageW(h, EM_SETSEL, WPARAM(start), LPARAM(start + len));
  ::SendMessageW(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(S.c_str()));
}

void TMemoStrings::Insert(Integer Index, const UnicodeString& S) {
  if (UsesText()) {
    auto v = SplitLines(FMemo->GetTextValue());
    if (Index < 0 || Index > Integer(v.size())) IndexError(Index);
    v.insert(v.begin() + Index, S);
    FMemo->SetTextValue(JoinLines(v));
    return;
  }
  Integer count = GetCount();
  // Index may equal the count, which appends; Put and Delete do not allow that.
  if (Index < 0 || Index > count) IndexError(Index);
  HWND h = FMemo->GetHandle();
  UnicodeString line;
  LRESULT pos;
  // Before an existing line, the new text goes to that line's start and brings its own break,
  // which pushes the old line down.
  if (Index < count) {
    pos = ::SendMessageW(h, EM_LINEINDEX, WPARAM(Index), 0);
    line = S + L"\r\n";
  } else {
    // After the last line: at the end of the text, starting a new line
    // unless the text is empty or already ends with a line break.
    pos = ::SendMessageW(h, WM_GETTEXTLENGTH, 0, 0);
    LRESULT lastStart = count > 0 ? ::SendMessageW(h, EM_LINEINDEX, WPARAM(count - 1), 0) : 0;
    bool endsWithBreak = count > 0 && ::SendMessageW(h, EM_LINEINDEX, WPARAM(count), 0) > lastStart;
    line = (count > 0 && !endsWithBreak) ? L"\r\n" + S : S;
    if (count > 0 && endsWithBreak) line = S;
  }
  ::SendMessageW(h, EM_SETSEL, WPARAM(pos), LPARAM(pos));
  ::SendMessageW(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void TMemoStrings::Delete(Integer Index) {
  if (UsesText()) {
    auto v = SplitLines(FMemo->GetTextValue());
    if (Index < 0 || Index >= Integer(v.size())) IndexError(Index);
    v.erase(v.begin() + Index);
    FMemo->SetTextValue(JoinLines(v));
    return;
  }
  Integer count = GetCount();
  if (Index < 0 || Index >= count) IndexError(Index);
  HWND h = FMemo->GetHandle();
  // A line is deleted from its start to the start of the next one, so its break goes with it.
  LRESULT start = ::SendMessageW(h, EM_LINEINDEX, WPARAM(Index), 0);
  LRESULT end = ::SendMessageW(h, EM_LINEINDEX, WPARAM(Index + 1), 0);
  if (end < 0) {
    // The last line: take the line break before it instead.
    end = start + ::SendMessageW(h, EM_LINELENGTH, WPARAM(start), 0);
    if (Index > 0) {
      LRESULT prev = ::SendMessageW(h, EM_LINEINDEX, WPARAM(Index - 1), 0);
      start = prev + ::SendMessageW(h, EM_LINELENGTH, WPARAM(prev), 0);
    }
  }
  ::SendMessageW(h, EM_SETSEL, WPARAM(start), LPARAM(end));
  ::SendMessageW(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L""));
}

void TMemoStrings::Clear() { FMemo->SetTextValue(UnicodeString()); }

// Returns the text as a string list would, with a break after the last line: "a" becomes "a\r\n",
// while empty text stays empty.
UnicodeString TMemoStrings::GetText() const {
  UnicodeString t = FMemo->GetTextValue();
  if (!t.empty() && t.back() != L'\n') t += L"\r\n";
  return t;
}

void TMemoStrings::SetText(const UnicodeString& Value) { FMemo->SetTextValue(Value); }

// Switching redrawing back on does not paint what changed in between, so the memo is invalidated
// at the end.
void TMemoStrings::SetUpdateState(bool Updating) {
  if (!FMemo->HandleAllocated()) return;
  ::SendMessageW(FMemo->GetHandle(), WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
  if (!Updating) FMemo->Invalidate();
}

// ---- TCustomMemo --------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  FLines = std::make_unique<TMemoStrings>(this);
  SetBounds(FLeft, FTop, 185, 89);
  FAutoSelect = false;
}

TCustomMemo::~TCustomMemo() {
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Indexed by FScrollBars in the order none, horizontal, vertical, both.
  static const DWORD kScroll[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
  Params.Style |= ES_MULTILINE | kScroll[FScrollBars];
  // The base class has set ES_AUTOHSCROLL, and a multi-line edit control wraps its lines only
  // without that style.
  if (FWordWrap) Params.Style &= ~DWORD(ES_AUTOHSCROLL);
  static const DWORD kAlign[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style |= kAlign[FAlignment];
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
  if (FScrollBars == v) return;
  FScrollBars = v;
  RecreateIfAllocated();
}

void TCustomMemo::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  RecreateIfAllocated();
}

void TCustomMemo::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  RecreateIfAllocated();
}

TPoint TCustomMemo::GetCaretPos() {
  HWND h = GetHandle();
  DWORD s = 0, e = 0;
  ::SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  Integer line = Integer(::SendMessageW(h, EM_LINEFROMCHAR, WPARAM(e), 0));
  Integer col = Integer(e) - Integer(::SendMessageW(h, EM_LINEINDEX, WPARAM(line), 0));
  return TPoint(col, line);
}

void TCustomMemo::KeyPress(wchar_t& Key) {
  TCustomEdit::KeyPress(Key);
  // Runs after the inherited handling, so a key handler still sees Enter before it is dropped.
  if (Key == L'\r' && !FWantReturns) Key = 0;
}

// Calls TWinControl directly, because FWantTabs and FWantReturns decide here in place of the
// edit's rule. The window's own wish for Tab is overruled in both directions; without
// DLGC_WANTALLKEYS, Enter can reach the form's default button.
void TCustomMemo::WMGetDlgCode(TWMGetDlgCode& Message) {
  TWinControl::WMGetDlgCode(Message);
  if (FWantTabs)
    Message.Result |= DLGC_WANTTAB;
  else
    Message.Result &= ~LRESULT(DLGC_WANTTAB);
  if (!FWantReturns) Message.Result &= ~LRESULT(DLGC_WANTALLKEYS);
}

// ---- TButtonControl -------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  // The system class reports clicks (BN_CLICKED) and captures the mouse itself.
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  FTabStop = true;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
}

void TButtonControl::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  RecreateIfAllocated();
}

void TButtonControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"BUTTON");
  if (FWordWrap) Params.Style |= BS_MULTILINE;
}

// Takes the focus and clicks. TButton, check boxes and radio buttons replace this with behaviour
// of their own.
void TButtonControl::CMDialogChar(TWMChar& Message) {
  if (IsAccel(Word(Message.CharCode()), GetCaption()) && CanFocus()) {
    SetFocus();
    Click();
    Message.Result = 1;
    return;
  }
  TWinControl::CMDialogChar(Message);
}

// ---- TButton ----------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FControlStyle.Exclude(csDoubleClicks);
  SetBounds(0, 0, 75, 25);
}

// With a window the look changes at once unless a button has the focus, because the focused button
// shows as the default; CMFocusChanged catches up later. Without a window FActive just takes the
// value for the window to come.
void TButton::SetDefault(bool v) {
  FDefault = v;
  if (HandleAllocated()) {
    TCustomForm* form = GetParentForm(this);
    TWinControl* active = form ? form->GetActiveControl() : nullptr;
    if (!dynamic_cast<TButton*>(active)) SetButtonStyle(v);
  } else {
    FActive = v;
  }
}

void TButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) {
    // The modal result is set before the click event runs, so a handler can still change it, for
    // example to keep the dialog open.
    if (FModalResult != mrNone) form->SetModalResult(FModalResult);
  }
  TButtonControl::Click();
}

void TButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.Style |= (FActive || FDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd() {
  TButtonControl::CreateWnd();
  // The style was derived from both flags; from here on FActive follows the focus, while FDefault
  // keeps the property.
  FActive = FDefault;
}

void TButton::SetButtonStyle(bool ADefault) {
  // Skips the message when nothing would change, which avoids flicker. The field alone is not
  // relied on: the window's real button type, held in the low four style bits, has to agree.
  if (ADefault == FActive && HandleAllocated()) {
    LONG style = GetWindowLongW(FHandle, GWL_STYLE) & 0x0F;
    if ((style == BS_DEFPUSHBUTTON) == ADefault) return;
  }
  FActive = ADefault;
  // Unlike most creation styles, the button type can be changed on a live window; the final TRUE
  // redraws it.
  if (HandleAllocated()) ::SendMessageW(FHandle, BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Dispatch(TMessage& Message) { TButtonControl::Dispatch(Message); }

void TButton::CNCommand(TWMCommand& Message) {
  // The system button reports mouse clicks and the space bar alike with this code, so no other
  // input handling is needed for a click.
  if (Message.NotifyCode() == BN_CLICKED) Click();
  Message.Result = 0;
}

void TButton::CMDialogKey(TWMKey& Message) {
  Word key = Message.CharCode();
  // Enter goes by FActive and not FDefault, so it presses the focused button when there is one.
  // Both keys count only without Shift, Ctrl or Alt, and only while the button can take the focus.
  if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) &&
      KeyDataToShiftState(Message.KeyData()).Empty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TButtonControl::CMDialogKey(Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
  // The focused button is the default one while it has the focus; otherwise
  // the button marked Default is.
  auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
  if (dynamic_cast<TButton*>(sender))
    SetButtonStyle(sender == this);
  else
    SetButtonStyle(FDefault);
  TButtonControl::CMFocusChanged(Message);
}

// Clicks without moving the focus, unlike the version in TButtonControl.
void TButton::CMDialogChar(TWMChar& Message) {
  if (IsAccel(Word(Message.CharCode()), GetCaption()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TWinControl::CMDialogChar(Message);
}

// ---- TCustomCheckBox ------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  // Takes the parent's colour, since the box has no background of its own to show.
  FParentColor = true;
  SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // The control keeps the state itself (three states, OnClick from code).
  Params.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

// FState is sent as it is, so TCheckBoxState must keep the order of BST_UNCHECKED, BST_CHECKED and
// BST_INDETERMINATE.
void TCustomCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  ::SendMessageW(FHandle, BM_SETCHECK, WPARAM(FState), 0);
}

// A change made by code raises Click just as one by the user does, unless FClicksDisabled is set.
// Field and window are updated first, so the handler reads the new state, and setting the same
// state again raises nothing.
void TCustomCheckBox::SetState(TCheckBoxState v) {
  if (FState == v) return;
  FState = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, BM_SETCHECK, WPARAM(v), 0);
  if (!FClicksDisabled) Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight v) {
  if (FAlignment == v) return;
  FAlignment = v;
  RecreateIfAllocated();
}

// With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it the grayed step
// is left out, and a box grayed by code becomes checked on the next click.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCustomCheckBox::CNCommand(TWMCommand& Message) {
  // The window does not change its mark by itself with BS_3STATE, so Toggle does it through
  // SetState, which also raises Click.
  if (Message.NotifyCode() == BN_CLICKED) Toggle();
  Message.Result = 0;
}

void TCustomCheckBox::CMDialogChar(TWMChar& Message) {
  if (IsAccel(Word(Message.CharCode()), GetCaption()) && CanFocus()) {
    SetFocus();
    // The focus change can fail, for instance when a handler moves the focus elsewhere; the box
    // then keeps its state.
    if (Focused()) Toggle();
    Message.Result = 1;
    return;
  }
  TWinControl::CMDialogChar(Message);
}

// ---- TRadioButton ---------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FParentColor = true;
  // SetChecked makes the tab stop follow the check mark, so Tab enters a group at its checked
  // button.
  FTabStop = false;
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // This style leaves the marks to the program, so SetChecked has to clear the other buttons
  // itself.
  Params.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  ::SendMessageW(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Checks one button and clears the other radio buttons of the same parent. The recursive calls
// pass false and so go no further, and they raise no Click. The siblings are cleared before Click,
// so a handler finds this button alone checked.
void TRadioButton::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  SetTabStop(v);
  if (HandleAllocated()) ::SendMessageW(FHandle, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  if (v) {
    if (FParent) {
      for (Integer i = 0; i < FParent->GetControlCount(); ++i)
        if (auto* r = dynamic_cast<TRadioButton*>(FParent->GetControls(i)); r && r != this) r->SetChecked(false);
    }
    if (!FClicksDisabled) Click();
  }
}

void TRadioButton::SetAlignment(TLeftRight v) {
  if (FAlignment == v) return;
  FAlignment = v;
  RecreateIfAllocated();
}

void TRadioButton::CNCommand(TWMCommand& Message) {
  switch (Message.NotifyCode()) {
    // Goes through SetChecked, so clicking a button that is already checked raises no Click.
    case BN_CLICKED: SetChecked(true); break;
    case BN_DOUBLECLICKED: DblClick(); break;
  }
  Message.Result = 0;
}

void TRadioButton::CMDialogChar(TWMChar& Message) {
  if (IsAccel(Word(Message.CharCode()), GetCaption()) && CanFocus()) {
    SetFocus();
    // As with the check box, the state changes only if the focus really arrived.
    if (Focused()) SetChecked(true);
    Message.Result = 1;
    return;
  }
  TWinControl::CMDialogChar(Message);
}

// ---- TWinItemStrings ------------------------------------------------------------------

LRESULT TWinItemStrings::Send(UINT Msg, WPARAM w, LPARAM l) const {
  return ::SendMessageW(FControl->GetHandle(), Msg, w, l);
}

// Equal texts are passed over, so a new item goes behind its equals: inserting "b" into "a", "b",
// "c" gives position 2.
Integer TWinItemStrings::SortedPos(const UnicodeString& S) const {
  Integer i = 0;
  while (i < Integer(FKept.size()) && CompareStrings(FKept[size_t(i)].S, S) <= 0) ++i;
  return i;
}

// The stable sort keeps items with equal texts in their previous order.
void TWinItemStrings::SortKept() {
  std::stable_sort(FKept.begin(), FKept.end(),
                   [&](const TKeptItem& a, const TKeptItem& b) { return CompareStrings(a.S, b.S) < 0; });
}

// With a window nothing is sorted here; the owning control recreates its window with the sort
// style, and CopyToWindow then adds the items in sorted order. Switching off leaves the present
// order.
void TWinItemStrings::SetSorted(bool Value) {
  FSorted = Value;
  if (Value && !HasWindow()) SortKept();
}

// Finds the record behind a window item, used when items carry a state. The item data is accepted
// only if it is one of the addresses in FStates; a foreign value is never dereferenced.
TWinItemStrings::TItemRecord* TWinItemStrings::Record(Integer Index) const {
  LRESULT d = Send(M.GetItemData, WPARAM(Index));
  if (d == LRESULT(Integer(M.Err))) IndexError(Index);
  auto* r = reinterpret_cast<TItemRecord*>(d);
  for (auto& own : FStates)
    if (own.get() == r) return r;
  // An item added to the window directly: give it a record now.
  FStates.push_back(std::make_unique<TItemRecord>());
  r = FStates.back().get();
  Send(M.SetItemData, WPARAM(Index), reinterpret_cast<LPARAM>(r));
  return r;
}

// Without states the item data is the object pointer itself, and null needs no message because new
// items start with 0. With states it is the address of a record holding object and state.
void TWinItemStrings::Attach(Integer Index, TObject* Obj, const TItemState& St) {
  if (!FWithState) {
    if (Obj) Send(M.SetItemData, WPARAM(Index), reinterpret_cast<LPARAM>(Obj));
    return;
  }
  // Held by unique_ptr, so the records keep their addresses when the vector grows; the window
  // stores these addresses.
  FStates.push_back(std::make_unique<TItemRecord>(TItemRecord{Obj, St}));
  Send(M.SetItemData, WPARAM(Index), reinterpret_cast<LPARAM>(FStates.back().get()));
}

// Frees the record of an item the window has dropped, which the list box learns from
// CN_DELETEITEM. The address is compared and not followed, so data that is no record of ours
// changes nothing.
void TWinItemStrings::ItemDataReleased(ULONG_PTR Data) {
  if (!FWithState || !Data) return;
  auto* r = reinterpret_cast<TItemRecord*>(Data);
  FStates.erase(std::remove_if(FStates.begin(), FStates.end(), [r](auto& p) { return p.get() == r; }), FStates.end());
}

Integer TWinItemStrings::GetCount() const {
  if (!HasWindow()) return Integer(FKept.size());
  return Integer(Send(M.GetCount));
}

UnicodeString TWinItemStrings::Get(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  if (!HasWindow()) return FKept[size_t(Index)].S;
  LRESULT len = Send(M.GetTextLen, WPARAM(Index));
  if (len == LRESULT(Integer(M.Err)) || len < 0) IndexError(Index);
  // One character more than the length, because the window writes a terminator as well; the resize
  // below removes it again.
  std::wstring buf(size_t(len) + 1, L'\0');
  LRESULT got = Send(M.GetText, WPARAM(Index), reinterpret_cast<LPARAM>(&buf[0]));
  buf.resize(size_t(std::clamp<LRESULT>(got, 0, len)));
  return buf;
}

// Hides where the object is kept: in FKept, in the item's record, or directly as item data.
// PutObject writes to the same three places.
TObject* TWinItemStrings::GetObject(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  if (!HasWindow()) return FKept[size_t(Index)].Obj;
  if (FWithState) return Record(Index)->Obj;
  LRESULT d = Send(M.GetItemData, WPARAM(Index));
  if (d == LRESULT(Integer(M.Err))) return nullptr;
  return reinterpret_cast<TObject*>(d);
}

void TWinItemStrings::PutObject(Integer Index, TObject* AObject) {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  if (!HasWindow()) {
    FKept[size_t(Index)].Obj = AObject;
    return;
  }
  if (FWithState) {
    Record(Index)->Obj = AObject;
    return;
  }
  Send(M.SetItemData, WPARAM(Index), reinterpret_cast<LPARAM>(AObject));
}

TWinItemStrings::TItemState TWinItemStrings::GetItemState(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  if (!HasWindow()) return FKept[size_t(Index)].St;
  // Without records there is no place for a state in the window, so the default is answered, and
  // SetItemState drops what it is given.
  if (!FWithState) return TItemState();
  return Record(Index)->St;
}

void TWinItemStrings::SetItemState(Integer Index, const TItemState& St) {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  if (!HasWindow()) {
    FKept[size_t(Index)].St = St;
    return;
  }
  if (FWithState) Record(Index)->St = St;
}

Integer TWinItemStrings::Add(const UnicodeString& S) { return AddObject(S, nullptr); }

// Returns the position where the item really ended up, which in a sorted list is seldom the end. A
// window with the sort style chooses the place itself.
Integer TWinItemStrings::AddObject(const UnicodeString& S, TObject* AObject) {
  if (!HasWindow()) {
    Integer i = FSorted ? SortedPos(S) : Integer(FKept.size());
    FKept.insert(FKept.begin() + i, TKeptItem{S, AObject, {}});
    return i;
  }
  LRESULT i = Send(M.AddString, 0, reinterpret_cast<LPARAM>(S.c_str()));
  // Covers both negative answers, the general error and lack of space.
  if (i < 0) throw EOutOfResources(L"Eintrag kann nicht hinzugefügt werden");
  Attach(Integer(i), AObject, TItemState());
  return Integer(i);
}

// Puts the item exactly at Index, even in a sorted list, since the insert messages do not sort.
// Index may equal the count.
void TWinItemStrings::Insert(Integer Index, const UnicodeString& S) {
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  if (!HasWindow()) {
    FKept.insert(FKept.begin() + Index, TKeptItem{S, nullptr, {}});
    return;
  }
  LRESULT i = Send(M.InsertString, WPARAM(Index), reinterpret_cast<LPARAM>(S.c_str()));
  if (i < 0) throw EOutOfResources(L"Eintrag kann nicht eingefügt werden");
  // No object comes with the text, so item data is needed only for a state record.
  if (FWithState) Attach(Integer(i), nullptr, TItemState());
}

void TWinItemStrings::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  if (!HasWindow()) {
    FKept.erase(FKept.begin() + Index);
    return;
  }
  // A state record is not freed here but in ItemDataReleased, when the window reports the
  // deletion.
  Send(M.DeleteString, WPARAM(Index));
}

void TWinItemStrings::Clear() {
  if (!HasWindow()) {
    FKept.clear();
    return;
  }
  Send(M.ResetContent);
}

Integer TWinItemStrings::IndexOf(const UnicodeString& S) const {
  if (!HasWindow()) return TStrings::IndexOf(S);
  // The window's exact search ignores case, as IndexOf does; it also finds
  // prefixes of longer items in some versions, so check the hit.
  LRESULT i = Send(M.FindStringExact, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str()));
  if (i < 0) return -1;
  if (CompareStrings(Get(Integer(i)), S) == 0) return Integer(i);
  return TStrings::IndexOf(S);
}

void TWinItemStrings::SetUpdateState(bool Updating) {
  if (!HasWindow()) return;
  ::SendMessageW(FControl->GetHandle(), WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
  if (!Updating) FControl->Invalidate();
}

// Moves the kept items into a new window and returns, for each old index, its index in the window,
// or -1 if it could not be added. The callers use this to carry the selection over. From here on
// the window is the one holder of the items.
std::vector<Integer> TWinItemStrings::CopyToWindow() {
  auto kept = std::move(FKept);
  FKept.clear();
  std::vector<Integer> placed;
  for (auto& k : kept) {
    LRESULT i = Send(M.AddString, 0, reinterpret_cast<LPARAM>(k.S.c_str()));
    if (i >= 0) Attach(Integer(i), k.Obj, k.St);
    // Items added before this one move down when it lands above them.
    for (Integer& p : placed)
      if (i >= 0 && p >= Integer(i)) ++p;
    placed.push_back(Integer(i));
  }
  return placed;
}

// The counterpart of CopyToWindow, run before the window is destroyed. The getters read from the
// window as long as it exists, so the items are gathered in a separate list and put into FKept at
// the end.
void TWinItemStrings::CopyFromWindow() {
  FKept.clear();
  Integer n = GetCount();
  std::vector<TKeptItem> v;
  v.reserve(size_t(std::max(0, n)));
  for (Integer i = 0; i < n; ++i) v.push_back(TKeptItem{Get(i), GetObject(i), GetItemState(i)});
  FKept = std::move(v);
}

// ---- TCustomComboBox ------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  FItems = std::make_unique<TWinItemStrings>(this, kComboMessages);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight};
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() {
  // The canvas lets go of its handle while the window it belongs to still exists.
  FCanvas->FreeHandle();
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"COMBOBOX");
  // Indexed by FStyle: drop-down, simple, list only, then the two owner-drawn kinds, which are
  // list only as well.
  static const DWORD kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                  CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  // CBS_HASSTRINGS makes the window keep the texts of owner-drawn items too; without it Items
  // could not read them back.
  Params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | kStyles[FStyle];
  if (FSorted) Params.Style |= CBS_SORT;
  if (FCharCase == ecUpperCase) Params.Style |= CBS_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= CBS_LOWERCASE;
  // The window's height is the dropped-down height; the edit part keeps its own.
  if (FStyle != csSimple) Params.Height = FHeight + FItemHeight * FDropDownCount + 2;
}

// Rebuilds the combo's state in a fixed order: items, item index, limit and item height, the hook
// into the edit part, and finally selection or text.
void TCustomComboBox::CreateWnd() {
  UnicodeString text = FText;
  TWinControl::CreateWnd();
  HWND h = FHandle;
  std::vector<Integer> placed = FItems->CopyToWindow();
  // A sorting window may have placed the items differently, so the old index is translated: with
  // placed 1, 0 the old index 0 becomes 1.
  if (FItemIndex >= 0) FItemIndex = FItemIndex < Integer(placed.size()) ? placed[size_t(FItemIndex)] : -1;
  if (FMaxLength > 0) ::SendMessageW(h, CB_LIMITTEXT, WPARAM(FMaxLength), 0);
  if (FStyle == csOwnerDrawFixed) ::SendMessageW(h, CB_SETITEMHEIGHT, 0, FItemHeight);
  FEditHandle = nullptr;
  if (HasEdit()) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(h, &info)) FEditHandle = info.hwndItem;
    // The first child window serves as a substitute when the system gives no edit handle.
    if (!FEditHandle) FEditHandle = GetWindow(h, GW_CHILD);
    if (FEditHandle) {
      // The property has to be there before the window procedure is replaced, since EditWndProc
      // finds its object through it.
      SetPropW(FEditHandle, L"TCustomComboBox.Owner", this);
      FEditDefProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(FEditHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TCustomComboBox::EditWndProc)));
    }
  }
  if (FItemIndex >= 0) ::SendMessageW(h, CB_SETCURSEL, WPARAM(FItemIndex), 0);
  // Free text is restored only when no item is selected; CB_SETCURSEL has already filled the edit
  // part otherwise.
  if (HasEdit() && FItemIndex < 0 && !text.empty()) ::SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Items and selection are read while the window can still answer. The edit part gets its own
// window procedure back before the property that EditWndProc needs is removed.
void TCustomComboBox::DestroyWnd() {
  if (FHandle) {
    FItems->CopyFromWindow();
    FItemIndex = Integer(::SendMessageW(FHandle, CB_GETCURSEL, 0, 0));
    if (FEditHandle && IsWindow(FEditHandle)) {
      SetWindowLongPtrW(FEditHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FEditDefProc));
      RemovePropW(FEditHandle, L"TCustomComboBox.Owner");
    }
    FEditHandle = nullptr;
  }
  TWinControl::DestroyWnd();
}

// The system calls this static function for the edit part; the property leads to the combo box.
// Exceptions are caught here because they must not travel through the system's code that made the
// call.
LRESULT CALLBACK TCustomComboBox::EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<TCustomComboBox*>(GetPropW(hwnd, L"TCustomComboBox.Owner"));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    return self->EditMessage(hwnd, msg, wParam, lParam);
  } catch (...) {
    Application->HandleException(self);
    return 0;
  }
}

LRESULT TCustomComboBox::EditMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC def = FEditDefProc;
  // Keys typed into the edit part belong to the combo box: its key events and
  // key handling see them first.
  if (LRESULT r = 0; UniCharAsChars(msg, wParam, lParam, r, [&](WPARAM c, LPARAM data) {
        // Each character handed over comes back in as WM_CHAR, so it takes the same path below as
        // an ordinary key press.
        EditMessage(hwnd, WM_CHAR, c, data);
      }))
    return r;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      TMessage m(msg, wParam, lParam);
      TWMKey k(m);
      if (DoKeyDown(k)) return 0;
      // A key handler may have replaced the key, so the edit part gets the value from the message
      // record and not the original one.
      wParam = m.WParam;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      TMessage m(msg, wParam, lParam);
      TWMKey k(m);
      if (DoKeyUp(k)) return 0;
      wParam = m.WParam;
      break;
    }
    case WM_CHAR: {
      TMessage m(msg, wParam, lParam);
      TWMChar c(m);
      if (DoKeyPress(c)) return 0;
      wParam = m.WParam;
      if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && !GetDroppedDown()) return 0;  // no beep
      // Starts at the blank, so control characters such as Backspace go straight to the edit part;
      // completing after a deletion would put the deleted text back.
      if (FAutoComplete && wParam >= 32 && AutoCompleteWith(wchar_t(wParam))) return 0;
      break;
    }
    case WM_GETDLGCODE: {
      LRESULT r = CallWindowProcW(def, hwnd, msg, wParam, lParam);
      // lParam holds the message being asked about, or null for a general query. Only with a
      // message is there a key for the CM_WANTSPECIALKEY question, and a non-zero answer claims
      // that key for the edit part.
      TMessage m(CM_WANTSPECIALKEY, lParam ? reinterpret_cast<const MSG*>(lParam)->wParam : 0, 0);
      if (lParam && Perform(CM_WANTSPECIALKEY, m.WParam, 0)) r |= DLGC_WANTALLKEYS;
      return r;
    }
    case WM_NCDESTROY: {
      // This is the last message the window receives, so the original procedure runs first, and
      // then the property and handle are dropped.
      LRESULT r = CallWindowProcW(def, hwnd, msg, wParam, lParam);
      RemovePropW(hwnd, L"TCustomComboBox.Owner");
      if (FEditHandle == hwnd) FEditHandle = nullptr;
      return r;
    }
  }
  return CallWindowProcW(def, hwnd, msg, wParam, lParam);
}

// Completes the typed text to the first matching item. With the item "Berlin", the text "B" and
// the key "e", "Be" is found, the edit shows "Berlin" and positions 2 to 6 are selected. The next
// "r" replaces that selection, which makes "Ber". True means the key has been used up.
bool TCustomComboBox::AutoCompleteWith(wchar_t ch) {
  if (!FEditHandle) return false;
  // The text as it would be with the key typed over the selection.
  UnicodeString text = TWinControl::GetTextValue();
  DWORD a = 0, b = 0;
  ::SendMessageW(FEditHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  // The positions are kept within the text and in order, so substr below gets a valid range.
  a = std::min<DWORD>(a, DWORD(text.size()));
  b = std::clamp<DWORD>(b, a, DWORD(text.size()));
  if (b != DWORD(text.size())) return false;  // only while typing at the end
  UnicodeString typed = text.substr(0, a) + ch;
  // The key has not been through the edit control, which would apply the case style, so it is done
  // here.
  if (FCharCase != ecNormal) {
    if (FCharCase == ecUpperCase)
      CharUpperBuffW(&typed[0], DWORD(typed.size()));
    else
      CharLowerBuffW(&typed[0], DWORD(typed.size()));
  }
  // Looks for an item that begins with the typed text, ignoring case, from the start of the list.
  // Without a hit the key is inserted normally.
  LRESULT found = ::SendMessageW(FHandle, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(typed.c_str()));
  if (found < 0) return false;
  // The matching item is taken, its rest selected so that typing goes on.
  Integer old = GetItemIndex();
  ::SendMessageW(FHandle, CB_SETCURSEL, WPARAM(found), 0);
  ::SendMessageW(FEditHandle, EM_SETSEL, WPARAM(typed.size()), -1);
  // CB_SETCURSEL sends no notification, so the events are raised by hand, and only if the item is
  // a different one. The text is complete and selected by then.
  if (Integer(found) != old) {
    Click();
    Select();
  }
  return true;
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  RecreateIfAllocated();
}

Integer TCustomComboBox::GetItemIndex() {
  if (!HandleAllocated()) return FItemIndex;
  return Integer(::SendMessageW(FHandle, CB_GETCURSEL, 0, 0));
}

// An index outside the list clears the selection instead of raising. No event is raised for a
// change made by code.
void TCustomComboBox::SetItemIndex(Integer v) {
  if (v < -1 || v >= FItems->GetCount()) v = -1;
  if (!HandleAllocated()) {
    FItemIndex = v;
    return;
  }
  if (GetItemIndex() == v) return;
  ::SendMessageW(FHandle, CB_SETCURSEL, WPARAM(v), 0);
}

// A window drawing its own items knows their height from the font; for owner-drawn ones the
// property counts.
Integer TCustomComboBox::GetItemHeight() {
  if (HandleAllocated() && !IsOwnerDraw()) return Integer(::SendMessageW(FHandle, CB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomComboBox::SetItemHeight(Integer v) {
  if (v <= 0) return;
  FItemHeight = v;
  if (HandleAllocated() && IsOwnerDraw()) {
    ::SendMessageW(FHandle, CB_SETITEMHEIGHT, 0, v);
    // CreateParams works out the dropped-down height from FItemHeight, so the window has to be
    // made again.
    RecreateWnd();
  }
}

bool TCustomComboBox::GetDroppedDown() {
  return HandleAllocated() && ::SendMessageW(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool v) { ::SendMessageW(GetHandle(), CB_SHOWDROPDOWN, v ? TRUE : FALSE, 0); }

// Without a window the items are sorted in memory at once; with one, the recreated window sorts
// them as they are added. Switching off leaves the items in the order they had.
void TCustomComboBox::SetSorted(bool v) {
  if (FSorted == v) return;
  FSorted = v;
  FItems->SetSorted(v);
  RecreateIfAllocated();
}

void TCustomComboBox::SetMaxLength(Integer v) {
  if (v < 0) v = 0;
  FMaxLength = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, CB_LIMITTEXT, WPARAM(v), 0);
}

// The case style belongs to window creation, and the new window applies it to what is typed from
// then on.
void TCustomComboBox::SetCharCase(TEditCharCase v) {
  if (FCharCase == v) return;
  FCharCase = v;
  RecreateIfAllocated();
}

Integer TCustomComboBox::GetSelStart() {
  DWORD s = 0;
  ::SendMessageW(GetHandle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), 0);
  return Integer(s);
}

void TCustomComboBox::SetSelStart(Integer v) {
  // Works on the edit part directly; a combo without one has no selection to set.
  if (FEditHandle) ::SendMessageW(FEditHandle, EM_SETSEL, WPARAM(v), LPARAM(v));
}

Integer TCustomComboBox::GetSelLength() {
  DWORD s = 0, e = 0;
  ::SendMessageW(GetHandle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return Integer(e - s);
}

void TCustomComboBox::SetSelLength(Integer v) {
  Integer s = GetSelStart();
  if (FEditHandle) ::SendMessageW(FEditHandle, EM_SETSEL, WPARAM(s), LPARAM(s + v));
}

void TCustomComboBox::SelectAll() {
  // The two halves are start and end as 16-bit values; 0xFFFF is -1 there and means up to the end
  // of the text.
  if (HandleAllocated()) ::SendMessageW(FHandle, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TCustomComboBox::Clear() {
  FItems->Clear();
  SetTextValue(UnicodeString());
}

// Before a window exists, a list-only combo has no text of its own, so the selected item's text
// stands in for it.
UnicodeString TCustomComboBox::GetTextValue() {
  if (!HandleAllocated() && !HasEdit()) {
    Integer i = FItemIndex;
    return (i >= 0 && i < FItems->GetCount()) ? FItems->Get(i) : UnicodeString();
  }
  return TWinControl::GetTextValue();
}

void TCustomComboBox::SetTextValue(const UnicodeString& v) {
  if (!HasEdit()) {
    // A list-only combo shows items only: select the matching one.
    SetItemIndex(v.empty() ? -1 : FItems->IndexOf(v));
    return;
  }
  TWinControl::SetTextValue(v);
}

void TCustomComboBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A drop-down combo takes the height it is given as the height with its
  // list open; the control is as high as its edit part.
  if (HandleAllocated() && FStyle != csSimple) {
    // Reads the real height back, so FHeight holds the closed control and not the height with the
    // open list.
    RECT r{};
    ::GetWindowRect(FHandle, &r);
    FHeight = r.bottom - r.top;
  }
}

// Fits the open list to its items, with at least one row and at most FDropDownCount. Three items
// 16 high under a 21 high control give 16 * 3 + 21 + 2 = 71.
void TCustomComboBox::AdjustDropDown() {
  if (!HandleAllocated() || FStyle == csSimple) return;
  Integer count = std::clamp(FItems->GetCount(), 1, std::max(1, FDropDownCount));
  Integer itemH = Integer(::SendMessageW(FHandle, CB_GETITEMHEIGHT, 0, 0));
  RECT r{};
  ::GetWindowRect(FHandle, &r);
  // While this is set, Dispatch keeps the size change from the normal handling, so the
  // dropped-down height is not taken for the control's own bounds.
  FDroppingDown = true;
  SetWindowPos(FHandle, nullptr, 0, 0, r.right - r.left, itemH * count + (r.bottom - r.top) + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  FDroppingDown = false;
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_MEASUREITEM: CNMeasureItem(Message); return;
    case WM_WINDOWPOSCHANGED:
      if (FDroppingDown) {
        // The window still needs its own processing of the message; just the control's bookkeeping
        // is bypassed.
        DefaultHandler(Message);
        return;
      }
      break;
  }
  TWinControl::Dispatch(Message);
}

void TCustomComboBox::CNCommand(TWMCommand& Message) {
  switch (Message.NotifyCode()) {
    case CBN_DBLCLK: DblClick(); break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN:
      // The size has to be right before the list becomes visible, so it is set in answer to this
      // notification.
      AdjustDropDown();
      DropDown();
      break;
    case CBN_SELCHANGE: {
      Integer i = GetItemIndex();
      // The edit part shows the new item only after this notification.
      if (HasEdit() && i >= 0) ::SendMessageW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FItems->Get(i).c_str()));
      Click();
      Select();
      break;
    }
    case CBN_CLOSEUP: CloseUp(); break;
  }
  Message.Result = 0;
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// OnChange stands in when no OnSelect is set, so a form that handles just OnChange hears of chosen
// items as well as typed text.
void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// Without a handler the item's text is drawn, in the colours and font that DrawOwnerItem has
// already set on the canvas.
void TCustomComboBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem)
    OnDrawItem(this, Index, Rect, State);
  else
    DrawItemText(FCanvas.get(), FItems.get(), Index, Rect);
}

void TCustomComboBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
  DrawOwnerItem(FCanvas.get(), this, Message, [this](Integer i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); });
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  if (!m) return;
  Integer h = FItemHeight;
  // An itemID of -1 asks for the closed part of the combo, not for an item, and gets the plain
  // item height.
  if (FStyle == csOwnerDrawVariable && Integer(m->itemID) >= 0) MeasureItem(Integer(m->itemID), h);
  // At least one pixel, whatever a handler put into h.
  m->itemHeight = UINT(std::max(1, h));
  Message.Result = 1;
}

// ---- TCustomListBox -------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner, bool ItemState) : TWinControl(AOwner) {
  // ItemState decides whether items carry a state record or just an object pointer as their data.
  FItems = std::make_unique<TWinItemStrings>(this, kListMessages, ItemState);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() {
  FCanvas->FreeHandle();
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"LISTBOX");
  // LBS_NOTIFY is what makes the window report selection changes and double clicks, which
  // CNCommand depends on. LBS_HASSTRINGS keeps the texts of owner-drawn items in the window.
  Params.Style |= WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
  if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (FSorted) Params.Style |= LBS_SORT;
  // Extended selection is a kind of multiple selection, so FExtendedSelect has no effect without
  // FMultiSelect.
  if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (FStyle == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
  if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

// Puts items and selection into the new window. Saved indexes refer to the order before, so each
// one goes through moved.
void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  HWND h = FHandle;
  std::vector<Integer> placed = FItems->CopyToWindow();
  // Gives the new index of an old one, or -1 for an index outside the list or an item that could
  // not be added.
  auto moved = [&](Integer i) { return i >= 0 && i < Integer(placed.size()) ? placed[size_t(i)] : -1; };
  FItemIndex = moved(FItemIndex);
  if (FStyle == lbOwnerDrawFixed) ::SendMessageW(h, LB_SETITEMHEIGHT, 0, FItemHeight);
  // The two kinds of list box have different messages: LB_SETSEL marks items in a
  // multiple-selection list, LB_SETCURSEL selects the one item otherwise.
  if (FMultiSelect) {
    for (size_t i = 0; i < FSavedSelection.size(); ++i)
      if (FSavedSelection[i] && moved(Integer(i)) >= 0) ::SendMessageW(h, LB_SETSEL, TRUE, LPARAM(moved(Integer(i))));
    if (FItemIndex >= 0) ::SendMessageW(h, LB_SETCARETINDEX, WPARAM(FItemIndex), FALSE);
  } else if (FItemIndex >= 0) {
    ::SendMessageW(h, LB_SETCURSEL, WPARAM(FItemIndex), 0);
  }
  // The window holds the selection now, and DestroyWnd collects it afresh.
  FSavedSelection.clear();
}

// Selection and items are saved before the window goes, the selection by index in the order that
// CopyFromWindow keeps.
void TCustomListBox::DestroyWnd() {
  if (FHandle) {
    FItemIndex = GetItemIndex();
    FSavedSelection.clear();
    if (FMultiSelect) {
      Integer n = FItems->GetCount();
      for (Integer i = 0; i < n; ++i) FSavedSelection.push_back(::SendMessageW(FHandle, LB_GETSEL, WPARAM(i), 0) > 0);
    }
    FItems->CopyFromWindow();
  }
  TWinControl::DestroyWnd();
}

Integer TCustomListBox::GetItemIndex() {
  if (!HandleAllocated()) return FItemIndex;
  if (FMultiSelect) {
    // The caret index says nothing useful for an empty list, so the answer for no item is given
    // directly.
    if (FItems->GetCount() == 0) return -1;
    // With multiple selection the index means the item with the focus, which need not be selected.
    return Integer(::SendMessageW(FHandle, LB_GETCARETINDEX, 0, 0));
  }
  return Integer(::SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(Integer v) {
  if (v < -1 || v >= FItems->GetCount()) v = -1;
  if (!HandleAllocated()) {
    FItemIndex = v;
    return;
  }
  // With multiple selection only the focus moves and the marks stay; SetSelected changes those.
  if (FMultiSelect) {
    ::SendMessageW(FHandle, LB_SETCARETINDEX, WPARAM(v), FALSE);
  } else {
    ::SendMessageW(FHandle, LB_SETCURSEL, WPARAM(v), 0);
  }
}

void TCustomListBox::SetMultiSelect(bool v) {
  if (FMultiSelect == v) return;
  FMultiSelect = v;
  RecreateIfAllocated();
}

void TCustomListBox::SetExtendedSelect(bool v) {
  if (FExtendedSelect == v) return;
  FExtendedSelect = v;
  RecreateIfAllocated();
}

bool TCustomListBox::GetSelected(Integer Index) {
  if (Index < 0 || Index >= FItems->GetCount()) throw EListError(L"Listenindex überschreitet das Maximum (" + IntToStr(Index) + L")");
  if (!HandleAllocated()) {
    // The saved marks may cover fewer items than the list has; items beyond them count as not
    // selected.
    if (FMultiSelect) return size_t(Index) < FSavedSelection.size() && FSavedSelection[size_t(Index)];
    return Index == FItemIndex;
  }
  return ::SendMessageW(FHandle, LB_GETSEL, WPARAM(Index), 0) > 0;
}

// With single selection, true makes Index the selected item, and false clears the selection only
// if Index is the selected one, so deselecting another item has no effect.
void TCustomListBox::SetSelected(Integer Index, bool v) {
  if (Index < 0 || Index >= FItems->GetCount()) throw EListError(L"Listenindex überschreitet das Maximum (" + IntToStr(Index) + L")");
  if (FMultiSelect) {
    if (!HandleAllocated()) {
      // Grown on demand; the entries added in between start as not selected.
      if (FSavedSelection.size() <= size_t(Index)) FSavedSelection.resize(size_t(Index) + 1);
      FSavedSelection[size_t(Index)] = v;
      return;
    }
    ::SendMessageW(FHandle, LB_SETSEL, v ? TRUE : FALSE, LPARAM(Index));
  } else if (v) {
    SetItemIndex(Index);
  } else if (GetItemIndex() == Index) {
    SetItemIndex(-1);
  }
}

Integer TCustomListBox::GetSelCount() {
  // There is no count for single selection, and -1 is also what the window message reports as an
  // error in that case.
  if (!FMultiSelect) return -1;
  if (!HandleAllocated()) return Integer(std::count(FSavedSelection.begin(), FSavedSelection.end(), true));
  return Integer(::SendMessageW(FHandle, LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::SetSorted(bool v) {
  if (FSorted == v) return;
  FSorted = v;
  FItems->SetSorted(v);
  RecreateIfAllocated();
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  RecreateIfAllocated();
}

Integer TCustomListBox::GetItemHeight() {
  // A standard list takes its row height from the font, so the window is asked; owner-drawn lists
  // use the property.
  if (HandleAllocated() && FStyle == lbStandard) return Integer(::SendMessageW(FHandle, LB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(Integer v) {
  if (v <= 0) return;
  FItemHeight = v;
  if (HandleAllocated() && FStyle == lbOwnerDrawFixed) {
    ::SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, v);
    Invalidate();
  }
}

void TCustomListBox::SetIntegralHeight(bool v) {
  if (FIntegralHeight == v) return;
  FIntegralHeight = v;
  RecreateIfAllocated();
}

void TCustomListBox::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateIfAllocated();
}

Integer TCustomListBox::GetTopIndex() { return Integer(::SendMessageW(GetHandle(), LB_GETTOPINDEX, 0, 0)); }
void TCustomListBox::SetTopIndex(Integer v) { ::SendMessageW(GetHandle(), LB_SETTOPINDEX, WPARAM(v), 0); }

// Existing chooses the answer for a point that hits no item: -1, or the item count, which suits as
// a position for inserting at the end.
Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
  TRect client = GetClientRect();
  // Tested first because the message packs the coordinates into 16 bits each, where a negative
  // value would turn into a large positive one.
  if (Pos.X < client.Left || Pos.X >= client.Right || Pos.Y < client.Top || Pos.Y >= client.Bottom)
    return Existing ? -1 : FItems->GetCount();
  LRESULT r = ::SendMessageW(GetHandle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(Word(Pos.X), Word(Pos.Y)));
  // The low word is the item, and a non-zero high word marks a point outside.
  Integer index = Integer(LOWORD(r));
  bool outside = HIWORD(r) != 0;
  if (outside) return Existing ? -1 : FItems->GetCount();
  return index;
}

TRect TCustomListBox::ItemRect(Integer Index) {
  RECT r{};
  Integer count = FItems->GetCount();
  if (Index >= 0 && (Index < count || count == 0)) {
    ::SendMessageW(GetHandle(), LB_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r));
  } else if (Index == count && count > 0) {
    ::SendMessageW(GetHandle(), LB_GETITEMRECT, WPARAM(Index - 1), reinterpret_cast<LPARAM>(&r));
    Integer h = r.bottom - r.top;
    r.top += h;
    r.bottom += h;
  }
  return TRect(r.left, r.top, r.right, r.bottom);
}

void TCustomListBox::Clear() { FItems->Clear(); }

// The item number -1 addresses all items at once. Without a window, dropping the saved marks has
// the same effect.
void TCustomListBox::ClearSelection() {
  if (FMultiSelect) {
    if (HandleAllocated())
      ::SendMessageW(FHandle, LB_SETSEL, FALSE, -1);
    else
      FSavedSelection.clear();
  } else {
    SetItemIndex(-1);
  }
}

void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  if (HandleAllocated())
    ::SendMessageW(FHandle, LB_SETSEL, TRUE, -1);
  else
    FSavedSelection.assign(size_t(FItems->GetCount()), true);
}

void TCustomListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_MEASUREITEM: CNMeasureItem(Message); return;
    case CN_DELETEITEM:
      // Sent for items that are removed, also when the list is emptied or the window destroyed, so
      // state records are freed in this one place.
      if (auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam)) FItems->ItemDataReleased(d->itemData);
      Message.Result = 1;
      return;
  }
  TWinControl::Dispatch(Message);
}

void TCustomListBox::CNCommand(TWMCommand& Message) {
  switch (Message.NotifyCode()) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
  }
  Message.Result = 0;
}

void TCustomListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem)
    OnDrawItem(this, Index, Rect, State);
  else
    DrawItemText(FCanvas.get(), FItems.get(), Index, Rect);
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
  DrawOwnerItem(FCanvas.get(), this, Message, [this](Integer i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); });
}

// Starts from FItemHeight, which a handler can change for each item in the variable style; the
// fixed style uses it unchanged.
void TCustomListBox::CNMeasureItem(TMessage& Message) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  if (!m) return;
  Integer h = FItemHeight;
  if (FStyle == lbOwnerDrawVariable) MeasureItem(Integer(m->itemID), h);
  m->itemHeight = UINT(std::max(1, h));
  Message.Result = 1;
}

// ---- TScrollBar ---------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
  FTabStop = true;
  FParentColor = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  // The thickness comes from the system setting for horizontal bars.
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"SCROLLBAR");
  Params.Style |= FKind == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateScrollInfo();
}

// Without a window nothing is lost: the fields keep the values and CreateWnd calls this again.
void TScrollBar::UpdateScrollInfo() {
  if (!HandleAllocated()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  si.nMin = FMin;
  si.nMax = FMax;
  si.nPage = UINT(FPageSize);
  si.nPos = FPosition;
  SetScrollInfo(FHandle, SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind v) {
  if (FKind == v) return;
  FKind = v;
  // Width and height are exchanged, so a bar of 121 by 17 becomes 17 by 121. While loading, the
  // bounds being read already belong to the new kind.
  if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
  RecreateIfAllocated();
}

void TScrollBar::SetPageSize(Integer v) {
  // The page can be as large as the whole range: 0 to 100 holds 101 positions, so 101 is the
  // largest page.
  if (v < 0 || v > FMax - FMin + 1) throw EInvalidOperation(L"Ungültiger Wert für die Seitengröße der Bildlaufleiste");
  FPageSize = v;
  // A larger page lowers the highest position, so the current one is checked again.
  SetParams(FPosition, FMin, FMax);
}

// Position and range change together, so a new range is never combined with a position outside it.
// All fields are set before Change runs, and it runs only if the position differs.
void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax) {
  if (AMax < AMin) throw EInvalidOperation(L"Eigenschaft außerhalb des gültigen Bereichs");
  // The position marks the start of the visible page, so it stops a page before the end: for 0 to
  // 100 with page 10 the highest is 91, which shows 91 to 100. The max keeps a page larger than a
  // shrunken range from pushing it below AMin.
  Integer top = FPageSize > 0 ? std::max(AMin, AMax - FPageSize + 1) : AMax;
  APosition = std::clamp(APosition, AMin, top);
  bool changed = APosition != FPosition;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  UpdateScrollInfo();
  if (changed) Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, Integer& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
    TWMScroll v(Message);
    CNScroll(v);
    return;
  }
  TWinControl::Dispatch(Message);
}

// Works out the new position from the user's action, offers it to Scroll, where a handler may
// change it, and then sets it.
void TScrollBar::CNScroll(TWMScroll& Message) {
  Integer code = Message.ScrollCode();
  // SB_ENDSCROLL is the highest known code and the last entry of kCodes, so the index below stays
  // within the table.
  if (code > SB_ENDSCROLL) return;
  Integer pos = FPosition;
  // The same highest position as in SetParams; the window scrolls no further either.
  Integer top = FPageSize > 0 ? std::max(FMin, FMax - FPageSize + 1) : FMax;
  switch (code) {
    case SB_LINEUP: pos -= FSmallChange; break;
    case SB_LINEDOWN: pos += FSmallChange; break;
    case SB_PAGEUP: pos -= FLargeChange; break;
    case SB_PAGEDOWN: pos += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The 16-bit position in the message is not enough for large ranges.
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      if (HandleAllocated() && GetScrollInfo(FHandle, SB_CTL, &si))
        pos = si.nTrackPos;
      else
        pos = Message.Pos();
      break;
    }
    case SB_TOP: pos = FMin; break;
    case SB_BOTTOM: pos = top; break;
    // SB_ENDSCROLL ends up here: the position stays, but OnScroll still hears that scrolling is
    // over.
    default: break;
  }
  // At 91, the highest position for 0 to 100 with page 10, a further step down gives more than 91
  // and is brought back to it.
  pos = std::clamp(pos, FMin, top);
  // Follows the numbering of the SB_ codes from SB_LINEUP to SB_ENDSCROLL.
  static const TScrollCode kCodes[] = {scLineUp, scLineDown, scPageUp, scPageDown, scPosition,
                                       scTrack,  scTop,      scBottom, scEndScroll};
  Scroll(kCodes[code], pos);
  SetPosition(pos);
  Message.Result = 0;
}

// ---- TCustomGroupBox ----------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  // Allows other controls to be placed inside the box.
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csSetCaption);
  FControlStyle.Include(csDoubleClicks);
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 185, 105);
}

// The caption's height, measured without needing the control's window.
static Integer FontTextHeight(TFont* Font) {
  HDC dc = GetDC(nullptr);
  // The previous font is selected back before the device context is returned, as the screen's
  // context is shared.
  HGDIOBJ old = SelectObject(dc, Font->GetHandle());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return Integer(tm.tmHeight);
}

// The area left for child controls starts below the caption line and keeps two pixels from the
// frame on the other sides.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Integer h = FontTextHeight(GetFont());
  Rect.Top += h;
  Rect.Left += 2;
  Rect.Right -= 2;
  Rect.Bottom -= 2;
  // A very small box would give a negative height: at height 10 and a text height of 13, top is 13
  // and bottom 8, so bottom is raised to 13.
  if (Rect.Bottom < Rect.Top) Rect.Bottom = Rect.Top;
}

void TCustomGroupBox::Paint() {
  TCanvas* c = GetCanvas();
  c->GetFont()->Assign(GetFont());
  c->GetBrush()->SetColor(GetColor());
  c->GetBrush()->SetStyle(bsSolid);
  TRect client = GetClientRect();
  c->FillRect(client);
  Integer h = c->TextHeight(L"0");
  // The frame starts at half the text height, so its upper line runs through the middle of the
  // caption.
  RECT frame{client.Left, client.Top + h / 2, client.Right, client.Bottom};
  DrawEdge(c->GetHandle(), &frame, EDGE_ETCHED, BF_RECT);
  UnicodeString text = GetCaption();
  if (!text.empty()) {
    // The caption is measured at the left edge, then moved 8 pixels in. Filling its rectangle with
    // two pixels to spare on each side breaks the frame line before the text is drawn.
    RECT r{0, 0, 0, h};
    HDC dc = c->GetHandle();
    DrawTextW(dc, text.c_str(), Integer(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    OffsetRect(&r, 8, 0);
    c->FillRect(TRect(r.left - 2, r.top, r.right + 2, r.bottom));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(GetEnabled() ? GetFont()->GetColor() : clGrayText)));
    DrawTextW(dc, text.c_str(), Integer(text.size()), &r, DT_SINGLELINE);
  }
}

// The gap in the frame is as wide as the caption, so a new text needs the frame painted again as
// well.
void TCustomGroupBox::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
  Realign();
}
