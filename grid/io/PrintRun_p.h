// One run of the grid's print layout (BuildPages): the values it measures
// once and that laying out pages (ZevIrorPrintLayout.cpp) and drawing them
// (ZevIrorPrintPage.cpp) share, and the metric mapping they draw in.
//
// Coordinates of a run: 0.1 mm per logical unit, x growing to the right from
// the page's left edge, y growing upwards from the top of the printable area
// (y = 0), so rows go to negative y.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "grid/model/ZevIror.h"

class TPrintSettings;

namespace GridPrint {

// Everything of a device context's mapping, to put it back as it was.
struct TMapping {
  int Mode = MM_TEXT;
  SIZE WindowExt{1, 1}, ViewportExt{1, 1};
  POINT WindowOrg{0, 0}, ViewportOrg{0, 0};
};
TMapping SaveMapping(HDC DC);
void RestoreMapping(HDC DC, const TMapping& M);

// Pixels per inch of the device a canvas draws on; for the printer's canvas
// the resolution its target reports.
TPoint CanvasPixelsPerInch(TCanvas* Canvas);
// The metric mapping: 0.1 mm per unit at the device's own resolution, y
// upwards, logical (0, 0) at the device point Origin.
void SetMetricMapping(TCanvas* Canvas, TPoint Origin = TPoint(0, 0));
// One unit per device pixel, no offsets.
void SetDeviceMapping(TCanvas* Canvas);

// The placement of a rotated text (see TZorOdudazEviv::CalcTextPos).
void PositionText(TRect& ARect, TAlignment hal, TVAlignment val, Integer AAngle, Integer x1, Integer x2,
                  Integer y1, Integer y2);
// s1 and s2 joined by a blank when both are non-empty.
UnicodeString AppendWithSpace(const UnicodeString& s1, const UnicodeString& s2);
// Stretches a bitmap into DestRect through a device-independent copy.
void RazPrintBitmap(TCanvas* Canvas, const TRect& DestRect, TBitmap* Bitmap);
void PrintBitmapRop(TCanvas* Canvas, const TRect& DestRect, TBitmap* Bitmap, DWORD Rop);

// Rounding of the layout: to the nearest integer, halves to the even one.
inline Integer Rnd(double x) { return Integer(std::nearbyint(x)); }

class TPrintRun {
 public:
  // Measure: the canvas the layout measures texts on, when it is not the
  // canvas drawn on (a preview laid out as the printer prints measures on
  // the printer's canvas, which the caller has put in the metric mapping).
  TPrintRun(TZorOdudazEviv* Grid, TCanvas* Canvas, TPrintMethod Method, Integer MaxPages, bool SelRows,
            TCanvas* Measure = nullptr);
  ~TPrintRun();
  TPrintRun(const TPrintRun&) = delete;
  TPrintRun& operator=(const TPrintRun&) = delete;

  // Drawing into a given rectangle: the page is PrevRect (device units) even
  // for the printing method, and the page's origin is its top-left corner.
  bool PageFromRect = false;
  // A page of a given size (0.1 mm) drawn scaled into PrevRect, the
  // preview's rectangle, instead of the rectangle's own size.
  TSize Page{0, 0};

  // Lays the pages out (and draws or prints them); the number of pages.
  Integer Execute();

 private:
  // ---- layout (ZevIrorPrintLayout.cpp)
  void CalculateWidths();
  bool MeasuredCol(Integer c) const;
  // A cell's printed size; without WantWidth only its height is sure.
  TSize GetTextSize(Integer Col, Integer Row, bool WantWidth = true);
  // Selects Font, at its printed height and turned by Orientation (tenths
  // of a degree), straight into the measuring canvas's device context; the
  // canvas's own font comes back with EndMeasuring. Answers the font's index.
  size_t SelectMeasureFont(TFont* Font, Integer Orientation);
  void EndMeasuring();
  // The text a cell prints: a data cell's none, but a data check box
  // printed without its box prints its state's text (CheckTrue/CheckFalse).
  UnicodeString PrintedText(Integer Col, Integer Row);
  // The printed look of a cell: CellBrush and CellFont filled; the end
  // colour of its gradient and its word wrap.
  void CellLook(Integer DisplCol, Integer ARow, TColor& ColorTo, bool& WordWrap);
  Integer GetRowHeight(Integer ARow);
  bool IsSelRow(Integer ARow);
  bool IsSelCol(Integer ACol);
  void StartNewPage();
  void ComputeIndents();
  Integer Scaled(Integer Size, bool Scale) const { return Scale ? Rnd(Size * scalefactor) : Size; }
  Integer TextHeightOf(TFont* Font);
  void PrintRow(Integer& y, Integer ARow);

  // ---- drawing (ZevIrorPrintPage.cpp)
  Integer BuildColumnsRow(Integer ypos, Integer Col1, Integer Col2, Integer ARow, Integer hght = 0);
  // The header and footer of a drawn page; with sizeonly, only the title
  // block's height, measured.
  Integer BuildHeader(bool sizeonly);
  Integer TitleBlockHeight(const UnicodeString& htmlTitle, Integer extraLines);
  void DrawHeaderAndFooter(const UnicodeString& htmlTitle, Integer extraLines);
  UnicodeString PagNumStr();
  void DrawBorderAround(Integer StartCol, Integer EndCol, Integer yposprint);
  Integer GetPrinterOrientation();
  struct TCellBox;
  void DrawCellContent(TCellBox& b);
  void DrawCellGraphic(TCellBox& b, TCellGraphic* cg, const TRect& gr);
  void DrawCellLines(const TCellBox& b);
  // The cell's font and brush on the canvas, selected anew only where they
  // differ from the last cell's: a printer's driver takes its time over
  // every font it is given.
  void UseCellLook();
  // The cells' lines of a page, gathered by pen and drawn when the page is
  // done, one call per pen: a call a line, and the same line drawn by two
  // neighbouring cells, cost a printer's driver dearly.
  struct TLineBatch {
    Integer Width;
    TColor Color;
    TPenStyle Style;
    std::vector<POINT> Points;  // pairs: from, to
  };
  std::vector<TLineBatch> PageLines;
  void AddLine(const TCellBox& b, Integer x1, Integer y1, Integer x2, Integer y2);
  void DrawPageLines();
  // Mini-HTML on a canvas in its current mapping (measuring with
  // CheckHeight), at Factor canvas pixels per screen pixel.
  void DrawHTML(TCanvas* On, double Factor, const UnicodeString& s, const TRect& R, bool CheckHeight,
                Integer& XSize, Integer& YSize);
  TRect ToDevice(TCanvas* On, const TRect& R);
  TRect ToDevice(const TRect& R) { return ToDevice(C, R); }
  // Device units of the measuring canvas in 0.1 mm.
  Integer ToLogicalX(Integer DeviceUnits) const { return Rnd(DeviceUnits * 254.0 / MPPI.X); }
  Integer ToLogicalY(Integer DeviceUnits) const { return Rnd(DeviceUnits * 254.0 / MPPI.Y); }

  bool Counting() const { return Method == prCalcPrint || Method == prCalcPreview; }
  bool FiresPageEvents() const { return Method == prPreview || Method == prPrint; }
  // Whether the current page is drawn: not while counting, and only pages
  // of the page range.
  bool PageDrawn() const;
  // The drawing canvas back in the run's mapping (a page scaled into the
  // preview's rectangle, else the metric mapping at the canvas's resolution).
  void Metric();
  void MeasureMetric() {
    if (M != C) SetMetricMapping(M);
    else Metric();
  }

  TZorOdudazEviv* G;
  TCanvas* C;
  TCanvas* M;  // measures; C itself unless the constructor was given another
  TPrintMethod Method;
  Integer MaxPages;
  bool SelRows;
  TPrintSettings* PS;

  TPoint Origin{0, 0};      // device point of the page's top-left corner
  TPoint PPI{96, 96};        // of the drawing canvas, as the page is drawn on it
  TPoint MPPI{96, 96};       // of the measuring canvas's device
  double HTMLFactor = 1.0;   // drawing canvas pixels per screen pixel
  double MHTMLFactor = 1.0;  // measuring canvas pixels per screen pixel
  SIZE PageViewport{0, 0};   // device extent of the scaled page (Page set)
  double ResFactor = 1.0;   // 0.1 mm per screen pixel
  double scalefactor = 1.0;
  Integer hfntsize = 0, ffntsize = 0, fntlineHeight = 0, fntvspace = 0, fnthspace = 0;
  Integer spacing = 0, xsize = 0, ysize = 0;
  Integer HeaderSize = 0, FooterSize = 0, topIndent = 0, footIndent = 0;
  Integer pagnum = 0, pagCol = 0, pagRow = 0, StartCol = 0, EndCol = 0;
  bool multiCol = false, repeatCols = false, Cancelled = false;
  Integer LastRowMeasured = -1, LastRowHeight = 0;
  void ComputeRoom(bool WithTitleBlock);

  // The canvas's own objects, put back when the run ends, and the working
  // brush and font of a cell.
  std::unique_ptr<TFont> SavedFont, CellFont;
  std::unique_ptr<TPen> SavedPen, FramePen;
  std::unique_ptr<TBrush> SavedBrush, CellBrush;
  // The canvas's font (the print font) and brush as a page starts. Cells
  // leave their font on the canvas from row to row (a printer's driver
  // takes its time over every font it is given, and one that comes and goes
  // costs it on every text after); the page events get these back.
  std::unique_ptr<TFont> StartFont;
  std::unique_ptr<TBrush> StartBrush;
  void CanvasAsAtStart();

  // The fonts texts are measured in, made once a run: measuring through
  // the canvas would make and select a font object for every cell.
  struct TMeasureFont {
    UnicodeString Name;
    Integer Height, Orientation;
    TFontStyles Style;
    TFontCharset Charset;
    TFontPitch Pitch;
    std::unique_ptr<TFont> Font;
    Integer LineHeight;  // of "gh"
  };
  std::vector<TMeasureFont> MeasureFonts;
  size_t MeasureSelected = SIZE_MAX;
  HGDIOBJ MeasureKept = nullptr;  // the canvas's font while a measuring font is selected
  Integer TextExtentX(const UnicodeString& s);
};

}  // namespace GridPrint
