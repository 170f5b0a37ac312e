// The print layout engine: measures printed columns and rows in 0.1 mm,
// scales the columns to the page, cuts them into bands that fit across a
// page, cuts each band's rows into pages, reserves the header and footer
// room and repeats fixed rows and columns. The same run counts pages, prints
// them or draws a preview (ZevIrorPrintPage.cpp draws).
#include <algorithm>
#include <climits>
#include <cmath>

#include "grid/io/PrintRun_p.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/RichEditLink.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/Printers.h"

namespace GridPrint {

namespace {

bool AtTop(TPrintPosition p) { return p == ppTopLeft || p == ppTopRight || p == ppTopCenter; }
bool AtBottom(TPrintPosition p) { return p == ppBottomLeft || p == ppBottomRight || p == ppBottomCenter; }

// Pixels per inch of the grid's own window (the screen).
Integer ScreenPixelsPerInchX(TZorOdudazEviv* g) {
  // A failed query reports 0, which the callers test for: the HTML factors then stay 1.0 and
  // ResFactor assumes 96 pixels per inch.
  const Integer ppi = GetDeviceCaps(g->GetCanvas()->GetHandle(), LOGPIXELSX);
  return ppi > 0 ? ppi : 0;
}

}  // namespace

// Without a measuring canvas of its own the run measures on the canvas it draws on, so M and C may
// be the same object. Code that changes M's font or mapping then changes C's too and has to put it
// back.
TPrintRun::TPrintRun(TZorOdudazEviv* Grid, TCanvas* Canvas, TPrintMethod AMethod, Integer AMaxPages, bool ASelRows,
                     TCanvas* Measure)
    : G(Grid),
      C(Canvas),
      M(Measure ? Measure : Canvas),
      Method(AMethod),
      MaxPages(AMaxPages),
      SelRows(ASelRows),
      PS(Grid->GetPrintSettings()),
      SavedFont(new TFont),
      CellFont(new TFont),
      SavedPen(new TPen),
      FramePen(new TPen),
      SavedBrush(new TBrush),
      CellBrush(new TBrush),
      StartFont(new TFont),
      StartBrush(new TBrush) {}

// Event handlers get the print font and brush recorded in Execute, not whatever look the last
// printed cell left on the canvas.
void TPrintRun::CanvasAsAtStart() {
  C->SetFont(StartFont.get());
  C->SetBrush(StartBrush.get());
}

// An exception can leave Execute with a measuring font still selected in M. It must be deselected
// before MeasureFonts destroys the fonts; after a normal run the call finds nothing selected and
// returns.
TPrintRun::~TPrintRun() { EndMeasuring(); }

// Sets 0.1 mm units with y growing upwards, so positions down the page are negative. With a
// PageViewport the page is squeezed into it instead: a page of 2100 x 2970 on 210 x 297 pixels
// puts the point (1000, -1000) at pixel (100, 100) from Origin.
void TPrintRun::Metric() {
  if (PageViewport.cx <= 0) {
    SetMetricMapping(C, Origin);
    return;
  }
  const HDC dc = C->GetHandle();
  // The mode comes first, because the extents set below are ignored in the fixed metric modes.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, Page.cx, Page.cy, nullptr);
  // The negative height turns the y axis upwards, as the layout's negative y values need.
  SetViewportExtEx(dc, PageViewport.cx, -PageViewport.cy, nullptr);
  SetViewportOrgEx(dc, Origin.X, Origin.Y, nullptr);
}

// Selects the wanted font straight into M's device context and returns its index in MeasureFonts.
// Fonts are kept for the run and found again by their look, so cells alike share one handle. The
// canvas object does not know of this selection; EndMeasuring has to undo it before M is used
// through its own font.
size_t TPrintRun::SelectMeasureFont(TFont* Font, Integer Orientation) {
  const Integer height = G->MapFontHeight(Font->GetSize());
  auto same = [&](const TMeasureFont& f) {
    return f.Height == height && f.Orientation == Orientation && f.Style == Font->GetStyle() &&
           f.Charset == Font->GetCharset() && f.Pitch == Font->GetPitch() && f.Name == Font->GetName();
  };
  // The font selected last is tried first, so a run of cells alike needs no search.
  size_t i = MeasureSelected;
  if (i == SIZE_MAX || !same(MeasureFonts[i])) {
    i = 0;
    while (i < MeasureFonts.size() && !same(MeasureFonts[i])) ++i;
    if (i == MeasureFonts.size()) {
      auto f = std::make_unique<TFont>();
      f->Assign(Font);
      f->SetHeight(height);
      f->SetOrientation(Orientation);
      // The font sits behind a pointer, so growth of the vector does not move the object whose
      // handle may be selected. The -1 marks a line height not measured yet.
      MeasureFonts.push_back(
          {Font->GetName(), height, Orientation, Font->GetStyle(), Font->GetCharset(), Font->GetPitch(), std::move(f), -1});
    }
  }
  if (i != MeasureSelected) {
    const HGDIOBJ old = SelectObject(M->GetHandle(), MeasureFonts[i].Font->GetHandle());
    // Only the first selection returns the canvas's own font. Later ones return one of the
    // measuring fonts, which must not overwrite it.
    if (MeasureSelected == SIZE_MAX) MeasureKept = old;
    MeasureSelected = i;
  }
  // Measured once for a font, and after the selection above, since the extent is that of the font
  // currently in the context.
  if (MeasureFonts[i].LineHeight < 0) {
    SIZE sz{0, 0};
    GetTextExtentPoint32W(M->GetHandle(), L"gh", 2, &sz);
    MeasureFonts[i].LineHeight = sz.cy;
  }
  return i;
}

// Puts back the font that M had before the first SelectMeasureFont. SIZE_MAX stands for none
// selected, so repeated calls do nothing and the next SelectMeasureFont selects afresh.
void TPrintRun::EndMeasuring() {
  if (MeasureSelected == SIZE_MAX) return;
  SelectObject(M->GetHandle(), MeasureKept);
  MeasureKept = nullptr;
  MeasureSelected = SIZE_MAX;
}

// Asks the device context directly, so that the font chosen by SelectMeasureFont is the one
// measured.
Integer TPrintRun::TextExtentX(const UnicodeString& s) {
  SIZE sz{0, 0};
  GetTextExtentPoint32W(M->GetHandle(), s.c_str(), int(s.size()), &sz);
  return sz.cx;
}

// pagnum counts from 0 and the page range from 1: a range of 2 to 3 draws pagnum 1 and 2. Pages
// outside the range are still laid out, which keeps the page breaks and numbers the same.
bool TPrintRun::PageDrawn() const {
  return !Counting() && pagnum + 1 >= G->FPrintPageFrom && pagnum + 1 <= G->FPrintPageTo;
}

// Leaves Font on M, so the caller must set or restore M's font afterwards.
Integer TPrintRun::TextHeightOf(TFont* Font) {
  M->SetFont(Font);
  M->GetFont()->SetHeight(G->MapFontHeight(Font->GetSize()));
  return M->TextHeight(L"gh");
}

// Runs the whole layout and returns the number of pages laid out, whether drawn or not: pagnum
// rises once at each page break and once at the end of each column band. Units, fonts, page size
// and widths are settled in that order because each step measures with what the one before has
// set.
Integer TPrintRun::Execute() {
  const TGridRect R = G->FPrintRect;
  const HDC dc = C->GetHandle();
  SavedFont->Assign(C->GetFont());
  SavedPen->Assign(C->GetPen());
  SavedBrush->Assign(C->GetBrush());
  TFont measureFont;
  // Measuring changes M's font. When M is C, SavedFont already covers it.
  if (M != C) measureFont.Assign(M->GetFont());

  // 1. Arrays, resolutions, the metric mapping.
  SetDeviceMapping(C);
  // One entry more than there are columns, because the right edge of column c is stored as
  // Indents[c + 1].
  const size_t columns = size_t(std::max<Integer>(0, G->GetColCount() + G->NumHiddenColumns())) + 1;
  G->MaxWidths.assign(columns, 0);
  G->Indents.assign(columns, 0);
  PPI = CanvasPixelsPerInch(C);
  MPPI = M == C ? PPI : CanvasPixelsPerInch(M);
  if (Page.cx > 0 && Page.cy > 0) {
    // The page scaled into the preview's rectangle, whole and undistorted.
    const double f = std::min(double(G->PrevRect.Width()) / Page.cx, double(G->PrevRect.Height()) / Page.cy);
    // For a page of 2100 x 2970 and a rectangle of 420 x 400 pixels, f is the smaller of 0.2 and
    // 0.1347. The page becomes 283 x 400 pixels, and 254 tenths of a millimetre to the inch give a
    // resolution of 34.
    PageViewport = SIZE{std::max<LONG>(1, Rnd(Page.cx * f)), std::max<LONG>(1, Rnd(Page.cy * f))};
    PPI = TPoint(std::max<Integer>(1, Rnd(f * 254)), std::max<Integer>(1, Rnd(f * 254)));
  }
  const Integer screenPPI = ScreenPixelsPerInchX(G);
  // Turns screen pixels into device pixels for the HTML drawing: 600 per inch on paper against 96
  // on the screen gives 6.25.
  HTMLFactor = screenPPI > 0 ? double(PPI.X) / screenPPI : 1.0;
  MHTMLFactor = screenPPI > 0 ? double(MPPI.X) / screenPPI : 1.0;
  // A preview, or a drawing into a given rectangle, starts at the
  // rectangle's own corner.
  if (Method == prPreview || Method == prCalcPreview || PageFromRect) Origin = G->PrevRect.TopLeft();
  // Needs Origin and PageViewport, which are settled just above; the heights measured below are in
  // these units.
  Metric();
  G->Fontscalefactor = 1.0;

  // 2. Frame pen, header and footer font heights, the print font.
  FramePen->SetColor(clBlack);
  FramePen->SetStyle(PS->BorderStyle);
  // In units of 0.1 mm: a frame line of 1 mm for the double border, otherwise 0.2 mm.
  FramePen->SetWidth(PS->Borders == pbDouble ? 10 : 2);
  C->SetPen(FramePen.get());
  // Both heights come before the print font is set, since TextHeightOf leaves the header or footer
  // font on M.
  hfntsize = TextHeightOf(PS->GetHeaderFont());
  ffntsize = TextHeightOf(PS->GetFooterFont());
  for (TCanvas* on : {M, C}) {
    on->SetFont(PS->GetFont());
    on->GetFont()->SetHeight(G->MapFontHeight(PS->GetFont()->GetSize()));
  }
  fnthspace = M->TextWidth(L"g") / 2;
  // Recorded here, after the print font and before any cell look, for CanvasAsAtStart.
  StartFont->Assign(C->GetFont());
  StartBrush->Assign(C->GetBrush());
  {
    // Measured on the grid's own canvas at one unit per pixel, so that the
    // counting pass and the printing pass agree whatever the devices.
    TCanvas* gc = G->GetCanvas();
    const HDC gdc = gc->GetHandle();
    // This is the grid's live window canvas, so its mapping and font are put back as soon as the
    // height is taken.
    const TMapping keep = SaveMapping(gdc);
    SetDeviceMapping(gc);
    TFont keepFont;
    keepFont.Assign(gc->GetFont());
    gc->SetFont(PS->GetFont());
    gc->GetFont()->SetHeight(G->MapFontHeight(PS->GetFont()->GetSize()));
    fntlineHeight = gc->TextHeight(L"gh");
    gc->SetFont(&keepFont);
    RestoreMapping(gdc, keep);
  }
  // An eighth of a line, used as padding above and below a row: a line height of 40 gives 5.
  fntvspace = fntlineHeight / 8;
  LastRowMeasured = -1;
  // A pass that follows a counting pass keeps the heights measured there, so both break the pages
  // at the same rows. Any other pass starts with an empty cache, which GetRowHeight fills.
  if (!G->FUseCacheRowHeights) G->FCacheRowHeights->Clear();

  // 3. The page.
  if (PageViewport.cx > 0) {
    xsize = Page.cx;
    // ysize is the y of the page's bottom edge and therefore negative: -2970 for a page 2970 high.
    // Comparisons against it below rely on that sign.
    ysize = -Page.cy;
    G->PrevRect = TRect(0, 0, xsize, ysize);
  } else if (Method == prPrint && !PageFromRect) {
    RECT clip{}, gridClip{};
    // The clip box is reported in logical units, so with the metric mapping set its bottom is
    // already negative.
    GetClipBox(dc, &clip);
    GetClipBox(G->GetCanvas()->GetHandle(), &gridClip);
    xsize = clip.right - gridClip.left;
    ysize = clip.bottom;
  } else if (Method == prCalcPrint) {
    xsize = G->PrevRect.Width();
    // Here the rectangle's numbers are taken as 0.1 mm without conversion: Top 0 and Bottom 2970
    // give -2970.
    ysize = -G->PrevRect.Bottom - G->PrevRect.Top;
  } else {
    POINT pts[2] = {{G->PrevRect.Left, G->PrevRect.Top}, {G->PrevRect.Right, G->PrevRect.Bottom}};
    // The preview rectangle comes in pixels, so the conversion depends on the mapping that Metric
    // has set. PrevRect holds logical units from here on.
    DPtoLP(dc, pts, 2);
    G->PrevRect = TRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    xsize = G->PrevRect.Width();
    ysize = G->PrevRect.Bottom - G->PrevRect.Top;
  }
  // The size of a screen pixel in 0.1 mm, about 2.646 at 96 pixels per inch; 100 pixels become 265
  // units.
  ResFactor = 254.0 / (screenPPI > 0 ? screenPPI : 96);
  G->FPrintPageRect = TRect(0, 0, xsize, ysize);

  // 4.-5. Column widths.
  spacing = PS->UseFixedWidth ? 0 : PS->ColumnSpacing + 20;
  scalefactor = 1.0;
  CalculateWidths();
  Integer selected = 0, TotalWidth = 0;
  for (Integer c = R.Left; c <= R.Right; ++c)
    if (IsSelCol(c)) {
      TotalWidth += G->MaxWidths[c] + spacing;
      ++selected;
    }

  // 6. Fit to page. The spacing counts the same columns as the widths do,
  // and a factor that is not positive (a page narrower than the spacing)
  // leaves the widths as they are.
  if (PS->FitToPage != fpNever) {
    // Spacing is not scaled, so it is taken off both sides. With 4 columns of spacing 20, margins
    // of 100 each, a page of 1900 and a TotalWidth of 3320, the factor is (1900 - 200 - 80) /
    // (3320 - 80) = 0.5.
    const Integer tw = selected * spacing;
    // Equal sums mean that the columns have no width at all; skipping them avoids a division by
    // zero.
    if (TotalWidth != tw)
      scalefactor = double(xsize - PS->RightSize - PS->LeftSize - tw) / double(TotalWidth - tw);
    if ((PS->FitToPage == fpShrink && scalefactor > 1) || (PS->FitToPage == fpGrow && scalefactor < 1))
      scalefactor = 1.0;
    if (PS->FitToPage == fpCustom && scalefactor != 1.0) {
      bool allow = true;
      if (G->OnFitToPage) G->OnFitToPage(G, scalefactor, allow);
      if (!allow) scalefactor = 1.0;
    }
    if (scalefactor <= 0) scalefactor = 1.0;
    if (scalefactor != 1.0) {
      // Starts at column 0 rather than R.Left, because fixed columns repeated from outside the
      // range must shrink with the others. Truncating keeps the sum of the rounded widths within
      // the page.
      for (Integer c = 0; c <= R.Right; ++c)
        if (MeasuredCol(c)) G->MaxWidths[c] = Integer(std::trunc(G->MaxWidths[c] * scalefactor));
      hfntsize = Rnd(hfntsize * scalefactor);
    }
  }

  // 7.
  if (G->OnPrintSetColumnWidth)
    for (Integer c = R.Left; c <= R.Right; ++c) G->OnPrintSetColumnWidth(G, c, G->MaxWidths[c]);

  // 8.
  StartCol = EndCol = R.Left;
  pagnum = 0;
  pagCol = 0;
  multiCol = false;
  Cancelled = false;
  Integer LastRow = -1;
  const Integer fixedRows = G->GetFixedRows(), fixedCols = G->GetFixedCols();
  // A range that reaches from the first normal row, or above it, to the last row before the fixed
  // footers counts as the whole grid. With 1 fixed row, 100 rows and no footers that is Top at
  // most 1 and Bottom at least 99.
  const TGridExportState es =
      fixedRows >= R.Top && G->GetRowCount() - 1 - G->GetFixedFooters() <= R.Bottom ? esExportNewRow : esExportSelRow;

  // 9. Column bands.
  while (EndCol <= R.Right && !Cancelled) {
    Integer SpaceForFixedCols = 0;
    pagRow = 0;
    ++pagCol;
    // Fixed columns are repeated unless the band itself begins with them. With one fixed column
    // and a range from column 0, the first band has it anyway and later bands repeat it; a range
    // from column 3 repeats it from the first band on.
    repeatCols = fixedCols > 0 && PS->RepeatFixedCols && (StartCol != R.Left || R.Left > fixedCols - 1);
    if (repeatCols)
      for (Integer m = 0; m < fixedCols; ++m) SpaceForFixedCols += G->MaxWidths[m] + spacing;

    // Columns that do not print take no room in the band.
    Integer SpaceForCols = SpaceForFixedCols;
    const Integer room = xsize - PS->RightSize;
    // Takes columns while they fit. With room for 1000 and columns of 400 the sum goes 400, 800,
    // 1200; the third is taken back and EndCol returns to the second.
    while (SpaceForCols <= room && EndCol <= R.Right) {
      const Integer w = IsSelCol(EndCol) ? G->MaxWidths[EndCol] + spacing : 0;
      SpaceForCols += w;
      if (SpaceForCols <= room) {
        ++EndCol;
      } else {
        SpaceForCols -= w;
        --EndCol;
        break;
      }
    }
    // Corrects both ends of the loop: EndCol one past the range when the columns ran out, and one
    // before StartCol when a single column is wider than the page. A band thus holds at least one
    // column and the outer loop advances.
    EndCol = std::clamp(EndCol, StartCol, std::max(StartCol, R.Right));
    // Set before the band's first header is drawn, since PagNumStr then numbers pages by row and
    // band.
    if (EndCol < R.Right) multiCol = true;
    // ComputeIndents reads this width for centring, so it must be set first.
    G->FPrintPageWidth = SpaceForCols;
    ComputeIndents();
    const Integer offsetForFixed = SpaceForFixedCols;
    // Moves the band right of the repeated fixed columns, including the closing edge at EndCol +
    // 1.
    for (Integer c = StartCol; c <= EndCol + 1; ++c) G->Indents[c] += offsetForFixed;

    // 9.6 Header and footer room; the title block's own height.
    HeaderSize = Scaled(PS->HeaderSize, PS->ScaleHeader);
    FooterSize = Scaled(PS->FooterSize, PS->ScaleFooter);
    ComputeRoom(true);

    // 9.7-9.8 The rows of the band.
    Integer i = R.Top, j = 0, y = 0;
    if (FiresPageEvents() && G->OnPrintPage) {
      CanvasAsAtStart();
      G->OnPrintPage(G, C, pagnum + 1, xsize, ysize);
    }
    while (i <= R.Bottom && !Cancelled) {
      G->ExportNotification(es, i);
      if (j == 0) {
        y = -topIndent;
        BuildHeader(false);
        y -= Rnd(PS->TitleSpacing * scalefactor);
      }
      // On the first page of a range that includes the fixed rows they print in their turn, so
      // they are repeated there only if the range starts below them.
      if (j == 0 && i > 0 && PS->RepeatFixedRows && fixedRows > 0 && (pagRow > 0 || R.Top >= fixedRows)) {
        for (Integer m = 0; m < fixedRows; ++m) PrintRow(y, m);
        ++j;
      }
      if (IsSelRow(i)) PrintRow(y, i);
      ++i;
      // The height of the row to come, measured before the decision to break. GetRowHeight
      // remembers it, so printing that row does not measure again.
      const Integer h = i < G->GetRowCount() ? GetRowHeight(i) : 0;
      ++j;
      bool forced = false;
      if (G->OnPrintNewPage) G->OnPrintNewPage(G, i, forced);
      // Both sides are negative. With ysize -2970 and footIndent 100 the limit is -2870: from y =
      // -2800 a row of 50 ends at -2850 and fits, one of 80 ends at -2880 and does not.
      const bool rowsRemain = i <= R.Bottom, fits = y - h >= ysize + footIndent;
      if (rowsRemain && fits && !forced) continue;
      // The collected cell lines must reach the paper before the handlers run and before
      // StartNewPage leaves the page.
      DrawPageLines();
      if (FiresPageEvents()) {
        if (G->OnPrintPageDone) {
          CanvasAsAtStart();
          G->OnPrintPageDone(G, C, i, y, pagnum + 1, xsize, ysize);
        }
        if (G->OnPrintCancel) G->OnPrintCancel(G, pagnum + 1, Cancelled);
      }
      // A cancelled print ends with this page: no further (blank) page.
      if (((rowsRemain && !fits) || forced) && !Cancelled) {
        DrawBorderAround(StartCol, EndCol, y);
        j = 0;
        // Records that the frame of the page ending here is drawn, for the test after the loop.
        LastRow = i;
        // Called before pagnum is raised; StartNewPage and its numbering count on that.
        StartNewPage();
        // Without a page count the layout stops a band once the last
        // wanted page is done; pages before it are all laid out.
        if (G->FastPrint && pagnum + 1 >= G->FPrintPageTo) i = R.Bottom + 1;
        ++pagnum;
        ++pagRow;
        // Follows the frame, which still needed the finished page's topIndent. The measured title
        // block is added for the band's first page only.
        ComputeRoom(false);
      }
    }
    if (LastRow != i) DrawBorderAround(StartCol, EndCol, y);
    StartCol = EndCol + 1;
    EndCol = StartCol;
    // A new page is opened only if another band follows, while pagnum rises in either case to
    // count the page just finished.
    if (StartCol <= R.Right && !Cancelled) StartNewPage();
    ++pagnum;
  }

  // 11.
  DrawPageLines();
  // The raw font selection has to go before the canvases get their own fonts back.
  EndMeasuring();
  C->SetFont(SavedFont.get());
  C->SetPen(SavedPen.get());
  C->SetBrush(SavedBrush.get());
  if (M != C) M->SetFont(&measureFont);
  G->Fontscalefactor = 1.0;
  if (G->OnPrintDone) G->OnPrintDone(G);
  return pagnum;
}

// Turns widths into left edges: Indents[c] is where column c begins and Indents[c + 1] where it
// ends. With LeftSize 100, spacing 20 and widths 200 and 300 the edges are 100, 320 and 640.
// Columns left out by the selection add nothing. Execute must have set the band, repeatCols and
// FPrintPageWidth.
void TPrintRun::ComputeIndents() {
  std::vector<Integer>& ind = G->Indents;
  const std::vector<Integer>& mw = G->MaxWidths;
  const Integer fixedCols = G->GetFixedCols();
  ind[StartCol] = ind[0] = PS->Centered ? 0 : PS->LeftSize;
  for (Integer j = StartCol; j <= EndCol; ++j) ind[j + 1] = ind[j] + (IsSelCol(j) ? mw[j] + spacing : 0);
  G->FPrintColStart = StartCol;
  G->FPrintColEnd = EndCol;
  if (repeatCols)
    for (Integer m = 1; m < fixedCols; ++m) ind[m] = ind[m - 1] + mw[m - 1] + spacing;
  if (PS->Centered && G->FPrintPageWidth < xsize) {
    // LeftSize plays no part in centring: a band of 1500 on a page of 1900 starts at 200.
    const Integer offset = (xsize - G->FPrintPageWidth) / 2;
    for (Integer c = StartCol; c <= EndCol + 1; ++c) ind[c] += offset;
    // A band that starts right at the fixed columns shares its first edge
    // with them: moved once, not twice.
    if (repeatCols)
      for (Integer m = 0; m <= fixedCols && m < StartCol; ++m) ind[m] += offset;
  }
}

// Sets topIndent and footIndent, the positive distances that rows keep from the page's top and
// bottom edges.
void TPrintRun::ComputeRoom(bool WithTitleBlock) {
  const TStringList* lines = PS->GetTitleLines();
  const bool hasLines = lines->GetCount() > 0;
  const Integer extra = hasLines ? lines->GetCount() - 1 : 0;
  if (AtTop(PS->Time) || AtTop(PS->Date) || AtTop(PS->PageNr) || AtTop(PS->Title)) {
    topIndent = fntvspace + hfntsize + HeaderSize;
    if (AtTop(PS->Title) && hasLines) topIndent += extra * hfntsize;
  } else {
    topIndent = HeaderSize;
  }
  if (AtBottom(PS->Time) || AtBottom(PS->Date) || AtBottom(PS->PageNr) || AtBottom(PS->Title)) {
    footIndent = 2 * (fntvspace + ffntsize) + FooterSize;
    if (AtBottom(PS->Title) && hasLines) footIndent += extra * ffntsize;
  } else {
    // One footer line stays reserved even when nothing is placed at the bottom.
    footIndent = fntvspace + ffntsize + FooterSize;
  }
  if (WithTitleBlock && AtTop(PS->Title) && hasLines) {
    const Integer h = BuildHeader(true);
    // h already includes the lines after the first, so the estimate added for them above is taken
    // out again.
    if (h != 0) topIndent += h + HeaderSize - extra * hfntsize;
  }
}

// Both calls return the same height, which depends on the row alone, so y moves once, after the
// second.
void TPrintRun::PrintRow(Integer& y, Integer ARow) {
  if (repeatCols) BuildColumnsRow(y, 0, G->GetFixedCols() - 1, ARow);
  y -= BuildColumnsRow(y, StartCol, EndCol, ARow);
}

// pagnum still belongs to the finished page, so the one-based number of the new page is pagnum +
// 2.
void TPrintRun::StartNewPage() {
  const Integer next = pagnum + 2;
  if (next < G->FPrintPageFrom || next > G->FPrintPageTo) return;
  // The printer advances only when the finished page was itself printed. With a range from page 3,
  // going from 2 to 3 uses the sheet already open, and going from 3 to 4 asks for a new one.
  if (Method == prPrint && !PageFromRect && pagnum + 1 >= G->FPrintPageFrom && Printer()->GetPrinting())
    Printer()->NewPage();
  Metric();
  if (FiresPageEvents() && G->OnPrintPage) {
    CanvasAsAtStart();
    G->OnPrintPage(G, C, next, xsize, ysize);
  }
}

bool TPrintRun::IsSelRow(Integer ARow) {
  if (!SelRows) return true;
  if (PS->FixedCellsAlways && ARow < G->GetFixedRows()) return true;
  TMouseActions* ma = G->GetMouseActions();
  // Rows chosen singly are looked up one by one; otherwise the selection rectangle counts, both
  // ends included.
  if (ma->DisjunctRowSelect) return G->GetRowSelect(ma->RowSelectPersistent ? G->RemapRowInv(ARow) : ARow);
  const TGridRect s = G->GetSelection();
  return ARow >= s.Top && ARow <= s.Bottom;
}

bool TPrintRun::IsSelCol(Integer ACol) {
  if (!SelRows) return true;
  TMouseActions* ma = G->GetMouseActions();
  // Singly chosen rows print with all their columns, so this test stands before the column tests.
  if (ma->DisjunctRowSelect) return true;
  if (PS->FixedCellsAlways && ACol < G->GetFixedCols()) return true;
  if (ma->DisjunctColSelect) return G->GetColSelect(ACol);
  const TGridRect s = G->GetSelection();
  return ACol >= s.Left && ACol <= s.Right;
}

// The columns whose widths a run measures: those of the print range, and
// the fixed columns that bands repeat beside it (left of a range that starts
// right of them they would otherwise print without width).
bool TPrintRun::MeasuredCol(Integer c) const {
  const TGridRect& R = G->FPrintRect;
  return (c >= R.Left && c <= R.Right) || (PS->RepeatFixedCols && c >= 0 && c < G->GetFixedCols());
}

// Fills MaxWidths in one of three ways: from the grid's widths, from the widths kept by a counting
// pass, or by measuring the cells. Results are unscaled; Execute applies the fit-to-page factor
// later.
void TPrintRun::CalculateWidths() {
  const TGridRect R = G->FPrintRect;
  for (Integer c = 0; c <= R.Right; ++c)
    if (MeasuredCol(c)) G->MaxWidths[c] = 0;
  if (PS->NoAutoSize) {
    // With 96 pixels per inch a column of 64 pixels becomes (64 + 4) * 2.646, rounded to 180.
    for (Integer c = 0; c <= R.Right; ++c)
      if (MeasuredCol(c) && IsSelCol(c)) G->MaxWidths[c] = Rnd((G->GetColWidths(c) + 4) * ResFactor);
    return;
  }
  // The pass after a counting pass takes the widths that pass measured.
  std::vector<Integer>& kept = G->FCacheColWidths;
  // The size test rejects widths kept for another number of columns.
  if (G->FUseCacheRowHeights && kept.size() == G->MaxWidths.size()) {
    for (Integer c = 0; c <= R.Right; ++c)
      if (MeasuredCol(c) && IsSelCol(c)) G->MaxWidths[c] = kept[size_t(c)];
    return;
  }
  auto measure = [&](Integer r) {
    for (Integer c = 0; c <= R.Right; ++c) {
      if (!MeasuredCol(c) || !IsSelCol(c)) continue;
      const Integer rc = G->RemapCol(c);
      const Integer w = PS->UseFixedWidth ? PS->FixedWidth : GetTextSize(rc, r).cx;
      // A cell merged across columns must not widen one of them to the length of its whole text.
      if (w > G->MaxWidths[c] && !G->IsXMergedCell(rc, r)) G->MaxWidths[c] = w;
    }
  };
  // Repeated heading rows may lie above the range, yet their texts need room in the same columns.
  if (PS->RepeatFixedRows)
    for (Integer r = 0; r <= G->GetFixedRows() && r < G->GetRowCount(); ++r) measure(r);
  for (Integer r = R.Top; r <= R.Bottom; ++r) measure(r);
  EndMeasuring();
  // Kept before any scaling, so that the next pass can apply its own factor.
  kept = G->MaxWidths;
}

// Returns a cell's size in 0.1 mm. HTML is measured in device pixels and converted; other text is
// measured in logical units with the shared measuring fonts. Col is the grid's real column, dcol
// the displayed one. With WantWidth false the width may be left unmeasured.
TSize TPrintRun::GetTextSize(Integer Col, Integer Row, bool WantWidth) {
  TSize result{0, 0};
  UnicodeString s = PrintedText(Col, Row);
  const TTextType tt = ZezOdor::TextType(s, G->EnableHTML);
  const Integer dcol = G->DisplColIndex(Col);
  if (tt == ttHTML) {
    // M's font is changed through the canvas below, so the raw selection must be gone first.
    EndMeasuring();
    TFont keep;
    keep.Assign(M->GetFont());
    SetDeviceMapping(M);
    M->SetFont(PS->GetFont());
    M->GetFont()->SetSize(PS->GetFont()->GetSize());
    const Integer width = PS->NoAutoSize ? Rnd((G->GetColWidths(dcol) + 4) * MHTMLFactor) : 65535;
    Integer xs = 0, ys = 0;
    DrawHTML(M, MHTMLFactor, s, TRect(0, 0, width, 65535), true, xs, ys);
    MeasureMetric();
    M->SetFont(&keep);
    result.cx = ToLogicalX(xs);
    result.cy = ToLogicalY(ys) - Rnd(fntvspace * ResFactor);
  } else {
    if (tt == ttRTF) {
      TZuvRichEdit* re = G->GetRichEdit();
      G->CellToRich(Col, Row, re);
      // The rich text is measured as the plain text that the edit control gives back.
      s = re->GetText();
    } else if (tt == ttFormula) {
      s = G->CalcCell(Col, Row);
    }
    TColor colorTo = clNone;
    bool ww = false;
    // Fills CellFont, which SelectMeasureFont looks up just below.
    CellLook(dcol, Row, colorTo, ww);
    G->GetCellWordWrap(Col, Row, ww);
    Integer angle = 0;
    const bool rotated = G->IsRotated(Col, Row, angle);
    // Font orientation counts tenths of a degree, and the sign is turned: 90 becomes -900.
    const size_t font = SelectMeasureFont(CellFont.get(), rotated ? -10 * angle : 0);
    TPoint graphic(0, 0);
    if (PS->PrintGraphics) {
      graphic = G->GetCellGraphicSizeEx(Col, Row, 0);
      graphic = TPoint(Rnd(graphic.X * ResFactor), Rnd(graphic.Y * ResFactor));
    }
    // An empty cell still takes the height of one line.
    if (s.empty()) s = L"gh";
    Integer widest = 0;
    if (ww && PS->NoAutoSize && !rotated) {
      RECT r{0, 0, G->IsXMergedCell(Col, Row) ? 65535 : G->MaxWidths[dcol], 0};
      DrawTextW(M->GetHandle(), s.c_str(), Integer(s.size()), &r,
                G->DrawTextBiDiModeFlags(DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX));
      result.cx = r.right - r.left;
      // The y axis points up, so the computed bottom is negative.
      result.cy = std::abs(r.bottom - r.top);
      widest = result.cx;
    } else {
      // A height alone needs no line measured: the lines are as high as
      // the font's "gh", unless the text is turned.
      const bool widths = WantWidth || rotated || G->OnCustomCellSize;
      Integer lines = 0;
      const bool multi = G->Multilinecells || ww;
      while (!s.empty()) {
        UnicodeString line = ZezOdor::GetNextLine(s, multi);
        ++lines;
        // When the height alone is wanted, counting the lines is enough.
        if (!widths) continue;
        if (G->GetURLShow() && !G->GetURLFull()) ZezOdor::StripURLProtocol(line);
        const Integer w = TextExtentX(line);
        widest = std::max(widest, w);
        result.cx = std::max<Integer>(result.cx, w + graphic.X);
      }
      result.cy = MeasureFonts[font].LineHeight * std::max<Integer>(1, lines);
    }
    if (rotated) {
      const double a = angle * 3.14159265358979323846 / 180;
      const Integer x = result.cx, y = result.cy;
      // The box around the turned text: 300 wide and 40 high at 90 degrees gives 40 wide and 300
      // high.
      result.cx = std::abs(Rnd(std::cos(a) * x)) + std::abs(Rnd(std::sin(a) * y));
      result.cy = std::abs(Rnd(std::sin(a) * widest)) + std::abs(Rnd(std::cos(a) * y));
    }
    result.cy = std::max<LONG>(result.cy, graphic.Y);
    result.cx = std::max<LONG>(result.cx, graphic.X);
  }
  if (G->OnCustomCellSize) {
    // The handler receives M with its own font, not the measuring font.
    EndMeasuring();
    TPoint size(result.cx, result.cy);
    G->OnCustomCellSize(G, M, Col, Row, size, true);
    result = TSize{size.X, size.Y};
  }
  return result;
}

UnicodeString TPrintRun::PrintedText(Integer Col, Integer Row) {
  if (!G->HasDataCell(Col, Row)) return G->GetFormattedCell(Col, Row);
  // A data check box's value would not be on paper without its box.
  bool on = false;
  // Empty when the check box itself is printed, or when the data cell is no check box.
  if (PS->PrintGraphics || !G->IsCellGraphic(Col, Row, {ctDataCheckBox})) return UnicodeString();
  G->GetCheckBoxState(Col, G->RealRowIndex(Row), on);
  return on ? G->GetCheckTrue(Col, Row) : G->GetCheckFalse(Col, Row);
}

// Writes the look into CellFont and CellBrush, which the run shares. Measuring another cell
// overwrites them, so a caller must use them before that. Starting from the grid's font and a
// solid brush keeps the previous cell's look out.
void TPrintRun::CellLook(Integer DisplCol, Integer ARow, TColor& ColorTo, bool& WordWrap) {
  TGridDrawState state;
  TColor mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  TCellGradientDirection gd = GradientVertical;
  ColorTo = clNone;
  WordWrap = G->GetWordWrapEx();
  CellBrush->SetStyle(bsSolid);
  CellFont->Assign(G->GetFont());
  G->GetVisualProperties(DisplCol, ARow, state, true, false, true, CellBrush.get(), ColorTo, mirror, mirrorTo,
                         CellFont.get(), ha, va, WordWrap, gd);
}

// Looks first in the counting pass's cache, then at the row measured last, and measures only after
// that. The padding that BuildColumnsRow adds is not included.
Integer TPrintRun::GetRowHeight(Integer ARow) {
  if (G->FUseCacheRowHeights && ARow >= 0 && ARow < G->FCacheRowHeights->GetCount())
    return G->FCacheRowHeights->GetInteger(ARow);
  if (ARow == LastRowMeasured) return LastRowHeight;
  if (PS->NoAutoSizeRow) return Rnd(G->GetRowHeights(ARow) * ResFactor) + 4;
  Integer height;
  if (PS->UseFixedHeight) {
    height = PS->FixedHeight;
  } else {
    const TGridRect R = G->FPrintRect;
    Integer tallest = 0;
    bool any = false;
    Integer last = 0;
    for (Integer c = R.Left; c <= R.Right; ++c) {
      G->Fontscalefactor = scalefactor;
      const Integer rc = G->RemapCol(c);
      const Integer y = GetTextSize(rc, ARow, false).cy;
      last = y;
      // Cells merged over rows do not set the height of a single row. If no other cell gives a
      // height, the last one measured serves.
      if (!G->IsYMergedCell(rc, ARow) && y > tallest) {
        tallest = y;
        any = true;
      }
    }
    EndMeasuring();
    if (!any) tallest = last;
    // An eighth is added as leading: 80 becomes 90.
    height = tallest + tallest / 8;
    if (G->OnPrintSetRowHeight) G->OnPrintSetRowHeight(G, ARow, height);
  }
  LastRowMeasured = ARow;
  LastRowHeight = height;
  if (ARow >= 0) {
    TIntList* cache = G->FCacheRowHeights.get();
    while (cache->GetCount() <= ARow) cache->Add(0);
    // The list is first filled with zeros up to this row, so that the index exists.
    cache->SetInteger(ARow, height);
  }
  return height;
}

}  // namespace GridPrint

// The run object lives for this one call and measures on the canvas it draws on.
Integer TZorOdudazEviv::BuildPages(TCanvas* ACanvas, TPrintMethod PrintMethod, Integer MaxPages, bool SelRows) {
  GridPrint::TPrintRun run(this, ACanvas, PrintMethod, MaxPages, SelRows);
  return run.Execute();
}
