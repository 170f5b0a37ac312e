// The colour picker drop-down: a non-typable edit holding one colour, shown
// as a colour box and the colour's text. Its popup offers one of four views:
// a list of named colours (the item selector), the palette, the colour cube
// or the spectrum.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "dropdowns/ZuvColorSelector.h"
#include "dropdowns/ZuvItemSelector.h"
#include "dropdowns/ZuvPickerKeys.h"
#include "vcl/Classes.h"

class TTimer;

enum TColorSelectionStyle { csList, csDiscrete, csColorCube, csSpectrum };
enum TColorValueText { cvtNone, cvtHex, cvtWebName, cvtRGB, cvtHTML };
VCL_ENUM_INFO(TColorSelectionStyle, L"csList", L"csDiscrete", L"csColorCube", L"csSpectrum")
VCL_ENUM_INFO(TColorValueText, L"cvtNone", L"cvtHex", L"cvtWebName", L"cvtRGB", L"cvtHTML")

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

class TColorItem : public TCollectionItem {
 public:
  explicit TColorItem(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& Value) { FHint = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  void ItemChanged();
  UnicodeString FCaption;
  TColor FColor = clNone;
  UnicodeString FHint;
  bool FEnabled = true;
};

class TColorItems : public TCollection {
 public:
  explicit TColorItems(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FOwner; }
  TColorItem* Add() { return static_cast<TColorItem*>(TCollection::Add()); }
  TColorItem* Insert(Integer Index) { return static_cast<TColorItem*>(TCollection::Insert(Index)); }
  TColorItem* GetItems(Integer Index) const { return static_cast<TColorItem*>(GetItem(Index)); }
  void SetItems(Integer Index, TColorItem* Value) { SetItem(Index, Value); }
  void Change() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
};

// The web colour name of a colour (system colours resolved); the "#RRGGBB"
// form for a colour without a name.
UnicodeString ColorToWebColorName(TColor Color);

class TZuvColorPickerDropDown : public TZuvCustomDropDown {
 public:
  explicit TZuvColorPickerDropDown(TComponent* AOwner);
  ~TZuvColorPickerDropDown() override;

  TColorItems* GetColors() const { return FColors.get(); }
  void SetColors(TColorItems* Value) { FColors->Assign(Value); }
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  TColor GetSelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  UnicodeString GetSelectedColorTextValue() { return GetSelectedColorText(); }
  TColorSelectionStyle GetColorSelectionStyle() const { return FColorSelectionStyle; }
  void SetColorSelectionStyle(TColorSelectionStyle Value);
  TColorValueText GetColorValueText() const { return FColorValueText; }
  void SetColorValueText(TColorValueText Value) { FColorValueText = Value; }
  bool GetShowText() const { return FShowText; }
  void SetShowText(bool Value);
  Integer GetColorBoxWidth() const { return FColorBoxWidth; }
  void SetColorBoxWidth(Integer Value);
  Integer GetColorBoxHeight() const { return FColorBoxHeight; }
  void SetColorBoxHeight(Integer Value);
  TColor GetColorBoxBorderColor() const { return FColorBoxBorderColor; }
  void SetColorBoxBorderColor(TColor Value);
  Integer GetColumns() const { return FColumns; }
  void SetColumns(Integer Value) { FColumns = Value; }
  TItemLayout GetLayout() const { return FLayout; }
  void SetLayout(TItemLayout Value) { FLayout = Value; }
  TItemAppearance* GetItemAppearance() const { return FItemAppearance.get(); }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  TZuvColorCubePanel* GetCubePanel() const { return FCubePanel; }
  TZuvColorSpectrumPanel* GetSpectrumPanel() const { return FSpectrumPanel; }
  TCustomColorSelector* GetColorSelector() const { return FColorSelector; }
  TZuvCustomItemSelector* GetItemSelector() const { return FItemSelector; }
  TTimer* GetKeyTimer() const { return FKeyTimer; }

  void AddDefaultColors();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void AssignedItemsToItemSelector();
  void SetSelectorProperties();
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();

  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedColor;
  ZuvItemSelector::TDrawItemEvent OnDrawColor;

  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TWYNStyle AStyle) override;
  void Loaded() override;
  void CreateWnd() override;

 protected:
  void DeclareProperties(TPropertyList& P) override;
  // Nothing to type: the colour is the value.
  bool IsTextStored() override { return false; }
  virtual void CreateItemListPanel();
  virtual void CreateColorCubePanel();
  virtual void CreateSpectrumPanel();
  virtual void CreateColorSelectorPanel();
  virtual UnicodeString GetSelectedColorText();

  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void SetCenterControl() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void OnDestroyDropDownForm() override;
  void HandleMouseWheelDown() override;
  void HandleMouseWheelUp() override;
  void DrawBackGround() override;
  void WMKeyDown(TWMKey& Message) override;
  void WMPaint(TWMPaint& Message) override;

  void OnSelectorItemSelect(TObject* Sender);
  void ColorSelectorOnItemSelect(TObject* Sender);
  void CubePanelOnSelect(TObject* Sender);
  void SpectrumPanelOnSelect(TObject* Sender);
  void DrawSelectedItem();

 private:
  // The steps of an opening for the current view.
  void PrepareView(bool Switching);
  // Sizes the popup to the current view.
  void SizeForView();
  void Repaint_();
  // One wheel step down or up in the list or the palette.
  void WheelStep(bool Down);
  // Creates a view once and makes it the popup's control.
  template <class T>
  T* PlaceView(T*& View);
  // Runs f with the internal-call flag set, so a selection keeps the popup open.
  template <class F>
  void Internal(F f);
  // The list view's keys and wheel, as the selector pickers share them.
  TSelectorPicker SelectorPicker();

  Integer FUpdateCount = 0;
  TZuvCustomItemSelector* FItemSelector = nullptr;
  TZuvColorCubePanel* FCubePanel = nullptr;
  TZuvColorSpectrumPanel* FSpectrumPanel = nullptr;
  TCustomColorSelector* FColorSelector = nullptr;
  Integer FColumns = 1;
  TItemLayout FLayout = ilCaptionRight;
  std::unique_ptr<TColorItems> FColors;
  Integer FItemIndex = -1;
  Integer FColorBoxWidth = 14, FColorBoxHeight = 14;
  TColorSelectionStyle FColorSelectionStyle = csList;
  TColor FSelectedColor = clNone;
  bool FShowText = true;
  std::unique_ptr<TItemAppearance> FItemAppearance;
  bool FInternalCall = false;
  TTimer* FKeyTimer = nullptr;
  UnicodeString FSearch;
  Integer FOldItemIndex = -1;
  TColor FOldSelectedColor = clNone;
  bool FDesignTime = false;
  TColorValueText FColorValueText = cvtNone;
  TColor FColorBoxBorderColor = clBlack;
};
