#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "grid/model/GridIOSettings.h"
#include "grid/model/GridOptions.h"
#include "print_test_util.h"

using namespace PrintTest;

namespace {

// Width of the printed columns first .. last, spacing included (0.1 mm).
Integer PrintedWidth(TZorOdudazEviv* g, Integer first, Integer last) {
  const Integer spacing = g->GetPrintSettings()->ColumnSpacing + 20;
  Integer w = 0;
  for (Integer c = first; c <= last; ++c) w += g->MaxWidths[c] + spacing;
  return w;
}

// A grid with long texts, several A4 pages wide.
void MakeWide(TPrintGrid& g) {
  for (Integer r = 0; r < g.Grid->GetRowCount(); ++r)
    for (Integer c = 1; c < g.Grid->GetColCount(); ++c)
      g.Grid->SetCells(c, r, L"a rather long text of column " + std::to_wstring(c) + L" row " + std::to_wstring(r));
}

}  // namespace

TEST(PrintLayout, PrintsOnePagePerScreenfulOfRows) {
  TMemoryPrinter prn;
  TPrintGrid few(5, 10);
  few.Grid->Print();
  EXPECT_EQ(prn.PageCount(), 1);
  EXPECT_EQ(few.Grid->FPrintPageNum, 1);

  TPrintGrid many(5, 80);
  many.Grid->Print();
  EXPECT_EQ(prn.PageCount(), 2);
  EXPECT_EQ(many.Grid->FPrintPageNum, 2);
}

// The layout works in 0.1 mm whatever the printer's resolution: the column
// widths stay the same (but for the fonts' own hinting), every column line
// lands on the page where the layout put it, and the pages counted are the
// pages printed.
TEST(PrintLayout, ColumnWidthsAndLinesAtSeveralResolutions) {
  std::vector<Integer> base;
  for (Integer ppi : {600, 300, 150, 96}) {
    SCOPED_TRACE(ppi);
    // An A6 page (105 x 148 mm).
    TMemoryPrinter prn(Integer(105 / 25.4 * ppi), Integer(148 / 25.4 * ppi), ppi);
    TPrintGrid g(4, 12);
    g.Grid->GetPrintSettings()->Centered = false;
    g.Grid->GetPrintSettings()->LeftSize = 50;
    g.Grid->Print();
    ASSERT_EQ(prn.PageCount(), 1);
    EXPECT_NEAR(g.Grid->FPrintPageRect.Right, 1050, 5);
    if (base.empty()) base.assign(g.Grid->MaxWidths.begin(), g.Grid->MaxWidths.begin() + 4);
    for (Integer c = 0; c < 4; ++c) EXPECT_NEAR(g.Grid->MaxWidths[c], base[size_t(c)], base[size_t(c)] / 10) << c;

    // Lines at each column edge, through the first rows (1 to 8 mm down).
    auto px = [&](Integer units) { return Integer(std::lround(units * ppi / 254.0)); };
    EXPECT_EQ(g.Grid->Indents[0], 50);
    for (Integer c = 0; c <= 4; ++c) {
      const Integer x = px(g.Grid->Indents[c]);
      for (Integer y = px(10); y < px(80); y += std::max<Integer>(1, px(3))) {
        ASSERT_TRUE(prn.Ink(0, TRect(x - px(1) - 2, y, x + 2, y + 1))) << "column edge " << c << " at y " << y;
      }
    }
    const Integer right = px(g.Grid->Indents[4]) + px(10);
    EXPECT_FALSE(prn.Ink(0, TRect(right, 0, right + px(50), px(80)))) << "ink right of the table";

    // Counting and printing cut the same bands and pages: every cell prints.
    TPrintGrid wide(6, 40);
    MakeWide(wide);
    TPageLog log(wide.Grid);
    wide.Grid->Print();
    EXPECT_EQ(prn.PageCount(), wide.Grid->FPrintPageNum);
    std::map<Integer, Integer> printed;  // row: columns
    for (auto& [nr, p] : log.Pages)
      for (Integer r : p.Rows) printed[r] += Integer(p.Cols.size());
    EXPECT_EQ(printed.size(), 40u);
    for (auto& [r, n] : printed) EXPECT_EQ(n, 6) << "row " << r;
  }
}

// Fit to page: which modes scale a narrow and a wide grid, and what they
// scale to: the printed columns fill the room between the margins.
TEST(PrintLayout, FitToPageModes) {
  struct Case {
    TFitToPage Mode;
    bool Wide, Scales;
  };
  const Case cases[] = {
      {fpNever, false, false},  {fpNever, true, false},  {fpShrink, false, false}, {fpShrink, true, true},
      {fpGrow, false, true},    {fpGrow, true, false},   {fpAlways, false, true},  {fpAlways, true, true},
  };
  TMemoryPrinter prn;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.Mode) + (k.Wide ? " wide" : " narrow"));
    TPrintGrid g(6, 20);
    if (k.Wide) MakeWide(g);
    TPrintSettings* ps = g.Grid->GetPrintSettings();
    ps->LeftSize = 100;
    ps->RightSize = 60;
    g.Grid->Print();
    const std::vector<Integer> unscaled(g.Grid->MaxWidths.begin(), g.Grid->MaxWidths.begin() + 6);
    ps->FitToPage = k.Mode;
    g.Grid->Print();
    const Integer room = g.Grid->FPrintPageRect.Right - 160;
    if (k.Scales) {
      EXPECT_LE(PrintedWidth(g.Grid, 0, 5), room);
      EXPECT_GE(PrintedWidth(g.Grid, 0, 5), room - 6);  // widths are truncated
      EXPECT_EQ(g.Grid->FPrintColEnd, 5) << "one band";
    } else {
      EXPECT_EQ(std::vector<Integer>(g.Grid->MaxWidths.begin(), g.Grid->MaxWidths.begin() + 6), unscaled);
    }
  }
}

// Printing the selection scales only the selected columns to the page; the
// spacing of columns that do not print takes no room.
TEST(PrintLayout, FitToPageOfSelectedColumns) {
  TMemoryPrinter prn;
  TPrintGrid g(10, 20);
  MakeWide(g);
  g.Grid->SetOptions(g.Grid->GetOptions() + TGridOptions{goRangeSelect});
  g.Grid->SetSelection(TGridRect(3, 2, 5, 6));
  ASSERT_EQ(g.Grid->GetSelection().Right, 5);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  ps->FitToPage = fpAlways;
  ps->LeftSize = 100;
  TPageLog log(g.Grid);
  g.Grid->PrintSelectedRows();
  const Integer room = g.Grid->FPrintPageRect.Right - 100;
  EXPECT_LE(PrintedWidth(g.Grid, 3, 5), room);
  EXPECT_GE(PrintedWidth(g.Grid, 3, 5), room - 3);
  ASSERT_EQ(prn.PageCount(), 1);
  EXPECT_EQ(log.Pages[1].Cols, (std::set<Integer>{3, 4, 5}));
  EXPECT_EQ(log.Pages[1].Rows, (std::vector<Integer>{2, 3, 4, 5, 6}));

  // Margins wider than the page leave no room to scale to: printed as measured.
  ps->FitToPage = fpNever;
  g.Grid->PrintSelectedRows();
  const std::vector<Integer> unscaled(g.Grid->MaxWidths.begin(), g.Grid->MaxWidths.begin() + 10);
  ps->FitToPage = fpAlways;
  ps->LeftSize = 3000;
  g.Grid->PrintSelectedRows();
  for (Integer c = 3; c <= 5; ++c) EXPECT_EQ(g.Grid->MaxWidths[c], unscaled[size_t(c)]);
}

TEST(PrintLayout, CustomFitToPage) {
  TMemoryPrinter prn;
  TPrintGrid g(6, 10);
  MakeWide(g);
  g.Grid->Print();
  const std::vector<Integer> unscaled(g.Grid->MaxWidths.begin(), g.Grid->MaxWidths.begin() + 6);
  g.Grid->GetPrintSettings()->FitToPage = fpCustom;
  double offered = 0;
  bool allow = false;
  g.Grid->OnFitToPage = [&](TObject*, double& f, bool& a) {
    offered = f;
    f = 0.5;
    a = allow;
  };
  g.Grid->Print();
  EXPECT_GT(offered, 0.0);
  EXPECT_LT(offered, 1.0);
  EXPECT_EQ(std::vector<Integer>(g.Grid->MaxWidths.begin(), g.Grid->MaxWidths.begin() + 6), unscaled) << "refused";
  allow = true;
  g.Grid->Print();
  for (Integer c = 0; c < 6; ++c) EXPECT_EQ(g.Grid->MaxWidths[c], unscaled[size_t(c)] / 2);
}

// A grid too wide and too long for a page: column bands across, row pages
// down, fixed columns and rows repeated, pages numbered row page - band.
TEST(PrintLayout, ColumnBandsAndRowPages) {
  TMemoryPrinter prn;
  TPrintGrid g(8, 120);
  MakeWide(g);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  ps->RepeatFixedCols = true;
  ps->RepeatFixedRows = true;
  ps->PageNr = ppBottomRight;
  TPageLog log(g.Grid);
  g.Grid->Print();
  const Integer pages = g.Grid->FPrintPageNum;
  ASSERT_EQ(prn.PageCount(), pages);
  ASSERT_EQ(Integer(log.Pages.size()), pages);

  // Bands: consecutive column ranges; each band has the same row pages.
  std::vector<std::pair<Integer, Integer>> bands;
  for (auto& [nr, p] : log.Pages)
    if (bands.empty() || bands.back().first != p.ColStart) bands.emplace_back(p.ColStart, p.ColEnd);
  ASSERT_GE(bands.size(), 2u);
  EXPECT_EQ(bands.front().first, 0);
  EXPECT_EQ(bands.back().second, 7);
  for (size_t b = 1; b < bands.size(); ++b) EXPECT_EQ(bands[b].first, bands[b - 1].second + 1);
  const Integer rowPages = pages / Integer(bands.size());
  ASSERT_EQ(rowPages * Integer(bands.size()), pages);
  ASSERT_GE(rowPages, 2);

  for (Integer b = 0; b < Integer(bands.size()); ++b) {
    Integer next = 0;
    for (Integer k = 0; k < rowPages; ++k) {
      SCOPED_TRACE("band " + std::to_string(b + 1) + " page " + std::to_string(k + 1));
      const TPageLog::TPage& p = log.Pages[b * rowPages + k + 1];
      EXPECT_EQ(p.Number, std::to_wstring(k + 1) + L"-" + std::to_wstring(b + 1));
      EXPECT_EQ(p.Cols.count(0), 1u) << "fixed column";
      ASSERT_FALSE(p.Rows.empty());
      size_t first = 0;
      if (k > 0) {
        EXPECT_EQ(p.Rows[0], 0) << "fixed row repeated";
        first = 1;
      }
      for (size_t i = first; i < p.Rows.size(); ++i) EXPECT_EQ(p.Rows[i], next++);
    }
    EXPECT_EQ(next, 120) << "every row once in every band";
  }
}

// Without a counting pass every page of every band still prints, and the
// page numbers carry no made-up total.
TEST(PrintLayout, FastPrintPrintsEveryPage) {
  TMemoryPrinter prn;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    TPrintGrid g(6, 200);
    if (wide) MakeWide(g);
    g.Grid->GetPrintSettings()->PageNr = ppBottomCenter;
    TPageLog log(g.Grid);
    g.Grid->Print();
    const Integer counted = g.Grid->FPrintPageNum;
    ASSERT_GE(counted, wide ? 8 : 4);
    log.Clear();
    g.Grid->FastPrint = true;
    g.Grid->Print();
    EXPECT_EQ(prn.PageCount(), counted);
    ASSERT_EQ(Integer(log.Pages.size()), counted);
    if (!wide) {
      for (auto& [nr, p] : log.Pages) EXPECT_EQ(p.Number, std::to_wstring(nr));
      // Counted, the number carries the total.
      g.Grid->FastPrint = false;
      g.Grid->Print();
      EXPECT_EQ(log.Pages[2].Number, L"2/" + std::to_wstring(counted));
    }
  }
}

TEST(PrintLayout, PageRangeOfThePrintStartEvent) {
  TMemoryPrinter prn;
  TPrintGrid g(4, 150);
  g.Grid->GetPrintSettings()->PageNr = ppTopRight;
  TPageLog log(g.Grid);
  Integer offered = 0;
  g.Grid->OnPrintStart = [&](TObject*, Integer n, Integer& from, Integer& to) {
    offered = n;
    from = to = 2;
  };
  g.Grid->Print();
  ASSERT_GE(offered, 3);
  EXPECT_EQ(prn.PageCount(), 1);
  EXPECT_EQ(log.Pages[2].Number, L"2/" + std::to_wstring(offered));
  EXPECT_TRUE(log.Pages[1].Rows.empty());

  g.Grid->OnPrintStart = [&](TObject*, Integer, Integer& from, Integer& to) { from = 3, to = 2; };
  g.Grid->Print();
  EXPECT_EQ(prn.PageCount(), 1) << "nothing new printed";  // the last job's pages remain
  EXPECT_TRUE(prn.Target->DocEnded());
}

// A forced page break after a row, and a row taller than a page.
TEST(PrintLayout, ForcedBreaksAndOversizeRows) {
  TMemoryPrinter prn(400, 300);  // a small page: 106 x 79 mm
  TPrintGrid g(2, 6);
  TPageLog log(g.Grid);
  g.Grid->OnPrintNewPage = [](TObject*, Integer ARow, bool& NewPage) { NewPage = ARow == 2 || ARow == 6; };
  g.Grid->Print();
  EXPECT_EQ(g.Grid->FPrintPageNum, 3) << "a break after the last row adds a page";
  EXPECT_EQ(log.Pages[1].Rows, (std::vector<Integer>{0, 1}));
  EXPECT_EQ(log.Pages[2].Rows, (std::vector<Integer>{2, 3, 4, 5}));

  g.Grid->OnPrintNewPage = nullptr;
  g.Grid->GetPrintSettings()->UseFixedHeight = true;
  g.Grid->GetPrintSettings()->FixedHeight = 1000;  // 10 cm
  log.Clear();
  g.Grid->Print();
  EXPECT_EQ(g.Grid->FPrintPageNum, 6);
  for (Integer p = 1; p <= 6; ++p) EXPECT_EQ(log.Pages[p].Rows, std::vector<Integer>{p - 1});
}

// Drawing into a rectangle: the page is that rectangle, drawn from its own
// corner, and nothing lands outside it.
TEST(PrintLayout, PrintDrawRectTakesThePageFromTheRectangle) {
  TPrintGrid g(3, 60);
  TBitmap bmp;
  FillBitmap(bmp, 600, 500, clWhite);
  const TRect r(40, 30, 340, 230);
  g.Grid->PrintDrawRect(bmp.GetCanvas(), r, TGridRect(0, 0, 2, 59));
  const double unit = 254.0 / GetDeviceCaps(bmp.GetCanvas()->GetHandle(), LOGPIXELSX);
  EXPECT_NEAR(g.Grid->FPrintPageRect.Right, 300 * unit, 2);
  EXPECT_NEAR(g.Grid->FPrintPageRect.Bottom, -200 * unit, 2);
  auto ink = [&](const TRect& a) {
    for (Integer y = a.Top; y < a.Bottom; ++y)
      for (Integer x = a.Left; x < a.Right; ++x)
        if (bmp.GetCanvas()->GetPixels(x, y) != clWhite) return true;
    return false;
  };
  EXPECT_TRUE(ink(r));
  EXPECT_FALSE(ink(TRect(0, r.Bottom + 1, 600, 500))) << "below the rectangle";
  EXPECT_FALSE(ink(TRect(0, 0, 600, r.Top))) << "above the rectangle";
  EXPECT_FALSE(ink(TRect(r.Right + 1, 0, 600, 500))) << "right of the rectangle";
}

TEST(PrintLayout, PreviewDrawsTheChosenPage) {
  TPrintGrid g(4, 150);
  g.Grid->GetPrintSettings()->PageNr = ppBottomRight;
  TPageLog log(g.Grid);
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(800, 1130);
  g.Grid->SetPreviewPage(3);
  g.Grid->PrintPreview(bmp.GetCanvas(), TRect(0, 0, 794, 1123));
  const Integer pages = g.Grid->FPrintPageNum;
  ASSERT_GE(pages, 3);
  EXPECT_EQ(log.Pages[3].Number, L"3/" + std::to_wstring(pages));
  EXPECT_FALSE(log.Pages[3].Rows.empty());
  EXPECT_TRUE(log.Pages[1].Rows.empty() && log.Pages[2].Rows.empty()) << "only page 3 is drawn";
  EXPECT_FALSE(g.Grid->FIsPrintPreview);

  // A fast preview lays out no further than the wanted page.
  log.Clear();
  g.Grid->FastPrint = true;
  g.Grid->SetPreviewPage(2);
  g.Grid->PrintPreview(bmp.GetCanvas(), TRect(0, 0, 794, 1123));
  EXPECT_EQ(log.Pages[2].Number, L"2");
  EXPECT_EQ(log.Pages.count(3), 0u);
}

// A preview and a print measure each cell once for its column's width and
// once for its row's height, while counting; the pass that draws measures
// nothing again.
TEST(PrintLayout, TheDrawingPassMeasuresNothingAgain) {
  TMemoryPrinter prn;
  TPrintGrid g(4, 60);
  bool drawing = false;
  Integer counting = 0, again = 0;
  g.Grid->OnPrintStart = [&](TObject*, Integer, Integer&, Integer&) { drawing = true; };
  g.Grid->OnCustomCellSize = [&](TObject*, TCanvas*, Integer, Integer, TPoint&, bool) { ++(drawing ? again : counting); };
  TBitmap page;
  FillBitmap(page, 794, 1123, clWhite);
  for (bool preview : {true, false}) {
    SCOPED_TRACE(preview ? "preview" : "print");
    drawing = false;
    counting = again = 0;
    if (preview) g.Grid->PrintPreview(page.GetCanvas(), TRect(0, 0, 794, 1123));
    else g.Grid->Print();
    EXPECT_EQ(counting, 2 * 4 * 60);
    EXPECT_EQ(again, 0);
  }
}

TEST(PrintLayout, MeasuringHelpers) {
  TPrintGrid g(3, 2);
  EXPECT_EQ(g.Grid->MapFontHeight(10), -35);
  EXPECT_EQ(g.Grid->MapFontSize(35), 9);
  g.Grid->SetCells(0, 1, L"one");
  g.Grid->SetCells(1, 1, L"a\r\nb\r\nc");
  g.Grid->SetCells(2, 1, L"a\r\nb");
  EXPECT_EQ(g.Grid->MaxLinesInRow(1), 1);
  g.Grid->Multilinecells = true;
  EXPECT_EQ(g.Grid->MaxLinesInRow(1), 3);
}

// A centred range that starts right of the fixed column: the repeated fixed
// column, as wide as its texts, stands just left of the range's first
// column, which is as wide as measured.
TEST(PrintLayout, RepeatedFixedColumnBesideACentredRange) {
  TMemoryPrinter prn;
  TPrintGrid g(4, 10);
  g.Grid->GetPrintSettings()->RepeatFixedCols = true;
  TPageLog log(g.Grid);
  g.Grid->PrintRect(TGridRect(1, 0, 3, 9));
  const std::vector<Integer>& ind = g.Grid->Indents;
  const std::vector<Integer>& mw = g.Grid->MaxWidths;
  EXPECT_GT(ind[0], 0) << "centred";
  EXPECT_GT(mw[0], mw[1] / 2) << "the fixed column is measured too";
  EXPECT_EQ(ind[1], ind[0] + mw[0] + 20);
  EXPECT_EQ(ind[2], ind[1] + mw[1] + 20);
  EXPECT_EQ(log.Pages[1].Cols, (std::set<Integer>{0, 1, 2, 3}));
}

// Printing a disjunct selection: flagged rows with all their columns, or
// flagged columns; the fixed ones too with FixedCellsAlways.
TEST(PrintLayout, DisjunctSelections) {
  TMemoryPrinter prn;
  TPrintGrid g(5, 12);
  g.Grid->GetPrintSettings()->FixedCellsAlways = true;
  TPageLog log(g.Grid);
  g.Grid->GetMouseActions()->SetDisjunctRowSelect(true);
  g.Grid->SetRowSelect(3, true);
  g.Grid->SetRowSelect(7, true);
  g.Grid->PrintSelectedRows();
  EXPECT_EQ(log.Pages[1].Rows, (std::vector<Integer>{0, 3, 7}));
  EXPECT_EQ(log.Pages[1].Cols, (std::set<Integer>{0, 1, 2, 3, 4}));

  g.Grid->GetMouseActions()->SetDisjunctRowSelect(false);
  g.Grid->GetMouseActions()->SetDisjunctColSelect(true);
  g.Grid->SetColSelect(2, true);
  g.Grid->SetColSelect(4, true);
  g.Grid->SetSelection(TGridRect(1, 1, 4, 11));
  log.Clear();
  g.Grid->PrintSelectedCols();
  EXPECT_EQ(log.Pages[1].Cols, (std::set<Integer>{0, 2, 4}));
}

// Cancelling after a page ends the print there, without a blank page after
// it, in one band or several.
TEST(PrintLayout, CancelAfterAPage) {
  TMemoryPrinter prn;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    TPrintGrid g(wide ? 10 : 3, wide ? 20 : 300);
    if (wide) MakeWide(g);
    g.Grid->OnPrintCancel = [](TObject*, Integer PageNr, bool& Cancel) { Cancel = PageNr == 2; };
    g.Grid->Print();
    EXPECT_EQ(prn.PageCount(), 2);
  }
}

// A range reaching past the grid prints the cells that exist.
TEST(PrintLayout, RangesPastTheGrid) {
  TMemoryPrinter prn;
  TPrintGrid g(3, 8);
  TPageLog log(g.Grid);
  g.Grid->PrintRect(TGridRect(-2, -5, 40, 900));
  EXPECT_EQ(prn.PageCount(), 1);
  EXPECT_EQ(log.Pages[1].Rows.size(), 8u);
  EXPECT_EQ(log.Pages[1].Cols, (std::set<Integer>{0, 1, 2}));
  TBitmap bmp;
  FillBitmap(bmp, 300, 300, clWhite);
  g.Grid->PrintPreviewRect(bmp.GetCanvas(), TRect(0, 0, 300, 300), TGridRect(5, 5, 9, 9));
  g.Grid->PrintDrawRect(bmp.GetCanvas(), TRect(0, 0, 300, 300), TGridRect(1, 1, 99, 99));
}
