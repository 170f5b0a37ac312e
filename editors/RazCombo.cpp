/*
 * Leaves painting to the system unless a flat, coloured or disabled look is asked for; then the
 * drop button, the content and the frame are painted here, in that order. The focus and mouse
 * handlers record their state in FHasFocus, FMouseInControl and FButtonHover, which the painting
 * methods read, so a flag has to change before the redraw it causes. Colours given by the program
 * pass through SetColorEx, which remembers the normal colour, while the focus and disabled looks
 * call the base setter directly so that this memory survives them. Loaded settles colour, drop
 * width and label after streaming.
 */
#include "editors/RazCombo.h"

#include <vssym32.h>

#include "editors/EditDraw_p.h"

namespace RazCombo {
bool IsMouseButtonDown() { return EditDraw::IsMouseButtonDown(); }
}  // namespace RazCombo

namespace {
// The frame of a disabled control under a visual style.
constexpr TColor kDisabledFrame = TColor(127 | (157 << 8) | (185 << 16));
}  // namespace

TRazCustomCombo::TRazCustomCombo(TComponent* AOwner) : TCustomComboBox(AOwner), TLabelledControl(this) {
  // Two pixels wider than a system scroll bar: a 17 pixel bar gives 19. The 14 to 32 limit of
  // SetButtonWidth is not applied here.
  FButtonWidth = GetSystemMetrics(SM_CXVSCROLL) + 2;
  FIsThemed = EditDraw::IsComCtl6();
  // A combo made at run time returns to its own colour after the focus,
  // not to black, even before Init runs.
  FNormalColor = GetColor();
  FLabel.UseControlFont = [this] { return GetParentFont(); };
  FLabel.CenterBorder = [] { return 0; };
  // No value means that the focus has no say in the label's bold. Otherwise bold follows
  // FHasFocus, so the flag must be up to date before UpdateLabel runs.
  FLabel.Bold = [this]() -> std::optional<bool> {
    if (!FFocusLabel) return std::nullopt;
    return FHasFocus;
  };
}

TRazCustomCombo::~TRazCustomCombo() = default;

void TRazCustomCombo::Init() { FNormalColor = GetColor(); }

void TRazCustomCombo::SelectItem(const UnicodeString& s) {
  Integer i = GetItems()->IndexOf(s);
  if (i >= 0) SetItemIndex(i);
}

// ---- Setters ----------------------------------------------------------------------

void TRazCustomCombo::SetButtonWidth(Integer v) {
  // A width outside the range is ignored, not clamped: 40 leaves the old width in place.
  if (v < 14 || v > 32) return;
  FButtonWidth = v;
  Invalidate();
}

TColor TRazCustomCombo::ParentBrushColor() {
  return FParent ? FParent->GetBrush()->GetColor() : TColor(clBtnFace);
}

void TRazCustomCombo::SetFlat(bool v) {
  if (FFlat == v) return;
  FFlat = v;
  SetCtl3D(!v);
  // Going flat may take over the parent's colour; every other change goes back to FLoadedColor.
  // Both go through SetColorEx, so the normal colour moves too unless the combo has the focus.
  if (FFlatParentColor && v) {
    if (FParent) SetColorEx(ParentBrushColor());
  } else {
    SetColorEx(FLoadedColor);
  }
  Invalidate();
}

void TRazCustomCombo::SetDropWidth(Integer v) {
  FDropWidth = v;
  // Without a window the width is only stored. Loaded calls this setter again with the stored
  // value.
  if (v > 0 && HandleAllocated()) ::SendMessageW(FHandle, CB_SETDROPPEDWIDTH, WPARAM(v), 0);
}

void TRazCustomCombo::SetBorderColor(TColor v) {
  if (FBorderColor == v) return;
  FBorderColor = v;
  // The border lies in the window frame, so RDW_FRAME is needed to bring a WM_NCPAINT; Invalidate
  // alone covers only the client area.
  if (HandleAllocated()) RedrawWindow(FHandle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TRazCustomCombo::SetFlatLineColor(TColor v) {
  FFlatLineColor = v;
  Invalidate();
}

void TRazCustomCombo::SetFlatParentColor(bool v) {
  FFlatParentColor = v;
  Invalidate();
}

void TRazCustomCombo::SetColorEx(TColor v) {
  if (IsLoading()) FLoadedColor = v;
  // A colour the program gives while the focus look is not shown is the
  // colour to return to after the focus.
  if (!FHasFocus) FNormalColor = v;
  // The call is qualified because SetColor is overridden to come back here; an unqualified call
  // would recurse without end.
  TCustomComboBox::SetColor(v);
}

void TRazCustomCombo::SetEnabledEx(bool v) {
  // Compared before the base setter runs, since afterwards the old state is gone. The label is
  // told only about a real change outside loading and design time.
  bool changed = v != GetEnabled();
  TCustomComboBox::SetEnabled(v);
  if (IsLoading() || IsDesigning() || !changed) return;
  FLabel.EnabledChanged();
  UpdateLabel();
}

void TRazCustomCombo::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!IsDestroying()) FLabel.BoundsChanged();
}

void TRazCustomCombo::Loaded() {
  TCustomComboBox::Loaded();
  if (FDropWidth > 0) SetDropWidth(FDropWidth);
  // CMEnabledChanged saves no colour during loading, so FOldColor is set here. A flat combo that
  // was loaded disabled then has a colour to return to when it is enabled.
  FOldColor = FLoadedColor;
  // With parent colouring on but the combo not flat, the colour stays as loading left it. In the
  // other cases the streamed colour is put back.
  if (!(FFlatParentColor && !FFlat)) TCustomComboBox::SetColor(FLoadedColor);
  FLabel.Loaded();
  // Comes last, so that the colour remembered as normal is the final one.
  Init();
}

// ---- Focus and hover ----------------------------------------------------------------

void TRazCustomCombo::ApplyFocusLook(bool Focused) {
  // Uses the base setter, so the focus colour is not recorded as the normal colour. A focus colour
  // of clNone leaves the colour alone in both directions; the label is refreshed in any case.
  if (Focused && FFocusColor != clNone)
    TCustomComboBox::SetColor(FFocusColor);
  else if (!Focused && FFocusColor != clNone && FNormalColor != clNone)
    TCustomComboBox::SetColor(FNormalColor);
  UpdateLabel();
}

void TRazCustomCombo::CMEnter(TMessage& Message) {
  if (!IsDesigning()) {
    // Set before the two calls below, which read it for the border colour and the label's bold.
    FHasFocus = true;
    DrawBorders();
    ApplyFocusLook(true);
  }
  TCustomComboBox::CMEnter(Message);
}

void TRazCustomCombo::CMExit(TMessage& Message) {
  if (!IsDesigning()) {
    FHasFocus = false;
    DrawBorders();
    ApplyFocusLook(false);
  }
  TCustomComboBox::CMExit(Message);
}

void TRazCustomCombo::WMSetFocus(TWMSetFocus& Message) {
  TCustomComboBox::WMSetFocus(Message);
  if (IsDesigning()) return;
  // Changes the colour but not FHasFocus. The label's bold and the focus border go on following
  // CMEnter and CMExit.
  ApplyFocusLook(true);
  if (FFocusBorderColor != clNone) Invalidate();
}

void TRazCustomCombo::WMKillFocus(TWMKillFocus& Message) {
  TCustomComboBox::WMKillFocus(Message);
  if (IsDesigning()) return;
  ApplyFocusLook(false);
  Invalidate();
}

void TRazCustomCombo::CMMouseEnter(TMessage& Message) {
  TCustomComboBox::CMMouseEnter(Message);
  if (GetEnabled() && !FMouseInControl) {
    FMouseInControl = true;
    DrawBorders();
  }
  if (FAutoFocus && !IsDesigning() && CanFocus() && !Focused()) {
    // Only in the active window: a pointer passing over an inactive window
    // does not pull the focus away from another program.
    TCustomForm* form = GetParentForm(this);
    // A combo without a parent form takes the focus without the active window test.
    if (!form || (form->HandleAllocated() && GetActiveWindow() == form->GetHandle())) SetFocus();
  }
  if (FIsWinXP) Invalidate();
}

void TRazCustomCombo::CMMouseLeave(TMessage& Message) {
  TCustomComboBox::CMMouseLeave(Message);
  FMouseInControl = false;
  DrawBorders();
  // Once the pointer is outside, no mouse move arrives to clear the button's hover state, so it is
  // cleared here.
  FButtonHover = false;
  if (FIsWinXP) Invalidate();
}

void TRazCustomCombo::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomComboBox::MouseMove(Shift, X, Y);
  // Only X counts. With a width of 100 and a button of 19, the positions 82 to 99 are over the
  // button.
  bool hover = X > FWidth - FButtonWidth && X < FWidth;
  if (hover != FButtonHover) {
    FButtonHover = hover;
    Invalidate();
  }
}

void TRazCustomCombo::CMEnabledChanged(TMessage& Message) {
  TCustomComboBox::CMEnabledChanged(Message);
  // A flat combo blends into its parent while disabled. Its colour and parent-colour flag are
  // saved first, and on enabling the flag is restored after the colour, because assigning a colour
  // clears that flag in the VCL.
  if (FFlat && !IsLoading()) {
    if (!GetEnabled()) {
      FOldParentColor = GetParentColor();
      FOldColor = GetColor();
      TCustomComboBox::SetColor(ParentBrushColor());
    } else {
      TCustomComboBox::SetColor(FOldColor);
      SetParentColor(FOldParentColor);
    }
  }
  if (HandleAllocated()) RedrawWindow(FHandle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TRazCustomCombo::CMVisibleChanged(TMessage& Message) {
  TCustomComboBox::CMVisibleChanged(Message);
  FLabel.VisibleChanged();
}

void TRazCustomCombo::CMFontChanged(TMessage& Message) {
  TCustomComboBox::CMFontChanged(Message);
  // Limited to design time and loading; at run time a change of the parent's font reaches the
  // label through CMParentFontChanged.
  if ((IsDesigning() || IsLoading()) && GetParentFont()) UpdateLabel();
}

void TRazCustomCombo::CMParentFontChanged(TMessage& Message) {
  TCustomComboBox::CMParentFontChanged(Message);
  if (GetParentFont()) UpdateLabel();
}

void TRazCustomCombo::CNCommand(TWMCommand& Message) {
  TCustomComboBox::CNCommand(Message);
  Word code = Message.NotifyCode();
  // The button's look depends on whether the list is open, so just the button strip is repainted,
  // without erasing it first.
  if ((code == CBN_DROPDOWN || code == CBN_CLOSEUP) && HandleAllocated()) {
    TRect cr = GetClientRect();
    RECT r{cr.Right - FButtonWidth, cr.Top, cr.Right, cr.Bottom};
    InvalidateRect(FHandle, &r, FALSE);
  }
  if (code == CBN_CLOSEUP && OnDropUp) OnDropUp(this);
}

// ---- Painting -----------------------------------------------------------------------

bool TRazCustomCombo::DoVisualStyles() { return FIsThemed && EditDraw::ThemesActive(); }

bool TRazCustomCombo::Is3DBorderControl() {
  // The sunken frame needs FFocusBorder as well as hover or focus. The button's counterpart below
  // ignores that option and follows the enabled state at design time.
  return !IsDesigning() && (FMouseInControl || Screen->GetActiveControl() == this) && FFocusBorder;
}

bool TRazCustomCombo::Is3DBorderButton() {
  if (IsDesigning()) return GetEnabled();
  return FMouseInControl || Screen->GetActiveControl() == this;
}

void TRazCustomCombo::WMPaint(TWMPaint& Message) {
  const bool custom = FFlat || ButtonColor != clNone || FBorderColor != clNone ||
                      (FFocusBorderColor != clNone && FHasFocus) ||
                      (!GetEnabled() && DoVisualStyles() && !FDisabledBorder);
  // FIsVista hands painting back to the system even for a flat combo, unless a button colour is
  // set.
  if ((FIsVista && ButtonColor == clNone) || !custom) {
    TCustomComboBox::WMPaint(Message);
    return;
  }
  HDC dc = Message.DC();
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint are used only when the message brings no DC; a DC that was passed in
  // belongs to the sender.
  const bool begun = !dc;
  if (begun) dc = BeginPaint(FHandle, &ps);
  if (FStyle != csSimple) {
    EditDraw::FillRect(dc, GetClientRect(), FBrush->GetColor());
    // The button comes before the content: DrawButton ends by clipping its area out of the DC,
    // which keeps PaintWindow from drawing over it.
    DrawButton(dc);
  }
  PaintWindow(dc);
  if (begun) EndPaint(FHandle, &ps);
  DrawBorders();
}

void TRazCustomCombo::DrawButton(HDC DC) {
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // With client and control width 100 and a button of 19, this spans 83 to 100, and 84 to 99 after
  // the one pixel inset below.
  TRect r(cw - FButtonWidth + 2, 0, FWidth, FHeight);
  r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  const bool mouseDown = RazCombo::IsMouseButtonDown();
  if (ButtonColor != clNone) {
    TColor face = ButtonColor;
    if (FButtonHover) face = mouseDown ? ButtonColorDown : ButtonColorHot;
    EditDraw::FillRect(DC, TRect(r.Left - 1, r.Top + 1, r.Right - 1, r.Bottom - 1), face);
    EditDraw::Line(DC, TPoint(r.Left - 1, r.Top + 1), TPoint(r.Left - 1, r.Bottom - 1), ButtonBorderColor);
    EditDraw::DownArrow(DC, r.Left + 4, r.Top + 7, mouseDown ? ButtonTextColorDown : ButtonTextColor);
  } else if (DoVisualStyles()) {
    const bool dropped = GetDroppedDown();
    // Hot remains only for an enabled combo with the pointer inside, no mouse button down and the
    // list closed. Pressed needs both the mouse button and an open list.
    Integer state = CBXS_HOT;
    if (!GetEnabled())
      state = CBXS_DISABLED;
    else if (mouseDown && dropped)
      state = CBXS_PRESSED;
    else if (mouseDown || !FMouseInControl || dropped)
      state = CBXS_NORMAL;
    EditDraw::DrawThemedPart(FHandle, DC, L"combobox", CP_DROPDOWNBUTTON, state, r);
  } else {
    RECT rc{r.Left - 4, r.Top + 1, r.Right, r.Bottom - 1};
    DrawFrameControl(DC, &rc, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (GetEnabled() ? DFCS_FLAT : DFCS_INACTIVE));
  }
  // Wider than the drawn button: in the example above it covers 77 to 102.
  ExcludeClipRect(DC, cw - FButtonWidth - 4, 0, cw + 2, ch);
}

void TRazCustomCombo::WMNCPaint(TMessage& Message) {
  TCustomComboBox::WMNCPaint(Message);
  if (FFlat || (!GetEnabled() && DoVisualStyles() && !FDisabledBorder)) DrawBorders();
  if ((FFocusBorderColor != clNone && Focused()) || FBorderColor != clNone) DrawBorders();
}

void TRazCustomCombo::DrawBorders() {
  if (!HandleAllocated()) return;
  // A disabled combo passes this test even without custom colours, because it may need the
  // disabled frame.
  if (GetEnabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
  if (FIsVista && FBorderColor == clNone) return;
  HDC dc = GetWindowDC(FHandle);
  DrawControlBorder(dc);
  // A simple combo has no drop button, and under an active theme with FIsWinXP the button keeps
  // its themed edge.
  if (FStyle != csSimple && !(FIsWinXP && DoVisualStyles())) DrawButtonBorder(dc);
  ReleaseDC(FHandle, dc);
}

void TRazCustomCombo::DrawControlBorder(HDC DC) {
  TRect r(0, 0, FWidth, FHeight);
  // The first match decides: disabled frame, border colour, focus border colour, then the drawn
  // edge. The focus colour beats the border colour while focused; without the focus and without a
  // border colour, it leaves the frame untouched.
  if (!GetEnabled() && FIsThemed && !FDisabledBorder) {
    EditDraw::FrameRect(DC, r, kDisabledFrame);
    return;
  }
  if (FBorderColor != clNone && !(FHasFocus && FFocusBorderColor != clNone)) {
    EditDraw::FrameRect(DC, r, FBorderColor);
    return;
  }
  if (FFocusBorderColor != clNone) {
    if (FHasFocus) EditDraw::FrameRect(DC, r, FFocusBorderColor);
    return;
  }
  const bool raised = Is3DBorderControl();
  const TColor outer = raised ? TColor(clBtnFace) : ParentBrushColor();
  const TColor inner = GetColor();
  auto shrink = [](TRect& x) { x = TRect(x.Left + 1, x.Top + 1, x.Right - 1, x.Bottom - 1); };
  if (raised) {
    RECT e = r;
    DrawEdge(DC, &e, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    r = e;
    EditDraw::FrameRect(DC, r, outer);
    shrink(r);
    EditDraw::FrameRect(DC, r, inner);
  } else {
    EditDraw::FrameRect(DC, r, outer);
    shrink(r);
    // The second and third frames stop short of the button. For 100 by 22 with a button of 19 they
    // end at 80 and 79, and the width is then given back, leaving a right edge of 98.
    r.Right -= FButtonWidth;
    EditDraw::FrameRect(DC, r, outer);
    shrink(r);
    EditDraw::FrameRect(DC, r, inner);
    r.Right += FButtonWidth;
  }
  // Both branches leave the same rectangle, so the line is the same for either: in that example
  // from (0, 21) to (78, 21).
  if (FFlat && FFlatLineColor != clNone)
    EditDraw::Line(DC, TPoint(r.Left - 2, FHeight - 1), TPoint(r.Right - FButtonWidth - 1, FHeight - 1),
                   FFlatLineColor);
}

void TRazCustomCombo::DrawButtonBorder(HDC DC) {
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // Keeps the inside of the button out of the clip region, so that the fill below reaches only the
  // ring around it.
  ExcludeClipRect(DC, cw - FButtonWidth + 4, 4, cw - 4, ch - 4);
  TRect r(cw - FButtonWidth - 2 + 2, 2, FWidth - 2, FHeight - 2);
  if (!Is3DBorderButton()) {
    r = TRect(r.Left, r.Top + 1, r.Right - 1, r.Bottom - 1);
    EditDraw::FillRect(DC, r, clBtnFace);
  }
  ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
}
