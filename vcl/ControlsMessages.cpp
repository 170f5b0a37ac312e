// TWinControl message handling: WndProc, Dispatch, DefaultHandler and the
// handler methods.
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

using namespace ControlsInternal;

namespace {

// The test covers the component range from CM_BASE up to 0x400 values past CN_BASE, with the upper
// end excluded. DefaultHandler relies on it to keep such messages away from the window class.
bool IsCmOrCn(UINT msg) { return msg >= CM_BASE && msg < CN_BASE + 0x400; }

}  // namespace

// Answers WM_UNICHAR by splitting its UTF-32 value into the UTF-16 units that Char expects. True
// means the message was dealt with and Result holds the reply, even when no character was
// delivered: a value above 0x10FFFF matches no branch and is dropped.
bool UniCharAsChars(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result,
                    const std::function<void(WPARAM, LPARAM)>& Char) {
  if (Msg != WM_UNICHAR) return false;
  Result = FALSE;
  // This probe must be tested first: UNICODE_NOCHAR is 0xFFFF and would otherwise fall into the
  // last branch and be typed as a character. Replying TRUE tells the sender that the window
  // accepts WM_UNICHAR.
  if (WParam == UNICODE_NOCHAR) {
    Result = TRUE;
  } else if (WParam >= 0x10000 && WParam <= 0x10FFFF) {
    // Values beyond 16 bits become a surrogate pair, high half first. For 0x1F600, v is 0xF600; v
    // >> 10 is 0x3D, giving 0xD83D, and v & 0x3FF is 0x200, giving 0xDE00. The receiver therefore
    // sees two WM_CHAR messages for one character.
    const WPARAM v = WParam - 0x10000;
    Char(0xD800 + (v >> 10), LParam);
    Char(0xDC00 + (v & 0x3FF), LParam);
  } else if (WParam < 0x10000) {
    Char(WParam, LParam);
  }
  return true;
}

// ---- TWinControl message handling ---------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
  // Filters messages before they reach Dispatch: Unicode characters are turned into WM_CHAR, mouse
  // messages are redirected to graphic children, which have no window of their own, and keys are
  // swallowed during a drag. Whatever remains goes on to TControl::WndProc.
  UINT msg = Message.Msg;
  if (UniCharAsChars(msg, Message.WParam, Message.LParam, Message.Result,
                     [this](WPARAM c, LPARAM data) { Perform(WM_CHAR, c, data); }))
    return;
  // The wheel messages are left out because they carry screen coordinates, while the code below
  // treats the position as relative to this window's client area.
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
    // Mouse enter/leave for this window and its graphic children.
    if (msg == WM_MOUSEMOVE && FHandle) {
      TWMMouse mm(Message);
      TControl* target = ControlAtPos(mm.Pos(), false);
      if (!target) target = this;
      // A graphic child that holds the capture stays the hover target even when the pointer is
      // outside its bounds. The cast excludes windowed controls, which get their mouse messages
      // through their own window.
      if (gCaptureControl && gCaptureControl->FParent == this && !dynamic_cast<TWinControl*>(gCaptureControl))
        target = gCaptureControl;
      if (target != gMouseControl) {
        TControl* old = gMouseControl;
        // The global is changed before the old control is told, so code run from CM_MOUSELEAVE
        // already sees the new state. That code may change gMouseControl again, hence the
        // comparison before CM_MOUSEENTER is sent.
        gMouseControl = target;
        if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
        if (gMouseControl == target) target->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(target));
      }
      // TrackMouseEvent delivers one WM_MOUSELEAVE per request. The flag avoids a new request on
      // every move, and WMMouseLeave clears it so that the next move asks again. If the request
      // fails, the flag stays false and the next move retries.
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
      // When some other control has the capture, child stays null and this window handles the
      // message itself, whatever graphic child lies under the pointer.
      if (cap->FParent == this && !dynamic_cast<TWinControl*>(cap)) child = cap;
    } else {
      child = ControlAtPos(mm.Pos(), false);
    }
    if (child) {
      // The position is rebased to the child's own origin: with the child at 40,10 and the mouse
      // at 55,12 it receives 15,2. A captured child can get negative values; x = 30 gives -10,
      // which the Word cast stores as 0xFFF6, to be read back as a signed 16-bit number.
      LPARAM lp = MAKELPARAM(Word(mm.XPos() - child->FLeft), Word(mm.YPos() - child->FTop));
      Message.Result = child->Perform(msg, Message.WParam, lp);
      // The system's default processing still runs when the child answered 0, but its return value
      // is discarded so that the child's answer stands. FHandle is tested after the call because
      // the child's handler may have destroyed the window.
      if (Message.Result == 0 && FHandle) DefWindowProcW(FHandle, msg, Message.WParam, Message.LParam);
      return;
    }
  } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
    if (Dragging()) return;
  }
  TControl::WndProc(Message);
}

// Maps each message number to its handler, wrapping the raw message in the typed form that the
// handler takes. A message without a case, such as CM_FONTCHANGED or CM_COLORCHANGED, goes to
// TControl::Dispatch, so a new handler needs either a case here or a route through the base class.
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
    case WM_PASTE: WMPaste(Message); return;
    case WM_COPY: WMCopy(Message); return;
    case WM_CUT: WMCut(Message); return;
    case WM_NCACTIVATE: WMNCActivate(Message); return;
    case WM_SYSCOLORCHANGE: WMSysColorChange(Message); return;
    case WM_SETTINGCHANGE: WMSettingChange(Message); return;
    case WM_THEMECHANGED: WMThemeChanged(Message); return;
    case CM_UIACTIVATE: CMUIActivate(Message); return;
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

// End of the chain for messages that no handler consumed. Without a window there is no class
// procedure to call, so the base class takes over.
void TWinControl::DefaultHandler(TMessage& Message) {
  if (!FHandle) {
    TControl::DefaultHandler(Message);
    return;
  }
  UINT msg = Message.Msg;
  // This range must be tested before IsCmOrCn, which would swallow it. These are the reflected
  // WM_CTLCOLOR* messages: the control puts its own text and background colours into the DC and
  // returns its brush. The system paints with that brush but does not own it; it still belongs to
  // FBrush.
  if (msg >= CN_CTLCOLORMSGBOX && msg <= CN_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, COLORREF(ColorToRGB(FFont->GetColor())));
    SetBkColor(dc, COLORREF(ColorToRGB(FBrush->GetColor())));
    Message.Result = reinterpret_cast<LRESULT>(FBrush->GetHandle());
    return;
  }
  if (IsCmOrCn(msg)) return;  // component messages never reach the window class
  // FDefWndProc, when set, is the procedure that gives the window its native behaviour.
  // CallWindowProcW is used rather than a direct call because a window procedure pointer may be a
  // special handle that only this function can resolve.
  Message.Result = CallWindowProcW(FDefWndProc ? FDefWndProc : DefWindowProcW, FHandle, msg, Message.WParam,
                                   Message.LParam);
}

// Offers a notification to the control that sent it (CN_x), so each control
// handles its own WM_COMMAND/WM_NOTIFY/WM_CTLCOLOR* and scroll messages.
static bool DoControlMsg(HWND ControlHandle, TMessage& Message) {
  // True means only that a control was found for the handle, not that it did anything with the
  // message. Its answer, including 0, becomes the parent's answer, and callers then skip
  // DefaultHandler. WM_COMMAND, for example, arrives at the child as CN_COMMAND.
  TWinControl* c = FindControl(ControlHandle);
  if (!c) return false;
  Message.Result = c->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
  return true;
}

void TWinControl::ReflectNotification(TMessage& Message, HWND Child) {
  if (!DoControlMsg(Child, Message)) DefaultHandler(Message);
}

void TWinControl::CustomWMPaint(TWMPaint& Message) {
  // The flag makes WMPaint choose PaintHandler even when there are no child controls to draw. It
  // has to be removed on both exits, since a flag left behind after an exception would change how
  // later paints are routed.
  FControlState.Include(csCustomPaint);
  try {
    TWinControl::WMPaint(Message);
  } catch (...) {
    FControlState.Exclude(csCustomPaint);
    throw;
  }
  FControlState.Exclude(csCustomPaint);
}

void TWinControl::WMPaint(TWMPaint& Message) {
  // A paint that already brings a DC is drawn straight into it. This is also what ends the
  // recursion below: the buffered path calls WMPaint again with the memory DC set, and that second
  // pass takes this branch.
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
  // The minimum of 1 keeps an empty client area from requesting a zero-sized bitmap, for which GDI
  // would return a monochrome one.
  HBITMAP bmp = CreateCompatibleBitmap(dc, std::max<LONG>(1, cr.Width()), std::max<LONG>(1, cr.Height()));
  HGDIOBJ old = SelectObject(mem, bmp);
  try {
    // A new bitmap has undefined contents, so the background is erased into the memory DC before
    // anything is drawn. The window itself is touched only by the final BitBlt, which is what
    // prevents flicker.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    Message.SetDC(mem);
    WMPaint(Message);
    Message.SetDC(nullptr);
    BitBlt(dc, 0, 0, cr.Width(), cr.Height(), mem, 0, 0, SRCCOPY);
  } catch (...) {
    Message.SetDC(nullptr);
    // The old bitmap goes back into the DC first, because GDI cannot delete a bitmap that is still
    // selected. EndPaint must balance BeginPaint on this path as well, or the window's update
    // region and DC would be left in an unfinished paint.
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
  // A nonzero answer tells the system that the background is done, so it does not mark it for
  // erasing in the next BeginPaint.
  Message.Result = 1;
}

void TWinControl::WMNCPaint(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMSize(TWMSize& Message) {
  // The window class sees the new size first, then the children are realigned, and only then is
  // Resize called, so code reacting to it finds the children already placed. While loading, the
  // alignment still happens but Resize is held back.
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
    // GetWindowRect reports screen coordinates, while a child's position is kept relative to its
    // parent's client area. With the parent's client origin at 300,200 and the window at 310,225,
    // FLeft becomes 10 and FTop 25. Other windows keep screen coordinates.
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
  // The bounds fields are updated before this call because the WM_SIZE it leads to realigns the
  // children, and that work should see the new size.
  DefaultHandler(Message);  // sends WM_SIZE / WM_MOVE
}

void TWinControl::WMWindowPosChanging(TWMWindowPosChanging& Message) {
  WINDOWPOS* wp = Message.WindowPos();
  // The size limits are applied while the change is still pending: CheckNewSize may adjust w and
  // h, and writing them back alters the size the window will get. With SWP_NOSIZE set, cx and cy
  // carry no meaning and are left alone.
  if (wp && !(wp->flags & SWP_NOSIZE)) {
    Integer w = wp->cx, h = wp->cy;
    CheckNewSize(w, h);
    wp->cx = w;
    wp->cy = h;
  }
  DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TWMSetCursor& Message) {
  // Only this window's own client area is handled. Borders keep the system's sizing cursors, and a
  // request passed up from a child window is left to the default handling.
  if (Message.CursorWnd() == FHandle && Message.HitTest() == HTCLIENT) {
    // The first cursor that is not crDefault wins: the screen-wide one, then that of the graphic
    // child under the pointer, then this control's own. If all are crDefault, the window class
    // decides.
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
  // True means the key is used up and must not reach the window class. A form with key preview is
  // asked first; the test against this stops a form from previewing its own key and calling itself
  // again.
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview() && form->DoKeyDown(Message)) return true;
  // A menu shortcut of the form wins over the control's own key handling.
  if (form && form->IsShortCut(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    TShiftState shift = KeyDataToShiftState(Message.KeyData());
    Word key = Message.CharCode();
    // The handler gets the key by reference. Setting it to 0 consumes the key, and any other
    // change is written back so that DefaultHandler receives the replacement. With csNoStdEvents
    // this step is skipped, though preview and shortcuts still apply.
    KeyDown(key, shift);
    Message.SetCharCode(key);
    if (key == 0) return true;
  }
  return false;
}

// Works like DoKeyDown but without the shortcut test, so a menu shortcut is acted on when the key
// goes down and not a second time on release.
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

// Follows the same preview and set-to-zero rules for characters. KeyPress sees one UTF-16 unit at
// a time, so a character outside the 16-bit range causes two calls, one per surrogate.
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

// Characters typed with Alt bypass DoKeyPress, so neither the form's preview nor OnKeyPress sees
// them here.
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
  // A handler that reports the message as handled stops everything below: the delta is not
  // accumulated and no up or down step follows.
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // Fine-grained wheels send parts of a notch: a step down or up is taken
  // for every full WHEEL_DELTA, the rest is kept for the next message.
  FWheelAccumulator += WheelDelta;
  // Three messages of -40 bring the total to -40, -80 and -120; only the third causes a step down
  // and leaves 0. A single +300 causes two steps up and keeps 60. Without a full notch no step
  // runs and the result stays false, so CMMouseWheel passes the message on to TControl.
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
  // Decides whether a navigation key belongs to the control or to the form's dialog handling. A
  // key outside these groups has no mask and counts as wanted. CM_WANTSPECIALKEY is asked first,
  // so a control can claim one particular key without changing its WM_GETDLGCODE reply.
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
  // The result is preset to 1 so that the early returns below report the key as taken. Only
  // falling through to the end resets it to 0, which leaves the key for normal processing.
  Message.Result = 1;
  if (!IsDesigning()) {
    // Before any dialog handling, the key travels up the parent chain with the originating control
    // in LParam. A nonzero answer from any handler on the way consumes it.
    if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) return;
    MSG m{FHandle, WM_KEYDOWN, Message.Message.WParam, Message.Message.LParam, 0, {}};
    UINT mask = 0;
    switch (Message.CharCode()) {
      case VK_TAB: mask = DLGC_WANTTAB; break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
      case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    }
    // Letters and other ordinary keys have mask 0 and are never offered to the form here. Tab in a
    // control that does not ask for tabs gets through and becomes CM_DIALOGKEY, which the form can
    // use for navigation.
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
  // A control that takes characters keeps them for itself. For others, such as a button, the form
  // is offered the character as CM_DIALOGCHAR, so a plain letter can act as an accelerator.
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
  // Alt+Space opens the window's system menu, so it is left to the system instead of being tried
  // as an accelerator.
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
  // The raw parameters are passed on unchanged, so every ancestor still finds the originating
  // control in LParam. The climb ends at a control without a parent, which leaves Result as it
  // was.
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
    // The flag is set again after SetCtl3D, so that a value taken over from the parent does not
    // count as the control's own choice and later parent changes are still followed.
    FParentCtl3D = true;
  }
}

void TWinControl::CMInvalidate(TMessage&) {
  // An opaque control paints its whole area itself, so erasing first would only add flicker.
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::CMCancelMode(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  if (FHandle) ::SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 0);
  TMessage m(CM_PARENTFONTCHANGED, 0, 0);
  // The loop runs over a copy because a child's handler may add or remove controls, which would
  // invalidate iterators into FControls.
  auto list = FControls;
  for (TControl* c : list) c->Perform(m.Msg, 0, 0);
  Invalidate();
}

void TWinControl::CMColorChanged(TMessage& Message) {
  // The brush must follow the colour before anything repaints: WMEraseBkgnd and the CN_CTLCOLOR*
  // answer both take the background from FBrush, not from FColor.
  FBrush->SetColor(FColor);
  TControl::CMColorChanged(Message);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  // Focus is moved away before the window is disabled, because a disabled window that kept the
  // focus would leave the keyboard without a usable target.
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
      // As with disabling, the form drops its focus on this control before the window disappears.
      // SW_SHOWNA shows a window without activating it, so making a control visible does not steal
      // the activation.
      if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    }
    ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
    Perform(CM_SHOWINGCHANGED);
  }
}

void TWinControl::CMTextChanged(TMessage& Message) { TControl::CMTextChanged(Message); }

void TWinControl::CMSysColorChange(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMSysFontChanged(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMStyleChanged(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMUIActivate(TMessage& Message) { Message.Result = 0; }

void TWinControl::WMPaste(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMCopy(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMCut(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMNCActivate(TMessage& Message) { DefaultHandler(Message); }

// The system sends these to every top-level window (the theme change to
// every window): only a control without a parent turns them into the
// component message for its whole tree, so each control hears of a change
// once.
void TWinControl::WMSysColorChange(TMessage& Message) {
  DefaultHandler(Message);
  if (!FParent) Perform(CM_SYSCOLORCHANGE, Message.WParam, Message.LParam);
}

void TWinControl::WMSettingChange(TMessage& Message) {
  DefaultHandler(Message);
  // Of the many settings this message can announce, only the two that affect system fonts matter
  // here. The screen's fonts are refreshed before CM_SYSFONTCHANGED goes out, so controls reacting
  // to it read the new ones.
  if (FParent || (Message.WParam != SPI_SETNONCLIENTMETRICS && Message.WParam != SPI_SETICONTITLELOGFONT)) return;
  if (TScreen* screen = TScreenRef::Existing()) screen->UpdateSystemFonts();
  Perform(CM_SYSFONTCHANGED);
}

void TWinControl::WMThemeChanged(TMessage& Message) {
  DefaultHandler(Message);
  if (!FParent) Perform(CM_STYLECHANGED);
}

void TWinControl::WMCommand(TWMCommand& Message) {
  // Ctl is null for commands from menus and accelerators, which have no sending control and go to
  // the default handling.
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
  // A null handle means the window's own scroll bar, as opposed to a separate scroll bar control,
  // so there is nobody to reflect the message to.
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
  // For a menu item, hwndItem holds a menu handle rather than a window, so it must not be looked
  // up as a control.
  if (d && d->CtlType != ODT_MENU && DoControlMsg(d->hwndItem, Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMMeasureItem(TMessage& Message) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  if (m && m->CtlType != ODT_MENU) {
    // WM_MEASUREITEM names its sender only by control ID, so the window has to be looked up first.
    // An owner-drawn control can send it while its window is still being created, before the
    // lookup can find it; the control recorded in gCreationControl then answers directly.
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
  // FHandle must stay valid while DefaultHandler runs, since it needs the handle to pass on this
  // last message. Only afterwards are the property and the field removed, and the tracking flag is
  // cleared so that a later window asks for WM_MOUSELEAVE afresh.
  HWND h = FHandle;
  DefaultHandler(Message);
  if (h) RemovePropW(h, kControlProp);
  FHandle = nullptr;
  FTrackingMouse = false;
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  FTrackingMouse = false;
  // Graphic children have no leave message of their own, so the window reports it for them. If the
  // mouse has already entered a control elsewhere, gMouseControl belongs to that one and is left
  // alone.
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
  // Printing reuses the paint code: the caller's DC travels in WParam as it would for a WM_PAINT
  // with a DC, so WMPaint draws straight into it, without BeginPaint or a buffer, even for a
  // double-buffered control.
  TMessage m(WM_PAINT, Message.WParam, 0);
  TWMPaint p(m);
  WMPaint(p);
  Message.Result = 0;
}
