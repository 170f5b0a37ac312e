// The grid's named glyph bitmaps ("ZOGCHK01" ... "ZOGFILT", "metrocheckon"
// ...): the module's bitmap resource of that name when it has one, else the
// grid's own drawing of it. Not for use outside grid/view/.
#pragma once

#include "vcl/Graphics.h"

namespace GridPaint {

// The glyph, kept for the life of the process; an empty bitmap for an
// unknown name.
TBitmap* GridGlyph(const UnicodeString& Name);
// Draws the glyph at (X, Y) with its automatic transparent colour.
void DrawGridGlyph(TCanvas* Canvas, const UnicodeString& Name, Integer X, Integer Y);

}  // namespace GridPaint
