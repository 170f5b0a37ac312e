// Controls: the globals and free helpers of the control units, the window
// procedure that connects real windows to the controls, and size
// constraints. TControl, actions, TWinControl (windows and message handling)
// and the canvas controls have their own Controls*.cpp files.
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

// ---- Globals and helpers ----------------------------------------------------

std::function<SHORT(int vKey)> GetKeyStateFunc = [](int vKey) { return ::GetKeyState(vKey); };
std::function<SHORT(int vKey)> GetAsyncKeyStateFunc = [](int vKey) { return ::GetAsyncKeyState(vKey); };
std::function<void(TPopupMenu*, TControl*, const TPoint&)> PopupMenuProc;

static TMouse gMouse;
TMouse* Mouse = &gMouse;

namespace ControlsInternal {

const wchar_t kControlProp[] = L"PtVclControl";
// The control whose window is being created on this thread. StdWndProc ties it to the first
// message of a window that carries no control yet.
thread_local TWinControl* gCreationControl = nullptr;
std::vector<TControlCanvas*> gCanvasesWithDC;
TControl* gCaptureControl = nullptr;
TControl* gMouseControl = nullptr;

}  // namespace ControlsInternal

using namespace ControlsInternal;

namespace {

// Nesting depth of StdWndProc; control canvases release their DCs when the
// outermost message is done.
thread_local int gMessageDepth = 0;

void HandleCallbackException(TObject* Sender) {
  try {
    Application->HandleException(Sender);
  } catch (...) {
    // Nothing may leave a window procedure.
  }
}

}  // namespace

// An emptied function object would throw when called, so the system's function steps in.
SHORT KeyState(int vKey) { return GetKeyStateFunc ? GetKeyStateFunc(vKey) : ::GetKeyState(vKey); }
SHORT AsyncKeyState(int vKey) { return GetAsyncKeyStateFunc ? GetAsyncKeyStateFunc(vKey) : ::GetAsyncKeyState(vKey); }

// The key flags of a mouse message leave out Alt, so that one is looked up; a negative state means
// the key is down. Keys of 5, MK_LBUTTON with MK_SHIFT, gives ssLeft and ssShift.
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
  // Alt is read from bit 29 of the message's own data, not from the current key state as the other
  // two are.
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

std::function<void(HWND, HWND)> ShowWindowNoActivateHook;

void ShowWindowNoActivate(HWND Wnd, HWND InsertAfter) {
  if (ShowWindowNoActivateHook) {
    ShowWindowNoActivateHook(Wnd, InsertAfter);
    return;
  }
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW;
  // To SetWindowPos a null InsertAfter means HWND_TOP, so without this flag the window would jump
  // to the front.
  if (!InsertAfter) flags |= SWP_NOZORDER;
  SetWindowPos(Wnd, InsertAfter, 0, 0, 0, 0, flags);
}

TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(Handle, &pid);
  // A window of another process may carry a property of the same name, but its pointer means
  // nothing in this address space.
  if (pid != GetCurrentProcessId()) return nullptr;
  return static_cast<TWinControl*>(GetPropW(Handle, kControlProp));
}

bool IsVCLControl(HWND Handle) { return FindControl(Handle) != nullptr; }

// Climbs from the window under the point to the nearest one that belongs to a control, then looks
// for a child control at that point. Where there is none, the window's own control is the answer.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  HWND wnd = WindowFromPoint(POINT(Pos));
  TWinControl* w = nullptr;
  while (wnd && !(w = FindControl(wnd))) wnd = GetParent(wnd);
  if (!w) return nullptr;
  TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled);
  return c ? c : w;
}

TControl* FindVCLWindow(const TPoint& Pos) { return FindDragTarget(Pos, true); }

// With TopForm the outermost parent counts, and the answer is null if that is no form; otherwise
// the search stops at the first form, Control itself included. For a button on form A placed
// inside form B, true gives B and false gives A.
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

// A control without a window of its own captures through its parent's window. Null means there is
// no window yet to capture with.
static HWND CaptureWindowOf(TControl* c) {
  if (auto* w = dynamic_cast<TWinControl*>(c)) return w->HandleAllocated() ? w->GetHandle() : nullptr;
  if (c && c->GetParent() && c->GetParent()->HandleAllocated()) return c->GetParent()->GetHandle();
  return nullptr;
}

TControl* GetCaptureControl() {
  HWND cap = GetCapture();
  if (!cap) return nullptr;
  // The system can move the capture without telling us, so the remembered control counts only
  // while its window still holds it.
  if (gCaptureControl && CaptureWindowOf(gCaptureControl) == cap) return gCaptureControl;
  return FindControl(cap);
}

void SetCaptureControl(TControl* Control) {
  // Cleared before the capture changes: ReleaseCapture and SetCapture send WM_CAPTURECHANGED at
  // once, and its handlers must not find the former control here.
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
  // 3 stands if the query fails. The system's setting for scrolling by whole pages,
  // WHEEL_PAGESCROLL, is the largest UINT and comes out as -1.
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
    // Cleared before any control code runs, so a window created while this message is handled
    // cannot be tied to the same control.
    gCreationControl = nullptr;
    ctl->FHandle = hwnd;
    SetPropW(hwnd, kControlProp, ctl);
  }
  // A dying control no longer sees messages; they go straight to the window's former procedure.
  // WM_NCDESTROY is the last one, so the link between window and control is cut there.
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
  // Reached after an exception too, so the depth stays balanced. A nested message must not free
  // DCs that an outer handler is still drawing with.
  if (--gMessageDepth == 0 && !gCanvasesWithDC.empty()) {
    // A copy, so the loop holds even if FreeHandle takes canvases off the shared list.
    auto list = gCanvasesWithDC;
    for (TControlCanvas* c : list) c->FreeHandle();
  }
  return m.Result;
}

// ---- TSizeConstraints ----------------------------------------------------

void TSizeConstraints::SetMinWidth(Integer v) {
  if (v == FMinWidth) return;
  FMinWidth = v;
  // The newer limit wins: with a maximum of 200, a minimum of 300 lifts the maximum to 300. A
  // maximum of 0 means no limit and stays 0.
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
  // The reverse case: with a minimum of 300, a maximum of 100 pulls the minimum down to 100.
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
  // Copies the fields directly instead of through the setters, so no half-copied pair gets
  // adjusted and Change runs once.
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
  // Setting the present bounds again gives SetBounds the chance to apply the new limits at once.
  // OnChange follows, when the bounds are settled.
  if (FControl) FControl->SetBounds(FControl->GetLeft(), FControl->GetTop(), FControl->GetWidth(), FControl->GetHeight());
  if (OnChange) OnChange(this);
}
