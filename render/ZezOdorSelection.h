// The selection box of cells, row segments and list items, and small glyph
// bitmaps drawn with their top-left pixel's colour replaced by a background.
#pragma once

#include "vcl/Graphics.h"

// Which part of a selection box a rectangle is: a whole box, its left end,
// its right end, or a piece without ends (a row drawn cell by cell uses
// gpLeft, gpMiddle..., gpRight).
enum TGradientPart { gpFull, gpLeft, gpRight, gpMiddle };

namespace ZezOdor {

// A rectangle with rounded corners, a border, light inner edge lines and a
// one- or two-part vertical gradient (color2 clNone: flat color1; mircolor1
// set: the lower half runs mircolor1 to mircolor2).
void DrawSelectionGradient(TCanvas* Canvas, TColor color1, TColor color2, TColor mircolor1,
                           TColor mircolor2, TColor linecolortop, TColor linecolorbottom,
                           TColor bordercolor, TColor edgecolor, TColor bkgcolor, const TRect& r,
                           TGradientPart part);
// Draws bmp unscaled at r's top-left corner, every pixel of its top-left
// pixel's colour painted in bkcolor.
void DrawBitmapTransp(TCanvas* Canvas, TBitmap* bmp, TColor bkcolor, const TRect& r);
// The same for a bitmap resource of the program.
void DrawBitmapResourceTransp(TCanvas* Canvas, TColor bkColor, const TRect& r, const UnicodeString& ResName);

}  // namespace ZezOdor
