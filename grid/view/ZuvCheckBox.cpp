// The search footer's match-case box.
#include "grid/view/ZuvCheckBox.h"

#include "grid/model/ZevIrorUnit.h"
#include "render/RedOVIR.h"
#include "render/ZuvStyleIF.h"
#include "vcl/Forms.h"

// Paints a check box and turns mouse, keyboard and accelerator input into state changes. The input
// handlers only record flags (pressed, hot, focused) and invalidate; Paint later reads those flags
// together with FState. User changes run through Toggle, SetChecked and SetState, so ReadOnly is
// tested in one place. Where a handler also calls Click, it does so after Toggle, so OnClick sees
// the new state. DoThemeDrawing is asked again on each Paint, so a theme switched on or off shows
// at the next repaint.
bool DoThemeDrawing() {
  // The library's version does not change while the process runs.
  static const bool comCtl6 = ((uint32_t(ZevIror::GetFileVersion(L"COMCTL32.DLL")) >> 16) & 0xFF) > 5;
  // The order matters: IsThemeActive is reached only once DLLLoaded is known to be true.
  return ZuvStyleIF::IsWinXP() && RedOVIR::DLLLoaded && RedOVIR::IsThemeActive() && comCtl6;
}

TZuvCheckBox::TZuvCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  // The box fires OnClick itself, after toggling.
  FControlStyle.Exclude(csClickEvents);
  FIsWinXP = ZuvStyleIF::IsWinXP();
  FParentFont = true;
  FParentColor = true;
  FColor = clWindow;
  SetBounds(0, 0, 98, 20);
  SetCaption(L"TZuvCheckBox");
}

// Called here because virtual calls made from a base destructor no longer reach this class's
// overrides.
TZuvCheckBox::~TZuvCheckBox() { DestroyingWindowed(); }

void TZuvCheckBox::SetAlignment(TLeftRight Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TZuvCheckBox::SetButtonVertAlign(TTextLayout Value) {
  if (FButtonVertAlign == Value) return;
  FButtonVertAlign = Value;
  Invalidate();
}

void TZuvCheckBox::SetChecked(bool Value) {
  SetState(Value ? cbChecked : cbUnchecked);
  Invalidate();
}

void TZuvCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  // Only the box depends on FState, so the caption is left alone.
  if (HandleAllocated()) InvalidateStrip(true);
}

void TZuvCheckBox::SetEllipsis(bool Value) {
  if (FEllipsis == Value) return;
  FEllipsis = Value;
  Invalidate();
}

void TZuvCheckBox::SetTransparent(bool Value) {
  FTransparent = Value;
  Invalidate();
}

void TZuvCheckBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A moved transparent box lies over another part of the parent, so the copy painted earlier no
  // longer fits.
  if (FTransparent) Invalidate();
}

// Twenty pixels cover both box styles. With a client width of 98 and the box on the right, the
// strip is 78 to 98, the themed box 83 to 97 and the classic one 85 to 98. Full height serves all
// three vertical positions.
TRect TZuvCheckBox::BoxStrip() {
  const TRect c = GetClientRect();
  return FAlignment == taRightJustify ? TRect(c.Right - 20, c.Top, c.Right, c.Bottom)
                                      : TRect(c.Left, c.Top, c.Left + 20, c.Bottom);
}

void TZuvCheckBox::InvalidateStrip(bool Erase) {
  if (!HandleAllocated()) return;
  RECT r = BoxStrip();
  InvalidateRect(GetHandle(), &r, Erase ? TRUE : FALSE);
}

void TZuvCheckBox::DrawParentImage(TControl* Control, TCanvas* Dest) {
  TWinControl* parent = Control->GetParent();
  if (!parent) return;
  HDC dc = Dest->GetHandle();
  const int saved = SaveDC(dc);
  POINT old{};
  GetViewportOrgEx(dc, &old);
  // Shifts the origin so that the parent's pixel under the control's corner lands at (0, 0): for a
  // control at (30, 8) the origin moves by (-30, -8). The clip rectangle below is therefore in the
  // parent's coordinates, and RestoreDC undoes both.
  SetViewportOrgEx(dc, old.x - Control->GetLeft(), old.y - Control->GetTop(), nullptr);
  IntersectClipRect(dc, 0, 0, parent->GetClientWidth(), parent->GetClientHeight());
  parent->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
  parent->Perform(WM_PAINT, WPARAM(dc), 0);
  RestoreDC(dc, saved);
}

void TZuvCheckBox::Paint() {
  TCanvas* cv = GetCanvas();
  cv->GetFont()->Assign(GetFont());
  // Must come first, since the parent's image covers the whole client area.
  if (FTransparent) DrawParentImage(this, cv);
  const TRect c = GetClientRect();
  const bool enabled = GetEnabled();
  HDC dc = cv->GetHandle();
  HTHEME theme = DoThemeDrawing() && HandleAllocated() ? RedOVIR::OpenThemeData(GetHandle(), L"button") : nullptr;
  if (theme) {
    const Integer x = FAlignment == taRightJustify ? c.Right - 15 : 0;
    const Integer y = FButtonVertAlign == tlTop ? 4 : FButtonVertAlign == tlCenter ? c.Height() / 2 - 6 : c.Bottom - 14;
    // Rows of the state table: unchecked, checked, mixed; columns: disabled,
    // pressed, hot, normal.
    static const int kStates[3][4] = {
        {CBS_UNCHECKEDDISABLED, CBS_UNCHECKEDPRESSED, CBS_UNCHECKEDHOT, CBS_UNCHECKEDNORMAL},
        {CBS_CHECKEDDISABLED, CBS_CHECKEDPRESSED, CBS_CHECKEDHOT, CBS_CHECKEDNORMAL},
        {CBS_MIXEDDISABLED, CBS_MIXEDPRESSED, CBS_MIXEDHOT, CBS_MIXEDNORMAL}};
    // Disabled wins over pressed, and pressed over hot.
    const int column = !enabled ? 0 : FDown ? 1 : FHot ? 2 : 3;
    RECT box{x, y, x + 14, y + 14};
    // FState is the row index, so the table rows must keep the order of TCheckBoxState.
    RedOVIR::DrawThemeBackground(theme, dc, BP_CHECKBOX, kStates[FState][column], &box, nullptr);
    RedOVIR::CloseThemeData(theme);
  } else {
    const Integer x = FAlignment == taRightJustify ? c.Right - 13 : 0;
    const Integer y = FButtonVertAlign == tlTop ? 4 : FButtonVertAlign == tlCenter ? c.Height() / 2 - 6 : c.Bottom - 17;
    RECT box{x, y, x + 13, y + 13};
    UINT flags = DFCS_BUTTONCHECK;
    // The classic box has no mixed look of its own here: cbGrayed is drawn inactive and without a
    // tick.
    if (!enabled || FState == cbGrayed) flags |= DFCS_INACTIVE;
    if (FState == cbChecked) flags |= DFCS_CHECKED;
    DrawFrameControl(dc, &box, DFC_BUTTON, flags);
  }

  TRect r = c;
  if (FAlignment == taRightJustify) {
    r.Left = 0;
    r.Right -= 9;
  } else {
    r.Left += 9;
  }
  r.Top += 4;
  // With the box on the left the text starts at 9 + 6 = 15, one pixel clear of the 14-pixel themed
  // box.
  r.Left += 6;
  cv->GetBrush()->SetStyle(bsClear);
  const UnicodeString caption = GetCaption();
  const UINT format = FEllipsis ? DT_END_ELLIPSIS : 0;
  SetBkMode(dc, TRANSPARENT);
  RECT tr = r;
  if (enabled) {
    SetTextColor(dc, COLORREF(ColorToRGB(GetFont()->GetColor())));
    DrawTextW(dc, caption.c_str(), Integer(caption.size()), &tr, format);
  } else {
    // A white copy one pixel down and right, then a grey one on top, gives the engraved look of
    // disabled text.
    OffsetRect(&tr, 1, 1);
    SetTextColor(dc, 0xFFFFFF);
    DrawTextW(dc, caption.c_str(), Integer(caption.size()), &tr, format);
    OffsetRect(&tr, -1, -1);
    SetTextColor(dc, 0x808080);
    DrawTextW(dc, caption.c_str(), Integer(caption.size()), &tr, format);
  }
  if (FFocused) {
    cv->GetBrush()->SetStyle(bsSolid);
    const Integer w = cv->TextWidth(caption), h = cv->TextHeight(caption);
    cv->DrawFocusRect(TRect(r.Left - 2, r.Top, r.Left + w + 1, r.Top + h + 1));
  }
}

// A grayed box counts as not checked, so toggling it gives cbChecked; toggling never leads back to
// cbGrayed.
void TZuvCheckBox::Toggle() {
  if (!ReadOnly) SetChecked(!GetChecked());
}

bool TZuvCheckBox::Inside(Integer X, Integer Y) { return X >= 0 && X <= GetWidth() && Y >= 0 && Y <= GetHeight(); }

void TZuvCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // FMouseDown remembers that the press began here, whereas FDown follows the pointer. MouseUp
  // needs the former, so a release without a press does not toggle.
  FMouseDown = true;
  if (!Focused() && CanFocus()) {
    SetFocus();
    FFocused = true;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // With the capture, moves and the release arrive even when the pointer has left the box, which
  // lets the user cancel by releasing outside.
  SetMouseCapture(true);
  FDown = true;
  if (FIsWinXP) InvalidateStrip(false);
}

void TZuvCheckBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (GetMouseCapture()) FDown = Inside(X, Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TZuvCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  SetMouseCapture(false);
  FDown = false;
  if (Inside(X, Y) && Focused() && FMouseDown) {
    Toggle();
    Click();
  }
  FMouseDown = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FIsWinXP) InvalidateStrip(true);
}

void TZuvCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && ReturnIsTab) {
    Key = VK_TAB;
    // Posted rather than sent, so the Tab is handled after the current key event has finished.
    PostMessageW(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (Key == VK_SPACE) FDown = true;
  TCustomControl::KeyDown(Key, Shift);
}

void TZuvCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  // Acting on release keeps the auto-repeat of a held space bar from toggling again and again.
  if (Key == VK_SPACE) {
    FDown = false;
    Toggle();
    Click();
  }
  TCustomControl::KeyUp(Key, Shift);
}

void TZuvCheckBox::DoEnter() {
  TCustomControl::DoEnter();
  FFocused = true;
  Invalidate();
}

void TZuvCheckBox::DoExit() {
  TCustomControl::DoExit();
  FFocused = false;
  Invalidate();
}

void TZuvCheckBox::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TZuvCheckBox::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  if (FTransparent) {
    // Reports the background as erased; Paint fills it from the parent instead, which avoids a
    // flash of the box's own colour.
    Message.Result = 1;
    return;
  }
  TCustomControl::WMEraseBkgnd(Message);
}

void TZuvCheckBox::CMDialogChar(TWMChar& Message) {
  if (IsAccel(Word(Message.CharCode()), GetCaption()) && CanFocus()) {
    Toggle();
    // The accelerator toggles even when TabStop is off; only the focus then stays where it was.
    if (GetTabStop()) SetFocus();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TZuvCheckBox::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  FHot = true;
  InvalidateStrip(true);
}

void TZuvCheckBox::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  FHot = false;
  InvalidateStrip(true);
}

void TZuvCheckBox::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}
