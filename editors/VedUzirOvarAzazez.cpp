/*
 * Builds a date, time or date-and-time picker on the platform's control, adding movement between
 * fields as digits are typed, a null date with its own format, time limits and an attached label.
 * The platform control holds a date or a time, so the combined kind shows the date itself and
 * places a second picker, the time part, inside its window. Edits in the time part are clamped and
 * merged into the outer value, while values set in code go to both. Digits are followed in two
 * steps: KeyPress records the old fields, then a posted message lets ShiftFocus compare them with
 * the new ones.
 */
#include "editors/VedUzirOvarAzazez.h"

#include <cmath>

#include "editors/EditDraw_p.h"
#include "vcl/DateUtils.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace VedUzirOvarAzazez {

// Registered ids lie between 0xC000 and 0xFFFF, so the value fits a Word and cannot clash with the
// WM_ messages the platform picker handles.
const Word WM_DTPSHIFTFOCUS = Word(RegisterWindowMessageW(L"DTPShiftFocus"));

bool IsVista() { return EditDraw::IsVista(); }
Integer GetFileVersion(const UnicodeString& FileName) { return EditDraw::GetFileVersion(FileName); }
bool IsComCtl6() { return EditDraw::IsComCtl6(); }
bool IsMouseButtonDown() { return EditDraw::IsMouseButtonDown(); }

// Measures the pixel height of a line of text in a font of the given point size. A negative height
// asks for the character height without internal leading: size 9 at 96 dpi gives MulDiv(9, 96, 72)
// = 12, hence -12. The old font goes back into the DC before f is destroyed, as a font must not be
// deleted while selected.
Integer FontHeightAtDpi(Integer Dpi, Integer Size) {
  TFont f;
  f.SetHeight(-MulDiv(Size, Dpi, 72));
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, f.GetHandle());
  SIZE s{};
  GetTextExtentPoint32W(dc, L"0", 1, &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s.cy;
}

// The factor is a ratio of measured text heights, not dpi / 96, so it follows the rounding of real
// fonts. At 96 dpi, or when the base height cannot be measured, it is 1.
float CalculateDPIScale() {
  Integer dpi = ScreenPixelsPerInch();
  if (dpi == 96) return 1.0f;
  Integer base = FontHeightAtDpi(96, 9);
  return base > 0 ? float(FontHeightAtDpi(dpi, 9)) / float(base) : 1.0f;
}

// Without a window yet, the text is measured on the screen DC, so the call does not force the
// handle into being. DT_CALCRECT only computes the rectangle and draws nothing; for a single line
// it widens or narrows the right edge to fit, so the initial 1000 is no limit.
void GetTextSize(TWinControl* Control, const UnicodeString& Text, TFont* Font, TSize& Size) {
  HWND h = Control->HandleAllocated() ? Control->GetHandle() : nullptr;
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, Font->GetHandle());
  RECT r{0, 0, 1000, 200};
  DrawTextW(dc, Text.c_str(), Integer(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  Size.cx = r.right - r.left;
  Size.cy = r.bottom - r.top;
}

}  // namespace VedUzirOvarAzazez

using VedUzirOvarAzazez::WM_DTPSHIFTFOCUS;

namespace {
bool IsDigit(wchar_t k) { return k >= L'0' && k <= L'9'; }
}  // namespace

// ---- TCustomDateTimePicker ------------------------------------------------------------

TCustomDateTimePicker::TCustomDateTimePicker(TComponent* AOwner) : TRazDateTimePicker(AOwner) {
  // The base class draws its flat frame only when Ctl3D is off and the border colour is not
  // clNone, so both are set here.
  SetCtl3D(false);
  FBorderColor = clBlack;
}

// Posted, not sent, so the message being handled ends before the picker moves to its next field.
void TCustomDateTimePicker::PostRight() {
  if (HandleAllocated()) PostMessageW(FHandle, WM_KEYDOWN, VK_RIGHT, 0);
}

// Zero for both parameters of WM_NEXTDLGCTL asks the form for the next control in tab order. A
// picker that is not visible leaves the focus where it is.
void TCustomDateTimePicker::TabToNext() {
  if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
  if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, 0, 0);
}

void TCustomDateTimePicker::KeyPress(wchar_t& Key) {
  if (!IsDigit(Key) || !FAutoTab) {
    TRazDateTimePicker::KeyPress(Key);
    return;
  }
  // The time must be recorded before the base class handles the digit, since ShiftFocus later
  // detects a finished field by comparing with these values.
  if (TDateTimePicker::GetKind() == dtkTime) DecodeTime(TDateTimePicker::GetDateTime(), Fh, Fm, Fs, Fms);
  TRazDateTimePicker::KeyPress(Key);
  // Runs once the picker has taken the digit.
  if (HandleAllocated()) PostMessageW(FHandle, WM_DTPSHIFTFOCUS, 0, 0);
}

// Decides from what changed since the last digit. With 09:15:00 recorded, a new value of 10:15:00
// means the hour was completed, so the picker moves right; 09:15:30 means the seconds were, so
// with FAutoTabToNext the focus goes to the next control. Retyping the value already there counts
// as no change and moves nothing.
void TCustomDateTimePicker::ShiftFocus() {
  if (TDateTimePicker::GetKind() != dtkTime) return;
  Word h, m, s, ms;
  DecodeTime(TDateTimePicker::GetDateTime(), h, m, s, ms);
  if (h == Fh && m == Fm && s == Fs) return;  // the digit is still pending
  if (h == Fh && m == Fm && FAutoTabToNext)
    TabToNext();
  else
    PostRight();
}

// Clearing the flag first makes WndProc drop a click still queued from gaining the focus;
// otherwise it could pull the selection back to the first field later.
void TCustomDateTimePicker::SelectFirstField() {
  FFieldClickPosted = false;
  TRazDateTimePicker::SelectFirstField();
}

void TCustomDateTimePicker::WndProc(TMessage& Message) {
  // A private message, so it ends here and is not handed to the platform picker.
  if (Message.Msg == WM_DTPSHIFTFOCUS) {
    ShiftFocus();
    return;
  }
  // The posted selection (no button flag, unlike the mouse's clicks). It is
  // dropped once the focus left the picker since it was posted: the click
  // would take the focus back (a Tab queued behind the key that opened a
  // date-and-time editor moves to its time part, whose own selection would
  // then take it back in turn, for ever).
  if (Message.Msg == WM_LBUTTONDOWN && Message.WParam == 0 && LPARAM(Message.LParam) == FirstFieldAt()) {
    // The flag is used up whether or not the click is still due, so one focus change yields at
    // most one selection.
    const bool due = FFieldClickPosted && GetFocus() == FHandle;
    FFieldClickPosted = false;
    if (!due) return;
  }
  TRazDateTimePicker::WndProc(Message);
  // Selects the first field (past the check box) on entering. The picker
  // lays its fields out when it paints, and entering may have changed its
  // format: it paints first, so that the click finds the field.
  if (Message.Msg == WM_SETFOCUS && FAutoTab && HandleAllocated()) {
    UpdateWindow(FHandle);
    FFieldClickPosted = true;
    PostMessageW(FHandle, WM_LBUTTONDOWN, 0, FirstFieldAt());
  }
}

// Lets Tab walk through both halves of a combined picker inside a grid. The time part claims plain
// Tab and the outer picker claims Shift+Tab, so these arrive as ordinary keys at the two ends. The
// opposite directions stay with dialog navigation, which moves between the halves. A negative key
// state means Shift is down.
void TCustomDateTimePicker::WMGetDlgCode(TWMGetDlgCode& Message) {
  TRazDateTimePicker::WMGetDlgCode(Message);
  if (!FGridTabhandling) return;
  const bool shift = KeyState(VK_SHIFT) < 0;
  if (FIsTimePicker != shift) Message.Result |= DLGC_WANTTAB;
}

// Repeats the frame inside the client area once the button is drawn, as the button would otherwise
// cover part of it. Without an active theme on Vista or later, a second rectangle one pixel
// further in makes the frame two pixels thick.
void TCustomDateTimePicker::PaintAfterButton(HDC DC) {
  if (GetCtl3D()) return;
  const Integer W = FWidth, H = FHeight;
  const TColor c = NCFrameColor();
  FramePolyline(DC, c, {{0, H}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
  if (EditDraw::IsVista() && !EditDraw::ThemesActive())
    FramePolyline(DC, c, {{1, H}, {1, 1}, {W - 2, 1}, {W - 2, H - 2}, {0, H - 2}});
}

// ---- TVedUzirOvarAzazez: construction ----------------------------------------------------

TVedUzirOvarAzazez::TVedUzirOvarAzazez(TComponent* AOwner)
    : TCustomDateTimePicker(AOwner), TLabelledControl(this) {
  // This already runs the override in this class, whose UpdateTimePicker call returns at once
  // because there is no time part yet.
  SetBorderStyle(bsSingle);
  // Undoes the flat look set by the base constructor; the black border colour stays and shows once
  // Ctl3D is turned off.
  SetCtl3D(true);
  FFocusTimer = new TTimer(this);
  FFocusTimer->SetEnabled(false);
  FFocusTimer->SetInterval(20);
  FFocusTimer->OnTimer = [this](TObject*) { FFocusTimer->SetEnabled(false); };
  // Gives no value when focus marking is off or the form is loading. Otherwise the focus in either
  // half counts, since the time part is a window of its own.
  FLabel.Bold = [this]() -> std::optional<bool> {
    if (!FFocusLabel || IsLoading()) return std::nullopt;
    return FHandle && (GetFocus() == FHandle || (FTimePicker && FTimePicker->HandleAllocated() &&
                                                 GetFocus() == FTimePicker->GetHandle()));
  };
  // The handler is looked up at the time of the click, so one assigned after construction is still
  // called.
  FLabel.OnClick = [this](TObject* s) {
    if (OnLabelClick) OnLabelClick(s);
  };
  FLabel.OnDblClick = [this](TObject* s) {
    if (OnLabelDblClick) OnLabelDblClick(s);
  };
}

TVedUzirOvarAzazez::~TVedUzirOvarAzazez() {
  delete FFocusTimer;
  FFocusTimer = nullptr;
  // The time part's handlers capture this object, so they are detached before teardown begins. The
  // part itself was created with this picker as its owner and is not deleted here.
  if (FTimePicker) {
    FTimePicker->OnChange = nullptr;
    FTimePicker->OnClick = nullptr;
    FTimePicker->OnKeyPress = nullptr;
    FTimePicker->OnKeyDown = nullptr;
    FTimePicker->OnExit = nullptr;
  }
  DestroyingWindowed();
  FTimePicker = nullptr;
}

// Packs to 0x01030000, which reads as 1.3.0.0.
Integer TVedUzirOvarAzazez::GetVersionNr() const { return (1 << 24) | (3 << 16); }

void TVedUzirOvarAzazez::CreateParams(TCreateParams& Params) {
  TCustomDateTimePicker::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;  // the inner time part paints itself
}

void TVedUzirOvarAzazez::CreateWnd() {
  // A new window does not hold the value yet: nothing reads it until the
  // platform picker has written it.
  {
    auto creating = SetForScope(FCreatingWnd, true);
    TCustomDateTimePicker::CreateWnd();
  }
  // Takes the state the new window starts with, so that CNNotify does not report it as a click on
  // the check box.
  FOldCheck = GetChecked();
  if (FKindEx == dkDateTime) {
    CreateTimePicker();
    UpdateTimePicker();
  }
  TLabel* l = FLabel.GetLabel();
  // Only a label with a caption and a font of its own is scaled, and only at run time. With a
  // factor of 1.25 and a recorded height of -11, lround(-13.75) gives -14.
  if (!GetParentFont() && l && !l->GetCaption().empty() && !IsDesigning()) {
    // Scaled, not recorded: the recorded height stays the one to scale from.
    FLabel.ScaleFontHeight(Integer(std::lround(VedUzirOvarAzazez::CalculateDPIScale() *
                                               float(FLabel.GetRecordedFontHeight()))));
  }
  if (l) FLabel.Update();
}

void TVedUzirOvarAzazez::Loaded() {
  TCustomDateTimePicker::Loaded();
  // Remembers the loaded format as the one to return to after the null-date format has been shown.
  FOriginalFormat = GetFormatEx();
  if (!IsDesigning()) {
    CreateTimePicker();
    UpdateTimePicker();
    if (GetShowCheckbox() && !TDateTimePicker::GetChecked()) {
      TDateTimePicker::SetChecked(false);
      if (FTimePicker) FTimePicker->SetEnabled(false);
    }
  }
  FLabel.Loaded();
}

// ---- The inner time picker -----------------------------------------------------------------

void TVedUzirOvarAzazez::CreateTimePicker() {
  // Safe to call repeatedly: it does nothing for other kinds or when a time part exists. That is
  // why CreateWnd, Loaded, SetKind and SetDateTimeInt can each call it without checking.
  if (FKindEx != dkDateTime || FTimePicker) return;
  auto* t = new TCustomDateTimePicker(this);
  t->FIsTimePicker = true;
  // Stays hidden until UpdateTimePicker has given it its time, format and place.
  t->SetVisible(false);
  t->SetEnabled(GetEnabled());
  t->TDateTimePicker::SetKind(dtkTime);
  t->SetBounds(0, 0, 90, 17);
  t->OnChange = [this](TObject*) { TimePickerChanged(); };
  t->OnClick = [this](TObject*) { TimePickerClicked(); };
  t->OnKeyPress = [this](TObject* s, wchar_t& k) { TimePickerKeyPress(s, k); };
  // Keys pressed in the time part run through the outer picker's KeyDown, so both halves react as
  // one control.
  t->OnKeyDown = [this](TObject*, Word& k, TShiftState sh) { KeyDown(k, sh); };
  t->OnExit = [this](TObject*) { Invalidate(); };
  t->SetAutoTabToNext(FAutoTabToNext);
  t->FGridTabhandling = FGridTabhandling;
  t->SetTabStop(GetTabStop());
  FTimePicker = t;
  if (!IsDesigning()) t->SetParent(this);
}

// Brings the time part in line with the outer picker: parent, colour, enabled state, time, format,
// font and position. Call it after changing any of these. When the kind is no longer date-and-time
// and loading is over, it deletes the time part, so pointers to it must not be kept across the
// call.
void TVedUzirOvarAzazez::UpdateTimePicker() {
  if (!FTimePicker) return;
  TCustomDateTimePicker* t = FTimePicker;
  if (t->GetParent() != this) t->SetParent(this);
  t->SetColor(GetColor());
  t->SetEnabled(GetEnabled() && (TDateTimePicker::GetChecked() || !GetShowCheckbox()));
  const bool visible = FKindEx == dkDateTime;
  t->SetVisible(visible);
  // Only the time matters here; today's date is just a valid day to carry it.
  t->TDateTimePicker::SetDateTime(Date() + TimeOf(TDateTimePicker::GetDateTime()));
  t->TDateTimePicker::SetFormat(FTimeFormat);
  t->GetFont()->Assign(GetFont());
  if (visible || (IsLoading() && !IsDesigning())) {
    wchar_t buf[128] = {};
    // Read after the time and format were set, so the window text is what will really be shown.
    // Before the window exists, the time in the default format stands in for it.
    if (t->HandleAllocated()) GetWindowTextW(t->GetHandle(), buf, 128);
    UnicodeString text = buf;
    if (text.empty()) text = TimeToStr(TimeOf(TDateTimePicker::GetDateTime()));
    TSize size{};
    VedUzirOvarAzazez::GetTextSize(t, text, t->GetFont(), size);
    const Integer w = size.cx + 31;
    const bool bevel = (GetBevelInner() != bvNone || GetBevelOuter() != bvNone) && GetBevelKind() != bkNone;
    const Integer bev = bevel ? 4 : 0;
    const bool vista = EditDraw::IsVista(), cc6 = EditDraw::IsComCtl6(), theme = EditDraw::ThemesActive();
    const Integer W = FWidth, H = FHeight;
    // Placed against the right edge, leaving room for the drop button. With W = 200, H = 24, w =
    // 90, a theme and no bevel, the left edge is 200 - 90 - 34 = 76 and the height 22; in the
    // metro look, whose button is narrower, the left edge is 89.
    if (vista && cc6 && theme)
      t->SetBounds(W - w - (GetMetroStyleShowing() ? 21 : 34) - bev, 1, w, H - 2 - bev);
    else if (vista && cc6)
      t->SetBounds(W - w - 21 - bev, 2, w, H - 4 - bev);
    else if (vista)
      t->SetBounds(W - w - 23 - bev, -2, w, H - bev);
    else
      t->SetBounds(W - w - 21, -2, w, H);
  } else if (!IsLoading()) {
    // The member is cleared before the delete, so code that runs during destruction finds no time
    // part instead of a dying one.
    FTimePicker = nullptr;
    delete t;
  }
}

void TVedUzirOvarAzazez::TimePickerChanged() {
  // The picker's own value follows the time part at once, so that nothing
  // that lays the time part out again can bring back an older time.
  TDateTime inner = ClampTime(FTimePicker->TDateTimePicker::GetDateTime());
  // Written back only when the limits changed it, which spares the field being edited a needless
  // update.
  if (inner != FTimePicker->TDateTimePicker::GetDateTime()) FTimePicker->TDateTimePicker::SetDateTime(inner);
  // Keeps the outer date and replaces its time. This comes before the events, so handlers reading
  // the value see the new time.
  TDateTimePicker::SetDateTime(DateOf(TDateTimePicker::GetDateTime()) + TimeOf(inner));
  if (OnChange) OnChange(this);
  if (OnTimeChange) OnTimeChange(this);
}

void TVedUzirOvarAzazez::TimePickerClicked() {
  if (OnClick) OnClick(this);
}

void TVedUzirOvarAzazez::TimePickerKeyPress(TObject*, wchar_t&) {}

// Equal limits mean no limits. Otherwise both ends are allowed and the date is kept: with 08:00 to
// 17:00, an input of 18:30 becomes 17:00 on the same day.
TDateTime TVedUzirOvarAzazez::ClampTime(TDateTime x) const {
  if (FMinTime == FMaxTime) return x;
  const TDateTime lo = TimeOf(FMinTime), hi = TimeOf(FMaxTime), t = TimeOf(x);
  if (t < lo) return DateOf(x) + lo;
  if (t > hi) return DateOf(x) + hi;
  return x;
}

void TVedUzirOvarAzazez::SetAutoTab(bool v) {
  TCustomDateTimePicker::SetAutoTab(v);
  // A time part made later does not take it.
  if (FTimePicker) FTimePicker->SetAutoTab(v);
}

void TVedUzirOvarAzazez::SetAutoTabToNext(bool v) {
  TCustomDateTimePicker::SetAutoTabToNext(v);
  if (FTimePicker) FTimePicker->SetAutoTabToNext(v);
}

void TVedUzirOvarAzazez::SetTabStopEx(bool v) {
  SetTabStop(v);
  if (FTimePicker) FTimePicker->SetTabStop(v);
}

void TVedUzirOvarAzazez::SetBorderStyle(TBorderStyle v) {
  TCustomDateTimePicker::SetBorderStyle(v);
  UpdateTimePicker();
}

// ---- Values --------------------------------------------------------------------------------

void TVedUzirOvarAzazez::SetKind(TZuvDateTimeKind v) {
  if (FKindEx == v) return;
  // Must be set before CreateTimePicker, which makes a time part only for dkDateTime.
  FKindEx = v;
  // The platform picker knows only dates and times, so the combined kind runs as a date picker.
  TDateTimePicker::SetKind(v == dkTime ? dtkTime : dtkDate);
  if (v == dkDateTime) {
    // Read before the time part is created; afterwards GetDateTimeEx would take the time from the
    // new part and lose the current one.
    TDateTime dt = GetDateTimeEx();
    CreateTimePicker();
    SetDateTime(dt);
  }
  UpdateTimePicker();
}

// Reading also writes: with a time part present, its time is first merged into the platform
// picker's value, then that value is returned.
TDateTime TVedUzirOvarAzazez::GetDateTimeEx() {
  if (FTimePicker)
    TDateTimePicker::SetDateTime(DateOf(TDateTimePicker::GetDateTime()) +
                                 TimeOf(FTimePicker->TDateTimePicker::GetDateTime()));
  return TDateTimePicker::GetDateTime();
}

TDateTime TVedUzirOvarAzazez::GetDateEx() { return DateOf(TDateTimePicker::GetDateTime()); }

// Unlike GetDateTimeEx, this reads the time part without changing the stored value.
TDateTime TVedUzirOvarAzazez::GetTimeEx() {
  if (FKindEx == dkDateTime && FTimePicker) return TimeOf(FTimePicker->TDateTimePicker::GetDateTime());
  return TimeOf(TDateTimePicker::GetDateTime());
}

void TVedUzirOvarAzazez::SetTimeEx(TDateTime v) {
  TDateTimePicker::SetTime(v);
  // Copies the new time to the time part; without this GetDateTimeEx would merge the old time back
  // in.
  UpdateTimePicker();
}

// Keeps the current time of day, down to whole seconds, and replaces only the date.
void TVedUzirOvarAzazez::SetDateEx(TDateTime v) {
  Word h, m, s, ms;
  DecodeTime(GetDateTimeEx(), h, m, s, ms);
  SetDateTime(DateOf(v) + EncodeTime(h, m, s, 0));
}

// Sets both halves without touching FInternalChangedFlag, so DoEnter and DoExit can swap the null
// date in and out. The time is taken before the date limits apply and so survives them: with a
// maximum of 31 December, 5 January 10:20 becomes 31 December 10:20. A limit of 0 counts as not
// set, and milliseconds are dropped.
void TVedUzirOvarAzazez::SetDateTimeInt(TDateTime x) {
  Word h, m, s, ms;
  DecodeTime(x, h, m, s, ms);
  const TDateTime t = EncodeTime(h, m, s, 0);
  CreateTimePicker();
  if (GetMinDate() != 0 && x < GetMinDate()) x = GetMinDate();
  if (GetMaxDate() != 0 && x > GetMaxDate()) x = GetMaxDate();
  TDateTime d = DateOf(x);
  // Runs after the limits, so it sees the date that would really be stored.
  if (FNullDateIsToday && d == 0) d = Date();
  TDateTimePicker::SetDateTime(d + t);
  if (FTimePicker) FTimePicker->TDateTimePicker::SetDateTime(Date() + t);
  CheckAndActivateFormat();
}

void TVedUzirOvarAzazez::SetDateTimeEx(TDateTime v) {
  SetDateTimeInt(v);
  // A value set from outside counts as a real one, so DoExit must not replace it with the null
  // date.
  FInternalChangedFlag = false;
}

// Compares the whole value, time included, so the null date at another time of day gets the normal
// format. The platform setter is called directly, which leaves FOriginalFormat untouched.
void TVedUzirOvarAzazez::CheckAndActivateFormat() {
  if (TDateTimePicker::GetDateTime() == FNullDateDate && !FNullDateFormat.empty())
    TDateTimePicker::SetFormat(FNullDateFormat);
  else
    ResetToOriginalDateFormat();
}

void TVedUzirOvarAzazez::ResetToOriginalDateFormat() {
  // A time picker keeps the time format it was given.
  if (FKindEx == dkTime && FOriginalFormat.empty() && !FTimeFormat.empty())
    TDateTimePicker::SetFormat(FTimeFormat);
  else
    TDateTimePicker::SetFormat(FOriginalFormat);
}

void TVedUzirOvarAzazez::SetFormatEx(const UnicodeString& v) {
  // The null-date format is not recorded, or there would be no normal format left to return to.
  if (v != FNullDateFormat) FOriginalFormat = v;
  TDateTimePicker::SetFormat(v);
}

void TVedUzirOvarAzazez::SetTimeFormat(const UnicodeString& v) {
  if (FTimePicker) FTimePicker->TDateTimePicker::SetFormat(v);
  if (FKindEx == dkTime) TDateTimePicker::SetFormat(v);
  FTimeFormat = v;
  // Lays the time part out again, since its width depends on the formatted text.
  UpdateTimePicker();
}

// ---- Entering, leaving, typing ---------------------------------------------------------------

void TVedUzirOvarAzazez::DoEnter() {
  FInternalChangedFlag = false;
  if (TDateTimePicker::GetDateTime() == FNullDateDate) {
    SetDateTimeInt(Date());
    FInternalChangedFlag = true;
  }
  ResetToOriginalDateFormat();
  TCustomDateTimePicker::DoEnter();
}

void TVedUzirOvarAzazez::DoExit() {
  if (FInternalChangedFlag) {
    // Left without a change: the null date comes back.
    FInternalChangedFlag = false;
    SetDateTimeInt(FNullDateDate);
  }
  // Follows the restore, so the format is chosen for the value that finally stays.
  CheckAndActivateFormat();
  TCustomDateTimePicker::DoExit();
}

void TVedUzirOvarAzazez::Change() {
  TCustomDateTimePicker::Change();
  FInternalChangedFlag = false;
  // Covers the plain time picker only; the time part of a combined one is limited in
  // TimePickerChanged.
  if (FKindEx == dkTime && FMinTime != FMaxTime) {
    const TDateTime t = TimeOf(TDateTimePicker::GetDateTime());
    if (t < TimeOf(FMinTime))
      TDateTimePicker::SetDateTime(TimeOf(FMinTime));
    else if (t > TimeOf(FMaxTime))
      TDateTimePicker::SetDateTime(TimeOf(FMaxTime));
  }
}

void TVedUzirOvarAzazez::KeyPress(wchar_t& Key) {
  // Recorded before the digit is handled, as the base class does for times, so ShiftFocus can tell
  // which date field changed.
  if (IsDigit(Key) && FAutoTab) DecodeDate(TDateTimePicker::GetDateTime(), Fy, Fmonth, Fd);
  TCustomDateTimePicker::KeyPress(Key);
}

void TVedUzirOvarAzazez::ShiftFocus() {
  if (FKindEx == dkTime) {
    TCustomDateTimePicker::ShiftFocus();
    return;
  }
  Word y, m, d;
  DecodeDate(TDateTimePicker::GetDateTime(), y, m, d);
  const bool dayChanged = d != Fd, monthChanged = m != Fmonth, yearChanged = y != Fy;
  auto focusTimePart = [this] {
    // The time part can be disabled, for instance by an unchecked box, and then the focus stays in
    // the date.
    if (FTimePicker && FTimePicker->CanFocus()) FTimePicker->SetFocus();
  };
  const UnicodeString fmt = GetFormatEx();
  if (!fmt.empty()) {
    const wchar_t c = fmt.back();
    // The last letter of the format names the last field. In dd.MM.yyyy it is y, so a changed year
    // goes on to the time part while a changed day moves right; in yyyy-MM-dd a changed day is
    // what leads to the time part.
    const bool lastField = (dayChanged && (c == L'd' || c == L'D')) || (monthChanged && (c == L'M' || c == L'm')) ||
                           (yearChanged && (c == L'Y' || c == L'y'));
    if (lastField)
      focusTimePart();  // a plain date picker stays in its last field
    else if (dayChanged || monthChanged || yearChanged)
      PostRight();
    return;
  }
  // Without a format of its own, the picker treats the year as the last field.
  if (dayChanged || monthChanged) {
    PostRight();
  } else if (yearChanged) {
    if (FKindEx == dkDate)
      TabToNext();
    else
      focusTimePart();
  }
}

void TVedUzirOvarAzazez::WMKeyUp(TWMKey& Message) {
  TCustomDateTimePicker::WMKeyUp(Message);
  // Ctrl+Delete clears to the null date, but only when a null-date format exists to show it.
  if (Message.CharCode() == VK_DELETE && KeyState(VK_CONTROL) < 0 && !FNullDateFormat.empty())
    SetDateTime(FNullDateDate);
}

// ---- Check box and notifications -------------------------------------------------------------

void TVedUzirOvarAzazez::EnableTimePickerByCheck() {
  // Needs an existing time part; both callers check for one.
  FTimePicker->SetEnabled(GetEnabled() && TDateTimePicker::GetChecked());
}

void TVedUzirOvarAzazez::MsgSetDateTime() {
  if (GetShowCheckbox() && FTimePicker) EnableTimePickerByCheck();
}

void TVedUzirOvarAzazez::WndProc(TMessage& Message) {
  // The base class goes first, so the check box state read afterwards already reflects the value
  // just set.
  TCustomDateTimePicker::WndProc(Message);
  if (Message.Msg == DTM_SETSYSTEMTIME && !IsDesigning()) MsgSetDateTime();
}

void TVedUzirOvarAzazez::DoCheckClicked() {
  if (OnCheckClick) OnCheckClick(this);
}

void TVedUzirOvarAzazez::CNNotify(TWMNotify& Message) {
  NMHDR* h = Message.NMHdr();
  if (!h) {
    TCustomDateTimePicker::CNNotify(Message);
    return;
  }
  switch (h->code) {
    case DTN_DATETIMECHANGE: {
      auto* n = reinterpret_cast<NMDATETIMECHANGE*>(h);
      if (!GetShowCheckbox()) {
        TCustomDateTimePicker::CNNotify(Message);
        break;
      }
      Word y0, m0, d0;
      // Taken before the base class handles the notification and may store the new date; the
      // comparison below needs the old one.
      DecodeDate(FDateTime, y0, m0, d0);
      TCustomDateTimePicker::CNNotify(Message);
      // Every change follows the check box: a platform that reports no
      // change of its own after a value set in code must not lose the
      // user's first click.
      if (FTimePicker) {
        // GDT_NONE means the box is unchecked and the picker holds no date, so there is no time to
        // edit either.
        if (n->dwFlags == GDT_NONE)
          FTimePicker->SetEnabled(false);
        else
          EnableTimePickerByCheck();
      }
      if (n->dwFlags == GDT_VALID && (n->st.wYear != y0 || n->st.wMonth != m0 || n->st.wDay != d0))
        FFocusTimer->SetEnabled(true);
      break;
    }
    case DTN_USERSTRINGW: {
      auto* n = reinterpret_cast<NMDATETIMESTRINGW*>(h);
      UnicodeString text = n->pszUserString ? n->pszUserString : L"";
      TDateTime dt = 0;
      const bool converted = TryStrToDateTime(text, dt);
      bool allowed = converted;
      if (!converted) dt = TDateTimePicker::GetDateTime();  // text that does not read keeps the value
      // Runs before the reply is filled in, which is then built from dt and allowed.
      if (OnUserInput) OnUserInput(this, text, dt, allowed);
      // The reply goes back through the notification structure: the flag accepts or refuses the
      // text, and st carries the value to show.
      n->dwFlags = allowed ? GDT_VALID : GDT_ERROR;
      DateTimeToSystemTime(dt, n->st);
      Message.Result = 0;
      break;
    }
    case DTN_DROPDOWN:
    case DTN_CLOSEUP: TCustomDateTimePicker::CNNotify(Message); break;
    default: TCustomDateTimePicker::CNNotify(Message); break;
  }
  const bool checked = FChecked;
  if (checked != FOldCheck) {
    // Stored before the event is raised, so a notification caused by the handler does not report
    // the same change twice.
    FOldCheck = checked;
    DoCheckClicked();
  }
}

// ---- Layout, painting, the label --------------------------------------------------------------

void TVedUzirOvarAzazez::WMPaint(TWMPaint& Message) {
  TCustomDateTimePicker::WMPaint(Message);
  if (FFirstRun) {
    // Cleared before the layout, so a repaint caused by it does not start the layout again.
    FFirstRun = false;
    UpdateTimePicker();
  }
}

void TVedUzirOvarAzazez::WMSize(TWMSize& Message) {
  TCustomDateTimePicker::WMSize(Message);
  // While the window is being created it does not hold the value yet; CreateWnd lays the time part
  // out afterwards.
  if (!FCreatingWnd) UpdateTimePicker();
}

void TVedUzirOvarAzazez::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomDateTimePicker::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!IsDestroying()) FLabel.BoundsChanged();
}

void TVedUzirOvarAzazez::SetParent(TWinControl* AParent) {
  TCustomDateTimePicker::SetParent(AParent);
  FLabel.ParentChanged();
}

void TVedUzirOvarAzazez::CMEnabledChanged(TMessage& Message) {
  TCustomDateTimePicker::CMEnabledChanged(Message);
  if (FTimePicker) FTimePicker->SetEnabled(GetEnabled());
  FLabel.EnabledChanged();
}

void TVedUzirOvarAzazez::CMVisibleChanged(TMessage& Message) {
  TCustomDateTimePicker::CMVisibleChanged(Message);
  FLabel.VisibleChanged();
}

void TVedUzirOvarAzazez::CMFontChanged(TMessage& Message) {
  TCustomDateTimePicker::CMFontChanged(Message);
  if ((IsDesigning() || IsLoading()) && GetParentFont()) FLabel.Update();
}

void TVedUzirOvarAzazez::CMParentFontChanged(TMessage& Message) {
  TCustomDateTimePicker::CMParentFontChanged(Message);
  if (GetParentFont()) FLabel.Update();
}

void TVedUzirOvarAzazez::ChangeScale(Integer M, Integer D) {
  TCustomDateTimePicker::ChangeScale(M, D);
  // The label takes the picker's font size after scaling, so the two stay equal and no rounding
  // adds up between them.
  if (!IsLoading()) FLabel.GetFont()->SetSize(GetFont()->GetSize());
}

void TVedUzirOvarAzazez::WMSetFocus(TWMSetFocus& Message) {
  TCustomDateTimePicker::WMSetFocus(Message);
  // The label's Bold callback depends on the focus, so the label is refreshed whenever this window
  // gains it, and again below when it loses it.
  if (FFocusLabel && !IsLoading()) FLabel.Update();
}

void TVedUzirOvarAzazez::WMKillFocus(TWMKillFocus& Message) {
  TCustomDateTimePicker::WMKillFocus(Message);
  if (FFocusLabel && !IsLoading()) FLabel.Update();
}
