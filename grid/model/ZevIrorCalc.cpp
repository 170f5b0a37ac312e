// Calculations over columns, rows and rectangles, selection helpers, row
// and column swaps; cell hit-testing, the footer calculation and the flat
// scroll-bar settings.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CalcFooter(Integer ACol) {
  if (FFloatingFooter->GetVisible() && FFloatingFooter->GetFooterStyle() == fsFixedLastRow &&
      FFloatingFooter->EnableCalculation)
    DoCalcFooter(ACol);
}

void TZorOdudazEviv::DoCalcFooter(Integer) {}

void TZorOdudazEviv::FloatFooterUpdate() {
  TBaseGrid::FloatFooterUpdate();
  UpdateFooter();
}

void TZorOdudazEviv::UpdateFooter() {
  if (FFloatingFooter) FFloatingFooter->Invalidate();
}

void TZorOdudazEviv::FlatInit() {}
void TZorOdudazEviv::FlatUpdate() {}
void TZorOdudazEviv::UpdateColor() {}
void TZorOdudazEviv::UpdateWidth() {}
