/*
 * Puts a push button at the right end of an edit control, adds a variant that shows a unit between
 * text and button, and a speed button that draws images. Releasing the left mouse button on the
 * inner speed button leads through TRazEditButton to the edit's BtnClick, which F4 reaches too;
 * the unit edit then opens a menu whose choice comes back as WM_COMMAND. Button width and unit
 * size together set where the text must end. The edit and its button holder clear their button
 * pointer before their window goes, and layout code tests for that.
 */
#include "editors/RAZEdit.h"

#include <vssym32.h>

#include "editors/EditDraw_p.h"
#include "vcl/Menus.h"

// ---- TZuvSpeedButton --------------------------------------------------------------

TRazEditButton* TZuvSpeedButton::Container() const { return dynamic_cast<TRazEditButton*>(GetOwner()); }

void TZuvSpeedButton::CMMouseEnter(TMessage& Message) {
  TSpeedButton::CMMouseEnter(Message);
  FHot = true;
  Invalidate();
}

void TZuvSpeedButton::CMMouseLeave(TMessage& Message) {
  TSpeedButton::CMMouseLeave(Message);
  FHot = false;
  Invalidate();
}

// Draws the background in one of three ways: the owner's colours when ButtonColor is set, else the
// themed part, else a classic edge when theming is off, there is no parent or the themed drawing
// fails. Pressed takes precedence over hot throughout. Glyph and caption go on top.
void TZuvSpeedButton::Paint() {
  TCanvas* c = GetCanvas();
  c->GetFont()->Assign(GetFont());
  TRect r(0, 0, FWidth, FHeight);
  const bool down = FState == bsDown || FState == bsExclusive;
  TRazEditButton* owner = Container();
  HDC dc = c->GetHandle();
  if (owner && owner->ButtonColor != clNone) {
    FZuvFlat = true;
    c->GetBrush()->SetColor(down ? owner->ButtonColorDown : FHot ? owner->ButtonColorHot : owner->ButtonColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
  } else {
    bool themed = FIsWinXP && FParent &&
                  EditDraw::DrawThemedPart(FParent->GetHandle(), dc, L"button", BP_PUSHBUTTON,
                                           down ? PBS_PRESSED : FHot ? PBS_HOT : PBS_NORMAL, r);
    if (!themed) {
      RECT rc = r;
      if (FZuvFlat) {
        DrawEdge(dc, &rc, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      } else {
        DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
        // DFCS_ADJUSTRECT has shrunk rc to the inside of the frame, so the caption is centred
        // within the border.
        r = rc;
      }
    }
  }
  const Integer offset = down ? 1 : 0;
  // The glyph bitmap holds FNumGlyphs pictures side by side: 32 pixels with 2 glyphs gives gw 16,
  // and on a button 20 wide x is 2, or 3 while pressed. The max keeps a count of 0 from dividing
  // by zero.
  Integer gw = FGlyph->GetWidth() / std::max(1, FNumGlyphs), gh = FGlyph->GetHeight();
  if (gw > 0 && gh > 0) {
    Integer x = gw < FWidth ? (FWidth - gw) / 2 : 0;
    Integer y = gh < FHeight ? (FHeight - gh) / 2 : 0;
    DrawGlyph(c, x + offset, y + offset, GetEnabled() ? FState : bsDisabled);
  }
  UnicodeString text = GetCaption();
  if (!text.empty()) {
    dc = c->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT tr = r;
    OffsetRect(&tr, offset, offset);
    DrawTextW(dc, text.c_str(), Integer(text.size()), &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---- TRazEditButton ------------------------------------------------------------------

TRazEditButton::TRazEditButton(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  CreateButton();
  SetBounds(0, 0, 20, 25);
}

TRazEditButton::~TRazEditButton() {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  // The speed button is owned by this component, so the pointer is only dropped, not deleted;
  // AdjustSize then returns early if a size message still arrives.
  FButton = nullptr;
  DestroyingWindowed();
}

void TRazEditButton::CreateButton() {
  FButton = new TZuvSpeedButton(this);
  FButton->OnClick = [this](TObject* s) { BtnClick(s); };
  // The action comes with the release of the mouse button.
  FButton->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
    BtnMouseDown(s, b, sh, x, y);
  };
  FButton->SetVisible(true);
  FButton->SetEnabled(true);
  FButton->SetCaption(UnicodeString());
  FButton->SetParent(this);
}

void TRazEditButton::SetFocusControl(TWinControl* v) {
  if (FFocusControl == v) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  // The free notification lets Notification clear the pointer when the control is destroyed first,
  // so BtnMouseDown does not focus a dead control.
  if (v) v->FreeNotification(this);
}

void TRazEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TRazEditButton::SetFlat(bool v) {
  FFlat = v;
  FButton->SetZuvFlat(v);
}

void TRazEditButton::AdjustSize(Integer& W, Integer& H) {
  // During loading the resize is skipped; Loaded makes up for it with the final size.
  if (!FButton || IsLoading()) return;
  FButton->SetBounds(0, 0, W, H);
}

void TRazEditButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  Integer w = AWidth, h = AHeight;
  AdjustSize(w, h);
  TWinControl::SetBounds(ALeft, ATop, w, h);
}

void TRazEditButton::WMSize(TWMSize& Message) {
  TWinControl::WMSize(Message);
  Integer w = FWidth, h = FHeight;
  AdjustSize(w, h);
}

void TRazEditButton::Loaded() {
  TWinControl::Loaded();
  Integer w = FWidth, h = FHeight;
  AdjustSize(w, h);
}

// Runs on the release of the button, as CreateButton wires it to OnMouseUp. OnClick comes first
// and the focus moves afterwards: to the focus control if it is a tab stop and can take it,
// otherwise to this control under the same conditions.
void TRazEditButton::BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button != mbLeft) return;
  if (Sender == FButton && OnClick) OnClick(this);
  if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() &&
      GetFocus() != FFocusControl->GetHandle()) {
    FFocusControl->SetFocus();
  } else if (FTabStop && GetFocus() != GetHandle() && CanFocus()) {
    SetFocus();
  }
}

// ---- TRazEditBtn ------------------------------------------------------------------------

TRazEditBtn::TRazEditBtn(TComponent* AOwner) : TButtonEdit(AOwner) {
  FButton = new TRazEditButton(this);
  FButton->SetBounds(0, 0, FButtonWidth, 18);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->SetFocusControl(this);
  FButton->OnClick = [this](TObject* s) { BtnClick(s); };
  SetText(L"0");
}

TRazEditBtn::~TRazEditBtn() {
  FButton = nullptr;
  DestroyingWindowed();
}

void TRazEditBtn::BtnClick(TObject* Sender) {
  if (OnClickBtn) OnClickBtn(Sender);
}

void TRazEditBtn::SetRightAlign(bool v) {
  if (FRightAlign == v) return;
  FRightAlign = v;
  // ES_RIGHT is applied in CreateParams, so an existing window has to be created again.
  RecreateIfAllocated();
}

void TRazEditBtn::SetButtonWidth(Integer v) {
  FButtonWidth = v;
  FButton->SetWidth(v);
  if (HandleAllocated()) LayoutEdge();
}

void TRazEditBtn::SetIsWinXP(bool v) {
  FIsWinXP = v;
  FButton->GetSpeedButton()->SetIsWinXP(v);
}

void TRazEditBtn::CreateParams(TCreateParams& Params) {
  TButtonEdit::CreateParams(Params);
  if (FRightAlign) Params.Style |= ES_RIGHT;
}

// Keeps the text clear of unit and button. With a client width of 100, a button of 20 and a unit
// of 20, the text ends at 100 - 45 - 3 = 52, while WMPaint starts the unit at 57. Without a unit
// the extra 3 pixels are dropped.
void TRazEditBtn::SetEditRect() {
  if (!HandleAllocated() || !FButton) return;
  Integer b = FBorderStyle == bsNone ? 3 : 1;
  TRect cr = GetClientRect();
  Integer right = cr.Width() - (FButton->GetWidth() + FUnitSize + 5) - (FUnitSize > 0 ? 3 : 0);
  SetFormatRect(b, b, right, cr.Height() + 1);
}

Integer TRazEditBtn::GetMinHeight() {
  Integer h, s;
  FontHeights(h, s);
  return h + s / 4;
}

void TRazEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  TButtonEdit::KeyDown(Key, Shift);
  // A negative key state means the key is down, so Alt+F4 stays free for closing the window. The
  // inherited handling runs first and can change Key to suppress the click.
  if (Key == VK_F4 && !Shift.Contains(ssCtrl) && KeyState(VK_LMENU) >= 0 && KeyState(VK_RMENU) >= 0)
    BtnClick(this);
}

void TRazEditBtn::WMChar(TWMChar& Message) {
  if (FEditorEnabled)
    TButtonEdit::WMChar(Message);
  else
    Message.Result = 0;
}

void TRazEditBtn::CMEnter(TMessage& Message) {
  // Entering with the mouse does not select all, so the click can place the caret.
  if (FAutoSelect && !FControlState.Contains(csLButtonDown)) SelectAll();
  TButtonEdit::CMEnter(Message);
}

// ---- TRazUnitEditBtn --------------------------------------------------------------------

TRazUnitEditBtn::TRazUnitEditBtn(TComponent* AOwner) : TRazEditBtn(AOwner) {
  FUnits = std::make_unique<TStringList>();
  FUnitSize = 20;
  // Set directly because no window exists yet; CreateParams reads it later.
  FRightAlign = true;
}

TRazUnitEditBtn::~TRazUnitEditBtn() = default;

UnicodeString TRazUnitEditBtn::GetTextAndUnit() { return GetText() + FUnitID; }

// Splits Value at the first listed unit that ends it; on failure nothing changes. Only the first
// occurrence of a unit is examined: for "5mm", "m" is found at 1 and 1 + 1 is not 3, so it is
// passed over, while "mm" fits and leaves "5".
bool TRazUnitEditBtn::SetTextAndUnit(const UnicodeString& Value) {
  for (Integer i = 0; i < FUnits->GetCount(); ++i) {
    UnicodeString u = FUnits->Get(i);
    size_t p = Value.find(u);
    if (u.empty() || p == UnicodeString::npos || p + u.size() != Value.size()) continue;
    SetText(Value.substr(0, p));
    SetUnitID(u);
    return true;
  }
  return false;
}

void TRazUnitEditBtn::LoadTextAndUnit(const UnicodeString& Value) {
  if (SetTextAndUnit(Value)) return;
  // The old unit must go, or GetTextAndUnit would append it to a text that never had it.
  SetUnitID(UnicodeString());
  SetText(Value);
}

// Does not raise OnUnitChanged, so loading a value stays silent; only a menu choice in WMCommand
// reports a change.
void TRazUnitEditBtn::SetUnitID(const UnicodeString& v) {
  FUnitID = v;
  Invalidate();
}

void TRazUnitEditBtn::SetUnits(TStrings* v) {
  if (v) FUnits->Assign(v);
}

void TRazUnitEditBtn::SetUnitSize(Integer v) {
  FUnitSize = v;
  SetEditRect();
  Invalidate();
}

void TRazUnitEditBtn::BtnClick(TObject*) {
  TRazEditBtn::BtnClick(this);
  if (!HandleAllocated()) return;
  HMENU menu = CreatePopupMenu();
  // Command ids start at 1 because 0 stands for no choice; WMCommand subtracts the 1 again.
  for (Integer i = 0; i < FUnits->GetCount(); ++i)
    AppendMenuW(menu, MF_STRING, UINT_PTR(i + 1), FUnits->Get(i).c_str());
  TRect cr = GetClientRect();
  TPoint p = ClientToScreen(TPoint(cr.Width() - 15, cr.Height()));
  UINT cmd = TrackPopupMenuFunc ? TrackPopupMenuFunc(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, p.X, p.Y, FHandle) : 0;
  DestroyMenu(menu);
  // The choice arrives as the menu's command message, after the menu closed.
  if (cmd) PostMessageW(FHandle, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
}

void TRazUnitEditBtn::WMCommand(TWMCommand& Message) {
  // Messages from a control or with a notification code are not menu choices and go to the
  // inherited handler.
  if (Message.Ctl() || Message.NotifyCode() != 0) {
    TRazEditBtn::WMCommand(Message);
    return;
  }
  Integer n = Message.ItemID();
  // The message was posted, so the list may have become shorter since the menu was shown.
  if (n < 1 || n > FUnits->GetCount()) return;
  UnicodeString old = FUnitID;
  SetUnitID(FUnits->Get(n - 1));
  if (FUnitID != old && OnUnitChanged) OnUnitChanged(this, FUnitID);
}

// The edit paints first, then the unit is drawn in the strip that SetEditRect keeps free of text.
// A DC fetched here is released here; one that came with the message is left to its sender.
void TRazUnitEditBtn::WMPaint(TWMPaint& Message) {
  TRazEditBtn::WMPaint(Message);
  if (FUnitID.empty() || !FButton) return;
  HDC dc = Message.DC() ? Message.DC() : GetDC(FHandle);
  TRect cr = GetClientRect();
  RECT r;
  r.left = cr.Width() - (FButton->GetWidth() + FUnitSize + 3);
  r.right = r.left + FUnitSize;
  r.top = 2;
  r.bottom = cr.Height();
  HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, COLORREF(ColorToRGB(GetFont()->GetColor())));
  DrawTextW(dc, FUnitID.c_str(), Integer(FUnitID.size()), &r, DT_EDITCONTROL);
  SelectObject(dc, old);
  if (!Message.DC()) ReleaseDC(FHandle, dc);
}

// ---- TRazSpeedButton --------------------------------------------------------------------

TRazSpeedButton::TRazSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  FPicture = std::make_unique<TPicture>();
}

TRazSpeedButton::~TRazSpeedButton() = default;

void TRazSpeedButton::SetPicture(TPicture* v) {
  FPicture->Assign(v);
  Invalidate();
}

void TRazSpeedButton::SetImageIndex(Integer v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  Invalidate();
}

void TRazSpeedButton::SetImages(TCustomImageList* v) {
  if (FImages == v) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = v;
  if (v) v->FreeNotification(this);
}

void TRazSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TSpeedButton::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TRazSpeedButton::Paint() {
  TSpeedButton::Paint();
  TCanvas* c = GetCanvas();
  // Any index is accepted by SetImageIndex; one outside the list, such as -1, simply draws no
  // image.
  if (FImages && FImageIndex >= 0 && FImageIndex < FImages->GetCount())
    FImages->Draw(c, (FWidth - FImages->GetWidth()) / 2, (FHeight - FImages->GetHeight()) / 2, FImageIndex, true);
  TGraphic* g = FPicture->GetGraphic();
  if (g && !g->Empty()) {
    // A picture larger than the button is cropped evenly: 32 wide on a width of 20 starts at -6.
    Integer x = (FWidth - g->GetWidth()) / 2, y = (FHeight - g->GetHeight()) / 2;
    c->Draw(x, y, g);
  }
}
