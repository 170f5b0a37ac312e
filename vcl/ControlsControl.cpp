// TControl: bounds, parent, visibility, appearance, manual dragging, mouse
// handling and the message handlers every control has.
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

using namespace ControlsInternal;

namespace {

// Manual dragging state.
TControl* gDragControl = nullptr;
// Screen position of the mouse when the drag began; the threshold is measured from here.
TPoint gDragStartPos;
// False while the button is down but the mouse has not yet moved far enough. A drag that ends in
// this state raises no drop or end event.
bool gDragActive = false;
// Travel in pixels, on either axis, that turns a press into a drag.
Integer gDragThreshold = -1;
// Control that got the last DragOver. The pointer is not owned, so the destructor of TControl
// clears it.
TControl* gDragTarget = nullptr;
// Answer of the target to the latest DragOver; it picks the cursor and decides whether releasing
// the button drops.
bool gDragAccepted = false;

}  // namespace

// ---- TControl ---------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont = std::make_unique<TFont>();
  // Changes made directly on the font object come back through this handler, so they repaint the
  // control and end its use of the parent's font.
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
  FConstraints = std::make_unique<TSizeConstraints>(this);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // Perform sends messages through this function, so a replacement sees them before WndProc does.
  WindowProc = [this](TMessage& m) { WndProc(m); };
}

TControl::~TControl() {
  FDying = true;
  // The capture, mouse and drag variables hold plain pointers. Each one that names this control is
  // cleared, or the next mouse message would reach a destroyed object.
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  if (gMouseControl == this) gMouseControl = nullptr;
  if (gDragControl == this) gDragControl = nullptr;
  if (gDragTarget == this) gDragTarget = nullptr;
  if (TApplication* app = TApplicationRef::Existing()) app->ControlDestroyed(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Adjusts both sizes in place, so the comparison below uses the limited values: with a minimum
  // width of 50, asking a control already 50 wide for 30 changes nothing.
  CheckNewSize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  // Marks the old rectangle, with erasing, before the fields change; the call after them marks the
  // new one. Without the first, the control's old image would stay on the parent.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  // Stores the distances to the parent's right and bottom edges: in a client area 300 wide, Left
  // 200 and Width 80 give 20. While the parent is aligning, the stored values are kept, so its own
  // moves do not replace the starting point of the anchors.
  if (FParent && !FParent->GetControlState().Contains(csAligning)) {
    TRect pr = FParent->GetClientRect();
    FAnchorOrigin = TPoint(pr.Width() - (FLeft + FWidth), pr.Height() - (FTop + FHeight));
    FOriginalParentSize = TPoint(pr.Width(), pr.Height());
  }
  RequestAlign();
  if (sized && !IsLoading()) Resize();
}

bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
  // A limit of zero or less means no limit. The maximum is applied after the minimum and wins a
  // conflict: with minimum 100 and maximum 80, a request for 90 becomes 100 and then 80.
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
  // Keeps the difference between outer and client size. With a width of 200 and a client width of
  // 190, a client width of 100 gives 200 - 190 + 100 = 110.
  SetBounds(FLeft, FTop, FWidth - c.Width() + Size.X, FHeight - c.Height() + Size.Y);
}

TPoint TControl::GetClientOrigin() {
  if (!FParent) throw EInvalidOperation(L"Steuerelement '" + GetName() + L"' hat kein übergeordnetes Fenster");
  // Adds up the offsets along the parents: a parent origin of (100, 50) with Left 10 and Top 5
  // gives (110, 55). A control without a parent has no place on the screen, hence the exception.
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
  // Null stands for the direct parent. If there is none either, the loop ends on null, which
  // equals AParent, and the result is p plus the control's own position.
  if (!AParent) AParent = FParent;
  TPoint r = p;
  TControl* c = this;
  while (c && c != AParent) {
    r.X += c->FLeft;
    r.Y += c->FTop;
    c = c->FParent;
  }
  // The loop ran past the topmost control without meeting AParent, so AParent is not an ancestor.
  if (c != AParent) throw EInvalidOperation(L"Steuerelement ist kein Vorfahre");
  return r;
}

TPoint TControl::ParentToClient(const TPoint& p, TWinControl* AParent) {
  // Mapping the origin yields the whole offset, with the same treatment of a null or unrelated
  // AParent as in ClientToParent.
  TPoint o = ClientToParent(TPoint(0, 0), AParent);
  return TPoint(p.X - o.X, p.Y - o.Y);
}

void TControl::SetAlign(TAlign v) {
  if (FAlign == v) return;
  TAlign old = FAlign;
  FAlign = v;
  // Every change of alignment puts the anchors back to left and top, so anchors for an unaligned
  // control have to be set afterwards.
  FAnchors = TAnchors{akLeft, akTop};
  if (old == alNone && FParent && FParent->HandleAllocated() && v != alNone) {
    // keep nothing: alignment decides the bounds from now on
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
  FAnchors = v;
  if (FParent) {
    // Takes the present layout as the new starting point for the anchors, in the same form as
    // SetBounds stores it.
    TRect pr = FParent->GetClientRect();
    FAnchorOrigin = TPoint(pr.Width() - (FLeft + FWidth), pr.Height() - (FTop + FHeight));
    FOriginalParentSize = TPoint(pr.Width(), pr.Height());
  }
}

void TControl::RequestAlign() {
  // An aligned control asks even when hidden, because SetVisible calls this after clearing
  // FVisible and the freed space has to be shared out again. A hidden control without alignment
  // takes no space.
  if (FParent && (FAlign != alNone || FVisible)) FParent->Realign();
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(L"Ein Steuerelement kann nicht sich selbst als Vorfahre haben");
  // Leaves the old parent before joining the new one, so the control is not in two child lists at
  // once. A null AParent just leaves it without a parent.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetVisible(bool v) {
  if (FVisible == v) return;
  // Runs while FVisible still has the old value; handlers of the message below already read the
  // new one.
  VisibleChanging();
  FVisible = v;
  Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
  RequestAlign();
}

void TControl::Show() {
  // Shows the parents first, since Showing needs the whole chain to be visible.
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
  // Unlike FEnabled alone, this is false as soon as one ancestor is disabled.
  for (TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  // A colour set explicitly ends the use of the parent's colour. CMParentColorChanged also goes
  // through here and has to set the flag again afterwards.
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
  if (FParentColor == v) return;
  FParentColor = v;
  // Switching the flag on fetches the parent's colour at once; switching it off keeps the present
  // one.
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
  // Climbs until a control that does not follow its parent, or has none, supplies the value.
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
  // The text is fetched by message, so a class or window that keeps its text elsewhere can answer
  // in place of FText.
  LRESULT len = Perform(WM_GETTEXTLENGTH);
  if (len <= 0) return UnicodeString();
  std::wstring buf(size_t(len) + 1, L'\0');
  LRESULT got = Perform(WM_GETTEXT, WPARAM(len + 1), reinterpret_cast<LPARAM>(&buf[0]));
  // Drops the extra place for the terminator and limits the reported count to the range from 0 to
  // len, so a negative or too large answer cannot resize the buffer wrongly.
  buf.resize(size_t(std::max<LRESULT>(0, std::min(got, len))));
  return buf;
}

void TControl::SetTextValue(const UnicodeString& v) {
  if (GetTextValue() == v) return;
  // The text is stored before CM_TEXTCHANGED, so handlers of that message read the new one.
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  // The control is drawn on its parent's window, so that window is invalidated, in the parent's
  // coordinates. An opaque control covers its whole area and skips the erasing of the background.
  RECT r = GetBoundsRect();
  InvalidateRect(FParent->GetHandle(), &r, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  Invalidate();
  // Invalidating only marks the area; updating the parent paints it now.
  FParent->Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::UpdateBoundsRect(const TRect& R) {
  // Only stores the bounds: no limits, repainting, alignment or Resize, unlike SetBounds.
  FLeft = R.Left;
  FTop = R.Top;
  FWidth = R.Width();
  FHeight = R.Height();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Runs the handlers directly, without the message queue, so it also works for controls that have
  // no window.
  TMessage m(Msg, WParam, LParam);
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  UINT msg = Message.Msg;
  // The wheel messages lie within this range but are not button or move messages, so they go
  // straight to Dispatch.
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      // Turns a double click into a plain press for controls that do not want double clicks. The
      // distance of 2 is the same for all three buttons: WM_RBUTTONDBLCLK 0x0206 becomes
      // WM_RBUTTONDOWN 0x0204.
      if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK)
        Message.Msg = msg = msg - (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    // Manual drag in progress: the dragged control sees the mouse.
    if (gDragControl == this) {
      TWMMouse mm(Message);
      TPoint screen = ClientToScreen(mm.Pos());
      if (msg == WM_MOUSEMOVE) {
        // With a threshold of 5, a move of (3, 4) changes nothing and one of (5, 0) starts the
        // drag. Once active it stays so, even if the mouse returns to the start.
        if (!gDragActive && gDragThreshold >= 0 &&
            (std::abs(screen.X - gDragStartPos.X) >= gDragThreshold ||
             std::abs(screen.Y - gDragStartPos.Y) >= gDragThreshold))
          gDragActive = true;
        if (gDragActive) {
          TControl* target = FindDragTarget(screen, false);
          if (target != gDragTarget) {
            // The old target is told that the drag left it before the new one is recorded; its
            // answer is thrown away.
            if (gDragTarget) {
              bool a = false;
              TPoint tp = gDragTarget->ScreenToClient(screen);
              gDragTarget->DragOver(this, tp.X, tp.Y, dsDragLeave, a);
            }
            gDragTarget = target;
          }
          // Reset on each move, so an area without a target shows the no-drop cursor and accepts
          // nothing.
          gDragAccepted = false;
          if (gDragTarget) {
            TPoint tp = gDragTarget->ScreenToClient(screen);
            gDragTarget->DragOver(this, tp.X, tp.Y, dsDragMove, gDragAccepted);
          }
          TCursor cur = gDragAccepted ? FDragCursor : crNoDrop;
          ::SetCursor(Screen->GetCursors(cur));
        }
        // Moves during a drag, even below the threshold, reach neither the hints nor OnMouseMove.
        return;
      }
      if (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) {
        // Releasing either button ends the drag, but it drops only if the drag had really started
        // and the target accepted last.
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
        // The press starts a possible drag and goes no further, so OnMouseDown does not run and no
        // click is recorded.
        if (FDragMode == dmAutomatic && !IsDesigning()) {
          BeginDrag(false);
          return;
        }
        // Remembered so that WMCancelMode knows whether a button release has to be made up.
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
    case CM_SYSCOLORCHANGE: CMSysColorChange(Message); return;
    case CM_SYSFONTCHANGED: CMSysFontChanged(Message); return;
    case CM_STYLECHANGED: CMStyleChanged(Message); return;
    // The text messages also end up here, where the default handler serves them from FText.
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
      // One place is kept for the terminator: with room for 5 characters, "Button" is cut to
      // "Butt" and the result is 4.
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
      // A null pointer clears the text.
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
  // The order of the parent's list is the stacking order, with the last entry in front. A control
  // with a window also has to be moved among the system's windows; one without is only repainted.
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
  // The first entry of the list lies at the back.
  v.insert(v.begin(), this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->GetHandle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  else
    Invalidate();
  FParent->Realign();
}

void TControl::Click() {
  // An OnClick handler takes the place of the action: the action runs from here only if no handler
  // is assigned, and not at design time.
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
  // Also protects other controls: giving up a capture this control does not hold changes nothing.
  if (GetMouseCapture() == v) return;
  SetCaptureControl(v ? this : nullptr);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  Integer l = MulDiv(FLeft, M, D), t = MulDiv(FTop, M, D);
  // Scales the right edge and subtracts the left one, so neighbours still meet after rounding. At
  // 3/2, Left 1 and Width 1 give a left edge of 2 and a right edge of 3, where the neighbour from
  // 2 also lands; scaling the width alone would give 2 and an overlap.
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
  // There is one set of drag variables, so a second drag cannot start while one is running.
  if (gDragControl) return;
  TObject* dragObject = nullptr;
  DoStartDrag(dragObject);
  gDragControl = this;
  gDragStartPos = Mouse->GetCursorPos();
  gDragActive = Immediate;
  // A negative threshold selects the general setting of Mouse.
  gDragThreshold = Threshold < 0 ? Mouse->GetDragThreshold() : Threshold;
  gDragTarget = nullptr;
  gDragAccepted = false;
  // Capturing the mouse brings moves and the release here even when they happen over other
  // windows.
  SetMouseCapture(true);
}

void TControl::EndDrag(bool Drop) {
  if (gDragControl != this) return;
  // The state is copied and cleared before any handler runs, so a handler can start a new drag,
  // and a nested EndDrag returns at once.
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
  // Without a parent there is no client origin to convert with, so the handler gets screen
  // coordinates.
  TPoint own = FParent ? ScreenToClient(screen) : screen;
  // A null target tells the handler that nothing was dropped. A press that never became a drag
  // raises no event.
  if (active) DoEndDrag(Drop ? target : nullptr, own.X, own.Y);
}

bool TControl::Dragging() const { return gDragControl == this; }

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    // An assigned handler starts from acceptance and has to refuse explicitly; without a handler
    // the control refuses.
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
  // The first single & decides; a doubled one is a literal character and is skipped. In "A && &B"
  // the key is B, compared without regard to case. The bound i + 1 ignores a & at the end and also
  // holds for an empty string.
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
    // Fetches the parent's colour and font once loading is finished, for the properties that
    // follow the parent.
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
  }
  RequestAlign();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Answers the FreeNotification asked for in SetAction: the link goes when its action does.
  if (Operation == opRemove && AComponent && FActionLink && FActionLink->GetAction() == AComponent) {
    FActionLink.reset();
  }
  if (Operation == opRemove && AComponent && static_cast<void*>(AComponent) == static_cast<void*>(FPopupMenu))
    FPopupMenu = nullptr;
}

bool TControl::IsParentOf(TControl* AControl) const {
  // Starts at the parent, so a control is not its own parent; null gives false.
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
  // Shift adds what the message's key state does not tell, such as ssDouble.
  MouseDown(Button, KeysToShiftState(Word(Message.Keys())) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(Word(Message.Keys())), Message.XPos(), Message.YPos());
}

// Makes another control that holds the mouse let go of it before Sender handles a press. Does
// nothing if Sender has no form or the form has no window yet.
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
  // The capture makes the release arrive here even outside the control. The click flag is set
  // before OnMouseDown runs, so the handler works with the complete state.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(Message, mbLeft, TShiftState{});
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  DoMouseDown(Message, mbLeft, TShiftState{ssDouble});
  // csClicked is not set for the second press, so a double click yields one Click, from the first
  // release, and one DblClick.
  if (FControlStyle.Contains(csClickEvents)) DblClick();
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  // The flag is read and cleared before OnMouseUp, which runs ahead of OnClick.
  bool clicked = FControlState.Contains(csClicked);
  FControlState.Exclude(csClicked);
  DoMouseUp(Message, mbLeft);
  if (clicked) {
    TRect r = GetClientRect();
    POINT p{Message.XPos(), Message.YPos()};
    // A release outside the client area is no click. The right and bottom edges are outside: with
    // a width of 75, X = 74 still counts and 75 does not.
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
  // The topmost control leaves the result at 0, which WMMouseWheel takes as unhandled.
  if (FParent) Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.Message.WParam, Message.Message.LParam);
}

void TControl::WMCancelMode(TWMCancelMode& Message) {
  if (GetMouseCapture()) {
    SetMouseCapture(false);
    if (FControlState.Contains(csLButtonDown)) {
      // Makes up the release that will no longer arrive, so OnMouseUp still follows OnMouseDown.
      // Both coordinates are 0xFFFF, which is -1 as a signed 16-bit value, and csClicked is
      // cleared first so that no click results.
      TMessage up(WM_LBUTTONUP, 0, MAKELPARAM(0xFFFF, 0xFFFF));
      FControlState.Exclude(csClicked);
      Perform(WM_LBUTTONUP, 0, up.LParam);
    }
  }
  DefaultHandler(Message);
}

void TControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  // The halves are read as signed, since screens left of or above the main one have negative
  // coordinates. The pair (-1, -1) means the menu was called from the keyboard; it then opens at
  // the middle of the control, while the handler still gets (-1, -1).
  TPoint pos(SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam)));
  bool fromKeyboard = pos.X == -1 && pos.Y == -1;
  if (fromKeyboard) pos = ClientToScreen(TPoint(FWidth / 2, FHeight / 2));
  bool handled = false;
  if (OnContextPopup) {
    TPoint local = fromKeyboard ? TPoint(-1, -1) : ScreenToClient(pos);
    OnContextPopup(this, local, handled);
  }
  // A handler that took care of the request keeps the control's own menu from opening.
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

// Passes true because FVisible is already false when the control is being hidden, yet its area has
// to be repainted. In that case the background is erased too.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque)); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont || !FParent) return;
  // A nonzero WParam means that LParam carries the font; otherwise the parent is asked.
  TFont* src = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : FParent->GetFont();
  FFont->Assign(src);
  // Assigning the font can run FontChanged, which clears the flag.
  FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor || !FParent) return;
  TColor c = Message.WParam ? TColor(Message.LParam) : FParent->GetColor();
  SetColor(c);
  // SetColor clears the flag when the colour differs, so it is set again here.
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {}

void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMHintShow(TMessage& Message) { Message.Result = 0; }

void TControl::CMCursorChanged(TMessage&) {
  if (!FParent || !FParent->HandleAllocated()) return;
  POINT p{};
  ::GetCursorPos(&p);
  // Only the control under the mouse needs its cursor refreshed now.
  if (FindDragTarget(TPoint(p), true) == this) {
    HWND w = FParent->GetHandle();
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->HandleAllocated()) w = self->GetHandle();
    // Asks the window to choose its cursor again, so the new shape shows without waiting for a
    // mouse move. A control without a window goes through its parent's.
    SendMessageW(w, WM_SETCURSOR, WPARAM(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
}

void TControl::CMDesignHitTest(TWMMouse& Message) { Message.Result = 0; }

void TControl::CMSysColorChange(TMessage&) {}

void TControl::CMSysFontChanged(TMessage&) {}

void TControl::CMStyleChanged(TMessage&) {}
