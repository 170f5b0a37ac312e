/*
 * Holds one cell's look and its place in a merged block, and moves that state between a live
 * properties object and a TCellFormat value. The setters here store the value first and then ask
 * the owner grid, if there is one, to repaint the cell. Of and WriteTo mirror each other, so a
 * field added to the format has to appear in both, while Replaceable tests for state that a format
 * cannot carry.
 */
#include "grid/model/CellProperties.h"

#include "grid/model/BaseGrid.h"

TCellProperties::TCellProperties(TBaseGrid* AOwner, Integer ACol, Integer ARow)
    : FOwnerGrid(AOwner), FOwnerCol(ACol), FOwnerRow(ARow) {
  // Without an owner the header's default, true, stands.
  if (AOwner) FWordWrap = AOwner->FWordWrap;
}

void TCellProperties::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TCellProperties*>(Source);
  if (!src) return TPersistent::Assign(Source);
  FIsBaseCell = src->FIsBaseCell;
  FCellSpanX = src->FCellSpanX;
  // Read through the getter, so the collapsed base of a three-row block is copied with span 0, not
  // its stored 2.
  FCellSpanY = src->GetCellSpanY();
  FOwnerRow = src->FOwnerRow;
  FOwnerCol = src->FOwnerCol;
  // Only the pointer is copied: both cells then refer to the same object, and likewise for
  // FControl below.
  FObject = src->FObject;
  FAlignment = src->FAlignment;
  FBorderColor = src->FBorderColor;
  FBorderWidth = src->FBorderWidth;
  FBrushColor = src->FBrushColor;
  FBrushStyle = src->FBrushStyle;
  FFontColor = src->FFontColor;
  FFontStyle = src->FFontStyle;
  FFontName = src->FFontName;
  FFontHeight = src->FFontHeight;
  FReadOnly = src->FReadOnly;
  FEditor = src->FEditor;
  FVAlignment = src->FVAlignment;
  FWordWrap = src->FWordWrap;
  FNodeLevel = src->FNodeLevel;
  FControl = src->FControl;
  FMergeCollaps = src->FMergeCollaps;
}

TPoint TCellProperties::GetBaseCell(Integer c, Integer r) const {
  // In a covered cell the spans are offsets: at (5, 7) with spans 2 and 1 the base is (3, 6).
  if (!FIsBaseCell && FCellSpanX != -1 && GetCellSpanY() >= 0) return TPoint(c - FCellSpanX, r - GetCellSpanY());
  return TPoint(c, r);
}

void TCellProperties::RepaintOwnerCell() {
  if (FOwnerGrid) FOwnerGrid->RepaintCell(FOwnerCol, FOwnerRow);
}

void TCellProperties::SetBrushColor(TColor v) {
  FBrushColor = v;
  RepaintOwnerCell();
}

void TCellProperties::SetBrushColorTo(TColor v) {
  FBrushColorTo = v;
  RepaintOwnerCell();
}

void TCellProperties::SetVAlignment(TVAlignment v) {
  FVAlignment = v;
  RepaintOwnerCell();
}

void TCellProperties::SetWordWrap(bool v) {
  FWordWrap = v;
  RepaintOwnerCell();
}

TObject* TCellProperties::OwnGraphic() const {
  return FGraphicObject && FGraphicObject->ClassName() == L"TCellGraphic" ? FGraphicObject : nullptr;
}

TCellFormat TCellFormat::Of(const TCellProperties* cp) {
  TCellFormat f;
  if (!cp) return f;
  f.HasProps = true;
  // Takes the stored row span, not GetCellSpanY, so a collapsed base still gives its full height.
  f.Merge = {cp->FIsBaseCell, cp->FCellSpanX, cp->FCellSpanY};
  f.BrushStyle = cp->FBrushStyle;
  f.BrushColor = cp->FBrushColor;
  f.BrushColorTo = cp->FBrushColorTo;
  f.FontHeight = cp->FFontHeight;
  f.FontColor = cp->FFontColor;
  f.FontStyle = cp->FFontStyle;
  f.FontName = cp->FFontName;
  f.BorderWidth = cp->FBorderWidth;
  f.BorderColor = cp->FBorderColor;
  f.Alignment = cp->FAlignment;
  f.VAlignment = cp->FVAlignment;
  f.WordWrap = cp->FWordWrap;
  f.Editor = cp->FEditor;
  f.ReadOnly = cp->FReadOnly;
  f.GradientDirection = cp->FGradientDirection;
  return f;
}

void TCellFormat::WriteTo(TCellProperties* cp) const {
  // The fields are written directly, so nothing is repainted here, and HasProps is not looked at:
  // the caller decides whether the format applies.
  cp->FIsBaseCell = Merge.Base;
  cp->FCellSpanX = Merge.SpanX;
  cp->FCellSpanY = Merge.SpanY;
  cp->FBrushStyle = BrushStyle;
  cp->FBrushColor = BrushColor;
  cp->FBrushColorTo = BrushColorTo;
  cp->FFontHeight = FontHeight;
  cp->FFontColor = FontColor;
  cp->FFontStyle = FontStyle;
  cp->FFontName = FontName;
  cp->FBorderWidth = BorderWidth;
  cp->FBorderColor = BorderColor;
  cp->FAlignment = Alignment;
  cp->FVAlignment = VAlignment;
  cp->FWordWrap = WordWrap;
  cp->FEditor = Editor;
  cp->FReadOnly = ReadOnly;
  cp->FGradientDirection = GradientDirection;
}

bool TCellFormat::Replaceable(const TCellProperties* cp) {
  return !cp->FObject && !cp->FGraphicObject && !cp->FControl && !cp->FCalcObject && cp->FCalcType == acNONE &&
         cp->FNodeLevel == 0 && !cp->FMergeCollaps;
}
