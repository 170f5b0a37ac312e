// Cell graphics: the store of per-cell graphics and their kinds, and the
// sizes they take on screen and on paper.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/CellGraphic.h"
#include "grid/model/ZevIror.h"

TCellGraphic* TZorOdudazEviv::CreateCellGraphic(Integer ACol, Integer ARow) {
  TCellProperties* cp = GetCellProperties(ACol, ARow);
  auto* old = dynamic_cast<TCellGraphic*>(cp->FGraphicObject);
  // The shared row check box of column 0 is never the cell's to free.
  if (old && old != FCellGraphic.get()) delete old;
  cp->FGraphicObject = nullptr;
  auto* cg = new TCellGraphic();
  SetGraphicObjectEx(ACol, ARow, cg);
  RepaintCell(DisplColIndex(ACol), ARow);
  return cg;
}

TCellGraphic* TZorOdudazEviv::GetCellGraphic(Integer ACol, Integer ARow) {
  return dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
}

TCellType TZorOdudazEviv::GetCellType(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  return cg ? cg->FCellType : ctEmpty;
}

bool TZorOdudazEviv::GetCellEmpty(Integer ACol, Integer ARow) { return GetCellType(ACol, ARow) == ctEmpty; }
TCustomImageList* TZorOdudazEviv::GetCellImageList(Integer, Integer) { return GridImages; }
TPoint TZorOdudazEviv::GetCellGraphicSize(Integer, Integer) { return TPoint(0, 0); }
TPoint TZorOdudazEviv::GetCellGraphicSizeEx(Integer, Integer, Integer) { return TPoint(0, 0); }
TPoint TZorOdudazEviv::GetCellGraphicSizeEx(TCanvas*, Integer, Integer, Integer, double) { return TPoint(0, 0); }
TPoint TZorOdudazEviv::GetPrintGraphicSize(Integer, Integer, Integer, Integer, double) { return TPoint(0, 0); }
bool TZorOdudazEviv::HasAutoRangeScrollBar(Integer, Integer) { return false; }
void TZorOdudazEviv::SetScrollProp(Integer, Integer, const TScrollProp&) {}
