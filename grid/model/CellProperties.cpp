#include "grid/model/CellProperties.h"

#include "grid/model/BaseGrid.h"

TCellProperties::TCellProperties(TBaseGrid* AOwner, Integer ACol, Integer ARow)
    : FOwnerGrid(AOwner), FOwnerCol(ACol), FOwnerRow(ARow) {
  if (AOwner) FWordWrap = AOwner->FWordWrap;
}

void TCellProperties::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TCellProperties*>(Source);
  if (!src) return TPersistent::Assign(Source);
  FIsBaseCell = src->FIsBaseCell;
  FCellSpanX = src->FCellSpanX;
  FCellSpanY = src->GetCellSpanY();
  FOwnerRow = src->FOwnerRow;
  FOwnerCol = src->FOwnerCol;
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
