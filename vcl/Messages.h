// Window messages as the controls see them: the mutable message record, typed
// views over it, and the component messages (CM_*) and reflected notifications
// (CN_*) the control library sends between its own controls.
#pragma once

#include "vcl/System.h"

// The message record handed through WndProc, Dispatch, the handler methods and
// DefaultHandler. Handlers change Result (and sometimes WParam/LParam) in place.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  TMessage() = default;
  TMessage(UINT msg, WPARAM w, LPARAM l) : Msg(msg), WParam(w), LParam(l) {}

  Word WParamLo() const { return LOWORD(WParam); }
  Word WParamHi() const { return HIWORD(WParam); }
  Word LParamLo() const { return LOWORD(LParam); }
  Word LParamHi() const { return HIWORD(LParam); }
  void SetWParamLo(Word v) { WParam = (WParam & ~WPARAM(0xFFFF)) | v; }
  void SetWParamHi(Word v) { WParam = (WParam & ~WPARAM(0xFFFF0000u)) | (WPARAM(v) << 16); }
};

// A typed view is a thin, cheap accessor over a TMessage: it holds a reference
// to the record, so changes made through the view are seen by the caller.
// Views convert to TMessage& so a handler can pass its message on
// ("inherited", DefaultHandler) without unwrapping.
struct TMessageView {
  TMessage& Message;
  LRESULT& Result;
  explicit TMessageView(TMessage& m) : Message(m), Result(m.Result) {}
  UINT Msg() const { return Message.Msg; }
  operator TMessage&() { return Message; }
};

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, CN_KEYDOWN, CM_DIALOGKEY,
// CM_WANTSPECIALKEY, CM_CHILDKEY. CharCode is the virtual key; setting it to 0
// swallows the key.
struct TWMKey : TMessageView {
  using TMessageView::TMessageView;
  Word CharCode() const { return Word(Message.WParam); }
  void SetCharCode(Word v) { Message.WParam = v; }
  LongInt KeyData() const { return LongInt(Message.LParam); }
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMSysKeyDown = TWMKey;
using TCMWantSpecialKey = TWMKey;
using TCMDialogKey = TWMKey;

// WM_CHAR, WM_SYSCHAR, CN_CHAR, CM_DIALOGCHAR. CharCode is the UTF-16 unit.
struct TWMChar : TMessageView {
  using TMessageView::TMessageView;
  wchar_t CharCode() const { return wchar_t(Message.WParam); }
  void SetCharCode(wchar_t v) { Message.WParam = WPARAM(v); }
  LongInt KeyData() const { return LongInt(Message.LParam); }
};
using TCMDialogChar = TWMChar;

// Mouse button and move messages: Keys = MK_* flags, XPos/YPos client coordinates.
struct TWMMouse : TMessageView {
  using TMessageView::TMessageView;
  Integer Keys() const { return Integer(Message.WParam); }
  SmallInt XPos() const { return SmallInt(LOWORD(Message.LParam)); }
  SmallInt YPos() const { return SmallInt(HIWORD(Message.LParam)); }
  TPoint Pos() const { return TPoint(XPos(), YPos()); }
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMMouseMove = TWMMouse;

// WM_MOUSEWHEEL: Keys in the low word of WParam, signed delta in the high word,
// position in screen coordinates.
struct TWMMouseWheel : TMessageView {
  using TMessageView::TMessageView;
  Integer Keys() const { return LOWORD(Message.WParam); }
  SmallInt WheelDelta() const { return SmallInt(HIWORD(Message.WParam)); }
  SmallInt XPos() const { return SmallInt(LOWORD(Message.LParam)); }
  SmallInt YPos() const { return SmallInt(HIWORD(Message.LParam)); }
  TPoint Pos() const { return TPoint(XPos(), YPos()); }
};
// CM_MOUSEWHEEL offers an unhandled wheel message to the parent with the same
// WParam and LParam; ShiftState bits are the MK_* flags.
using TCMMouseWheel = TWMMouseWheel;

// WM_PAINT: DC is non-zero when the sender paints into a given DC (PaintTo,
// double buffering); then no BeginPaint happens.
struct TWMPaint : TMessageView {
  using TMessageView::TMessageView;
  HDC DC() const { return reinterpret_cast<HDC>(Message.WParam); }
  void SetDC(HDC dc) { Message.WParam = reinterpret_cast<WPARAM>(dc); }
};

struct TWMEraseBkgnd : TMessageView {
  using TMessageView::TMessageView;
  HDC DC() const { return reinterpret_cast<HDC>(Message.WParam); }
};

// WM_HSCROLL, WM_VSCROLL and their reflections.
struct TWMScroll : TMessageView {
  using TMessageView::TMessageView;
  SmallInt ScrollCode() const { return SmallInt(LOWORD(Message.WParam)); }
  SmallInt Pos() const { return SmallInt(HIWORD(Message.WParam)); }
  void SetPos(SmallInt p) { Message.SetWParamHi(Word(p)); }
  HWND ScrollBar() const { return reinterpret_cast<HWND>(Message.LParam); }
};
using TWMHScroll = TWMScroll;
using TWMVScroll = TWMScroll;

struct TWMSize : TMessageView {
  using TMessageView::TMessageView;
  Integer SizeType() const { return Integer(Message.WParam); }
  Word Width() const { return LOWORD(Message.LParam); }
  Word Height() const { return HIWORD(Message.LParam); }
};

struct TWMMove : TMessageView {
  using TMessageView::TMessageView;
  SmallInt XPos() const { return SmallInt(LOWORD(Message.LParam)); }
  SmallInt YPos() const { return SmallInt(HIWORD(Message.LParam)); }
};

struct TWMNCHitTest : TMessageView {
  using TMessageView::TMessageView;
  SmallInt XPos() const { return SmallInt(LOWORD(Message.LParam)); }
  SmallInt YPos() const { return SmallInt(HIWORD(Message.LParam)); }
  TPoint Pos() const { return TPoint(XPos(), YPos()); }
};

struct TWMSetCursor : TMessageView {
  using TMessageView::TMessageView;
  HWND CursorWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
  SmallInt HitTest() const { return SmallInt(LOWORD(Message.LParam)); }
  Word MouseMsg() const { return HIWORD(Message.LParam); }
};

// WM_GETDLGCODE: Result takes the DLGC_* flags.
struct TWMGetDlgCode : TMessageView {
  using TMessageView::TMessageView;
  // The message that caused the query (a key message), or nullptr.
  const MSG* Msg_() const { return reinterpret_cast<const MSG*>(Message.LParam); }
};

struct TWMSetFocus : TMessageView {
  using TMessageView::TMessageView;
  HWND FocusedWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
};
struct TWMKillFocus : TMessageView {
  using TMessageView::TMessageView;
  HWND FocusedWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
};

struct TWMCommand : TMessageView {
  using TMessageView::TMessageView;
  Word ItemID() const { return LOWORD(Message.WParam); }
  Word NotifyCode() const { return HIWORD(Message.WParam); }
  HWND Ctl() const { return reinterpret_cast<HWND>(Message.LParam); }
};

struct TWMNotify : TMessageView {
  using TMessageView::TMessageView;
  Integer IDCtrl() const { return Integer(Message.WParam); }
  NMHDR* NMHdr() const { return reinterpret_cast<NMHDR*>(Message.LParam); }
};

struct TWMTimer : TMessageView {
  using TMessageView::TMessageView;
  UINT_PTR TimerID() const { return UINT_PTR(Message.WParam); }
};

// WM_CTLCOLOR* and CN_CTLCOLOR*: the child's DC and window.
struct TWMCtlColor : TMessageView {
  using TMessageView::TMessageView;
  HDC ChildDC() const { return reinterpret_cast<HDC>(Message.WParam); }
  HWND ChildWnd() const { return reinterpret_cast<HWND>(Message.LParam); }
};

struct TWMActivate : TMessageView {
  using TMessageView::TMessageView;
  Word Active() const { return LOWORD(Message.WParam); }
  bool Minimized() const { return HIWORD(Message.WParam) != 0; }
  HWND ActiveWindow() const { return reinterpret_cast<HWND>(Message.LParam); }
};

struct TWMWindowPosChanged : TMessageView {
  using TMessageView::TMessageView;
  WINDOWPOS* WindowPos() const { return reinterpret_cast<WINDOWPOS*>(Message.LParam); }
};
using TWMWindowPosChanging = TWMWindowPosChanged;

struct TWMNCCalcSize : TMessageView {
  using TMessageView::TMessageView;
  bool CalcValidRects() const { return Message.WParam != 0; }
  NCCALCSIZE_PARAMS* CalcSize_Params() const { return reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam); }
};

struct TWMSysCommand : TMessageView {
  using TMessageView::TMessageView;
  Word CmdType() const { return Word(Message.WParam & 0xFFF0); }
};

using TWMClose = TMessageView;
using TWMDestroy = TMessageView;
using TWMNCPaint = TMessageView;
using TWMCancelMode = TMessageView;

// Component messages. The numbering follows the class library's layout
// (CM_BASE + n); several numbers are relied upon by code that posts them.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;  // 0xB018
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;  // 0xB029
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_DRAG = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;  // 0xB043
constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;
constexpr UINT CM_SETACTIVECONTROL = CM_BASE + 70;
constexpr UINT CM_MOUSEACTIVATE = CM_BASE + 74;
constexpr UINT CM_DOUBLEBUFFEREDCHANGED = CM_BASE + 78;
constexpr UINT CM_PARENTDOUBLEBUFFEREDCHANGED = CM_BASE + 79;
constexpr UINT CM_STYLECHANGED = CM_BASE + 80;

// Notifications a parent reflects back to the child that sent them:
// CN_x = CN_BASE + WM_x.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
