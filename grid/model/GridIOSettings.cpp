// The column-size, HTML export and print settings.
// The copies are placeholders doing the least their contract asks.
#include "grid/model/GridIOSettings.h"

#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"

TColumnSize::TColumnSize(TComponent* AOwner) : FOwner(AOwner) {}
void TColumnSize::Assign(TPersistent*) {}

void TColumnSize::SetStretch(bool Value) {
  FStretch = Value;
  auto* grid = dynamic_cast<TZorOdudazEviv*>(FOwner);
  if (grid && grid->GetParent()) grid->StretchColumn(StretchColumn, -1);
}

void TColumnSize::SetStretchAll(bool Value) {
  if (FStretchAll == Value) return;
  if (Value) StretchColumn = -1;
  FStretchAll = Value;
  if (auto* grid = dynamic_cast<TZorOdudazEviv*>(FOwner)) grid->StretchColumn(-1, -1);
}

THTMLSettings::THTMLSettings() : FColWidths(new TIntList()) {}
THTMLSettings::~THTMLSettings() = default;
void THTMLSettings::Assign(TPersistent*) {}

TPrintSettings::TPrintSettings(TComponent*)
    : FFont(new TFont()), FHeaderFont(new TFont()), FFooterFont(new TFont()), FFixedFont(new TFont()),
      FTitleLines(new TStringList()) {}
TPrintSettings::~TPrintSettings() = default;
void TPrintSettings::Assign(TPersistent*) {}
