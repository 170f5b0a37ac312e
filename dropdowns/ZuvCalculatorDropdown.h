// The calculator drop-down: a number edit whose popup holds a calculator
// keypad. The edit itself is the calculator's display; keypad clicks and the
// calculator's keys change it at once. Arithmetic is immediate-execution: an
// operator first applies the pending operation to the running value and then
// becomes the pending one.
//
// TCustomButtonPanel is the keypad: a custom-drawn collection of glossy
// buttons that reports clicks as button indexes. It knows nothing of
// arithmetic; each button's Tag is the calculator's function code.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "dropdowns/ZuvItemSelector.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TCustomButtonPanel;

// ---- Keypad buttons ------------------------------------------------------------------

class TCalcButtonItem : public TCollectionItem {
 public:
  explicit TCalcButtonItem(TCollection* Collection);
  ~TCalcButtonItem() override;
  void Assign(TPersistent* Source) override;

  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value) {
    if (FCaption != Value) FCaption = Value;
  }
  TColor GetCaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor Value) {
    if (FCaptionColor != Value) FCaptionColor = Value;
  }
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  TPicture* GetImage() const { return FImage.get(); }
  void SetImage(TPicture* Value) { FImage->Assign(Value); }
  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  UnicodeString GetName() const { return FName; }
  void SetName(const UnicodeString& Value) { FName = Value; }
  bool GetSpecial() const { return FSpecial; }
  void SetSpecial(bool Value) { FSpecial = Value; }

  // The button's place in panel coordinates, set by the layout.
  TRect GetRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
  void SetRect(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
  }
  Integer GetLeft() const { return FLeft; }
  Integer GetTop() const { return FTop; }
  Integer GetWidth() const { return FWidth; }
  Integer GetHeight() const { return FHeight; }

 private:
  UnicodeString FCaption;
  Integer FImageIndex = -1;
  bool FEnabled = true;
  std::unique_ptr<TPicture> FImage;
  Integer FTag = 0;
  Integer FHeight = 0, FLeft = 0, FWidth = 0, FTop = 0;
  UnicodeString FName;
  TColor FCaptionColor = clWhite;
  bool FSpecial = false;
};

class TCalcButtonItems : public TCollection {
 public:
  explicit TCalcButtonItems(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FOwner; }
  TCalcButtonItem* Add() { return static_cast<TCalcButtonItem*>(TCollection::Add()); }
  TCalcButtonItem* Insert(Integer Index) { return static_cast<TCalcButtonItem*>(TCollection::Insert(Index)); }
  TCalcButtonItem* GetItems(Integer Index) const { return static_cast<TCalcButtonItem*>(GetItem(Index)); }

 private:
  TPersistent* FOwner;
};

// The look of the keypad's buttons.
class TButtonAppearance : public TPersistent {
 public:
  TButtonAppearance();
  ~TButtonAppearance() override;
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

#define CALC_BUTTON_COLOR(Name)                    \
  TColor Get##Name() const { return F##Name; }     \
  void Set##Name(TColor Value) { Store(F##Name, Value); }
  CALC_BUTTON_COLOR(BorderColor)
  CALC_BUTTON_COLOR(BorderColorHot)
  CALC_BUTTON_COLOR(BorderColorDown)
  CALC_BUTTON_COLOR(BorderColorChecked)
  CALC_BUTTON_COLOR(Color)
  CALC_BUTTON_COLOR(ColorTo)
  CALC_BUTTON_COLOR(ColorDown)
  CALC_BUTTON_COLOR(ColorDownTo)
  CALC_BUTTON_COLOR(ColorHot)
  CALC_BUTTON_COLOR(ColorHotTo)
  CALC_BUTTON_COLOR(ColorCheckedTo)
  CALC_BUTTON_COLOR(ColorDisabled)
  CALC_BUTTON_COLOR(ColorDisabledTo)
  CALC_BUTTON_COLOR(ColorChecked)
  CALC_BUTTON_COLOR(TextColor)
  CALC_BUTTON_COLOR(SpecialTextColor)
#undef CALC_BUTTON_COLOR
  // The shine and the glow colours are plain values: no OnChange.
  TColor GetShineColor() const { return FShineColor; }
  void SetShineColor(TColor Value) { FShineColor = Value; }
  TColor GetGlowColorHot() const { return FGlowColorHot; }
  void SetGlowColorHot(TColor Value) { FGlowColorHot = Value; }
  TColor GetGlowColorDown() const { return FGlowColorDown; }
  void SetGlowColorDown(TColor Value) { FGlowColorDown = Value; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  void Store(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
  }
  TColor FBorderColor = clBlack, FBorderColorHot = clBlack, FBorderColorDown = clBlack;
  TColor FBorderColorChecked = clBlue;
  TColor FColor = 0x9A915F, FColorTo = 0xB0A170;
  TColor FColorDown = 0x4B2F08, FColorDownTo = 0xADB514;
  TColor FColorHot = 0x9F6F1C, FColorHotTo = 0xD5C244;
  TColor FColorCheckedTo, FColorDisabled, FColorDisabledTo, FColorChecked;
  std::unique_ptr<TFont> FFont;
  TColor FShineColor = clWhite;
  TColor FGlowColorHot = 0xD5C244, FGlowColorDown = 0xD5C244;
  TColor FTextColor = clBlack, FSpecialTextColor = clMaroon;
};

enum TButtonPanelType { plCalculator, plCustom };
using TCalculatorButtonClickEvent = std::function<void(TObject* Sender, Integer Index)>;

class TCustomButtonPanel : public TCustomControl {
 public:
  explicit TCustomButtonPanel(TComponent* AOwner);
  ~TCustomButtonPanel() override;

  TCalcButtonItems* GetButtons() const { return FButtons.get(); }
  void SetButtons(TCalcButtonItems* Value) { FButtons->Assign(Value); }
  TButtonAppearance* GetButtonAppearance() const { return FButtonAppearance.get(); }
  void SetButtonAppearance(TButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
  TItemLayout GetButtonLayout() const { return FButtonLayout; }
  void SetButtonLayout(TItemLayout Value) { FButtonLayout = Value; }
  TButtonPanelType GetButtonPanelType() const { return FButtonPanelType; }
  void SetButtonPanelType(TButtonPanelType Value);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TSelectionColorStyle GetItemColorStyle() const { return FItemColorStyle; }
  void SetItemColorStyle(TSelectionColorStyle Value) { FItemColorStyle = Value; }
  TCustomEdit* GetEdit() const { return FEdit; }
  void SetEdit(TCustomEdit* Value);
  // The drop-down that hosts the panel; none when it stands alone.
  TZuvCustomDropDown* GetZivEduzAzod() const { return FZivEduzAzod; }
  void SetZivEduzAzod(TZuvCustomDropDown* Value);

  Integer GetButtonHot() const { return FButtonHot; }
  void SetButtonHot(Integer Value);
  Integer GetButtonDown() const { return FButtonDown; }
  void SetButtonDown(Integer Value);
  TRect GetButtonRect(Integer Index);
  Integer ButtonAtPos(Integer X, Integer Y);
  void DrawButtons(TCanvas* aCanvas, bool DrawHot);

  virtual void DrawButton(Integer Index, TCanvas* aCanvas);
  virtual TRect GetInnerRect();
  virtual TSize GetMaxButtonSize();
  virtual void ClearButtons();
  virtual void ReInitialize();
  virtual void Initialize();
  virtual void ArrangeButtons();
  virtual void InvalidateButton(Integer Index);
  virtual void ButtonClick(Integer Index);

  // The glossy face of one button: gradient, shine, frames and, unless
  // GlowClr is clNone, a soft glow around it.
  static void DrawButtonBackground(TCanvas* Canvas, const TRect& R, TColor BrClr, TColor BrInClr, TColor Clr,
                                   TColor ClrTo, TColor GlowClr, TColor ShineClr);

  TCalculatorButtonClickEvent OnButtonClick;

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMSize(TWMSize& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 protected:
  // The size of the button's own picture or of its image-list image.
  TSize PictureSize(TCalcButtonItem* Item);
  void AppearanceChanged(TObject* Sender);

 private:
  std::unique_ptr<TCalcButtonItems> FButtons;
  TItemLayout FButtonLayout = ilCaptionRight;
  TSelectionColorStyle FItemColorStyle = scOffice2007;
  Integer FButtonHot = -1;
  Integer FOffSetX = 8, FOffSetY = 8;
  Integer FButtonOffSetX = 4, FButtonOffSetY = 4;
  TCustomImageList* FImages = nullptr;
  Integer FCaptionGap = 0;
  TCustomEdit* FEdit = nullptr;
  TButtonPanelType FButtonPanelType = plCalculator;
  std::unique_ptr<TButtonAppearance> FButtonAppearance;
  Integer FButtonDown = -1;
  TZuvCustomDropDown* FZivEduzAzod = nullptr;
  bool FIsWinXP = false;
};

// ---- The calculator drop-down -----------------------------------------------------------

class TZuvCalculatorDropdown : public TZuvCustomDropDown {
 public:
  explicit TZuvCalculatorDropdown(TComponent* AOwner);
  ~TZuvCalculatorDropdown() override;

  TButtonAppearance* GetCalcButtonAppearance() const { return FCalcButtonAppearance.get(); }
  void SetCalcButtonAppearance(TButtonAppearance* Value) { FCalcButtonAppearance->Assign(Value); }
  bool GetShowThousandSeparator() const { return FShowThousandSeparator; }
  void SetShowThousandSeparator(bool Value);
  // The display read as a number (0 when it is not one).
  double GetValue();
  void SetValue(double Value);
  // Finishes a pending calculation, as "=" does.
  void CalcResult() { DoEq(); }
  TCustomButtonPanel* GetButtonPanel() const { return FZuvButtonPanel; }
  double GetMemory() const { return FMVal; }

  void SetComponentStyle(TWYNStyle AStyle) override;
  void KeyPress(wchar_t& Key) override;

 protected:
  // Called before every keypad click and every key in the open popup.
  virtual void CalcChange() {}
  void DeclareProperties(TPropertyList& P) override;

  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void DoHideDropDown(bool Cancel) override;
  void OnHideDropDown() override;
  void OnDropDownFormKeyPress(wchar_t& Key) override;
  void OnDropDownFormKeyDown(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyPress(wchar_t& Key) override;
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMChar(TWMChar& Message) override;

  void OnZuvButtonClick(TObject* Sender, Integer Index);
  void DoCalc();
  void DoPlus();
  void DoMin();
  void DoMul();
  void DoDiv();
  void DoEq();
  void DoPerc();

 private:
  // The calculator's reading of the edit typed as characters; false when the
  // key is consumed here.
  bool CalcKeyPress(wchar_t& Key);
  void HandleKeyPress(wchar_t Key);
  void HandleKeyDown(Word Key);
  // The display (the edit's value) and its reading as a number: a display
  // that is no number (empty, "Error") counts as 0.
  UnicodeString Display() { return GetText(); }
  double DisplayValue();
  void DigitEntry(Integer Digit);
  void ClearAll();
  // The display with its last significant character removed.
  void BackSpace();
  void ApplyButtonStyle();

  TCustomButtonPanel* FZuvButtonPanel = nullptr;
  Integer FDecim = 0;
  bool FNewval = false;
  double FPrevval = 0;
  Integer FPrevop = -1;
  bool FCalcClosed = true;
  std::unique_ptr<TButtonAppearance> FCalcButtonAppearance;
  double FMVal = 0;
  bool FShowThousandSeparator = false;
  // The calculation when the popup opened; a cancel brings it back.
  struct TCalcState {
    Integer Decim = 0;
    bool Newval = false;
    double Prevval = 0;
    Integer Prevop = -1;
  } FOpenState;
  bool FTypedByEdit = false;
};
