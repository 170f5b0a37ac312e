// Forms and the application: top-level windows (TCustomForm/TForm), the
// application object with its message loop, exception box and hint logic
// (TApplication, global `Application`), the screen (TScreen, global `Screen`)
// and the hint window.
#pragma once

#include <map>
#include <vector>

#include "vcl/Controls.h"

class TMainMenu;  // vcl/Menus.h
class THintWindow;

// ---- TScrollingWinControl ---------------------------------------------------

enum TScrollBarKind { sbHorizontal, sbVertical };
class TScrollingWinControl;

// One scroll bar of a scrolling container: Range is the scrollable extent of
// the contents, Position the scrolled offset.
class TControlScrollBar : public TPersistent {
 public:
  TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind) : FControl(Control), FKind(Kind) {}
  TScrollBarKind GetKind() const { return FKind; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool v);
  Integer GetPosition() const { return FPosition; }
  void SetPosition(Integer v);
  Integer GetRange() const { return FRange; }
  void SetRange(Integer v);
  Integer GetMargin() const { return FMargin; }
  void SetMargin(Integer v) { FMargin = v; }
  Integer GetIncrement() const { return FIncrement; }
  void SetIncrement(Integer v) { FIncrement = v; }
  bool IsScrollBarVisible();
  void Update();
  void ScrollMessage(TWMScroll& Msg);

 private:
  Integer ControlSize();
  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  bool FVisible = true;
  Integer FPosition = 0;
  Integer FRange = 0;
  Integer FMargin = 0;
  Integer FIncrement = 8;
};

class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  TControlScrollBar* GetHorzScrollBar() { return FHorzScrollBar.get(); }
  TControlScrollBar* GetVertScrollBar() { return FVertScrollBar.get(); }
  bool GetAutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool v);
  void ScrollInView(TControl* AControl);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Dispatch(TMessage& Message) override;
  void WMHScroll(TWMScroll& Message) override;
  void WMVScroll(TWMScroll& Message) override;
  void WMSize(TWMSize& Message) override;
  // Moves the children by the given amount (contents scroll the other way).
  void ScrollBy(Integer DeltaX, Integer DeltaY);
  void UpdateScrollBars();

 protected:
  void CalcAutoRange();
  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
  bool FAutoScroll = false;
  bool FUpdatingScrollBars = false;
};

// ---- TCustomForm ----------------------------------------------------------

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon, 4>;

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = Set<TFormStateItem, 8>;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TScrollingWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Builds a form in code the way a stored form is read: the function creates
  // the controls (owner = this form) and sets their properties and events while
  // the form and its controls are loading; then every component's Loaded runs,
  // the form is scaled to the screen's pixel density, and OnCreate fires.
  void BuildForm(const std::function<void()>& Build);

  // Properties.
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  TBorderIcons GetBorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons v);
  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition v) { FPosition = v; }
  TDefaultMonitor GetDefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor v) { FDefaultMonitor = v; }
  TFormStyle GetFormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle v);
  TWindowState GetWindowState() const;
  void SetWindowState(TWindowState v);
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  TWinControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  bool GetKeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool v) { FKeyPreview = v; }
  TMainMenu* GetMenu() const { return FMenu; }
  void SetMenu(TMainMenu* v);
  // The window's icon; empty = the class default. Changes apply at once.
  TIcon* GetIcon() { return FIcon.get(); }
  void SetIcon(TIcon* v) { FIcon->Assign(v); }
  bool GetActive() const { return FActive; }
  TFormState GetFormState() const { return FFormState; }
  bool GetAlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool v);
  Byte GetAlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(Byte v);
  Integer GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer v) { FPixelsPerInch = v; }
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool v) { FScaled = v; }
  TCanvas* GetCanvas() { return FCanvas.get(); }
  TCanvas* Canvas() { return FCanvas.get(); }
  bool GetShowing() { return Showing(); }

  void Show();
  void Hide();
  void SetVisibleForm(bool v);
  virtual TModalResult ShowModal();
  void Close();
  virtual bool CloseQuery();
  void Release();
  void FocusControl(TWinControl* Control);
  virtual bool SetFocusedControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);
  bool IsShortCut(TWMKey& Message);
  void SetFocus() override;
  bool CanFocus() override;
  bool Showing() override;

  // Overrides.
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  TRect GetClientRect() override;
  void SetClientSize(const TPoint& Size) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void PaintWindow(HDC DC) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void ControlRemoving(TControl* AControl) override;
  void AdjustClientRect(TRect& Rect) override;

  // Virtual event dispatchers.
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();

  // Message handlers.
  void WMPaint(TWMPaint& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  virtual void WMActivate(TWMActivate& Message);
  virtual void WMClose(TWMClose& Message);
  virtual void WMNextDlgCtl(TMessage& Message);
  virtual void WMSysCommand(TWMSysCommand& Message);
  virtual void WMGetMinMaxInfo(TMessage& Message);
  virtual void WMMenuCommand(TWMCommand& Message);
  void WMCommand(TWMCommand& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void CMDialogKey(TWMKey& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  virtual void CMActivate(TMessage& Message);
  virtual void CMDeactivate(TMessage& Message);
  virtual void CMRelease(TMessage& Message);
  void CMTextChanged(TMessage& Message) override;

  // Events.
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void SetActive(bool v);
  void SetWindowFocus();
  void ApplyPosition();
  void ApplyAlphaBlend();
  void CloseModal();
  void UpdateBorderIcons();
  void IconChanged();

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TModalResult FModalResult = mrNone;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  bool FKeyPreview = false;
  TMainMenu* FMenu = nullptr;
  std::unique_ptr<TIcon> FIcon;
  bool FActive = false;
  TFormState FFormState;
  bool FAlphaBlend = false;
  Byte FAlphaBlendValue = 255;
  Integer FPixelsPerInch = 96;
  bool FScaled = true;
  bool FPositioned = false;
  bool FBuilding = false;
  std::unique_ptr<TControlCanvas> FCanvas;

  friend class TApplication;
  friend class TScreen;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// One control of a form built in code (inside BuildForm): owned by the form,
// named, on the form at the given bounds; -1 keeps the control's own width or
// height.
template <class T>
T* CreateFormControl(TCustomForm* Form, const wchar_t* Name, Integer Left, Integer Top, Integer Width = -1,
                     Integer Height = -1) {
  T* c = new T(Form);
  c->SetName(Name);
  c->SetParent(Form);
  c->SetBounds(Left, Top, Width < 0 ? c->GetWidth() : Width, Height < 0 ? c->GetHeight() : Height);
  return c;
}

// ---- Hints ------------------------------------------------------------------

class THintWindow;
using THintWindowClass = std::function<THintWindow*(TComponent* AOwner)>;

// Filled by the application before a hint shows; the control (CM_HINTSHOW,
// LParam = THintInfo*) and OnShowHint may change it.
struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass;
  TPoint HintPos;         // screen
  Integer HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;       // control client coordinates; moving out of it re-evaluates
  TPoint CursorPos;       // control client coordinates
  Integer ReshowTimeout = 0;
  Integer HideTimeout = 0;
  UnicodeString HintStr;
  void* HintData = nullptr;
};
using PHintInfo = THintInfo*;

// CM_HINTSHOW: LParam carries the hint info; Result 0 lets the hint show.
struct TCMHintShow : TMessageView {
  using TMessageView::TMessageView;
  THintInfo* HintInfo() const { return reinterpret_cast<THintInfo*>(Message.LParam); }
};

class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* AOwner);
  virtual TRect CalcHintRect(Integer MaxWidth, const UnicodeString& AHint, void* AData);
  virtual void ActivateHint(TRect Rect, const UnicodeString& AHint);
  virtual void ActivateHintData(const TRect& Rect, const UnicodeString& AHint, void* AData);
  virtual bool IsHintMsg(const MSG& Msg);
  void ReleaseHandle();
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void WMNCHitTest(TWMNCHitTest& Message) override;
  void CMTextChanged(TMessage& Message) override;
  virtual void WMNCPaint(TMessage& Message) override;

 protected:
  bool FActivating = false;
};

// The class the application creates for its hint window; replaceable.
extern THintWindowClass HintWindowClass;

using TShowHintEvent = std::function<void(UnicodeString& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;

// Test seam for every message box the application shows (its MessageBox,
// the default exception box): replace it to answer without a person.
// Arguments: owner window, text, caption, MB_* flags; returns the ID* answer.
using TMessageBoxFunc =
    std::function<int(HWND Owner, const UnicodeString& Text, const UnicodeString& Caption, UINT Flags)>;
extern TMessageBoxFunc MessageBoxHook;

// Hooks the menus unit installs so forms can carry a main menu.
extern std::function<HMENU(TMainMenu* Menu)> MainMenuHandleProc;
extern std::function<bool(TMainMenu* Menu, Word CommandId)> MainMenuCommandProc;
// Runs the menu item whose shortcut the key is; true when one ran.
extern std::function<bool(TMainMenu* Menu, TWMKey& Message)> MainMenuShortCutProc;

// The short hint is the part before "|", the long hint the part after it.
UnicodeString GetShortHint(const UnicodeString& Hint);
UnicodeString GetLongHint(const UnicodeString& Hint);

// ---- TApplication -----------------------------------------------------------

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    if (!FMainForm) {
      if (auto* f = dynamic_cast<TCustomForm*>(Reference)) {
        FMainForm = f;
        f->HandleNeeded();
      }
    }
  }
  void Run();
  void Terminate();
  bool GetTerminated() const { return FTerminated; }
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();
  void HandleMessage();
  bool ProcessMessage(MSG& Msg);
  // Hands on a message taken from the queue as the loop does (OnMessage,
  // the key routing, translated and dispatched).
  void Deliver(MSG& Msg);
  // Reports the exception being handled (call from a catch block): OnException
  // when assigned, else the default exception box. EAbort is silent.
  void HandleException(TObject* Sender);
  void ShowException(const Exception& E);
  int MessageBox(const UnicodeString& Text, const UnicodeString& Caption, UINT Flags = MB_OK);

  HWND GetHandle();
  HWND Handle() { return GetHandle(); }
  TCustomForm* GetMainForm() const { return FMainForm; }
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* f) { FMainForm = f; }
  UnicodeString GetTitle() const;
  void SetTitle(const UnicodeString& v);
  // The main form always stands for the program on the task bar here (the
  // application window is never shown); the setting is kept for callers.
  bool GetMainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool v) { FMainFormOnTaskBar = v; }
  bool GetShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool v) { FShowMainForm = v; }
  UnicodeString GetExeName() const;
  UnicodeString GetHelpFile() const { return FHelpFile; }
  void SetHelpFile(const UnicodeString& v) { FHelpFile = v; }
  bool GetActive() const;

  // Hints.
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool v);
  TColor GetHintColor() const { return FHintColor; }
  void SetHintColor(TColor v);
  Integer GetHintPause() const { return FHintPause; }
  void SetHintPause(Integer v) { FHintPause = v; }
  Integer GetHintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(Integer v) { FHintShortPause = v; }
  Integer GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(Integer v) { FHintHidePause = v; }
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& v);
  void CancelHint();
  void ActivateHint(const TPoint& CursorPos);
  void HintMouseMessage(TControl* Control, TMessage& Message);
  THintWindow* GetHintWindow() const { return FHintWindow; }
  TControl* GetHintControl() const { return FHintControl; }

  // Called when a control goes away, so no pointer to it stays behind.
  void ControlDestroyed(TControl* Control);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message);

  TExceptionEvent OnException;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnHint;
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;

 private:
  void Idle(const MSG& Msg);
  bool IsKeyMsg(MSG& Msg);
  bool IsHintMsg(MSG& Msg);
  void StartHintTimer(UINT Value, int Kind);
  void StopHintTimer();
  void HintTimerExpired();
  void DoMouseIdle();

  friend class TCustomForm;
  HWND FHandle = nullptr;
  TCustomForm* FMainForm = nullptr;
  UnicodeString FTitle;
  UnicodeString FHelpFile;
  UnicodeString FHint;
  bool FMainFormOnTaskBar = false;
  bool FShowMainForm = true;
  bool FTerminated = false;
  bool FShowHint = true;
  TColor FHintColor = clInfoBk;
  Integer FHintPause = 500;
  Integer FHintShortPause = 50;
  Integer FHintHidePause = 2500;
  THintWindow* FHintWindow = nullptr;
  bool FHintWindowOfHint = false;  // made for one hint's own window class
  TControl* FHintControl = nullptr;
  TRect FHintCursorRect;  // screen
  bool FHintActive = false;
  int FHintTimerKind = 0;  // 0 none, 1 show, 2 hide, 3 reshow
  TControl* FMouseControl = nullptr;
};

// ---- TScreen ------------------------------------------------------------------

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor v);
  HCURSOR GetCursors(Integer Index);
  void SetCursors(Integer Index, HCURSOR Handle);
  // The names of the installed font families, sorted (read once).
  TStrings* GetFonts();
  TCustomForm* GetActiveForm() const { return FActiveForm; }
  TWinControl* GetActiveControl() const { return FActiveControl; }
  Integer GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
  Integer GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }
  Integer GetPixelsPerInch() const { return ScreenPixelsPerInch(); }
  TRect GetWorkAreaRect() const;
  Integer GetWorkAreaWidth() const { return GetWorkAreaRect().Width(); }
  Integer GetWorkAreaHeight() const { return GetWorkAreaRect().Height(); }
  TRect GetDesktopRect() const;
  TFont* GetHintFont() { return FHintFont.get(); }
  // Reads the hint and menu fonts from the system again (the system's
  // fonts changed).
  void UpdateSystemFonts();
  TFont* GetIconFont() { return FIconFont.get(); }
  TFont* GetMenuFont() { return FMenuFont.get(); }
  Integer GetFormCount() const { return Integer(FForms.size()); }
  TCustomForm* GetForms(Integer Index) const { return FForms.at(size_t(Index)); }
  Integer GetCustomFormCount() const { return GetFormCount(); }

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

  // Bookkeeping called by forms.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActiveForm(TCustomForm* Form);
  void SetActiveControl(TWinControl* Control);

 private:
  TCursor FCursor = crDefault;
  std::map<Integer, HCURSOR> FCursors;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  std::unique_ptr<TFont> FHintFont;
  std::unique_ptr<TFont> FIconFont;
  std::unique_ptr<TFont> FMenuFont;
  std::vector<TCustomForm*> FForms;
  std::unique_ptr<TStringList> FFonts;
};

// ---- Globals ----------------------------------------------------------------

// `Application` and `Screen` behave like the class library's global object
// pointers; they are created on first use, so other units may touch them from
// their own start-up code.
struct TApplicationRef {
  TApplication* operator->() const { return Get(); }
  operator TApplication*() const { return Get(); }
  static TApplication* Get();
  // The application object if it exists already (never creates it).
  static TApplication* Existing();
};
struct TScreenRef {
  TScreen* operator->() const { return Get(); }
  operator TScreen*() const { return Get(); }
  static TScreen* Get();
  // The screen object if it exists already (never creates it).
  static TScreen* Existing();
};
extern TApplicationRef Application;
extern TScreenRef Screen;

// Raises EInvalidOperation when the control sits on no form.
TCustomForm* ValidParentForm(TControl* Control);
// Disables every enabled, visible top-level window of this thread but Except;
// returns them for EnableTaskWindows (modal loops).
std::vector<HWND> DisableTaskWindows(HWND Except);
void EnableTaskWindows(const std::vector<HWND>& List);
