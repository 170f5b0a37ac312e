// Controls: the visual component base classes. TControl holds bounds, parent,
// visibility, colour, font and mouse handling; TWinControl owns a real window
// (created on demand) and routes its messages through WndProc -> Dispatch ->
// handler methods -> DefaultHandler; TGraphicControl is painted by its parent;
// TCustomControl is a window with a canvas and a Paint method.
//
// Message routing. Every window created here has StdWndProc as its window
// procedure. It finds the control and calls its WindowProc slot (initially the
// control's virtual WndProc). Other objects may replace WindowProc and keep the
// previous value to chain to it. WndProc does the generic work (mouse capture,
// key state, ...) and calls Dispatch, which maps message ids to the virtual
// handler methods (WMPaint, CMMouseEnter, ...). A handler calls its base
// class's handler for "inherited"; the base handlers end in DefaultHandler,
// which calls the window class's own procedure (DefWindowProcW or, for
// subclassed system controls, the system class procedure).
// A descendant that wants another message either overrides WndProc or
// overrides Dispatch, handles its ids and passes the rest to the base Dispatch.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;  // menus live in vcl/Menus.h
class TControlCanvas;
class TControlActionLink;
class TCustomAction;

// ---- Enumerations and sets ----------------------------------------------

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = Set<TAlign, 8>;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind, 4>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,  // bit 11
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground,
  csPannable,
  csAlignWithMargins,
  csGestures,
  csPaintBlackOpaqueOnGlass,
  csOverrideStylePaint
};
using TControlStyle = Set<TControlStyleItem, 32>;

enum TControlStateItem {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
  csDesignerHide,
  csPanning,
  csRecreating,
  csAligning,
  csGlassPaint,
  csPrintClient
};
using TControlState = Set<TControlStateItem, 32>;

// One enumeration for window borders: controls use bsNone/bsSingle, forms all of them.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TDragKind { dkDrag, dkDock };

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = Set<TBevelEdge, 4>;
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
using TBevelWidth = Integer;

using TCursor = SmallInt;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TModalResult = Integer;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;
constexpr TModalResult mrNoToAll = mrAll + 1;
constexpr TModalResult mrYesToAll = mrNoToAll + 1;
constexpr TModalResult mrClose = mrYesToAll + 1;

// ---- Event types ------------------------------------------------------------

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TWndMethod = std::function<void(TMessage& Message)>;

// ---- Free helpers -----------------------------------------------------------

// The key-state seam: everything here that asks for the state of a key
// (shift state of key and mouse messages, dialog keys) goes through this
// function, so tests can press Shift or Ctrl without a keyboard.
extern std::function<SHORT(int vKey)> GetKeyStateFunc;
SHORT KeyState(int vKey);
// The same for the asynchronous state (GetAsyncKeyState).
extern std::function<SHORT(int vKey)> GetAsyncKeyStateFunc;
SHORT AsyncKeyState(int vKey);

TShiftState KeysToShiftState(Word Keys);        // MK_* flags + Alt from the key state
TShiftState KeyDataToShiftState(LongInt KeyData);  // Alt from bit 29, Shift/Ctrl from the key state
TShiftState KeyboardStateToShiftState();

// Shows a window without activating it (hint windows, floating pictures,
// auxiliary windows), placed after InsertAfter in the z-order (HWND_TOPMOST:
// above every window; nullptr: where it is). Every such show of the library
// goes through ShowWindowNoActivateHook when it is set.
extern std::function<void(HWND Wnd, HWND InsertAfter)> ShowWindowNoActivateHook;
void ShowWindowNoActivate(HWND Wnd, HWND InsertAfter = nullptr);

// The control owning the window, or nullptr for foreign windows.
TWinControl* FindControl(HWND Handle);
// The control (windowed or graphic) under a screen position; AllowDisabled
// includes disabled controls.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
// Deepest visible control under a screen point.
TControl* FindVCLWindow(const TPoint& Pos);
bool IsVCLControl(HWND Handle);
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);

// Who currently receives the mouse (capture) and who last saw it.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

// Shows a popup menu for a control (WM_CONTEXTMENU). The menus unit installs
// it; until then a control's PopupMenu does nothing.
extern std::function<void(TPopupMenu* Menu, TControl* Sender, const TPoint& ScreenPos)> PopupMenuProc;

// ---- Actions ------------------------------------------------------------

class TActionLink;

// A command that several controls share: they take their caption and state
// from it and run it when clicked.
class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;
  // Runs OnExecute; false when nobody handles the action.
  virtual bool Execute();
  TNotifyEvent OnExecute;
  TNotifyEvent OnChange;

  void RegisterLink(TActionLink* Link);
  void UnRegisterLink(TActionLink* Link);

 protected:
  virtual void Change();
  std::vector<TActionLink*> FClients;
};

class TCustomAction : public TBasicAction {
 public:
  explicit TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& v);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool v);
  Integer GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer v);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool v);
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& v);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer v);

 private:
  // Passes a new value to the clients still linked to that property, then
  // takes it.
  template <class T, class A>
  void SetLinked(T& Field, const T& Value, bool (TActionLink::*IsLinked)(), void (TActionLink::*Set)(A));

  UnicodeString FCaption, FHint;
  bool FChecked = false, FEnabled = true, FVisible = true;
  Integer FGroupIndex = 0, FImageIndex = -1;
};
using TAction = TCustomAction;

// Connects one client to an action. A property is "linked" while the client
// still shows the action's value; only then does a change of the action
// reach the client.
class TActionLink : public TObject {
 public:
  TActionLink() = default;
  ~TActionLink() override;
  TBasicAction* GetAction() const { return FAction; }
  virtual void SetAction(TBasicAction* Value);
  virtual bool Execute(TComponent* Target = nullptr);

  virtual bool IsCaptionLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
  virtual bool IsCheckedLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
  virtual bool IsEnabledLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
  virtual bool IsGroupIndexLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
  virtual bool IsHintLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
  virtual bool IsVisibleLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
  virtual bool IsImageIndexLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
  virtual void SetCaption(const UnicodeString&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetGroupIndex(Integer) {}
  virtual void SetHint(const UnicodeString&) {}
  virtual void SetVisible(bool) {}
  virtual void SetImageIndex(Integer) {}

 protected:
  TBasicAction* FAction = nullptr;
  friend class TBasicAction;
};

// ---- TSizeConstraints ---------------------------------------------------

class TSizeConstraints : public TPersistent {
 public:
  explicit TSizeConstraints(TControl* Control) : FControl(Control) {}
  Integer GetMinWidth() const { return FMinWidth; }
  Integer GetMinHeight() const { return FMinHeight; }
  Integer GetMaxWidth() const { return FMaxWidth; }
  Integer GetMaxHeight() const { return FMaxHeight; }
  void SetMinWidth(Integer v);
  void SetMinHeight(Integer v);
  void SetMaxWidth(Integer v);
  void SetMaxHeight(Integer v);
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

 private:
  void Change();
  TControl* FControl;
  Integer FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

// ---- TControl -----------------------------------------------------------

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Geometry (parent client coordinates).
  Integer GetLeft() const { return FLeft; }
  Integer GetTop() const { return FTop; }
  Integer GetWidth() const { return FWidth; }
  Integer GetHeight() const { return FHeight; }
  void SetLeft(Integer v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(Integer v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(Integer v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect GetClientRect();
  TRect ClientRect() { return GetClientRect(); }
  Integer GetClientWidth() { return GetClientRect().Width(); }
  Integer GetClientHeight() { return GetClientRect().Height(); }
  void SetClientWidth(Integer v);
  void SetClientHeight(Integer v);
  virtual void SetClientSize(const TPoint& Size);
  virtual TPoint GetClientOrigin();
  TPoint ClientOrigin() { return GetClientOrigin(); }
  TPoint ClientToScreen(const TPoint& p);
  TPoint ScreenToClient(const TPoint& p);
  TPoint ClientToParent(const TPoint& p, TWinControl* AParent = nullptr);
  TPoint ParentToClient(const TPoint& p, TWinControl* AParent = nullptr);

  TAlign GetAlign() const { return FAlign; }
  virtual void SetAlign(TAlign v);
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors v);
  TSizeConstraints* GetConstraints() { return FConstraints.get(); }

  // Parent and visibility.
  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool v);
  void Show();
  void Hide();
  // Visible and every parent visible (and, for a windowed chain, the top window shown).
  virtual bool Showing();
  bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool v);
  bool IsEnabled();  // enabled and every parent enabled

  // Appearance.
  TColor GetColor() const { return FColor; }
  virtual void SetColor(TColor v);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool v);
  TFont* GetFont() { return FFont.get(); }
  void SetFont(TFont* v) { FFont->Assign(v); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool v);
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor v);
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& v) { FHint = v; }
  // ShowHint follows the parent's while ParentShowHint is set.
  bool GetShowHint() const;
  void SetShowHint(bool v);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool v);
  TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  virtual void SetPopupMenu(TPopupMenu* v) { FPopupMenu = v; }
  TBiDiMode GetBiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode v) { FBiDiMode = v; }
  bool UseRightToLeftAlignment() const { return false; }
  bool UseRightToLeftReading() const { return false; }
  UINT DrawTextBiDiModeFlags(UINT Flags) const { return Flags; }
  UINT DrawTextBiDiModeFlagsReadingOnly() const { return 0; }

  // Caption and Text are the same value; windowed controls keep it in the window.
  UnicodeString GetText() { return GetTextValue(); }
  void SetText(const UnicodeString& v) { SetTextValue(v); }
  UnicodeString GetCaption() { return GetTextValue(); }
  void SetCaption(const UnicodeString& v) { SetTextValue(v); }
  virtual UnicodeString GetTextValue();
  virtual void SetTextValue(const UnicodeString& v);
  Integer GetTextLen() { return Integer(GetTextValue().size()); }

  TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle v) { FControlStyle = v; }
  TControlState GetControlState() const { return FControlState; }
  void SetControlState(TControlState v) { FControlState = v; }
  TDragMode GetDragMode() const { return FDragMode; }
  void SetDragMode(TDragMode v) { FDragMode = v; }
  TCursor GetDragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor v) { FDragCursor = v; }
  // Only dkDrag is carried out; docking is not supported.
  TDragKind GetDragKind() const { return FDragKind; }
  void SetDragKind(TDragKind v) { FDragKind = v; }

  // Painting.
  virtual void Invalidate();
  virtual void Repaint();
  virtual void Update();
  virtual void Refresh() { Repaint(); }

  // Messages.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  TWndMethod WindowProc;  // replaceable; defaults to WndProc
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  void BringToFront();
  void SendToBack();
  virtual void Click();
  virtual void DblClick();
  bool GetMouseCapture() const;
  void SetMouseCapture(bool v);
  virtual void Resize();
  virtual void ChangeScale(Integer M, Integer D);
  void ScaleBy(Integer M, Integer D) { ChangeScale(M, D); }

  // Dragging (manual mode only: BeginDrag starts tracking with the mouse,
  // the target under the cursor is asked through DragOver and gets DragDrop).
  void BeginDrag(bool Immediate, Integer Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;
  virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, Integer X, Integer Y);
  virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
  virtual void DoStartDrag(TObject*& DragObject);

  virtual bool IsAccel(Word VK, const UnicodeString& Str);  // "&X" in Str

  // Action: the control takes caption, enabled, hint and visibility from it
  // and runs it when clicked without an OnClick of its own.
  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* Value);
  TControlActionLink* GetActionLink() const { return FActionLink.get(); }
  using TControlActionLinkClass = std::function<TControlActionLink*(TControl* Client)>;
  virtual TControlActionLinkClass GetActionLinkClass();
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  bool HasParent() const { return FParent != nullptr; }
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Mouse and key virtuals.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);

  // The control's own drawing, used by parents for graphic controls.
  virtual void Paint() {}

  // Events.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;
  TContextPopupEvent OnContextPopup;

  // Message handlers.
  virtual void WMLButtonDown(TWMMouse& Message);
  virtual void WMLButtonDblClk(TWMMouse& Message);
  virtual void WMLButtonUp(TWMMouse& Message);
  virtual void WMRButtonDown(TWMMouse& Message);
  virtual void WMRButtonDblClk(TWMMouse& Message);
  virtual void WMRButtonUp(TWMMouse& Message);
  virtual void WMMButtonDown(TWMMouse& Message);
  virtual void WMMButtonDblClk(TWMMouse& Message);
  virtual void WMMButtonUp(TWMMouse& Message);
  virtual void WMMouseMove(TWMMouse& Message);
  virtual void WMMouseWheel(TWMMouseWheel& Message);
  virtual void WMCancelMode(TWMCancelMode& Message);
  virtual void WMContextMenu(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMHintShow(TMessage& Message);
  virtual void CMCursorChanged(TMessage& Message);
  virtual void CMMouseWheel(TCMMouseWheel& Message);
  virtual void CMDesignHitTest(TWMMouse& Message);
  // The system's colours, fonts or look (theme, style) changed. A windowed
  // control passes them on to its controls.
  virtual void CMSysColorChange(TMessage& Message);
  virtual void CMSysFontChanged(TMessage& Message);
  virtual void CMStyleChanged(TMessage& Message);

  // Internals shared with TWinControl/forms.
  void SetParentComponent(TComponent* Value);
  virtual void VisibleChanging() {}
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  void UpdateBoundsRect(const TRect& R);
  virtual void RequestAlign();
  virtual bool CanAutoSize(Integer&, Integer&) { return true; }
  virtual bool CanResize(Integer&, Integer&) { return true; }
  bool CheckNewSize(Integer& NewWidth, Integer& NewHeight);
  virtual TRect GetClientRectForParent() { return GetClientRect(); }
  TCursor GetEffectiveCursor() const { return FCursor; }
  bool IsLoading() const { return GetComponentState().Contains(csLoading); }
  // Marks the control as being built (csLoading) until its Loaded runs.
  void SetLoadingState(bool Loading);
  bool IsDesigning() const { return GetComponentState().Contains(csDesigning); }
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying) || FDying; }
  void FontChanged(TObject* Sender);
  // The mouse position of the last mouse message in client coordinates.
  void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TWMMouse& Message, TMouseButton Button);
  bool IsParentOf(TControl* AControl) const;

 protected:
  TWinControl* FParent = nullptr;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  // Distances kept for right/bottom anchoring (parent client size at anchor time).
  TPoint FAnchorOrigin;
  TPoint FOriginalParentSize;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TCursor FCursor = crDefault;
  UnicodeString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TPopupMenu* FPopupMenu = nullptr;
  TBiDiMode FBiDiMode = bdLeftToRight;
  UnicodeString FText;
  TControlStyle FControlStyle;
  TControlState FControlState;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  TDragKind FDragKind = dkDrag;
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TControlActionLink> FActionLink;
  bool FMouseInControl = false;
  bool FDying = false;  // set once destruction has started below the top class
  Integer FUpdatingScale = 0;

  friend class TWinControl;
  friend class TCustomForm;
  friend class TApplication;
};

class TControlActionLink : public TActionLink {
 public:
  explicit TControlActionLink(TControl* Client) : FClient(Client) {}
  TControl* GetClient() const { return FClient; }
  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  void SetCaption(const UnicodeString& Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const UnicodeString& Value) override;
  void SetVisible(bool Value) override;

 protected:
  TControl* FClient;
};

// ---- TCreateParams ------------------------------------------------------

struct TCreateParams {
  const wchar_t* Caption = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSW WindowClass{};
  wchar_t WinClassName[64] = {};
};

// ---- TWinControl --------------------------------------------------------

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Window handle.
  HWND GetHandle();
  HWND Handle() { return GetHandle(); }
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  HWND GetParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND v);
  // Creates an orphan control whose window lives inside a foreign window.
  static void CreateParentedControl(TWinControl* Control, HWND ParentWindow) {
    Control->SetParentWindow(ParentWindow);
  }

  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateHandle();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyHandle();
  virtual void DestroyWindowHandle();
  // Destroys and re-creates the window (style changes); text, bounds, focus
  // and the children's windows are kept.
  void RecreateWnd();
  // Makes the control a superclass of a system window class (EDIT, BUTTON, ...):
  // the window is created from a class derived from it and unhandled
  // messages go to the system class's procedure.
  void CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName);
  WNDPROC GetDefWndProc() const { return FDefWndProc; }

  // Children.
  Integer GetControlCount() const { return Integer(FControls.size()); }
  TControl* GetControls(Integer Index) const;
  Integer ControlCount() const { return GetControlCount(); }
  TControl* Controls(Integer Index) const { return GetControls(Index); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false,
                         bool AllLevels = false);
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent);
  void GetTabOrderList(std::vector<TWinControl*>& List);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  virtual void Realign();
  void DisableAlign();
  void EnableAlign();
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect);
  void ScaleControls(Integer M, Integer D);

  // Makes the control visible without activating its window (see
  // ShowWindowNoActivate); a form's OnShow still runs.
  void ShowNoActivate(HWND InsertAfter = nullptr);

  // Focus.
  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool v);
  Integer GetTabOrder() const;
  void SetTabOrder(Integer v);

  // Appearance.
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool v);
  bool GetParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool v);
  Integer GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer v);
  TBevelCut GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut v) { FBevelInner = v; RecreateIfAllocated(); }
  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v) { FBevelOuter = v; RecreateIfAllocated(); }
  TBevelKind GetBevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind v) { FBevelKind = v; RecreateIfAllocated(); }
  TBevelEdges GetBevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges v) { FBevelEdges = v; RecreateIfAllocated(); }
  // Kept for forms that set it; docking is not supported.
  bool GetDockSite() const { return FDockSite; }
  void SetDockSite(bool v) { FDockSite = v; }
  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool v) { FDoubleBuffered = v; }
  TBrush* GetBrush() { return FBrush.get(); }
  bool GetShowing() { return Showing(); }

  // Painting.
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  void PaintTo(HDC DC, Integer X, Integer Y);
  virtual void PaintWindow(HDC DC);
  void PaintHandler(TWMPaint& Message);
  void PaintControls(HDC DC, TControl* First);

  // Overrides of TControl.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  TRect GetClientRect() override;
  TPoint GetClientOrigin() override;
  void SetParent(TWinControl* AParent) override;
  void SetEnabled(bool v) override;
  UnicodeString GetTextValue() override;
  void SetTextValue(const UnicodeString& v) override;
  void SetColor(TColor v) override;
  bool Showing() override;
  void ChangeScale(Integer M, Integer D) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Loaded() override;

  // Keyboard.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(wchar_t& Key);
  virtual bool DoKeyDown(TWMKey& Message);
  virtual bool DoKeyUp(TWMKey& Message);
  virtual bool DoKeyPress(TWMChar& Message);
  virtual void DoEnter();
  virtual void DoExit();
  virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos);
  // True when the control wants key messages that a dialog would take (Tab,
  // Enter, Esc, arrows): asks WM_GETDLGCODE and CM_WANTSPECIALKEY.
  bool WantsKey(const MSG& Msg);

  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

  // Message handlers.
  virtual void WMPaint(TWMPaint& Message);
  // WMPaint of a control that paints on its own canvas: csCustomPaint is set
  // while it paints.
  void CustomWMPaint(TWMPaint& Message);
  virtual void WMEraseBkgnd(TWMEraseBkgnd& Message);
  virtual void WMNCPaint(TMessage& Message);
  virtual void WMSize(TWMSize& Message);
  virtual void WMMove(TWMMove& Message);
  virtual void WMWindowPosChanged(TWMWindowPosChanged& Message);
  virtual void WMWindowPosChanging(TWMWindowPosChanging& Message);
  virtual void WMSetCursor(TWMSetCursor& Message);
  virtual void WMSetFocus(TWMSetFocus& Message);
  virtual void WMKillFocus(TWMKillFocus& Message);
  virtual void WMKeyDown(TWMKey& Message);
  virtual void WMSysKeyDown(TWMKey& Message);
  virtual void WMKeyUp(TWMKey& Message);
  virtual void WMSysKeyUp(TWMKey& Message);
  virtual void WMChar(TWMChar& Message);
  virtual void WMSysChar(TWMChar& Message);
  virtual void WMGetDlgCode(TWMGetDlgCode& Message);
  virtual void WMCommand(TWMCommand& Message);
  virtual void WMNotify(TWMNotify& Message);
  virtual void WMCtlColor(TWMCtlColor& Message);
  virtual void WMHScroll(TWMScroll& Message);
  virtual void WMVScroll(TWMScroll& Message);
  virtual void WMDrawItem(TMessage& Message);
  virtual void WMMeasureItem(TMessage& Message);
  virtual void WMDeleteItem(TMessage& Message);
  virtual void WMCompareItem(TMessage& Message);
  virtual void WMTimer(TWMTimer& Message);
  virtual void WMNCHitTest(TWMNCHitTest& Message);
  virtual void WMDestroy(TWMDestroy& Message);
  virtual void WMNCDestroy(TMessage& Message);
  virtual void WMMouseLeave(TMessage& Message);
  virtual void WMPrintClient(TMessage& Message);
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  virtual void CMDialogKey(TWMKey& Message);
  virtual void CMDialogChar(TWMChar& Message);
  virtual void CMWantSpecialKey(TWMKey& Message);
  virtual void CMChildKey(TWMKey& Message);
  virtual void CMFocusChanged(TMessage& Message);
  virtual void CMShowingChanged(TMessage& Message);
  virtual void CMCtl3DChanged(TMessage& Message);
  virtual void CMParentCtl3DChanged(TMessage& Message);
  virtual void CMInvalidate(TMessage& Message);
  virtual void CMCancelMode(TMessage& Message);
  virtual void CNKeyDown(TWMKey& Message);
  virtual void CNKeyUp(TWMKey& Message);
  virtual void CNChar(TWMChar& Message);
  virtual void CNSysKeyDown(TWMKey& Message);
  virtual void CNSysChar(TWMChar& Message);
  virtual void CNCommand(TWMCommand& Message);
  virtual void CNNotify(TWMNotify& Message);
  void CMFontChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseWheel(TCMMouseWheel& Message) override;
  void CMSysColorChange(TMessage& Message) override;
  void CMSysFontChanged(TMessage& Message) override;
  void CMStyleChanged(TMessage& Message) override;
  // Clipboard messages; the default is the window class's own handling.
  virtual void WMPaste(TMessage& Message);
  virtual void WMCopy(TMessage& Message);
  virtual void WMCut(TMessage& Message);
  virtual void WMNCActivate(TMessage& Message);
  // Sent to top-level windows by the system. They become CM_SYSCOLORCHANGE,
  // CM_SYSFONTCHANGED (non-client metrics or icon font changed) and
  // CM_STYLECHANGED for the window and every control in it.
  virtual void WMSysColorChange(TMessage& Message);
  virtual void WMSettingChange(TMessage& Message);
  virtual void WMThemeChanged(TMessage& Message);
  // The control became its active form's focused control, or its form was
  // activated while it was.
  virtual void CMUIActivate(TMessage& Message);

  // A descendant control was removed from the tree (or destroyed); forms
  // forget it as active control.
  virtual void ControlRemoving(TControl* AControl);

 protected:
  void RecreateIfAllocated() {
    if (HandleAllocated()) RecreateWnd();
  }
  void CreateChildHandles();
  void DestroyChildHandles();
  // Releases children and the window early in a destructor, while the object is
  // still whole (descendants' destructors call it before freeing their fields).
  void DestroyingWindowed();
  void ReflectNotification(TMessage& Message, HWND Child);
  void DoAlign(TAlign AAlign, TRect& Rect, TControl* AControl);
  void AlignAnchored(TRect ClientR);

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;  // z-order, last is on top
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  Integer FBorderWidth = 0;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
  TBevelKind FBevelKind = bkNone;
  TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
  bool FDoubleBuffered = false;
  bool FDockSite = false;
  std::unique_ptr<TBrush> FBrush;
  Integer FAlignLevel = 0;
  bool FShowing = false;
  bool FInSetBounds = false;
  bool FTrackingMouse = false;
  Integer FWheelAccumulator = 0;

  friend LRESULT CALLBACK StdWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class TControl;
  friend class TCustomForm;
  friend class TApplication;
};

// ---- TControlCanvas -----------------------------------------------------

// A canvas on a control's window DC (or its parent's DC for a graphic control).
// It gets a DC on demand, so it also works outside Paint (measuring text).
class TControlCanvas : public TCanvas {
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* v);
  void FreeHandle();
  void UpdateTextFlags() {}
  // Lends DC to the canvas, locked, for the time of Paint and takes it back,
  // also when Paint raises.
  void PaintWith(HDC DC, const std::function<void()>& Paint);

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

// ---- TGraphicControl ----------------------------------------------------

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* GetCanvas() { return FCanvas.get(); }
  TCanvas* Canvas() { return FCanvas.get(); }
  void Paint() override {}
  void Dispatch(TMessage& Message) override;
  virtual void WMPaint(TWMPaint& Message);

 protected:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- TCustomControl -----------------------------------------------------

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* GetCanvas() { return FCanvas.get(); }
  TCanvas* Canvas() { return FCanvas.get(); }
  void Paint() override {}
  void PaintWindow(HDC DC) override;
  void WMPaint(TWMPaint& Message) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 protected:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- TMouse -----------------------------------------------------------------

class TMouse {
 public:
  TPoint GetCursorPos() const;
  void SetCursorPos(const TPoint& p);
  TControl* GetCapture() const { return GetCaptureControl(); }
  bool GetWheelPresent() const { return GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0; }
  Integer GetWheelScrollLines() const;
  Integer GetDragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(Integer v) { FDragThreshold = v; }

 private:
  Integer FDragThreshold = 5;
};
extern TMouse* Mouse;

// A character that comes as WM_UNICHAR (a program's automation, some input
// methods) takes the path of every other character: Char is handed it as
// WM_CHAR would carry it, one UTF-16 unit at a time, so a window's own
// character handling (a mask, the editor a character opens) sees it; the
// native controls would otherwise type it past that handling. Answers
// whether Msg was WM_UNICHAR, with its result in Result.
bool UniCharAsChars(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result,
                    const std::function<void(WPARAM, LPARAM)>& Char);
