// The cell painter: background decorations, text (plain, mini-HTML, rich
// text), graphics, glyphs and borders of one cell; measuring cell text.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  TBaseGrid::DrawGridCell(Canvas, ACol, ARow, ARect, AState);
}

void TZorOdudazEviv::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  TBaseGrid::DrawCell(ACol, ARow, ARect, AState);
}

TPoint TZorOdudazEviv::GetCellTextSize(Integer, Integer, bool, bool) { return TPoint(0, 0); }
