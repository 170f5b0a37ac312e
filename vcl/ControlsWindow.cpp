// TWinControl: the window and its creation, children, tab order, focus,
// painting, bounds, scaling and alignment.
#include "vcl/Controls.h"

#include <algorithm>
#include <map>

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

using namespace ControlsInternal;

namespace {

// Raised for each child window that CreateWindowHandle makes and never reset, so the ids built
// from it go round after 0x7E00 windows.
UINT_PTR gNextChildId = 100;

// The facts that decide whether a class name registered earlier can serve another control: the
// procedure it falls back on, the style bits and the extra window bytes. CreateWnd reuses a name
// only when the three agree.
struct RegisteredClass {
  WNDPROC BaseProc;
  UINT Style;
  int WndExtra;
};
// Keyed by window class name. Entries are added in CreateWnd and stay, since the classes
// themselves remain registered.
std::map<std::wstring, RegisteredClass> gRegisteredClasses;

}  // namespace

// ---- TWinControl ------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  // The TControl constructor has already run at this point, so FColor holds its starting value and
  // the brush begins in step with it.
  FBrush = std::make_unique<TBrush>();
  FBrush->SetColor(FColor);
}

// Tears down the children and the window. FDying makes a second call return at once, and it also
// keeps RemoveControl from realigning a list that is being emptied.
void TWinControl::DestroyingWindowed() {
  if (FDying) return;
  FDying = true;
  // Children go first, while this control is still whole: each one destroys
  // its own window and leaves the list.
  while (!FControls.empty()) {
    // Taken from the back, so the list shrinks without shifting. RemoveControl clears the child's
    // FParent before the delete, so the child's destructor does not come back to this list.
    TControl* c = FControls.back();
    RemoveControl(c);
    delete c;
  }
  // Calls DestroyWindow directly and not through DestroyHandle, so the text is not read back into
  // FText; no later window will need it.
  if (FHandle) {
    HWND h = FHandle;
    DestroyWindow(h);
    FHandle = nullptr;
  }
}

// Leaves the parent first, so the parent's lists hold no pointer to a control that is being torn
// down.
TWinControl::~TWinControl() {
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

HWND TWinControl::GetHandle() {
  HandleNeeded();
  return FHandle;
}

// Makes sure the window exists, working from the outermost parent inwards, because a child window
// needs its parent's handle.
void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  // Tested again because creating the parent's window also creates those of its children
  // (CreateHandle calls CreateChildHandles), so this one may exist by now.
  if (!FHandle) CreateHandle();
}

// For a control hosted in a window that is no TWinControl; ignored while there is an FParent.
// Passing null destroys an existing window, as it would have nowhere to live.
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

// Fills in the starting values for the window from the control's fields. CreateWnd calls it for
// each new window, so fields changed while there was no window take effect here.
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
  // GetHandle creates the parent's window if it is still missing. Without an FParent the foreign
  // window is used, which may be null; CreateWnd checks for that.
  if (FParent)
    Params.WndParent = FParent->GetHandle();
  else
    Params.WndParent = FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // Windows sends double-click messages only to classes with CS_DBLCLKS; without it the second
  // press arrives as an ordinary button-down.
  if (!FControlStyle.Contains(csDoubleClicks)) Params.WindowClass.style &= ~UINT(CS_DBLCLKS);
  Params.WindowClass.lpfnWndProc = DefWindowProcW;
  Params.WindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // With no class brush the default procedure erases nothing, so the background is left to the
  // control's own WM_ERASEBKGND handling.
  Params.WindowClass.hbrBackground = nullptr;
  Params.WindowClass.hInstance = GetModuleHandleW(nullptr);
  UnicodeString name = ClassName();
  wcsncpy(Params.WinClassName, name.c_str(), 63);
  // wcsncpy writes no terminator when the name fills all 63 places, so it is set by hand.
  Params.WinClassName[63] = 0;
}

// Bases the window on an existing class such as EDIT. The whole class description is copied,
// including its procedure and extra bytes; CreateWnd later keeps that procedure as FDefWndProc and
// registers its own in front. Must run after CreateParams has filled Params, since it reads the
// style from there.
void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName) {
  std::wstring cls = ControlClassName;
  // Rich edit classes exist only once their library is loaded, so this has to precede
  // GetClassInfoW. Ten characters are compared, which covers both the A and the W name.
  if (_wcsnicmp(cls.c_str(), L"RichEdit20", 10) == 0) LoadLibraryW(L"riched20.dll");
  if (_wcsicmp(cls.c_str(), L"RICHEDIT50W") == 0) LoadLibraryW(L"msftedit.dll");
  WNDCLASSW wc{};
  // Looks among the system's classes first, then among those registered by this module.
  if (!GetClassInfoW(nullptr, ControlClassName, &wc) && !GetClassInfoW(GetModuleHandleW(nullptr), ControlClassName, &wc))
    throw EOutOfResources(L"Fensterklasse '" + cls + L"' ist nicht registriert");
  // The redraw bits come from the control and the rest from the borrowed class. So CS_DBLCLKS
  // follows the borrowed class here, whatever CreateParams chose.
  UINT keep = Params.WindowClass.style & (CS_VREDRAW | CS_HREDRAW);
  Params.WindowClass = wc;
  // The device context bits and CS_GLOBALCLASS are dropped, because the copy is registered as a
  // class of this module, whose instance is set next.
  Params.WindowClass.style = (wc.style & ~UINT(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS)) | keep;
  Params.WindowClass.hInstance = GetModuleHandleW(nullptr);
}

// Turns the parameters into a window in three steps: collect them, find or register a fitting
// class, then create the window and give it the font. Throws when a child has no parent window,
// when registration fails or when no window results.
void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  if ((p.Style & WS_CHILD) && !p.WndParent) {
    if (FParentWindow == nullptr && !FParent)
      throw EInvalidOperation(L"Steuerelement '" + GetName() + L"' hat kein übergeordnetes Fenster");
  }
  // Remembered before the class procedure is replaced by StdWndProc; it is the procedure the
  // borrowed class would have used.
  FDefWndProc = p.WindowClass.lpfnWndProc ? p.WindowClass.lpfnWndProc : DefWindowProcW;
  // Register (once per name) a window class whose procedure is ours; the
  // class it derives from keeps its procedure as FDefWndProc.
  std::wstring name = p.WinClassName;
  // Looks for a name that is free or registered with the same facts. If \"TFoo\" is taken with
  // another base procedure or style, the loop tries \"TFoo.2\", then \"TFoo.3\", until one fits.
  for (int n = 2;; ++n) {
    auto it = gRegisteredClasses.find(name);
    if (it == gRegisteredClasses.end()) {
      WNDCLASSW wc = p.WindowClass;
      wc.lpfnWndProc = StdWndProc;
      wc.lpszClassName = name.c_str();
      wc.hInstance = GetModuleHandleW(nullptr);
      // A class that Windows already knows under this name counts as registered, so only other
      // errors throw.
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
  // Only child windows are created visible. Other windows start hidden and have to be shown by a
  // separate call.
  if ((p.Style & WS_CHILD) && FVisible) p.Style |= WS_VISIBLE;
  // p.Caption points into this local string, so it must live until CreateWindowHandle has
  // returned.
  std::wstring caption = FText;
  p.Caption = caption.c_str();
  CreateWindowHandle(p);
  if (!FHandle) throw EOSError(L"Fenster kann nicht erstellt werden (Fehler " + std::to_wstring(GetLastError()) + L")");
  ::SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 0);
}

// Creates the window and ties it to this control.
void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  HMENU id = nullptr;
  // Child ids lie between 0x100 and 0x7EFF; the first, from counter value 100, is 0x164. They
  // repeat after a full round, so an id alone does not identify a control.
  if (Params.Style & WS_CHILD) id = reinterpret_cast<HMENU>(0x100 + (gNextChildId++ % 0x7E00));
  // Messages arrive while CreateWindowExW is still running, before its handle is known here;
  // gCreationControl names the control they belong to. The former value is put back afterwards
  // because one window's creation can set off another's.
  TWinControl* saved = gCreationControl;
  gCreationControl = this;
  HWND h = CreateWindowExW(Params.ExStyle, Params.WinClassName, Params.Caption, Params.Style, Params.X, Params.Y,
                           Params.Width, Params.Height, Params.WndParent, id, GetModuleHandleW(nullptr),
                           Params.Param);
  gCreationControl = saved;
  // Skipped when FHandle was already set during creation. Otherwise the handle is stored and the
  // window gets a property that leads back to the control.
  if (h && !FHandle) {
    FHandle = h;
    SetPropW(h, kControlProp, this);
  }
}

// Creates the window, then brings z-order, bounds, children and alignment into line with it.
// csCreating is set just for the CreateWnd call and is cleared on an exception too.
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
  // From here on the window holds the text. DestroyWnd reads it back before the window goes.
  FText.clear();
  // Keep the window's z-order as the control list has it (last on top):
  // below the next windowed sibling that already has a window, else on top.
  if (FParent) {
    // Example: for the list A, B, C, where A and C have windows, B is inserted directly below C
    // and so stays above A.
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
    // GetWindowRect answers in screen coordinates. A child's position is turned into its parent's
    // client coordinates; for any other window only the size is taken over.
    if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) {
      POINT tl{r.left, r.top};
      ::ScreenToClient(::GetParent(FHandle), &tl);
      FLeft = tl.x;
      FTop = tl.y;
    }
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
  }
  // The children need this window as parent, and Realign comes last so that it moves children
  // whose windows exist.
  CreateChildHandles();
  Realign();
}

void TWinControl::CreateChildHandles() {
  // Runs by index and reads the size anew each turn, so the loop stays valid if creating a window
  // adds to the list.
  for (size_t i = 0; i < FControls.size(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(FControls[i])) w->HandleNeeded();
}

// Windows would destroy the child windows along with the parent, but going through DestroyHandle
// lets each child save its text first.
void TWinControl::DestroyChildHandles() {
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
}

// The text must be fetched while the window still exists; the next CreateWnd passes FText on as
// the caption.
void TWinControl::DestroyWnd() {
  FText = GetTextValue();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  HWND h = FHandle;
  if (h) {
    DestroyWindow(h);
    // Handling the destroy messages may already have cleared FHandle, so the clean-up runs only if
    // it still holds the old handle.
    if (FHandle == h) {
      RemovePropW(h, kControlProp);
      FHandle = nullptr;
    }
  }
  FControlState.Exclude(csDestroyingHandle);
}

// Children first, then this window, so that the text of the whole branch is saved before the
// windows disappear.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  DestroyChildHandles();
  DestroyWnd();
}

// Replaces the window so that changed creation parameters take effect. Without a window it does
// nothing, since the first creation reads the current fields anyway. Text survives in FText, and
// the children's windows come back through CreateHandle.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // Has to be asked before the window is destroyed, because the focus is lost with it.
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
  // The sign is tested first, since a negative index would turn into a huge size_t.
  if (Index < 0 || size_t(Index) >= FControls.size())
    throw EListError(L"Listenindex überschreitet das Maximum (" + std::to_wstring(Index) + L")");
  return FControls[size_t(Index)];
}

// Appends the control as topmost child. It overwrites FParent without touching a former parent's
// list, so the control must have been removed there before. A null pointer or a control that is
// already a child is ignored.
void TWinControl::InsertControl(TControl* AControl) {
  if (!AControl || AControl->FParent == this) return;
  // A loop in the parent chain would make every walk along FParent endless.
  if (AControl == this || AControl->IsParentOf(this))
    throw EInvalidOperation(L"Ein Steuerelement kann nicht sich selbst als Vorfahre haben");
  FControls.push_back(AControl);
  AControl->FParent = this;
  // The tab list holds the windowed children only, and a new one goes to its end.
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(w);
  // Inherited font, colour and Ctl3D are brought in before the child's window is created, so the
  // window starts with them.
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED);
  if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (w->FParentCtl3D) w->Perform(CM_PARENTCTL3DCHANGED);
    // If this control has no window yet, the child waits: CreateChildHandles makes its window
    // later.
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
  // Records how far the child's right and bottom edges lie from those of the client area. With a
  // client width of 200 and a child at 10, 50 wide, X is 200 - 60 = 140. AlignAnchored works from
  // these distances.
  AControl->FAnchorOrigin =
      TPoint(pr.Width() - (AControl->FLeft + AControl->FWidth), pr.Height() - (AControl->FTop + AControl->FHeight));
  AControl->FOriginalParentSize = TPoint(pr.Width(), pr.Height());
  Realign();
}

// Takes the control out of both lists and destroys its window, but does not delete it; it still
// belongs to the caller. A control that is not in the list is ignored.
void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  // Each ancestor is told while the control is still linked in, so they can drop what refers to
  // it.
  for (TWinControl* p = this; p; p = p->FParent) p->ControlRemoving(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // A child already in its own teardown destroys its window itself.
    if (w->FHandle && !w->FDying) w->DestroyHandle();
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
  } else {
    AControl->InvalidateControl(AControl->FVisible, false);
  }
  // Searched for again, because destroying the window may have changed the list and made the first
  // iterator invalid.
  FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
  AControl->FParent = nullptr;
  if (!FDying) Realign();
}

// Ends the mouse capture if the leaving control, or one inside it, holds it; otherwise mouse input
// would go on to a control outside the tree.
void TWinControl::ControlRemoving(TControl* AControl) {
  if (gCaptureControl == AControl || (gCaptureControl && AControl->IsParentOf(gCaptureControl)))
    SetCaptureControl(nullptr);
}

// Walks up from Control, so a control also contains itself; null gives false.
bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

// Finds the topmost child at Pos, given in this control's client coordinates. Windowed children
// are tried first because their windows lie above the graphic ones, which are painted on this
// control's surface. AllLevels has an effect only together with AllowWinControls.
TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) {
  auto hit = [&](TControl* c) {
    if (!c->FVisible) return false;
    if (!AllowDisabled && !c->FEnabled) return false;
    // Right and bottom edges are outside: a child at 10 with width 20 covers 10 to 29, so
    // neighbours that touch never both match.
    return Pos.X >= c->FLeft && Pos.X < c->FLeft + c->FWidth && Pos.Y >= c->FTop && Pos.Y < c->FTop + c->FHeight;
  };
  if (AllowWinControls) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      auto* w = dynamic_cast<TWinControl*>(*it);
      if (w && hit(w)) {
        if (AllLevels) {
          // Moves the point into the child's coordinates: (50, 40) over a child at (30, 10)
          // becomes (20, 30). If nothing inside is hit, the child itself is the answer.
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

// Offers the message to the children in list order until one of them leaves a nonzero Result. A
// replaced WindowProc takes precedence over WndProc.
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
  // A copy, so handlers may reorder or extend FControls during the loop. Unlike in Broadcast, no
  // child's result ends the round.
  auto list = FControls;
  for (TControl* c : list) c->Perform(m.Msg, m.WParam, m.LParam);
}

// Depth first: each child is followed directly by its own descendants. This control itself is not
// added.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* w : FTabList) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

// Walks round the flattened tab list from CurControl, wrapping at either end, and returns the
// first control that qualifies, or null.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = int(list.size());
  int start = -1;
  for (int i = 0; i < count; ++i)
    if (list[size_t(i)] == CurControl) start = i;
  // For an unknown or null CurControl the start is chosen so that the first step lands on an end:
  // of five controls, forward starts at 4 and tries 0, backward starts at 0 and tries 4.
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
    // The starting control is tested last, so it can itself be the result when no other one
    // qualifies.
    if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Either tab stops at any depth are wanted, or, without that test, only direct children of this
  // control.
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
  // Taken out before the range check, so the list is one shorter: with four controls, position 9
  // becomes 3, the last place.
  list.erase(it);
  if (v < 0 || size_t(v) >= list.size() + 1) v = Integer(list.size());
  list.insert(list.begin() + v, this);
}

void TWinControl::SetTabStop(bool v) {
  if (FTabStop == v) return;
  FTabStop = v;
  // An existing window gets the style bit changed in place; a later one takes it from FTabStop in
  // CreateParams.
  if (FHandle) {
    LONG s = GetWindowLongW(FHandle, GWL_STYLE);
    SetWindowLongW(FHandle, GWL_STYLE, v ? (s | WS_TABSTOP) : (s & ~LONG(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::ShowNoActivate(HWND InsertAfter) {
  HandleNeeded();
  ShowWindowNoActivate(FHandle, InsertAfter);
  // The window is shown already, so making the control visible only brings
  // its state along.
  SetVisible(true);
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  // Without a form only the control's own state counts, and there must be a window or a host for
  // one.
  if (!form) return FVisible && FEnabled && (FParentWindow || FHandle);
  // One hidden or disabled ancestor is enough to refuse. The form is tested before the loop stops,
  // so its state counts as well.
  for (TControl* c = this; c; c = c->FParent) {
    if (!c->FVisible || !c->FEnabled) return false;
    if (c == form) break;
  }
  return true;
}

bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  // The form is asked first, so that it can keep track of its active control; without one the
  // focus goes straight to the window.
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
  // A value of its own ends the link to the parent's setting.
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
  // Nothing moves here; SWP_FRAMECHANGED only makes Windows work out the frame again. The children
  // follow through Realign, as AdjustClientRect insets by this width.
  if (FHandle) SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
  Realign();
}

void TWinControl::Invalidate() {
  // An opaque control covers its whole area itself, so the background is not erased first, which
  // avoids flicker.
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

// Draws the control and its windowed children into a foreign device context with the top left
// corner at X, Y: frame, client area, then children.
void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
  HandleNeeded();
  FControlState.Include(csPaintCopy);
  int saved = SaveDC(DC);
  POINT org{};
  GetWindowOrgEx(DC, &org);
  // Shifting the window origin by -X makes logical 0 land X units further right: with org.x = 0
  // and X = 30 the origin becomes -30.
  SetWindowOrgEx(DC, org.x - X, org.y - Y, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  // Frame first (borders, scroll bars), then the client area in its place.
  RECT wr{}, cr{};
  ::GetWindowRect(FHandle, &wr);
  ::GetClientRect(FHandle, &cr);
  POINT ctl{0, 0};
  ::ClientToScreen(FHandle, &ctl);
  // Thickness of the frame at the left and top, from the window's corner to that of its client
  // area.
  Integer dx = ctl.x - wr.left, dy = ctl.y - wr.top;
  if (dx || dy || cr.right != wr.right - wr.left || cr.bottom != wr.bottom - wr.top)
    SendMessageW(FHandle, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
  // Moves the origin on to the client area, so the paint handlers below can draw from 0, 0 as they
  // do on screen.
  SetWindowOrgEx(DC, org.x - X - dx, org.y - Y - dy, nullptr);
  IntersectClipRect(DC, 0, 0, cr.right, cr.bottom);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, saved);
  // Windowed children paint themselves at their place in the client area.
  for (TControl* c : FControls) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->FVisible || !w->FHandle) continue;
    // A child's FLeft and FTop count from the client area, hence the frame offset. List order puts
    // upper siblings over lower ones.
    w->PaintTo(DC, X + dx + w->FLeft, Y + dy + w->FTop);
  }
  FControlState.Exclude(csPaintCopy);
}

// Lets the default handling draw, with the device context in WParam.
void TWinControl::PaintWindow(HDC DC) {
  TMessage m(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  DefaultHandler(m);
}

// Paints the graphic children from bottom to top, starting at First if it is in the list, else at
// the beginning. Windowed children are skipped because they get their own WM_PAINT.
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
    // Saves the work for children that lie wholly outside the area to be redrawn.
    if (!RectVisible(DC, &cr)) continue;
    int saved = SaveDC(DC);
    POINT org{};
    GetViewportOrgEx(DC, &org);
    // The child paints as if its corner were 0, 0. Origin and clipping are saved and restored
    // around each child, so the next starts from the same state.
    SetViewportOrgEx(DC, org.x + c->FLeft, org.y + c->FTop, nullptr);
    IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

// Paints the window's own content and then the graphic children. A device context in the message
// belongs to the sender, so BeginPaint and EndPaint are used only without one, and EndPaint then
// runs on an exception too.
void TWinControl::PaintHandler(TWMPaint& Message) {
  HDC dc = Message.DC();
  PAINTSTRUCT ps{};
  if (!dc) dc = BeginPaint(FHandle, &ps);
  try {
    // Graphic children that are opaque do not need the window's own drawing
    // under them; the window paints first, then the children on top.
    int saved = SaveDC(dc);
    PaintWindow(dc);
    // Undoes font, origin and clipping changes made by the window's drawing before the children
    // use the context.
    RestoreDC(dc, saved);
    PaintControls(dc, nullptr);
  } catch (...) {
    if (!Message.DC()) EndPaint(FHandle, &ps);
    throw;
  }
  if (!Message.DC()) EndPaint(FHandle, &ps);
}

// Moves the control. With a window, the window is moved and its messages update the fields;
// without one the fields are set here.
void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  CheckNewSize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  // FInSetBounds sends a nested call, made while SetWindowPos is still running, to the branch that
  // only updates the fields.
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
    // No window message triggers these steps on this path, so they are done here; Resize is held
    // back during loading.
    if (sized) {
      Realign();
      if (!IsLoading()) Resize();
    }
  }
  // A move by the user or program sets new anchor distances. While the parent is aligning they
  // must stay, or each alignment would replace the reference it works from.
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

// The client area's corner in screen coordinates. Except for a control with neither parent nor
// window, this creates the window if need be.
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
  // IsWindowVisible is false as well when a window further up is hidden.
  if (FHandle) return IsWindowVisible(FHandle) != FALSE;
  return false;
}

void TWinControl::ScaleControls(Integer M, Integer D) {
  // The children's distances to the right and bottom edges scale with them;
  // while they move, the (still unscaled) client size must not reset them.
  bool aligning = FControlState.Contains(csAligning);
  // SetBounds leaves the anchor distances alone while csAligning is set. A flag that was already
  // set belongs to a caller, so it is cleared only if this call set it.
  FControlState.Include(csAligning);
  try {
    auto list = FControls;
    for (TControl* c : list) {
      c->ChangeScale(M, D);
      // MulDiv rounds to the nearest unit: a distance of 140 scaled by 120/96 becomes 175.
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
  // Holds back alignment until children and control have their new sizes, so the children are
  // arranged once and not from half-scaled values.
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

// Calls nest; each one needs its EnableAlign, also when an exception is thrown.
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  // Only the outermost call realigns, and only if Realign was asked for in the meantime.
  if (--FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

// Arranges the children. While alignment is disabled the request is remembered in
// csAlignmentNeeded; a call made during destruction or from within an alignment is dropped.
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

// Places all children of one alignment and takes their space off Rect, so the next call gets what
// is left.
void TWinControl::DoAlign(TAlign AAlign, TRect& Rect, TControl* AControl) {
  std::vector<TControl*> list;
  // Hidden children take up no room, except at design time.
  for (TControl* c : FControls)
    if (c->FAlign == AAlign && (c->FVisible || IsDesigning())) list.push_back(c);
  // Orders the children by where they are now, the one nearest the edge first, so moving one past
  // another changes their order. Equal positions keep the list order.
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
    // When the space is used up the edges would cross; the size then becomes 0 instead of
    // negative.
    if (nr.Right < nr.Left) nr.Right = nr.Left;
    if (nr.Bottom < nr.Top) nr.Bottom = nr.Top;
    c->SetBounds(nr.Left, nr.Top, nr.Width(), nr.Height());
    // Constraints may have refused the size: use what the control took.
    switch (AAlign) {
      // Example: in a Rect up to 200, an alRight child 50 wide takes 150 to 200 and Rect.Right
      // becomes 150. alClient takes nothing off, so several such children share the same area.
      case alTop: Rect.Top += c->FHeight; break;
      case alBottom: Rect.Bottom -= c->FHeight; break;
      case alLeft: Rect.Left += c->FWidth; break;
      case alRight: Rect.Right -= c->FWidth; break;
      default: break;
    }
  }
}

// Moves or stretches children that hold on to the right or bottom edge. Left and top need no work,
// as positions count from there anyway.
void TWinControl::AlignAnchored(TRect ClientR) {
  for (TControl* c : FControls) {
    if (c->FAlign != alNone) continue;
    bool right = c->FAnchors.Contains(akRight), bottom = c->FAnchors.Contains(akBottom);
    bool left = c->FAnchors.Contains(akLeft), top = c->FAnchors.Contains(akTop);
    if (!right && !bottom) continue;
    // No parent size was recorded, so there is no distance to keep.
    if (c->FOriginalParentSize.X <= 0 && c->FOriginalParentSize.Y <= 0) continue;
    Integer l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
    if (right) {
      // With a recorded distance of 140 and a client width grown from 200 to 260, the right edge
      // goes to 120. A child at 10, 50 wide, becomes 110 wide if also anchored left, else it moves
      // to 70.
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

// The order decides the layout: top and bottom children span the full width, left and right ones
// fit between them, and alClient gets the rest. csAligning must be cleared on an exception too, or
// later Realign calls would return at once.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  if (FControls.empty()) return;
  FControlState.Include(csAligning);
  try {
    // Anchors use the full client area without the border inset, as that is what their distances
    // were measured against.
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
  // Arranges the children once more when loading is finished.
  Realign();
}
