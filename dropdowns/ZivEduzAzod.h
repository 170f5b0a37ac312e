// The drop-down edit framework: a single-line typed edit with a drop button
// whose popup window shows one control of a member class between an optional
// header and footer.
//
// Member contract (every picker derives from TZuvCustomDropDown):
//  - Constructor: the base constructor creates the popup window and the drop
//    button. C++ runs only the base's own virtual operations from there, so a
//    member's constructor calls CreateDropDownForm() itself (the base part
//    keeps the existing popup) and creates its control in its override, with
//    the popup (GetDropDownForm()) as parent, usually handing it to
//    SetControl().
//  - BeforeDropDown (value in): call the base first (fires OnBeforeDropDown),
//    then load GetText() or the member's own value into the control. Set
//    GetDropDownForm()->SetCancelOnDeActivate(false) here when a click
//    elsewhere should keep what the user did in the popup.
//  - While open, show intermediate values with SetTextDirect().
//  - OnHideDropDown (value out): call the base first, then write the
//    control's value into the edit and fire the member's own event.
//  - DoHideDropDown(Cancel): members with state beyond the edit text restore
//    it before calling the base when Cancel is set. The base then restores
//    the edit's value from when the popup opened (unless the edit already
//    shows it), so a cancel undoes SetText and SetTextDirect alike.
//  - Keys: the hosted control's OnKeyDown, OnKeyUp and OnKeyPress are chained
//    from its first opening on (the handlers the application put there run
//    first; a key they set to 0 stops there) and then reach
//    OnDropDownControlKeyDown/Up/Press, which send the key to the edit, so
//    Enter accepts, Esc cancels and F4, Alt+Up, Alt+Down close. Members
//    override these to keep navigation keys for their control.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzodHelpers.h"
#include "dropdowns/ZivEduzAzodSettings.h"
#include "editors/VuzEzod.h"
#include "editors/VuzEzodLabel.h"
#include "render/ZezOdorSelection.h"
#include "render/ZuvStyleIF.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/Mask.h"

class TZuvCustomDropDown;
class TZuvHeader;
class TZuvFooter;
class TCustomImageList;
class TLabel;
class TItemAppearance;

enum TDropPosition { dpAuto, dpDown, dpUp };
VCL_ENUM_INFO(TDropPosition, L"dpAuto", L"dpDown", L"dpUp")
// The edit types are the typed edit's; etInvalidChars is no drop-down type
// and types like etString here.
using TDropDownEditType = TVuzEzodType;
enum TSelectionColorStyle { scCustom, scOffice2007, scWindowsVista, scWindows7 };
VCL_ENUM_INFO(TSelectionColorStyle, L"scCustom", L"scOffice2007", L"scWindowsVista", L"scWindows7")
enum TButtonStyle { bsButton, bsDropDown };
// The label positions are the typed edit's (VuzEzod::TLabelPosition): the
// label is the one piece every edit control with a caption shares.

using TDropDown = std::function<void(TObject* Sender, bool& acceptdrop)>;
using TDropUp = std::function<void(TObject* Sender, bool Cancelled)>;
using TGetDropDownPosEvent = std::function<void(TObject* Sender, TPoint& Pos)>;
using TDropDownButtonItemClick = std::function<void(TObject* Sender, Integer ButtonIndex)>;
using TDrawBackGroundEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect)>;
using TGetTextEvent = std::function<void(TObject* Sender, UnicodeString& Text)>;

// ---- Popup window ------------------------------------------------------------

// The borderless top-level window in which a drop-down shows its control.
// Losing the activation closes it (cancelling unless CancelOnDeActivate is
// off) and stamps the time, so the click that closed it does not reopen it.
class TDropDownForm : public TForm {
 public:
  explicit TDropDownForm(TComponent* AOwner);
  ~TDropDownForm() override;

  void SetZivEduzAzod(TZuvCustomDropDown* Value) { FZivEduzAzod = Value; }
  TZuvCustomDropDown* GetZivEduzAzod() const { return FZivEduzAzod; }
  // Prepares header and footer before an opening (and after their settings
  // changed while open).
  void InitializeAndUpdate();
  // The top-level window of the owner's window; 0 without owner.
  HWND GetParentWnd();
  void DrawBackGround(TCanvas* ACanvas);

  bool GetShadow() const { return FShadow; }
  void SetShadow(bool Value) { FShadow = Value; }
  bool GetCancelOnDeActivate() const { return FCancelOnDeActivate; }
  void SetCancelOnDeActivate(bool Value) { FCancelOnDeActivate = Value; }
  DWORD GetDeActivateTime() const { return FDeActivateTime; }
  bool GetDeActivating() const { return FDeActivating; }
  bool GetBlockActivate() const { return FBlockActivate; }
  void SetBlockActivate(bool Value) { FBlockActivate = Value; }
  bool GetSizeable() const { return FSizeable; }
  void SetSizeable(bool Value) { FSizeable = Value; }
  TZuvHeader* GetHeader() const { return FHeader; }
  TZuvFooter* GetFooter() const { return FFooter; }

  TNotifyEvent OnSizing;

  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMActivate(TWMActivate& Message) override;
  void WMNCHitTest(TWMNCHitTest& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 private:
  TZuvCustomDropDown* FZivEduzAzod = nullptr;
  bool FShadow = true;
  bool FCancelOnDeActivate = true;
  DWORD FDeActivateTime = 0;
  bool FDeActivating = false;
  bool FBlockActivate = false;
  bool FSizeable = false;
  TZuvHeader* FHeader = nullptr;
  TZuvFooter* FFooter = nullptr;
};

// ---- Drop button -----------------------------------------------------------------

class TDropDownEditButton;

// The face of the drop button: the drop arrow (bsDropDown) or a push button
// with glyph and caption (bsButton), themed, in the style colours, or
// classic.
class TZivEduzAzodSpeedButton : public TSpeedButton {
 public:
  explicit TZivEduzAzodSpeedButton(TComponent* AOwner);
  TButtonStyle GetButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TButtonStyle Value);
  bool GetEtched() const { return FEtched; }
  void SetEtched(bool Value);
  bool GetFocused() const { return FFocused; }
  void SetFocused(bool Value);
  bool GetHot() const { return FHot; }
  bool GetUp() const { return FUp; }
  // From now on the pressed look is never drawn.
  void SetUp() { FUp = true; }
  // Themed comctl and an active visual style.
  bool DoVisualStyles();

  void Paint() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

  // The themed-comctl flag (comctl32 6 or later); tests switch it.
  bool FIsComCtl6 = false;

 protected:
  void PaintDropDown();
  void PaintButton();
  TDropDownEditButton* EditButton() const;
  TZuvCustomDropDown* DropDown() const;
  bool ShowsDown() const { return (FState == bsDown || FState == bsExclusive) && !FUp; }

 private:
  TButtonStyle FButtonStyle = bsButton;
  bool FEtched = false;
  bool FFocused = false;
  bool FHot = false;
  bool FUp = false;
};

// The drop button at the right edge of the edit, a child window of it.
class TDropDownEditButton : public TWinControl {
 public:
  explicit TDropDownEditButton(TComponent* AOwner);
  TZivEduzAzodSpeedButton* GetButton() const { return FButton; }
  TBitmap* GetGlyph() const { return FButton->GetGlyph(); }
  void SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
  TNumGlyphs GetNumGlyphs() const { return FButton->GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value) { FButton->SetNumGlyphs(Value); }
  UnicodeString GetButtonCaption() { return FButton->GetCaption(); }
  void SetButtonCaption(const UnicodeString& Value) { FButton->SetCaption(Value); }
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  Integer GetBWidth() const { return FBWidth; }
  void SetBWidth(Integer Value) { FBWidth = Value; }

  TColor ButtonColor = clNone, ButtonColorHot = clNone, ButtonColorDown = clNone;
  TColor ButtonTextColor = clNone, ButtonTextColorHot = clNone, ButtonTextColorDown = clNone;
  TColor ButtonBorderColor = clNone;
  TNotifyEvent OnClick;

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void WMSize(TWMSize& Message) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMEnabledChanged(TMessage& Message) override;

 protected:
  // The width is always BWidth; the speed button fills the height.
  void AdjustWinSize(Integer& W, Integer& H);
  void BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);

 private:
  TZivEduzAzodSpeedButton* FButton = nullptr;
  TWinControl* FFocusControl = nullptr;
  Integer FBWidth = 16;
};

// ---- The drop-down edit ----------------------------------------------------------------

class TZuvCustomDropDown : public TCustomMaskEdit {
 public:
  explicit TZuvCustomDropDown(TComponent* AOwner);
  ~TZuvCustomDropDown() override;

  // -- Opening and closing
  void ShowDropDown() { DoShowDropDown(); }
  void HideDropDown(bool CancelChanges) { DoHideDropDown(CancelChanges); }
  bool GetDroppedDown() const { return FDroppedDown; }
  TDropDownForm* GetDropDownForm() const { return FDropDownForm; }
  TDropDownEditButton* GetDropDownButton() const { return FButton; }
  // The popup's size as a point (see the settings it depends on).
  TPoint GetDropDownSize();
  // Forgets the size the user gave the popup.
  void ResetDropSize() { FUserDropWidth = FUserDropHeight = -1; }
  TPoint GetUserDropSize() const { return TPoint(FUserDropWidth, FUserDropHeight); }
  // The edit's raw text, without formatting and without touching the value
  // a cancel restores.
  void SetTextDirect(const UnicodeString& Value);
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* Value);
  TRect GetEditRect() const { return FEditRect; }

  // -- Typed input (value = text without Prefix and Suffix)
  UnicodeString GetText();
  virtual void SetText(const UnicodeString& Value);
  double GetFloat();
  void SetFloat(double Value);
  void SetInt(Integer Value);
  TDropDownEditType GetEditType() const { return FEditType; }
  void SetEditType(TDropDownEditType Value);
  SmallInt GetPrecision() const { return FPrecision; }
  void SetPrecision(SmallInt Value);
  UnicodeString GetPrefix() const { return FPrefix; }
  void SetPrefix(const UnicodeString& Value) { FPrefix = Value; }
  UnicodeString GetSuffix() const { return FSuffix; }
  void SetSuffix(const UnicodeString& Value) { FSuffix = Value; }
  SmallInt GetLengthLimit() const { return FLengthLimit; }
  void SetLengthLimit(SmallInt Value) { FLengthLimit = Value; }
  bool GetSigned() const { return FSigned; }
  void SetSigned(bool Value) { FSigned = Value; }
  UnicodeString GetValidChars() const { return FValidChars; }
  void SetValidChars(const UnicodeString& Value) { FValidChars = Value; }
  bool GetAllowNumericNullValue() const { return FAllowNumericNullValue; }
  void SetAllowNumericNullValue(bool Value) { FAllowNumericNullValue = Value; }
  bool GetExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
  void SetExcelStyleDecimalSeparator(bool Value) { FExcelStyleDecimalSeparator = Value; }
  bool GetAutoThousandSeparator() const { return FAutoThousandSeparator; }
  void SetAutoThousandSeparator(bool Value) { FAutoThousandSeparator = Value; }
  bool GetReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
  bool GetCanUndo() const { return FCanUndo; }
  void SetCanUndo(bool Value) { FCanUndo = Value; }
  bool GetDefaultHandling() const { return FDefaultHandling; }
  void SetDefaultHandling(bool Value) { FDefaultHandling = Value; }
  bool GetModified() const { return FModifiedFlag; }
  void SetModified(bool Value);
  // The value stored by the last SetText.
  UnicodeString GetOldText() const { return FOldText; }
  void SelectAll();
  void SelectAfterDecimal();
  void SelectBeforeDecimal();
  Integer DecimalPos();
  Integer FixedLength(const UnicodeString& s);
  bool AllowMin(wchar_t ch);
  double EStrToFloat(const UnicodeString& s);
  void AutoSeparators();
  VuzEzod::TClipboardEvent OnClipboardCopy, OnClipboardCut, OnClipboardPaste;

  // -- Look
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor GetFocusBorderColor() const { return FFocusBorderColor; }
  void SetFocusBorderColor(TColor Value) { FFocusBorderColor = Value; }
  bool GetDisabledBorder() const { return FDisabledBorder; }
  void SetDisabledBorder(bool Value);
  UnicodeString GetEmptyText() const { return FEmptyText; }
  void SetEmptyText(const UnicodeString& Value);
  bool GetEmptyTextFocused() const { return FEmptyTextFocused; }
  void SetEmptyTextFocused(bool Value) { FEmptyTextFocused = Value; }
  TFontStyles GetEmptyTextStyle() const { return FEmptyTextStyle; }
  void SetEmptyTextStyle(TFontStyles Value);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool Value) { FFlat = Value; }
  bool GetEtched() const { return FEtched; }
  void SetEtched(bool Value) { FEtched = Value; }
  bool GetFocusDraw() const { return FFocusDraw; }
  void SetFocusDraw(bool Value) { FFocusDraw = Value; }
  bool GetForceShadow() const { return FForceShadow; }
  void SetForceShadow(bool Value) { FForceShadow = Value; }

  // -- Popup settings
  TColor GetDropDownColor() const { return FDropDownColor; }
  void SetDropDownColor(TColor Value) { FDropDownColor = Value; }
  TColor GetDropDownColorTo() const { return FDropDownColorTo; }
  void SetDropDownColorTo(TColor Value) { FDropDownColorTo = Value; }
  TColor GetDropDownBorderColor() const { return FDropDownBorderColor; }
  void SetDropDownBorderColor(TColor Value) { FDropDownBorderColor = Value; }
  Integer GetDropDownBorderWidth() const { return FDropDownBorderWidth; }
  void SetDropDownBorderWidth(Integer Value) { FDropDownBorderWidth = Value; }
  TGradientDirection GetDropDownGradient() const { return FDropDownGradient; }
  void SetDropDownGradient(TGradientDirection Value) { FDropDownGradient = Value; }
  bool GetDropDownShadow() const { return FDropDownShadow; }
  void SetDropDownShadow(bool Value) { FDropDownShadow = Value; }
  Integer GetDropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(Integer Value);
  Integer GetDropDownHeight() const { return FDropDownHeight; }
  void SetDropDownHeight(Integer Value);
  bool GetDropDownEnabled() const { return FDropDownEnabled; }
  void SetDropDownEnabled(bool Value);
  TDropPosition GetDropPosition() const { return FDropPosition; }
  void SetDropPosition(TDropPosition Value) { FDropPosition = Value; }
  Integer GetDropDownButtonWidth() const { return FButtonWidth; }
  void SetDropDownButtonWidth(Integer Value);
  UnicodeString GetDropDownButtonHint() const { return FButtonHint; }
  void SetDropDownButtonHint(const UnicodeString& Value);
  TBitmap* GetDropDownButtonGlyph() const;
  void SetDropDownButtonGlyph(TBitmap* Value);
  UnicodeString GetButtonCaption();
  void SetButtonCaption(const UnicodeString& Value);
  bool GetDropDownSizeable() const { return FDropDownSizeable; }
  void SetDropDownSizeable(bool Value) { FDropDownSizeable = Value; }
  // False: not typable; a click anywhere opens the popup.
  bool GetEditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  THeaderAppearance* GetDropDownHeader() const { return FDropDownHeader.get(); }
  void SetDropDownHeader(THeaderAppearance* Value) { FDropDownHeader->Assign(Value); }
  TFooterAppearance* GetDropDownFooter() const { return FDropDownFooter.get(); }
  void SetDropDownFooter(TFooterAppearance* Value) { FDropDownFooter->Assign(Value); }
  TZuvButtonAppearance* GetButtonAppearance() const { return FButtonAppearance.get(); }
  void SetButtonAppearance(TZuvButtonAppearance* Value) { FButtonAppearance->Assign(Value); }

  // -- Styles (also reached through IWYNStyle and IWYNTones)
  virtual void SetComponentStyle(TWYNStyle AStyle);
  TWYNStyle GetComponentStyle() const { return FComponentStyle; }
  virtual void SetColorTones(const TColorTones& ATones);
  TSelectionColorStyle GetSelectionColorStyle() const { return FSelectionColorStyle; }
  virtual void SetSelectionColorStyle(TSelectionColorStyle Value);
  TColor GetSelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value);
  TColor GetSelectionColorTo() const { return FSelectionColorTo; }
  void SetSelectionColorTo(TColor Value) { FSelectionColorTo = Value; }
  virtual void DrawSelectionBackground(TCanvas* Canvas, const TRect& Rect, TColor Color, TGradientPart Part);
  virtual void DrawGradientBackground(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps,
                                      const TRect& Rect, TGradientDirection Direction);
  static void SetAppearanceStyle(TItemAppearance* Appearance, TWYNStyle AStyle);
  // The style interfaces, answered for IID_IWYNStyle and IID_IWYNTones.
  HRESULT QueryStyleInterface(REFIID riid, void** ppv);

  // -- Attached label
  UnicodeString GetLabelCaption() const { return FLabel.GetCaption(); }
  void SetLabelCaption(const UnicodeString& Value) { FLabel.SetCaption(Value); }
  VuzEzod::TLabelPosition GetLabelPosition() const { return FLabel.GetPosition(); }
  void SetLabelPosition(VuzEzod::TLabelPosition Value) { FLabel.SetPosition(Value); }
  Integer GetLabelMargin() const { return FLabel.GetMargin(); }
  void SetLabelMargin(Integer Value) { FLabel.SetMargin(Value); }
  bool GetLabelTransparent() const { return FLabel.GetTransparent(); }
  void SetLabelTransparent(bool Value) { FLabel.SetTransparent(Value); }
  bool GetLabelAlwaysEnabled() const { return FLabel.GetAlwaysEnabled(); }
  void SetLabelAlwaysEnabled(bool Value) { FLabel.SetAlwaysEnabled(Value); }
  TFont* GetLabelFont() const { return FLabel.GetFont(); }
  void SetLabelFont(TFont* Value) { FLabel.SetFont(Value); }
  // Nullptr until a caption is set.
  TLabel* GetLabel() const { return FLabel.GetLabel(); }

  // -- Version
  virtual Integer GetVersionNr();
  UnicodeString GetVersion();
  void SetVersion(const UnicodeString&) {}

  void Assign(TPersistent* Source) override;

  // -- Events
  TNotifyEvent OnBeforeDropDown;
  TDropDown OnDropDown;
  TGetDropDownPosEvent OnGetDropDownPos;
  TNotifyEvent OnBeforeDropUp;
  TDropUp OnDropUp;
  TDropDownButtonItemClick OnDropDownHeaderButtonClick, OnDropDownFooterButtonClick;
  TDrawBackGroundEvent OnDrawHeader, OnDrawFooter;
  TGetTextEvent OnGetHeaderText, OnGetFooterText;
  TNotifyEvent OnLabelClick, OnLabelDblClick;

  // -- Platform overrides
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void DoEnter() override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;

 protected:
  // -- Streaming: the published settings, and the selection colour style
  // and component style as integers of their own (read back without
  // applying their presets: the colours they made are stored anyway).
  void DeclareProperties(TPropertyList& P) override;
  void DefineProperties(TFiler* Filer) override;
  // Whether Text is written with the other settings (members that store
  // their value elsewhere answer false).
  virtual bool IsTextStored() { return true; }

  // -- Member contract (see the top of this file)
  virtual void LabelClick(TObject* Sender);
  virtual void LabelDblClick(TObject* Sender);
  virtual void CreateDropDownForm();
  virtual void CreateDropDownButton();
  virtual void UpdateDropDownButton();
  virtual void BeforeDropDown();
  virtual void AdaptDropDownSize(Integer& Height) {}
  virtual void AfterDropDown();
  virtual void DoShowDropDown();
  virtual void SetCenterControl();
  // Gives a control that filled the popup its own size back.
  void ReleaseCenterControl();
  virtual void UpdateDropDownSize();
  virtual void DoHideDropDown(bool Cancel);
  virtual void OnHideDropDown();
  virtual void OnDestroyDropDownForm() {}
  virtual void OnDropDownFormMouseWheelDown(TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void OnDropDownFormMouseWheelUp(TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void OnDropDownFormKeyPress(wchar_t& Key);
  virtual void OnDropDownFormKeyDown(Word& Key, TShiftState Shift);
  virtual void OnDropDownFormKeyUp(Word& Key, TShiftState Shift);
  virtual void OnDropDownControlKeyDown(Word& Key, TShiftState Shift);
  virtual void OnDropDownControlKeyUp(Word& Key, TShiftState Shift);
  virtual void OnDropDownControlKeyPress(wchar_t& Key);
  virtual void OnDropDownSizing() {}
  virtual void HandleMouseWheelDown() {}
  virtual void HandleMouseWheelUp() {}
  virtual void DrawBackGround();
  virtual void PaintEdit();
  virtual Integer GetMinValue() { return 0; }
  virtual void SetEditRect();
  virtual void ResizeControl();
  // The focus control AfterDropDown focuses (none by default).
  void SetFocusControl(TWinControl* Value);
  TWinControl* GetFocusControl() const { return FFocusControl; }

  // -- Opening helpers
  void DropDownButtonClick(TObject* Sender);
  // Opens unless the popup lost the activation within the last 250 ms.
  void MouseButtonDown();
  void OnHeaderAppearanceChanged(TObject* Sender);
  void OnFooterAppearanceChanged(TObject* Sender);

  // -- Painting
  void DrawBorders();
  void DrawControlBorder(HDC DC);
  void DrawButtonBorder();
  bool Is3DBorderControl();
  bool Is3DBorderButton();
  Integer GetMinHeight();

  // -- Label
  // Scales LabelFont to the screen once per window creation.
  void ScaleLabelFont();

  // -- Message handlers
  void WMKeyDown(TWMKey& Message) override;
  void WMChar(TWMChar& Message) override;
  void CMWantSpecialKey(TWMKey& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMSetCursor(TWMSetCursor& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMPaint(TWMPaint& Message) override;
  void WMNCPaint(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMParentFontChanged(TMessage& Message) override;
  void CNCommand(TWMCommand& Message) override;
  void WMCopy(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);

  // -- Typed input internals
  enum class TValueKind { Numeric, Float, String, Hex };
  TValueKind IsType(const UnicodeString& s);
  // Caret and selection end (EM_GETSEL) in the whole text.
  void GetSel(Integer& Start, Integer& End);
  void SetSel(Integer Start, Integer End);
  // The selected part of the value.
  UnicodeString SelectedValue();
  // Backspace in a type-ahead: a selection goes from the value; without
  // one, the last character of Entry goes and the value becomes Entry. The
  // caret ends after the value.
  void EraseTypedBack(UnicodeString& Entry);
  // prefix + value + suffix into the window, raw.
  void SetValueText(const UnicodeString& Value);
  // True when the character is handled (dropped or consumed) here.
  bool DoCharRules(TWMChar& Message);
  void DoFloatChar(TWMChar& Message, wchar_t& Key);
  void ToggleSign();
  bool KeyDownRules(TWMKey& Message);
  void CaretRulesAfterMouse();
  void UpdateLookup() {}

  // Settings.
  TColor FBorderColor = clNone, FFocusBorderColor = clNone;
  bool FDisabledBorder = true;
  UnicodeString FEmptyText;
  bool FEmptyTextFocused = false;
  TFontStyles FEmptyTextStyle;
  TColor FDropDownColor = clWhite, FDropDownColorTo = clNone, FDropDownBorderColor = clBlack;
  Integer FDropDownBorderWidth = 1;
  TGradientDirection FDropDownGradient = gdHorizontal;
  bool FDropDownShadow = true;
  Integer FDropDownWidth = 0, FDropDownHeight = 0;
  bool FDropDownEnabled = true;
  TDropPosition FDropPosition = dpAuto;
  Integer FButtonWidth = 17;
  UnicodeString FButtonHint;
  bool FDropDownSizeable = true;
  bool FEditorEnabled = true;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<THeaderAppearance> FDropDownHeader;
  std::unique_ptr<TFooterAppearance> FDropDownFooter;
  std::unique_ptr<TZuvButtonAppearance> FButtonAppearance;
  TDropDownEditType FEditType = etString;
  SmallInt FPrecision = 0;
  UnicodeString FPrefix, FSuffix;
  SmallInt FLengthLimit = 0;
  bool FSigned = false;
  UnicodeString FValidChars;
  bool FAllowNumericNullValue = false;
  bool FExcelStyleDecimalSeparator = false;
  bool FAutoThousandSeparator = true;
  bool FReturnIsTab = false;
  bool FCanUndo = true;
  bool FDefaultHandling = true;
  bool FFlat = false;
  bool FEtched = false;
  bool FFocusDraw = true;
  bool FForceShadow = false;
  TSelectionColorStyle FSelectionColorStyle = scOffice2007;
  TColor FSelectionColor = clNone, FSelectionColorTo = clNone;
  TWYNStyle FComponentStyle = tsOffice2007Luna;

  // Owned parts and references.
  TDropDownForm* FDropDownForm = nullptr;
  TDropDownEditButton* FButton = nullptr;
  TControl* FControl = nullptr;
  TPoint FControlSize;  // the control's own size while it fills the popup
  bool FFillingPopup = false;  // set while an opening lets the control fill the popup
  TWinControl* FFocusControl = nullptr;
  // The attached label (created with the first caption).
  TAttachedLabel<VuzEzod::TLabelPosition> FLabel;

  // Run-time state.
  bool FDroppedDown = false;
  bool FShowBusy = false;
  UnicodeString FOldText;     // stored by the last SetText
  UnicodeString FOldString;   // read on focus entry
  UnicodeString FOpenText;    // the value when the popup opened; a cancel restores it
  Integer FUserDropWidth = -1, FUserDropHeight = -1;
  bool FMouseInControl = false;
  bool FButtonDown = false;
  bool FBlockChange = false;
  bool FBlockCopy = false;
  bool FModifiedFlag = false;
  bool FIsWinXP = false;
  bool FIsThemed = false;
  TRect FEditRect;

 private:
  friend class TDropDownForm;
  friend class TZivEduzAzodSpeedButton;
  struct TStyleBridge;
  struct TKeyLink;
  struct TKeyPressLink;
  std::unique_ptr<TStyleBridge> FStyleBridge;
  // Chains the hosted control's key events to the drop-down, and takes the
  // chain off again when the control changes or an opening is refused.
  void HookControlKeys();
  void UnhookControlKeys();
  TWinControl* FHookedControl = nullptr;
};

// The directly usable drop-down edit.
class TZivEduzAzod : public TZuvCustomDropDown {
 public:
  explicit TZivEduzAzod(TComponent* AOwner) : TZuvCustomDropDown(AOwner) {}
};
