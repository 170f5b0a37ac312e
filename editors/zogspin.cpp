// The arrow buttons of the spin controls: the repeating button and the pair.
#include "editors/zogspin.h"

#include <vssym32.h>

#include "editors/EditDraw_p.h"
#include "render/ZezOdorText.h"
#include "vcl/SysUtils.h"

namespace zogspin {

// These read FormatSettings on each call, so a change of the settings takes effect at once.
wchar_t TimeSeparator() { return FormatSettings.TimeSeparator; }
wchar_t DateSeparator() { return FormatSettings.DateSeparator; }
wchar_t ThousandSeparator() { return FormatSettings.ThousandSeparator; }
wchar_t DecimalSeparator() { return FormatSettings.DecimalSeparator; }
UnicodeString ShortDateFormat() { return FormatSettings.ShortDateFormat; }

// Judges one character alone: a minus passes wherever it stands in the text, so its position is
// for the caller to check.
bool CheckSignedNum(wchar_t ch) { return ZezOdor::IsNumChar(ch) || ch == L'-'; }

// The start n counts from 0 but the result counts from 1, with 0 for not found. Looking for "b" in
// "abcb" from 2 finds index 3 and returns 4. Empty search text, a negative start or one at or past
// the end also gives 0.
Integer PosFrom(const UnicodeString& sub, const UnicodeString& s, Integer n) {
  if (sub.empty() || n < 0 || size_t(n) >= s.size()) return 0;
  size_t p = s.find(sub, size_t(n));
  return p == UnicodeString::npos ? 0 : Integer(p) + 1;
}

// When set, this replaces the system query completely.
std::function<bool()> HighContrastFunc;

bool IsHighContrast() {
  if (HighContrastFunc) return HighContrastFunc();
  // The structure's size must be filled in before the call. A failed query counts as no high
  // contrast.
  HIGHCONTRASTW hc{sizeof(hc), 0, nullptr};
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

void LoadDefaultGlyph(TBitmap* Glyph, bool Up) {
  const wchar_t* name = Up ? L"RazSpinUp" : L"RazSpinDown";
  HINSTANCE inst = GetModuleHandleW(nullptr);
  // A bitmap in the program's own resources takes precedence; if it is missing or does not load,
  // the arrow is drawn below instead.
  if (FindResourceW(inst, name, reinterpret_cast<LPCWSTR>(RT_BITMAP))) {
    if (HBITMAP h = HBITMAP(LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR))) {
      Glyph->SetHandle(h);
      return;
    }
  }
  // A black arrow on olive, whose bottom-left pixel makes the olive transparent.
  Glyph->SetPixelFormat(pf24bit);
  // The arrow stays within columns 1 to 7 and rows 1 to 4, which leaves an olive border one pixel
  // wide around it, including the corner that sets the transparent colour.
  Glyph->SetSize(9, 6);
  TCanvas* c = Glyph->GetCanvas();
  c->GetBrush()->SetColor(clOlive);
  c->FillRect(TRect(0, 0, 9, 6));
  for (Integer row = 0; row < 4; ++row) {
    Integer y = Up ? 1 + row : 4 - row;
    for (Integer x = 1 + row; x <= 7 - row; ++x) c->SetPixels(x, y, clBlack);
  }
}

}  // namespace zogspin

// ---- TZuvTimerSpeedButton ------------------------------------------------------

namespace {

// A filled triangle of three points.
void Triangle(TCanvas* C, TColor Color, TPoint a, TPoint b, TPoint c) {
  EditDraw::FillPolygon(C->GetHandle(), Color, {a, b, c});
}

}  // namespace

TZuvTimerSpeedButton::TZuvTimerSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

TZuvTimerSpeedButton::~TZuvTimerSpeedButton() {
  // The timer is a component of this button and goes with it; stop it first
  // so that no tick reaches a half-destroyed button.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

// Null when the button's owner is not a spin pair; Paint then uses the theme or the classic look,
// as there are no pair colours to read.
TRazSpinButton* TZuvTimerSpeedButton::Pair() const { return dynamic_cast<TRazSpinButton*>(GetOwner()); }

void TZuvTimerSpeedButton::SetButtonDirection(TButtonDirection v) {
  FButtonDirection = v;
  Invalidate();
}

void TZuvTimerSpeedButton::SetIsWinXP(bool v) {
  FIsWinXP = v;
  Invalidate();
}

// The handle is tested first so that a repaint request does not create the parent's window.
void TZuvTimerSpeedButton::InvalidateParent() {
  if (FParent && FParent->HandleAllocated()) InvalidateRect(FParent->GetHandle(), nullptr, TRUE);
}

void TZuvTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The base call comes first because it sets the pressed state that TimerExpired later checks.
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (FTimeBtnState.Contains(tbAllowTimer)) {
    if (!FRepeatTimer) {
      // Created on the first press that needs it and owned by the button, then reused for later
      // presses.
      FRepeatTimer = new TTimer(this);
      FRepeatTimer->SetEnabled(false);
      FRepeatTimer->OnTimer = [this](TObject* s) { TimerExpired(s); };
    }
    // Switching the timer off and on again starts a full initial pause for this press, even if an
    // earlier one left it running.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(zogspin::InitRepeatPause);
    // The due time lets TimerExpired drop a tick that comes too early, such as one still queued
    // from an earlier press.
    FRepeatDue = TickCount() + zogspin::InitRepeatPause;
    FRepeatTimer->SetEnabled(true);
  }
  InvalidateParent();
}

void TZuvTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  InvalidateParent();
}

void TZuvTimerSpeedButton::TimerExpired(TObject*) {
  // A system timer may fire a little before the clock shows its interval
  // passed; such a tick still counts.
  constexpr Integer kSlack = 15;
  DWORD now = TickCount();
  // The unsigned difference read as signed stays right when the tick counter wraps. With a due
  // time of 1000, a tick at 990 is 10 early and counts, while one at 980 is 20 early and is
  // dropped. Across the wrap, due 5 and now 0xFFFFFFF0 gives 21, also dropped.
  if (Integer(FRepeatDue - now) > kSlack) return;
  // The first accepted tick changes from the long initial pause to the repeat pause; later ticks
  // set the same value again.
  FRepeatTimer->SetInterval(zogspin::RepeatPause);
  FRepeatDue = now + zogspin::RepeatPause;
  // Sliding off the button stops the clicks but not the timer, so they resume when the pointer
  // comes back with the button still held.
  if (FState == bsDown && GetMouseCapture()) {
    try {
      Click();
    } catch (...) {
      // Stopped before the exception goes on, or a failing click handler would be called again at
      // every tick.
      FRepeatTimer->SetEnabled(false);
      throw;
    }
  }
}

void TZuvTimerSpeedButton::CMMouseEnter(TMessage& Message) {
  TSpeedButton::CMMouseEnter(Message);
  FHasMouse = true;
  Invalidate();
}

void TZuvTimerSpeedButton::CMMouseLeave(TMessage& Message) {
  TSpeedButton::CMMouseLeave(Message);
  FHasMouse = false;
  Invalidate();
}

void TZuvTimerSpeedButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  bool down = FState == bsDown;
  // High contrast overrides the pair's colours, the theme and the glyphs.
  if (zogspin::IsHighContrast()) {
    c->GetBrush()->SetColor(clBlack);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
    // The arrows have a fixed size and hang from the top right corner. On a button 15 wide, the up
    // arrow's base runs from x 5 to 11 with its tip at x 8.
    Integer R = r.Right, T = r.Top;
    switch (FButtonDirection) {
      case bdLeft: Triangle(c, clWhite, {R - 3, T + 5}, {R - 6, T + 7}, {R - 3, T + 9}); break;
      case bdRight: Triangle(c, clWhite, {R - 6, T + 5}, {R - 3, T + 7}, {R - 6, T + 9}); break;
      case bdUp: Triangle(c, clWhite, {R - 10, T + 6}, {R - 4, T + 6}, {R - 7, T + 3}); break;
      case bdDown: Triangle(c, clWhite, {R - 10, T + 3}, {R - 4, T + 3}, {R - 7, T + 6}); break;
    }
    return;
  }
  TRazSpinButton* pair = Pair();
  if (!pair || pair->ButtonColor == clNone) {
    if (FIsWinXP && FParent) {
      // Indexed by FButtonDirection, so the entries must keep the order left, right, up, down.
      static const Integer parts[] = {SPNP_DOWNHORZ, SPNP_UPHORZ, SPNP_UP, SPNP_DOWN};
      // Disabled beats pressed, and pressed beats hot. The UPS_ values serve all four parts
      // because the theme numbers the states of each spin part alike.
      Integer state = !GetEnabled() ? UPS_DISABLED : down ? UPS_PRESSED : FHasMouse ? UPS_HOT : UPS_NORMAL;
      // If the themed part cannot be drawn, control falls through to the classic look.
      if (EditDraw::DrawThemedPart(FParent->GetHandle(), c->GetHandle(), L"spin", parts[FButtonDirection], state, r))
        return;
    }
    // Sideways buttons use the system's scroll arrows; only the up and down ones show their glyph,
    // through the base paint.
    if (FButtonDirection == bdLeft || FButtonDirection == bdRight) {
      RECT rc = r;
      UINT flags = (FButtonDirection == bdLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) | (down ? DFCS_PUSHED : 0) |
                   (FFlat ? DFCS_FLAT : 0) | (GetEnabled() ? 0 : DFCS_INACTIVE);
      DrawFrameControl(c->GetHandle(), &rc, DFC_SCROLL, flags);
    } else {
      TSpeedButton::Paint();
    }
    return;
  }
  // Pressed is tested before hot, since a pressed button normally has the pointer over it too.
  c->GetBrush()->SetColor(down ? pair->ButtonColorDown : FHasMouse ? pair->ButtonColorHot : pair->ButtonColor);
  c->GetBrush()->SetStyle(bsSolid);
  c->FillRect(r);
  Integer L = r.Left, T = r.Top;
  switch (FButtonDirection) {
    case bdLeft: Triangle(c, clBlack, {L + 5, T + 5}, {L + 3, T + 7}, {L + 5, T + 9}); break;
    case bdRight: Triangle(c, clBlack, {L + 3, T + 5}, {L + 5, T + 7}, {L + 3, T + 9}); break;
    case bdUp: Triangle(c, clBlack, {L + 4, T + 4}, {L + 8, T + 4}, {L + 6, T + 2}); break;
    case bdDown: Triangle(c, clBlack, {L + 4, T + 2}, {L + 8, T + 2}, {L + 6, T + 4}); break;
  }
}

// ---- TRazSpinButton ---------------------------------------------------------------

TRazSpinButton::TRazSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  // Both buttons must exist before the SetBounds call below, because AdjustSize does nothing
  // without them and would leave them unplaced.
  FUpButton = CreateButton();
  FDownButton = CreateButton();
  FUpButton->SetButtonDirection(bdUp);
  FDownButton->SetButtonDirection(bdDown);
  zogspin::LoadDefaultGlyph(FUpButton->GetGlyph(), true);
  zogspin::LoadDefaultGlyph(FDownButton->GetGlyph(), false);
  FUpButton->SetNumGlyphs(1);
  FDownButton->SetNumGlyphs(1);
  SetBounds(0, 0, 15, 25);
  // Set from here on, so the key and focus handlers use it without a null test.
  FFocusedButton = FUpButton;
}

TRazSpinButton::~TRazSpinButton() {
  // Withdraws the request for a free notice, so that the control does not later notify a destroyed
  // pair.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FUpButton = FDownButton = FFocusedButton = nullptr;
  DestroyingWindowed();
}

TZuvTimerSpeedButton* TRazSpinButton::CreateButton() {
  // The pair must be the owner, not just the parent: Pair() looks it up through GetOwner to find
  // the colours.
  auto* b = new TZuvTimerSpeedButton(this);
  b->OnClick = [this](TObject* s) { BtnClick(s); };
  b->OnMouseDown = [this](TObject* s, TMouseButton mb, TShiftState sh, Integer x, Integer y) {
    BtnMouseDown(s, mb, sh, x, y);
  };
  b->SetVisible(true);
  b->SetEnabled(true);
  // Without this flag MouseDown starts no timer, and holding the button gives a single click.
  b->SetTimeBtnState(TTimeBtnState{tbAllowTimer});
  b->SetParent(this);
  return b;
}

void TRazSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // The focus control belongs to someone else and may be freed first; clearing the pointer keeps
  // BtnMouseDown from using it.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TRazSpinButton::SetFocusControl(TWinControl* v) {
  if (FFocusControl == v) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

void TRazSpinButton::AdjustSize(Integer& W, Integer& H) {
  // While loading, the sizes are left alone, and Loaded lays the buttons out once the stored
  // properties are in.
  if (!FUpButton || IsLoading()) return;
  if (FDirection == spVertical) {
    if (W < 15) W = 15;
    FUpButton->SetBounds(0, 0, W, H / 2);
    // The buttons overlap by one pixel so that their borders share a line, and the lower one takes
    // the odd pixel. At height 25 the upper is 12 high, and the lower starts at 11 and is 14 high,
    // ending at 25.
    FDownButton->SetBounds(0, FUpButton->GetHeight() - 1, W, H - FUpButton->GetHeight() + 1);
  } else {
    if (W < 20) W = 20;
    FDownButton->SetBounds(0, 0, W / 2, H);
    // One column stays free between the halves: at width 21 the down button covers columns 0 to 9
    // and the up button 11 to 20.
    FUpButton->SetBounds(W / 2 + 1, 0, W / 2, H);
  }
}

void TRazSpinButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  Integer w = AWidth, h = AHeight;
  // The width is raised to its minimum before the base sees it, so outside loading the window is
  // not first made too narrow and then corrected.
  AdjustSize(w, h);
  TWinControl::SetBounds(ALeft, ATop, w, h);
}

void TRazSpinButton::WMSize(TWMSize& Message) {
  TWinControl::WMSize(Message);
  Integer w = FWidth, h = FHeight;
  AdjustSize(w, h);
  // The size is set again only when AdjustSize changed it. The next size message then finds
  // nothing to correct, which ends the recursion.
  if (w != FWidth || h != FHeight) TWinControl::SetBounds(FLeft, FTop, w, h);
  Message.Result = 0;
}

void TRazSpinButton::Loaded() {
  TWinControl::Loaded();
  // The base call above must come first, as AdjustSize still returns early while the loading state
  // is set.
  Integer w = FWidth, h = FHeight;
  AdjustSize(w, h);
  if (w != FWidth || h != FHeight) TWinControl::SetBounds(FLeft, FTop, w, h);
}

void TRazSpinButton::SetDirection(TSpinDirection v) {
  if (FDirection == v) return;
  // Stored before the width changes, because AdjustSize chooses the layout and the minimum width
  // by it.
  FDirection = v;
  RecreateIfAllocated();
  if (v == spHorizontal) {
    SetWidth(20);
    // The up button is the right-hand one when horizontal, matching its place in AdjustSize.
    FUpButton->SetButtonDirection(bdRight);
    FDownButton->SetButtonDirection(bdLeft);
  } else {
    SetWidth(15);
    FUpButton->SetButtonDirection(bdUp);
    FDownButton->SetButtonDirection(bdDown);
  }
}

void TRazSpinButton::SetIsWinXP(bool v) {
  FIsWinXP = v;
  FUpButton->SetIsWinXP(v);
  FDownButton->SetIsWinXP(v);
}

void TRazSpinButton::SetUpGlyph(TBitmap* v) {
  // Null does not clear the glyph but brings back the default arrow, which holds a single image;
  // hence the count of 1 below.
  if (v) {
    FUpButton->SetGlyph(v);
    return;
  }
  zogspin::LoadDefaultGlyph(FUpButton->GetGlyph(), true);
  FUpButton->SetNumGlyphs(1);
  FUpButton->Invalidate();
}

void TRazSpinButton::SetDownGlyph(TBitmap* v) {
  if (v) {
    FDownButton->SetGlyph(v);
    return;
  }
  zogspin::LoadDefaultGlyph(FDownButton->GetGlyph(), false);
  FDownButton->SetNumGlyphs(1);
  FDownButton->Invalidate();
}

void TRazSpinButton::BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState, Integer, Integer) {
  // Other mouse buttons move neither the keyboard focus nor the focused button.
  if (Button != mbLeft) return;
  SetFocusBtn(static_cast<TZuvTimerSpeedButton*>(Sender));
  if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() &&
      GetFocus() != FFocusControl->GetHandle()) {
    FFocusControl->SetFocus();
  } else if (FTabStop && GetFocus() != GetHandle() && CanFocus()) {
    SetFocus();
  }
}

void TRazSpinButton::BtnClick(TObject* Sender) {
  // Reached by mouse, by timer repeat and by keyboard alike, since each of them goes through the
  // button's Click.
  if (Sender == FUpButton) {
    if (OnUpClick) OnUpClick(this);
  } else if (OnDownClick) {
    OnDownClick(this);
  }
}

void TRazSpinButton::SetFocusBtn(TZuvTimerSpeedButton* Btn) {
  // Keeps the focus mark on one button at a time: it is taken from the old button before the
  // pointer moves. FFocusedButton is also the button that Space clicks.
  if (!FTabStop || !CanFocus() || Btn == FFocusedButton) return;
  TTimeBtnState s = FFocusedButton->GetTimeBtnState();
  s.Exclude(tbFocusRect);
  FFocusedButton->SetTimeBtnState(s);
  FFocusedButton = Btn;
  // Without the keyboard focus only the pointer moves; WMSetFocus adds the mark when the focus
  // arrives.
  if (HandleAllocated() && GetFocus() == FHandle) {
    s = FFocusedButton->GetTimeBtnState();
    s.Include(tbFocusRect);
    FFocusedButton->SetTimeBtnState(s);
    Invalidate();
  }
}

void TRazSpinButton::KeyDown(Word& Key, TShiftState Shift) {
  // Keys click the button directly without the repeat timer; holding one repeats through the
  // keyboard's own repeated key messages. Up and Down serve the horizontal layout too.
  switch (Key) {
    case VK_SPACE: FFocusedButton->Click(); break;
    case VK_UP:
      SetFocusBtn(FUpButton);
      FUpButton->Click();
      break;
    case VK_DOWN:
      SetFocusBtn(FDownButton);
      FDownButton->Click();
      break;
  }
  TWinControl::KeyDown(Key, Shift);
}

// Without this answer a dialog would use the arrow keys to move between controls and KeyDown would
// not see them. Tab is not asked for, so it still leaves the control.
void TRazSpinButton::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS; }

void TRazSpinButton::WMSetFocus(TWMSetFocus& Message) {
  TWinControl::WMSetFocus(Message);
  // The mark is added here and removed in WMKillFocus, so it shows only while the pair has the
  // focus.
  TTimeBtnState s = FFocusedButton->GetTimeBtnState();
  s.Include(tbFocusRect);
  FFocusedButton->SetTimeBtnState(s);
  FFocusedButton->Invalidate();
}

void TRazSpinButton::WMKillFocus(TWMKillFocus& Message) {
  TWinControl::WMKillFocus(Message);
  TTimeBtnState s = FFocusedButton->GetTimeBtnState();
  s.Exclude(tbFocusRect);
  FFocusedButton->SetTimeBtnState(s);
  FFocusedButton->Invalidate();
}
