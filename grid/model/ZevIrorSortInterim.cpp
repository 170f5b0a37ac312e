// Bodies of members of other topics that the automatic sizing calls,
// written before those topics were built: the text margins and the line
// count of a row. Each does the least its contract asks; the owning topic's
// file replaces it, and its body here is then deleted.
#include <algorithm>

#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"

// ---- text margins and lines (printing) ----------------------------------------------------------

Integer TZorOdudazEviv::XOffsetSize() { return XYOffsetTopLeftOnly ? XYOffset.X : 2 * XYOffset.X; }
Integer TZorOdudazEviv::YOffsetSize() { return XYOffsetTopLeftOnly ? XYOffset.Y : 2 * XYOffset.Y; }

Integer TZorOdudazEviv::MaxLinesInRow(Integer ARow) {
  Integer lines = 1;
  for (Integer c = 0; c < GetColCountEx(); ++c)
    lines = std::max(lines, ZezOdor::LinesInText(GetCellEx(RemapCol(c), ARow), Multilinecells));
  return lines;
}
