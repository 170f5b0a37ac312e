// Internals of the cell painter shared by its files (ZevIrorPaint*.cpp):
// one cell's look, decided once and then drawn, measured and hit-tested
// from the same record. Not for use outside grid/view/.
#pragma once

#include "grid/model/CellGraphic.h"
#include "grid/model/ZevIror.h"

namespace GridPaint {

// The look of one cell as the painter uses it: what GetVisualProperties and
// GetGraphicDetails decided, with the cell's coordinates. The canvas's brush
// and font carry the colours and the font.
struct TCellLook {
  Integer OCol = 0;  // display column
  Integer RCol = 0;  // real column: data, graphics, hooks and events
  Integer ARow = 0;
  Integer RRow = 0;  // the real row where the row lists need it
  TGridDrawState State;
  bool CellWW = false;
  TAlignment HAlignment = taLeftJustify;
  TVAlignment VAlign = vtaTop;
  TCellGradientDirection GD = GradientVertical;
  TColor AColorTo = clNone, AMirrorColor = clNone, AMirrorColorTo = clNone;
  // The graphic and the room it takes.
  TCellGraphic* cg = nullptr;
  Integer GraphicWidth = 0, GraphicHeight = 0;
  bool displtext = true;
  TCellHAlign hal = haLeft;
  TCellVAlign val = vaTop;
  bool CellIsFixed = false;
  bool CellHasFilter = false;
};

// One cell being painted: its look plus the working state the painting
// steps hand on to each other.
struct TCellPaint : TCellLook {
  TZorOdudazEviv* Grid = nullptr;
  TCanvas* Canvas = nullptr;
  TRect Rect;  // the working rectangle, changed step by step
  Integer ScrollPos = 0;
  TColor FOldBrushColor = clNone, FOldFontColor = clNone;
  // Set by the text step, read by the graphic step.
  Integer MaxTextWidth = 0, MaxTextHeight = 0;
  bool FDidVCLStyles = false;
  bool Focused = false;
};

// The text step: wallpaper, selection frame, filter glyph and the text of
// the cell through the mini-HTML renderer, the rich edit or DrawTextEx.
void DrawCellText(TCellPaint& p);
// The graphic step: places the cell's graphic and draws it by kind.
void DrawCellGraphic(TCellPaint& p, TRect& r, TCellGraphic* CellGraphic, TVAlignment VertAlign);
// Where the graphic of a cell goes inside r (already inflated by the graphic
// step's margins), for drawing and for hit-testing alike.
TRect PlaceGraphic(const TCellPaint& p, const TRect& r, TCellGraphic* cg, TVAlignment VertAlign);
// The picture that the grid's picture container holds under the cell's text.
TGraphic* DataPicture(TZorOdudazEviv* g, Integer RCol, Integer ARow);
// The sort indicator belongs to this header cell / is drawn there.
bool SortIndicatorBelongs(TZorOdudazEviv* g, Integer RCol, Integer ARow);
bool SortIndicatorShown(TZorOdudazEviv* g, Integer RCol);
// The control style of always-visible editor buttons and cell buttons.
Integer ButtonDrawStyle(TZorOdudazEviv* g);
// A cell's value as a number for the graphics that show one; a text that
// does not convert counts as 0, so painting never raises.
double CellNumber(TZorOdudazEviv* g, Integer RCol, Integer ARow);
Integer CellInteger(TZorOdudazEviv* g, Integer RCol, Integer ARow);

}  // namespace GridPaint
