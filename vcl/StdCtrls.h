// Standard controls: labels (painted by the parent) and the system's own
// EDIT, BUTTON, COMBOBOX, LISTBOX and SCROLLBAR classes, subclassed so their
// notifications come back to the control as CN_COMMAND and friends.
//
// Item lists (combo box, list box) and memo lines are TStrings bound to the
// window: with a window they read and write it directly, without one they
// keep the values and hand them to the window when it is created. A window
// that is re-created keeps its items, text and selection.
#pragma once

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TOwnerDrawStateItem {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateItem, 16>;
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

using TDrawItemEvent =
    std::function<void(TWinControl* Control, Integer Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, Integer Index, Integer& Height)>;
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;

// ---- Labels -------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TTextLayout GetLayout() const { return FLayout; }
  void SetLayout(TTextLayout v);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v);
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  virtual void CMDialogChar(TWMChar& Message);
  // Sizes the label to its text (AutoSize), keeping the aligned edge in place.
  virtual void AdjustBounds();

 protected:
  virtual UnicodeString GetLabelText() { return GetCaption(); }
  // Draws (or with DT_CALCRECT measures) the caption into Rect.
  void DoDrawText(TRect& Rect, UINT Flags);

  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// ---- Edits --------------------------------------------------------------------

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  bool GetModified();
  void SetModified(bool v);
  Integer GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer v);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v);
  wchar_t GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(wchar_t v);
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase v);
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool v) { FAutoSelect = v; }
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);

  Integer GetSelStart();
  void SetSelStart(Integer v);
  Integer GetSelLength();
  void SetSelLength(Integer v);
  virtual UnicodeString GetSelText();
  void SetSelText(const UnicodeString& v);
  void SelectAll();
  void ClearSelection();
  void Clear();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  bool CanUndo();
  void ClearUndo();

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  void CNCommand(TWMCommand& Message) override;
  void CMEnter(TMessage& Message) override;
  void WMChar(TWMChar& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void SetTextValue(const UnicodeString& v) override;
  virtual void Change();

  TNotifyEvent OnChange;

 protected:
  // Whether Enter may break the line. A single-line edit (also one made
  // with ES_MULTILINE so that EM_SETRECTNP works) keeps its text on one line.
  virtual bool WantsReturns();
  bool WindowIsMultiLine();
  UnicodeString ConvertCase(const UnicodeString& s) const;

  Integer FMaxLength = 0;
  bool FReadOnly = false;
  wchar_t FPasswordChar = 0;
  TEditCharCase FCharCase = ecNormal;
  bool FAutoSelect = true;
  bool FHideSelection = true;
  TBorderStyle FBorderStyle = bsSingle;
  bool FModified = false;
  bool FCreating = false;
  // Kept over a re-created window.
  Integer FSavedSelStart = 0, FSavedSelLength = 0;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

class TCustomMemo;

// The lines of a memo, read from and written to its window.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}
  Integer GetCount() const override;
  UnicodeString Get(Integer Index) const override;
  void Put(Integer Index, const UnicodeString& S) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void Insert(Integer Index, const UnicodeString& S) override;
  UnicodeString GetText() const override;
  void SetText(const UnicodeString& Value) override;

 protected:
  void SetUpdateState(bool Updating) override;
  // No window (and none can be made yet): the lines live in the control's text.
  bool UsesText() const;
  TCustomMemo* FMemo;
};

class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  TStrings* GetLines() { return FLines.get(); }
  void SetLines(TStrings* v) { FLines->Assign(v); }
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool GetWantReturns() const { return FWantReturns; }
  void SetWantReturns(bool v) { FWantReturns = v; }
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v) { FWantTabs = v; }
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  // Caret position: X = column, Y = line (0-based).
  TPoint GetCaretPos();

  void CreateParams(TCreateParams& Params) override;
  void KeyPress(wchar_t& Key) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 protected:
  bool WantsReturns() override { return FWantReturns; }
  std::unique_ptr<TStrings> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
  TAlignment FAlignment = taLeftJustify;
  friend class TMemoStrings;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// ---- Buttons ------------------------------------------------------------------

class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  void CreateParams(TCreateParams& Params) override;
  void CMDialogChar(TWMChar& Message) override;

 protected:
  // Changing the state from code fires OnClick unless clicks are disabled.
  bool FClicksDisabled = false;
  bool FWordWrap = false;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* AOwner);
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool v);
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  // Sets the parent form's ModalResult (which ends ShowModal), then OnClick.
  void Click() override;

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void CNCommand(TWMCommand& Message) override;
  void CMDialogKey(TWMKey& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void CMDialogChar(TWMChar& Message) override;

 protected:
  void SetButtonStyle(bool ADefault);
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;  // draws as the default button now
  TModalResult FModalResult = mrNone;
};

class TCustomCheckBox : public TButtonControl {
 public:
  explicit TCustomCheckBox(TComponent* AOwner);
  TCheckBoxState GetState() const { return FState; }
  void SetState(TCheckBoxState v);
  bool GetChecked() const { return FState == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v) { FAllowGrayed = v; }
  TLeftRight GetAlignment() const { return FAlignment; }
  void SetAlignment(TLeftRight v);
  // Unchecked -> (grayed if allowed) -> checked -> unchecked.
  virtual void Toggle();

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TWMCommand& Message) override;
  void CMDialogChar(TWMChar& Message) override;

 protected:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TLeftRight FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
 public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  bool GetChecked() const { return FChecked; }
  // Checking one unchecks the other radio buttons of the same parent.
  void SetChecked(bool v);
  TLeftRight GetAlignment() const { return FAlignment; }
  void SetAlignment(TLeftRight v);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TWMCommand& Message) override;
  void CMDialogChar(TWMChar& Message) override;

 protected:
  bool FChecked = false;
  TLeftRight FAlignment = taRightJustify;
};

// ---- Item lists bound to a window -------------------------------------------------

// Strings kept in a combo box or list box window. The message numbers differ
// between the two classes; the behaviour is the same. With per-item state
// (check list boxes) each item's window data points to a record holding the
// item's object and its state, kept in FStates.
class TWinItemStrings : public TStrings {
 public:
  struct Messages {
    UINT GetCount, GetText, GetTextLen, AddString, InsertString, DeleteString, ResetContent, GetItemData,
        SetItemData, FindStringExact, Err;
  };
  struct TItemState {
    Integer State = 0;
    bool Enabled = true;
  };
  TWinItemStrings(TWinControl* Control, const Messages& M, bool WithState = false)
      : FControl(Control), M(M), FWithState(WithState) {}
  Integer GetCount() const override;
  UnicodeString Get(Integer Index) const override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  Integer Add(const UnicodeString& S) override;
  Integer AddObject(const UnicodeString& S, TObject* AObject) override;
  void Insert(Integer Index, const UnicodeString& S) override;
  void Delete(Integer Index) override;
  void Clear() override;
  Integer IndexOf(const UnicodeString& S) const override;
  bool GetSorted() const { return FSorted; }
  TItemState GetItemState(Integer Index) const;
  void SetItemState(Integer Index, const TItemState& St);
  // The window let go of an item (WM_DELETEITEM): its record goes too.
  void ItemDataReleased(ULONG_PTR Data);

  // Moves the kept values into a new window and back out of a dying one.
  // A sorted window may place them elsewhere: the result maps each kept
  // index to the window's index.
  std::vector<Integer> CopyToWindow();
  void CopyFromWindow();

 protected:
  struct TKeptItem {
    UnicodeString S;
    TObject* Obj = nullptr;
    TItemState St;
  };
  struct TItemRecord {
    TObject* Obj = nullptr;
    TItemState St;
  };
  void SetUpdateState(bool Updating) override;
  bool HasWindow() const { return FControl->HandleAllocated(); }
  LRESULT Send(UINT Msg, WPARAM w = 0, LPARAM l = 0) const;
  Integer SortedPos(const UnicodeString& S) const;
  // The record behind a window item, made on first use.
  TItemRecord* Record(Integer Index) const;
  void Attach(Integer Index, TObject* Obj, const TItemState& St);
  void SortKept();
  // Switches sorting; items kept while there is no window are sorted at once,
  // the window's own are sorted by re-creating it (the caller's part).
  void SetSorted(bool Value);
  TWinControl* FControl;
  Messages M;
  bool FWithState;
  std::vector<TKeptItem> FKept;
  mutable std::vector<std::unique_ptr<TItemRecord>> FStates;
  bool FSorted = false;
  friend class TCustomComboBox;
  friend class TCustomListBox;
};

// ---- Combo box ----------------------------------------------------------------

class TCustomComboBox : public TWinControl {
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TComboBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TComboBoxStyle v);
  TStrings* GetItems() { return FItems.get(); }
  void SetItems(TStrings* v) { FItems->Assign(v); }
  Integer GetItemIndex();
  void SetItemIndex(Integer v);
  Integer GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer v) { FDropDownCount = v; }
  Integer GetItemHeight();
  void SetItemHeight(Integer v);
  bool GetDroppedDown();
  void SetDroppedDown(bool v);
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool v);
  Integer GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer v);
  bool GetAutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool v) { FAutoComplete = v; }
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase v);
  Integer GetSelStart();
  void SetSelStart(Integer v);
  Integer GetSelLength();
  void SetSelLength(Integer v);
  void SelectAll();
  void Clear();
  void AddItem(const UnicodeString& Item, TObject* AObject) { FItems->AddObject(Item, AObject); }
  TCanvas* GetCanvas() { return FCanvas.get(); }
  TCanvas* Canvas() { return FCanvas.get(); }
  // The EDIT window inside csDropDown/csSimple combos, else nullptr.
  HWND GetEditHandle() const { return FEditHandle; }

  UnicodeString GetTextValue() override;
  void SetTextValue(const UnicodeString& v) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Dispatch(TMessage& Message) override;
  void CNCommand(TWMCommand& Message) override;
  virtual void CNDrawItem(TMessage& Message);
  virtual void CNMeasureItem(TMessage& Message);

  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(Integer Index, Integer& Height);

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
  // Makes the window tall enough for the list (the drop-down list's height
  // comes from the combo window's height).
  void AdjustDropDown();
  // Completes the typed text to the first item that starts with it; false
  // when there is none.
  bool AutoCompleteWith(wchar_t ch);
  static LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT EditMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  TComboBoxStyle FStyle = csDropDown;
  std::unique_ptr<TWinItemStrings> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  Integer FItemIndex = -1;  // kept without a window
  Integer FDropDownCount = 8;
  Integer FItemHeight = 16;
  bool FSorted = false;
  Integer FMaxLength = 0;
  bool FAutoComplete = true;
  TEditCharCase FCharCase = ecNormal;
  HWND FEditHandle = nullptr;
  WNDPROC FEditDefProc = nullptr;
  bool FDroppingDown = false;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// ---- List box -----------------------------------------------------------------

class TCustomListBox : public TWinControl {
 public:
  explicit TCustomListBox(TComponent* AOwner) : TCustomListBox(AOwner, false) {}
  ~TCustomListBox() override;

  TStrings* GetItems() { return FItems.get(); }
  void SetItems(TStrings* v) { FItems->Assign(v); }
  Integer GetCount() { return FItems->GetCount(); }
  Integer GetItemIndex();
  void SetItemIndex(Integer v);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  bool GetExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool v);
  bool GetSelected(Integer Index);
  void SetSelected(Integer Index, bool v);
  Integer GetSelCount();
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool v);
  TListBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TListBoxStyle v);
  Integer GetItemHeight();
  void SetItemHeight(Integer v);
  bool GetIntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool v);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  Integer GetTopIndex();
  void SetTopIndex(Integer v);
  // Index of the item at a client point; -1 (or the item below the last one
  // when Existing is false) when there is none.
  Integer ItemAtPos(const TPoint& Pos, bool Existing);
  TRect ItemRect(Integer Index);
  void Clear();
  void ClearSelection();
  void SelectAll();
  TCanvas* GetCanvas() { return FCanvas.get(); }
  TCanvas* Canvas() { return FCanvas.get(); }

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  void CNCommand(TWMCommand& Message) override;
  virtual void CNDrawItem(TMessage& Message);
  virtual void CNMeasureItem(TMessage& Message);
  virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(Integer Index, Integer& Height);

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  // ItemState: each item carries a state record (check list boxes).
  TCustomListBox(TComponent* AOwner, bool ItemState);
  std::unique_ptr<TWinItemStrings> FItems;
  std::unique_ptr<TControlCanvas> FCanvas;
  Integer FItemIndex = -1;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  bool FSorted = false;
  TListBoxStyle FStyle = lbStandard;
  Integer FItemHeight = 16;
  bool FIntegralHeight = false;
  TBorderStyle FBorderStyle = bsSingle;
  std::vector<bool> FSavedSelection;
};

class TListBox : public TCustomListBox {
 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

// ---- Scroll bar ---------------------------------------------------------------

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind GetKind() const { return FKind; }
  void SetKind(TScrollBarKind v);
  Integer GetPosition() const { return FPosition; }
  void SetPosition(Integer v) { SetParams(v, FMin, FMax); }
  Integer GetMin() const { return FMin; }
  void SetMin(Integer v) { SetParams(FPosition, v, FMax); }
  Integer GetMax() const { return FMax; }
  void SetMax(Integer v) { SetParams(FPosition, FMin, v); }
  Integer GetPageSize() const { return FPageSize; }
  void SetPageSize(Integer v);
  Integer GetSmallChange() const { return FSmallChange; }
  void SetSmallChange(Integer v) { FSmallChange = v; }
  Integer GetLargeChange() const { return FLargeChange; }
  void SetLargeChange(Integer v) { FLargeChange = v; }
  // Position is kept within Min..Max - PageSize + 1 (Max when PageSize is 0);
  // Min > Max raises.
  void SetParams(Integer APosition, Integer AMin, Integer AMax);

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  virtual void CNScroll(TWMScroll& Message);
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, Integer& ScrollPos);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void UpdateScrollInfo();
  TScrollBarKind FKind = sbHorizontal;
  Integer FPosition = 0, FMin = 0, FMax = 100, FPageSize = 0;
  Integer FSmallChange = 1, FLargeChange = 1;
};

// ---- Group box ----------------------------------------------------------------

class TCustomGroupBox : public TCustomControl {
 public:
  explicit TCustomGroupBox(TComponent* AOwner);
  void Paint() override;
  void AdjustClientRect(TRect& Rect) override;
  void CMTextChanged(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
 public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};
