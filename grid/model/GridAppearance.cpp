// Background, grouping, balloon, modified-mark, drag-scroll, progress,
// automatic colour and hover-button settings.
#include "grid/model/GridSettings.h"
#include "grid/model/GridSettings_p.h"
#include "grid/model/ZevIror.h"

using GridSettingsDetail::StoreChanged;

// ---- background -------------------------------------------------------------------

TBackGround::TBackGround(TZorOdudazEviv* AGrid) : FGrid(AGrid), FBitmap(new TBitmap()) {}
TBackGround::~TBackGround() = default;

void TBackGround::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TBackGround*>(Source);
  // A source of another class is ignored without an error, unlike in TCellProperties::Assign,
  // which passes it on to the base class.
  if (!src) return;
  // The fields are set directly rather than through the setters, so this method makes no
  // Invalidate call of its own, and FGrid keeps pointing to this object's grid.
  FTop = src->FTop;
  FLeft = src->FLeft;
  FDisplay = src->FDisplay;
  // The image is copied into this object's own bitmap; the two backgrounds do not come to share
  // one.
  FBitmap->Assign(src->FBitmap.get());
  FCells = src->FCells;
  FColor = src->FColor;
  FColorTo = src->FColorTo;
}

namespace {
// Every background setter repaints, changed or not.
template <class T>
void StoreRepaint(T& Field, const T& Value, TZorOdudazEviv* Grid) {
  // Stored before the repaint is requested, so that painting finds the new value. Without a grid
  // the value is just kept.
  Field = Value;
  if (Grid) Grid->Invalidate();
}
}  // namespace

// The template deduces T from the field and from the value, so a setter's parameter must have
// exactly the type of its field.
void TBackGround::SetTop(Integer Value) { StoreRepaint(FTop, Value, FGrid); }
void TBackGround::SetLeft(Integer Value) { StoreRepaint(FLeft, Value, FGrid); }
void TBackGround::SetDisplay(TBackGroundDisplay Value) { StoreRepaint(FDisplay, Value, FGrid); }
void TBackGround::SetBackGroundCells(TBackGroundCells Value) { StoreRepaint(FCells, Value, FGrid); }
void TBackGround::SetColor(TColor Value) { StoreRepaint(FColor, Value, FGrid); }
void TBackGround::SetColorTo(TColor Value) { StoreRepaint(FColorTo, Value, FGrid); }

void TBackGround::SetBitmap(TBitmap* Value) {
  // Value is copied, so the caller keeps its bitmap and may change it later without effect here.
  FBitmap->Assign(Value);
  if (FGrid) FGrid->Invalidate();
}

// ---- grouping ---------------------------------------------------------------------

void TGrouping::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TGrouping*>(Source);
  if (!src) return;
  // Plain copies with no notification: a caller that needs the new settings shown has to see to
  // the repaint itself.
  AutoSelectGroup = src->AutoSelectGroup;
  AutoCheckGroup = src->AutoCheckGroup;
  GroupCountFormat = src->GroupCountFormat;
  HeaderColor = src->HeaderColor;
  HeaderColorTo = src->HeaderColorTo;
  HeaderTextColor = src->HeaderTextColor;
  HeaderUnderline = src->HeaderUnderline;
  MergeHeader = src->MergeHeader;
  MergeSummary = src->MergeSummary;
  ShowGroupCount = src->ShowGroupCount;
  SummaryColor = src->SummaryColor;
  SummaryColorTo = src->SummaryColorTo;
  SummaryTextColor = src->SummaryTextColor;
  SummaryLine = src->SummaryLine;
}

// ---- balloons -----------------------------------------------------------------------

void TBalloonSettings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TBalloonSettings*>(Source);
  if (!src) return;
  // Bypasses SetEnable, so OnEnableChange does not run for an assigned value.
  FEnable = src->FEnable;
  TextColor = src->TextColor;
  BackgroundColor = src->BackgroundColor;
  InitialDelay = src->InitialDelay;
  ReshowDelay = src->ReshowDelay;
  AutoHideDelay = src->AutoHideDelay;
  ShowCell = src->ShowCell;
}

void TBalloonSettings::SetEnable(bool Value) {
  // The handler is looked up when the callback runs, not when it is made, and may be unset; it
  // receives this object as the sender.
  StoreChanged(FEnable, Value, [this] {
    if (OnEnableChange) OnEnableChange(this);
  });
}

// ---- modified rows ----------------------------------------------------------------

void TShowModified::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TShowModified*>(Source);
  if (!src) return;
  // Set directly, so assigning does not raise OnChange, whereas SetColor does.
  FColor = src->FColor;
  Enabled = src->Enabled;
}

void TShowModified::SetColor(TColor Value) {
  // There is no comparison with the old colour: setting the same one again still notifies.
  FColor = Value;
  if (OnChange) OnChange(this);
}

// ---- drag scrolling ---------------------------------------------------------------

void TDragScrollDelays::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TDragScrollDelays*>(Source);
  if (!src) return;
  InitialDelay = src->InitialDelay;
  RepeatDelay = src->RepeatDelay;
}

void TDragScrollMargins::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TDragScrollMargins*>(Source);
  if (!src) return;
  TopMargin = src->TopMargin;
  BottomMargin = src->BottomMargin;
  LeftMargin = src->LeftMargin;
  RightMargin = src->RightMargin;
}

// Both parts are created here and live as long as the options, which is why Assign can use them
// without a null check.
TDragScrollOptions::TDragScrollOptions() : FDelays(new TDragScrollDelays()), FMargins(new TDragScrollMargins()) {}
TDragScrollOptions::~TDragScrollOptions() = default;

void TDragScrollOptions::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TDragScrollOptions*>(Source);
  if (!src) return;
  // Copies the values into the existing parts instead of replacing them, so pointers to this
  // object's margins and delays stay valid.
  FMargins->Assign(src->FMargins.get());
  FDelays->Assign(src->FDelays.get());
  Active = src->Active;
}

// ---- progress bars ------------------------------------------------------------------

void TGridProgressAppearance::Changed() {
  // The setters and Assign both end here, so one handler hears of every change they report.
  if (OnChange) OnChange(this);
}

void TGridProgressAppearance::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TGridProgressAppearance*>(Source);
  if (!src) return;
  // The fields are written directly so that the whole copy causes one notification instead of one
  // for each setter; a new field needs its line here as well as a setter below.
  FCompleteColor = src->FCompleteColor;
  FCompleteFontColor = src->FCompleteFontColor;
  FUnCompleteColor = src->FUnCompleteColor;
  FUnCompleteFontColor = src->FUnCompleteFontColor;
  FLevel0Color = src->FLevel0Color;
  FLevel0ColorTo = src->FLevel0ColorTo;
  FLevel1Color = src->FLevel1Color;
  FLevel1ColorTo = src->FLevel1ColorTo;
  FLevel2Color = src->FLevel2Color;
  FLevel2ColorTo = src->FLevel2ColorTo;
  FLevel3Color = src->FLevel3Color;
  FLevel3ColorTo = src->FLevel3ColorTo;
  FLevel1Perc = src->FLevel1Perc;
  FLevel2Perc = src->FLevel2Perc;
  FBorderColor = src->FBorderColor;
  FShowBorder = src->FShowBorder;
  FStacked = src->FStacked;
  FShowPercentage = src->FShowPercentage;
  FCompletionSmooth = src->FCompletionSmooth;
  FShowGradient = src->FShowGradient;
  FSteps = src->FSteps;
  FStyle = src->FStyle;
  // Comes last, so the handler sees the complete new appearance; it runs even when the source held
  // the same values.
  Changed();
}

// Pastes the name into both the method and the field: PROGRESS_SETTER(Steps, Integer) defines
// SetSteps(Integer), which stores into FSteps and hands Changed to StoreChanged as the callback.
// The name must therefore match the declared setter and field without their prefixes.
#define PROGRESS_SETTER(Name, Type) \
  void TGridProgressAppearance::Set##Name(Type Value) { StoreChanged(F##Name, Value, [this] { Changed(); }); }
PROGRESS_SETTER(CompleteColor, TColor)
PROGRESS_SETTER(CompleteFontColor, TColor)
PROGRESS_SETTER(UnCompleteColor, TColor)
PROGRESS_SETTER(UnCompleteFontColor, TColor)
PROGRESS_SETTER(Level0Color, TColor)
PROGRESS_SETTER(Level0ColorTo, TColor)
PROGRESS_SETTER(Level1Color, TColor)
PROGRESS_SETTER(Level1ColorTo, TColor)
PROGRESS_SETTER(Level2Color, TColor)
PROGRESS_SETTER(Level2ColorTo, TColor)
PROGRESS_SETTER(Level3Color, TColor)
PROGRESS_SETTER(Level3ColorTo, TColor)
PROGRESS_SETTER(Level1Perc, Integer)
PROGRESS_SETTER(Level2Perc, Integer)
PROGRESS_SETTER(BorderColor, TColor)
PROGRESS_SETTER(ShowBorder, bool)
PROGRESS_SETTER(Stacked, bool)
PROGRESS_SETTER(ShowPercentage, bool)
PROGRESS_SETTER(CompletionSmooth, bool)
PROGRESS_SETTER(ShowGradient, bool)
PROGRESS_SETTER(Steps, Integer)
PROGRESS_SETTER(Style, TProgressStyle)
#undef PROGRESS_SETTER

// ---- automatic number colours -------------------------------------------------------

void TColorSetting::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TColorSetting*>(Source);
  if (!src) return;
  // Does not call Changed, so copying colours in this way, also from TAutoColor, raises no
  // OnChange.
  FTextColor = src->FTextColor;
  FBkgColor = src->FBkgColor;
}

void TColorSetting::Changed() {
  if (OnChange) OnChange(this);
}

void TColorSetting::SetTextColor(TColor Value) { StoreChanged(FTextColor, Value, [this] { Changed(); }); }
void TColorSetting::SetBkgColor(TColor Value) { StoreChanged(FBkgColor, Value, [this] { Changed(); }); }

TAutoColor::TAutoColor() : FNegativeNumber(new TColorSetting()), FPositiveNumber(new TColorSetting()) {
  // Passes a change in either part on to the owner: SetTextColor leads through
  // TColorSetting::Changed and this lambda to TAutoColor::Changed, whose handler gets the
  // TAutoColor as sender, not the part. The lambdas hold this, so code that replaces a part's
  // OnChange cuts that path.
  FNegativeNumber->OnChange = [this](TObject*) { Changed(); };
  FPositiveNumber->OnChange = [this](TObject*) { Changed(); };
}
TAutoColor::~TAutoColor() = default;

void TAutoColor::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TAutoColor*>(Source);
  if (!src) return;
  // Only the colours are copied; each part keeps its own OnChange, and so its link to this object.
  FNegativeNumber->Assign(src->FNegativeNumber.get());
  FPositiveNumber->Assign(src->FPositiveNumber.get());
}

void TAutoColor::Changed() {
  if (OnChange) OnChange(this);
}

bool TAutoColor::ColorsDefined() const {
  // One colour is enough: with just the negative text colour set and the other three clNone, the
  // result is true.
  return FNegativeNumber->GetTextColor() != clNone || FNegativeNumber->GetBkgColor() != clNone ||
         FPositiveNumber->GetTextColor() != clNone || FPositiveNumber->GetBkgColor() != clNone;
}

// Copies from Value and takes no ownership, so the part wired up in the constructor stays in
// place.
void TAutoColor::SetNegativeNumber(TColorSetting* Value) { FNegativeNumber->Assign(Value); }
void TAutoColor::SetPositiveNumber(TColorSetting* Value) { FPositiveNumber->Assign(Value); }

// ---- hover buttons ----------------------------------------------------------------------

THoverButtonsCollectionItem::THoverButtonsCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(new TPicture()) {}
THoverButtonsCollectionItem::~THoverButtonsCollectionItem() = default;

void THoverButtonsCollectionItem::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<THoverButtonsCollectionItem*>(Source);
  if (!src) return;
  // Fields are set directly, so this method does not itself call Changed; the setters below do.
  Tag = src->Tag;
  FFlat = src->FFlat;
  FEnabled = src->FEnabled;
  FCaption = src->FCaption;
  FHint = src->FHint;
  // Each item has its own picture, so the content is copied and not the pointer.
  FPicture->Assign(src->FPicture.get());
  Width = src->Width;
}

void THoverButtonsCollectionItem::SetCaption(const UnicodeString& Value) {
  // In the VCL, Changed(false) reports this one item rather than the whole collection; it arrives
  // in THoverButtonsCollection::Update unless the collection is between BeginUpdate and EndUpdate.
  StoreChanged(FCaption, Value, [this] { Changed(false); });
}
void THoverButtonsCollectionItem::SetEnabled(bool Value) {
  StoreChanged(FEnabled, Value, [this] { Changed(false); });
}
void THoverButtonsCollectionItem::SetFlat(bool Value) { StoreChanged(FFlat, Value, [this] { Changed(false); }); }
void THoverButtonsCollectionItem::SetHint(const UnicodeString& Value) {
  StoreChanged(FHint, Value, [this] { Changed(false); });
}
void THoverButtonsCollectionItem::SetImageIndex(Integer Value) {
  StoreChanged(FImageIndex, Value, [this] { Changed(false); });
}

void THoverButtonsCollectionItem::SetPicture(TPicture* Value) {
  // Pictures are not compared, so each call notifies, even for the same image.
  FPicture->Assign(Value);
  Changed(false);
}

THoverButtonsCollection::THoverButtonsCollection(TPersistent* AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<THoverButtonsCollectionItem>()) {}

THoverButtonsCollectionItem* THoverButtonsCollection::Add() {
  // The cast holds because the constructor gave the collection this item class, and the collection
  // creates its items from it.
  return static_cast<THoverButtonsCollectionItem*>(TOwnedCollection::Add());
}

THoverButtonsCollectionItem* THoverButtonsCollection::Insert(Integer Index) {
  return static_cast<THoverButtonsCollectionItem*>(TOwnedCollection::Insert(Index));
}

THoverButtonsCollectionItem* THoverButtonsCollection::GetItems(Integer Index) const {
  return static_cast<THoverButtonsCollectionItem*>(GetItem(Index));
}

// SetItem assigns Value to the item already at Index, so that item stays in the collection and
// Value remains the caller's.
void THoverButtonsCollection::SetItems(Integer Index, THoverButtonsCollectionItem* Value) { SetItem(Index, Value); }

void THoverButtonsCollection::Update(TCollectionItem* Item) {
  TOwnedCollection::Update(Item);
  // Only leaves a mark that something changed; nothing is repainted from here.
  FUpdated = true;
}

// The collection's owner is this settings object, not AOwner, which is kept separately in FOwner.
THoverButtons::THoverButtons(TComponent* AOwner) : FOwner(AOwner), FButtons(new THoverButtonsCollection(this)) {}
THoverButtons::~THoverButtons() = default;

void THoverButtons::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<THoverButtons*>(Source);
  if (!src) return;
  Enabled = src->Enabled;
  // A collection's Assign clears the list and adds new items, so pointers to the old buttons are
  // invalid afterwards.
  FButtons->Assign(src->FButtons.get());
  Column = src->Column;
  Position = src->Position;
  Rows = src->Rows;
  MoveActiveRow = src->MoveActiveRow;
}

// Copies the buttons from Value, which stays with the caller; as in Assign, the existing items are
// replaced by new ones.
void THoverButtons::SetButtons(THoverButtonsCollection* Value) { FButtons->Assign(Value); }
