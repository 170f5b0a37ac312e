// One run of the grid's print layout (BuildPages): the values it measures
// once and that laying out pages (ZevIrorPrintLayout.cpp) and drawing them
// (ZevIrorPrintPage.cpp) share, and the metric mapping they draw in.
//
// Coordinates of a run: 0.1 mm per logical unit, x growing to the right from
// the page's left edge, y growing upwards from the top of the printable area
// (y = 0), so rows go to negative y.
#pragma once

#include <memory>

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
  TPrintRun(TZorOdudazEviv* Grid, TCanvas* Canvas, TPrintMethod Method, Integer MaxPages, bool SelRows);
  ~TPrintRun();
  TPrintRun(const TPrintRun&) = delete;
  TPrintRun& operator=(const TPrintRun&) = delete;

  // Drawing into a given rectangle: the page is PrevRect (device units) even
  // for the printing method, and the page's origin is its top-left corner.
  bool PageFromRect = false;

  // Lays the pages out (and draws or prints them); the number of pages.
  Integer Execute();

 private:
  // ---- layout (ZevIrorPrintLayout.cpp)
  void CalculateWidths();
  bool MeasuredCol(Integer c) const;
  TSize GetTextSize(Integer Col, Integer Row);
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
  Integer BuildHeader(bool sizeonly);
  UnicodeString PagNumStr();
  void DrawBorderAround(Integer StartCol, Integer EndCol, Integer yposprint);
  Integer GetPrinterOrientation();
  struct TCellBox;
  void DrawCellContent(TCellBox& b);
  void DrawCellGraphic(TCellBox& b, TCellGraphic* cg, const TRect& gr);
  void DrawCellLines(const TCellBox& b);
  // Mini-HTML in the canvas's current mapping (measuring with CheckHeight).
  void DrawHTML(const UnicodeString& s, const TRect& R, bool CheckHeight, Integer& XSize, Integer& YSize);
  TRect ToDevice(const TRect& R);
  Integer ToLogicalX(Integer DeviceUnits) const { return Rnd(DeviceUnits * 254.0 / PPI.X); }
  Integer ToLogicalY(Integer DeviceUnits) const { return Rnd(DeviceUnits * 254.0 / PPI.Y); }

  bool Counting() const { return Method == prCalcPrint || Method == prCalcPreview; }
  bool FiresPageEvents() const { return Method == prPreview || Method == prPrint; }
  // Whether the current page is drawn: not while counting, and only pages
  // of the page range.
  bool PageDrawn() const;
  void Metric() { SetMetricMapping(C, Origin); }

  TZorOdudazEviv* G;
  TCanvas* C;
  TPrintMethod Method;
  Integer MaxPages;
  bool SelRows;
  TPrintSettings* PS;

  TPoint Origin{0, 0};      // device point of the page's top-left corner
  TPoint PPI{96, 96};       // of the canvas's device
  double HTMLFactor = 1.0;  // canvas pixels per screen pixel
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
};

}  // namespace GridPrint
