#include "dropdowns/ZivEduzAzodSettings.h"

// ---- Buttons --------------------------------------------------------------------

void THeaderButton::PropChanged() {
  if (auto* c = dynamic_cast<TDropDownButtons*>(GetCollection())) c->Change();
}

void THeaderButton::SetCaption(const UnicodeString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  PropChanged();
}

void THeaderButton::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  PropChanged();
}

void THeaderButton::SetWidth(Integer Value) {
  if (FWidth == Value) return;
  FWidth = Value;
  PropChanged();
}

void THeaderButton::Assign(TPersistent* Source) {
  // A footer button may take a header button's values and back, but only
  // the same class copies: the class library's rule for items.
  if (Source && typeid(*Source) == typeid(*this)) {
    auto* src = static_cast<THeaderButton*>(Source);
    SetCaption(src->FCaption);
    FImageIndex = src->FImageIndex;
    SetEnabled(src->FEnabled);
    SetWidth(src->FWidth);
    SetHeight(src->FHeight);
    return;
  }
  TCollectionItem::Assign(Source);
}

void TFooterButton::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TFooterButton*>(Source)) {
    SetCaption(src->FCaption);
    FImageIndex = src->FImageIndex;
    FModalResult = src->FModalResult;
    SetEnabled(src->FEnabled);
    SetWidth(src->FWidth);
    SetHeight(src->FHeight);
    return;
  }
  TCollectionItem::Assign(Source);
}

THeaderButtons::THeaderButtons(TPersistent* AOwner)
    : TDropDownButtons(AOwner, CollectionItemClass<THeaderButton>()) {}

TFooterButtons::TFooterButtons(TPersistent* AOwner)
    : TDropDownButtons(AOwner, CollectionItemClass<TFooterButton>()) {}

// ---- Bars -----------------------------------------------------------------------

TBarAppearance::TBarAppearance(TPersistent* AOwner, TDropDownButtons* Buttons)
    : FOwner(AOwner), FFont(std::make_unique<TFont>()), FButtons(Buttons) {
  FButtons->OnChange = [this](TObject* s) { ButtonsChanged(s); };
}

void TBarAppearance::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed();
}

void TBarAppearance::AssignColors(TPersistent* Source) {
  if (!Source || typeid(*Source) != typeid(*this)) return;
  auto* src = static_cast<TBarAppearance*>(Source);
  FColorTo = src->FColorTo;
  FColor = src->FColor;
  FBorderColor = src->FBorderColor;
  FFont->Assign(src->FFont.get());
  FGradientDirection = src->FGradientDirection;
}

THeaderAppearance::THeaderAppearance(TPersistent* AOwner) : TBarAppearance(AOwner, new THeaderButtons(AOwner)) {
  FFont->SetName(L"Tahoma");
}

void TBarAppearance::AssignBar(TBarAppearance* src) {
  // Every value silently, then the visibility (which notifies) while
  // alignment and buttons are still the old ones, then those.
  FColorTo = src->FColorTo;
  FColor = src->FColor;
  FBorderColor = src->FBorderColor;
  FCaption = src->FCaption;
  FFont->Assign(src->FFont.get());
  FImageIndex = src->FImageIndex;
  FBorderWidth = src->FBorderWidth;
  FGradientDirection = src->FGradientDirection;
  FHeight = src->FHeight;
  SetVisible(src->FVisible);
  FButtonAlignment = src->FButtonAlignment;
  FButtons->Assign(src->FButtons.get());
}

void THeaderAppearance::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<THeaderAppearance*>(Source)) AssignBar(src);
}

TFooterAppearance::TFooterAppearance(TPersistent* AOwner) : TBarAppearance(AOwner, new TFooterButtons(AOwner)) {}

void TFooterAppearance::SetCaption(const UnicodeString& Value) {
  FCaption = Value;
  Changed();
}

void TFooterAppearance::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFooterAppearance*>(Source);
  if (!src) return;
  FSizeGrip = src->FSizeGrip;
  AssignBar(src);
}

// ---- Button look ----------------------------------------------------------------

TZuvButtonAppearance::TZuvButtonAppearance() : FFont(std::make_unique<TFont>()) {
  FFont->SetName(L"Tahoma");
  // The checked face is the hot face with red and green taken down a tenth.
  FColorChecked = ZivEduzAzod::BrightnessColor(FColorHot, -10, -10, 0);
  FColorCheckedTo = ZivEduzAzod::BrightnessColor(FColorHotTo, -10, -10, 0);
}

void TZuvButtonAppearance::SetGradient(TGradientDirection Value) {
  if (FGradient == Value) return;
  FGradient = Value;
  Changed();
}

void TZuvButtonAppearance::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TZuvButtonAppearance*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  SetColor(src->FColor);
  SetColorTo(src->FColorTo);
  SetColorHot(src->FColorHot);
  SetColorHotTo(src->FColorHotTo);
  SetColorDown(src->FColorDown);
  SetColorDownTo(src->FColorDownTo);
  SetColorChecked(src->FColorChecked);
  SetColorCheckedTo(src->FColorCheckedTo);
  SetColorDisabled(src->FColorDisabled);
  SetColorDisabledTo(src->FColorDisabledTo);
  SetBorderColor(src->FBorderColor);
  SetBorderColorHot(src->FBorderColorHot);
  SetBorderColorDown(src->FBorderColorDown);
  SetBorderColorChecked(src->FBorderColorChecked);
  SetBorderColorDisabled(src->FBorderColorDisabled);
  SetGradient(src->FGradient);
}
