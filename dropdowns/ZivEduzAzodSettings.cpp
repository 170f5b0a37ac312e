/*
 * Holds the settings behind a drop-down's header and footer bars, their buttons and the look of
 * those buttons, and declares them for streaming. A changed button setting is reported to its
 * collection, and each bar listens to the collection it owns. Copying works at several levels:
 * whole bars, colours only, single buttons, and the button look. Some copies write fields directly
 * and others go through setters, so the order of steps decides what a listener sees when it is
 * notified.
 */
#include "dropdowns/ZivEduzAzodSettings.h"

// ---- Buttons --------------------------------------------------------------------

void THeaderButton::PropChanged() {
  // An item outside a TDropDownButtons collection changes silently, as there is nobody to tell.
  if (auto* c = dynamic_cast<TDropDownButtons*>(GetCollection())) c->Change();
}

void THeaderButton::SetCaption(const UnicodeString& Value) {
  // The setters here return early on an equal value, so copying identical settings over a button
  // raises no notifications from them.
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
    // Written directly, so a copy that differs only in its image sends no notice from this line.
    FImageIndex = src->FImageIndex;
    SetEnabled(src->FEnabled);
    SetWidth(src->FWidth);
    SetHeight(src->FHeight);
    return;
  }
  TCollectionItem::Assign(Source);
}

void TFooterButton::Assign(TPersistent* Source) {
  // Accepts footer buttons and classes derived from them, where the header version wants the exact
  // class. A null or plain header button fails the cast and goes to the base class.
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
  // The lambda holds this, so the collection must not call OnChange after the bar is gone. The bar
  // owns the collection, and whoever replaces OnChange cuts the bar off from button changes.
  FButtons->OnChange = [this](TObject* s) { ButtonsChanged(s); };
}

void TBarAppearance::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed();
}

// Takes only colours, font and gradient direction; caption, sizes, visibility and buttons stay.
// The exact class is required, so a header takes nothing from a footer. It does not call Changed,
// so repainting is up to the caller.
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
  // Notifies only when the visibility really differs; otherwise this step is silent too.
  SetVisible(src->FVisible);
  FButtonAlignment = src->FButtonAlignment;
  FButtons->Assign(src->FButtons.get());
}

void THeaderAppearance::Assign(TPersistent* Source) {
  // A source of another class, or null, is ignored without an error.
  if (auto* src = dynamic_cast<THeaderAppearance*>(Source)) AssignBar(src);
}

TFooterAppearance::TFooterAppearance(TPersistent* AOwner) : TBarAppearance(AOwner, new TFooterButtons(AOwner)) {}

// Has no equality test, so setting the same caption again still notifies.
void TFooterAppearance::SetCaption(const UnicodeString& Value) {
  FCaption = Value;
  Changed();
}

void TFooterAppearance::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFooterAppearance*>(Source);
  if (!src) return;
  // Copied before AssignBar, so the size grip is already right when the visibility change
  // notifies.
  FSizeGrip = src->FSizeGrip;
  AssignBar(src);
}

// ---- Button look ----------------------------------------------------------------

TZuvButtonAppearance::TZuvButtonAppearance() : FFont(std::make_unique<TFont>()) {
  FFont->SetName(L"Tahoma");
  // The checked face is the hot face with red and green taken down a tenth.
  FColorChecked = ZivEduzAzod::BrightnessColor(FColorHot, -10, -10, 0);
  // Both checked colours are worked out from the values the hot colours have when the constructor
  // body runs, so those need their initial values before it.
  FColorCheckedTo = ZivEduzAzod::BrightnessColor(FColorHotTo, -10, -10, 0);
}

void TZuvButtonAppearance::SetGradient(TGradientDirection Value) {
  if (FGradient == Value) return;
  FGradient = Value;
  Changed();
}

// Goes through the setters, so a listener may be called in the middle of the copy, when only part
// of the colours are new. The gradient is set last and notifies only if it differs.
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

// ---- Streaming ------------------------------------------------------------------

void THeaderButton::DeclareProperties(TPropertyList& P) {
  TCollectionItem::DeclareProperties(P);
  P.Add(L"Caption", &THeaderButton::GetCaption, &THeaderButton::SetCaption);
  // By the VCL's streaming convention a value equal to its declared default is not written. Each
  // default therefore has to match what a new object starts with, or the setting would change on
  // reloading.
  P.Add(L"ImageIndex", &THeaderButton::GetImageIndex, &THeaderButton::SetImageIndex).SetDefault(-1);
  P.Add(L"Enabled", &THeaderButton::GetEnabled, &THeaderButton::SetEnabled).SetDefault(1);
  P.Add(L"Width", &THeaderButton::GetWidth, &THeaderButton::SetWidth).SetDefault(0);
  P.Add(L"Height", &THeaderButton::GetHeight, &THeaderButton::SetHeight).SetDefault(0);
}

void TFooterButton::DeclareProperties(TPropertyList& P) {
  // Adds to the header button's properties, so a property added there is declared for footer
  // buttons as well.
  THeaderButton::DeclareProperties(P);
  P.Add(L"ModalResult", &TFooterButton::GetModalResult, &TFooterButton::SetModalResult).SetDefault(0);
}

void TBarAppearance::DeclareProperties(TPropertyList& P) {
  TPersistent::DeclareProperties(P);
  P.AddColor(L"Color", &TBarAppearance::GetColor, &TBarAppearance::SetColor).SetDefault(clSilver);
  P.AddColor(L"ColorTo", &TBarAppearance::GetColorTo, &TBarAppearance::SetColorTo).SetDefault(clWhite);
  P.Add(L"Caption", &TBarAppearance::GetCaption, &TBarAppearance::SetCaption);
  P.Add(L"GradientDirection", &TBarAppearance::GetGradientDirection, &TBarAppearance::SetGradientDirection)
      .SetDefault(gdVertical);
  // Declared without a default, unlike Height or BorderWidth.
  P.Add(L"Visible", &TBarAppearance::GetVisible, &TBarAppearance::SetVisible);
  P.Add(L"Height", &TBarAppearance::GetHeight, &TBarAppearance::SetHeight).SetDefault(22);
  P.AddColor(L"BorderColor", &TBarAppearance::GetBorderColor, &TBarAppearance::SetBorderColor).SetDefault(clBlack);
  P.Add(L"BorderWidth", &TBarAppearance::GetBorderWidth, &TBarAppearance::SetBorderWidth).SetDefault(1);
  P.Add(L"ImageIndex", &TBarAppearance::GetImageIndex, &TBarAppearance::SetImageIndex).SetDefault(-1);
  // Has a getter only: the collection is filled in place and cannot be swapped, which keeps the
  // OnChange link from the constructor intact.
  P.Add(L"Buttons", &TBarAppearance::GetBarButtons);
  P.Add(L"ButtonAlignment", &TBarAppearance::GetButtonAlignment, &TBarAppearance::SetButtonAlignment)
      .SetDefault(baRight);
}

void TFooterAppearance::DeclareProperties(TPropertyList& P) {
  TBarAppearance::DeclareProperties(P);
  P.Add(L"SizeGrip", &TFooterAppearance::GetSizeGrip, &TFooterAppearance::SetSizeGrip).SetDefault(1);
}

// The checked colours are not declared here, although Assign copies them. A stored form therefore
// does not carry them through this list.
void TZuvButtonAppearance::DeclareProperties(TPropertyList& P) {
  TPersistent::DeclareProperties(P);
  using A = TZuvButtonAppearance;
  P.AddColor(L"BorderColor", &A::GetBorderColor, &A::SetBorderColor).SetDefault(clNone);
  P.AddColor(L"BorderColorHot", &A::GetBorderColorHot, &A::SetBorderColorHot).SetDefault(clGray);
  P.AddColor(L"BorderColorDown", &A::GetBorderColorDown, &A::SetBorderColorDown).SetDefault(clNavy);
  P.AddColor(L"BorderColorDisabled", &A::GetBorderColorDisabled, &A::SetBorderColorDisabled).SetDefault(clGray);
  P.AddColor(L"Color", &A::GetColor, &A::SetColor).SetDefault(clNone);
  P.AddColor(L"ColorTo", &A::GetColorTo, &A::SetColorTo).SetDefault(clNone);
  P.AddColor(L"ColorDisabled", &A::GetColorDisabled, &A::SetColorDisabled).SetDefault(0xF2F2F2);
  P.AddColor(L"ColorDisabledTo", &A::GetColorDisabledTo, &A::SetColorDisabledTo).SetDefault(clNone);
  // Colours are in TColor order, blue, green, red: 0xF5D8CA is blue F5, green D8 and red CA, a
  // light blue.
  P.AddColor(L"ColorDown", &A::GetColorDown, &A::SetColorDown).SetDefault(0xF5D8CA);
  P.AddColor(L"ColorDownTo", &A::GetColorDownTo, &A::SetColorDownTo).SetDefault(0xF9BDA0);
  P.AddColor(L"ColorHot", &A::GetColorHot, &A::SetColorHot).SetDefault(0xF5F0E1);
  P.AddColor(L"ColorHotTo", &A::GetColorHotTo, &A::SetColorHotTo).SetDefault(0xF9D2B2);
  P.Add(L"Gradient", &A::GetGradient, &A::SetGradient).SetDefault(gdVertical);
}
