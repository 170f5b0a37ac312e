// Bodies of setters of other topics that loading the visual properties
// calls, written before those topics were built. Each does the least its
// contract asks (store the value, repaint the grid when it changed, hand the
// fixed gradient colours on to the grid); the owning topic's file replaces
// it, and its body here is then deleted.
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {
template <class T>
void Store(TZorOdudazEviv* Grid, T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  if (Grid) Grid->Invalidate();
}
}  // namespace

// ---- background (settings) -------------------------------------------------------

void TBackGround::SetTop(Integer Value) { Store(FGrid, FTop, Value); }
void TBackGround::SetLeft(Integer Value) { Store(FGrid, FLeft, Value); }
void TBackGround::SetDisplay(TBackGroundDisplay Value) { Store(FGrid, FDisplay, Value); }
void TBackGround::SetBackGroundCells(TBackGroundCells Value) { Store(FGrid, FCells, Value); }
void TBackGround::SetColor(TColor Value) { Store(FGrid, FColor, Value); }
void TBackGround::SetColorTo(TColor Value) { Store(FGrid, FColorTo, Value); }

// ---- control look (settings) -----------------------------------------------------

void TControlLook::SetCheckBoxSize(Integer Value) { Store(FGrid, FCheckSize, Value); }
void TControlLook::SetRadioSize(Integer Value) { Store(FGrid, FRadioSize, Value); }
void TControlLook::SetColor(TColor Value) { Store(FGrid, FColor, Value); }
void TControlLook::SetCommentColor(TColor Value) { Store(FGrid, FCommentColor, Value); }
void TControlLook::SetFlatButton(bool Value) { Store(FGrid, FFlatButton, Value); }
void TControlLook::SetProgressXP(bool Value) { Store(FGrid, FProgressXP, Value); }

void TControlLook::SetFixedGradientFrom(TColor Value) {
  FFixedGradientFrom = Value;
  if (FGrid && Value != clNone) FGrid->SetWYNGradFrom(Value);
}
void TControlLook::SetFixedGradientTo(TColor Value) {
  FFixedGradientTo = Value;
  if (FGrid && Value != clNone) FGrid->SetWYNGradTo(Value);
}
void TControlLook::SetFixedGradientMirrorFrom(TColor Value) {
  FFixedGradientMirrorFrom = Value;
  if (FGrid) FGrid->SetWYNGradMirrorFrom(Value);
}
void TControlLook::SetFixedGradientMirrorTo(TColor Value) {
  FFixedGradientMirrorTo = Value;
  if (FGrid) FGrid->SetWYNGradMirrorTo(Value);
}

// ---- floating footer (settings) --------------------------------------------------

void TFloatingFooter::SetColor(TColor Value) { Store(FGrid, FColor, Value); }

// ---- grid colours (painting, values, scrolling) ---------------------------------

void TZorOdudazEviv::SetSelectionColor(TColor Value) { Store(this, FSelectionColor, Value); }
void TZorOdudazEviv::SetSelectionColorTo(TColor Value) { Store(this, FSelectionColorTo, Value); }
void TZorOdudazEviv::SetSelectionMirrorColor(TColor Value) { Store(this, FSelectionMirrorColor, Value); }
void TZorOdudazEviv::SetSelectionMirrorColorTo(TColor Value) { Store(this, FSelectionMirrorColorTo, Value); }
void TZorOdudazEviv::SetSelectionTextColor(TColor Value) { Store(this, FSelectionTextColor, Value); }
void TZorOdudazEviv::SetActiveCellShow(bool Value) { Store(this, FActiveCellShow, Value); }
void TZorOdudazEviv::SetActiveCellColor(TColor Value) { Store(this, FActiveCellColor, Value); }
void TZorOdudazEviv::SetActiveCellColorTo(TColor Value) { Store(this, FActiveCellColorTo, Value); }
