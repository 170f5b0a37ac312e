// The cell appearance decision: colours, gradients, fonts, alignment and
// word wrap of a cell for screen, printing, measuring and the editors.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool, bool, bool Remap,
                                         TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                         TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                         bool&, TCellGradientDirection&) {
  const Integer rc = Remap ? RealColIndex(ACol) : ACol;
  const bool fixed = AState.Contains(gdFixed) || IsFixed(ACol, ARow);
  ABrush->SetColor(fixed ? GetFixedColor() : GetColor());
  AFont->Assign(fixed ? FFixedFont.get() : GetFont());
  AColorTo = AMirrorColor = AMirrorColorTo = clNone;
  HA = GetDefaultAlignment();
  VA = VAlignment;
  if (TCellProperties* cp = FindCellProperties(rc, ARow)) {
    if (cp->FBrushColor != clNone) ABrush->SetColor(cp->FBrushColor);
    if (cp->FFontColor != clNone) AFont->SetColor(cp->FFontColor);
    HA = cp->FAlignment;
  }
}

UnicodeString TZorOdudazEviv::GetFormattedCell(Integer ACol, Integer ARow) { return GetCellEx(ACol, ARow); }

TAlignment TZorOdudazEviv::GetCellAlignment(Integer ACol, Integer ARow) {
  TCellProperties* cp = FindCellProperties(ACol, ARow);
  return cp ? cp->FAlignment : GetDefaultAlignment();
}
