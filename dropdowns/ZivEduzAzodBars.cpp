/*
 * Implements the header and footer bars of a drop-down, with the buttons that sit on them. A bar
 * is given its drop-down first; it then copies the matching header or footer appearance, and
 * Initialize builds a button for each item in the drop-down's collection. Without a drop-down, no
 * buttons are built and no click is reported. A button keeps its own hover, pressed and down
 * state, while its click reaches the bar, which raises the drop-down's header or footer event with
 * the item index. The footer adds a corner grip through which the parent window can be resized.
 */
#include "dropdowns/ZivEduzAzodBars.h"

#include "render/RazHTMLE.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/ImgList.h"

// ---- TDbgList ---------------------------------------------------------------------

void* TDbgList::GetItemsEx(Integer Index) const {
  // The first index refused is the count itself: with three items, 2 is read and 3 throws.
  if (Index >= GetCount()) throw Exception(L"Index out of bounds in list read access");
  return GetItems(Index);
}

void TDbgList::SetItemsEx(Integer Index, void* Value) {
  if (Index >= GetCount()) throw Exception(L"Index out of bounds in list write access");
  SetItems(Index, Value);
}

// Copies the pointers, not the objects behind them. ListA must be a different list, because Clear
// runs first and a list assigned to itself would end up empty.
void TDbgList::AssignList(TList* ListA) {
  Clear();
  for (Integer i = 0; i < ListA->GetCount(); ++i) Add(ListA->GetItems(i));
}

// ---- TZuvButton -----------------------------------------------------------------

TZuvButton::TZuvButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  SetParentFont(true);
  GetFont()->SetName(L"Tahoma");
  SetShowHint(false);
  SetDoubleBuffered(true);
  // The timer is owned by the button and starts disabled; CMMouseEnter switches it on, and it then
  // polls the cursor while the button is hot.
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1);
  FTimer->OnTimer = [this](TObject* s) { TimerProc(s); };
}

TZuvButton::~TZuvButton() { DestroyingWindowed(); }

void TZuvButton::SetImages(TCustomImageList* Value) {
  if (ZivEduzAzod::SetReference(this, FImages, Value)) Invalidate();
}

void TZuvButton::Notification(TComponent* AComponent, TOperation Operation) {
  // When the image list is being destroyed, the pointer has to be dropped, or DrawButton would
  // later draw from a freed object.
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TZuvButton::Loaded() {
  TCustomControl::Loaded();
  // SetDown records its value while the component is loading. It is applied again here, once the
  // other properties it depends on, such as the group index and style, have been read.
  if (FHasDownLoaded && FDownLoaded != FDown) SetDown(FDownLoaded);
}

// Sizes the button from its caption in the appearance font, so the appearance, caption and images
// must be set beforehand; without an appearance the size stays as it was. A caption measuring 40
// by 13 with no image gives a button 48 wide and 17 high.
void TZuvButton::SetAutoSizeEx() {
  if (!FAppearance) return;
  GetCanvas()->GetFont()->Assign(FAppearance->GetFont());
  TPoint sz = ZivEduzAzod::GetTextSize(GetCanvas(), GetCaption());
  Integer w = sz.X, h = sz.Y;
  if (FImages && FImageIndex >= 0) {
    w = std::max(w, FImages->GetWidth());
    h = std::max(h, FImages->GetHeight());
  }
  SetHeight(h + 4);
  SetWidth(w + 8);
}

void TZuvButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  // CreateButtons sets this pointer for footer buttons but not for header buttons, so a header
  // button never closes the drop-down here. Accepting results pass false to HideDropDown,
  // cancelling ones pass true, and other results leave it open.
  if (FZivEduzAzod) {
    switch (FModalResult) {
      case mrOk: case mrYes: case mrAll: case mrYesToAll:
        FZivEduzAzod->HideDropDown(false);
        break;
      case mrCancel: case mrAbort: case mrIgnore: case mrNo: case mrNoToAll:
        FZivEduzAzod->HideDropDown(true);
        break;
      default:
        break;
    }
  }
  // The inherited call comes after HideDropDown, so whatever it triggers runs when the drop-down
  // has already been told to hide. It is left out while KeyDown holds FKeyboardClick at true.
  if (!FKeyboardClick) TCustomControl::Click();
}

void TZuvButton::SetDown(bool Value) {
  if (IsLoading()) {
    FDownLoaded = Value;
    FHasDownLoaded = true;
  }
  // A plain button outside a group cannot stay down, so a request to press it becomes a request to
  // release it.
  if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
  // Check style buttons toggle on their own: they return before the group rules and send no
  // broadcast.
  if (FStyle == tasCheck) {
    FDown = Value;
    FState = Value ? absDown : absUp;
    Repaint();
    return;
  }
  // In a group that does not allow all buttons up, the button that is down refuses to be released
  // directly. It goes up when another member of its group is pressed.
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    if (FState == absUp) Invalidate();
    FState = absExclusive;
    if (FParent) {
      // FDown must already be true when this is sent, since siblings read it from the sender to
      // decide whether to pop up. If A and B share group 3 and A is down, pressing B makes A
      // handle the message, see both down, and release itself.
      TMessage m(CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this));
      FParent->Broadcast(m);
    }
  } else {
    FState = absUp;
    Repaint();
  }
}

void TZuvButton::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED) {
    auto* sender = reinterpret_cast<TZuvButton*>(Message.LParam);
    // The broadcast also reaches the button that sent it, so the sender is excluded; otherwise it
    // would release itself at once.
    if (Integer(Message.WParam) == FGroupIndex && sender && sender != this) {
      if (sender->FDown && FDown) {
        FDown = false;
        FState = absUp;
        Invalidate();
      }
      // Copied even when nothing pops up, so that the whole group follows the setting of the
      // button pressed last.
      FAllowAllUp = sender->FAllowAllUp;
    }
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TZuvButton::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  if (IsDesigning()) return;
  FMouseInside = true;
  if (GetEnabled()) Invalidate();
  FTimer->SetEnabled(true);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TZuvButton::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (IsDesigning()) return;
  FTimer->SetEnabled(false);
  FMouseInside = false;
  if (GetEnabled()) Invalidate();
  if (OnMouseLeave) OnMouseLeave(this);
}

// Clears the hot look once the cursor is outside the client area, even if no leave message has
// arrived, and then stops polling. OnMouseLeave is not raised on this path.
void TZuvButton::TimerProc(TObject*) {
  POINT p{};
  ::GetCursorPos(&p);
  TPoint c = ScreenToClient(TPoint(p));
  TRect r = GetClientRect();
  if (!PtInRect(r.ptr(), POINT(c))) {
    FTimer->SetEnabled(false);
    FMouseInside = false;
    if (GetEnabled()) Invalidate();
  }
}

// Compares the control really under the cursor with FMouseInside and, if they disagree, runs the
// enter or leave handler directly. Passing true to FindDragTarget lets disabled controls count as
// well.
void TZuvButton::TestPointer() {
  POINT p{};
  ::GetCursorPos(&p);
  bool over = FindDragTarget(TPoint(p), true) == this;
  if (over && !FMouseInside) {
    TMessage m(CM_MOUSEENTER, 0, 0);
    CMMouseEnter(m);
  } else if (!over && FMouseInside) {
    TMessage m(CM_MOUSELEAVE, 0, 0);
    CMMouseLeave(m);
  }
}

void TZuvButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (IsDesigning() || Button != mbLeft || !GetEnabled()) return;
  FMouseDownInside = true;
  FDragging = true;
  if (!FDown) {
    FState = absDown;
    Invalidate();
  }
  if (FStyle == tasCheck) {
    FState = absDown;
    Repaint();
  }
}

void TZuvButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (IsDesigning()) return;
  // During a drag the pressed look follows the pointer: down inside, up outside. A button that is
  // already down keeps its down state wherever the pointer goes.
  if (FDragging) {
    bool inside = X >= 0 && X < GetClientWidth() && Y >= 0 && Y <= GetClientHeight();
    TZuvButtonState st = FDown ? absExclusive : (inside ? absDown : absUp);
    if (FStyle == tasCheck && FDown) st = absDown;
    if (st != FState) {
      FState = st;
      Invalidate();
    }
  } else if (!FMouseInside) {
    TestPointer();
  }
}

void TZuvButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (IsDesigning()) return;
  FMouseDownInside = false;
  Invalidate();
  if (FDragging) {
    FDragging = false;
    bool inside = X >= 0 && X < GetClientWidth() && Y >= 0 && Y <= GetClientHeight();
    if (FGroupIndex != 0) {
      if (inside) {
        // SetDown may refuse the change, for instance when the only button down in its group is
        // clicked again, so FDown is read afresh on the next line.
        SetDown(!FDown);
        if (FDown) Invalidate();
      } else if (FDown) {
        FState = absExclusive;
        Invalidate();
      }
    } else {
      FState = absUp;
      // Hover is reset here and worked out again by TestPointer at the end. If the pointer is
      // still over the button, the enter handler runs again, including OnMouseEnter.
      FMouseInside = false;
      if (FStyle == tasCheck) {
        SetDown(!FDown);
        FState = absUp;
      }
      if (inside) Invalidate();
    }
  }
  TestPointer();
}

void TZuvButton::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN || Key == VK_SPACE) {
    if (!FDown) {
      FState = absDown;
      Invalidate();
    }
    if (FStyle == tasCheck) Repaint();
    // The flag covers just this Click call, so clicks from the mouse or an accelerator still reach
    // the inherited Click.
    auto keyboard = SetForScope(FKeyboardClick, true);
    Click();
  }
  TCustomControl::KeyDown(Key, Shift);
}

void TZuvButton::CMDialogChar(TWMChar& Message) {
  if (GetEnabled() && IsAccel(Word(Message.CharCode()), GetCaption())) {
    Click();
    // A nonzero result marks the accelerator as handled, and the early return keeps the inherited
    // handler from seeing it.
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TZuvButton::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TZuvButton::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  Message.Result = 1;
  DefaultHandler(Message);
}

// Paints the parent's surface into the button's own DC, so that the area behind the button matches
// its surroundings. Does nothing until the parent has a window handle.
void TZuvButton::PaintParentLook(HDC DC) {
  if (!FParent || !FParent->HandleAllocated()) return;
  TRect r = GetClientRect();
  HRGN clip = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  SelectClipRgn(DC, clip);
  // SelectClipRgn works on a copy of the region, so the handle can be deleted straight away.
  DeleteObject(clip);
  int saved = SaveDC(DC);
  POINT org{};
  GetWindowOrgEx(DC, &org);
  // Moves the origin so that parent coordinates land in the button's DC. For a button at Left 30,
  // the parent's x of 30 falls on the button's x of 0.
  SetWindowOrgEx(DC, org.x + GetLeft(), org.y + GetTop(), nullptr);
  FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  FParent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  FParent->PaintControls(DC, nullptr);
  RestoreDC(DC, saved);
  // The DC was saved after the clip was selected, so RestoreDC brings the clip back and it must be
  // removed separately.
  SelectClipRgn(DC, nullptr);
}

void TZuvButton::Paint() {
  // Settles FState before drawing: a button enabled again leaves the disabled state for whichever
  // state FDown and its group call for. Disabling it in the middle of a drag ends the drag.
  if (GetEnabled() && FState == absDisabled) FState = (FDown && FGroupIndex != 0) ? absExclusive : absUp;
  if (!GetEnabled()) {
    FState = absDisabled;
    FDragging = false;
  }
  if (FStyle == tasCheck && FDown) FState = absDown;
  PaintParentLook(GetCanvas()->GetHandle());
  // PaintParentLook used the DC behind the canvas's back, so the canvas has to select its pen,
  // brush and font again before it draws.
  GetCanvas()->Refresh();
  DrawButton(GetCanvas());
}

void TZuvButton::DrawButton(TCanvas* ACanvas) {
  if (!FAppearance) return;
  TZuvButtonAppearance* a = FAppearance;
  TColor from, to, border;
  // The order sets the priority: disabled, pressed under the pointer, down, hot or focused, then
  // normal. The colours come from these flags and not from FState.
  if (!GetEnabled()) {
    from = a->GetColorDisabled(), to = a->GetColorDisabledTo(), border = a->GetBorderColorDisabled();
  } else if (FMouseDownInside && FMouseInside) {
    from = to = a->GetColorDown(), border = a->GetBorderColorDown();
  } else if (FDown) {
    from = to = a->GetColorChecked(), border = a->GetBorderColorChecked();
  } else if (FMouseInside || Focused()) {
    from = to = a->GetColorHot(), border = a->GetBorderColorHot();
  } else {
    from = a->GetColor(), to = a->GetColorTo(), border = a->GetBorderColor();
  }
  TRect r = GetClientRect();
  ZivEduzAzod::DrawGradientBackGround(ACanvas, r, from, to, border, 1, a->GetGradient());
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->GetFont()->Assign(a->GetFont());
  ZivEduzAzod::DrawButtonContent(ACanvas, r, GetCaption(), FImages, FImageIndex);
}

// ---- Bars -------------------------------------------------------------------------

TZuvBar::TZuvBar(TComponent* AOwner, TBarAppearance* Appearance)
    : TCustomControl(AOwner), FAppearance(Appearance), FButtonList(std::make_unique<TDbgList>()) {
  SetBorderWidth(0);
  SetDoubleBuffered(true);
  FControlStyle = TControlStyle{csAcceptsControls, csClickEvents, csDoubleClicks};
  // The bar holds its own appearance object, separate from the one on the drop-down. Changes to it
  // reach the control's visibility and height through this handler.
  FAppearance->OnChange = [this](TObject* s) { AppearanceChanged(s); };
}

TZuvBar::~TZuvBar() {
  DestroyButtons();
  DestroyingWindowed();
}

void TZuvBar::SetImages(TCustomImageList* Value) {
  if (ZivEduzAzod::SetReference(this, FImages, Value)) Invalidate();
}

void TZuvBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TZuvBar::AppearanceChanged(TObject*) {
  SetVisible(FAppearance->GetVisible());
  SetHeight(FAppearance->GetHeight());
}

void TZuvBar::SetZivEduzAzod(TZuvCustomDropDown* dd) {
  // Must be stored before SourceAppearance is called, since that method finds the header or footer
  // through this field. With a null drop-down there is no source to copy, hence the early return.
  FZivEduzAzod = dd;
  if (!dd) {
    SetImages(nullptr);
    return;
  }
  SetImages(dd->GetImages());
  FAppearance->Assign(SourceAppearance());
}

void TZuvBar::Initialize() {
  if (FZivEduzAzod) CreateButtons();
}

TDropDownButtons* TZuvBar::GetButtons() const {
  TBarAppearance* src = SourceAppearance();
  return src ? src->GetBarButtons() : nullptr;
}

// The list stores bare pointers and does not free its items, so each button is deleted here and
// the list then cleared to leave no dangling entries.
void TZuvBar::DestroyButtons() {
  for (Integer i = FButtonList->GetCount() - 1; i >= 0; --i)
    delete static_cast<TZuvButton*>(FButtonList->GetItemsEx(i));
  FButtonList->Clear();
}

// Rebuilds every button from the drop-down's collection, discarding the old ones. If the drop-down
// or the collection is absent, the existing buttons are left alone.
void TZuvBar::CreateButtons() {
  TDropDownButtons* items = GetButtons();
  if (!FZivEduzAzod || !items) return;
  DestroyButtons();
  const Integer maxH = GetMaxButtonHeight();
  for (Integer i = 0; i < items->GetCount(); ++i) {
    auto* item = static_cast<THeaderButton*>(items->GetItem(i));
    auto* b = new TZuvButton(this);
    b->SetParent(this);
    b->SetAppearance(FZivEduzAzod->GetButtonAppearance());
    b->SetCaption(item->GetCaption());
    b->SetImages(FImages);
    b->SetImageIndex(item->GetImageIndex());
    b->SetEnabled(item->GetEnabled());
    if (auto* fb = dynamic_cast<TFooterButton*>(item)) {
      b->SetZivEduzAzod(FZivEduzAzod);
      b->SetModalResult(fb->GetModalResult());
    }
    // Measuring needs the appearance, caption and images set above. A positive item width or
    // height then replaces the measured one, and the height limit is applied last so that it also
    // holds for explicit heights.
    b->SetAutoSizeEx();
    if (item->GetWidth() > 0) b->SetWidth(item->GetWidth());
    if (item->GetHeight() > 0) b->SetHeight(item->GetHeight());
    if (b->GetHeight() > maxH) b->SetHeight(maxH);
    // The tag carries the item's index in the collection, which OnButtonClick passes to the event.
    b->SetTag(i);
    b->OnClick = [this](TObject* s) { OnButtonClick(s); };
    FButtonList->Add(b);
  }
  ArrangeButtons();
}

// Refreshes the existing buttons in place, matching them to items by index. It neither adds,
// removes nor resizes buttons; a change in the number of items needs CreateButtons.
void TZuvBar::UpdateButtons() {
  TDropDownButtons* items = GetButtons();
  if (!FZivEduzAzod || !items) return;
  for (Integer i = 0; i < FButtonList->GetCount(); ++i) {
    auto* b = static_cast<TZuvButton*>(FButtonList->GetItemsEx(i));
    b->SetAppearance(FZivEduzAzod->GetButtonAppearance());
    b->SetImages(FImages);
    if (i < items->GetCount()) {
      auto* item = static_cast<THeaderButton*>(items->GetItem(i));
      b->SetCaption(item->GetCaption());
      b->SetImageIndex(item->GetImageIndex());
      b->SetEnabled(item->GetEnabled());
    }
  }
  ArrangeButtons();
}

// Keeps a small margin around the buttons and, in a footer with a grip, 12 more pixels free on the
// right. A footer client area of 200 by 24 with a grip gives left 2, top 2, right 186, bottom 22.
TRect TZuvBar::GetButtonsRect() {
  TRect c = GetClientRect();
  if (!IsFooter()) return TRect(c.Left + 2, c.Top + 2, c.Right - 2, c.Bottom - 3);
  const Integer g = HasSizeGrip() ? 12 : 0;
  return TRect(c.Left + 2, c.Top + 2, c.Right - 2 - g, c.Bottom - 2);
}

// With right-aligned buttons, the last one is the leftmost, so the result is the strip still free
// to the left of them, less a gap of 2. Paint uses its right edge to limit the caption. An empty
// list gives a rectangle of -1 values.
TRect TZuvBar::GetButtonsCoveredRect() {
  if (FButtonList->GetCount() == 0) return TRect(-1, -1, -1, -1);
  TRect r = GetButtonsRect();
  auto* last = static_cast<TZuvButton*>(FButtonList->GetItemsEx(FButtonList->GetCount() - 1));
  r.Right = last->GetLeft() - 2;
  return r;
}

void TZuvBar::ArrangeButtons() {
  if (FButtonList->GetCount() == 0) return;
  TRect r = GetButtonsRect();
  // Right-aligned buttons are laid out from the right edge inwards, so the first item ends up
  // rightmost. With a right edge of 198 and widths 40 and 30, they start at 158 and 128.
  Integer x = FAppearance->GetButtonAlignment() == baRight ? r.Right : r.Left;
  for (Integer i = 0; i < FButtonList->GetCount(); ++i) {
    auto* b = static_cast<TZuvButton*>(FButtonList->GetItemsEx(i));
    Integer top = std::max<Integer>(r.Top, (r.Bottom - b->GetHeight()) / 2);
    Integer left;
    if (FAppearance->GetButtonAlignment() == baRight) {
      left = x - b->GetWidth();
      x = left;
    } else {
      left = x;
      x += b->GetWidth();
    }
    b->SetBounds(left, top, b->GetWidth(), b->GetHeight());
  }
}

void TZuvBar::WMSize(TWMSize& Message) {
  TCustomControl::WMSize(Message);
  // Right-aligned positions depend on the client width, so they are recomputed on each resize.
  ArrangeButtons();
}

void TZuvBar::OnButtonClick(TObject* Sender) {
  auto* b = dynamic_cast<TZuvButton*>(Sender);
  if (!b || !FZivEduzAzod) return;
  const TDropDownButtonItemClick& ev =
      IsFooter() ? FZivEduzAzod->OnDropDownFooterButtonClick : FZivEduzAzod->OnDropDownHeaderButtonClick;
  if (ev) ev(FZivEduzAzod, Integer(b->GetTag()));
}

void TZuvBar::Paint() {
  TCanvas* c = GetCanvas();
  TRect cr = GetClientRect();
  // A handler takes over the whole bar: the border, image and caption below are skipped too.
  if (OnDrawBackGround) {
    OnDrawBackGround(this, c, cr);
    return;
  }
  TBarAppearance* a = FAppearance.get();
  const Integer L = cr.Left, T = cr.Top, R = cr.Right, B = cr.Bottom;
  if (a->GetColorTo() != clNone) {
    ZivEduzAzod::DrawGradient(c, a->GetColor(), a->GetColorTo(), 80, cr, a->GetGradientDirection() == gdHorizontal);
  } else if (a->GetColor() != clNone) {
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(a->GetColor());
    c->FillRect(cr);
  }
  const Integer bw = a->GetBorderWidth();
  if (a->GetBorderColor() != clNone && bw > 0) {
    c->GetPen()->SetWidth(bw);
    c->GetPen()->SetColor(a->GetBorderColor());
    // When the drop-down has a border of its own, the bar draws only the edge facing the content:
    // the bottom of a header, the top of a footer. Otherwise it draws all four sides.
    const bool allSides = !FZivEduzAzod || FZivEduzAzod->GetDropDownBorderWidth() <= 0 ||
                          FZivEduzAzod->GetDropDownBorderColor() == clNone;
    auto line = [c](Integer x1, Integer y1, Integer x2, Integer y2) {
      c->MoveTo(x1, y1);
      c->LineTo(x2, y2);
    };
    if (!IsFooter()) {
      line(L, B - 1, R, B - 1);
      if (allSides) {
        line(L, B - 1, L, T);
        line(L, T, R, T);
        line(R, T, R, B - 1);
      }
    } else {
      line(L, T, R, T);
      if (allSides) {
        line(L, T, L, B);
        line(L, B, R, B);
        line(R, B, R, T);
      }
    }
    c->GetPen()->SetWidth(1);
    c->GetBrush()->SetStyle(bsClear);
    c->GetPen()->SetColor(ZivEduzAzod::BlendColor(a->GetBorderColor(), clWhite, 20));
    if (!IsFooter())
      c->Rectangle(L, T, R, B - bw);
    else
      c->Rectangle(L, T + bw, R, B);
  }
  TRect x(L + bw, T + bw, R - bw, B - bw);
  if (a->GetImageIndex() >= 0 && FImages) {
    FImages->Draw(c, x.Left + 4, x.Top + (x.Height() - FImages->GetHeight()) / 2, a->GetImageIndex(), true);
    // Moves the text past the image with 4 pixels on either side. With a left edge of 1 and an
    // image 16 wide, the image is drawn at 5 and the text starts at 25.
    x.Left = x.Left + 4 + FImages->GetWidth() + 4;
  }
  UnicodeString text = a->GetCaption();
  if (OnGetText) OnGetText(this, text);
  if (!text.empty()) {
    if (FButtonList->GetCount() > 0) x.Right = GetButtonsCoveredRect().Right;
    c->GetFont()->Assign(a->GetFont());
    UnicodeString anchor, strip, focusAnchor, anchorHint, cid, cv, ct;
    int xs = 0, ys = 0, links = 0, mouseLink = 0;
    TRect hr, ctr;
    // Runs twice with the same arguments. The first pass only measures and fills ys; since x is
    // captured by reference, the second pass draws at the adjusted top. Text 14 high in a space of
    // 24 moves down by 5.
    auto render = [&](bool measure) {
      RazHTMLE::HTMLDrawEx(c, text, x, FImages, 0, 0, -1, 0, 1, false, measure, false, false, false, false, true, false,
                 UnicodeString(), 0.0, clBlue, clNone, clNone, TColor(0x808080), anchor, strip, focusAnchor,
                 anchorHint, xs, ys, links, mouseLink, hr, ctr, cid, cv, ct, nullptr, nullptr, GetHandle(),
                 bdLeftToRight);
    };
    render(true);
    if (ys < x.Height()) x.Top += (x.Height() - ys) / 2;
    render(false);
  }
}

TZuvHeader::TZuvHeader(TComponent* AOwner) : TZuvBar(AOwner, new THeaderAppearance(AOwner)) {
  FAppearance->OnButtonsChanged = [](TObject*) {};
}

TBarAppearance* TZuvHeader::SourceAppearance() const {
  return FZivEduzAzod ? static_cast<TBarAppearance*>(FZivEduzAzod->GetDropDownHeader()) : nullptr;
}

TZuvFooter::TZuvFooter(TComponent* AOwner) : TZuvBar(AOwner, new TFooterAppearance(AOwner)) {
  // Capturing the mouse keeps move and release messages coming to the footer when the pointer
  // leaves it with a button held.
  FControlStyle.Include(csCaptureMouse);
}

TBarAppearance* TZuvFooter::SourceAppearance() const {
  return FZivEduzAzod ? static_cast<TBarAppearance*>(FZivEduzAzod->GetDropDownFooter()) : nullptr;
}

bool TZuvFooter::HasSizeGrip() {
  return GetAppearance()->GetSizeGrip() && FZivEduzAzod && FZivEduzAzod->GetDropDownSizeable();
}

void TZuvFooter::Paint() {
  TZuvBar::Paint();
  if (OnDrawBackGround || !HasSizeGrip()) return;
  TCanvas* c = GetCanvas();
  TRect cr = GetClientRect();
  const Integer bw = FAppearance->GetBorderWidth();
  const Integer gl = cr.Right - bw - 16, gb = cr.Bottom;
  // Column and row pairs, with rows counted upwards from the bottom, form a triangle of six dots:
  // one in the left column, two in the middle and three in the right.
  static const Integer dots[6][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}};
  auto dot = [c, gl, gb](Integer a, Integer b, Integer shift, TColor color) {
    c->GetPen()->SetColor(color);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(color);
    const Integer x = gl + 4 + 4 * a + shift, y = gb - 5 - 4 * b + shift;
    c->FillRect(TRect(x, y, x + 2, y + 2));
  };
  const TColor light = ZivEduzAzod::BlendColor(clWhite, clWhite, 50);
  const TColor dark = ZivEduzAzod::BlendColor(FAppearance->GetBorderColor(), clWhite, 100);
  // The light dots go first, shifted one pixel right and down, so the dark ones drawn over them
  // leave a light rim that looks engraved.
  for (auto& d : dots) dot(d[0], d[1], 1, light);
  for (auto& d : dots) dot(d[0], d[1], 0, dark);
}

// For a footer 200 wide and 24 high, the zone is X above 188 and Y above 9. The parent check
// matters because MouseDown uses the parent's handle without testing it again.
bool TZuvFooter::InGripZone(Integer X, Integer Y) {
  return HasSizeGrip() && FParent && X > GetWidth() - 12 && Y > GetHeight() - 15;
}

void TZuvFooter::RestoreCursor() {
  if (Screen->GetCursor() != FSavedCursor) Screen->SetCursor(FSavedCursor);
}

void TZuvFooter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvBar::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && InGripZone(X, Y)) {
    // The footer captured the mouse on this press; it must let go so that the parent's sizing loop
    // can take the mouse over.
    ReleaseCapture();
    // The system's own sizing loop resizes the popup from its corner.
    ::SendMessageW(FParent->GetHandle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
  }
}

void TZuvFooter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TZuvBar::MouseMove(Shift, X, Y);
  if (InGripZone(X, Y))
    Screen->SetCursor(crSizeNWSE);
  else
    RestoreCursor();
}

void TZuvFooter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvBar::MouseUp(Button, Shift, X, Y);
  RestoreCursor();
}

void TZuvFooter::CMMouseEnter(TMessage& Message) {
  TZuvBar::CMMouseEnter(Message);
  // The sizing cursor is never saved, or RestoreCursor would bring it back after the pointer had
  // left the grip.
  if (Screen->GetCursor() != crSizeNWSE) FSavedCursor = Screen->GetCursor();
}

void TZuvFooter::CMMouseLeave(TMessage& Message) {
  TZuvBar::CMMouseLeave(Message);
  RestoreCursor();
}
