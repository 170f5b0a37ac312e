// Forms, the application object, the screen and the hint window.
#include "vcl/Forms.h"

#include <algorithm>

// Implements scrolling containers, forms, hint windows, the application object with its message
// loop, and the screen object on top of Win32 windows. The loop in HandleMessage takes one message
// at a time, offers it to OnMessage, the hint check and key routing, and only then dispatches it
// to its window; with an empty queue it runs Idle. Forms register with the screen when constructed
// and report activation and focus to it. Application and screen are single instances made on first
// use, and form teardown tests gApplication and gScreen because either may be gone by then.
TMessageBoxFunc MessageBoxHook = [](HWND Owner, const UnicodeString& Text, const UnicodeString& Caption,
                                    UINT Flags) {
  return MessageBoxW(Owner, Text.c_str(), Caption.c_str(), Flags);
};
// The three menu hooks may be empty. Then SetMenu attaches no native menu, WMMenuCommand falls
// through to the default handler and IsShortCut answers false.
std::function<HMENU(TMainMenu*)> MainMenuHandleProc;
std::function<bool(TMainMenu*, Word)> MainMenuCommandProc;
std::function<bool(TMainMenu*, TWMKey&)> MainMenuShortCutProc;
// Factory for hints that name no window class of their own. If it is emptied, ActivateHint builds
// a plain THintWindow instead.
THintWindowClass HintWindowClass = [](TComponent* AOwner) -> THintWindow* { return new THintWindow(AOwner); };

TApplicationRef Application;
TScreenRef Screen;

namespace {
const wchar_t kCannotFocus[] = L"Ein deaktiviertes oder unsichtbares Fenster kann nicht den Fokus erhalten";
const wchar_t kCannotShowModal[] = L"Aus einem sichtbaren Fenster kann kein modales gemacht werden";
constexpr UINT_PTR kHintTimer = 1;
// One timer serves every hint phase, and FHintTimerKind holds the value that says what its expiry
// means: htShow and htReshow build the hint, htHide removes it.
enum { htNone, htShow, htHide, htReshow };

TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;
// Set while the TApplication constructor runs. Code reached from there that asks for the
// application gets null instead of starting a second construction.
bool gCreatingGlobals = false;
}  // namespace

TApplication* TApplicationRef::Get() {
  if (!gApplication && !gCreatingGlobals) {
    gCreatingGlobals = true;
    // gApplication receives its value only after the constructor has returned, so window messages
    // sent during construction still find it null.
    gApplication = new TApplication(nullptr);
    gCreatingGlobals = false;
  }
  return gApplication;
}

// Never creates the object, so teardown code can ask without bringing the application back to
// life.
TApplication* TApplicationRef::Existing() { return gApplication; }

TScreen* TScreenRef::Existing() { return gScreen; }

TScreen* TScreenRef::Get() {
  // gScreen is set only after the constructor returns, and no flag guards this call, so nothing
  // the TScreen constructor runs may ask for Screen.
  if (!gScreen) gScreen = new TScreen(nullptr);
  return gScreen;
}

// A hint may hold two texts split by the first bar: "Save|Writes the file" gives "Save" here and
// "Writes the file" from GetLongHint. Without a bar, both return the whole text.
UnicodeString GetShortHint(const UnicodeString& Hint) {
  size_t p = Hint.find(L'|');
  return p == UnicodeString::npos ? Hint : Hint.substr(0, p);
}

UnicodeString GetLongHint(const UnicodeString& Hint) {
  size_t p = Hint.find(L'|');
  return p == UnicodeString::npos ? Hint : Hint.substr(p + 1);
}

// For callers that cannot go on without a form: throws instead of returning null. The message
// copes with a null Control by using an empty name.
TCustomForm* ValidParentForm(TControl* Control) {
  TCustomForm* f = GetParentForm(Control);
  if (!f) throw EInvalidOperation(L"Steuerelement '" + (Control ? Control->GetName() : UnicodeString()) +
                                  L"' hat kein übergeordnetes Formular");
  return f;
}

namespace {
struct TaskWindowList {
  HWND except;
  std::vector<HWND> list;
};
BOOL CALLBACK DisableTaskWindow(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<TaskWindowList*>(lp);
  // Only windows disabled here are recorded. One that was already disabled stays off the list, so
  // EnableTaskWindows does not switch it on by mistake.
  if (w != c->except && IsWindowVisible(w) && IsWindowEnabled(w)) {
    c->list.push_back(w);
    EnableWindow(w, FALSE);
  }
  return TRUE;
}
int CALLBACK CollectFontFamily(const LOGFONTW* l, const TEXTMETRICW*, DWORD, LPARAM p) {
  auto* v = reinterpret_cast<std::vector<UnicodeString>*>(p);
  // Windows lists vertical-writing variants of a font under a name that starts with '@'; they are
  // left out. Returning 1 keeps the enumeration going.
  if (l->lfFaceName[0] != L'@') v->push_back(l->lfFaceName);
  return 1;
}
}  // namespace

// Disables the visible, enabled top-level windows of this thread apart from Except. The caller
// must pass the returned list to EnableTaskWindows on every path, including after an exception, or
// those windows stay locked.
std::vector<HWND> DisableTaskWindows(HWND Except) {
  TaskWindowList ctx{Except, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableTaskWindow, reinterpret_cast<LPARAM>(&ctx));
  return ctx.list;
}

void EnableTaskWindows(const std::vector<HWND>& List) {
  // A window on the list may have been destroyed in the meantime, hence the IsWindow test before
  // it is enabled.
  for (HWND w : List)
    if (IsWindow(w)) EnableWindow(w, TRUE);
}

// ---- TControlScrollBar / TScrollingWinControl ---------------------------------

Integer TControlScrollBar::ControlSize() {
  TRect r = FControl->GetClientRect();
  return FKind == sbHorizontal ? r.Width() : r.Height();
}

void TControlScrollBar::SetVisible(bool v) {
  FVisible = v;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetRange(Integer v) {
  FRange = std::max(0, v);
  FControl->UpdateScrollBars();
}

// Clamps to the scrollable distance, then moves the children by the opposite amount. With a range
// of 500 and a client size of 200 the highest position is 300; going from 100 to 150 gives a delta
// of -50, so the children move up or left by 50.
void TControlScrollBar::SetPosition(Integer v) {
  Integer maxPos = std::max(0, FRange - ControlSize());
  v = std::clamp(v, 0, maxPos);
  if (v == FPosition) return;
  Integer delta = FPosition - v;
  FPosition = v;
  if (FKind == sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
  if (FControl->HandleAllocated())
    SetScrollPos(FControl->GetHandle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, FPosition, TRUE);
}

bool TControlScrollBar::IsScrollBarVisible() { return FVisible && FRange > ControlSize(); }

void TControlScrollBar::Update() {
  if (!FControl->HandleAllocated()) return;
  // All zero apart from size and mask. Sent with SIF_ALL, an empty range makes Windows remove the
  // bar, which is what the hidden case relies on.
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  int bar = FKind == sbHorizontal ? SB_HORZ : SB_VERT;
  if (IsScrollBarVisible()) {
    // Windows counts nMax as part of the range. For a range of 500 and a page of 200, nMax is 499
    // and the highest reachable position 499 - 200 + 1 = 300, the same limit SetPosition uses.
    si.nMax = FRange - 1;
    si.nPage = UINT(ControlSize());
    si.nPos = FPosition;
  } else {
    // Without a bar the user could not scroll back, so the content returns to its origin.
    if (FPosition) SetPosition(0);
  }
  SetScrollInfo(FControl->GetHandle(), bar, &si, TRUE);
}

void TControlScrollBar::ScrollMessage(TWMScroll& Msg) {
  // A page step is nine tenths of the view, so a strip of the old content stays in sight: 180 for
  // a view of 200. The minimum of 1 keeps paging from standing still in a tiny window.
  Integer page = std::max(1, ControlSize() * 9 / 10);
  switch (Msg.ScrollCode()) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - page); break;
    case SB_PAGEDOWN: SetPosition(FPosition + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The 16-bit position of the message is enough for small ranges (and
      // is all a message sent by code carries); larger ranges read the
      // 32-bit tracking position.
      Integer pos = Word(Msg.Pos());
      if (FRange > 0x7FFF) {
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(FControl->GetHandle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, &si)) pos = si.nTrackPos;
      }
      SetPosition(pos);
      break;
    }
    case SB_TOP: SetPosition(0); break;
    // FRange is beyond the last position; SetPosition clamps it to the end.
    case SB_BOTTOM: SetPosition(FRange); break;
  }
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Both bars exist from here on, and the other methods use them without a null test.
  FHorzScrollBar = std::make_unique<TControlScrollBar>(this, sbHorizontal);
  FVertScrollBar = std::make_unique<TControlScrollBar>(this, sbVertical);
  FControlStyle.Include(csAcceptsControls);
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool v) {
  if (FAutoScroll == v) return;
  FAutoScroll = v;
  // Zero ranges hide both bars and, once there is a window, bring the content back to position 0.
  if (!v) {
    FHorzScrollBar->SetRange(0);
    FVertScrollBar->SetRange(0);
  }
  Realign();
}

void TScrollingWinControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // With these class styles every size change would invalidate the whole client area; without them
  // only newly exposed parts need painting.
  Params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateScrollBars();
}

// Shifts the children's stored bounds and then the pixels and child windows in a single
// ScrollWindowEx call. Alignment is held off meanwhile, since a realign in the middle would undo
// the shift.
void TScrollingWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) {
  if (!DeltaX && !DeltaY) return;
  DisableAlign();
  for (TControl* c : FControls) {
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated()) {
      // keep the fields in step; the window moves with ScrollWindow below
      c->UpdateBoundsRect(Bounds(c->GetLeft() + DeltaX, c->GetTop() + DeltaY, c->GetWidth(), c->GetHeight()));
    } else {
      c->UpdateBoundsRect(Bounds(c->GetLeft() + DeltaX, c->GetTop() + DeltaY, c->GetWidth(), c->GetHeight()));
    }
  }
  if (HandleAllocated()) {
    ScrollWindowEx(FHandle, DeltaX, DeltaY, nullptr, nullptr, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  }
  // Drops the alignment request that the moves may have left behind, then lowers the counter
  // directly, so leaving the block does not trigger a realign. The decrement pairs with
  // DisableAlign above.
  FControlState.Exclude(csAlignmentNeeded);
  --FAlignLevel;
}

// Finds the far right and bottom edge of the children and makes that, plus the margin, the scroll
// range. Child coordinates are relative to the scrolled view, so the position is added back: Left
// 50, width 100 at position 30 gives an edge of 180.
void TScrollingWinControl::CalcAutoRange() {
  if (!FAutoScroll) return;
  Integer right = 0, bottom = 0;
  for (TControl* c : FControls) {
    // Aligned controls take their size from the client area, so counting them would let the range
    // feed on itself. Hidden ones need no room.
    if (!c->GetVisible() || c->GetAlign() != alNone) continue;
    right = std::max(right, c->GetLeft() + c->GetWidth() + FHorzScrollBar->GetPosition());
    bottom = std::max(bottom, c->GetTop() + c->GetHeight() + FVertScrollBar->GetPosition());
  }
  FHorzScrollBar->SetRange(right + FHorzScrollBar->GetMargin());
  FVertScrollBar->SetRange(bottom + FVertScrollBar->GetMargin());
}

void TScrollingWinControl::UpdateScrollBars() {
  // Showing or hiding a bar changes the client size, which sends WM_SIZE and leads back here
  // through WMSize. The flag ends that circle.
  if (FUpdatingScrollBars) return;
  FUpdatingScrollBars = true;
  FHorzScrollBar->Update();
  FVertScrollBar->Update();
  FUpdatingScrollBars = false;
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  TWinControl::AlignControls(AControl, Rect);
  // Must follow the base call, because the range depends on where the children ended up.
  if (FAutoScroll) CalcAutoRange();
}

// Scrolls just far enough to bring the control into view, and not at all if it already fits. With
// a client width of 200 and a control 50 wide at 180, the position grows by 180 + 50 - 200 = 30.
// Controls not inside this container are ignored.
void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !ContainsControl(AControl)) return;
  TRect r = GetClientRect();
  TPoint p = AControl->ClientToParent(TPoint(0, 0), this);
  if (p.X < 0)
    FHorzScrollBar->SetPosition(FHorzScrollBar->GetPosition() + p.X);
  else if (p.X + AControl->GetWidth() > r.Width())
    FHorzScrollBar->SetPosition(FHorzScrollBar->GetPosition() + p.X + AControl->GetWidth() - r.Width());
  if (p.Y < 0)
    FVertScrollBar->SetPosition(FVertScrollBar->GetPosition() + p.Y);
  else if (p.Y + AControl->GetHeight() > r.Height())
    FVertScrollBar->SetPosition(FVertScrollBar->GetPosition() + p.Y + AControl->GetHeight() - r.Height());
}

void TScrollingWinControl::Dispatch(TMessage& Message) { TWinControl::Dispatch(Message); }

void TScrollingWinControl::WMHScroll(TWMScroll& Message) {
  // No control handle means that the message comes from the window's own bar. Messages from
  // separate scroll bar controls go to the base class.
  if (!Message.ScrollBar()) {
    FHorzScrollBar->ScrollMessage(Message);
    return;
  }
  TWinControl::WMHScroll(Message);
}

void TScrollingWinControl::WMVScroll(TWMScroll& Message) {
  if (!Message.ScrollBar()) {
    FVertScrollBar->ScrollMessage(Message);
    return;
  }
  TWinControl::WMVScroll(Message);
}

void TScrollingWinControl::WMSize(TWMSize& Message) {
  TWinControl::WMSize(Message);
  UpdateScrollBars();
}

// ---- TCustomForm --------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  // Forms start hidden, unlike a control that shows with its parent, and become visible through
  // Show or SetVisible.
  FVisible = false;
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FParentColor = false;
  FParentFont = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  FWidth = 320;
  FHeight = 240;
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FIcon = std::make_unique<TIcon>();
  // The callback captures this, which holds because the form owns the icon. IconChanged does
  // nothing until there is a window; CreateWnd sends the icon then.
  FIcon->OnChange = [this](TObject*) { IconChanged(); };
  // Pairs with RemoveForm in the destructor; the screen keeps a plain pointer, so a form must not
  // disappear without that call.
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy runs first, while canvas, window and components are still in place. An exception
  // from it is reported here, since one leaving a destructor would end the program.
  if (!FDying) {
    try {
      DoDestroy();
    } catch (...) {
      Application->HandleException(this);
    }
  }
  // Uses gScreen instead of Screen, which would create a new screen object if the old one is
  // already gone.
  if (TScreen* s = gScreen) s->RemoveForm(this);
  if (gApplication) {
    if (gApplication->FMainForm == this) gApplication->FMainForm = nullptr;
  }
  // Releases the device context while the window it belongs to still exists.
  FCanvas->FreeHandle();
  DestroyingWindowed();
}

// Runs Build with the form and its new components marked as loading, then finishes in a fixed
// order: Loaded for the form, Loaded for each component, scaling, alignment and last OnCreate.
// Handlers in OnCreate can therefore rely on final sizes and fully loaded components.
void TCustomForm::BuildForm(const std::function<void()>& Build) {
  FBuilding = true;
  SetLoadingState(true);
  try {
    Build();
  } catch (...) {
    FBuilding = false;
    // If Build throws, the loading marks are taken off again before the exception goes on, so
    // whatever was created is not left in the loading state.
    for (Integer i = 0; i < GetComponentCount(); ++i) GetComponents(i)->ExcludeComponentState(csLoading);
    SetLoadingState(false);
    throw;
  }
  FBuilding = false;
  Loaded();
  // Works on a copy of the list, because a Loaded call may add components while the loop is
  // running.
  std::vector<TComponent*> comps;
  for (Integer i = 0; i < GetComponentCount(); ++i) comps.push_back(GetComponents(i));
  for (TComponent* c : comps) c->Loaded();
  // A form designed at 96 pixels per inch on a screen with 120 is scaled by 120/96, that is 1.25.
  // Storing the new value afterwards keeps the scaling from being applied twice.
  if (FScaled && Screen->GetPixelsPerInch() != FPixelsPerInch) {
    ChangeScale(Screen->GetPixelsPerInch(), FPixelsPerInch);
    FPixelsPerInch = Screen->GetPixelsPerInch();
  }
  Realign();
  DoCreate();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation == opInsert) {
    // The new component is still being constructed: only its TComponent
    // part exists, which is all that is needed to mark it.
    if (FBuilding && AComponent && AComponent->GetOwner() == this) AComponent->IncludeComponentState(csLoading);
    return;
  }
  // Compares addresses only: a component being removed may already be partly destroyed, so it must
  // not be cast or called. The match needs the TComponent part to lie at the start of the control
  // object.
  if (static_cast<void*>(AComponent) == static_cast<void*>(FActiveControl)) FActiveControl = nullptr;
  if (static_cast<void*>(AComponent) == static_cast<void*>(FFocusedControl)) FFocusedControl = nullptr;
  // Goes through SetMenu so that the native menu is taken off the window as well.
  if (static_cast<void*>(AComponent) == static_cast<void*>(FMenu)) SetMenu(nullptr);
}

void TCustomForm::ControlRemoving(TControl* AControl) {
  TWinControl::ControlRemoving(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // Focus bookkeeping moves up to the parent when the removed control holds the focus itself or
    // contains the control that does.
    if (w->ContainsControl(FFocusedControl)) FFocusedControl = w->GetParent();
    if (w->ContainsControl(FActiveControl)) {
      FActiveControl = nullptr;
      // Moves the native focus to the form, because otherwise it would stay with a window that is
      // leaving. Skipped when the form or the control is already being destroyed.
      if (FActive && !IsDestroying() && FHandle && !w->IsDestroying()) ::SetFocus(FHandle);
    }
    if (TScreen* s = gScreen)
      if (w->ContainsControl(s->GetActiveControl())) s->SetActiveControl(nullptr);
  }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // CreateParams turns the border into window styles, so an existing window has to be made again;
  // without one, the stored value is enough.
  RecreateIfAllocated();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  if (FBorderIcons == v) return;
  FBorderIcons = v;
  RecreateIfAllocated();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (FFormStyle == v) return;
  FFormStyle = v;
  if (FHandle)
    SetWindowPos(FHandle, v == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::GetWindowState() const {
  // The user can minimize or maximize the window directly, so a live window is asked first and the
  // field serves only as the answer for normal or missing windows.
  if (FHandle) {
    if (IsIconic(FHandle)) return wsMinimized;
    if (IsZoomed(FHandle)) return wsMaximized;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState v) {
  FWindowState = v;
  // While the form is hidden the state is only recorded; CMShowingChanged uses it when the window
  // is shown.
  if (FHandle && IsWindowVisible(FHandle)) {
    // Indexed by TWindowState, so the order must match that enum.
    static const int cmds[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ShowWindow(FHandle, cmds[v]);
  }
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  // The control must belong to this form, must not be the form itself and must be able to take the
  // focus. During loading that last test is waived, as controls may not be visible yet.
  if (Control && (Control == this || GetParentForm(Control) != this || !(IsLoading() || Control->CanFocus())))
    throw EInvalidOperation(kCannotFocus);
  FActiveControl = Control;
  if (!IsLoading()) {
    // An inactive form only remembers the control. SetActive moves the focus to it once the form
    // is activated.
    if (FActive) SetWindowFocus();
  }
}

void TCustomForm::SetMenu(TMainMenu* v) {
  FMenu = v;
  if (FHandle) {
    HMENU h = (v && MainMenuHandleProc) ? MainMenuHandleProc(v) : nullptr;
    ::SetMenu(FHandle, h);
    DrawMenuBar(FHandle);
  }
}

void TCustomForm::IconChanged() {
  if (!FHandle) return;
  HICON h = FIcon->GetEmpty() ? nullptr : FIcon->GetHandle();
  SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(h));
  SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(h));
}

void TCustomForm::SetAlphaBlend(bool v) {
  FAlphaBlend = v;
  ApplyAlphaBlend();
}

void TCustomForm::SetAlphaBlendValue(Byte v) {
  FAlphaBlendValue = v;
  ApplyAlphaBlend();
}

void TCustomForm::ApplyAlphaBlend() {
  if (!FHandle) return;
  LONG ex = GetWindowLongW(FHandle, GWL_EXSTYLE);
  if (FAlphaBlend) {
    // The layered style has to be present before SetLayeredWindowAttributes, which fails on an
    // ordinary window.
    SetWindowLongW(FHandle, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(FHandle, 0, FAlphaBlendValue, LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongW(FHandle, GWL_EXSTYLE, ex & ~LONG(WS_EX_LAYERED));
    // Taking the layered style away leaves nothing valid on screen, so frame, background and
    // children are all painted again.
    RedrawWindow(FHandle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

// Translates border style and icons into window styles. For a form with a parent, the frame
// computed here is dropped at the end and the child styles from the base class stay.
void TCustomForm::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  bool topLevel = !FParent && !FParentWindow;
  if (topLevel) {
    Params.Style &= ~DWORD(WS_CHILD | WS_GROUP | WS_TABSTOP);
    // The application window is never shown here, so it cannot stand for the
    // program on the task bar: the main form does, and other forms belong to
    // it (staying above it and going with it).
    HWND owner = nullptr;
    TApplication* app = Application;
    if (app->FMainForm && app->FMainForm != this && app->FMainForm->HandleAllocated())
      owner = app->FMainForm->GetHandle();
    Params.WndParent = owner;
    if (app->FMainForm == this || !app->FMainForm) Params.ExStyle |= WS_EX_APPWINDOW;
  }
  Params.WindowClass.style = CS_DBLCLKS;
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  DWORD style = 0, ex = 0;
  TBorderIcons icons = FBorderIcons;
  switch (FBorderStyle) {
    case bsNone:
      if (topLevel) style = WS_POPUP;
      icons = TBorderIcons{};
      break;
    case bsSingle:
    case bsToolWindow:
      style = WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      style = WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      style = WS_POPUP | WS_CAPTION;
      ex = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      Params.WindowClass.style |= CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
      // The product of two sets is their intersection: a dialog keeps at most the system menu and
      // help icons, whatever FBorderIcons holds. Tool windows are cut down in the same way below.
      icons = icons * TBorderIcons{biSystemMenu, biHelp};
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) {
    ex |= WS_EX_TOOLWINDOW;
    icons = icons * TBorderIcons{biSystemMenu};
  }
  if (icons.Contains(biSystemMenu)) style |= WS_SYSMENU;
  if (icons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
  if (icons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
  // Windows does not show the help button together with minimize or maximize buttons, so it is
  // asked for only when both are absent.
  if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
    ex |= WS_EX_CONTEXTHELP;
  if (topLevel) {
    Params.Style |= style;
    Params.ExStyle |= ex;
  }
}

// SetMenu, IconChanged and ApplyAlphaBlend do not reach the system without a handle, so their
// stored state is applied here. This also restores it after the window has been recreated.
void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  if (FMenu && MainMenuHandleProc) ::SetMenu(FHandle, MainMenuHandleProc(FMenu));
  if (!FIcon->GetEmpty()) IconChanged();
  ApplyAlphaBlend();
}

void TCustomForm::DestroyWnd() {
  FCanvas->FreeHandle();
  TScrollingWinControl::DestroyWnd();
}

TRect TCustomForm::GetClientRect() {
  if (FHandle) return TScrollingWinControl::GetClientRect();
  // No window yet: derive the client size from the frame the window will get.
  TCreateParams p;
  CreateParams(p);
  RECT r{0, 0, 0, 0};
  // Adjusting an empty rectangle yields just the frame. If it comes back as (-8, -31, 8, 8), the
  // frame takes 16 by 39, and a 320 by 240 form has a client area of 304 by 201.
  AdjustWindowRectEx(&r, p.Style, FMenu != nullptr && !(p.Style & WS_CHILD), p.ExStyle);
  Integer w = FWidth - (r.right - r.left), h = FHeight - (r.bottom - r.top);
  return TRect(0, 0, std::max(0, w), std::max(0, h));
}

void TCustomForm::SetClientSize(const TPoint& Size) {
  TRect c = GetClientRect();
  // Changes the outer size by the difference between wanted and current client size: with width
  // 320, client width 304 and a wanted 400, the result is 416.
  SetBounds(FLeft, FTop, FWidth - c.Width() + Size.X, FHeight - c.Height() + Size.Y);
}

void TCustomForm::AdjustClientRect(TRect& Rect) { TScrollingWinControl::AdjustClientRect(Rect); }

void TCustomForm::Loaded() { TScrollingWinControl::Loaded(); }

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::PaintWindow(HDC DC) {
  FCanvas->PaintWith(DC, [this] { Paint(); });
}

void TCustomForm::WMPaint(TWMPaint& Message) {
  CustomWMPaint(Message);
}

void TCustomForm::WMEraseBkgnd(TWMEraseBkgnd& Message) { TScrollingWinControl::WMEraseBkgnd(Message); }

void TCustomForm::WndProc(TMessage& Message) { TScrollingWinControl::WndProc(Message); }

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATE: { TWMActivate v(Message); WMActivate(v); return; }
    case WM_CLOSE: { TWMClose v(Message); WMClose(v); return; }
    case WM_NEXTDLGCTL: WMNextDlgCtl(Message); return;
    case WM_SYSCOMMAND: { TWMSysCommand v(Message); WMSysCommand(v); return; }
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(Message); return;
    case CM_ACTIVATE: CMActivate(Message); return;
    case CM_DEACTIVATE: CMDeactivate(Message); return;
    case CM_RELEASE: CMRelease(Message); return;
    default: TScrollingWinControl::Dispatch(Message); return;
  }
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}
void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}
void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

// Needs both the flag and a window that is really visible; the flag alone is set before ShowWindow
// runs.
bool TCustomForm::Showing() { return FVisible && FHandle && IsWindowVisible(FHandle); }

bool TCustomForm::CanFocus() {
  if (FParent) return TScrollingWinControl::CanFocus();
  return FVisible && FEnabled;
}

void TCustomForm::Show() {
  SetVisible(true);
  // Raises a form that was already visible, where setting the flag again may change nothing.
  if (FHandle) BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::SetVisibleForm(bool v) { SetVisible(v); }

void TCustomForm::CMVisibleChanged(TMessage&) {
  if (FParent || FParentWindow) {
    // A form inside another control behaves like any child window.
    if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
  }
  Perform(CM_SHOWINGCHANGED);
}

// Places a top-level form according to FPosition, once only, so that hiding and showing it later
// keeps the place the user gave it.
void TCustomForm::ApplyPosition() {
  if (FPositioned) return;
  FPositioned = true;
  if (FParent || FParentWindow) return;
  TRect area = Screen->GetWorkAreaRect();
  auto center = [&](const TRect& r) {
    Integer l = r.Left + (r.Width() - FWidth) / 2;
    Integer t = r.Top + (r.Height() - FHeight) / 2;
    // The far edge is limited first and the near edge last, so a form larger than the work area
    // keeps its top left corner visible. Width 1200 in an area from 0 to 1000 gives -100, then
    // -200, and finally 0.
    l = std::max<Integer>(area.Left, std::min<Integer>(l, area.Right - FWidth));
    t = std::max<Integer>(area.Top, std::min<Integer>(t, area.Bottom - FHeight));
    SetBounds(l, t, FWidth, FHeight);
  };
  TCustomForm* main = Application->GetMainForm();
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      center(area);
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* ref = main;
      // A form as owner takes precedence; with any other owner the main form remains the
      // reference.
      if (FPosition == poOwnerFormCenter)
        if (auto* o = dynamic_cast<TCustomForm*>(GetOwner())) ref = o;
      if (ref && ref != this && ref->HandleAllocated()) {
        RECT r{};
        GetWindowRect(ref->GetHandle(), &r);
        center(TRect(r));
      } else {
        center(area);
      }
      break;
    }
    default:
      break;
  }
}

// Brings the native window in line with FVisible. When showing, the window is created, OnShow
// runs, the position is applied and the window appears last, so size changes made in OnShow count
// for centring and are not seen as a jump.
void TCustomForm::CMShowingChanged(TMessage&) {
  if (FParent || FParentWindow) return;
  if (FVisible) {
    HandleNeeded();
    try {
      DoShow();
    } catch (...) {
      Application->HandleException(this);
    }
    if (!FVisible) return;  // OnShow hid it again
    ApplyPosition();
    // A window its owner already showed (e.g. without activation) stays as it is.
    static const int cmds[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    // FWindowState picks the command, so the table above must follow the order of TWindowState.
    if (!IsWindowVisible(FHandle)) ShowWindow(FHandle, cmds[FWindowState]);
    FFormState.Include(fsVisible);
  } else {
    try {
      DoHide();
    } catch (...) {
      Application->HandleException(this);
    }
    if (FHandle) {
      // Hiding the active window makes Windows choose the next one, which may belong to another
      // program; activating the owner explicitly avoids that.
      if (FActive && GetActiveWindow() == FHandle) {
        // Give activation back to the owner before the window disappears.
        HWND owner = GetWindow(FHandle, GW_OWNER);
        ShowWindow(FHandle, SW_HIDE);
        if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner)) SetActiveWindow(owner);
      } else {
        ShowWindow(FHandle, SW_HIDE);
      }
    }
    FFormState.Exclude(fsVisible);
  }
}

void TCustomForm::CMTextChanged(TMessage& Message) { TScrollingWinControl::CMTextChanged(Message); }

void TCustomForm::SetActive(bool v) {
  FActive = v;
  if (v) {
    // On first activation without an active control, the search picks a control to receive the
    // focus.
    if (!FActiveControl && !IsDesigning()) FActiveControl = FindNextControl(nullptr, true, true, false);
    Screen->SetActiveForm(this);
    // Remembered so that the test below can tell a control that kept the focus from one that
    // SetWindowFocus has just given it to.
    TWinControl* focusedBefore = FFocusedControl;
    SetWindowFocus();
    // A control that kept the focus is told here; a new one was told when
    // it took the focus.
    if (FActiveControl && FActiveControl == FFocusedControl && FFocusedControl == focusedBefore)
      FActiveControl->Perform(CM_UIACTIVATE);
    Activate();
  } else {
    Deactivate();
  }
}

void TCustomForm::SetWindowFocus() {
  if (!FHandle) return;
  HWND w = FHandle;
  // Falls back to the form's own window if the active control is hidden or disabled.
  if (FActiveControl && FActiveControl->CanFocus()) w = FActiveControl->GetHandle();
  ::SetFocus(w);
}

void TCustomForm::SetFocus() {
  if (!FActive) {
    if (!CanFocus()) throw EInvalidOperation(kCannotFocus);
    SetWindowFocus();
  }
}

void TCustomForm::FocusControl(TWinControl* Control) {
  bool wasActive = FActive;
  SetActiveControl(Control);
  // SetActiveControl moves the native focus only for an active form, so in the other cases it is
  // moved here. If the control cannot take it, the form does.
  if (!wasActive || !Control || !Control->Focused()) {
    if (Control && Control->CanFocus())
      ::SetFocus(Control->GetHandle());
    else
      SetFocus();
  }
}

// Updates form and screen, then sends CM_EXIT and CM_ENTER along the parent chain. Moving from an
// edit in panel A to one in panel B sends CM_EXIT to the edit and A, then CM_ENTER to B and the
// new edit. Returns false if a handler moved the focus elsewhere, because a nested call has then
// taken over.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (IsDestroying()) return false;
  if (Control != this) FActiveControl = Control;
  Screen->SetActiveForm(this);
  Screen->SetActiveControl(Control);
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  TWinControl* focused = FFocusedControl ? FFocusedControl : this;
  // The control already has the focus as far as the form knows, so no exit or enter messages are
  // sent.
  if (focused == Control) {
    FFocusedControl = Control;
    return true;
  }
  HWND focusHandle = Control->HandleAllocated() ? Control->GetHandle() : nullptr;
  // Leave every control that does not contain the new one...
  while (focused && focused != this && !focused->ContainsControl(Control)) {
    TWinControl* leaving = focused;
    // The field is moved up before CM_EXIT is sent, so a handler that changes the focus starts
    // from the correct container.
    FFocusedControl = focused = leaving->GetParent();
    leaving->Perform(CM_EXIT);
    if (!FFocusedControl || GetFocus() != focusHandle) return false;
    focused = FFocusedControl;
  }
  if (!focused) focused = this;
  // ... then enter each control from the common container down to it.
  while (focused != Control) {
    // Climbs from the new control to its ancestor directly below the container entered last, so
    // containers are entered from the outside in.
    TWinControl* c = Control;
    while (c->GetParent() && c->GetParent() != focused) c = c->GetParent();
    // The chain ended without meeting the container; leaving the loop prevents an endless search.
    if (c->GetParent() != focused) break;
    FFocusedControl = focused = c;
    c->Perform(CM_ENTER);
    if (GetFocus() != focusHandle) return false;
  }
  FFocusedControl = Control;
  if (FActive && Control != this) Control->Perform(CM_UIACTIVATE);
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  // On removal the focus record passes to the parent at once, since the control will no longer be
  // there to be left.
  if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->GetParent();
  if (Control->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

bool TCustomForm::IsShortCut(TWMKey& Message) {
  return FMenu && MainMenuShortCutProc && MainMenuShortCutProc(FMenu, Message);
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form only notes the cancel result. The loop in ShowModal sees it and calls CloseModal,
  // which asks CloseQuery and runs OnClose, so neither happens twice.
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the program whatever action OnClose chose, except caNone, which has
  // already returned.
  if (gApplication && gApplication->FMainForm == this) {
    gApplication->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

// Safe to call from the form's own event handlers when a window exists, because the posted message
// deletes the form only after the current handler has returned. Without a window the form is
// deleted at once and must not be used after the call.
void TCustomForm::Release() {
  if (FHandle)
    PostMessageW(FHandle, CM_RELEASE, 0, 0);
  else
    delete this;
}

// Decides whether a modal result may stand. Refusal by CloseQuery, the action caNone or an
// exception sets it back to mrNone, which keeps the loop in ShowModal running.
void TCustomForm::CloseModal() {
  try {
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    switch (action) {
      case caNone: FModalResult = mrNone; break;
      case caFree: Release(); break;
      default: break;
    }
  } catch (...) {
    FModalResult = mrNone;
    Application->HandleException(this);
  }
}

// Shows the form and runs its own message loop until a result other than mrNone survives
// CloseModal. The form must be hidden, enabled and not already modal beforehand.
TModalResult TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation(kCannotShowModal);
  // Ends a drag or other mouse capture first; its window is about to be disabled and would
  // otherwise keep receiving the mouse.
  if (GetCapture()) SendMessageW(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  Application->CancelHint();
  FFormState.Include(fsModal);
  HWND activeWindow = GetActiveWindow();
  TCustomForm* prevActiveForm = Screen->GetActiveForm();
  HandleNeeded();
  // Needs the form's handle as the exception, which is why HandleNeeded comes before it.
  std::vector<HWND> disabled = DisableTaskWindows(FHandle);
  TModalResult result = mrNone;
  try {
    Show();
    try {
      SendMessageW(FHandle, CM_ACTIVATE, 0, 0);
      // Cleared after showing, so a result left from an earlier run or set in OnShow does not end
      // the loop.
      FModalResult = mrNone;
      do {
        Application->HandleMessage();
        // When the program is ending, the result is forced to mrCancel without asking CloseQuery,
        // so the modal loop cannot hold up shutdown.
        if (Application->Terminated())
          FModalResult = mrCancel;
        else if (FModalResult != mrNone)
          CloseModal();
      } while (FModalResult == mrNone);
      result = FModalResult;
      SendMessageW(FHandle, CM_DEACTIVATE, 0, 0);
      // If another window has become active meanwhile, activation is not pulled back to the
      // earlier one.
      if (GetActiveWindow() != FHandle) activeWindow = nullptr;
    } catch (...) {
      Hide();
      throw;
    }
    Hide();
  } catch (...) {
    // The failure path has to enable the other windows too, or the program would no longer accept
    // input.
    EnableTaskWindows(disabled);
    FFormState.Exclude(fsModal);
    throw;
  }
  EnableTaskWindows(disabled);
  if (activeWindow && IsWindow(activeWindow)) SetActiveWindow(activeWindow);
  (void)prevActiveForm;
  FFormState.Exclude(fsModal);
  return result;
}

void TCustomForm::WMActivate(TWMActivate& Message) {
  SetActive(Message.Active() != WA_INACTIVE);
  Message.Result = 0;
}

void TCustomForm::WMClose(TWMClose&) { Close(); }

void TCustomForm::WMNextDlgCtl(TMessage& Message) {
  if (LOWORD(Message.LParam)) {
    HWND target = reinterpret_cast<HWND>(Message.WParam);
    // Library controls go through their own SetFocus; windows unknown to the library get the
    // native focus directly.
    if (TWinControl* c = FindControl(target))
      c->SetFocus();
    else
      ::SetFocus(target);
  } else {
    // wParam 0 = next control in tab order, non-zero = previous.
    SelectNext(FActiveControl, Message.WParam == 0, true);
  }
}

void TCustomForm::WMSysCommand(TWMSysCommand& Message) { DefaultHandler(Message); }

void TCustomForm::WMGetMinMaxInfo(TMessage& Message) {
  // The default handler runs first so that the system's limits are in place and only positive
  // constraints replace them. A constraint of 0 means no limit.
  DefaultHandler(Message);
  auto* mmi = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  if (!mmi) return;
  if (FConstraints->GetMinWidth() > 0) mmi->ptMinTrackSize.x = FConstraints->GetMinWidth();
  if (FConstraints->GetMinHeight() > 0) mmi->ptMinTrackSize.y = FConstraints->GetMinHeight();
  if (FConstraints->GetMaxWidth() > 0) mmi->ptMaxTrackSize.x = FConstraints->GetMaxWidth();
  if (FConstraints->GetMaxHeight() > 0) mmi->ptMaxTrackSize.y = FConstraints->GetMaxHeight();
}

void TCustomForm::WMMenuCommand(TWMCommand& Message) {
  if (FMenu && MainMenuCommandProc && MainMenuCommandProc(FMenu, Message.ItemID())) {
    Message.Result = 0;
    return;
  }
  DefaultHandler(Message);
}

void TCustomForm::WMCommand(TWMCommand& Message) {
  // Without a control handle, code 0 stands for a menu item and 1 for an accelerator key;
  // everything else is a notification from a child control.
  if (!Message.Ctl() && Message.NotifyCode() <= 1) {
    WMMenuCommand(Message);
    return;
  }
  TScrollingWinControl::WMCommand(Message);
}

void TCustomForm::WMSetFocus(TWMSetFocus& Message) {
  DefaultHandler(Message);
  // The form itself got the focus: hand it on to its active control.
  if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus() && FActiveControl->HandleAllocated() &&
      !IsDestroying())
    ::SetFocus(FActiveControl->GetHandle());
  else
    SetFocusedControl(this);
}

void TCustomForm::CMDialogKey(TWMKey& Message) {
  // KeyState is negative while a key is down, so this block runs only without Alt. Tab moves on
  // and Shift+Tab back; Ctrl+Tab is left to the base class. Arrow keys move among the controls of
  // the same parent.
  if (KeyState(VK_MENU) >= 0) {
    switch (Message.CharCode()) {
      case VK_TAB:
        if (KeyState(VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, KeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (FActiveControl && FActiveControl->GetParent()) {
          FActiveControl->GetParent()->SelectNext(FActiveControl,
                                                  Message.CharCode() == VK_RIGHT || Message.CharCode() == VK_DOWN,
                                                  false);
          Message.Result = 1;
          return;
        }
        break;
    }
  }
  TScrollingWinControl::CMDialogKey(Message);
}

void TCustomForm::CMActivate(TMessage&) {}

void TCustomForm::CMDeactivate(TMessage&) {}

// The form is gone after this line, so neither this method nor its case in Dispatch may touch a
// member afterwards.
void TCustomForm::CMRelease(TMessage&) { delete this; }

void TCustomForm::UpdateBorderIcons() { RecreateIfAllocated(); }

// ---- THintWindow ----------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clInfoBk;
  FBrush->SetColor(FColor);
  FFont->Assign(Screen->GetHintFont());
  FParentFont = false;
  // CalcHintRect measures and Paint draws with the canvas font, so it needs the hint font as well
  // as the control does.
  FCanvas->GetFont()->Assign(Screen->GetHintFont());
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Assigned, not added: the child styles from the base class must go, as the hint is a popup
  // without parent or owner.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
  Params.WndParent = nullptr;
}

void THintWindow::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEACTIVATE) {
    // Clicking the hint must not take activation away from the form beneath it.
    Message.Result = MA_NOACTIVATE;
    return;
  }
  if (Message.Msg == WM_ACTIVATE || Message.Msg == WM_ACTIVATEAPP) {
    DefaultHandler(Message);
    return;
  }
  TCustomControl::Dispatch(Message);
}

void THintWindow::Paint() {
  HDC dc = FCanvas->GetHandle();
  TRect r = GetClientRect();
  r.Left += 2;
  r.Top += 2;
  HGDIOBJ old = SelectObject(dc, FCanvas->GetFont()->GetHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, COLORREF(ColorToRGB(Screen->GetHintFont()->GetColor())));
  UnicodeString text = GetText();
  DrawTextW(dc, text.c_str(), int(text.size()), r.ptr(), DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
  // The previous font goes back into the device context, because a GDI font must not be deleted
  // while still selected.
  SelectObject(dc, old);
}

TRect THintWindow::CalcHintRect(Integer MaxWidth, const UnicodeString& AHint, void*) {
  TRect r(0, 0, MaxWidth, 0);
  HDC dc = FCanvas->GetHandle();
  HGDIOBJ old = SelectObject(dc, FCanvas->GetFont()->GetHandle());
  // DT_CALCRECT only measures. The other flags have to match those in Paint, or lines would wrap
  // differently from what was measured. The extra 6 and 2 are room for the text offset: text of
  // 100 by 13 gives 106 by 15.
  DrawTextW(dc, AHint.c_str(), int(AHint.size()), r.ptr(), DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const UnicodeString& AHint) {
  // While this is set, CMTextChanged leaves the size alone; otherwise SetText would replace the
  // rectangle passed in.
  auto activating = SetForScope(FActivating, true);
  SetText(AHint);
  // Keep the hint on the screen: moved back from the far edge, then from
  // the near one.
  auto keepInside = [](LONG& lo, LONG& hi, LONG limit) {
    // With a limit of 1920, a span from 1880 to 1980 moves back by 60 to 1820 to 1920. If that
    // pushes the near edge below 0, the second step puts it at 0, so an oversized hint loses its
    // far end.
    if (hi > limit) {
      lo -= hi - limit;
      hi = limit;
    }
    if (lo < 0) {
      hi -= lo;
      lo = 0;
    }
  };
  keepInside(Rect.Left, Rect.Right, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  keepInside(Rect.Top, Rect.Bottom, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  UpdateBoundsRect(Rect);
  FVisible = true;
  SetWindowPos(GetHandle(), nullptr, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindowNoActivate(GetHandle(), HWND_TOPMOST);
  Invalidate();
}

void THintWindow::ActivateHintData(const TRect& Rect, const UnicodeString& AHint, void*) { ActivateHint(Rect, AHint); }

bool THintWindow::IsHintMsg(const MSG& Msg) {
  switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      // Input counts only while a hint is on screen, so a pending hint is not cancelled from here.
      return HandleAllocated() && IsWindowVisible(FHandle);
  }
  return false;
}

// Destroys just the native window. The object stays, and ActivateHint gets a new window through
// GetHandle.
void THintWindow::ReleaseHandle() {
  FVisible = false;
  DestroyHandle();
}

// Lets the mouse through to the window below on the same thread, so a hint under the cursor does
// not hide its own control.
void THintWindow::WMNCHitTest(TWMNCHitTest& Message) { Message.Result = HTTRANSPARENT; }

void THintWindow::WMNCPaint(TMessage& Message) { DefaultHandler(Message); }

void THintWindow::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  if (FActivating) return;
  TRect r = CalcHintRect(Screen->GetWidth(), GetText(), nullptr);
  SetBounds(FLeft, FTop, r.Width(), r.Height());
}

// ---- TApplication ---------------------------------------------------------------

static LRESULT CALLBACK AppWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // While the constructor creates the window gApplication is still null and messages take the
  // default path; calling GetHandle at that point would start creating another window.
  if (gApplication && gApplication->GetHandle() == hwnd) {
    TMessage m(msg, wParam, lParam);
    try {
      gApplication->WndProc(m);
    } catch (...) {
      // No exception may pass through a Windows callback, so even one thrown while reporting the
      // first is swallowed.
      try {
        gApplication->HandleException(gApplication);
      } catch (...) {
      }
    }
    return m.Result;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // Threads hand work to the main thread through Synchronize: a posted
  // message wakes the loop, which then runs the queue.
  HWND wnd = GetHandle();
  WakeMainThread = [wnd] { PostMessageW(wnd, WM_NULL, 0, 0); };
}

TApplication::~TApplication() {
  // Cleared before the window goes, as the callback holds its handle by value.
  WakeMainThread = nullptr;
  if (FHandle) {
    KillTimer(FHandle, kHintTimer);
    DestroyWindow(FHandle);
  }
  if (gApplication == this) gApplication = nullptr;
}

HWND TApplication::GetHandle() {
  if (!FHandle) {
    static bool registered = false;
    // The window class belongs to the process, so it is registered once even if the window is made
    // again.
    if (!registered) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = AppWndProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"TApplication";
      RegisterClassW(&wc);
      registered = true;
    }
    FHandle = CreateWindowExW(0, L"TApplication", GetTitle().c_str(), WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS |
                                  WS_SYSMENU | WS_MINIMIZEBOX,
                              0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  return FHandle;
}

void TApplication::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_TIMER:
      if (Message.WParam == kHintTimer) {
        HintTimerExpired();
        return;
      }
      break;
    case WM_CLOSE:
      // A close request for the application window becomes a normal close of the main form, with
      // its CloseQuery and OnClose.
      if (FMainForm) FMainForm->Close();
      return;
    case WM_NULL:
      // WM_NULL is what WakeMainThread posts; the queued calls from other threads run here.
      CheckSynchronize();
      return;
  }
  Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                           ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&icc);
}

UnicodeString TApplication::GetExeName() const {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, &buf[0], DWORD(buf.size()));
    // A length equal to the buffer size means the path was cut off, so the buffer is doubled, 260
    // to 520 and so on, until it fits.
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

// Without a set title, the program's file name is used without folder and extension:
// C:\Tools\Editor.exe gives Editor.
UnicodeString TApplication::GetTitle() const {
  if (!FTitle.empty()) return FTitle;
  UnicodeString exe = GetExeName();
  size_t slash = exe.find_last_of(L"\\/");
  if (slash != UnicodeString::npos) exe = exe.substr(slash + 1);
  size_t dot = exe.rfind(L'.');
  if (dot != UnicodeString::npos) exe = exe.substr(0, dot);
  return exe;
}

void TApplication::SetTitle(const UnicodeString& v) {
  FTitle = v;
  if (FHandle) SetWindowTextW(FHandle, GetTitle().c_str());
}

bool TApplication::GetActive() const {
  HWND a = GetActiveWindow();
  return a && FindControl(a) != nullptr;
}

void TApplication::Run() {
  if (!FMainForm) return;
  if (FShowMainForm) FMainForm->Show();
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
  // The forms go with the application, while it still runs its message machinery.
  CancelHint();
  while (GetComponentCount() > 0) delete GetComponents(GetComponentCount() - 1);
}

// Only posts WM_QUIT. FTerminated is set when ProcessMessage reads it, so messages posted earlier
// are still handled.
void TApplication::Terminate() { PostQuitMessage(0); }

// Removes the hint on matching input but answers false in any case, so the message itself goes on
// to its window.
bool TApplication::IsHintMsg(MSG& Msg) {
  if (FHintWindow && FHintWindow->IsHintMsg(Msg)) CancelHint();
  return false;
}

// Offers a key to the library before Windows translates it. The search climbs from the target to
// the first window that belongs to a control and gives up at a window that is not a child. A
// non-zero answer to the CN_BASE message means that the key is used up.
bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  HWND wnd = GetCapture();
  if (!wnd) {
    wnd = Msg.hwnd;
    while (wnd && !FindControl(wnd)) {
      if (!(GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD)) return false;
      wnd = GetParent(wnd);
    }
  } else if (!FindControl(wnd)) {
    return false;
  }
  if (!wnd) return false;
  return SendMessageW(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    // True, although nothing was dispatched: false would send HandleMessage into Idle, which might
    // wait for input that never comes.
    return true;
  }
  Deliver(Msg);
  return true;
}

void TApplication::Deliver(MSG& Msg) {
  bool handled = false;
  if (OnMessage) OnMessage(Msg, handled);
  if (!handled && !IsHintMsg(Msg) && !IsKeyMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
  }
}

void TApplication::ProcessMessages() {
  MSG m;
  while (ProcessMessage(m)) {
  }
}

void TApplication::DoMouseIdle() {
  POINT p{};
  ::GetCursorPos(&p);
  TControl* c = FindDragTarget(TPoint(p), true);
  // The control under the mouse decides the long hint. Its nearest ancestor with a hint text
  // supplies it, and outside all controls the hint becomes empty.
  FMouseControl = c;
  if (FShowHint && !c) CancelHint();
  TControl* h = c;
  while (h && h->GetHint().empty()) h = h->GetParent();
  SetHint(h ? GetLongHint(h->GetHint()) : UnicodeString());
}

void TApplication::Idle(const MSG&) {
  DoMouseIdle();
  // Stays true unless queued thread work ran or OnIdle clears it; then the method returns without
  // waiting and the loop comes back for another round.
  bool done = true;
  if (CheckSynchronize()) done = false;
  if (OnIdle) {
    try {
      OnIdle(this, done);
    } catch (...) {
      HandleException(this);
    }
  }
  // Unlike WaitMessage, this also returns for input that is already queued
  // but was looked at before (e.g. by a filtered PeekMessage).
  if (done) MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TApplication::HandleMessage() {
  MSG m;
  if (!ProcessMessage(m)) Idle(m);
}

void TApplication::HandleException(TObject* Sender) {
  // Releases the mouse first, so a message box can be used even if the exception came in the
  // middle of a drag.
  if (HWND cap = GetCapture()) SendMessageW(cap, WM_CANCELMODE, 0, 0);
  // Works only inside a catch block; elsewhere there is no current exception and the method
  // returns. EAbort ends silently, and foreign exceptions are wrapped so that OnException always
  // receives an Exception.
  std::exception_ptr ep = std::current_exception();
  if (!ep) return;
  try {
    std::rethrow_exception(ep);
  } catch (EAbort&) {
  } catch (Exception& e) {
    if (OnException)
      OnException(Sender, &e);
    else
      ShowException(e);
  } catch (std::exception& e) {
    Exception wrapped(Utf8ToWide(e.what()));
    if (OnException)
      OnException(Sender, &wrapped);
    else
      ShowException(wrapped);
  } catch (...) {
    Exception wrapped(L"Unbekannte Ausnahme");
    if (OnException)
      OnException(Sender, &wrapped);
    else
      ShowException(wrapped);
  }
}

void TApplication::ShowException(const Exception& E) {
  UnicodeString msg = E.Message;
  // Like the platform, a message gets a closing full stop unless it already
  // ends in punctuation (or in a character below '.', e.g. ')' or '!').
  if (!msg.empty()) {
    wchar_t last = msg.back();
    if (last > L'.' && last != L'?' && last != L':' && last != L';') msg += L'.';
  }
  MessageBox(msg, GetTitle(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const UnicodeString& Text, const UnicodeString& Caption, UINT Flags) {
  HWND owner = nullptr;
  if (FMainForm && FMainForm->HandleAllocated() && IsWindowVisible(FMainForm->GetHandle()))
    owner = FMainForm->GetHandle();
  HWND active = GetActiveWindow();
  // An active window of the library is preferred over the main form as owner, so the box appears
  // above a modal form.
  if (active && FindControl(active)) owner = active;
  if (MessageBoxHook) return MessageBoxHook(owner, Text, Caption, Flags);
  return MessageBoxW(owner, Text.c_str(), Caption.c_str(), Flags);
}

void TApplication::SetShowHint(bool v) {
  if (FShowHint == v) return;
  FShowHint = v;
  // The hint window is made anew on the next hint.
  CancelHint();
  if (FHintWindow) {
    THintWindow* w = FHintWindow;
    // Cleared before the delete, so code running during destruction no longer finds the old
    // window.
    FHintWindow = nullptr;
    delete w;
  }
}

void TApplication::SetHintColor(TColor v) {
  FHintColor = v;
  if (FHintWindow) FHintWindow->SetColor(v);
}

void TApplication::SetHint(const UnicodeString& v) {
  if (FHint == v) return;
  FHint = v;
  if (OnHint) {
    try {
      OnHint(this);
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::StartHintTimer(UINT Value, int Kind) {
  StopHintTimer();
  // The kind is stored only if the timer was really created, so StopHintTimer knows whether there
  // is one to remove. A delay of 0 becomes 1.
  if (SetTimer(GetHandle(), kHintTimer, Value ? Value : 1, nullptr)) FHintTimerKind = Kind;
}

void TApplication::StopHintTimer() {
  if (FHintTimerKind != htNone && FHandle) KillTimer(FHandle, kHintTimer);
  FHintTimerKind = htNone;
}

void TApplication::HintTimerExpired() {
  // Read before StopHintTimer, which resets it. Stopping also makes the repeating Windows timer
  // fire just once.
  int kind = FHintTimerKind;
  StopHintTimer();
  POINT p{};
  ::GetCursorPos(&p);
  switch (kind) {
    case htShow:
    case htReshow:
      ActivateHint(TPoint(p));
      break;
    case htHide:
      if (FHintWindow) FHintWindow->ReleaseHandle();
      FHintActive = false;
      break;
  }
}

static TControl* HintControlOf(TControl* c) {
  while (c && !c->GetShowHint()) c = c->GetParent();
  return c;
}

// Called with mouse messages to start the wait for a hint. The nearest ancestor that shows hints
// is responsible; without one, any hint is cancelled.
void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  if (!FShowHint || !Control) return;
  TWMMouse mm(Message);
  TPoint screen;
  try {
    screen = Control->ClientToScreen(mm.Pos());
  } catch (EInvalidOperation&) {
    return;
  }
  TControl* target = FindDragTarget(screen, true);
  TControl* hc = HintControlOf(target);
  if (!hc) {
    CancelHint();
    return;
  }
  POINT sp{screen.X, screen.Y};
  // The rectangle is empty until a hint has been activated, so each mouse move restarts the pause
  // and the hint comes only once the mouse rests. After that, moves inside the rectangle change
  // nothing.
  if (hc != FHintControl || !PtInRect(FHintCursorRect.ptr(), sp)) {
    UINT pause = UINT(FHintPause);
    // While a hint is showing, moving to another control uses the short pause, so its hint follows
    // quickly.
    if (FHintActive || FHintPause < FHintShortPause) pause = UINT(FHintShortPause);
    FHintControl = hc;
    FHintCursorRect = TRect();
    StartHintTimer(pause, htShow);
  }
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
  StopHintTimer();
  TControl* c = FHintControl;
  if (!c || !FShowHint) return;
  TControl* under = FindDragTarget(CursorPos, true);
  // The mouse may have left during the pause, so the control under it is looked up again.
  if (HintControlOf(under) != c) {
    CancelHint();
    return;
  }
  THintInfo info;
  info.HintControl = c;
  // Puts the hint two thirds of a cursor height below the mouse position: 21 pixels for a cursor
  // 32 high.
  info.HintPos = TPoint(CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3);
  info.HintMaxWidth = Screen->GetWidth();
  info.HintColor = FHintColor;
  info.CursorRect = c->GetClientRect();
  info.CursorPos = c->ScreenToClient(CursorPos);
  info.HintStr = GetShortHint(c->GetHint());
  info.ReshowTimeout = 0;
  info.HideTimeout = FHintHidePause;
  info.HintData = nullptr;
  // A non-zero answer from the control refuses the hint. The control and then OnShowHint may
  // change the fields of info, and everything below uses the changed values.
  bool canShow = c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
  // If a handler destroyed the control, ControlDestroyed has reset FHintControl, and c must not be
  // used any more.
  if (FHintControl != c) return;  // the control went away meanwhile
  TPoint tl = c->ClientToScreen(info.CursorRect.TopLeft());
  // Converted to screen coordinates, because HintMouseMessage tests the mouse position on the
  // screen against it.
  FHintCursorRect = TRect(tl.X, tl.Y, tl.X + info.CursorRect.Width(), tl.Y + info.CursorRect.Height());
  FHintActive = canShow && !info.HintStr.empty();
  if (!FHintActive) {
    if (FHintWindow) FHintWindow->ReleaseHandle();
    return;
  }
  // A window made for one hint's own class serves no later hint that names
  // none: that one gets the application's class again.
  if (info.HintWindowClass || !FHintWindow || FHintWindowOfHint) {
    if (FHintWindow) {
      THintWindow* old = FHintWindow;
      FHintWindow = nullptr;
      delete old;
    }
    THintWindowClass make = info.HintWindowClass ? info.HintWindowClass : HintWindowClass;
    FHintWindow = make ? make(this) : new THintWindow(this);
    FHintWindowOfHint = bool(info.HintWindowClass);
  }
  FHintWindow->SetColor(info.HintColor);
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  // CalcHintRect returns a rectangle at the origin, which is moved here to the wanted position.
  r = TRect(r.Left + info.HintPos.X, r.Top + info.HintPos.Y, r.Right + info.HintPos.X, r.Bottom + info.HintPos.Y);
  FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
  // A reshow time takes precedence over the hide time, as both would need the same timer.
  if (info.ReshowTimeout > 0)
    StartHintTimer(UINT(info.ReshowTimeout), htReshow);
  else if (info.HideTimeout > 0)
    StartHintTimer(UINT(info.HideTimeout), htHide);
}

void TApplication::CancelHint() {
  StopHintTimer();
  if (FHintWindow) FHintWindow->ReleaseHandle();
  FHintActive = false;
  FHintControl = nullptr;
  FHintCursorRect = TRect();
}

// Clears every pointer held here to a control that is going away. Addresses are compared and
// nothing is called on the control, which may be partly destroyed.
void TApplication::ControlDestroyed(TControl* Control) {
  if (FHintControl == Control) CancelHint();
  if (FMouseControl == Control) FMouseControl = nullptr;
  if (static_cast<TControl*>(FHintWindow) == Control) FHintWindow = nullptr;
  if (static_cast<TControl*>(FMainForm) == Control) FMainForm = nullptr;
  if (gScreen) {
    if (static_cast<TControl*>(gScreen->GetActiveControl()) == Control) gScreen->SetActiveControl(nullptr);
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (static_cast<void*>(AComponent) == static_cast<void*>(FMainForm)) FMainForm = nullptr;
  if (static_cast<void*>(AComponent) == static_cast<void*>(FHintWindow)) FHintWindow = nullptr;
}

// ---- TScreen ------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  FHintFont = std::make_unique<TFont>();
  FIconFont = std::make_unique<TFont>();
  FMenuFont = std::make_unique<TFont>();
  UpdateSystemFonts();
  struct Std {
    TCursor id;
    const wchar_t* res;
  };
  // Cursors the system lacks get the closest system cursor.
  static const Std std[] = {
      {crDefault, IDC_ARROW},    {crArrow, IDC_ARROW},       {crCross, IDC_CROSS},
      {crIBeam, IDC_IBEAM},      {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},
      {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},    {crUpArrow, IDC_UPARROW},
      {crHourGlass, IDC_WAIT},   {crDrag, IDC_ARROW},        {crNoDrop, IDC_NO},
      {crHSplit, IDC_SIZEWE},    {crVSplit, IDC_SIZENS},     {crMultiDrag, IDC_ARROW},
      {crSQLWait, IDC_WAIT},     {crNo, IDC_NO},             {crAppStart, IDC_APPSTARTING},
      {crHelp, IDC_HELP},        {crHandPoint, IDC_HAND},    {crSizeAll, IDC_SIZEALL},
  };
  // These are shared system cursors, which the program must not destroy.
  for (const Std& s : std) FCursors[s.id] = LoadCursorW(nullptr, s.res);
  FCursors[crNone] = nullptr;
}

void TScreen::UpdateSystemFonts() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
    auto apply = [](TFont* f, const LOGFONTW& lf) {
      f->SetName(lf.lfFaceName);
      // A height of 0 would only ask for a default, so the font keeps the one it has.
      if (lf.lfHeight) f->SetHeight(lf.lfHeight);
    };
    apply(FHintFont.get(), ncm.lfStatusFont);
    apply(FMenuFont.get(), ncm.lfMenuFont);
  }
  LOGFONTW lf{};
  if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0)) {
    FIconFont->SetName(lf.lfFaceName);
    if (lf.lfHeight) FIconFont->SetHeight(lf.lfHeight);
  }
  FHintFont->SetColor(clInfoText);
}

TScreen::~TScreen() {
  if (gScreen == this) gScreen = nullptr;
}

void TScreen::SetCursor(TCursor v) {
  if (v == FCursor) return;
  FCursor = v;
  if (v == crDefault) {
    // Let the window under the mouse choose its cursor again.
    POINT p{};
    ::GetCursorPos(&p);
    HWND w = WindowFromPoint(p);
    // Only a window of this thread is asked to set its cursor. Its hit test result goes along in
    // WM_SETCURSOR, as in a real mouse move. Otherwise the default cursor is set directly below.
    if (w && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) {
      LRESULT code = SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
      SendMessageW(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(code, WM_MOUSEMOVE));
      return;
    }
  }
  ::SetCursor(GetCursors(v));
}

HCURSOR TScreen::GetCursors(Integer Index) {
  auto it = FCursors.find(Index);
  if (it != FCursors.end()) return it->second;
  // An unknown index gets the default cursor, whose entry is always present because SetCursors
  // replaces but never erases it.
  return FCursors[crDefault];
}

void TScreen::SetCursors(Integer Index, HCURSOR Handle) {
  if (Index == crDefault) {
    if (Handle) FCursors[crDefault] = Handle;
    return;
  }
  if (!Handle) {
    FCursors.erase(Index);
    return;
  }
  FCursors[Index] = Handle;
}

TStrings* TScreen::GetFonts() {
  if (FFonts) return FFonts.get();
  std::vector<UnicodeString> names;
  HDC dc = GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &lf, CollectFontFamily, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  // Windows reports a family once for each character set it supports. Sorting and dupIgnore reduce
  // these to one entry, and the list is kept for later calls.
  FFonts = std::make_unique<TStringList>();
  FFonts->SetDuplicates(dupIgnore);
  FFonts->SetSorted(true);
  for (const UnicodeString& n : names) FFonts->Add(n);
  return FFonts.get();
}

TRect TScreen::GetWorkAreaRect() const {
  RECT r{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
    r = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRect(r);
}

TRect TScreen::GetDesktopRect() const {
  return Bounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
  // Resetting through the setters also fires the change events, so listeners do not hold on to the
  // removed form.
  if (FActiveForm == Form) SetActiveForm(nullptr);
  if (FActiveControl && Form->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

void TScreen::SetActiveForm(TCustomForm* Form) {
  if (FActiveForm == Form) return;
  // Stored before the event, so a handler already sees the new form; setting the same one again
  // fires nothing.
  FActiveForm = Form;
  if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  FActiveControl = Control;
  if (OnActiveControlChange) OnActiveControlChange(this);
}

