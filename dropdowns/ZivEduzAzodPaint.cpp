// The drop button and the painting of the drop-down edit: frame, focused
// look of a non-typable drop-down and the grey hint of an empty field.
#include "dropdowns/ZivEduzAzod.h"
#include "render/ATXPVS.h"
#include "render/ZuvStyleIF.h"
#include "vcl/Themes.h"

// ---- The speed button inside the drop button ---------------------------------------

TZivEduzAzodSpeedButton::TZivEduzAzodSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  // Kept from construction on; DoVisualStyles combines it with the theme state, which is asked for
  // again at each paint.
  FIsComCtl6 = ZuvStyleIF::IsThemedApp();
}

// Repaints even for an unchanged value, unlike SetEtched and SetFocused, which return early.
void TZivEduzAzodSpeedButton::SetButtonStyle(TButtonStyle Value) {
  FButtonStyle = Value;
  Invalidate();
}

void TZivEduzAzodSpeedButton::SetEtched(bool Value) {
  if (FEtched == Value) return;
  FEtched = Value;
  Invalidate();
}

// DrawButtonBorder calls this on each border redraw, so the equality test keeps an unchanged state
// from invalidating the button again and again.
void TZivEduzAzodSpeedButton::SetFocused(bool Value) {
  if (FFocused == Value) return;
  FFocused = Value;
  Invalidate();
}

// The order counts: IsThemeActive is only reached once the theme DLL is known to be loaded.
bool TZivEduzAzodSpeedButton::DoVisualStyles() {
  return FIsComCtl6 && ATXPVS::DLLLoaded && ATXPVS::IsThemeActive();
}

TDropDownEditButton* TZivEduzAzodSpeedButton::EditButton() const {
  return dynamic_cast<TDropDownEditButton*>(GetParent());
}

// Climbs two parents, first to the drop button and then to the edit. Either step may give null, so
// the paint methods test the result before they use it.
TZuvCustomDropDown* TZivEduzAzodSpeedButton::DropDown() const {
  TDropDownEditButton* eb = EditButton();
  return eb ? dynamic_cast<TZuvCustomDropDown*>(eb->GetParent()) : nullptr;
}

void TZivEduzAzodSpeedButton::CMMouseEnter(TMessage& Message) {
  TSpeedButton::CMMouseEnter(Message);
  FHot = true;
  Invalidate();
}

void TZivEduzAzodSpeedButton::CMMouseLeave(TMessage& Message) {
  TSpeedButton::CMMouseLeave(Message);
  FHot = false;
  Invalidate();
}

void TZivEduzAzodSpeedButton::Paint() {
  if (FButtonStyle == bsDropDown)
    PaintDropDown();
  else
    PaintButton();
}

namespace {
// The coordinates are fixed: the base runs from x 5 to 11 at y 7 and the tip is at (8, 10), which
// centres the arrow in a button 16 pixels wide. It does not move with the button's height.
void Arrow(TCanvas* c, TColor color) {
  c->GetPen()->SetColor(color);
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(color);
  c->Polygon({TPoint(5, 7), TPoint(11, 7), TPoint(8, 10)});
}

// The theme handle is opened and closed within the call, so callers keep nothing. Without theme
// data for the class nothing is drawn, and the caller gets no sign of it.
void DrawThemePart(HWND wnd, const wchar_t* cls, HDC dc, int part, int state, const RECT& r) {
  HTHEME th = ATXPVS::OpenThemeData(wnd, cls);
  if (!th) return;
  ATXPVS::DrawThemeBackground(th, dc, part, state, &r, nullptr);
  ATXPVS::CloseThemeData(th);
}
}  // namespace

// Tries four looks and stops at the first that applies: the button's own colours, a glyph, the
// theme's combo box part, then the classic button with an arrow.
void TZivEduzAzodSpeedButton::PaintDropDown() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  TDropDownEditButton* eb = EditButton();
  TZuvCustomDropDown* dd = DropDown();
  if (eb && eb->ButtonColor != clNone) {
    TColor face = eb->ButtonColor, text = eb->ButtonTextColor;
    if (FHot) face = eb->ButtonColorHot, text = eb->ButtonTextColorHot;
    // Comes after the hot test on purpose: a button that is both hot and down ends up with the
    // down colours.
    if (ShowsDown()) face = eb->ButtonColorDown, text = eb->ButtonTextColorDown;
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(face);
    c->FillRect(r);
    // Without an edit above it the pen gets clNone, and the dividing line at the left is then left
    // out.
    c->GetPen()->SetColor(dd ? dd->GetBorderColor() : clNone);
    if (c->GetPen()->GetColor() != clNone) {
      c->MoveTo(r.Left, r.Top);
      c->LineTo(r.Left, r.Bottom);
    }
    Arrow(c, text);
    return;
  }
  if (!FGlyph->GetEmpty()) {
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(clBtnFace);
    c->GetPen()->SetColor(clGray);
    c->Rectangle(r);
    const Integer gw = FGlyph->GetWidth(), gh = FGlyph->GetHeight();
    // Centres the glyph, or pins it to the edge when it is too large. A 10 pixel glyph in a 16
    // pixel button starts at 3; a 20 pixel one starts at 0 instead of at a negative offset.
    const Integer x = gw < r.Width() ? (r.Width() - gw) / 2 : 0;
    const Integer y = gh < r.Height() ? (r.Height() - gh) / 2 : 0;
    FGlyph->SetTransparent(true);
    c->Draw(x, y, FGlyph.get());
    return;
  }
  if (DoVisualStyles() && GetParent()) {
    RECT tr = r;
    if (ZuvStyleIF::IsVista()) {
      tr.left -= 1;
    } else {
      // For a button 16 wide the part then spans -3 to 17 across, against -1 to 16 on the Vista
      // branch.
      InflateRect(&tr, 1, 1);
      tr.left -= 2;
    }
    int state = 1;
    // A read-only edit shows its button as disabled too, although the button control itself may
    // still be enabled.
    const bool enabled = eb && eb->GetEnabled() && dd && dd->GetEnabled() && !dd->GetReadOnly();
    if (!enabled)
      state = 4;
    else if (ShowsDown())
      state = 3;
    else if (FHot)
      state = 2;
    DrawThemePart(GetParent()->GetHandle(), L"combobox", c->GetHandle(), 1, state, tr);
    return;
  }
  // The inherited painting has to come first, because the lines and the arrow are laid over its
  // face.
  TSpeedButton::Paint();
  c->GetPen()->SetColor(clBtnFace);
  c->Polyline({TPoint(GetWidth() - 2, 0), TPoint(0, 0), TPoint(0, GetHeight() - 1)});
  c->GetPen()->SetColor(clWhite);
  c->Polyline({TPoint(GetWidth() - 3, 1), TPoint(1, 1), TPoint(1, GetHeight() - 2)});
  Arrow(c, clBlack);
}

void TZivEduzAzodSpeedButton::PaintButton() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  const bool down = ShowsDown();
  const UnicodeString caption = GetCaption();
  if (TZuvCustomDropDown* dd = DropDown()) c->GetFont()->Assign(dd->GetFont());
  if (DoVisualStyles() && GetParent()) {
    c->FillRect(r);
    // Disabled beats down, and down beats hot, so a disabled button shows no reaction to the
    // mouse.
    int state = !GetEnabled() ? 4 : down ? 3 : FHot ? 2 : 1;
    DrawThemePart(GetParent()->GetHandle(), L"button", c->GetHandle(), 1, state,
                  RECT{0, 0, GetWidth() + 1, GetHeight() + 1});
    TRect inner(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    const Integer off = down ? 1 : 0;
    if (!FGlyph->GetEmpty()) {
      // A lone glyph is centred; next to a caption it stays at the left. With a 16 pixel glyph and
      // r.Left 0, inner.Left is 2, the glyph starts at 4, and the caption rectangle below starts
      // at 2 + 2 + 16 + 2 = 22.
      const Integer gx = caption.empty() ? inner.Left + (inner.Width() - FGlyph->GetWidth()) / 2 : inner.Left + 2;
      const Integer gy = inner.Top + (inner.Height() - FGlyph->GetHeight()) / 2;
      FGlyph->SetTransparent(true);
      c->Draw(gx + off, gy + off, FGlyph.get());
    }
    if (!caption.empty()) {
      c->GetBrush()->SetStyle(bsClear);
      RECT tr;
      UINT flags = DT_SINGLELINE | DT_VCENTER;
      if (FGlyph->GetEmpty()) {
        tr = RECT{r.Left + 3 + off, r.Top + 1 + off, r.Right - 3 + off, r.Bottom - 1 + off};
        flags |= DT_CENTER;
      } else {
        tr = RECT{inner.Left + 2 + FGlyph->GetWidth() + 2, r.Top, r.Right, r.Bottom - 1};
      }
      DrawTextW(c->GetHandle(), caption.c_str(), Integer(caption.size()), &tr, flags);
    }
    return;
  }
  if (FFlat) {
    c->FillRect(r);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(r);
    // One pixel larger at the right and bottom, so the outermost edge line on those sides falls
    // outside the client area.
    RECT e{r.Left, r.Top, r.Right + 1, r.Bottom + 1};
    DrawEdge(c->GetHandle(), &e, FEtched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT | (FState == bsDown ? BF_FLAT : 0));
    const Integer off = FState == bsDown ? 1 : 0;
    if (!FGlyph->GetEmpty())
      ZivEduzAzod::DrawBitmapTransp(c, FGlyph.get(), clBtnFace,
                                    TRect(r.Left + 3 + off, r.Top + 3 + off, r.Right - 3 + off, r.Bottom - 3 + off));
    if (!caption.empty()) {
      c->GetBrush()->SetStyle(bsClear);
      RECT tr{r.Left + 3, r.Top + 1, r.Right - 3, r.Bottom - 1};
      DrawTextW(c->GetHandle(), caption.c_str(), Integer(caption.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    return;
  }
  TSpeedButton::Paint();
}

// ---- The drop button -----------------------------------------------------------------

TDropDownEditButton::TDropDownEditButton(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle.Exclude(csAcceptsControls);
  FControlStyle.Exclude(csSetCaption);
  FControlStyle.Include(csOpaque);
  FButton = new TZivEduzAzodSpeedButton(this);
  FButton->SetParent(this);
  // Bound to the release of the mouse, not the press, so OnClick fires when the left button comes
  // up. The lambda holds this, which is also the owner of FButton.
  FButton->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
    BtnMouseDown(s, b, sh, x, y);
  };
  FButton->SetVisible(true);
  FButton->SetEnabled(GetEnabled());
  FButton->SetCaption(UnicodeString());
  FButton->SetButtonStyle(bsDropDown);
  SetBounds(GetLeft(), GetTop(), 16, 25);
  FBWidth = 16;
}

void TDropDownEditButton::SetFocusControl(TWinControl* Value) {
  // The free notification lets Notification clear the pointer when the control is destroyed. The
  // old control is signed off before the new one is signed on; the parent is left out of both
  // steps.
  if (FFocusControl && FFocusControl != GetParent()) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl && FFocusControl != GetParent()) FFocusControl->FreeNotification(this);
}

void TDropDownEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Both pointers are cleared on removal, so later calls find null instead of a destroyed
  // component. AdjustWinSize and CMEnabledChanged test FButton for this reason.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
  if (Operation == opRemove && AComponent == FButton) FButton = nullptr;
}

// Forces the width to FBWidth and stretches the inner button over the full height; H is only read.
// Does nothing while loading at run time, or once the inner button is gone.
void TDropDownEditButton::AdjustWinSize(Integer& W, Integer& H) {
  if ((IsLoading() && !IsDesigning()) || !FButton) return;
  W = FBWidth;
  FButton->SetBounds(0, 0, FBWidth, H);
}

void TDropDownEditButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  Integer w = AWidth, h = AHeight;
  AdjustWinSize(w, h);
  TWinControl::SetBounds(ALeft, ATop, w, h);
}

void TDropDownEditButton::WMSize(TWMSize& Message) {
  TWinControl::WMSize(Message);
  Integer w = GetWidth(), h = GetHeight();
  AdjustWinSize(w, h);
  // Calls the inherited SetBounds only on a difference, which ends the recursion: a width of 30 is
  // set back to an FBWidth of 16, and the size message that follows finds nothing left to change.
  if (w != GetWidth() || h != GetHeight()) TWinControl::SetBounds(GetLeft(), GetTop(), w, h);
  Message.Result = 0;
}

void TDropDownEditButton::Loaded() {
  TWinControl::Loaded();
  Integer w = GetWidth(), h = GetHeight();
  // AdjustWinSize did nothing during loading, so the inner button gets its bounds here. The
  // inherited Loaded must run first, as it ends the loading state.
  AdjustWinSize(w, h);
}

void TDropDownEditButton::CMEnabledChanged(TMessage& Message) {
  TWinControl::CMEnabledChanged(Message);
  // In the designer the inner button keeps its state, whatever the outer control is set to.
  if (FButton && !IsDesigning()) FButton->SetEnabled(GetEnabled());
}

void TDropDownEditButton::BtnMouseDown(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button == mbLeft && OnClick) OnClick(this);
}

// ---- The edit's frame and focus look ---------------------------------------------------

void TZuvCustomDropDown::SetEmptyText(const UnicodeString& Value) {
  FEmptyText = Value;
  Invalidate();
}

void TZuvCustomDropDown::SetEmptyTextStyle(TFontStyles Value) {
  FEmptyTextStyle = Value;
  Invalidate();
}

bool TZuvCustomDropDown::Is3DBorderControl() {
  if (IsDesigning()) return false;
  return FMouseInControl || Screen->GetActiveControl() == this;
}

// Differs from Is3DBorderControl only in the designer, where it follows the enabled state instead
// of giving false.
bool TZuvCustomDropDown::Is3DBorderButton() {
  if (IsDesigning()) return GetEnabled();
  return FMouseInControl || Screen->GetActiveControl() == this;
}

void TZuvCustomDropDown::DrawBorders() {
  // An enabled edit that is not flat and has no border colours keeps the frame its base class
  // painted.
  if (GetEnabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
  // Must precede GetWindowDC, which for a null window returns the device context of the whole
  // screen.
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(FHandle);
  DrawControlBorder(dc);
  ReleaseDC(FHandle, dc);
  DrawButtonBorder();
}

void TZuvCustomDropDown::DrawButtonBorder() {
  if (FButton && FButton->GetButton()) FButton->GetButton()->SetFocused(Is3DBorderButton());
}

void TZuvCustomDropDown::DrawControlBorder(HDC DC) {
  if (IsDesigning() || !HandleAllocated()) return;
  RECT wr;
  GetWindowRect(FHandle, &wr);
  // A window DC has its origin at the window's corner, so the screen rectangle is moved to (0, 0)
  // before framing.
  OffsetRect(&wr, -wr.left, -wr.top);
  auto frame = [DC, &wr](TColor color) {
    HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(color)));
    FrameRect(DC, &wr, b);
    DeleteObject(b);
  };
  const bool focused = Focused();
  if (!GetEnabled() && FIsThemed && FDisabledBorder) {
    frame(clSilver);
  } else if (FBorderColor != clNone && (!focused || FFocusBorderColor == clNone)) {
    frame(FBorderColor);
  } else if (focused && FFocusBorderColor != clNone) {
    frame(FFocusBorderColor);
  } else if (FFocusBorderColor != clNone) {
    // not focused, only a focus colour: nothing
  } else if (Is3DBorderControl()) {
    RECT r = wr;
    DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(clBtnFace)));
    FrameRect(DC, &r, b);
    DeleteObject(b);
  } else {
    // The idle flat look: two nested one-pixel frames in the parent's colour cover the border, so
    // the edit blends into its surroundings until it is hot or active.
    const TColor pc = GetParent() ? GetParent()->GetBrush()->GetColor() : clBtnFace;
    frame(pc);
    RECT r = wr;
    InflateRect(&r, -1, -1);
    HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(pc)));
    FrameRect(DC, &r, b);
    DeleteObject(b);
  }
}

void TZuvCustomDropDown::DrawBackGround() {
  // Only a drop-down that cannot be typed in gets this look; a typable one shows the normal caret
  // and selection.
  if (FEditorEnabled || !Focused() || !FFocusDraw || IsDesigning() || !HandleAllocated()) return;
  HDC dc = GetWindowDC(FHandle);
  TCanvas c;
  c.SetHandle(dc);
  const Integer bw = FButton ? FButton->GetWidth() : 0;
  // In window coordinates, stopping short of the drop button. An edit 100 wide with a 16 pixel
  // button gives 2 to 83, and the text below runs from 4 to 80.
  TRect r(2, 2, GetWidth() - bw - 1, GetHeight() - 2);
  c.GetPen()->SetColor(clBlack);
  c.GetBrush()->SetStyle(bsSolid);
  c.GetBrush()->SetColor(clHighlight);
  c.Rectangle(r);
  c.GetFont()->Assign(GetFont());
  c.GetFont()->SetColor(clHighlightText);
  c.GetBrush()->SetStyle(bsClear);
  const UnicodeString t = GetText();
  RECT tr{r.Left + 2, r.Top, r.Right - 3, r.Bottom};
  DrawTextW(c.GetHandle(), t.c_str(), Integer(t.size()), &tr, DT_SINGLELINE | DT_VCENTER);
  // The canvas lets go of the DC before it is released, so it cannot touch a handle that is no
  // longer valid.
  c.SetHandle(nullptr);
  ReleaseDC(FHandle, dc);
}

void TZuvCustomDropDown::PaintEdit() {
  if (!GetText().empty() || FEmptyText.empty() || !HandleAllocated()) return;
  // The hint disappears as soon as the field has focus, unless FEmptyTextFocused keeps it.
  if (Focused() && !FEmptyTextFocused) return;
  HDC dc = GetDC(FHandle);
  TCanvas c;
  c.SetHandle(dc);
  if (ZuvStyleIF::IsVista()) c.GetBrush()->SetColor(GetColor());
  SetBkMode(dc, TRANSPARENT);
  if (ATXPVS::DLLLoaded && ATXPVS::IsThemeActive()) {
    wchar_t name[MAX_PATH] = {};
    if (SUCCEEDED(ATXPVS::GetCurrentThemeName(name, MAX_PATH, nullptr, 0, nullptr, 0)) &&
        lstrcmpiW(name, L"Windows") != 0 && name[0] != 0)
      c.GetBrush()->SetStyle(bsClear);
  }
  c.GetFont()->Assign(GetFont());
  c.GetFont()->SetStyle(FEmptyTextStyle);
  c.GetFont()->SetColor(clGray);
  c.TextOut(GetCtl3D() ? 3 : 6, 2, FEmptyText);
  c.SetHandle(nullptr);
  ReleaseDC(FHandle, dc);
}

void TZuvCustomDropDown::WMPaint(TWMPaint& Message) {
  // The inherited painting goes first because the focused look, the hint and the frame are all
  // drawn over its result.
  TCustomMaskEdit::WMPaint(Message);
  DrawBackGround();
  PaintEdit();
  if (FFocusBorderColor != clNone || FBorderColor != clNone || (!GetEnabled() && FDisabledBorder)) DrawBorders();
}

void TZuvCustomDropDown::WMNCPaint(TMessage& Message) {
  TCustomMaskEdit::WMNCPaint(Message);
  if (FFocusBorderColor != clNone || FBorderColor != clNone) DrawBorders();
}

void TZuvCustomDropDown::CMMouseEnter(TMessage& Message) {
  TCustomMaskEdit::CMMouseEnter(Message);
  FMouseInControl = true;
  // The flag is set before the redraw, since Is3DBorderControl and Is3DBorderButton read it to
  // choose the look.
  if (GetEnabled()) DrawBorders();
}

void TZuvCustomDropDown::CMMouseLeave(TMessage& Message) {
  TCustomMaskEdit::CMMouseLeave(Message);
  FMouseInControl = false;
  if (GetEnabled()) DrawBorders();
}
