// The typed edit TVuzEzod: a one-line edit whose content is typed by
// EditType (text, integer, decimal, money, hexadecimal, ranges, case rules,
// character sets), shown between a fixed Prefix and Suffix. It filters what
// is typed and pasted, formats and clamps its value when the focus leaves,
// validates it with error colours, shows links, completes from a lookup list,
// keeps its value and history in an INI file or the registry, carries a
// caption label, takes part in OLE text drag-and-drop and paints flat and
// coloured borders, a prompt for an empty value and an error underline.
//
// The shown (display) text is always Prefix + value + Suffix. The inherited
// text accessors (TControl::GetText, GetTextValue) read the display text;
// this class's GetText/SetText read and write the value.
//
// Bodies by topic: VuzEzod.cpp (value model, life cycle, focus, validation),
// VuzEzodInput.cpp (typing, keys, clipboard), VuzEzodLookup.cpp (lookup list,
// persistence), VuzEzodPaint.cpp (painting, borders), VuzEzodMouse.cpp
// (mouse, links, text drag-and-drop).
#pragma once

#include <memory>

#include "editors/VuzEzodLabel.h"
#include "vcl/StdCtrls.h"

class TCustomIniFile;
class Variant;

enum TVuzEzodType {
  etString,
  etNumeric,
  etFloat,
  etUppercase,
  etMixedCase,
  etLowerCase,
  etPassword,
  etMoney,
  etRange,
  etHex,
  etAlphaNumeric,
  etValidChars,
  etInvalidChars
};
enum TPrecisionDisplay { pdNormal, pdShortest };
enum TPersistenceLocation { plInifile, plRegistry };
enum TValueSeparator { vsBracket, vsSquareBracket, vsLargerSmaller, vsNone };

namespace VuzEzod {

// Number shape of a text (IsType never answers atDate or atTime).
enum TAutoType { atNumeric, atFloat, atString, atDate, atTime, atHex };
enum TEditAlign { eaLeft, eaRight, eaDefault, eaCenter };

using TClipboardEvent = std::function<void(TObject* Sender, const UnicodeString& Value, bool& allow)>;

// Initial DefaultHandling of new edits.
extern bool VUZEZOD_DEFAULTHANDLING;

// The locale's separators, read at every call.
wchar_t ThousandSeparator();
wchar_t DecimalSeparator();
UnicodeString StripThousandSep(const UnicodeString& s);
// Capitalises word by word ("mcdonald" -> "McDonald", "henry iii" -> "Henry III").
UnicodeString ShiftCase(const UnicodeString& s);
bool CheckTerminator(wchar_t c);
// ",", "-" and ";": the separators of a range text.
bool CheckSeparator(wchar_t c);
TAutoType IsType(const UnicodeString& s);
// Integer value of s; on a bad character, the value read up to it.
Integer ValStr(const UnicodeString& s);
// 0-9 for digits, 10-15 for A-F/a-f, 0 for anything else.
Integer CharVal(wchar_t c);
// First 1-based position of su in s (0 when absent), also given in Res.
Integer VarPos(const UnicodeString& su, const UnicodeString& s, Integer& Res);
// Height of "0" on a screen canvas with that pixel density and point size.
Integer FontHeightAtDpi(Integer Dpi, Integer Size);
// 1.0 at 96 pixels per inch, else the ratio of the 9-point "0" heights.
float CalculateDPIScale();
bool IsVista();

}  // namespace VuzEzod

using TClipboardAllowEvent = std::function<void(TObject* Sender, UnicodeString& Value, bool& allow)>;
using TValueValidateEvent = std::function<void(TObject* Sender, const UnicodeString& Value, bool& IsValid)>;
using TURLClickEvent = std::function<void(TObject* Sender, const UnicodeString& URL, bool& Show)>;
using TLookupSelectEvent = std::function<void(TObject* Sender, UnicodeString& Value)>;
using TLookupIndexSelectEvent = std::function<void(TObject* Sender, Integer Index, UnicodeString& Value)>;
using TLookupNeedDataEvent =
    std::function<void(TObject* Sender, const UnicodeString& Value, TStrings* List, Integer& ItemIndex)>;

// A set of integers written as "1-3,7,9-10" (etRange values).
class TRangeList : public TList {
 public:
  Integer GetInteger(Integer Index) const;
  void SetInteger(Integer Index, Integer Value);
  Integer GetItems(Integer Index) const { return GetInteger(Index); }
  // Appends only values not yet in the list.
  void Add(Integer Value);
  void AddMultiple(Integer Value, Integer Count);
  bool InList(Integer Value) const;
  // Writes every item to the debugger output.
  void Show() const;
  // Reads a range text; false when a part did not convert (the parts that
  // did are added all the same).
  bool StrToList(UnicodeString s);
};

// Auto-completion settings of a typed edit.
class TLookupSettings : public TPersistent {
 public:
  TLookupSettings();
  ~TLookupSettings() override;
  void Assign(TPersistent* Source) override;
  void AddPair(const UnicodeString& DisplayText, const UnicodeString& Value);

  TStringList* GetDisplayList() const { return FDisplayList.get(); }
  void SetDisplayList(TStrings* Value);
  TStringList* GetValueList() const { return FValueList.get(); }
  void SetValueList(TStrings* Value);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);

  Integer DisplayCount = 4;
  TColor Color = clWindow;
  bool Enabled = false;
  Integer NumChars = 2;
  bool CaseSensitive = false;
  bool History = false;
  bool Multi = false;
  wchar_t Separator = L';';
  bool AcceptOnTab = false;
  bool ShowValue = false;
  bool SearchValue = false;
  Integer Spacing = 0;
  TValueSeparator ValueSeparator = vsBracket;

  Integer GetNumChars() const { return NumChars; }
  // Values of 0 and below are ignored.
  void SetNumChars(Integer Value) {
    if (Value > 0) NumChars = Value;
  }

 private:
  std::unique_ptr<TStringList> FDisplayList, FValueList;
  std::unique_ptr<TFont> FFont;
};

// Where a typed edit keeps its value and lookup history between runs.
class TPersistence : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  bool Enable = false;
  UnicodeString Key;
  UnicodeString Section;
  TPersistenceLocation Location = plInifile;
};

class TListBoxTab;
class TListHintWindow;

class TVuzEzod : public TCustomEdit {
 public:
  explicit TVuzEzod(TComponent* AOwner);
  ~TVuzEzod() override;

  // ---- Value model -------------------------------------------------------------
  UnicodeString GetText();
  void SetText(const UnicodeString& Value);
  void Clear();
  // Sets the value and makes it the Escape baseline.
  void SetEditText(const UnicodeString& AValue);
  double GetFloat();
  void SetFloat(double Value);
  Integer GetInt();
  void SetInt(Integer Value);
  // etNumeric: an integer, etFloat: a float, any other type: the value text.
  Variant GetValue();
  void SetValue(const Variant& Value);
  bool GetModified();
  void SetModified(bool Value);
  // Regroups the integer part of a money value with thousand separators.
  void AutoSeparators();
  static long double EStrToFloat(const UnicodeString& s);
  static Integer HexToInt(const UnicodeString& s);
  // Writes RangeList as a range text (the list must not be empty).
  void ListToRangeStr(TRangeList* RangeList);
  bool RangeStrToList(TRangeList* RangeList);
  UnicodeString GetVersion() const;
  virtual Integer GetVersionNr() const;
  void SetVersion(const UnicodeString&) {}

  TVuzEzodType GetEditType() const { return FEditType; }
  void SetEditType(TVuzEzodType Value);
  SmallInt GetPrecision() const { return FPrecision; }
  void SetPrecision(SmallInt Value);
  TPrecisionDisplay GetPrecisionDisplay() const { return FPrecisionDisplay; }
  void SetPrecisionDisplay(TPrecisionDisplay Value);
  UnicodeString GetPrefix() const { return FPrefix; }
  void SetPrefix(const UnicodeString& Value);
  UnicodeString GetSuffix() const { return FSuffix; }
  void SetSuffix(const UnicodeString& Value);
  bool GetSigned() const { return FSigned; }
  void SetSigned(bool Value) { FSigned = Value; }
  bool GetAllowNumericNullValue() const { return FAllowNumericNullValue; }
  void SetAllowNumericNullValue(bool Value) { FAllowNumericNullValue = Value; }
  bool GetAutoThousandSeparator() const { return FAutoThousandSeparator; }
  void SetAutoThousandSeparator(bool Value);
  bool GetExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
  void SetExcelStyleDecimalSeparator(bool Value) { FExcelStyleDecimalSeparator = Value; }
  SmallInt GetLengthLimit() const { return FLengthLimit; }
  void SetLengthLimit(SmallInt Value) { FLengthLimit = Value; }
  bool GetTabOnFullLength() const { return FTabOnFullLength; }
  void SetTabOnFullLength(bool Value) { FTabOnFullLength = Value; }
  UnicodeString GetValidChars() const { return FValidChars; }
  void SetValidChars(const UnicodeString& Value) { FValidChars = Value; }
  UnicodeString GetInvalidChars() const { return FInvalidChars; }
  void SetInvalidChars(const UnicodeString& Value) { FInvalidChars = Value; }

  // ---- Input --------------------------------------------------------------------
  // Selects the value (after "://" or "mailto:" of a link with ShowURL).
  void SelectAll();
  void SelectBeforeDecimal();
  void SelectAfterDecimal();
  bool GetEditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
  bool GetDefaultHandling() const { return FDefaultHandling; }
  void SetDefaultHandling(bool Value) { FDefaultHandling = Value; }
  bool GetReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
  bool GetCanUndo() const { return FCanUndo; }
  void SetCanUndo(bool Value);

  // ---- Ranges, validation and looks ------------------------------------------
  Integer GetMinValue() const { return FMinValue; }
  void SetMinValue(Integer Value) { FMinValue = Value; }
  Integer GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer Value) { FMaxValue = Value; }
  double GetMinFloatValue() const { return FMinFloatValue; }
  void SetMinFloatValue(double Value) { FMinFloatValue = Value; }
  double GetMaxFloatValue() const { return FMaxFloatValue; }
  void SetMaxFloatValue(double Value) { FMaxFloatValue = Value; }
  VuzEzod::TEditAlign GetEditAlign() const { return FEditAlign; }
  void SetEditAlign(VuzEzod::TEditAlign Value);
  VuzEzod::TEditAlign GetFocusAlign() const { return FFocusAlign; }
  void SetFocusAlign(VuzEzod::TEditAlign Value) { FFocusAlign = Value; }
  TColor GetFocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor Value) { FFocusColor = Value; }
  TColor GetFocusFontColor() const { return FFocusFontColor; }
  void SetFocusFontColor(TColor Value) { FFocusFontColor = Value; }
  Integer GetFocusWidthInc() const { return FFocusWidthInc; }
  void SetFocusWidthInc(Integer Value) { FFocusWidthInc = Value; }
  bool GetFocusLabel() const { return FFocusLabel; }
  void SetFocusLabel(bool Value);
  TColor GetErrorColor() const { return FErrorColor; }
  void SetErrorColor(TColor Value) { FErrorColor = Value; }
  TColor GetErrorFontColor() const { return FErrorFontColor; }
  void SetErrorFontColor(TColor Value) { FErrorFontColor = Value; }
  bool GetShowError() const { return FShowError; }
  void SetShowError(bool Value) { FShowError = Value; }
  bool GetError() const { return FError; }
  void SetError(bool Value);
  TColor GetModifiedColor() const { return FModifiedColor; }
  void SetModifiedColor(TColor Value) { FModifiedColor = Value; }
  bool GetShowModified() const { return FShowModified; }
  void SetShowModified(bool Value) { FShowModified = Value; }
  bool GetShowURL() const { return FShowURL; }
  void SetShowURL(bool Value) { FShowURL = Value; }
  TColor GetURLColor() const { return FURLColor; }
  void SetURLColor(TColor Value) { FURLColor = Value; }
  bool GetAutoFocus() const { return FAutoFocus; }
  void SetAutoFocus(bool Value) { FAutoFocus = Value; }
  bool GetHintShowLargeText() const { return FHintShowLargeText; }
  void SetHintShowLargeText(bool Value) { FHintShowLargeText = Value; }
  TColor GetColorEx() const { return GetColor(); }
  void SetColorEx(TColor Value);
  Integer GetHeightEx() const { return GetHeight(); }
  void SetHeightEx(Integer Value);
  // A link is shown (underlined in URLColor).
  bool GetIsURL() const { return FIsUrl; }
  virtual bool DoValidate(const UnicodeString& Value);
  virtual void ValidateEvent(const UnicodeString& Value, bool& IsValid);
  virtual bool TestURL();
  void ApplyURL(bool Set);
  Integer GetTextSize();

  // ---- Painting -----------------------------------------------------------------
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool Value);
  TColor GetFlatLineColor() const { return FFlatLineColor; }
  void SetFlatLineColor(TColor Value);
  bool GetFlatParentColor() const { return FFlatParentColor; }
  void SetFlatParentColor(bool Value);
  bool GetSoftBorder() const { return FSoftBorder; }
  void SetSoftBorder(bool Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetBorder3D() const { return FBorder3D; }
  void SetBorder3D(bool Value);
  bool GetFocusBorder() const { return FFocusBorder; }
  void SetFocusBorder(bool Value);
  TColor GetFocusBorderColor() const { return FFocusBorderColor; }
  void SetFocusBorderColor(TColor Value) { FFocusBorderColor = Value; }
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor GetDisabledColor() const { return FDisabledColor; }
  void SetDisabledColor(TColor Value);
  TColor GetDisabledTextColor() const { return FDisabledTextColor; }
  void SetDisabledTextColor(TColor Value);
  bool GetDisabledBorder() const { return FDisabledBorder; }
  void SetDisabledBorder(bool Value);
  UnicodeString GetEmptyText() const { return FEmptyText; }
  void SetEmptyText(const UnicodeString& Value);
  bool GetEmptyTextFocused() const { return FEmptyTextFocused; }
  void SetEmptyTextFocused(bool Value) { FEmptyTextFocused = Value; }
  TFontStyles GetEmptyTextStyle() const { return FEmptyTextStyle; }
  void SetEmptyTextStyle(TFontStyles Value);
  Integer GetErrorMarkerPos() const { return FErrorMarkerPos; }
  void SetErrorMarkerPos(Integer Value);
  Integer GetErrorMarkerLen() const { return FErrorMarkerLen; }
  void SetErrorMarkerLen(Integer Value);
  Integer GetIndentL() const { return FIndentL; }
  void SetIndentL(Integer Value);
  Integer GetIndentR() const { return FIndentR; }
  void SetIndentR(Integer Value);
  // Sets the formatting rectangle (flat: clear of the flat borders).
  void SetFlatRect(bool Value);
  void DrawErrorLines(TCanvas* Canvas, Integer ErrPos, Integer ErrLen);
  void DrawBorder();
  void DrawControlBorder(HDC DC);
  bool Is3DBorderButton();

  // ---- Label --------------------------------------------------------------------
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
  // The label, nullptr until LabelCaption is first set.
  TVuzEzodLabel* GetEditLabel() const { return FLabel.GetLabel(); }
  void UpdateLabel() { FLabel.Update(); }

  // ---- Lookup and persistence ---------------------------------------------------
  TLookupSettings* GetLookup() const { return FLookup.get(); }
  void SetLookup(TLookupSettings* Value) { FLookup->Assign(Value); }
  TPersistence* GetPersistence() const { return FPersistence.get(); }
  void SetPersistence(TPersistence* Value) { FPersistence->Assign(Value); }
  bool GetFullTextSearch() const { return FFullTextSearch; }
  void SetFullTextSearch(bool Value) { FFullTextSearch = Value; }
  bool GetLookupVisible() const;
  // The popup list (nullptr at design time).
  TListBoxTab* GetLookupList() const { return FListControl; }
  TListHintWindow* GetLookupWindow() const { return FListWindow; }
  void UpdateLookup();
  void DoneLookup();
  void CloseLookup();
  virtual void DoLookupNeedData(const UnicodeString& Value, TStrings* List, Integer& ItemIndex);
  virtual void LoadPersist();
  virtual void SavePersist();

  // ---- Drag-and-drop and mouse -------------------------------------------------
  bool GetOleDropSource() const { return FOleDropSource; }
  void SetOleDropSource(bool Value) { FOleDropSource = Value; }
  bool GetOleDropTarget() const { return FOleDropTarget; }
  void SetOleDropTarget(bool Value);
  // The window is registered as an OLE drop target.
  bool GetOleDropTargetAssigned() const { return FOleDropTargetAssigned; }
  Integer CharFromPos(const TPoint& pt);
  TPoint PosFromChar(Integer Index);
  void InvalidateCaret(const TPoint& pt);
  void EraseCaret();
  void DrawCaretByCursor();
  void SetCaretByCursor();
  // The drop caret's client position; (-1, -1) when none.
  TPoint GetDropCaretPos() const { return FCaretPos; }

  // ---- Overrides ----------------------------------------------------------------
  void Loaded() override;
  void SetEnabled(bool Value) override;
  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Change() override;
  void ChangeScale(Integer M, Integer D) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

  void WMChar(TWMChar& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMKeyUp(TWMKey& Message) override;
  void WMSysKeyDown(TWMKey& Message) override;
  void CMWantSpecialKey(TWMKey& Message) override;
  void WMPaste(TMessage& Message) override;
  void WMCopy(TMessage& Message) override;
  void WMCut(TMessage& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMDestroy(TWMDestroy& Message) override;
  void WMPaint(TWMPaint& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  void WMNCPaint(TMessage& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void CNCommand(TWMCommand& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMParentFontChanged(TMessage& Message) override;
  void CMHintShow(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMCancelMode(TMessage& Message) override;
  virtual void CNCtlColorEdit(TMessage& Message);

  // Events.
  TValueValidateEvent OnValueValidate;
  VuzEzod::TClipboardEvent OnClipboardCopy;
  VuzEzod::TClipboardEvent OnClipboardCut;
  VuzEzod::TClipboardEvent OnClipboardPaste;
  TClipboardAllowEvent OnClipboardCanPaste;
  TNotifyEvent OnAfterClipboardCopy;
  TNotifyEvent OnAfterClipboardCut;
  TNotifyEvent OnAfterClipboardPaste;
  TLookupSelectEvent OnLookupSelect;
  TLookupIndexSelectEvent OnLookupIndexSelect;
  TLookupNeedDataEvent OnLookupNeedData;
  TNotifyEvent OnLabelClick;
  TNotifyEvent OnLabelDblClick;
  TURLClickEvent OnURLClick;

 protected:
  void Init();
  void ApplyErrorColor();
  void PaintEdit();
  void ListKeyPress(TObject* Sender, wchar_t& Key);
  void ListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // Caret position (SelStart) of the start and end of the value.
  Integer ValueStart() const { return Integer(FPrefix.size()); }
  Integer ValueEnd() { return Integer(FPrefix.size() + GetText().size()); }
  // Rewrites the display as Prefix + Value + Suffix without touching Modified.
  void SetDisplay(const UnicodeString& Value);
  // Integer part length + 1 of s (1-based decimal separator position).
  Integer FixedLength(const UnicodeString& s);
  Integer DecimalPos();
  bool AllowMin(wchar_t c) const;
  bool ScanPrecision(const UnicodeString& s, Integer Caret);
  bool ScanDistance(const UnicodeString& s, Integer Caret);
  // Toggles the sign of a numeric value at the caret (typed minus).
  void ToggleSign();
  // The width one larger and back: the platform re-lays its text out.
  void NudgeWidth(Integer Delta);
  // Reads the selected part of the value.
  UnicodeString SelectedValuePart();
  TCustomIniFile* CreatePersistFile();
  bool FocusedNow();
  bool IsNumericType() const { return FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney; }

  // Value model.
  TVuzEzodType FEditType = etString;
  SmallInt FPrecision = 0;
  TPrecisionDisplay FPrecisionDisplay = pdNormal;
  UnicodeString FPrefix, FSuffix;
  bool FSigned = false;
  bool FAllowNumericNullValue = false;
  bool FAutoThousandSeparator = true;
  bool FExcelStyleDecimalSeparator = false;
  SmallInt FLengthLimit = 0;
  bool FTabOnFullLength = false;
  UnicodeString FValidChars, FInvalidChars;
  bool FIsModified = false;

  // Input.
  bool FEditorEnabled = true;
  bool FDefaultHandling;
  bool FReturnIsTab = false;
  bool FCanUndo = true;
  bool FBlockChange = false;
  bool FGotReturn = false;
  bool FBlockDefaultHandling = false;
  bool FBlockCopy = false;
  UnicodeString FOldString;

  // Ranges, validation, focus and looks.
  Integer FMinValue = 0, FMaxValue = 0;
  double FMinFloatValue = 0, FMaxFloatValue = 0;
  VuzEzod::TEditAlign FEditAlign = VuzEzod::eaLeft;
  VuzEzod::TEditAlign FFocusAlign = VuzEzod::eaDefault;
  VuzEzod::TEditAlign FOldEditAlign = VuzEzod::eaLeft;
  TColor FFocusColor = clNone;
  TColor FFocusFontColor = clWindowText;
  Integer FFocusWidthInc = 0;
  bool FFocusLabel = false;
  TColor FErrorColor = clRed;
  TColor FErrorFontColor = clWhite;
  bool FShowError = false;
  bool FError = false;
  TColor FModifiedColor = clHighlight;
  bool FShowModified = false;
  bool FShowURL = false;
  TColor FURLColor = clBlue;
  bool FIsUrl = false;
  bool FAutoFocus = false;
  bool FHintShowLargeText = false;
  TColor FNormalColor = clWindow;
  TColor FFontColor = clWindowText;
  TBorderStyle FOldBorder = bsSingle;
  bool FAlignChanging = false;
  Integer FLoadedHeight = 0;
  bool FIsWinXP = false;
  bool FIsThemed = false;
  bool FDesignTime = false;
  bool FIsValidating = false;
  Integer FFocusWidthApplied = 0;

  // Painting.
  bool FFlat = false;
  TColor FFlatLineColor = clBlack;
  bool FFlatParentColor = true;
  bool FSoftBorder = false;
  bool FTransparent = false;
  bool FBorder3D = false;
  bool FFocusBorder = false;
  TColor FFocusBorderColor = clNone;
  TColor FBorderColor = clNone;
  TColor FDisabledColor = clSilver;
  TColor FDisabledTextColor = clNone;
  bool FDisabledBorder = true;
  UnicodeString FEmptyText;
  bool FEmptyTextFocused = false;
  TFontStyles FEmptyTextStyle;
  Integer FErrorMarkerPos = 0, FErrorMarkerLen = 0;
  Integer FIndentL = 0, FIndentR = 0;

  // Label.
  TAttachedLabel<VuzEzod::TLabelPosition> FLabel;

  // Lookup and persistence.
  std::unique_ptr<TLookupSettings> FLookup;
  std::unique_ptr<TPersistence> FPersistence;
  bool FFullTextSearch = false;
  TListHintWindow* FListWindow = nullptr;
  TListBoxTab* FListControl = nullptr;

  // Drag-and-drop and mouse.
  bool FOleDropSource = false;
  bool FOleDropTarget = false;
  bool FOleDropTargetAssigned = false;
  TPoint FCaretPos{-1, -1};
  bool FButtonDown = false;
  bool FIsDragSource = false;
  friend class TEditDropTarget;
};

// The lookup popup: a topmost window without activation that holds the list.
class TListHintWindow : public THintWindow {
 public:
  explicit TListHintWindow(TComponent* AOwner);
  void CreateParams(TCreateParams& Params) override;
  void Dispatch(TMessage& Message) override;
  TListBoxTab* FListControl = nullptr;
};

// The lookup list; with FHandleTab it takes the Tab key (accepts on Tab).
class TListBoxTab : public TListBox {
 public:
  explicit TListBoxTab(TComponent* AOwner) : TListBox(AOwner) {}
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  bool FHandleTab = false;
};
