/*
 * Keeps a separate label control lined up with an edit. The label shares the edit's parent, so it
 * does not move along by itself: changes of caption, position, spacing, bounds or parent end in
 * PlaceLabel, which works out its place from the edit's current rectangle.
 */
#include "app/ParamLabeledEdit.h"

TParamLabeledEdit::TParamLabeledEdit(TComponent* AOwner) : TEdit(AOwner) {
  FEditLabel = new TLabel(this);
  FEditLabel->SetFocusControl(this);
}

void TParamLabeledEdit::SetText(const UnicodeString& Value) {
  // The flag is cleared after the text is set, so a text set by code does not count as typed.
  TEdit::SetText(Value);
  SetModified(false);
}

UnicodeString TParamLabeledEdit::GetText() const { return const_cast<TParamLabeledEdit*>(this)->TEdit::GetText(); }

void TParamLabeledEdit::SetLabelCaption(const UnicodeString& Value) {
  FEditLabel->SetCaption(Value);
  PlaceLabel();
}

UnicodeString TParamLabeledEdit::GetLabelCaption() const { return FEditLabel ? FEditLabel->GetCaption() : UnicodeString(); }

void TParamLabeledEdit::SetLabelPosition(TLabelPosition Value) {
  FLabelPosition = Value;
  PlaceLabel();
}

void TParamLabeledEdit::SetLabelSpacing(Integer Value) {
  FLabelSpacing = Value;
  PlaceLabel();
}

void TParamLabeledEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlaceLabel();
}

void TParamLabeledEdit::SetParent(TWinControl* AParent) {
  TEdit::SetParent(AParent);
  if (FEditLabel) {
    FEditLabel->SetParent(AParent);
    PlaceLabel();
  }
}

void TParamLabeledEdit::Loaded() {
  TEdit::Loaded();
  PlaceLabel();
}

// Example: for an edit at top 100 with a label 13 high and spacing 3, lpAbove gives top 84.
void TParamLabeledEdit::PlaceLabel() {
  if (!FEditLabel || !FEditLabel->GetParent()) return;
  const Integer lw = FEditLabel->GetWidth(), lh = FEditLabel->GetHeight();
  if (FLabelPosition == lpAbove)
    FEditLabel->SetBounds(GetLeft(), GetTop() - lh - FLabelSpacing, lw, lh);
  else
    FEditLabel->SetBounds(GetLeft() - lw - FLabelSpacing, GetTop() + (GetHeight() - lh) / 2, lw, lh);
}
