// Settings of a drop-down popup's header bar, footer bar and of the push
// buttons on them. Values only: the bars that paint them are in
// ZivEduzAzodBars.h. A drop-down owns one of each; the grid's control look
// owns a header and a footer and copies them into its drop-down editors.
#pragma once

#include <memory>

#include "dropdowns/ZivEduzAzodHelpers.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"

// The side of a bar on which its buttons are lined up.
enum TButtonAlignment { baLeft, baRight };
VCL_ENUM_INFO(TButtonAlignment, L"baLeft", L"baRight")

// ---- Button descriptions ------------------------------------------------------

// One button of the header. Caption, Enabled and Width report a change to the
// collection; ImageIndex and Height are stored silently.
class THeaderButton : public TCollectionItem {
 public:
  explicit THeaderButton(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;

  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // 0 or less: the button takes its measured size.
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value);
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }

 protected:
  void DeclareProperties(TPropertyList& P) override;
  // Fires the collection's OnChange.
  void PropChanged();

  UnicodeString FCaption;
  Integer FImageIndex = -1;
  bool FEnabled = true;
  Integer FWidth = 0;
  Integer FHeight = 0;
};

// A footer button also closes the popup with its modal result.
class TFooterButton : public THeaderButton {
 public:
  explicit TFooterButton(TCollection* Collection) : THeaderButton(Collection) {}
  void Assign(TPersistent* Source) override;
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  TModalResult FModalResult = mrNone;
};

// The buttons of a bar. Adding, inserting, deleting or clearing fires
// nothing; only the items' notifying setters fire OnChange.
class TDropDownButtons : public TCollection {
 public:
  TDropDownButtons(TPersistent* AOwner, TCollectionItemClass ItemClass)
      : TCollection(std::move(ItemClass)), FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }
  void Change() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
};

class THeaderButtons : public TDropDownButtons {
 public:
  explicit THeaderButtons(TPersistent* AOwner);
  THeaderButton* Add() { return static_cast<THeaderButton*>(TCollection::Add()); }
  THeaderButton* Insert(Integer Index) { return static_cast<THeaderButton*>(TCollection::Insert(Index)); }
  THeaderButton* GetItems(Integer Index) const { return static_cast<THeaderButton*>(GetItem(Index)); }
  void SetItems(Integer Index, THeaderButton* Value) { SetItem(Index, Value); }
};

class TFooterButtons : public TDropDownButtons {
 public:
  explicit TFooterButtons(TPersistent* AOwner);
  TFooterButton* Add() { return static_cast<TFooterButton*>(TCollection::Add()); }
  TFooterButton* Insert(Integer Index) { return static_cast<TFooterButton*>(TCollection::Insert(Index)); }
  TFooterButton* GetItems(Integer Index) const { return static_cast<TFooterButton*>(GetItem(Index)); }
  void SetItems(Integer Index, TFooterButton* Value) { SetItem(Index, Value); }
};

// ---- Header and footer settings ------------------------------------------------

// What header and footer share. Only Visible (and the footer's Caption)
// notify through OnChange; every other value is stored silently and shows at
// the popup's next opening.
class TBarAppearance : public TPersistent {
 public:
  TPersistent* GetOwner() const override { return FOwner; }

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // clNone: a plain Color fill.
  TColor GetColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { FColorTo = Value; }
  // Mini-HTML. The header stores it silently; the footer notifies.
  UnicodeString GetCaption() const { return FCaption; }
  virtual void SetCaption(const UnicodeString& Value) { FCaption = Value; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TGradientDirection GetGradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }
  // clNone draws no border; a width of 0 or less neither.
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }
  Integer GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer Value) { FBorderWidth = Value; }
  // Index into the drop-down's Images; -1 none.
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  TButtonAlignment GetButtonAlignment() const { return FButtonAlignment; }
  void SetButtonAlignment(TButtonAlignment Value) { FButtonAlignment = Value; }
  TDropDownButtons* GetBarButtons() const { return FButtons.get(); }

  // Copies only the look (colours, border colour, font, direction), silently.
  void AssignColors(TPersistent* Source);
  void Changed() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;
  TNotifyEvent OnButtonsChanged;

 protected:
  TBarAppearance(TPersistent* AOwner, TDropDownButtons* Buttons);
  void DeclareProperties(TPropertyList& P) override;
  // What Assign copies for both bars.
  void AssignBar(TBarAppearance* src);
  void ButtonsChanged(TObject*) {
    if (OnButtonsChanged) OnButtonsChanged(this);
  }

  TPersistent* FOwner;
  TColor FColor = clSilver;
  TColor FColorTo = clWhite;
  UnicodeString FCaption;
  std::unique_ptr<TFont> FFont;
  TGradientDirection FGradientDirection = gdVertical;
  bool FVisible = true;
  Integer FHeight = 22;
  TColor FBorderColor = clBlack;
  Integer FBorderWidth = 1;
  Integer FImageIndex = -1;
  TButtonAlignment FButtonAlignment = baRight;
  std::unique_ptr<TDropDownButtons> FButtons;
};

class THeaderAppearance : public TBarAppearance {
 public:
  explicit THeaderAppearance(TPersistent* AOwner);
  // Only from another header; any other source is ignored.
  void Assign(TPersistent* Source) override;
  THeaderButtons* GetButtons() const { return static_cast<THeaderButtons*>(FButtons.get()); }
  void SetButtons(THeaderButtons* Value) { FButtons->Assign(Value); }
};

class TFooterAppearance : public TBarAppearance {
 public:
  explicit TFooterAppearance(TPersistent* AOwner);
  // Only from another footer; any other source is ignored.
  void Assign(TPersistent* Source) override;
  // Always notifies, even when the caption stays the same.
  void SetCaption(const UnicodeString& Value) override;
  // The grip shows only while the drop-down is also DropDownSizeable.
  bool GetSizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value) { FSizeGrip = Value; }
  TFooterButtons* GetButtons() const { return static_cast<TFooterButtons*>(FButtons.get()); }
  void SetButtons(TFooterButtons* Value) { FButtons->Assign(Value); }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  bool FSizeGrip = true;
};

// ---- Button look ----------------------------------------------------------------

// The look of the header and footer buttons. Shared, not copied: the buttons
// point at their drop-down's appearance and read it when they paint. Every
// colour setter notifies only when the value changes.
class TZuvButtonAppearance : public TPersistent {
 public:
  TZuvButtonAppearance();
  void Assign(TPersistent* Source) override;
  void Changed() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;

#define ZUV_BUTTON_COLOR(Name)                     \
  TColor Get##Name() const { return F##Name; }     \
  void Set##Name(TColor Value) { Store(F##Name, Value); }
  ZUV_BUTTON_COLOR(BorderColor)
  ZUV_BUTTON_COLOR(BorderColorHot)
  ZUV_BUTTON_COLOR(BorderColorDown)
  ZUV_BUTTON_COLOR(BorderColorDisabled)
  ZUV_BUTTON_COLOR(BorderColorChecked)
  ZUV_BUTTON_COLOR(Color)
  ZUV_BUTTON_COLOR(ColorTo)
  ZUV_BUTTON_COLOR(ColorDisabled)
  ZUV_BUTTON_COLOR(ColorDisabledTo)
  ZUV_BUTTON_COLOR(ColorDown)
  ZUV_BUTTON_COLOR(ColorDownTo)
  ZUV_BUTTON_COLOR(ColorHot)
  ZUV_BUTTON_COLOR(ColorHotTo)
  ZUV_BUTTON_COLOR(ColorChecked)
  ZUV_BUTTON_COLOR(ColorCheckedTo)
#undef ZUV_BUTTON_COLOR
  TGradientDirection GetGradient() const { return FGradient; }
  void SetGradient(TGradientDirection Value);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  void Store(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  TColor FBorderColor = clNone;
  TColor FBorderColorHot = clGray;
  TColor FBorderColorDown = clNavy;
  TColor FBorderColorDisabled = clGray;
  TColor FBorderColorChecked = clBlue;
  TColor FColor = clNone;
  TColor FColorTo = clNone;
  TColor FColorDisabled = 0xF2F2F2;
  TColor FColorDisabledTo = clNone;
  TColor FColorDown = 0xF5D8CA;
  TColor FColorDownTo = 0xF9BDA0;
  TColor FColorHot = 0xF5F0E1;
  TColor FColorHotTo = 0xF9D2B2;
  TColor FColorChecked = clNone;
  TColor FColorCheckedTo = clNone;
  TGradientDirection FGradient = gdVertical;
  std::unique_ptr<TFont> FFont;
};
