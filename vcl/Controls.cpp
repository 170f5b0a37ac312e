// Controls: TControl, TWinControl, TGraphicControl, TCustomControl and the
// window procedure that connects real windows to them.
#include "vcl/Controls.h"

#include <algorithm>
#include <map>

#include "vcl/Forms.h"

// ---- Globals and helpers ----------------------------------------------------

std::function<SHORT(int vKey)> GetKeyStateFunc = [](int vKey) { return ::GetKeyState(vKey); };
std::function<SHORT(int vKey)> GetAsyncKeyStateFunc = [](int vKey) { return ::GetAsyncKeyState(vKey); };
std::function<void(TPopupMenu*, TControl*, const TPoint&)> PopupMenuProc;

static TMouse gMouse;
TMouse* Mouse = &gMouse;

namespace {

const wchar_t kControlProp[] = L"PtVclControl";

// The control whose window is being created: the first messages of a new
// window arrive before CreateWindowExW returns its handle.
thread_local TWinControl* gCreationControl = nullptr;
// Nesting depth of StdWndProc; control canvases release their DCs when the
// outermost message is done.
thread_local int gMessageDepth = 0;
std::vector<TControlCanvas*> gCanvasesWithDC;

TControl* gCaptureControl = nullptr;
TControl* gMouseControl = nullptr;  // under the mouse (enter/leave)

// Manual dragging state.
TControl* gDragControl = nullptr;
TPoint gDragStartPos;
bool gDragActive = false;
Integer gDragThreshold = -1;
TControl* gDragTarget = nullptr;
bool gDragAccepted = false;

UINT_PTR gNextChildId = 100;

struct RegisteredClass {
  WNDPROC BaseProc;
  UINT Style;
  int WndExtra;
};
std::map<std::wstring, RegisteredClass> gRegisteredClasses;

bool IsCmOrCn(UINT msg) { return msg >= CM_BASE && msg < CN_BASE + 0x400; }

void HandleCallbackException(TObject* Sender) {
  try {
    Application->HandleException(Sender);
  } catch (...) {
    // Nothing may leave a window procedure.
  }
}

}  // namespace

SHORT KeyState(int vKey) { return GetKeyStateFunc ? GetKeyStateFunc(vKey) : ::GetKeyState(vKey); }
SHORT AsyncKeyState(int vKey) { return GetAsyncKeyStateFunc ? GetAsyncKeyStateFunc(vKey) : ::GetAsyncKeyState(vKey); }

TShiftState KeysToShiftState(Word Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (KeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyDataToShiftState(LongInt KeyData) {
  TShiftState s;
  if (KeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (KeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (KeyData & 0x20000000) s.Include(ssAlt);
  return s;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (KeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (KeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (KeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (KeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (KeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (KeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(Handle, &pid);
  if (pid != GetCurrentProcessId()) return nullptr;
  return static_cast<TWinControl*>(GetPropW(Handle, kControlProp));
}

bool IsVCLControl(HWND Handle) { return FindControl(Handle) != nullptr; }

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  HWND wnd = WindowFromPoint(POINT(Pos));
  TWinControl* w = nullptr;
  while (wnd && !(w = FindControl(wnd))) wnd = GetParent(wnd);
  if (!w) return nullptr;
  TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled);
  return c ? c : w;
}

TControl* FindVCLWindow(const TPoint& Pos) { return FindDragTarget(Pos, true); }

TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
  if (!Control) return nullptr;
  TControl* c = Control;
  if (TopForm) {
    while (c->GetParent()) c = c->GetParent();
    return dynamic_cast<TCustomForm*>(c);
  }
  while (c && !dynamic_cast<TCustomForm*>(c)) c = c->GetParent();
  return dynamic_cast<TCustomForm*>(c);
}

static HWND CaptureWindowOf(TControl* c) {
  if (auto* w = dynamic_cast<TWinControl*>(c)) return w->HandleAllocated() ? w->GetHandle() : nullptr;
  if (c && c->GetParent() && c->GetParent()->HandleAllocated()) return c->GetParent()->GetHandle();
  return nullptr;
}

TControl* GetCaptureControl() {
  HWND cap = GetCapture();
  if (!cap) return nullptr;
  if (gCaptureControl && CaptureWindowOf(gCaptureControl) == cap) return gCaptureControl;
  return FindControl(cap);
}

void SetCaptureControl(TControl* Control) {
  gCaptureControl = nullptr;
  if (!Control) {
    ReleaseCapture();
    return;
  }
  HWND wnd = CaptureWindowOf(Control);
  if (!wnd) {
    ReleaseCapture();
    return;
  }
  if (GetCapture() != wnd) SetCapture(wnd);
  gCaptureControl = Control;
}

TPoint TMouse::GetCursorPos() const {
  POINT p{};
  ::GetCursorPos(&p);
  return TPoint(p);
}
void TMouse::SetCursorPos(const TPoint& p) { ::SetCursorPos(p.X, p.Y); }
Integer TMouse::GetWheelScrollLines() const {
  UINT n = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &n, 0);
  return Integer(n);
}

// ---- The window procedure --------------------------------------------------

LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* ctl = static_cast<TWinControl*>(GetPropW(hwnd, kControlProp));
  if (!ctl) {
    ctl = gCreationControl;
    if (!ctl) return DefWindowProcW(hwnd, msg, wParam, lParam);
    gCreationControl = nullptr;
    ctl->FHandle = hwnd;
    SetPropW(hwnd, kControlProp, ctl);
  }
  if (ctl->FDying) {
    WNDPROC def = ctl->FDefWndProc ? ctl->FDefWndProc : DefWindowProcW;
    if (msg == WM_NCDESTROY) {
      RemovePropW(hwnd, kControlProp);
      ctl->FHandle = nullptr;
    }
    return CallWindowProcW(def, hwnd, msg, wParam, lParam);
  }
  TMessage m(msg, wParam, lParam);
  ++gMessageDepth;
  try {
    if (ctl->WindowProc)
      ctl->WindowProc(m);
    else
      ctl->WndProc(m);
  } catch (...) {
    HandleCallbackException(ctl);
  }
  if (--gMessageDepth == 0 && !gCanvasesWithDC.empty()) {
    auto list = gCanvasesWithDC;
    for (TControlCanvas* c : list) c->FreeHandle();
  }
  return m.Result;
}

// ---- TSizeConstraints ----------------------------------------------------

void TSizeConstraints::SetMinWidth(Integer v) {
  if (v == FMinWidth) return;
  FMinWidth = v;
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Change();
}
void TSizeConstraints::SetMinHeight(Integer v) {
  if (v == FMinHeight) return;
  FMinHeight = v;
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Change();
}
void TSizeConstraints::SetMaxWidth(Integer v) {
  if (v == FMaxWidth) return;
  FMaxWidth = v;
  if (v > 0 && FMinWidth > v) FMinWidth = v;
  Change();
}
void TSizeConstraints::SetMaxHeight(Integer v) {
  if (v == FMaxHeight) return;
  FMaxHeight = v;
  if (v > 0 && FMinHeight > v) FMinHeight = v;
  Change();
}
void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
    FMinWidth = s->FMinWidth;
    FMinHeight = s->FMinHeight;
    FMaxWidth = s->FMaxWidth;
    FMaxHeight = s->FMaxHeight;
    Change();
    return;
  }
  TPersistent::Assign(Source);
}
void TSizeConstraints::Change() {
  if (FControl) FControl->SetBounds(FControl->GetLeft(), FControl->GetTop(), FControl->GetWidth(), FControl->GetHeight());
  if (OnChange) OnChange(this);
}

// ---- TControl ---------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont = std::make_unique<TFont>();
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
  FConstraints = std::make_unique<TSizeConstraints>(this);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  WindowProc = [this](TMessage& m) { WndProc(m); };
}

TControl::~TControl() {
  FDying = true;
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  if (gMouseControl == this) gMouseControl = nullptr;
  if (gDragControl == this) gDragControl = nullptr;
  if (gDragTarget == this) gDragTarget = nullptr;
  if (TApplication* app = TApplicationRef::Existing()) app->ControlDestroyed(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  CheckNewSize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  if (FParent && !FParent->GetControlState().Contains(csAligning)) {
    TRect pr = FParent->GetClientRect();
    FAnchorOrigin = TPoint(pr.Width() - (FLeft + FWidth), pr.Height() - (FTop + FHeight));
    FOriginalParentSize = TPoint(pr.Width(), pr.Height());
  }
  RequestAlign();
  if (sized && !IsLoading()) Resize();
}

bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
  if (FConstraints->GetMinWidth() > 0 && NewWidth < FConstraints->GetMinWidth()) NewWidth = FConstraints->GetMinWidth();
  if (FConstraints->GetMaxWidth() > 0 && NewWidth > FConstraints->GetMaxWidth()) NewWidth = FConstraints->GetMaxWidth();
  if (FConstraints->GetMinHeight() > 0 && NewHeight < FConstraints->GetMinHeight()) NewHeight = FConstraints->GetMinHeight();
  if (FConstraints->GetMaxHeight() > 0 && NewHeight > FConstraints->GetMaxHeight()) NewHeight = FConstraints->GetMaxHeight();
  return CanResize(NewWidth, NewHeight);
}

TRect TControl::GetClientRect() { return TRect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(Integer v) { SetClientSize(TPoint(v, GetClientHeight())); }
void TControl::SetClientHeight(Integer v) { SetClientSize(TPoint(GetClientWidth(), v)); }
void TControl::SetClientSize(const TPoint& Size) {
  TRect c = GetClientRect();
  SetBounds(FLeft, FTop, FWidth - c.Width() + Size.X, FHeight - c.Height() + Size.Y);
}

TPoint TControl::GetClientOrigin() {
  if (!FParent) throw EInvalidOperation(L"Steuerelement '" + GetName() + L"' hat kein übergeordnetes Fenster");
  TPoint p = FParent->GetClientOrigin();
  return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& p) {
  TPoint o = GetClientOrigin();
  return TPoint(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(const TPoint& p) {
  TPoint o = GetClientOrigin();
  return TPoint(p.X - o.X, p.Y - o.Y);
}

TPoint TControl::ClientToParent(const TPoint& p, TWinControl* AParent) {
  if (!AParent) AParent = FParent;
  TPoint r = p;
  TControl* c = this;
  while (c && c != AParent) {
    r.X += c->FLeft;
    r.Y += c->FTop;
    c = c->FParent;
  }
  if (c != AParent) throw EInvalidOperation(L"Steuerelement ist kein Vorfahre");
  return r;
}

TPoint TControl::ParentToClient(const TPoint& p, TWinControl* AParent) {
  TPoint o = ClientToParent(TPoint(0, 0), AParent);
  return TPoint(p.X - o.X, p.Y - o.Y);
}

void TControl::SetAlign(TAlign v) {
  if (FAlign == v) return;
  TAlign old = FAlign;
  FAlign = v;
  FAnchors = TAnchors{akLeft, akTop};
  if (old == alNone && FParent && FParent->HandleAllocated() && v != alNone) {
    // keep nothing: alignment decides the bounds from now on
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
  FAnchors = v;
  if (FParent) {
    TRect pr = FParent->GetClientRect();
    FAnchorOrigin = TPoint(pr.Width() - (FLeft + FWidth), pr.Height() - (FTop + FHeight));
    FOriginalParentSize = TPoint(pr.Width(), pr.Height());
  }
}

void TControl::RequestAlign() {
  if (FParent && (FAlign != alNone || FVisible)) FParent->Realign();
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(L"Ein Steuerelement kann nicht sich selbst als Vorfahre haben");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetVisible(bool v) {
  if (FVisible == v) return;
  VisibleChanging();
  FVisible = v;
  Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
  RequestAlign();
}

void TControl::Show() {
  if (FParent) FParent->Show();
  SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

bool TControl::Showing() { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Perform(CM_ENABLEDCHANGED);
}

bool TControl::IsEnabled() {
  for (TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
  if (FParentColor == v) return;
  FParentColor = v;
  if (FParent && v) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool v) {
  if (FParentFont == v) return;
  FParentFont = v;
  if (FParent && v) Perform(CM_PARENTFONTCHANGED);
}

void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetCursor(TCursor v) {
  if (FCursor == v) return;
  FCursor = v;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetShowHint(bool v) {
  FShowHint = v;
  FParentShowHint = false;
}

void TControl::SetParentShowHint(bool v) { FParentShowHint = v; }

bool TControl::GetShowHint() const {
  if (FParentShowHint && FParent) return FParent->GetShowHint();
  return FShowHint;
}

void TControl::SetLoadingState(bool Loading) {
  if (Loading)
    IncludeComponentState(csLoading);
  else
    ExcludeComponentState(csLoading);
}

UnicodeString TControl::GetTextValue() {
  LRESULT len = Perform(WM_GETTEXTLENGTH);
  if (len <= 0) return UnicodeString();
  std::wstring buf(size_t(len) + 1, L'\0');
  LRESULT got = Perform(WM_GETTEXT, WPARAM(len + 1), reinterpret_cast<LPARAM>(&buf[0]));
  buf.resize(size_t(std::max<LRESULT>(0, std::min(got, len))));
  return buf;
}

void TControl::SetTextValue(const UnicodeString& v) {
  if (GetTextValue() == v) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  RECT r = GetBoundsRect();
  InvalidateRect(FParent->GetHandle(), &r, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  Invalidate();
  FParent->Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::UpdateBoundsRect(const TRect& R) {
  FLeft = R.Left;
  FTop = R.Top;
  FWidth = R.Width();
  FHeight = R.Height();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m(Msg, WParam, LParam);
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  UINT msg = Message.Msg;
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK)
        Message.Msg = msg = msg - (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    // Manual drag in progress: the dragged control sees the mouse.
    if (gDragControl == this) {
      TWMMouse mm(Message);
      TPoint screen = ClientToScreen(mm.Pos());
      if (msg == WM_MOUSEMOVE) {
        if (!gDragActive && gDragThreshold >= 0 &&
            (std::abs(screen.X - gDragStartPos.X) >= gDragThreshold ||
             std::abs(screen.Y - gDragStartPos.Y) >= gDragThreshold))
          gDragActive = true;
        if (gDragActive) {
          TControl* target = FindDragTarget(screen, false);
          if (target != gDragTarget) {
            if (gDragTarget) {
              bool a = false;
              TPoint tp = gDragTarget->ScreenToClient(screen);
              gDragTarget->DragOver(this, tp.X, tp.Y, dsDragLeave, a);
            }
            gDragTarget = target;
          }
          gDragAccepted = false;
          if (gDragTarget) {
            TPoint tp = gDragTarget->ScreenToClient(screen);
            gDragTarget->DragOver(this, tp.X, tp.Y, dsDragMove, gDragAccepted);
          }
          TCursor cur = gDragAccepted ? FDragCursor : crNoDrop;
          ::SetCursor(Screen->GetCursors(cur));
        }
        return;
      }
      if (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) {
        EndDrag(gDragActive && gDragAccepted);
        return;
      }
    }
    switch (msg) {
      case WM_MOUSEMOVE:
        if (TApplication* app = TApplicationRef::Get()) app->HintMouseMessage(this, Message);
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (FDragMode == dmAutomatic && !IsDesigning()) {
          BeginDrag(false);
          return;
        }
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        break;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: { TWMMouse v(Message); WMLButtonDown(v); return; }
    case WM_LBUTTONDBLCLK: { TWMMouse v(Message); WMLButtonDblClk(v); return; }
    case WM_LBUTTONUP: { TWMMouse v(Message); WMLButtonUp(v); return; }
    case WM_RBUTTONDOWN: { TWMMouse v(Message); WMRButtonDown(v); return; }
    case WM_RBUTTONDBLCLK: { TWMMouse v(Message); WMRButtonDblClk(v); return; }
    case WM_RBUTTONUP: { TWMMouse v(Message); WMRButtonUp(v); return; }
    case WM_MBUTTONDOWN: { TWMMouse v(Message); WMMButtonDown(v); return; }
    case WM_MBUTTONDBLCLK: { TWMMouse v(Message); WMMButtonDblClk(v); return; }
    case WM_MBUTTONUP: { TWMMouse v(Message); WMMButtonUp(v); return; }
    case WM_MOUSEMOVE: { TWMMouse v(Message); WMMouseMove(v); return; }
    case WM_MOUSEWHEEL: { TWMMouseWheel v(Message); WMMouseWheel(v); return; }
    case WM_CANCELMODE: { TWMCancelMode v(Message); WMCancelMode(v); return; }
    case WM_CONTEXTMENU: WMContextMenu(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
    case CM_COLORCHANGED: CMColorChanged(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); return;
    case CM_TEXTCHANGED: CMTextChanged(Message); return;
    case CM_HINTSHOW: CMHintShow(Message); return;
    case CM_CURSORCHANGED: CMCursorChanged(Message); return;
    case CM_MOUSEWHEEL: { TCMMouseWheel v(Message); CMMouseWheel(v); return; }
    case CM_DESIGNHITTEST: { TWMMouse v(Message); CMDesignHitTest(v); return; }
    default: DefaultHandler(Message); return;
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<wchar_t*>(Message.LParam);
      size_t cap = size_t(Message.WParam);
      if (!buf || cap == 0) {
        Message.Result = 0;
        return;
      }
      size_t n = std::min(cap - 1, FText.size());
      std::copy(FText.begin(), FText.begin() + n, buf);
      buf[n] = 0;
      Message.Result = LRESULT(n);
      return;
    }
    case WM_GETTEXTLENGTH:
      Message.Result = LRESULT(FText.size());
      return;
    case WM_SETTEXT: {
      auto* s = reinterpret_cast<const wchar_t*>(Message.LParam);
      FText = s ? s : L"";
      Message.Result = 1;
      return;
    }
  }
}

void TControl::BringToFront() {
  if (!FParent) {
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
      SetWindowPos(w->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  auto& v = FParent->FControls;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  else
    Invalidate();
  FParent->Realign();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& v = FParent->FControls;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.insert(v.begin(), this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->GetHandle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  else
    Invalidate();
  FParent->Realign();
}

void TControl::Click() {
  if (OnClick)
    OnClick(this);
  else if (FActionLink && !IsDesigning())
    FActionLink->Execute(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
  if (GetMouseCapture() == v) return;
  SetCaptureControl(v ? this : nullptr);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  Integer l = MulDiv(FLeft, M, D), t = MulDiv(FTop, M, D);
  Integer w = MulDiv(FLeft + FWidth, M, D) - l;
  Integer h = MulDiv(FTop + FHeight, M, D) - t;
  SetBounds(l, t, w, h);
  if (!FParentFont) {
    bool pf = FParentFont;
    FFont->SetHeight(MulDiv(FFont->GetHeight(), M, D));
    FParentFont = pf;
  }
}

void TControl::DoStartDrag(TObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::BeginDrag(bool Immediate, Integer Threshold) {
  if (gDragControl) return;
  TObject* dragObject = nullptr;
  DoStartDrag(dragObject);
  gDragControl = this;
  gDragStartPos = Mouse->GetCursorPos();
  gDragActive = Immediate;
  gDragThreshold = Threshold < 0 ? Mouse->GetDragThreshold() : Threshold;
  gDragTarget = nullptr;
  gDragAccepted = false;
  SetMouseCapture(true);
}

void TControl::EndDrag(bool Drop) {
  if (gDragControl != this) return;
  TControl* target = gDragTarget;
  bool active = gDragActive;
  gDragControl = nullptr;
  gDragTarget = nullptr;
  gDragActive = false;
  SetMouseCapture(false);
  TPoint screen = Mouse->GetCursorPos();
  if (active && target) {
    TPoint tp = target->ScreenToClient(screen);
    if (Drop) {
      target->DragDrop(this, tp.X, tp.Y);
    } else {
      bool a = false;
      target->DragOver(this, tp.X, tp.Y, dsDragLeave, a);
    }
  }
  TPoint own = FParent ? ScreenToClient(screen) : screen;
  if (active) DoEndDrag(Drop ? target : nullptr, own.X, own.Y);
}

bool TControl::Dragging() const { return gDragControl == this; }

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

bool TControl::IsAccel(Word VK, const UnicodeString& Str) {
  for (size_t i = 0; i + 1 < Str.size(); ++i) {
    if (Str[i] == L'&') {
      if (Str[i + 1] == L'&') {
        ++i;
        continue;
      }
      wchar_t a[2] = {Str[i + 1], 0}, b[2] = {wchar_t(VK), 0};
      CharUpperBuffW(a, 1);
      CharUpperBuffW(b, 1);
      return a[0] == b[0];
    }
  }
  return false;
}

void TControl::Loaded() {
  TComponent::Loaded();
  if (FParent) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
  }
  RequestAlign();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && FActionLink && FActionLink->GetAction() == AComponent) {
    FActionLink.reset();
  }
  if (Operation == opRemove && AComponent && static_cast<void*>(AComponent) == static_cast<void*>(FPopupMenu))
    FPopupMenu = nullptr;
}

bool TControl::IsParentOf(TControl* AControl) const {
  for (TControl* c = AControl ? AControl->FParent : nullptr; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseDown(Button, KeysToShiftState(Word(Message.Keys())) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(Word(Message.Keys())), Message.XPos(), Message.YPos());
}

static void SendCancelMode(TControl* Sender) {
  if (TCustomForm* f = GetParentForm(Sender)) {
    if (f->HandleAllocated()) {
      TControl* cap = GetCaptureControl();
      if (cap && cap != Sender) cap->Perform(WM_CANCELMODE);
    }
  }
}

void TControl::WMLButtonDown(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(Message, mbLeft, TShiftState{});
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  DoMouseDown(Message, mbLeft, TShiftState{ssDouble});
  if (FControlStyle.Contains(csClickEvents)) DblClick();
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  bool clicked = FControlState.Contains(csClicked);
  FControlState.Exclude(csClicked);
  DoMouseUp(Message, mbLeft);
  if (clicked) {
    TRect r = GetClientRect();
    POINT p{Message.XPos(), Message.YPos()};
    if (PtInRect(r.ptr(), p)) Click();
  }
}

void TControl::WMRButtonDown(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbRight, TShiftState{});
}
void TControl::WMRButtonDblClk(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbRight, TShiftState{ssDouble});
}
void TControl::WMRButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseUp(Message, mbRight);
}
void TControl::WMMButtonDown(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbMiddle, TShiftState{});
}
void TControl::WMMButtonDblClk(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbMiddle, TShiftState{ssDouble});
}
void TControl::WMMButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TWMMouse& Message) {
  DefaultHandler(Message);
  if (!FControlStyle.Contains(csNoStdEvents))
    MouseMove(KeysToShiftState(Word(Message.Keys())), Message.XPos(), Message.YPos());
}

void TControl::WMMouseWheel(TWMMouseWheel& Message) {
  // CM_MOUSEWHEEL climbs the parent chain by itself; only a system control
  // gets the unhandled wheel for its own scrolling (the default procedure of
  // an ordinary window would pass it to the parents a second time).
  Message.Result = Perform(CM_MOUSEWHEEL, Message.Message.WParam, Message.Message.LParam);
  if (Message.Result != 0) return;
  auto* w = dynamic_cast<TWinControl*>(this);
  if (w && w->GetDefWndProc() && w->GetDefWndProc() != DefWindowProcW) DefaultHandler(Message);
}

void TControl::CMMouseWheel(TCMMouseWheel& Message) {
  Message.Result = 0;
  if (FParent) Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.Message.WParam, Message.Message.LParam);
}

void TControl::WMCancelMode(TWMCancelMode& Message) {
  if (GetMouseCapture()) {
    SetMouseCapture(false);
    if (FControlState.Contains(csLButtonDown)) {
      TMessage up(WM_LBUTTONUP, 0, MAKELPARAM(0xFFFF, 0xFFFF));
      FControlState.Exclude(csClicked);
      Perform(WM_LBUTTONUP, 0, up.LParam);
    }
  }
  DefaultHandler(Message);
}

void TControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  TPoint pos(SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam)));
  bool fromKeyboard = pos.X == -1 && pos.Y == -1;
  if (fromKeyboard) pos = ClientToScreen(TPoint(FWidth / 2, FHeight / 2));
  bool handled = false;
  if (OnContextPopup) {
    TPoint local = fromKeyboard ? TPoint(-1, -1) : ScreenToClient(pos);
    OnContextPopup(this, local, handled);
  }
  if (handled) {
    Message.Result = 1;
    return;
  }
  if (FPopupMenu && PopupMenuProc) {
    PopupMenuProc(FPopupMenu, this, pos);
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

void TControl::CMMouseEnter(TMessage& Message) {
  (void)Message;
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& Message) {
  (void)Message;
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque)); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont || !FParent) return;
  TFont* src = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : FParent->GetFont();
  FFont->Assign(src);
  FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor || !FParent) return;
  TColor c = Message.WParam ? TColor(Message.LParam) : FParent->GetColor();
  SetColor(c);
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {}

void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMHintShow(TMessage& Message) { Message.Result = 0; }

void TControl::CMCursorChanged(TMessage&) {
  if (!FParent || !FParent->HandleAllocated()) return;
  POINT p{};
  ::GetCursorPos(&p);
  if (FindDragTarget(TPoint(p), true) == this) {
    HWND w = FParent->GetHandle();
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->HandleAllocated()) w = self->GetHandle();
    SendMessageW(w, WM_SETCURSOR, WPARAM(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
}

void TControl::CMDesignHitTest(TWMMouse& Message) { Message.Result = 0; }

// ---- Actions --------------------------------------------------------------------

TBasicAction::~TBasicAction() {
  auto clients = FClients;
  for (TActionLink* l : clients) l->FAction = nullptr;
  FClients.clear();
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

void TBasicAction::RegisterLink(TActionLink* Link) {
  if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end()) FClients.push_back(Link);
}

void TBasicAction::UnRegisterLink(TActionLink* Link) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), Link), FClients.end());
}

void TBasicAction::Change() {
  if (OnChange) OnChange(this);
}

// Each setter passes the value to the clients that still show the old one,
// then takes it.
void TCustomAction::SetCaption(const UnicodeString& v) {
  if (v == FCaption) return;
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if (l->IsCaptionLinked()) l->SetCaption(v);
  FCaption = v;
  Change();
}

void TCustomAction::SetChecked(bool v) {
  if (v == FChecked) return;
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if (l->IsCheckedLinked()) l->SetChecked(v);
  FChecked = v;
  Change();
}

void TCustomAction::SetGroupIndex(Integer v) {
  if (v == FGroupIndex) return;
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if (l->IsGroupIndexLinked()) l->SetGroupIndex(v);
  FGroupIndex = v;
  Change();
}

void TCustomAction::SetEnabled(bool v) {
  if (v == FEnabled) return;
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if (l->IsEnabledLinked()) l->SetEnabled(v);
  FEnabled = v;
  Change();
}

void TCustomAction::SetVisible(bool v) {
  if (v == FVisible) return;
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if (l->IsVisibleLinked()) l->SetVisible(v);
  FVisible = v;
  Change();
}

void TCustomAction::SetHint(const UnicodeString& v) {
  if (v == FHint) return;
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if (l->IsHintLinked()) l->SetHint(v);
  FHint = v;
  Change();
}

void TCustomAction::SetImageIndex(Integer v) {
  if (v == FImageIndex) return;
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if (l->IsImageIndexLinked()) l->SetImageIndex(v);
  FImageIndex = v;
  Change();
}

TActionLink::~TActionLink() {
  if (FAction) FAction->UnRegisterLink(this);
}

void TActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction) FAction->UnRegisterLink(this);
  FAction = Value;
  if (FAction) FAction->RegisterLink(this);
}

bool TActionLink::Execute(TComponent*) { return FAction && FAction->Execute(); }

static TCustomAction* CustomActionOf(TActionLink* l) { return dynamic_cast<TCustomAction*>(l->GetAction()); }

bool TControlActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient->GetCaption() == CustomActionOf(this)->GetCaption();
}
bool TControlActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == CustomActionOf(this)->GetEnabled();
}
bool TControlActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && FClient->GetHint() == CustomActionOf(this)->GetHint();
}
bool TControlActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && FClient->GetVisible() == CustomActionOf(this)->GetVisible();
}
void TControlActionLink::SetCaption(const UnicodeString& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TControlActionLink::SetHint(const UnicodeString& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

TBasicAction* TControl::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

TControl::TControlActionLinkClass TControl::GetActionLinkClass() {
  return [](TControl* c) { return new TControlActionLink(c); };
}

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink.reset(GetActionLinkClass()(this));
  FActionLink->SetAction(Value);
  ActionChange(Value, Value->GetComponentState().Contains(csLoading));
  Value->FreeNotification(this);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  UnicodeString caption = GetCaption();
  if (!CheckDefaults || caption.empty() || caption == GetName()) SetCaption(a->GetCaption());
  if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
  if (!CheckDefaults || FHint.empty()) SetHint(a->GetHint());
  if (!CheckDefaults || FVisible) SetVisible(a->GetVisible());
}

// ---- TWinControl ------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  FBrush = std::make_unique<TBrush>();
  FBrush->SetColor(FColor);
}

void TWinControl::DestroyingWindowed() {
  if (FDying) return;
  FDying = true;
  // Children go first, while this control is still whole: each one destroys
  // its own window and leaves the list.
  while (!FControls.empty()) {
    TControl* c = FControls.back();
    RemoveControl(c);
    delete c;
  }
  if (FHandle) {
    HWND h = FHandle;
    DestroyWindow(h);
    FHandle = nullptr;
  }
}

TWinControl::~TWinControl() {
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

HWND TWinControl::GetHandle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  if (!FHandle) CreateHandle();
}

void TWinControl::SetParentWindow(HWND v) {
  if (FParent || FParentWindow == v) return;
  FParentWindow = v;
  if (FHandle) {
    if (v) {
      ::SetParent(FHandle, v);
    } else {
      DestroyHandle();
    }
  }
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!FEnabled) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  if (FParent)
    Params.WndParent = FParent->GetHandle();
  else
    Params.WndParent = FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  if (!FControlStyle.Contains(csDoubleClicks)) Params.WindowClass.style &= ~UINT(CS_DBLCLKS);
  Params.WindowClass.lpfnWndProc = DefWindowProcW;
  Params.WindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  Params.WindowClass.hbrBackground = nullptr;
  Params.WindowClass.hInstance = GetModuleHandleW(nullptr);
  UnicodeString name = ClassName();
  wcsncpy(Params.WinClassName, name.c_str(), 63);
  Params.WinClassName[63] = 0;
}

void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName) {
  std::wstring cls = ControlClassName;
  if (_wcsnicmp(cls.c_str(), L"RichEdit20", 10) == 0) LoadLibraryW(L"riched20.dll");
  if (_wcsicmp(cls.c_str(), L"RICHEDIT50W") == 0) LoadLibraryW(L"msftedit.dll");
  WNDCLASSW wc{};
  if (!GetClassInfoW(nullptr, ControlClassName, &wc) && !GetClassInfoW(GetModuleHandleW(nullptr), ControlClassName, &wc))
    throw EOutOfResources(L"Fensterklasse '" + cls + L"' ist nicht registriert");
  UINT keep = Params.WindowClass.style & (CS_VREDRAW | CS_HREDRAW);
  Params.WindowClass = wc;
  Params.WindowClass.style = (wc.style & ~UINT(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS)) | keep;
  Params.WindowClass.hInstance = GetModuleHandleW(nullptr);
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  if ((p.Style & WS_CHILD) && !p.WndParent) {
    if (FParentWindow == nullptr && !FParent)
      throw EInvalidOperation(L"Steuerelement '" + GetName() + L"' hat kein übergeordnetes Fenster");
  }
  FDefWndProc = p.WindowClass.lpfnWndProc ? p.WindowClass.lpfnWndProc : DefWindowProcW;
  // Register (once per name) a window class whose procedure is ours; the
  // class it derives from keeps its procedure as FDefWndProc.
  std::wstring name = p.WinClassName;
  for (int n = 2;; ++n) {
    auto it = gRegisteredClasses.find(name);
    if (it == gRegisteredClasses.end()) {
      WNDCLASSW wc = p.WindowClass;
      wc.lpfnWndProc = StdWndProc;
      wc.lpszClassName = name.c_str();
      wc.hInstance = GetModuleHandleW(nullptr);
      if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EOutOfResources(L"Fensterklasse kann nicht registriert werden: " + name);
      gRegisteredClasses[name] = RegisteredClass{FDefWndProc, p.WindowClass.style, p.WindowClass.cbWndExtra};
      break;
    }
    if (it->second.BaseProc == FDefWndProc && it->second.Style == p.WindowClass.style &&
        it->second.WndExtra == p.WindowClass.cbWndExtra)
      break;
    name = std::wstring(p.WinClassName) + L"." + std::to_wstring(n);
  }
  wcsncpy(p.WinClassName, name.c_str(), 63);
  p.WinClassName[63] = 0;
  if ((p.Style & WS_CHILD) && FVisible) p.Style |= WS_VISIBLE;
  std::wstring caption = FText;
  p.Caption = caption.c_str();
  CreateWindowHandle(p);
  if (!FHandle) throw EOSError(L"Fenster kann nicht erstellt werden (Fehler " + std::to_wstring(GetLastError()) + L")");
  ::SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  HMENU id = nullptr;
  if (Params.Style & WS_CHILD) id = reinterpret_cast<HMENU>(0x100 + (gNextChildId++ % 0x7E00));
  TWinControl* saved = gCreationControl;
  gCreationControl = this;
  HWND h = CreateWindowExW(Params.ExStyle, Params.WinClassName, Params.Caption, Params.Style, Params.X, Params.Y,
                           Params.Width, Params.Height, Params.WndParent, id, GetModuleHandleW(nullptr),
                           Params.Param);
  gCreationControl = saved;
  if (h && !FHandle) {
    FHandle = h;
    SetPropW(h, kControlProp, this);
  }
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  FControlState.Include(csCreating);
  try {
    CreateWnd();
  } catch (...) {
    FControlState.Exclude(csCreating);
    throw;
  }
  FControlState.Exclude(csCreating);
  FText.clear();
  // Keep the window's z-order as the control list has it (last on top):
  // below the next windowed sibling that already has a window, else on top.
  if (FParent) {
    auto& v = FParent->FControls;
    auto it = std::find(v.begin(), v.end(), this);
    HWND above = HWND_TOP;
    if (it != v.end())
      for (++it; it != v.end() && above == HWND_TOP; ++it)
        if (auto* w = dynamic_cast<TWinControl*>(*it); w && w->FHandle) above = w->FHandle;
    SetWindowPos(FHandle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The real client size may differ from the bounds (borders): align children now.
  {
    RECT r{};
    ::GetWindowRect(FHandle, &r);
    if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) {
      POINT tl{r.left, r.top};
      ::ScreenToClient(::GetParent(FHandle), &tl);
      FLeft = tl.x;
      FTop = tl.y;
    }
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
  }
  CreateChildHandles();
  Realign();
}

void TWinControl::CreateChildHandles() {
  for (size_t i = 0; i < FControls.size(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(FControls[i])) w->HandleNeeded();
}

void TWinControl::DestroyChildHandles() {
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
}

void TWinControl::DestroyWnd() {
  FText = GetTextValue();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  HWND h = FHandle;
  if (h) {
    DestroyWindow(h);
    if (FHandle == h) {
      RemovePropW(h, kControlProp);
      FHandle = nullptr;
    }
  }
  FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  DestroyChildHandles();
  DestroyWnd();
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  bool hadFocus = Focused();
  FControlState.Include(csRecreating);
  DestroyHandle();
  try {
    HandleNeeded();
  } catch (...) {
    FControlState.Exclude(csRecreating);
    throw;
  }
  FControlState.Exclude(csRecreating);
  if (hadFocus && FHandle) ::SetFocus(FHandle);
}

TControl* TWinControl::GetControls(Integer Index) const {
  if (Index < 0 || size_t(Index) >= FControls.size())
    throw EListError(L"Listenindex überschreitet das Maximum (" + std::to_wstring(Index) + L")");
  return FControls[size_t(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  if (!AControl || AControl->FParent == this) return;
  if (AControl == this || AControl->IsParentOf(this))
    throw EInvalidOperation(L"Ein Steuerelement kann nicht sich selbst als Vorfahre haben");
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(w);
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED);
  if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (w->FParentCtl3D) w->Perform(CM_PARENTCTL3DCHANGED);
    if (FHandle) {
      if (w->FHandle) {
        ::SetParent(w->FHandle, FHandle);
        SetWindowPos(w->FHandle, HWND_TOP, w->FLeft, w->FTop, w->FWidth, w->FHeight, SWP_NOACTIVATE);
      } else {
        w->HandleNeeded();
      }
    }
  } else {
    AControl->Invalidate();
  }
  TRect pr = GetClientRect();
  AControl->FAnchorOrigin =
      TPoint(pr.Width() - (AControl->FLeft + AControl->FWidth), pr.Height() - (AControl->FTop + AControl->FHeight));
  AControl->FOriginalParentSize = TPoint(pr.Width(), pr.Height());
  Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  for (TWinControl* p = this; p; p = p->FParent) p->ControlRemoving(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (w->FHandle && !w->FDying) w->DestroyHandle();
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
  } else {
    AControl->InvalidateControl(AControl->FVisible, false);
  }
  FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
  AControl->FParent = nullptr;
  if (!FDying) Realign();
}

void TWinControl::ControlRemoving(TControl* AControl) {
  if (gCaptureControl == AControl || (gCaptureControl && AControl->IsParentOf(gCaptureControl)))
    SetCaptureControl(nullptr);
}

bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) {
  auto hit = [&](TControl* c) {
    if (!c->FVisible) return false;
    if (!AllowDisabled && !c->FEnabled) return false;
    return Pos.X >= c->FLeft && Pos.X < c->FLeft + c->FWidth && Pos.Y >= c->FTop && Pos.Y < c->FTop + c->FHeight;
  };
  if (AllowWinControls) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      auto* w = dynamic_cast<TWinControl*>(*it);
      if (w && hit(w)) {
        if (AllLevels) {
          TControl* inner = w->ControlAtPos(TPoint(Pos.X - w->FLeft, Pos.Y - w->FTop), AllowDisabled, true, true);
          if (inner) return inner;
        }
        return w;
      }
    }
  }
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    if (dynamic_cast<TWinControl*>(*it)) continue;
    if (hit(*it)) return *it;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  for (size_t i = 0; i < FControls.size(); ++i) {
    TControl* c = FControls[i];
    if (c->WindowProc)
      c->WindowProc(Message);
    else
      c->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m(Msg, 0, 0);
  auto list = FControls;
  for (TControl* c : list) c->Perform(m.Msg, m.WParam, m.LParam);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* w : FTabList) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = int(list.size());
  int start = -1;
  for (int i = 0; i < count; ++i)
    if (list[size_t(i)] == CurControl) start = i;
  if (start < 0) start = GoForward ? count - 1 : 0;
  int i = start;
  do {
    if (GoForward) {
      if (++i == count) i = 0;
    } else {
      if (i == 0) i = count;
      --i;
    }
    TWinControl* c = list[size_t(i)];
    if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (c) c->SetFocus();
}

Integer TWinControl::GetTabOrder() const {
  if (!FParent) return -1;
  auto& v = FParent->FTabList;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : Integer(it - v.begin());
}

void TWinControl::SetTabOrder(Integer v) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (v < 0 || size_t(v) >= list.size() + 1) v = Integer(list.size());
  list.insert(list.begin() + v, this);
}

void TWinControl::SetTabStop(bool v) {
  if (FTabStop == v) return;
  FTabStop = v;
  if (FHandle) {
    LONG s = GetWindowLongW(FHandle, GWL_STYLE);
    SetWindowLongW(FHandle, GWL_STYLE, v ? (s | WS_TABSTOP) : (s & ~LONG(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED);
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return FVisible && FEnabled && (FParentWindow || FHandle);
  for (TControl* c = this; c; c = c->FParent) {
    if (!c->FVisible || !c->FEnabled) return false;
    if (c == form) break;
  }
  return true;
}

bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    form->FocusControl(this);
  } else if (FParentWindow || FHandle) {
    ::SetFocus(GetHandle());
  } else {
    ValidParentForm(this);
  }
}

void TWinControl::SetCtl3D(bool v) {
  if (FCtl3D == v) return;
  FCtl3D = v;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool v) {
  if (FParentCtl3D == v) return;
  FParentCtl3D = v;
  if (FParent && v) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::SetBorderWidth(Integer v) {
  if (FBorderWidth == v) return;
  FBorderWidth = v;
  if (FHandle) SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
  Realign();
}

void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
  HandleNeeded();
  FControlState.Include(csPaintCopy);
  int saved = SaveDC(DC);
  POINT org{};
  GetWindowOrgEx(DC, &org);
  SetWindowOrgEx(DC, org.x - X, org.y - Y, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  // Frame first (borders, scroll bars), then the client area in its place.
  RECT wr{}, cr{};
  ::GetWindowRect(FHandle, &wr);
  ::GetClientRect(FHandle, &cr);
  POINT ctl{0, 0};
  ::ClientToScreen(FHandle, &ctl);
  Integer dx = ctl.x - wr.left, dy = ctl.y - wr.top;
  if (dx || dy || cr.right != wr.right - wr.left || cr.bottom != wr.bottom - wr.top)
    SendMessageW(FHandle, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
  SetWindowOrgEx(DC, org.x - X - dx, org.y - Y - dy, nullptr);
  IntersectClipRect(DC, 0, 0, cr.right, cr.bottom);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, saved);
  // Windowed children paint themselves at their place in the client area.
  for (TControl* c : FControls) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->FVisible || !w->FHandle) continue;
    w->PaintTo(DC, X + dx + w->FLeft, Y + dy + w->FTop);
  }
  FControlState.Exclude(csPaintCopy);
}

void TWinControl::PaintWindow(HDC DC) {
  TMessage m(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  size_t start = 0;
  if (First) {
    auto it = std::find(FControls.begin(), FControls.end(), First);
    if (it != FControls.end()) start = size_t(it - FControls.begin());
  }
  for (size_t i = start; i < FControls.size(); ++i) {
    TControl* c = FControls[i];
    if (dynamic_cast<TWinControl*>(c)) continue;
    if (!c->FVisible || c->FWidth <= 0 || c->FHeight <= 0) continue;
    RECT cr{c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight};
    if (!RectVisible(DC, &cr)) continue;
    int saved = SaveDC(DC);
    POINT org{};
    GetViewportOrgEx(DC, &org);
    SetViewportOrgEx(DC, org.x + c->FLeft, org.y + c->FTop, nullptr);
    IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

void TWinControl::PaintHandler(TWMPaint& Message) {
  HDC dc = Message.DC();
  PAINTSTRUCT ps{};
  if (!dc) dc = BeginPaint(FHandle, &ps);
  try {
    // Graphic children that are opaque do not need the window's own drawing
    // under them; the window paints first, then the children on top.
    int saved = SaveDC(dc);
    PaintWindow(dc);
    RestoreDC(dc, saved);
    PaintControls(dc, nullptr);
  } catch (...) {
    if (!Message.DC()) EndPaint(FHandle, &ps);
    throw;
  }
  if (!Message.DC()) EndPaint(FHandle, &ps);
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  CheckNewSize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  if (FHandle && !FInSetBounds) {
    FInSetBounds = true;
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    FInSetBounds = false;
    // WM_WINDOWPOSCHANGED brought the fields up to date (and realigned).
    if (FLeft != ALeft || FTop != ATop || FWidth != AWidth || FHeight != AHeight) {
      FLeft = ALeft;
      FTop = ATop;
      FWidth = AWidth;
      FHeight = AHeight;
    }
  } else {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (sized) {
      Realign();
      if (!IsLoading()) Resize();
    }
  }
  if (FParent && !FParent->GetControlState().Contains(csAligning)) {
    TRect pr = FParent->GetClientRect();
    FAnchorOrigin = TPoint(pr.Width() - (FLeft + FWidth), pr.Height() - (FTop + FHeight));
    FOriginalParentSize = TPoint(pr.Width(), pr.Height());
  }
  RequestAlign();
}

TRect TWinControl::GetClientRect() {
  if (FHandle) {
    RECT r{};
    ::GetClientRect(FHandle, &r);
    return TRect(r);
  }
  return TControl::GetClientRect();
}

TPoint TWinControl::GetClientOrigin() {
  if (!FParent && !FHandle) return TPoint(FLeft, FTop);
  POINT p{0, 0};
  ::ClientToScreen(GetHandle(), &p);
  return TPoint(p);
}

void TWinControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  TControl::SetParent(AParent);
}

void TWinControl::SetEnabled(bool v) { TControl::SetEnabled(v); }

UnicodeString TWinControl::GetTextValue() { return TControl::GetTextValue(); }

void TWinControl::SetTextValue(const UnicodeString& v) { TControl::SetTextValue(v); }

void TWinControl::SetColor(TColor v) { TControl::SetColor(v); }

bool TWinControl::Showing() {
  if (!FVisible) return false;
  if (FHandle) return IsWindowVisible(FHandle) != FALSE;
  return false;
}

void TWinControl::ScaleControls(Integer M, Integer D) {
  // The children's distances to the right and bottom edges scale with them;
  // while they move, the (still unscaled) client size must not reset them.
  bool aligning = FControlState.Contains(csAligning);
  FControlState.Include(csAligning);
  try {
    auto list = FControls;
    for (TControl* c : list) {
      c->ChangeScale(M, D);
      c->FAnchorOrigin = TPoint(MulDiv(c->FAnchorOrigin.X, M, D), MulDiv(c->FAnchorOrigin.Y, M, D));
      c->FOriginalParentSize =
          TPoint(MulDiv(c->FOriginalParentSize.X, M, D), MulDiv(c->FOriginalParentSize.Y, M, D));
    }
  } catch (...) {
    if (!aligning) FControlState.Exclude(csAligning);
    throw;
  }
  if (!aligning) FControlState.Exclude(csAligning);
}

void TWinControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  DisableAlign();
  try {
    ScaleControls(M, D);
    TControl::ChangeScale(M, D);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (--FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || IsDestroying() || FControlState.Contains(csAligning)) {
    if (FAlignLevel > 0) FControlState.Include(csAlignmentNeeded);
    return;
  }
  FControlState.Exclude(csAlignmentNeeded);
  TRect r = GetClientRect();
  AdjustClientRect(r);
  AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect& Rect) {
  Rect.Left += FBorderWidth;
  Rect.Top += FBorderWidth;
  Rect.Right -= FBorderWidth;
  Rect.Bottom -= FBorderWidth;
}

void TWinControl::DoAlign(TAlign AAlign, TRect& Rect, TControl* AControl) {
  std::vector<TControl*> list;
  for (TControl* c : FControls)
    if (c->FAlign == AAlign && (c->FVisible || IsDesigning())) list.push_back(c);
  auto before = [AAlign](TControl* a, TControl* b) {
    switch (AAlign) {
      case alTop: return a->FTop < b->FTop;
      case alBottom: return a->FTop + a->FHeight > b->FTop + b->FHeight;
      case alLeft: return a->FLeft < b->FLeft;
      case alRight: return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
      default: return false;
    }
  };
  std::stable_sort(list.begin(), list.end(), before);
  (void)AControl;
  for (TControl* c : list) {
    Integer w = c->FWidth, h = c->FHeight;
    TRect nr;
    switch (AAlign) {
      case alTop:
        nr = TRect(Rect.Left, Rect.Top, Rect.Right, Rect.Top + h);
        break;
      case alBottom:
        nr = TRect(Rect.Left, Rect.Bottom - h, Rect.Right, Rect.Bottom);
        break;
      case alLeft:
        nr = TRect(Rect.Left, Rect.Top, Rect.Left + w, Rect.Bottom);
        break;
      case alRight:
        nr = TRect(Rect.Right - w, Rect.Top, Rect.Right, Rect.Bottom);
        break;
      case alClient:
        nr = Rect;
        break;
      default:
        continue;
    }
    if (nr.Right < nr.Left) nr.Right = nr.Left;
    if (nr.Bottom < nr.Top) nr.Bottom = nr.Top;
    c->SetBounds(nr.Left, nr.Top, nr.Width(), nr.Height());
    // Constraints may have refused the size: use what the control took.
    switch (AAlign) {
      case alTop: Rect.Top += c->FHeight; break;
      case alBottom: Rect.Bottom -= c->FHeight; break;
      case alLeft: Rect.Left += c->FWidth; break;
      case alRight: Rect.Right -= c->FWidth; break;
      default: break;
    }
  }
}

void TWinControl::AlignAnchored(TRect ClientR) {
  for (TControl* c : FControls) {
    if (c->FAlign != alNone) continue;
    bool right = c->FAnchors.Contains(akRight), bottom = c->FAnchors.Contains(akBottom);
    bool left = c->FAnchors.Contains(akLeft), top = c->FAnchors.Contains(akTop);
    if (!right && !bottom) continue;
    if (c->FOriginalParentSize.X <= 0 && c->FOriginalParentSize.Y <= 0) continue;
    Integer l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
    if (right) {
      Integer newRight = ClientR.Width() - c->FAnchorOrigin.X;
      if (left)
        w = std::max(0, newRight - l);
      else
        l = newRight - w;
    }
    if (bottom) {
      Integer newBottom = ClientR.Height() - c->FAnchorOrigin.Y;
      if (top)
        h = std::max(0, newBottom - t);
      else
        t = newBottom - h;
    }
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  if (FControls.empty()) return;
  FControlState.Include(csAligning);
  try {
    TRect full = GetClientRect();
    AlignAnchored(full);
    DoAlign(alTop, Rect, AControl);
    DoAlign(alBottom, Rect, AControl);
    DoAlign(alLeft, Rect, AControl);
    DoAlign(alRight, Rect, AControl);
    DoAlign(alClient, Rect, AControl);
  } catch (...) {
    FControlState.Exclude(csAligning);
    throw;
  }
  FControlState.Exclude(csAligning);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

// ---- TWinControl message handling ---------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
  UINT msg = Message.Msg;
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
    // Mouse enter/leave for this window and its graphic children.
    if (msg == WM_MOUSEMOVE && FHandle) {
      TWMMouse mm(Message);
      TControl* target = ControlAtPos(mm.Pos(), false);
      if (!target) target = this;
      if (gCaptureControl && gCaptureControl->FParent == this && !dynamic_cast<TWinControl*>(gCaptureControl))
        target = gCaptureControl;
      if (target != gMouseControl) {
        TControl* old = gMouseControl;
        gMouseControl = target;
        if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
        if (gMouseControl == target) target->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(target));
      }
      if (!FTrackingMouse) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, FHandle, 0};
        if (TrackMouseEvent(&tme)) FTrackingMouse = true;
      }
    }
    // Mouse messages over a graphic child (or captured by one) go to it.
    TWMMouse mm(Message);
    TControl* cap = GetCaptureControl();
    TControl* child = nullptr;
    if (cap) {
      if (cap->FParent == this && !dynamic_cast<TWinControl*>(cap)) child = cap;
    } else {
      child = ControlAtPos(mm.Pos(), false);
    }
    if (child) {
      LPARAM lp = MAKELPARAM(Word(mm.XPos() - child->FLeft), Word(mm.YPos() - child->FTop));
      Message.Result = child->Perform(msg, Message.WParam, lp);
      if (Message.Result == 0 && FHandle) DefWindowProcW(FHandle, msg, Message.WParam, Message.LParam);
      return;
    }
  } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
    if (Dragging()) return;
  }
  TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: { TWMPaint v(Message); WMPaint(v); return; }
    case WM_ERASEBKGND: { TWMEraseBkgnd v(Message); WMEraseBkgnd(v); return; }
    case WM_NCPAINT: WMNCPaint(Message); return;
    case WM_SIZE: { TWMSize v(Message); WMSize(v); return; }
    case WM_MOVE: { TWMMove v(Message); WMMove(v); return; }
    case WM_WINDOWPOSCHANGED: { TWMWindowPosChanged v(Message); WMWindowPosChanged(v); return; }
    case WM_WINDOWPOSCHANGING: { TWMWindowPosChanging v(Message); WMWindowPosChanging(v); return; }
    case WM_SETCURSOR: { TWMSetCursor v(Message); WMSetCursor(v); return; }
    case WM_SETFOCUS: { TWMSetFocus v(Message); WMSetFocus(v); return; }
    case WM_KILLFOCUS: { TWMKillFocus v(Message); WMKillFocus(v); return; }
    case WM_KEYDOWN: { TWMKey v(Message); WMKeyDown(v); return; }
    case WM_SYSKEYDOWN: { TWMKey v(Message); WMSysKeyDown(v); return; }
    case WM_KEYUP: { TWMKey v(Message); WMKeyUp(v); return; }
    case WM_SYSKEYUP: { TWMKey v(Message); WMSysKeyUp(v); return; }
    case WM_CHAR: { TWMChar v(Message); WMChar(v); return; }
    case WM_SYSCHAR: { TWMChar v(Message); WMSysChar(v); return; }
    case WM_GETDLGCODE: { TWMGetDlgCode v(Message); WMGetDlgCode(v); return; }
    case WM_COMMAND: { TWMCommand v(Message); WMCommand(v); return; }
    case WM_NOTIFY: { TWMNotify v(Message); WMNotify(v); return; }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: { TWMCtlColor v(Message); WMCtlColor(v); return; }
    case WM_HSCROLL: { TWMScroll v(Message); WMHScroll(v); return; }
    case WM_VSCROLL: { TWMScroll v(Message); WMVScroll(v); return; }
    case WM_DRAWITEM: WMDrawItem(Message); return;
    case WM_MEASUREITEM: WMMeasureItem(Message); return;
    case WM_DELETEITEM: WMDeleteItem(Message); return;
    case WM_COMPAREITEM: WMCompareItem(Message); return;
    case WM_TIMER: { TWMTimer v(Message); WMTimer(v); return; }
    case WM_NCHITTEST: { TWMNCHitTest v(Message); WMNCHitTest(v); return; }
    case WM_DESTROY: { TWMDestroy v(Message); WMDestroy(v); return; }
    case WM_NCDESTROY: WMNCDestroy(Message); return;
    case WM_MOUSELEAVE: WMMouseLeave(Message); return;
    case WM_PRINTCLIENT: WMPrintClient(Message); return;
    case CM_ENTER: CMEnter(Message); return;
    case CM_EXIT: CMExit(Message); return;
    case CM_DIALOGKEY: { TWMKey v(Message); CMDialogKey(v); return; }
    case CM_DIALOGCHAR: { TWMChar v(Message); CMDialogChar(v); return; }
    case CM_WANTSPECIALKEY: { TWMKey v(Message); CMWantSpecialKey(v); return; }
    case CM_CHILDKEY: { TWMKey v(Message); CMChildKey(v); return; }
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(Message); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(Message); return;
    case CM_INVALIDATE: CMInvalidate(Message); return;
    case CM_CANCELMODE: CMCancelMode(Message); return;
    case CN_KEYDOWN: { TWMKey v(Message); CNKeyDown(v); return; }
    case CN_KEYUP: { TWMKey v(Message); CNKeyUp(v); return; }
    case CN_CHAR: { TWMChar v(Message); CNChar(v); return; }
    case CN_SYSKEYDOWN: { TWMKey v(Message); CNSysKeyDown(v); return; }
    case CN_SYSCHAR: { TWMChar v(Message); CNSysChar(v); return; }
    case CN_COMMAND: { TWMCommand v(Message); CNCommand(v); return; }
    case CN_NOTIFY: { TWMNotify v(Message); CNNotify(v); return; }
    default: TControl::Dispatch(Message); return;
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (!FHandle) {
    TControl::DefaultHandler(Message);
    return;
  }
  UINT msg = Message.Msg;
  if (msg >= CN_CTLCOLORMSGBOX && msg <= CN_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, COLORREF(ColorToRGB(FFont->GetColor())));
    SetBkColor(dc, COLORREF(ColorToRGB(FBrush->GetColor())));
    Message.Result = reinterpret_cast<LRESULT>(FBrush->GetHandle());
    return;
  }
  if (IsCmOrCn(msg)) return;  // component messages never reach the window class
  Message.Result = CallWindowProcW(FDefWndProc ? FDefWndProc : DefWindowProcW, FHandle, msg, Message.WParam,
                                   Message.LParam);
}

// Offers a notification to the control that sent it (CN_x), so each control
// handles its own WM_COMMAND/WM_NOTIFY/WM_CTLCOLOR* and scroll messages.
static bool DoControlMsg(HWND ControlHandle, TMessage& Message) {
  TWinControl* c = FindControl(ControlHandle);
  if (!c) return false;
  Message.Result = c->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
  return true;
}

void TWinControl::ReflectNotification(TMessage& Message, HWND Child) {
  if (!DoControlMsg(Child, Message)) DefaultHandler(Message);
}

void TWinControl::WMPaint(TWMPaint& Message) {
  if (!FDoubleBuffered || Message.DC()) {
    // A window without own painting or graphic children is left to its class.
    if (!FControlState.Contains(csCustomPaint) && FControls.empty())
      DefaultHandler(Message);
    else
      PaintHandler(Message);
    return;
  }
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(FHandle, &ps);
  TRect cr = GetClientRect();
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, std::max<LONG>(1, cr.Width()), std::max<LONG>(1, cr.Height()));
  HGDIOBJ old = SelectObject(mem, bmp);
  try {
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    Message.SetDC(mem);
    WMPaint(Message);
    Message.SetDC(nullptr);
    BitBlt(dc, 0, 0, cr.Width(), cr.Height(), mem, 0, 0, SRCCOPY);
  } catch (...) {
    Message.SetDC(nullptr);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(FHandle, &ps);
    throw;
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  EndPaint(FHandle, &ps);
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  if (Message.DC()) {
    RECT r = GetClientRect();
    ::FillRect(Message.DC(), &r, FBrush->GetHandle());
  }
  Message.Result = 1;
}

void TWinControl::WMNCPaint(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMSize(TWMSize& Message) {
  DefaultHandler(Message);
  Realign();
  if (!IsLoading()) Resize();
}

void TWinControl::WMMove(TWMMove& Message) { DefaultHandler(Message); }

void TWinControl::WMWindowPosChanged(TWMWindowPosChanged& Message) {
  WINDOWPOS* wp = Message.WindowPos();
  bool sizeChanged = false;
  if (wp && !(wp->flags & SWP_NOSIZE)) sizeChanged = wp->cx != FWidth || wp->cy != FHeight;
  // A minimised window reports its icon position: keep the normal bounds.
  if (wp && FHandle && !IsIconic(FHandle)) {
    RECT r{};
    ::GetWindowRect(FHandle, &r);
    if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) {
      HWND p = ::GetParent(FHandle);
      POINT tl{r.left, r.top};
      if (p) ::ScreenToClient(p, &tl);
      FLeft = tl.x;
      FTop = tl.y;
    } else {
      FLeft = r.left;
      FTop = r.top;
    }
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
  }
  (void)sizeChanged;
  DefaultHandler(Message);  // sends WM_SIZE / WM_MOVE
}

void TWinControl::WMWindowPosChanging(TWMWindowPosChanging& Message) {
  WINDOWPOS* wp = Message.WindowPos();
  if (wp && !(wp->flags & SWP_NOSIZE)) {
    Integer w = wp->cx, h = wp->cy;
    CheckNewSize(w, h);
    wp->cx = w;
    wp->cy = h;
  }
  DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TWMSetCursor& Message) {
  if (Message.CursorWnd() == FHandle && Message.HitTest() == HTCLIENT) {
    TCursor cursor = Screen->GetCursor();
    if (cursor == crDefault) {
      POINT p{};
      ::GetCursorPos(&p);
      TControl* c = ControlAtPos(ScreenToClient(TPoint(p)), false);
      if (c && !dynamic_cast<TWinControl*>(c)) cursor = c->FCursor;
      if (cursor == crDefault) cursor = FCursor;
    }
    if (cursor != crDefault) {
      ::SetCursor(Screen->GetCursors(cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMSetFocus(TWMSetFocus& Message) {
  DefaultHandler(Message);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TWMKillFocus& Message) { DefaultHandler(Message); }

bool TWinControl::DoKeyDown(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview() && form->DoKeyDown(Message)) return true;
  // A menu shortcut of the form wins over the control's own key handling.
  if (form && form->IsShortCut(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    TShiftState shift = KeyDataToShiftState(Message.KeyData());
    Word key = Message.CharCode();
    KeyDown(key, shift);
    Message.SetCharCode(key);
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview() && form->DoKeyUp(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    TShiftState shift = KeyDataToShiftState(Message.KeyData());
    Word key = Message.CharCode();
    KeyUp(key, shift);
    Message.SetCharCode(key);
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TWMChar& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview() && form->DoKeyPress(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    wchar_t ch = Message.CharCode();
    KeyPress(ch);
    Message.SetCharCode(ch);
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(wchar_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::WMKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TWMChar& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysChar(TWMChar& Message) { DefaultHandler(Message); }

void TWinControl::WMGetDlgCode(TWMGetDlgCode& Message) { DefaultHandler(Message); }

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

bool TWinControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // Fine-grained wheels send parts of a notch: a step down or up is taken
  // for every full WHEEL_DELTA, the rest is kept for the next message.
  FWheelAccumulator += WheelDelta;
  while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
    bool down = FWheelAccumulator < 0;
    FWheelAccumulator = down ? FWheelAccumulator + WHEEL_DELTA : FWheelAccumulator - WHEEL_DELTA;
    handled = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
  }
  return handled;
}

bool TWinControl::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

bool TWinControl::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TWinControl::CMMouseWheel(TCMMouseWheel& Message) {
  TShiftState shift = KeysToShiftState(Word(Message.Keys()));
  if (DoMouseWheel(shift, Message.WheelDelta(), Message.Pos())) {
    Message.Result = 1;
    return;
  }
  TControl::CMMouseWheel(Message);
}

bool TWinControl::WantsKey(const MSG& Msg) {
  UINT mask = 0;
  switch (Msg.wParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
  }
  if (!mask) return true;
  if (Perform(CM_WANTSPECIALKEY, Msg.wParam, Msg.lParam) != 0) return true;
  // Only the flag for this kind of key counts: a multi-line edit that wants
  // "all keys" still leaves Tab to the dialog unless it asks for tabs.
  return (Perform(WM_GETDLGCODE, 0, 0) & mask) != 0;
}

void TWinControl::CNKeyDown(TWMKey& Message) {
  Message.Result = 1;
  if (!IsDesigning()) {
    if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) return;
    MSG m{FHandle, WM_KEYDOWN, Message.Message.WParam, Message.Message.LParam, 0, {}};
    UINT mask = 0;
    switch (Message.CharCode()) {
      case VK_TAB: mask = DLGC_WANTTAB; break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
      case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    }
    if (mask && !WantsKey(m)) {
      if (TCustomForm* form = GetParentForm(this)) {
        if (form->Perform(CM_DIALOGKEY, Message.CharCode(), Message.KeyData()) != 0) return;
      }
    }
  }
  Message.Result = 0;
}

void TWinControl::CNKeyUp(TWMKey& Message) { Message.Result = 0; }

void TWinControl::CNChar(TWMChar& Message) {
  Message.Result = 0;
  if (IsDesigning()) return;
  LRESULT code = Perform(WM_GETDLGCODE, 0, 0);
  if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return;
  if (TCustomForm* form = GetParentForm(this))
    if (form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0) Message.Result = 1;
}

void TWinControl::CNSysKeyDown(TWMKey& Message) {
  Message.Result = 0;
  if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) Message.Result = 1;
}

void TWinControl::CNSysChar(TWMChar& Message) {
  Message.Result = 0;
  if (Message.CharCode() == VK_SPACE) return;
  if (TCustomForm* form = GetParentForm(this))
    if (form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0) Message.Result = 1;
}

void TWinControl::CNCommand(TWMCommand& Message) { Message.Result = 0; }

void TWinControl::CNNotify(TWMNotify& Message) { Message.Result = 0; }

void TWinControl::CMDialogKey(TWMKey& Message) { Broadcast(Message); }

void TWinControl::CMDialogChar(TWMChar& Message) { Broadcast(Message); }

void TWinControl::CMWantSpecialKey(TWMKey& Message) { Message.Result = 0; }

void TWinControl::CMChildKey(TWMKey& Message) {
  if (FParent) Message.Result = FParent->Perform(CM_CHILDKEY, Message.Message.WParam, Message.Message.LParam);
}

void TWinControl::CMFocusChanged(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMShowingChanged(TMessage&) {}

void TWinControl::CMCtl3DChanged(TMessage&) {
  if (FHandle) RecreateWnd();
  NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (FParentCtl3D && FParent) {
    SetCtl3D(FParent->FCtl3D);
    FParentCtl3D = true;
  }
}

void TWinControl::CMInvalidate(TMessage&) {
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::CMCancelMode(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  if (FHandle) ::SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 0);
  TMessage m(CM_PARENTFONTCHANGED, 0, 0);
  auto list = FControls;
  for (TControl* c : list) c->Perform(m.Msg, 0, 0);
  Invalidate();
}

void TWinControl::CMColorChanged(TMessage& Message) {
  FBrush->SetColor(FColor);
  TControl::CMColorChanged(Message);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  if (!FEnabled && FParent) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  }
  if (FHandle) EnableWindow(FHandle, FEnabled);
  (void)Message;
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
  (void)Message;
  if (FHandle) {
    if (!FVisible) {
      if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    }
    ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
    Perform(CM_SHOWINGCHANGED);
  }
}

void TWinControl::CMTextChanged(TMessage& Message) { TControl::CMTextChanged(Message); }

void TWinControl::WMCommand(TWMCommand& Message) {
  if (Message.Ctl() && DoControlMsg(Message.Ctl(), Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMNotify(TWMNotify& Message) {
  NMHDR* h = Message.NMHdr();
  if (h && DoControlMsg(h->hwndFrom, Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMCtlColor(TWMCtlColor& Message) {
  if (DoControlMsg(Message.ChildWnd(), Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMHScroll(TWMScroll& Message) {
  if (Message.ScrollBar() && DoControlMsg(Message.ScrollBar(), Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMVScroll(TWMScroll& Message) {
  if (Message.ScrollBar() && DoControlMsg(Message.ScrollBar(), Message)) return;
  DefaultHandler(Message);
}

static HWND ItemWindow(HWND parent, UINT ctlId) { return ctlId ? GetDlgItem(parent, int(ctlId)) : nullptr; }

void TWinControl::WMDrawItem(TMessage& Message) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  if (d && d->CtlType != ODT_MENU && DoControlMsg(d->hwndItem, Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMMeasureItem(TMessage& Message) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  if (m && m->CtlType != ODT_MENU) {
    HWND item = ItemWindow(FHandle, m->CtlID);
    if (!item && gCreationControl) {
      Message.Result = gCreationControl->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
      return;
    }
    if (item && DoControlMsg(item, Message)) return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMDeleteItem(TMessage& Message) {
  auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
  if (d && DoControlMsg(d->hwndItem, Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMCompareItem(TMessage& Message) {
  auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam);
  if (c && DoControlMsg(c->hwndItem, Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMTimer(TWMTimer& Message) { DefaultHandler(Message); }

void TWinControl::WMNCHitTest(TWMNCHitTest& Message) { DefaultHandler(Message); }

void TWinControl::WMDestroy(TWMDestroy& Message) { DefaultHandler(Message); }

void TWinControl::WMNCDestroy(TMessage& Message) {
  HWND h = FHandle;
  DefaultHandler(Message);
  if (h) RemovePropW(h, kControlProp);
  FHandle = nullptr;
  FTrackingMouse = false;
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  FTrackingMouse = false;
  if (gMouseControl && (gMouseControl == this || gMouseControl->FParent == this)) {
    TControl* old = gMouseControl;
    gMouseControl = nullptr;
    old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  }
  DefaultHandler(Message);
}

void TWinControl::WMPrintClient(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) {
    DefaultHandler(Message);
    return;
  }
  TMessage m(WM_PAINT, Message.WParam, 0);
  TWMPaint p(m);
  WMPaint(p);
  Message.Result = 0;
}

// ---- TControlCanvas -----------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* v) {
  if (FControl == v) return;
  FreeHandle();
  FControl = v;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (FDeviceContext) {
    SetHandle(FDeviceContext);
    return;
  }
  HDC dc = nullptr;
  auto* w = dynamic_cast<TWinControl*>(FControl);
  if (w && !w->HandleAllocated() && !w->GetParent() && !w->GetParentWindow()) {
    // No window can be made yet (no parent): measuring still works on the screen.
    FWindowHandle = nullptr;
    dc = GetDC(nullptr);
  } else if (w) {
    FWindowHandle = w->GetHandle();
    dc = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  } else if (TWinControl* p = FControl->GetParent()) {
    FWindowHandle = p->GetHandle();
    dc = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (dc) {
      SetViewportOrgEx(dc, FControl->GetLeft(), FControl->GetTop(), nullptr);
      IntersectClipRect(dc, 0, 0, FControl->GetWidth(), FControl->GetHeight());
    }
  } else {
    // A control without window or parent still measures text: screen DC.
    FWindowHandle = nullptr;
    dc = GetDC(nullptr);
  }
  if (!dc) throw EOutOfResources(L"Gerätekontext für das Steuerelement nicht verfügbar");
  FDeviceContext = dc;
  gCanvasesWithDC.push_back(this);
  SetHandle(dc);
}

void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  gCanvasesWithDC.erase(std::remove(gCanvasesWithDC.begin(), gCanvasesWithDC.end(), this), gCanvasesWithDC.end());
}

// ---- TGraphicControl ----------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    TWMPaint v(Message);
    WMPaint(v);
    return;
  }
  TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TWMPaint& Message) {
  if (!Message.DC()) return;
  FCanvas->FreeHandle();
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(Message.DC());
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

// ---- TCustomControl -----------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
  FCanvas->FreeHandle();
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TCustomControl::PaintWindow(HDC DC) {
  FCanvas->FreeHandle();
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(DC);
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

void TCustomControl::WMPaint(TWMPaint& Message) {
  FControlState.Include(csCustomPaint);
  try {
    TWinControl::WMPaint(Message);
  } catch (...) {
    FControlState.Exclude(csCustomPaint);
    throw;
  }
  FControlState.Exclude(csCustomPaint);
}

void TCustomControl::CreateWnd() {
  FCanvas->FreeHandle();  // it may hold the screen DC used before there was a window
  TWinControl::CreateWnd();
}

void TCustomControl::DestroyWnd() {
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}
