// The drop-down edit: construction, the popup's life cycle, keys, mouse,
// focus, layout and copying. Typed input, painting, styles and the label
// have files of their own (ZivEduzAzodInput, ZivEduzAzodPaint,
// ZivEduzAzodStyle, ZivEduzAzodLabel).
#include "dropdowns/ZivEduzAzod.h"

#include "dropdowns/ZivEduzAzodBars.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/ImgList.h"
#include "editors/VuzEzod.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace {
// The popup stays closed for this long after it lost the activation, so the
// click that closed it does not open it again.
constexpr DWORD kReopenGuardMs = 250;

// A negative key state has its top bit set, which means the key is down.
bool AltHeld() { return KeyState(VK_MENU) < 0; }
bool CtrlHeld() { return KeyState(VK_CONTROL) < 0; }
}  // namespace

// ---- Popup window -------------------------------------------------------------

TDropDownForm::TDropDownForm(TComponent* AOwner) : TForm(AOwner) {}

// OnHide goes first, because taking the window down could otherwise call back into the drop-down
// that is letting go of this form.
TDropDownForm::~TDropDownForm() {
  OnHide = nullptr;
  DestroyingWindowed();
}

// Gives the top-level window around the owner, which WMActivate needs for its caption. An owner
// that is not a windowed control has none, and the caller then skips the message.
HWND TDropDownForm::GetParentWnd() {
  auto* owner = dynamic_cast<TWinControl*>(GetOwner());
  if (!owner) return nullptr;
  return GetAncestor(owner->GetHandle(), GA_ROOT);
}

void TDropDownForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.ExStyle |= WS_EX_TOPMOST;
  // With the drop-down's form as its owner window, the popup stays above that form and is
  // destroyed along with it.
  if (FZivEduzAzod)
    if (TCustomForm* f = GetParentForm(FZivEduzAzod, true)) Params.WndParent = f->GetHandle();
}

void TDropDownForm::AdjustClientRect(TRect& Rect) {
  TForm::AdjustClientRect(Rect);
  if (!FZivEduzAzod) return;
  // Aligned children, the bars and the hosted control, are kept off the border. A width of 2 turns
  // a 200 by 100 area into 2, 2, 198, 98; a negative width counts as 0, so the area cannot grow
  // past the window.
  const Integer bw = std::max(0, FZivEduzAzod->GetDropDownBorderWidth());
  Rect = TRect(Rect.Left + bw, Rect.Top + bw, Rect.Right - bw, Rect.Bottom - bw);
}

void TDropDownForm::DrawBackGround(TCanvas* ACanvas) {
  if (!FZivEduzAzod || !ACanvas) return;
  TZuvCustomDropDown* dd = FZivEduzAzod;
  const Integer bw = dd->GetDropDownBorderWidth();
  TRect cr = GetClientRect();
  TRect r(cr.Left + bw, cr.Top + bw, cr.Right - bw, cr.Bottom - bw);
  // Two colours give a gradient and the first alone a solid fill. Without the first colour nothing
  // is filled, even if the second is set.
  if (dd->GetDropDownColor() != clNone && dd->GetDropDownColorTo() != clNone) {
    ZivEduzAzod::DrawGradient(ACanvas, dd->GetDropDownColor(), dd->GetDropDownColorTo(), 80, r,
                              dd->GetDropDownGradient() == gdHorizontal);
  } else if (dd->GetDropDownColor() != clNone) {
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(dd->GetDropDownColor());
    ACanvas->FillRect(r);
  }
  if (bw > 0) {
    // A wide pen draws to both sides of its path, so the path starts half a width in: a border of
    // 3 starts at 1 and covers pixels 0 to 2.
    ACanvas->GetPen()->SetWidth(bw);
    ACanvas->GetPen()->SetColor(dd->GetDropDownBorderColor());
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->Rectangle(cr.Left + bw / 2, cr.Top + bw / 2, cr.Right, cr.Bottom);
  }
}

void TDropDownForm::Paint() {
  TForm::Paint();
  DrawBackGround(GetCanvas());
}

void TDropDownForm::WMSize(TWMSize& Message) {
  TForm::WMSize(Message);
  // The gradient and the border depend on the whole client area, so a new size needs them drawn
  // again and not just the strip that was uncovered.
  if (HandleAllocated() && IsWindowVisible(FHandle)) DrawBackGround(GetCanvas());
}

void TDropDownForm::InitializeAndUpdate() {
  if (!FZivEduzAzod) return;
  TZuvCustomDropDown* dd = FZivEduzAzod;
  // Brings one bar in line with its settings. A bar is made the first time its settings ask for it
  // and is afterwards shown or hidden, not deleted, so repeated calls from DoShowDropDown and from
  // the appearance events do not pile up bars.
  auto prepare = [this, dd](TZuvBar*& bar, TBarAppearance* settings, bool footer) {
    if (bar) {
      bar->SetZivEduzAzod(dd);
      bar->Initialize();
      bar->SetVisible(settings->GetVisible());
    } else if (settings->GetVisible()) {
      // The form is both owner and parent, so the bar goes when the form goes.
      bar = footer ? static_cast<TZuvBar*>(new TZuvFooter(this)) : static_cast<TZuvBar*>(new TZuvHeader(this));
      bar->SetParent(this);
      bar->SetHeight(settings->GetHeight());
      bar->SetZivEduzAzod(dd);
      bar->Initialize();
      bar->SetAlign(footer ? alBottom : alTop);
    }
    if (bar) {
      // The events are copied on every run, so a handler assigned after the bar was made takes
      // effect at the next opening.
      bar->OnDrawBackGround = footer ? dd->OnDrawFooter : dd->OnDrawHeader;
      bar->OnGetText = footer ? dd->OnGetFooterText : dd->OnGetHeaderText;
    }
  };
  // A TZuvHeader pointer cannot be passed as a reference to a TZuvBar pointer, so a local goes in
  // and the result, perhaps a new bar, is stored back.
  TZuvBar* header = FHeader;
  prepare(header, dd->GetDropDownHeader(), false);
  FHeader = static_cast<TZuvHeader*>(header);
  TZuvBar* footer = FFooter;
  prepare(footer, dd->GetDropDownFooter(), true);
  FFooter = static_cast<TZuvFooter*>(footer);
}

void TDropDownForm::Dispatch(TMessage& Message) {
  // Windows handles the sizing first and OnSizing is told afterwards. The message ends here and
  // does not reach TForm's dispatching.
  if (Message.Msg == WM_SIZING) {
    DefaultHandler(Message);
    if (OnSizing) OnSizing(this);
    return;
  }
  TForm::Dispatch(Message);
}

void TDropDownForm::WMActivate(TWMActivate& Message) {
  TForm::WMActivate(Message);
  if (FBlockActivate) return;
  if (Message.Active() != WA_INACTIVE) {
    // The form that holds the drop-down keeps its active caption.
    if (HWND p = GetParentWnd()) ::SendMessageW(p, WM_NCACTIVATE, 1, 0);
    return;
  }
  // A popup that is not visible has nothing to close, and its deactivation time is left untouched.
  if (!GetVisible()) return;
  // Cleared on every path, so a popup that stayed open can open again.
  auto deactivating = SetForScope(FDeActivating, true);
  // MouseButtonDown compares against this time. It is stamped before the popup closes, so it is in
  // place when the click that took the activation reaches the button.
  FDeActivateTime = TickCount();
  // A window the popup owns (a dialog opened from the hosted control)
  // keeps it open.
  bool owned = false;
  // Climbs from the newly active window through its parents and owners. For a dialog opened from
  // the popup the first step already meets FHandle; for an unrelated window the climb ends at null
  // and the popup closes.
  for (HWND w = Message.ActiveWindow() ? ::GetParent(Message.ActiveWindow()) : nullptr; w; w = ::GetParent(w))
    if (w == FHandle) {
      owned = true;
      break;
    }
  if (owned) return;
  if (FZivEduzAzod)
    FZivEduzAzod->DoHideDropDown(FCancelOnDeActivate);
  else
    Hide();
}

void TDropDownForm::WMNCHitTest(TWMNCHitTest& Message) {
  if (!FSizeable) return;  // the popup's own surface takes no mouse input
  TPoint p = ScreenToClient(TPoint(Message.XPos(), Message.YPos()));
  // The last 10 pixels in both directions act as a sizing grip. In a 200 by 100 popup the point
  // 195, 95 counts as the bottom right corner, and Windows then does the resizing; 195, 50 does
  // not.
  if (p.X > GetWidth() - 10 && p.Y > GetHeight() - 10) Message.Result = HTBOTTOMRIGHT;
}

// Without this answer the arrows, Tab, Enter and Esc could be taken for dialog navigation before
// the popup sees them.
void TDropDownForm::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

// ---- The drop-down: construction ---------------------------------------------------

struct TZuvCustomDropDown::TStyleBridge : public IWYNStyle, public IWYNTones {
  explicit TStyleBridge(TZuvCustomDropDown* Owner) : FOwner(Owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return FOwner->QueryStyleInterface(riid, ppv);
  }
  // There is no counting: the bridge belongs to the control through FStyleBridge and dies with it.
  // A caller must therefore drop the interface before the control goes, since holding a reference
  // keeps nothing alive.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(-1); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(-1); }
  void STDMETHODCALLTYPE SetComponentStyle(TWYNStyle AStyle) override { FOwner->SetComponentStyle(AStyle); }
  void STDMETHODCALLTYPE SetColorTones(const TColorTones& ATones) override { FOwner->SetColorTones(ATones); }
  TZuvCustomDropDown* FOwner;
};

HRESULT TZuvCustomDropDown::QueryStyleInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // The bridge inherits IUnknown twice, once through each interface. IUnknown is always answered
  // with the IWYNStyle side, because COM expects one and the same identity pointer for an object.
  if (IsEqualGUID(riid, ZuvStyleIF::IID_IWYNStyle) || IsEqualGUID(riid, IID_IUnknown)) {
    *ppv = static_cast<IWYNStyle*>(FStyleBridge.get());
    return S_OK;
  }
  if (IsEqualGUID(riid, ZuvStyleIF::IID_IWYNTones)) {
    *ppv = static_cast<IWYNTones*>(FStyleBridge.get());
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

TZuvCustomDropDown::TZuvCustomDropDown(TComponent* AOwner)
    : TCustomMaskEdit(AOwner),
      FDropDownHeader(std::make_unique<THeaderAppearance>(this)),
      FDropDownFooter(std::make_unique<TFooterAppearance>(this)),
      FButtonAppearance(std::make_unique<TZuvButtonAppearance>()),
      FLabel(this),
      FStyleBridge(std::make_unique<TStyleBridge>(this)) {
  SetBounds(GetLeft(), GetTop(), 200, 21);
  FButtonWidth = 17;
  // At design time there is no popup, so FDropDownForm can be null for the control's whole life.
  // The methods that use it test it first.
  if (!IsDesigning()) CreateDropDownForm();
  CreateDropDownButton();
  // Keeps the VCL from copying the component's name into the text when the control is named.
  FControlStyle.Exclude(csSetCaption);
  SetReadOnly(false);
  FDropPosition = dpAuto;
  SetText(UnicodeString());
  FOldText.clear();
  // -1 means that no size has been kept from an earlier closing, so DoShowDropDown uses the
  // computed one.
  FUserDropWidth = FUserDropHeight = -1;
  FDropDownHeader->OnChange = [this](TObject* s) { OnHeaderAppearanceChanged(s); };
  FDropDownHeader->OnButtonsChanged = [this](TObject* s) { OnHeaderAppearanceChanged(s); };
  FDropDownFooter->OnChange = [this](TObject* s) { OnFooterAppearanceChanged(s); };
  FDropDownFooter->OnButtonsChanged = [this](TObject* s) { OnFooterAppearanceChanged(s); };
  FDefaultHandling = true;
  FIsWinXP = Win32MajorVersion > 5 || (Win32MajorVersion == 5 && Win32MinorVersion > 0);
  FIsThemed = ZuvStyleIF::IsThemedApp();
  FShowBusy = false;
  FCanUndo = true;
  FAutoThousandSeparator = true;
  SetSelectionColorStyle(scOffice2007);
  FFocusDraw = true;
  SetComponentStyle(tsOffice2007Luna);
  FLabel.CenterBorder = [] { return 0; };
  FLabel.OnClick = [this](TObject* s) { LabelClick(s); };
  FLabel.OnDblClick = [this](TObject* s) { LabelDblClick(s); };
}

TZuvCustomDropDown::~TZuvCustomDropDown() {
  // The window and the button go while this object is still whole.
  DestroyingWindowed();
  FButton = nullptr;
  // The links in the hosted control's key events hold a pointer to this object, so they must come
  // off while it exists; the control can outlive the drop-down.
  UnhookControlKeys();
  if (FDropDownForm) {
    TDropDownForm* f = FDropDownForm;
    // The field is emptied, the events are cut and the back pointer is cleared before the delete,
    // so nothing the form does while it is destroyed can reach this half-destroyed object.
    FDropDownForm = nullptr;
    f->OnHide = nullptr;
    f->OnDestroy = nullptr;
    f->OnKeyDown = nullptr;
    f->OnKeyUp = nullptr;
    f->OnKeyPress = nullptr;
    f->SetZivEduzAzod(nullptr);
    delete f;
  }
  FControl = nullptr;
}

// ---- Popup creation and the hosted control -------------------------------------------

void TZuvCustomDropDown::CreateDropDownForm() {
  if (FDropDownForm) return;
  auto* f = new TDropDownForm(this);
  FDropDownForm = f;
  f->SetZivEduzAzod(this);
  f->SetBorderStyle(bsNone);
  f->SetVisible(false);
  f->SetWidth(FDropDownWidth);
  f->SetHeight(FDropDownHeight);
  f->OnClose = [](TObject*, TCloseAction&) {};
  // Every hiding of the form ends in OnHideDropDown, whether it came from DoHideDropDown or from
  // elsewhere; only the shadow redraw in DoShowDropDown switches this off for a moment.
  f->OnHide = [this](TObject*) { OnHideDropDown(); };
  f->OnKeyPress = [this](TObject*, wchar_t& Key) { OnDropDownFormKeyPress(Key); };
  f->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { OnDropDownFormKeyDown(Key, Shift); };
  f->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) { OnDropDownFormKeyUp(Key, Shift); };
  f->OnMouseWheelDown = [this](TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
    OnDropDownFormMouseWheelDown(Shift, MousePos, Handled);
  };
  f->OnMouseWheelUp = [this](TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
    OnDropDownFormMouseWheelUp(Shift, MousePos, Handled);
  };
  f->OnDestroy = [this](TObject*) { OnDestroyDropDownForm(); };
  f->OnSizing = [this](TObject*) { OnDropDownSizing(); };
  f->SetDoubleBuffered(true);
}

void TZuvCustomDropDown::CreateDropDownButton() {
  if (FButton) return;
  FButton = new TDropDownEditButton(this);
  FButton->SetParent(this);
  FButton->OnClick = [this](TObject* s) { DropDownButtonClick(s); };
  UpdateDropDownButton();
}

void TZuvCustomDropDown::UpdateDropDownButton() {
  if (!FButton) return;
  FButton->SetBWidth(FButtonWidth);
  // The height of 17 and the position are provisional; ResizeControl gives the button its place.
  FButton->SetBounds(FButton->GetLeft(), FButton->GetTop(), FButtonWidth, 17);
  FButton->SetVisible(true);
  FButton->SetFocusControl(this);
}

void TZuvCustomDropDown::SetControl(TControl* Value) {
  // The drop-down cannot host itself, and setting the same control again changes nothing.
  if (Value == FControl || Value == this) return;
  if (FControl) {
    // The key links go before FControl changes. The old control then loses its alignment and is
    // hidden, so it does not go on filling the popup beside the new one.
    UnhookControlKeys();
    FControl->SetAlign(alNone);
    FControl->Hide();
  }
  ZivEduzAzod::SetReference(this, FControl, Value);
  if (!IsDesigning()) SetCenterControl();
}

void TZuvCustomDropDown::SetCenterControl() {
  // Either half may be missing: the control can be set before there is a popup, and DoShowDropDown
  // calls this again at each opening.
  if (!FControl || !FDropDownForm) return;
  FControl->SetParent(FDropDownForm);
  // Below a visible header with a gap of 2, so a header of 24 puts the control at 26; without one
  // it starts right inside the border.
  FControl->SetTop(FDropDownHeader->GetVisible() ? FDropDownHeader->GetHeight() + 2 : FDropDownBorderWidth);
  // The control fills the popup only while it is open; closed, it keeps
  // its own size, which the next opening measures.
  if (FFillingPopup || FDropDownForm->GetVisible()) {
    // The size is recorded only while the control is not yet aligned. Once it fills the popup its
    // width and height are the popup's, and recording them would lose its own size.
    if (FControl->GetAlign() != alClient) FControlSize = TPoint(FControl->GetWidth(), FControl->GetHeight());
    FControl->SetAlign(alClient);
  }
  FControl->SetVisible(true);
}

void TZuvCustomDropDown::ReleaseCenterControl() {
  if (!FControl || !FDropDownForm || FControl->GetParent() != FDropDownForm || FControl->GetAlign() != alClient)
    return;
  // The alignment goes first, because an aligned control would have its bounds set by the popup
  // again. Run at every closing and after a refused opening, this gives UpdateDropDownSize the
  // control's own size to measure next time.
  FControl->SetAlign(alNone);
  FControl->SetBounds(FControl->GetLeft(), FControl->GetTop(), FControlSize.X, FControlSize.Y);
}

void TZuvCustomDropDown::SetFocusControl(TWinControl* Value) {
  ZivEduzAzod::SetReference(this, FFocusControl, Value);
}

void TZuvCustomDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomMaskEdit::Notification(AComponent, Operation);
  // Each pointer to a component that is being removed must be cleared here, or later calls would
  // use a dead object. The same component can be in several of these fields, hence separate tests.
  if (Operation != opRemove) return;
  if (AComponent == FImages) {
    FImages = nullptr;
    Invalidate();
  }
  if (AComponent == FControl) {
    // The hook pointer goes too, so that UnhookControlKeys does not touch the events of a control
    // that is being destroyed.
    if (FHookedControl == FControl) FHookedControl = nullptr;
    FControl = nullptr;
  }
  if (AComponent == FFocusControl) FFocusControl = nullptr;
  if (AComponent == FButton) FButton = nullptr;
  if (AComponent == FDropDownForm) FDropDownForm = nullptr;
}

TPoint TZuvCustomDropDown::GetDropDownSize() {
  // A sizeable popup answers with the size it has now, as the user may have dragged it. Otherwise
  // the set size counts only if both width and height are set, and after that the hosted control's
  // size.
  if (FDropDownForm && FDropDownSizeable) return TPoint(FDropDownForm->GetWidth(), FDropDownForm->GetHeight());
  if (FDropDownWidth != 0 && FDropDownHeight != 0) return TPoint(FDropDownWidth, FDropDownHeight);
  if (FControl) return TPoint(FControl->GetWidth(), FControl->GetHeight());
  return TPoint(0, 0);
}

void TZuvCustomDropDown::UpdateDropDownSize() {
  if (!FDropDownForm) return;
  const bool control = FControl && FControl->GetVisible();
  // A width of 0 or less means automatic: the hosted control's width if it is visible, else the
  // edit's own.
  Integer w = FDropDownWidth > 0 ? FDropDownWidth : (control ? FControl->GetWidth() : GetWidth());
  Integer h = FDropDownHeight;
  if (h <= 0) {
    // The automatic height adds up the parts. With a border of 1, a header of 24, no footer and a
    // control of 150 it is 2 + 24 + 150 = 176.
    h = 2 * FDropDownBorderWidth;
    if (FDropDownHeader->GetVisible()) h += FDropDownHeader->GetHeight();
    if (FDropDownFooter->GetVisible()) h += FDropDownFooter->GetHeight();
    if (control) h += FControl->GetHeight();
  }
  FDropDownForm->SetWidth(w);
  FDropDownForm->SetHeight(h);
}

// ---- Chained key events of the hosted control -------------------------------------

// The link put in front of the hosted control's key events while the popup
// is open: the handler that was there runs first, then the drop-down.
struct TZuvCustomDropDown::TKeyLink {
  TZuvCustomDropDown* Owner;
  TKeyEvent Next;
  // One link type serves both key events; this tells which of the two it was put on.
  bool Up;
  void operator()(TObject* Sender, Word& Key, TShiftState Shift) const {
    if (Next) Next(Sender, Key, Shift);
    // A handler that sets Key to 0 has used the key up, so it does not reach the drop-down.
    if (Key == 0) return;
    if (Up)
      Owner->OnDropDownControlKeyUp(Key, Shift);
    else
      Owner->OnDropDownControlKeyDown(Key, Shift);
  }
};

// The same chain for typed characters: the control's earlier handler first, then the drop-down
// unless the character was set to 0.
struct TZuvCustomDropDown::TKeyPressLink {
  TZuvCustomDropDown* Owner;
  TKeyPressEvent Next;
  void operator()(TObject* Sender, wchar_t& Key) const {
    if (Next) Next(Sender, Key);
    if (Key != 0) Owner->OnDropDownControlKeyPress(Key);
  }
};

void TZuvCustomDropDown::HookControlKeys() {
  auto* c = dynamic_cast<TWinControl*>(FControl);
  // Also covers the case where both are null. A hosted control that is not a windowed control has
  // no key events and leaves the pointer null after the old hooks are removed.
  if (c == FHookedControl) return;
  UnhookControlKeys();
  if (!c) return;
  // The link takes a copy of the present handler before it replaces it. An event that already
  // holds a link is left alone, so a link is not chained in front of another.
  if (!c->OnKeyDown.target<TKeyLink>()) c->OnKeyDown = TKeyLink{this, c->OnKeyDown, false};
  if (!c->OnKeyUp.target<TKeyLink>()) c->OnKeyUp = TKeyLink{this, c->OnKeyUp, true};
  if (!c->OnKeyPress.target<TKeyPressLink>()) c->OnKeyPress = TKeyPressLink{this, c->OnKeyPress};
  FHookedControl = c;
}

void TZuvCustomDropDown::UnhookControlKeys() {
  // The field is emptied before the events are touched, so a second call finds nothing to do.
  TWinControl* c = FHookedControl;
  FHookedControl = nullptr;
  if (!c) return;
  // Only our own links come off; a handler the application put there while
  // the popup was open stays.
  if (auto* l = c->OnKeyDown.target<TKeyLink>(); l && l->Owner == this) c->OnKeyDown = TKeyEvent(l->Next);
  // Next is stored inside the link that is being replaced, so it is copied out before the
  // assignment destroys the link.
  if (auto* l = c->OnKeyUp.target<TKeyLink>(); l && l->Owner == this) c->OnKeyUp = TKeyEvent(l->Next);
  if (auto* l = c->OnKeyPress.target<TKeyPressLink>(); l && l->Owner == this)
    c->OnKeyPress = TKeyPressEvent(l->Next);
}

// ---- Opening ---------------------------------------------------------------------

void TZuvCustomDropDown::DropDownButtonClick(TObject*) { MouseButtonDown(); }

void TZuvCustomDropDown::MouseButtonDown() {
  if (IsDesigning() || !FDropDownForm || FDropDownForm->GetVisible()) return;
  // If the popup lost the activation at 1000, a click at 1100 is only 100 ms later and is ignored,
  // while one at 1300 opens it. Without this wait a click on the button would close the popup and
  // open it again at once.
  if (TickCount() - FDropDownForm->GetDeActivateTime() > kReopenGuardMs) DoShowDropDown();
}

void TZuvCustomDropDown::BeforeDropDown() {
  if (OnBeforeDropDown) OnBeforeDropDown(this);
}

void TZuvCustomDropDown::AfterDropDown() {
  // Runs after the hosted control got the focus and moves it on, but only to a control that is a
  // tab stop and can take it.
  if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
    FFocusControl->SetFocus();
}

void TZuvCustomDropDown::DoShowDropDown() {
  // The read-only test also stops opening from code and keys, not just by mouse. DeActivating
  // covers a call made while the popup is closing, and FShowBusy one made from an event handler
  // while it is still opening.
  if (IsDesigning() || !FDropDownForm || FDropDownForm->GetVisible() || !GetEnabled() || GetReadOnly() ||
      FDropDownForm->GetDeActivating() || FShowBusy)
    return;
  auto busy = SetForScope(FShowBusy, true);
  bool hooked = false;
  TDropDownForm* f = FDropDownForm;
  // Taken before BeforeDropDown, so a cancel in DoHideDropDown also undoes a text that handler
  // sets.
  FOpenText = GetText();
  BeforeDropDown();
  f->SetShadow(FDropDownShadow);
  f->InitializeAndUpdate();
  HWND ph = f->GetHandle();
  // The drop shadow is a class style, not a window style, so it is set on the window class and
  // must be in place before the popup is shown. The other class bits are kept.
  ULONG_PTR cs = GetClassLongPtrW(ph, GCL_STYLE);
  SetClassLongPtrW(ph, GCL_STYLE, LONG_PTR(f->GetShadow() ? (cs | CS_DROPSHADOW) : (cs & ~ULONG_PTR(CS_DROPSHADOW))));
  f->SetBounds(GetLeft(), GetTop(), f->GetWidth(), f->GetHeight());
  // Has to come before SetCenterControl: it measures the hosted control, which must still have its
  // own size and not that of the popup.
  UpdateDropDownSize();
  {
    // The form is not visible yet, so this flag is what tells SetCenterControl to let the control
    // fill it.
    auto filling = SetForScope(FFillingPopup, true);
    SetCenterControl();
  }
  f->GetConstraints()->SetMinWidth(80);
  f->GetConstraints()->SetMinHeight(50);
  // Remembers whether this call put the hooks on. A refused opening takes off only those and
  // leaves hooks that were there before.
  hooked = FHookedControl == nullptr;
  HookControlKeys();
  hooked = hooked && FHookedControl != nullptr;

  // The edit's outer corner in screen coordinates. It is taken through the parent, since the
  // edit's own client origin lies inside its border.
  TPoint anchor = FParent ? FParent->ClientToScreen(TPoint(GetLeft(), GetTop())) : ClientToScreen(TPoint(0, 0));
  const Integer b = GetBorderStyle() == bsNone ? 1 : 0;
  Integer W = f->GetWidth(), H = f->GetHeight();
  Integer left = anchor.X - b;
  // With a border the popup overlaps the edit's bottom pixel row: at Y 100 and a height of 21 it
  // starts at 120. A borderless edit has no such row to share, so b moves it to 121, and one pixel
  // to the left.
  const Integer below = anchor.Y + GetHeight() - 1 + b;
  const Integer above = anchor.Y - H + b;
  Integer top = below;
  // On a screen 1080 high, an edit at 900 and a popup of 200 add up to 1100, so dpAuto opens it
  // upwards. dpUp goes up in any case; the work area check below may still move the popup.
  if (FDropPosition == dpUp || (FDropPosition == dpAuto && GetSystemMetrics(SM_CYSCREEN) <= H + anchor.Y))
    top = above;

  bool accept = true;
  // The handler can refuse while nothing is on screen yet. By now the control is already in the
  // popup and hooked, which is why a refusal has to undo both.
  if (OnDropDown) OnDropDown(this, accept);
  if (!accept) {
    // A refused opening leaves the control as it found it.
    if (hooked) UnhookControlKeys();
    ReleaseCenterControl();
    return;
  }

  TRect wa(-1, -1, -1, -1);
  MONITORINFO mi{sizeof(mi)};
  // The work area is that of the monitor nearest to the edit, so the popup stays on the same
  // screen; the system's general work area is only the fallback.
  HMONITOR mon = MonitorFromPoint(POINT(anchor), MONITOR_DEFAULTTONEAREST);
  if (mon && GetMonitorInfoW(mon, &mi))
    wa = TRect(mi.rcWork);
  else
    SystemParametersInfoW(SPI_GETWORKAREA, 0, wa.ptr(), 0);
  // The size from the last closing, which includes what the user dragged, replaces the computed
  // one. Setting a new width or height resets it to -1.
  if (FUserDropWidth != -1) W = FUserDropWidth;
  if (FUserDropHeight != -1) H = FUserDropHeight;
  // Inside the work area on every edge: right first, then left, so a popup
  // wider than the area starts at its left edge; likewise bottom, then top.
  if (left + W > wa.Right) left = wa.Right - W;
  // If the area ends at 1920, a popup 300 wide at 1800 has just been moved to 1620. This line
  // comes second, so a popup that is too wide keeps its left edge in view.
  if (left < wa.Left) left = wa.Left;
  if (top + H > wa.Bottom) top = wa.Bottom - H;
  if (top < wa.Top) top = wa.Top;
  TPoint pos(left, top);
  // The handler sees the corrected position and has the last word: what it sets is not checked
  // against the work area again.
  if (OnGetDropDownPos) OnGetDropDownPos(this, pos);
  f->SetBounds(pos.X, pos.Y, W, H);
  // Read back, because the minimum of 80 by 50 set above may have made the form larger than asked.
  W = f->GetWidth();
  H = f->GetHeight();
  f->Show();
  if (FDropDownShadow && FForceShadow) {
    // Only the shadow is redrawn: this hiding closes nothing.
    auto quiet = SetForScope(f->OnHide, nullptr);
    f->Hide();
    // Shrunk to a single pixel for this second showing; SetWindowPos below brings back the full
    // size.
    f->SetBounds(pos.X, pos.Y, 1, 1);
    f->Show();
  }
  AdaptDropDownSize(H);
  FDroppedDown = true;
  SetWindowPos(f->GetHandle(), HWND_TOPMOST, pos.X, pos.Y, W, H, 0);
  // The hosted control takes the keyboard, and its keys still reach the edit through the links set
  // by HookControlKeys. AfterDropDown may then pass the focus on.
  if (auto* c = dynamic_cast<TWinControl*>(FControl)) ::SetFocus(c->GetHandle());
  AfterDropDown();
}

// ---- Closing ---------------------------------------------------------------------

void TZuvCustomDropDown::DoHideDropDown(bool Cancel) {
  if (IsDesigning() || !FDropDownForm || !FDropDownForm->GetVisible()) return;
  if (OnBeforeDropUp) OnBeforeDropUp(this);
  // Kept before hiding, so the next opening comes up in the size the popup had when it closed.
  FUserDropWidth = FDropDownForm->GetWidth();
  FUserDropHeight = FDropDownForm->GetHeight();
  FDropDownForm->Hide();  // its OnHide runs OnHideDropDown (value out)
  Application->CancelHint();
  // A cancel brings back the value from when the popup opened, whatever the
  // member wrote meanwhile.
  if (Cancel && GetText() != FOpenText) SetText(FOpenText);
  // Comes last, so the handler finds the popup closed and the text final, including one brought
  // back by a cancel.
  if (OnDropUp) OnDropUp(this, Cancel);
}

void TZuvCustomDropDown::OnHideDropDown() {
  FDroppedDown = false;
  ReleaseCenterControl();
  // The hosted control is released first even during destruction, but the focus is not moved to a
  // control that is going away.
  if (IsDestroying()) return;
  if (GetTabStop() && CanFocus() && HandleAllocated() && ::GetFocus() != FHandle) SetFocus();
}

void TZuvCustomDropDown::OnHeaderAppearanceChanged(TObject*) {
  // A closed popup needs no update, since DoShowDropDown brings both bars up to date before it
  // shows them.
  if (!FDropDownForm || !FDroppedDown) return;
  FDropDownForm->InitializeAndUpdate();
  if (FDropDownForm->GetHeader()) FDropDownForm->GetHeader()->Invalidate();
}

void TZuvCustomDropDown::OnFooterAppearanceChanged(TObject*) {
  if (!FDropDownForm || !FDroppedDown) return;
  FDropDownForm->InitializeAndUpdate();
  if (FDropDownForm->GetFooter()) FDropDownForm->GetFooter()->Invalidate();
}

// ---- Keys forwarded from the popup --------------------------------------------------

void TZuvCustomDropDown::OnDropDownFormKeyPress(wchar_t& Key) {
  // Sent, not posted, so the edit has dealt with the character before the popup's own handling
  // goes on. A closed or never created edit window takes nothing.
  if (HandleAllocated()) ::SendMessageW(FHandle, WM_CHAR, WPARAM(Key), 0);
}
void TZuvCustomDropDown::OnDropDownFormKeyDown(Word& Key, TShiftState) {
  // This is how Enter or Esc pressed in the popup gets to WMKeyDown and closes it.
  if (HandleAllocated()) ::SendMessageW(FHandle, WM_KEYDOWN, Key, 0);
}
void TZuvCustomDropDown::OnDropDownFormKeyUp(Word& Key, TShiftState) {
  if (HandleAllocated()) ::SendMessageW(FHandle, WM_KEYUP, Key, 0);
}
void TZuvCustomDropDown::OnDropDownControlKeyDown(Word& Key, TShiftState) {
  // Key goes over by value and is not cleared, so the hosted control still handles it as well.
  if (HandleAllocated()) ::SendMessageW(FHandle, WM_KEYDOWN, Key, 0);
}
void TZuvCustomDropDown::OnDropDownControlKeyUp(Word& Key, TShiftState) {
  if (HandleAllocated()) ::SendMessageW(FHandle, WM_KEYUP, Key, 0);
}
void TZuvCustomDropDown::OnDropDownControlKeyPress(wchar_t& Key) {
  if (HandleAllocated()) ::SendMessageW(FHandle, WM_CHAR, WPARAM(Key), 0);
}

void TZuvCustomDropDown::OnDropDownFormMouseWheelDown(TShiftState, TPoint, bool&) { HandleMouseWheelDown(); }
void TZuvCustomDropDown::OnDropDownFormMouseWheelUp(TShiftState, TPoint, bool&) { HandleMouseWheelUp(); }

// ---- Keys of the edit ---------------------------------------------------------------

namespace {
// Enter accepts, Esc cancels, F4 toggles.
void DropDownKey(TZuvCustomDropDown* dd, Word Key) {
  // Read once, before the switch, so F4 toggles from the state at the key press. Enter and Esc do
  // nothing while the popup is closed.
  const bool open = dd->GetDropDownForm() && dd->GetDropDownForm()->GetVisible();
  switch (Key) {
    case VK_F4:
      if (open)
        dd->HideDropDown(false);
      else
        dd->ShowDropDown();
      break;
    case VK_RETURN:
      if (open) dd->HideDropDown(false);
      break;
    case VK_ESCAPE:
      if (open) dd->HideDropDown(true);
      break;
  }
}
}  // namespace

void TZuvCustomDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
    if (!FDroppedDown)
      DoShowDropDown();
    else
      DoHideDropDown(false);
  }
  TCustomMaskEdit::KeyDown(Key, Shift);
}

void TZuvCustomDropDown::WMKeyDown(TWMKey& Message) {
  if (IsDesigning()) return;
  Word key = Message.CharCode();
  if (AltHeld() && (key == VK_UP || key == VK_DOWN)) {
    if (!FDroppedDown)
      DoShowDropDown();
    else
      DoHideDropDown(false);
  }
  // Without typing, the keys only work the popup, and not even that when read-only. Tab, Enter and
  // Esc still go to the base class, so moving on and leaving a form keep working; the rest are
  // swallowed.
  if (!FEditorEnabled) {
    if (!GetEnabled()) return;
    if (!GetReadOnly()) DropDownKey(this, key);
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) TCustomMaskEdit::WMKeyDown(Message);
    return;
  }
  if (CtrlHeld()) {
    if (key == 'A') SelectAll();
    // Ctrl+Tab and Ctrl+Enter go straight to the base class and pass by the typing rules and
    // DropDownKey. Ctrl+A selects here and then carries on below.
    if (key == VK_TAB || key == VK_RETURN) {
      TCustomMaskEdit::WMKeyDown(Message);
      return;
    }
  }
  if (FReturnIsTab && key == VK_RETURN) {
    // The message itself is rewritten, so the steps below, DropDownKey included, see a Tab and no
    // longer an Enter.
    Message.SetCharCode(VK_TAB);
    if (HandleAllocated() && IsWindowVisible(FHandle)) ::PostMessageW(FHandle, WM_KEYDOWN, VK_TAB, 0);
  }
  // A key the rules have dealt with ends here; neither the base class nor DropDownKey sees it.
  if (KeyDownRules(Message)) return;
  TCustomMaskEdit::WMKeyDown(Message);
  // Comes after the base class has had the key, because the separators have to be placed for the
  // text that is left.
  if (FEditType == etMoney && key == VK_DELETE) AutoSeparators();
  // A caret left inside the prefix moves to its end.
  if (!FPrefix.empty() && HandleAllocated()) {
    Integer s, e;
    GetSel(s, e);
    // With a prefix of 4 characters a caret at 1 moves to 4. A selection that reaches past the
    // prefix, such as 1 to 6, is left alone.
    if (s < Integer(FPrefix.size()) && e <= Integer(FPrefix.size()))
      SetSel(Integer(FPrefix.size()), Integer(FPrefix.size()));
  }
  // Uses the message's code and not the local key, so a key that was changed on the way counts as
  // what it became.
  DropDownKey(this, Message.CharCode());
}

void TZuvCustomDropDown::KeyPress(wchar_t& Key) {
  // The base class goes first, so a key press handler still sees the Enter before it is removed.
  // The edit window is multi-line and would otherwise insert a line break.
  TCustomMaskEdit::KeyPress(Key);
  if (Key == L'\r') Key = 0;  // never a line break, never a beep
}

void TZuvCustomDropDown::CMWantSpecialKey(TWMKey& Message) {
  TCustomForm* form = nullptr;
  for (TWinControl* p = GetParent(); p; p = p->GetParent())
    if ((form = dynamic_cast<TCustomForm*>(p))) break;
  if (!form) return;
  const Word key = Message.CharCode();
  // Esc is taken here only if the form does not preview keys. The text is selected, the modified
  // mark cleared and the code set to 0; with default handling on, the parent gets its own Esc
  // instead.
  if (key == VK_ESCAPE && FCanUndo && !form->GetKeyPreview()) {
    SelectAll();
    SetModified(false);
    Message.SetCharCode(0);
    Message.Result = 0;
    if (GetParent() && FDefaultHandling) {
      HWND p = GetParent()->GetHandle();
      ::PostMessageW(p, WM_KEYDOWN, VK_ESCAPE, 0);
      ::PostMessageW(p, WM_KEYUP, VK_ESCAPE, 0);
    }
  }
  // Enter is passed on only when the focus is already on the parent window itself.
  if (key == VK_RETURN && FDefaultHandling && !form->GetKeyPreview() && GetParent() &&
      GetParent()->HandleAllocated() && ::GetFocus() == GetParent()->GetHandle()) {
    HWND p = GetParent()->GetHandle();
    ::PostMessageW(p, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageW(p, WM_KEYUP, VK_RETURN, 0);
  }
  TCustomMaskEdit::CMWantSpecialKey(Message);
  // key still holds the original code, although the message may have been set to 0 above. A result
  // of 1 claims the Esc for the control, so while the popup is open it does not also press the
  // form's cancel button.
  if (key == VK_ESCAPE && FDroppedDown) Message.Result = 1;
}

void TZuvCustomDropDown::WMGetDlgCode(TWMGetDlgCode& Message) {
  // The edit window's own answer: a multi-line edit asks for all keys.
  TWinControl::WMGetDlgCode(Message);
}

// ---- Mouse ----------------------------------------------------------------------

void TZuvCustomDropDown::WMLButtonDown(TWMMouse& Message) {
  if (FEditorEnabled) {
    Integer s, e;
    // GetSel fills s and e, and the comma leaves e > s as the test, so an empty selection goes the
    // normal way.
    if (Focused() && (GetSel(s, e), e > s)) {
      LRESULT r = ::SendMessageW(FHandle, EM_CHARFROMPOS, 0, MAKELPARAM(Message.XPos(), Message.YPos()));
      // The low word is the character index under the mouse. With 2 to 5 selected, a click at 3
      // keeps the selection until the button comes up.
      Integer ch = LOWORD(r);
      if (ch >= s && ch <= e) {
        FButtonDown = true;  // a click inside the selection keeps it
        return;
      }
    }
    TCustomMaskEdit::WMLButtonDown(Message);
    return;
  }
  TCustomMaskEdit::WMLButtonDown(Message);
  // Without typing, the whole face works as the button, with the same wait after a closing.
  MouseButtonDown();
}

void TZuvCustomDropDown::WMLButtonUp(TWMMouse& Message) {
  if (!FEditorEnabled || GetReadOnly()) DrawBackGround();
  // Finishes the click that WMLButtonDown held back: the selection goes and the caret lands where
  // the button was released.
  if (FButtonDown) {
    LRESULT r = ::SendMessageW(FHandle, EM_CHARFROMPOS, 0, MAKELPARAM(Message.XPos(), Message.YPos()));
    SetSel(LOWORD(r), LOWORD(r));
  }
  FButtonDown = false;
  TCustomMaskEdit::WMLButtonUp(Message);
  CaretRulesAfterMouse();
}

void TZuvCustomDropDown::WMSetCursor(TWMSetCursor& Message) {
  if (FEditorEnabled) {
    TCustomMaskEdit::WMSetCursor(Message);
    return;
  }
  // A non-typable drop-down shows no text cursor.
  ::SetCursor(Screen->GetCursors(GetCursor()));
  // Tells Windows that the cursor is set, so it does not put its own in place afterwards.
  Message.Result = 1;
}

bool TZuvCustomDropDown::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  bool r = TCustomMaskEdit::DoMouseWheelDown(Shift, MousePos);
  TRect cr = GetClientRect();
  // An open popup takes the wheel wherever the pointer is; a closed one only while the pointer is
  // over the edit. The base class's answer is returned either way.
  if (FDroppedDown || PtInRect(cr.ptr(), POINT(ScreenToClient(MousePos)))) HandleMouseWheelDown();
  return r;
}

bool TZuvCustomDropDown::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  bool r = TCustomMaskEdit::DoMouseWheelUp(Shift, MousePos);
  TRect cr = GetClientRect();
  if (FDroppedDown || PtInRect(cr.ptr(), POINT(ScreenToClient(MousePos)))) HandleMouseWheelUp();
  return r;
}

// ---- Focus ----------------------------------------------------------------------

void TZuvCustomDropDown::WMSetFocus(TWMSetFocus& Message) {
  TCustomMaskEdit::WMSetFocus(Message);
  // While the form loads, the text is neither remembered nor selected.
  if (IsLoading()) return;
  if (FEditorEnabled) {
    FOldString = GetText();
    if (GetAutoSelect())
      SelectAll();
    else if (FEditType == etFloat || FEditType == etMoney)
      SelectBeforeDecimal();
  } else {
    // Follows the base class, because the edit window creates and shows its caret when it receives
    // the focus.
    HideCaret(FHandle);
    Invalidate();
  }
}

void TZuvCustomDropDown::CMEnter(TMessage& Message) {
  // Entering by mouse does not select, so the click can place the caret.
  if (GetAutoSelect() && !FControlState.Contains(csLButtonDown)) SelectAll();
  TCustomMaskEdit::CMEnter(Message);
  DrawBorders();
}

void TZuvCustomDropDown::DoEnter() {
  TCustomMaskEdit::DoEnter();
  SetEditRect();
}

void TZuvCustomDropDown::CMExit(TMessage& Message) {
  TCustomMaskEdit::CMExit(Message);
  DrawBorders();
}

// ---- Other messages -------------------------------------------------------------

void TZuvCustomDropDown::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COPY: WMCopy(Message); return;
    case WM_CUT: WMCut(Message); return;
    case WM_PASTE: WMPaste(Message); return;
    case EM_SETREADONLY:
      TCustomMaskEdit::Dispatch(Message);
      // Redrawn after the base class has passed the message on, so the button paints with the new
      // read-only state.
      if (FButton) FButton->Invalidate();
      return;
    default: TCustomMaskEdit::Dispatch(Message); return;
  }
}

void TZuvCustomDropDown::CNCommand(TWMCommand& Message) {
  // FBlockChange swallows exactly one change and then clears itself. CMTextChanged uses up the
  // same flag, so whichever of the two arrives first takes it.
  if (Message.NotifyCode() == EN_CHANGE && FBlockChange) {
    FBlockChange = false;
    Message.Result = 0;
    return;
  }
  TCustomMaskEdit::CNCommand(Message);
}

void TZuvCustomDropDown::CMTextChanged(TMessage& Message) {
  TCustomMaskEdit::CMTextChanged(Message);
  // A multi-line edit window reports no change for text set by code.
  if (FBlockChange)
    FBlockChange = false;
  else
    Change();
}

void TZuvCustomDropDown::CMEnabledChanged(TMessage& Message) {
  TCustomMaskEdit::CMEnabledChanged(Message);
  if (FButton) FButton->SetEnabled(GetEnabled());
  FLabel.EnabledChanged();
}

void TZuvCustomDropDown::CMVisibleChanged(TMessage& Message) {
  TCustomMaskEdit::CMVisibleChanged(Message);
  if (!FLabel.GetCaption().empty()) FLabel.VisibleChanged();
}

void TZuvCustomDropDown::CMFontChanged(TMessage& Message) {
  TCustomMaskEdit::CMFontChanged(Message);
  if (HandleAllocated()) SetEditRect();
}

void TZuvCustomDropDown::CMParentFontChanged(TMessage& Message) {
  TCustomMaskEdit::CMParentFontChanged(Message);
  FLabel.Update();
}

void TZuvCustomDropDown::WMSize(TWMSize& Message) {
  TCustomMaskEdit::WMSize(Message);
  ResizeControl();
}

// ---- Layout ---------------------------------------------------------------------

void TZuvCustomDropDown::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // Multi-line so the text area can be narrowed with EM_SETRECTNP; the
  // button child is not painted over.
  Params.Style |= WS_CLIPCHILDREN | ES_MULTILINE;
}

void TZuvCustomDropDown::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  // The text rectangle belongs to the window and is lost when the window is made anew, so it is
  // set again at each creation.
  SetEditRect();
  ScaleLabelFont();
  FLabel.Update();
}

Integer TZuvCustomDropDown::GetMinHeight() {
  HDC dc = GetDC(nullptr);
  TEXTMETRICW sys{}, own{};
  GetTextMetricsW(dc, &sys);
  HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
  GetTextMetricsW(dc, &own);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The font's own height plus a quarter of the smaller height, in whole numbers. With 16 for the
  // system font and 13 for the control's it is 3 + 13 = 16.
  return std::min(sys.tmHeight, own.tmHeight) / 4 + own.tmHeight;
}

void TZuvCustomDropDown::ResizeControl() {
  Integer m = (GetBorderStyle() == bsNone && GetBevelKind() == bkNone) ? 2 : 4;
  if (FFlat) m = 3;
  const Integer minH = GetMinHeight();
  if (GetHeight() < minH) {
    // The new height sends a size message, and WMSize comes back here with enough room to place
    // the button; that is why the layout is in the other branch.
    SetHeight(minH);
  } else if (FButton) {
    const Integer bw = FButton->GetBWidth();
    if (GetCtl3D() && (GetBorderStyle() != bsNone || GetBevelKind() != bkNone))
      FButton->SetBounds(GetWidth() - bw - m, FFlat ? 2 : 0, bw, GetHeight() - m);
    else
      FButton->SetBounds(GetWidth() - bw - (GetCtl3D() ? 0 : 2), 1, bw, GetHeight() - 2);
    SetEditRect();
  }
  Invalidate();
}

void TZuvCustomDropDown::SetEditRect() {
  if (!HandleAllocated()) return;
  const bool frame = GetBorderStyle() != bsNone || GetBevelKind() != bkNone;
  TRect cr = GetClientRect();
  const Integer bw = FButton ? FButton->GetWidth() : 0;
  // The text stops 3 pixels short of the button: a client width of 196 and a button of 17 give a
  // right edge of 176.
  FEditRect = TRect(frame ? 1 : 2, frame ? 1 : 3, cr.Width() - bw - 3, cr.Height() + 1);
  TRect r = FEditRect;
  // Only the copy sent to the window is shifted; FEditRect keeps the unshifted value.
  if (!GetCtl3D()) r.Left++;
  ::SendMessageW(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(r.ptr()));
}

void TZuvCustomDropDown::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  FLabel.BoundsChanged();
}

void TZuvCustomDropDown::SetParent(TWinControl* AParent) {
  TCustomMaskEdit::SetParent(AParent);
  FLabel.ParentChanged();
}

void TZuvCustomDropDown::ScaleLabelFont() {
  if (GetParentFont() || FLabel.GetCaption().empty() || IsDesigning()) return;
  // The factor is applied to the recorded height and not to the current one, since CreateWnd can
  // run more than once. A recorded -11 at a scale of 1.25 gives -13.75, rounded to -14.
  FLabel.ScaleFontHeight(Integer(Round(double(VuzEzod::CalculateDPIScale()) * FLabel.GetRecordedFontHeight())));
}

void TZuvCustomDropDown::LabelClick(TObject*) {
  if (OnLabelClick) OnLabelClick(this);
}

void TZuvCustomDropDown::LabelDblClick(TObject*) {
  if (OnLabelDblClick) OnLabelDblClick(this);
}

void TZuvCustomDropDown::Loaded() {
  TCustomMaskEdit::Loaded();
  SetEditRect();
  ResizeControl();
  if (FButton) FButton->SetEnabled(GetEnabled());
  FLabel.Loaded();
}

// ---- Setters with side effects -------------------------------------------------------

void TZuvCustomDropDown::SetEditorEnabled(bool Value) {
  // Without csDoubleClicks the VCL treats the second press of a double click as an ordinary one,
  // so quick clicks on a drop-down without typing each count as a button press.
  FEditorEnabled = Value;
  if (Value)
    FControlStyle.Include(csDoubleClicks);
  else
    FControlStyle.Exclude(csDoubleClicks);
}

void TZuvCustomDropDown::SetDropDownEnabled(bool Value) {
  FDropDownEnabled = Value;
  if (FButton) FButton->SetEnabled(Value);
}

void TZuvCustomDropDown::SetDropDownButtonWidth(Integer Value) {
  if (!FButton || FButtonWidth == Value) return;
  FButtonWidth = Value;
  FButton->SetBWidth(Value);
  if (FButton->HandleAllocated()) ResizeControl();
}

void TZuvCustomDropDown::SetDropDownButtonHint(const UnicodeString& Value) {
  if (FButtonHint == Value) return;
  FButtonHint = Value;
  if (!FButton) return;
  FButton->SetHint(Value);
  FButton->SetShowHint(!Value.empty());
}

TBitmap* TZuvCustomDropDown::GetDropDownButtonGlyph() const { return FButton ? FButton->GetGlyph() : nullptr; }

void TZuvCustomDropDown::SetDropDownButtonGlyph(TBitmap* Value) {
  if (FButton) FButton->SetGlyph(Value);
}

UnicodeString TZuvCustomDropDown::GetButtonCaption() { return FButton ? FButton->GetButtonCaption() : UnicodeString(); }

void TZuvCustomDropDown::SetButtonCaption(const UnicodeString& Value) {
  if (FButton) FButton->SetButtonCaption(Value);
}

void TZuvCustomDropDown::SetDropDownWidth(Integer Value) {
  if (FDropDownWidth == Value) return;
  FDropDownWidth = Value;
  // A newly set width replaces the one kept from the last closing. Setting the same value again
  // returns earlier and keeps it.
  FUserDropWidth = -1;
}

void TZuvCustomDropDown::SetDropDownHeight(Integer Value) {
  // Negative heights are ignored; 0 is accepted and means that the height is worked out from the
  // parts.
  if (FDropDownHeight == Value || Value < 0) return;
  FDropDownHeight = Value;
  FUserDropHeight = -1;
}

void TZuvCustomDropDown::SetBorderColor(TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  Invalidate();
  if (FButton) FButton->GetButton()->Invalidate();
}

void TZuvCustomDropDown::SetDisabledBorder(bool Value) {
  if (FDisabledBorder == Value) return;
  FDisabledBorder = Value;
  Invalidate();
}

void TZuvCustomDropDown::SetImages(TCustomImageList* Value) { ZivEduzAzod::SetReference(this, FImages, Value); }

// Calls the base class by name, so this class's own handling of a set text is passed by.
void TZuvCustomDropDown::SetTextDirect(const UnicodeString& Value) { TCustomMaskEdit::SetTextValue(Value); }

Integer TZuvCustomDropDown::GetVersionNr() { return 17039881; }  // 1.4.2.9, one byte each

UnicodeString TZuvCustomDropDown::GetVersion() {
  // Unsigned, so the top byte is shifted down without a sign being carried along.
  const auto v = unsigned(GetVersionNr());
  return IntToStr(Integer(v >> 24)) + L"." + IntToStr(Integer((v >> 16) & 0xFF)) + L"." +
         IntToStr(Integer((v >> 8) & 0xFF)) + L"." + IntToStr(Integer(v & 0xFF));
}

// ---- Copying ---------------------------------------------------------------------

void TZuvCustomDropDown::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TZuvCustomDropDown*>(Source);
  if (!s) return;  // other sources leave every setting as it is
  // Plain values go straight into the fields, without the redraws and resets their setters would
  // do.
  FFocusDraw = s->FFocusDraw;
  FForceShadow = s->FForceShadow;
  FDropDownEnabled = s->FDropDownEnabled;
  FDropDownColor = s->FDropDownColor;
  FDropDownColorTo = s->FDropDownColorTo;
  FDropDownGradient = s->FDropDownGradient;
  FDropDownBorderColor = s->FDropDownBorderColor;
  FDropDownBorderWidth = s->FDropDownBorderWidth;
  FDropDownShadow = s->FDropDownShadow;
  FDropDownWidth = s->FDropDownWidth;
  FDropDownHeight = s->FDropDownHeight;
  FDropDownSizeable = s->FDropDownSizeable;
  FEditType = s->FEditType;
  FReturnIsTab = s->FReturnIsTab;
  FLengthLimit = s->FLengthLimit;
  FPrecision = s->FPrecision;
  FPrefix = s->FPrefix;
  FSuffix = s->FSuffix;
  FDefaultHandling = s->FDefaultHandling;
  FCanUndo = s->FCanUndo;
  FExcelStyleDecimalSeparator = s->FExcelStyleDecimalSeparator;
  FValidChars = s->FValidChars;
  FSigned = s->FSigned;
  FAutoThousandSeparator = s->FAutoThousandSeparator;
  // These objects belong to each control, so their contents are copied and the pointers stay
  // separate. The change events set in the constructor remain those of this control.
  FButtonAppearance->Assign(s->FButtonAppearance.get());
  FDropDownHeader->Assign(s->FDropDownHeader.get());
  FDropDownFooter->Assign(s->FDropDownFooter.get());
  FDropPosition = s->FDropPosition;
  FFlat = s->FFlat;
  // From here some values go through setters, because they must also reach the button, and the
  // images must be registered for the removal that Notification handles.
  SetDropDownButtonWidth(s->FButtonWidth);
  SetDropDownButtonHint(s->FButtonHint);
  FEditorEnabled = s->FEditorEnabled;
  SetDropDownButtonGlyph(s->GetDropDownButtonGlyph());
  SetButtonCaption(s->GetButtonCaption());
  FEtched = s->FEtched;
  SetImages(s->FImages);
  FSelectionColorStyle = s->FSelectionColorStyle;
  FSelectionColor = s->FSelectionColor;
  FSelectionColorTo = s->FSelectionColorTo;
}

// ---- Streaming ---------------------------------------------------------------------

void TZuvCustomDropDown::DeclareProperties(TPropertyList& P) {
  TCustomMaskEdit::DeclareProperties(P);
  using D = TZuvCustomDropDown;
  // A default only decides whether a value is written to the form file; it does not set anything.
  // It therefore has to match what a new control starts with, such as the button width of 17 set
  // in the constructor, or a value left out on saving would load differently.
  P.AddColor(L"BorderColor", &D::GetBorderColor, &D::SetBorderColor).SetDefault(clNone);
  P.AddColor(L"FocusBorderColor", &D::GetFocusBorderColor, &D::SetFocusBorderColor).SetDefault(clNone);
  P.Add(L"DisabledBorder", &D::GetDisabledBorder, &D::SetDisabledBorder).SetDefault(1);
  P.Add(L"EmptyText", &D::GetEmptyText, &D::SetEmptyText);
  P.Add(L"EmptyTextFocused", &D::GetEmptyTextFocused, &D::SetEmptyTextFocused).SetDefault(0);
  P.AddColor(L"DropDownColor", &D::GetDropDownColor, &D::SetDropDownColor).SetDefault(clWhite);
  P.AddColor(L"DropDownColorTo", &D::GetDropDownColorTo, &D::SetDropDownColorTo).SetDefault(clNone);
  P.AddColor(L"DropDownBorderColor", &D::GetDropDownBorderColor, &D::SetDropDownBorderColor).SetDefault(clBlack);
  P.Add(L"DropDownBorderWidth", &D::GetDropDownBorderWidth, &D::SetDropDownBorderWidth).SetDefault(1);
  P.Add(L"DropDownShadow", &D::GetDropDownShadow, &D::SetDropDownShadow).SetDefault(1);
  P.Add(L"DropDownWidth", &D::GetDropDownWidth, &D::SetDropDownWidth).SetDefault(0);
  P.Add(L"DropDownHeight", &D::GetDropDownHeight, &D::SetDropDownHeight).SetDefault(0);
  P.Add(L"DropDownEnabled", &D::GetDropDownEnabled, &D::SetDropDownEnabled).SetDefault(1);
  P.Add(L"DropPosition", &D::GetDropPosition, &D::SetDropPosition).SetDefault(dpAuto);
  P.Add(L"DropDownButtonWidth", &D::GetDropDownButtonWidth, &D::SetDropDownButtonWidth).SetDefault(17);
  P.Add(L"DropDownButtonHint", &D::GetDropDownButtonHint, &D::SetDropDownButtonHint);
  P.Add(L"DropDownSizeable", &D::GetDropDownSizeable, &D::SetDropDownSizeable).SetDefault(1);
  P.Add(L"EditorEnabled", &D::GetEditorEnabled, &D::SetEditorEnabled).SetDefault(1);
  P.Add(L"Images", &D::GetImages, &D::SetImages);
  P.Add(L"LabelCaption", &D::GetLabelCaption, &D::SetLabelCaption);
  P.Add(L"LabelMargin", &D::GetLabelMargin, &D::SetLabelMargin).SetDefault(4);
  P.Add(L"LabelTransparent", &D::GetLabelTransparent, &D::SetLabelTransparent).SetDefault(0);
  P.Add(L"LabelAlwaysEnabled", &D::GetLabelAlwaysEnabled, &D::SetLabelAlwaysEnabled).SetDefault(0);
  P.Add(L"ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).SetDefault(0);
  // An empty text is not written, nor is one that IsTextStored rules out.
  P.Add(L"Text", &D::GetText, &D::SetText).SetStored([](TPersistent* o) {
    return static_cast<D*>(o)->IsTextStored() && !static_cast<D*>(o)->GetText().empty();
  });
  // No setter here or for the two bars: their settings are streamed into the objects the control
  // already owns.
  P.Add(L"ButtonAppearance", &D::GetButtonAppearance);
  P.Add(L"DropDownHeader", &D::GetDropDownHeader);
  P.Add(L"DropDownFooter", &D::GetDropDownFooter);
}

void TZuvCustomDropDown::DefineProperties(TFiler* Filer) {
  TCustomMaskEdit::DefineProperties(Filer);
  // A number outside the range is pulled to the nearest end, so 7 loads as 3 and -2 as 0. It goes
  // into the field and not through the setter, so loading it does not run the setter's side
  // effects.
  Filer->DefineProperty(
      L"SelectionColorStyle",
      [this](TReader* r) { FSelectionColorStyle = TSelectionColorStyle(std::clamp(r->ReadInteger(), 0, 3)); },
      [this](TWriter* w) { w->WriteInteger(FSelectionColorStyle); }, true);
  // Clamped to the known styles in the same way and also stored in the field alone. The final true
  // means the value is written each time, whatever it is.
  Filer->DefineProperty(
      L"WYNStyle",
      [this](TReader* r) { FComponentStyle = TWYNStyle(std::clamp(r->ReadInteger(), 0, WYNStyleCount - 1)); },
      [this](TWriter* w) { w->WriteInteger(FComponentStyle); }, true);
}
