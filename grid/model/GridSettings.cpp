// The sort, control-look, drag-and-drop and floating-footer settings.
// Constructors set the declared defaults; the setters and copies beyond the
// ones below are placeholders doing the least their contract asks.
#include "grid/model/GridSettings.h"

#include "grid/model/ZevIror.h"

TSortSettings::TSortSettings(TZorOdudazEviv* AGrid)
    : FGrid(AGrid), FUpGlyph(new TBitmap()), FDownGlyph(new TBitmap()), FIndexUpGlyph(new TBitmap()),
      FIndexDownGlyph(new TBitmap()) {}
TSortSettings::~TSortSettings() = default;
void TSortSettings::Assign(TPersistent*) {}

TControlLook::TControlLook(TZorOdudazEviv* AGrid)
    : FGrid(AGrid), FCheckedGlyph(new TBitmap()), FUnCheckedGlyph(new TBitmap()), FRadioOnGlyph(new TBitmap()),
      FRadioOffGlyph(new TBitmap()) {}
TControlLook::~TControlLook() = default;
void TControlLook::Assign(TPersistent*) {}
Integer TControlLook::GetCheckBoxSize() const { return FControlStyle == csWYN ? 16 : FCheckSize; }

void TControlLook::SetControlStyle(ZevIror::TControlStyle Value) {
  if (FControlStyle == Value) return;
  FControlStyle = Value;
  if (FGrid) FGrid->Invalidate();
}

TDragDropSettings::TDragDropSettings(TZorOdudazEviv* AGrid) : FGrid(AGrid) {}
void TDragDropSettings::Assign(TPersistent*) {}
void TDragDropSettings::SetOleDropTarget(bool Value) { FOleDropTarget = Value; }

TFloatingFooter::TFloatingFooter(TZorOdudazEviv* AGrid) : FGrid(AGrid) {}
void TFloatingFooter::Assign(TPersistent*) {}
void TFloatingFooter::SetHeight(Integer Value) { FHeight = Value; }
void TFloatingFooter::Invalidate() {}
