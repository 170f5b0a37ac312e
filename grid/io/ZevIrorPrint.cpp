// Printing and preview: the entry points that set the print range, the
// page and the page range and run the layout (ZevIrorPrintLayout.cpp) once
// to count pages and once to print or draw; the metric mapping they draw
// in; and the measuring helpers that other parts of the grid share.
#include <algorithm>
#include <climits>
#include <cmath>

#include "grid/io/PrintRun_p.h"
#include "grid/model/GridIOSettings.h"
#include "render/ZezOdorText.h"
#include "vcl/Printers.h"

namespace GridPrint {

TMapping SaveMapping(HDC DC) {
  TMapping m;
  m.Mode = GetMapMode(DC);
  GetWindowExtEx(DC, &m.WindowExt);
  GetViewportExtEx(DC, &m.ViewportExt);
  GetWindowOrgEx(DC, &m.WindowOrg);
  GetViewportOrgEx(DC, &m.ViewportOrg);
  return m;
}

void RestoreMapping(HDC DC, const TMapping& M) {
  SetMapMode(DC, M.Mode);
  if (M.Mode == MM_ISOTROPIC || M.Mode == MM_ANISOTROPIC) {
    SetWindowExtEx(DC, M.WindowExt.cx, M.WindowExt.cy, nullptr);
    SetViewportExtEx(DC, M.ViewportExt.cx, M.ViewportExt.cy, nullptr);
  }
  SetWindowOrgEx(DC, M.WindowOrg.x, M.WindowOrg.y, nullptr);
  SetViewportOrgEx(DC, M.ViewportOrg.x, M.ViewportOrg.y, nullptr);
}

TPoint CanvasPixelsPerInch(TCanvas* Canvas) {
  if (auto* pc = dynamic_cast<TPrinterCanvas*>(Canvas)) return pc->GetPrinter()->GetPixelsPerInch();
  const HDC dc = Canvas->GetHandle();
  const Integer x = GetDeviceCaps(dc, LOGPIXELSX), y = GetDeviceCaps(dc, LOGPIXELSY);
  return TPoint(x > 0 ? x : 96, y > 0 ? y : 96);
}

// The platform's metric mode rounds the device's size to whole millimetres;
// this mapping takes the resolution itself, so that a page measured as
// pixels x 254 / resolution is exactly as wide in logical units.
void SetMetricMapping(TCanvas* Canvas, TPoint Origin) {
  const HDC dc = Canvas->GetHandle();
  const TPoint ppi = CanvasPixelsPerInch(Canvas);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, 254, 254, nullptr);
  SetViewportExtEx(dc, ppi.X, -ppi.Y, nullptr);
  SetViewportOrgEx(dc, Origin.X, Origin.Y, nullptr);
}

void SetDeviceMapping(TCanvas* Canvas) {
  const HDC dc = Canvas->GetHandle();
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

}  // namespace GridPrint

using namespace GridPrint;

namespace {

// The cells of a requested range that exist: the layout indexes its column
// arrays and the rows by this range.
TGridRect PrintableRect(TZorOdudazEviv* g, const TGridRect& R) {
  return TGridRect(std::max<Integer>(0, R.Left), std::max<Integer>(0, R.Top), std::min(R.Right, g->GetColCount() - 1),
                   std::min(R.Bottom, g->GetRowCount() - 1));
}

// The printer's page in 0.1 mm, with the orientation the print settings
// give it (as a print sets it).
TSize PrinterPage(TPrinter* Prn, TPrintSettings* PS) {
  if (!Prn->GetPrinting() && !PS->UseDefaultOrientation) Prn->SetOrientation(PS->Orientation);
  const TPoint ppi = Prn->GetPixelsPerInch();
  return TSize{Rnd(254.0 / ppi.X * Prn->GetPageWidth()), Rnd(254.0 / ppi.Y * Prn->GetPageHeight())};
}

// The printer a preview lays its pages out for, as Print() would print:
// the chosen one, else the system's default; nullptr when there is none
// or it cannot be reached.
TPrinter* PreviewPrinter(TPrintSettings* PS, TSize& Page, UnicodeString& Name) {
  TPrinter* prn = Printer();
  try {
    const Integer index = prn->GetPrinterIndex();
    Page = PrinterPage(prn, PS);
    if (Page.cx <= 0 || Page.cy <= 0) return nullptr;
    Name = prn->GetPrinters()->GetStrings(index);
    return prn;
  } catch (const EPrinter&) {
    return nullptr;
  }
}

}  // namespace

// ---- print ----------------------------------------------------------------------------------

void TZorOdudazEviv::Print() { PrivatePrintRect(TGridRect(0, 0, GetColCount() - 1, GetRowCount() - 1), false); }

void TZorOdudazEviv::PrintSelection() { PrivatePrintRect(GetSelection(), false); }

void TZorOdudazEviv::PrintRect(const TGridRect& Gridrect) { PrivatePrintRect(Gridrect, false); }

void TZorOdudazEviv::PrintSelectedRows() {
  PrivatePrintRect(TGridRect(0, 0, GetColCount() - 1, GetRowCount() - 1), true);
}

void TZorOdudazEviv::PrintSelectedCols() {
  PrivatePrintRect(TGridRect(0, 0, GetColCount() - 1, GetRowCount() - 1), true);
}

void TZorOdudazEviv::PrivatePrintRect(const TGridRect& Gridrect, bool SelRows) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  ExportNotification(esExportStart, -1);
  FPrintRect = PrintableRect(this, Gridrect);
  TPrinter* prn = Printer();
  const TSize page = PrinterPage(prn, FPrintSettings.get());
  PrevRect = TRect(0, 0, page.cx, page.cy);
  prn->SetTitle(FPrintSettings->JobName);

  FUseCacheRowHeights = false;
  Integer pages = INT_MAX;
  if (!FastPrint) {
    // Counted on the printer's own canvas: text measured at the screen's
    // resolution is narrower or wider than printed, so the printing pass
    // would cut other column bands than the count and print pages past the
    // counted range, which are then lost.
    TCanvas* gc = prn->GetCanvas();
    const TMapping keep = SaveMapping(gc->GetHandle());
    SetMetricMapping(gc);
    try {
      pages = BuildPages(gc, prCalcPrint, -1, SelRows);
    } catch (...) {
      RestoreMapping(gc->GetHandle(), keep);
      throw;
    }
    RestoreMapping(gc->GetHandle(), keep);
    FUseCacheRowHeights = true;
  }
  FPrintPageFrom = 1;
  FPrintPageTo = pages;
  FPrintPageNum = pages;
  if (OnPrintStart) {
    OnPrintStart(this, pages, FPrintPageFrom, FPrintPageTo);
    if (FPrintPageFrom == 0 || FPrintPageTo == 0 || FPrintPageTo < FPrintPageFrom) return;
  }

  const bool began = !prn->GetPrinting();
  if (began) prn->BeginDoc();
  TCanvas* pc = prn->GetCanvas();
  const TMapping keep = SaveMapping(pc->GetHandle());
  try {
    SetMetricMapping(pc);
    pc->GetBrush()->SetColor(clWhite);
    pc->GetPen()->SetColor(clWhite);
    pc->FillRect(PrevRect);
    FPrintPageNum = FPrintPageTo;
    BuildPages(pc, prPrint, pages, SelRows);
  } catch (...) {
    RestoreMapping(pc->GetHandle(), keep);
    if (began) {
      try {
        prn->EndDoc();
      } catch (...) {
      }
    }
    throw;
  }
  RestoreMapping(pc->GetHandle(), keep);
  if (began) prn->EndDoc();
  ExportNotification(esExportDone, -1);
}

// ---- preview ----------------------------------------------------------------------------------

void TZorOdudazEviv::PrintPreview(TCanvas* Canvas, const TRect& Displayrect) {
  PrivatePrintPreviewRect(Canvas, Displayrect, TGridRect(0, 0, GetColCount() - 1, GetRowCount() - 1), false);
}

void TZorOdudazEviv::PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect) {
  PrivatePrintPreviewRect(Canvas, Displayrect, Gridrect, false);
}

void TZorOdudazEviv::PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect) {
  PrivatePrintPreviewRect(Canvas, Displayrect, GetSelection(), false);
}

void TZorOdudazEviv::PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect) {
  PrivatePrintPreviewRect(Canvas, Displayrect, TGridRect(0, 0, GetColCount() - 1, GetRowCount() - 1), true);
}

void TZorOdudazEviv::PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect) {
  PrivatePrintPreviewRect(Canvas, Displayrect, TGridRect(0, 0, GetColCount() - 1, GetRowCount() - 1), true);
}

// With a printer the pages are laid out on the printer's canvas and page,
// so that they are the pages it prints, and each is drawn scaled into the
// rectangle; without one, on the preview's canvas and rectangle.
void TZorOdudazEviv::PrivatePrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect,
                                             bool SelRows) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  ExportNotification(esExportStart, -1);
  FPrintRect = PrintableRect(this, Gridrect);
  TSize page{0, 0};
  FPrintPreviewPrinter.clear();
  TPrinter* prn = PreviewPrinter(FPrintSettings.get(), page, FPrintPreviewPrinter);
  TCanvas* measure = prn ? prn->GetCanvas() : nullptr;
  const HDC dc = Canvas->GetHandle();
  const TMapping keep = SaveMapping(dc);
  const TMapping keepMeasure = measure ? SaveMapping(measure->GetHandle()) : TMapping();
  auto restore = [&] {
    RestoreMapping(dc, keep);
    if (measure) RestoreMapping(measure->GetHandle(), keepMeasure);
  };
  auto run = [&](TPrintMethod Method, Integer MaxPages) {
    PrevRect = Displayrect;
    TPrintRun r(this, Canvas, Method, MaxPages, SelRows, measure);
    if (measure) r.Page = page;
    return r.Execute();
  };
  try {
    SetMetricMapping(Canvas, Displayrect.TopLeft());
    if (measure) SetMetricMapping(measure);
    FUseCacheRowHeights = false;
    Integer pages = 1;
    if (!FastPrint) {
      pages = run(prCalcPreview, -1);
      FPrintPageNum = pages;
      FUseCacheRowHeights = true;
    }
    Integer from = 1, to = pages;
    FIsPrintPreview = true;
    if (OnPrintStart) OnPrintStart(this, pages, from, to);
    if (from > 0 && to > 0 && to >= from) run(prPreview, pages);
  } catch (...) {
    restore();
    ExportNotification(esExportDone, -1);
    FIsPrintPreview = false;
    throw;
  }
  restore();
  ExportNotification(esExportDone, -1);
  FIsPrintPreview = false;
}

void TZorOdudazEviv::SetPreviewPage(Integer Value) {
  FPrintPageFrom = Value;
  FPrintPageTo = Value;
}

// ---- drawing into a rectangle ---------------------------------------------------------------

void TZorOdudazEviv::PrintDraw(TCanvas* Canvas, const TRect& DrawRect) {
  PrintDrawRect(Canvas, DrawRect, TGridRect(0, 0, GetColCount() - 1, GetRowCount() - 1));
}

// The page is the given rectangle (not the canvas's clip rectangle), drawn
// from its own corner.
void TZorOdudazEviv::PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  FPrintRect = PrintableRect(this, Gridrect);
  PrevRect = DrawRect;
  FPrintPageFrom = FPrintPageTo = FPrintPageNum = 1;
  FUseCacheRowHeights = false;  // no counting pass: heights of an earlier print do not apply
  const HDC dc = Canvas->GetHandle();
  const TMapping keep = SaveMapping(dc);
  try {
    SetMetricMapping(Canvas, DrawRect.TopLeft());
    TPrintRun run(this, Canvas, prPrint, 1, false);
    run.PageFromRect = true;
    run.Execute();
  } catch (...) {
    RestoreMapping(dc, keep);
    throw;
  }
  RestoreMapping(dc, keep);
}

// ---- measuring helpers ---------------------------------------------------------------------------

Integer TZorOdudazEviv::XOffsetSize() { return XYOffsetTopLeftOnly ? XYOffset.X : 2 * XYOffset.X; }

Integer TZorOdudazEviv::YOffsetSize() { return XYOffsetTopLeftOnly ? XYOffset.Y : 2 * XYOffset.Y; }

Integer TZorOdudazEviv::MaxLinesInRow(Integer ARow) {
  if (GetColCount() == 0 || !Multilinecells) return 1;
  Integer most = 0;
  for (Integer c = 0; c < GetColCount(); ++c)
    most = std::max<Integer>(most, ZezOdor::LinesInText(GetCellEx(RemapCol(c), ARow), Multilinecells));
  return most;
}

Integer TZorOdudazEviv::MaxCharsInCol(Integer ACol) {
  Integer longest = 0;
  for (Integer r = 0; r < GetRowCount(); ++r) {
    UnicodeString s = SaveCell(ACol, r);
    while (!s.empty()) longest = std::max(longest, Integer(ZezOdor::GetNextLine(s, Multilinecells).size()));
  }
  return longest;
}

Integer TZorOdudazEviv::MapFontHeight(Integer pointsize) {
  return -Integer(std::trunc(pointsize * 254.0 / 72.0 * Fontscalefactor));
}

Integer TZorOdudazEviv::MapFontSize(Integer Height) { return Integer(std::trunc(Height * 72.0 / 254.0)); }
