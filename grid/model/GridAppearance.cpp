// Background, grouping, balloon, modified-mark, drag-scroll, progress,
// automatic colour and hover-button settings.
// Constructors set the declared defaults; the setters and copies beyond the
// ones below are placeholders doing the least their contract asks.
#include "grid/model/GridSettings.h"

#include "grid/model/ZevIror.h"

TBackGround::TBackGround(TZorOdudazEviv* AGrid) : FGrid(AGrid), FBitmap(new TBitmap()) {}
TBackGround::~TBackGround() = default;
void TBackGround::Assign(TPersistent*) {}

void TGrouping::Assign(TPersistent*) {}

void TBalloonSettings::Assign(TPersistent*) {}

void TBalloonSettings::SetEnable(bool Value) {
  if (FEnable == Value) return;
  FEnable = Value;
  if (OnEnableChange) OnEnableChange(this);
}

void TShowModified::Assign(TPersistent*) {}

void TDragScrollDelays::Assign(TPersistent*) {}
void TDragScrollMargins::Assign(TPersistent*) {}
TDragScrollOptions::TDragScrollOptions() : FDelays(new TDragScrollDelays()), FMargins(new TDragScrollMargins()) {}
TDragScrollOptions::~TDragScrollOptions() = default;
void TDragScrollOptions::Assign(TPersistent*) {}

void TGridProgressAppearance::Assign(TPersistent*) {}

void TColorSetting::Assign(TPersistent*) {}
void TColorSetting::Changed() {
  if (OnChange) OnChange(this);
}

TAutoColor::TAutoColor() : FNegativeNumber(new TColorSetting()), FPositiveNumber(new TColorSetting()) {}
TAutoColor::~TAutoColor() = default;
void TAutoColor::Assign(TPersistent*) {}
void TAutoColor::Changed() {
  if (OnChange) OnChange(this);
}

THoverButtonsCollectionItem::THoverButtonsCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(new TPicture()) {}
THoverButtonsCollectionItem::~THoverButtonsCollectionItem() = default;
void THoverButtonsCollectionItem::Assign(TPersistent*) {}

THoverButtonsCollection::THoverButtonsCollection(TPersistent* AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<THoverButtonsCollectionItem>()) {}

void THoverButtonsCollection::Update(TCollectionItem* Item) {
  TOwnedCollection::Update(Item);
  FUpdated = true;
}

THoverButtons::THoverButtons(TComponent* AOwner) : FOwner(AOwner), FButtons(new THoverButtonsCollection(this)) {}
THoverButtons::~THoverButtons() = default;
void THoverButtons::Assign(TPersistent*) {}
