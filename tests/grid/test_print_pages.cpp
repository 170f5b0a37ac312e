// What a printed page holds: its lines by border style, and its header and
// footer texts, read back from a metafile that the preview draws into.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "grid/model/GridIOSettings.h"
#include "print_test_util.h"

using namespace PrintTest;

namespace {

struct TTextOut {
  Integer X, Y;  // logical units: 0.1 mm, y upwards
  UnicodeString Text;
};

int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) {
  if (r->iType == EMR_EXTTEXTOUTW) {
    const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
    const auto* s = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
    reinterpret_cast<std::vector<TTextOut>*>(p)->push_back(
        {t->emrtext.ptlReference.x, t->emrtext.ptlReference.y, UnicodeString(s, t->emrtext.nChars)});
  }
  return 1;
}

// A text drawn with the font it was drawn in.
struct TFontText {
  UnicodeString Text;
  LOGFONTW Font;
};

// Follows the fonts a metafile creates and selects, and notes the one in
// use at each text.
struct TFontWalk {
  std::map<DWORD, LOGFONTW> Made;  // by handle-table index
  LOGFONTW Current{};
  std::vector<TFontText> Texts;
};

int CALLBACK CollectFontText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) {
  auto* w = reinterpret_cast<TFontWalk*>(p);
  switch (r->iType) {
    case EMR_EXTCREATEFONTINDIRECTW: {
      const auto* f = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(r);
      w->Made[f->ihFont] = f->elfw.elfLogFont;
      break;
    }
    case EMR_SELECTOBJECT: {
      const auto it = w->Made.find(reinterpret_cast<const EMRSELECTOBJECT*>(r)->ihObject);
      if (it != w->Made.end()) w->Current = it->second;
      break;
    }
    case EMR_EXTTEXTOUTW: {
      const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
      const auto* s = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
      w->Texts.push_back({UnicodeString(s, t->emrtext.nChars), w->Current});
      break;
    }
    default: break;
  }
  return 1;
}

// One preview page of an A4 page at 96 pixels per inch, drawn into a
// metafile and walked record by record.
template <typename TWalk>
void WalkPage(TZorOdudazEviv* g, Integer page, ENHMFENUMPROC Walker, TWalk& Walk) {
  HDC screen = GetDC(nullptr);
  HDC emf = CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
  ReleaseDC(nullptr, screen);
  {
    TCanvas c;
    c.SetHandle(emf);
    g->SetPreviewPage(page);
    g->PrintPreview(&c, TRect(0, 0, 794, 1123));
    c.SetHandle(nullptr);
  }
  HENHMETAFILE h = CloseEnhMetaFile(emf);
  EnumEnhMetaFile(nullptr, h, Walker, &Walk, nullptr);
  DeleteEnhMetaFile(h);
}

// The texts of one preview page.
std::vector<TTextOut> PageTexts(TZorOdudazEviv* g, Integer page) {
  std::vector<TTextOut> texts;
  WalkPage(g, page, CollectText, texts);
  return texts;
}

const TTextOut* Find(const std::vector<TTextOut>& texts, const UnicodeString& s) {
  auto it = std::find_if(texts.begin(), texts.end(), [&](const TTextOut& t) { return t.Text == s; });
  return it == texts.end() ? nullptr : &*it;
}

}  // namespace

TEST(PrintPages, HeaderAndFooterTexts) {
  TPrintGrid g(3, 150);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  ps->PageNr = ppTopRight;
  ps->PagePrefix = L"Seite";
  ps->PageSuffix = L"";
  ps->PageNumSep = L"/";
  std::vector<TTextOut> t = PageTexts(g.Grid, 2);
  ASSERT_EQ(g.Grid->FPrintPageNum, 3);
  EXPECT_TRUE(Find(t, L" Seite 2/3 ")) << "empty texts keep their blanks";
  ASSERT_TRUE(Find(t, L"c1r70"));

  // Left texts grow to the front: the page number, then the time.
  ps->PageNr = ppTopLeft;
  ps->Time = ppTopLeft;
  t = PageTexts(g.Grid, 2);
  auto header = std::find_if(t.begin(), t.end(), [](const TTextOut& x) { return x.Text.rfind(L"Seite 2/3  ", 0) == 0; });
  ASSERT_NE(header, t.end());
  EXPECT_EQ(header->Text.size(), 17u);
  EXPECT_EQ(header->Text[13], L':');

  // A title of three lines at the top: the first joins the centre text, the
  // others stand below it, all above the first row.
  ps->PageNr = ppNone;
  ps->Time = ppNone;
  ps->Title = ppTopCenter;
  ps->GetTitleLines()->Add(L"Erste");
  ps->GetTitleLines()->Add(L"Zweite");
  ps->GetTitleLines()->Add(L"Dritte");
  t = PageTexts(g.Grid, 1);
  const TTextOut *l1 = Find(t, L"Erste"), *l2 = Find(t, L"Zweite"), *l3 = Find(t, L"Dritte"), *cell = Find(t, L"c0r0");
  ASSERT_TRUE(l1 && l2 && l3 && cell);
  EXPECT_GT(l1->Y, l2->Y);
  EXPECT_GT(l2->Y, l3->Y);
  EXPECT_GT(l3->Y, cell->Y);

  // At the bottom, all its lines stay on the page, below the last row.
  ps->Title = ppBottomLeft;
  t = PageTexts(g.Grid, 1);
  const Integer bottom = g.Grid->FPrintPageRect.Bottom;
  l1 = Find(t, L"Erste");
  l2 = Find(t, L"Zweite");
  l3 = Find(t, L"Dritte");
  ASSERT_TRUE(l1 && l2 && l3);
  Integer lowestCell = 0;
  for (const TTextOut& x : t)
    if (x.Text.rfind(L"c0r", 0) == 0) lowestCell = std::min<Integer>(lowestCell, x.Y);
  for (const TTextOut* l : {l1, l2, l3}) {
    EXPECT_GE(l->Y, bottom) << "on the page";
    EXPECT_LT(l->Y, lowestCell) << "below the rows";
  }
  EXPECT_GT(l1->Y, l2->Y);
  EXPECT_GT(l2->Y, l3->Y);
}

// Which lines each border style prints: inner lines between cells, and the
// frame around the page's cells.
TEST(PrintPages, BorderStyles) {
  struct Case {
    TPrintBorders Borders;
    bool InnerVertical, InnerHorizontal, Outer;
  };
  const Case cases[] = {
      {pbNoborder, false, false, false}, {pbSingle, true, true, true},     {pbDouble, true, true, true},
      {pbVertical, true, false, true},   {pbHorizontal, false, true, false}, {pbAround, false, false, true},
      {pbAroundVertical, true, false, true}, {pbAroundHorizontal, false, true, true},
  };
  TMemoryPrinter prn;
  TPrintGrid g(3, 10);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  ps->Centered = false;
  ps->LeftSize = 100;
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.Borders));
    ps->Borders = k.Borders;
    g.Grid->Print();
    auto px = [](Integer units) { return Integer(std::lround(units * 96 / 254.0)); };
    const std::vector<Integer>& ind = g.Grid->Indents;
    auto vertical = [&](Integer x) {
      for (Integer y = 8; y < 60; y += 3)
        if (!prn.Ink(0, TRect(x - 1, y, x + 1, y + 1))) return false;
      return true;
    };
    auto horizontal = [&]() {
      for (Integer y = 22; y < 80; ++y) {  // below the grey fixed row
        bool all = true;
        for (Integer x = px(ind[1]) + 3; x < px(ind[2]) - 3 && all; ++x) all = prn.Ink(0, TRect(x, y, x + 1, y + 1));
        if (all) return true;
      }
      return false;
    };
    EXPECT_EQ(vertical(px(ind[2])), k.InnerVertical);
    EXPECT_EQ(horizontal(), k.InnerHorizontal);
    EXPECT_EQ(vertical(px(ind[0])), k.Outer);
  }
}

// A cell's bitmap prints only with PrintGraphics, and then the text makes
// room for it; without, the text takes the whole cell.
TEST(PrintPages, GraphicsPrintOnlyWhenAsked) {
  TMemoryPrinter prn;
  TPrintGrid g(3, 6);
  TBitmap red;
  FillBitmap(red, 16, 16, clRed);
  g.Grid->AddBitmap(1, 3, &red, false, haLeft, vaTop);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  auto redInk = [&]() {
    for (Integer y = 0; y < 200; ++y)
      for (Integer x = 0; x < 600; ++x)
        if (prn.Target->PagePixel(0, x, y) == RGB(255, 0, 0)) return true;
    return false;
  };
  auto textX = [&]() {
    const std::vector<TTextOut> t = PageTexts(g.Grid, 1);
    const TTextOut* cell = Find(t, L"c1r3");
    return cell ? cell->X - g.Grid->Indents[1] : -1;
  };
  for (bool graphics : {false, true}) {
    SCOPED_TRACE(graphics);
    ps->PrintGraphics = graphics;
    g.Grid->Print();
    EXPECT_EQ(redInk(), graphics);
  }
  ps->PrintGraphics = false;
  const Integer plain = textX();
  ps->PrintGraphics = true;
  const Integer beside = textX();
  ASSERT_GE(plain, 0);
  EXPECT_GE(beside, plain + 40) << "the text starts after the 16 pixel (42 units) bitmap";
}

// An exception from a printing event ends the job and leaves the printer
// ready for the next one.
TEST(PrintPages, AnErrorWhilePrintingEndsTheJob) {
  TMemoryPrinter prn;
  TPrintGrid g(3, 150);
  g.Grid->OnPrintPage = [](TObject*, TCanvas*, Integer PageNr, Integer, Integer) {
    if (PageNr == 2) throw Exception(L"Papierstau");
  };
  EXPECT_THROW(g.Grid->Print(), Exception);
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_TRUE(prn.Target->DocEnded());
  EXPECT_EQ(GetMapMode(Printer()->GetCanvas()->GetHandle()), MM_TEXT);
  g.Grid->OnPrintPage = nullptr;
  g.Grid->Print();
  EXPECT_EQ(prn.PageCount(), 3);
}

TEST(PrintPages, MiniHtmlCellsPrintTheirText) {
  TPrintGrid g(3, 6);
  g.Grid->SetCells(1, 2, L"<b>fett</b> und <i>schief</i>");
  const std::vector<TTextOut> t = PageTexts(g.Grid, 1);
  bool bold = false, italic = false;
  for (const TTextOut& x : t) {
    bold = bold || x.Text.find(L"fett") != UnicodeString::npos;
    italic = italic || x.Text.find(L"schief") != UnicodeString::npos;
    EXPECT_EQ(x.Text.find(L"<b>"), UnicodeString::npos);
  }
  EXPECT_TRUE(bold && italic);
}

TEST(PrintPages, RichTextCellsPrintTheirText) {
  TPrintGrid g(3, 6);
  g.Grid->SetCells(1, 2, L"{\\rtf1\\ansi Hallo {\\b Welt}\\par}");
  const std::vector<TTextOut> t = PageTexts(g.Grid, 1);
  UnicodeString all;
  for (const TTextOut& x : t) all += x.Text + L"|";
  EXPECT_NE(all.find(L"Hallo"), UnicodeString::npos) << all;
  EXPECT_NE(all.find(L"Welt"), UnicodeString::npos);
  EXPECT_EQ(all.find(L"rtf1"), UnicodeString::npos);
}

// A cell turned by 90 degrees prints its lines side by side, and its row
// grows to the length of the text.
TEST(PrintPages, RotatedCellLinesStandSideBySide) {
  TPrintGrid g(3, 6);
  g.Grid->Multilinecells = true;
  g.Grid->AddRotated(1, 2, 90, L"erste Zeile\r\nzweite");
  std::vector<TTextOut> t = PageTexts(g.Grid, 1);
  const TTextOut *a = Find(t, L"erste Zeile"), *b = Find(t, L"zweite"), *left = Find(t, L"c0r2"),
                 *above = Find(t, L"c1r1");
  ASSERT_TRUE(a && b && left && above);
  EXPECT_GT(b->X, a->X) << "the second line right of the first";
  EXPECT_EQ(b->Y, a->Y);
  EXPECT_LT(a->Y, above->Y);
  // The row is as tall as the turned text is long.
  const Integer rowHeight = above->Y - left->Y;
  const TTextOut* below = Find(t, L"c0r3");
  ASSERT_TRUE(below);
  EXPECT_GT(left->Y - below->Y, 2 * rowHeight);
}

// The print-border event is asked with the row first, as its type says,
// for exactly the cells that are drawn; a handler styling one cell styles
// that cell.
TEST(PrintPages, PrintBordersAreAskedWithRowAndColumn) {
  TMemoryPrinter prn;
  TPrintGrid g(3, 8);
  std::set<std::pair<Integer, Integer>> asked, drawn;  // (row, column)
  g.Grid->OnGetCellPrintBorder = [&](TObject*, Integer ARow, Integer ACol, TPen*, TCellBorders&) {
    asked.insert({ARow, ACol});
  };
  g.Grid->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect&, bool) {
    drawn.insert({ARow, ACol});
  };
  g.Grid->Print();
  ASSERT_EQ(drawn.size(), 24u);
  EXPECT_EQ(asked, drawn);
}

// A data check box prints its state's text (CheckTrue or CheckFalse) where
// its box is not printed, and its box without text where it is.
TEST(PrintPages, DataCheckBoxesPrintTheirState) {
  TPrintGrid g(3, 6);
  g.Grid->CheckTrue = L"ja";
  g.Grid->CheckFalse = L"nein";
  g.Grid->AddCheckBoxColumn(2, false, true);
  g.Grid->SetCheckBoxState(2, 3, true);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  for (bool graphics : {false, true}) {
    SCOPED_TRACE(graphics ? "graphics" : "no graphics");
    ps->PrintGraphics = graphics;
    const std::vector<TTextOut> t = PageTexts(g.Grid, 1);
    Integer yes = 0, no = 0;
    for (const TTextOut& x : t) {
      yes += x.Text == L"ja";
      no += x.Text == L"nein";
      if (x.Text == L"ja") {
        EXPECT_EQ(Find(t, L"c1r3")->Y, x.Y) << "on the row of the checked box";
      }
    }
    EXPECT_EQ(yes, graphics ? 0 : 1);
    EXPECT_EQ(no, graphics ? 0 : 4);
  }
}

// A printed picture stays inside its cell's lines: aligned left, right or
// centred, wider than a column of fixed width, and on a printer of fine
// pixels, where the cell's right line is several pixels wide. On every row
// its pixels are one run, with no line drawn across it.
TEST(PrintPages, PicturesStayInsideTheirCells) {
  struct Case {
    TCellHAlign Align;
    Integer Width;
    bool FixedWidths;
    Integer Ppi;
  };
  const Case cases[] = {{haLeft, 12, false, 96},  {haRight, 12, false, 96}, {haCenter, 12, false, 96},
                        {haRight, 40, false, 96}, {haRight, 300, true, 96}, {haLeft, 300, true, 96},
                        {haRight, 12, false, 600}, {haLeft, 12, false, 600}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.Align) + " " + std::to_string(k.Width) + " at " + std::to_string(k.Ppi));
    TMemoryPrinter prn(794 * k.Ppi / 96, 1123 * k.Ppi / 96, k.Ppi);
    TPrintGrid g(3, 4);
    TPrintSettings* ps = g.Grid->GetPrintSettings();
    ps->PrintGraphics = true;
    ps->NoAutoSize = k.FixedWidths;
    TBitmap red;
    FillBitmap(red, k.Width, 12, clRed);
    TPicture pic;
    pic.SetBitmap(&red);
    g.Grid->AddPicture(1, 2, &pic, false, noStretch, 0, k.Align, vaTop);
    g.Grid->Print();
    auto px = [&](Integer units) { return Integer(std::lround(units * k.Ppi / 254.0)); };
    const Integer left = px(g.Grid->Indents[1]), right = px(g.Grid->Indents[2]);
    Integer reds = 0, first = INT_MAX, last = -1;
    bool oneRun = true;
    for (Integer y = 0; y < 200 * k.Ppi / 96; ++y) {
      Integer runs = 0;
      bool was = false;
      for (Integer x = 0; x < 794 * k.Ppi / 96; ++x) {
        const bool isRed = prn.Target->PagePixel(0, x, y) == RGB(255, 0, 0);
        if (isRed) {
          ++reds;
          first = std::min(first, x);
          last = std::max(last, x);
        }
        runs += isRed && !was;
        was = isRed;
      }
      oneRun = oneRun && runs <= 1;
    }
    EXPECT_GT(reds, 0);
    EXPECT_GT(first, left) << "right of the cell's left line";
    EXPECT_LT(last, right) << "left of the cell's right line";
    EXPECT_TRUE(oneRun) << "a line drawn across the picture";
  }
}

// A cell's colours print as a gradient from its end colour at the top to its
// colour at the bottom; a text longer than its column (narrowed by the
// application) stays inside the cell, while one that fits is printed whole.
TEST(PrintPages, GradientsAndLongTextsStayInTheirCells) {
  TMemoryPrinter prn;
  TPrintGrid g(4, 4);
  g.Grid->OnPrintSetColumnWidth = [](TObject*, Integer ACol, Integer& Width) {
    if (ACol == 2) Width = 150;
  };
  g.Grid->SetColors(1, 2, clBlue);
  g.Grid->SetColorsTo(1, 2, clRed);
  g.Grid->SetCells(2, 2, L"a text far longer than the column it stands in");
  g.Grid->SetCells(3, 2, L"");
  std::vector<TRect> cells;  // of row 2, in device pixels of the memory printer (96 per inch)
  g.Grid->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer, Integer ARow, TGridDrawState, TRect& r, bool) {
    if (ARow == 2) cells.push_back(r);
  };
  g.Grid->Print();
  ASSERT_EQ(cells.size(), 4u);
  auto pixel = [&](Integer x, Integer y) { return prn.Target->PagePixel(0, x, y); };
  const TRect& graded = cells[1];
  const Integer mid = graded.Right - 3;  // right of the text
  auto redness = [&](Integer y) { return GetRValue(pixel(mid, y)) - GetBValue(pixel(mid, y)); };
  EXPECT_GT(redness(graded.Top + 1), 150) << "the end colour at the top";
  EXPECT_LT(redness(graded.Bottom - 1), -150) << "the cell's colour at the bottom";
  EXPECT_LT(std::abs(redness((graded.Top + graded.Bottom) / 2)), 100) << "a blend between";
  const TRect& empty = cells[3];
  EXPECT_FALSE(prn.Ink(0, TRect(empty.Left + 3, empty.Top + 2, empty.Right - 3, empty.Bottom - 2)))
      << "the long text runs into the next cell";
  EXPECT_TRUE(prn.Ink(0, TRect(cells[0].Left + 2, cells[0].Top + 2, cells[0].Right - 2, cells[0].Bottom - 2)));
}

// Each page carries the lines of its own cells: under every cell it
// prints, and none below its last row (a page's lines go out when that page
// is done, not with the next one's).
TEST(PrintPages, EachPageCarriesItsOwnCellLines) {
  TMemoryPrinter prn;
  TPrintGrid g(3, 150);
  Integer page = 0;
  std::map<Integer, std::vector<TRect>> cells;  // column 1's record cells by page, device pixels
  g.Grid->OnPrintPage = [&](TObject*, TCanvas*, Integer n, Integer, Integer) { page = n - 1; };
  g.Grid->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect& r, bool) {
    if (ACol == 1 && ARow > 0) cells[page].push_back(r);
  };
  g.Grid->Print();
  ASSERT_GE(prn.PageCount(), 3);
  ASSERT_EQ(size_t(prn.PageCount()), cells.size());
  for (const auto& [p, rects] : cells) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    // The line under each cell (the texts start on the cells' left lines).
    Integer without = 0;
    for (const TRect& r : rects) {
      const Integer x = (r.Left + r.Right) / 2;
      without += !prn.Ink(p, TRect(x, r.Bottom - 1, x + 1, r.Bottom + 2));
    }
    EXPECT_EQ(0, without) << "cells of " << rects.size() << " without their line";
    const TRect& last = rects.back();
    EXPECT_FALSE(prn.Ink(p, TRect(last.Right - 1, last.Bottom + 3, last.Right + 2, 1123 - 20)))
        << "a line below the last row";
  }
}

// Each cell prints in its own font and style, whatever the cell printed
// before it used: bold, italic, underlined, another face, another size, and
// plain again after them. The layout measures a text in its own style too:
// a long text made bold widens its column.
TEST(PrintPages, CellsPrintInTheirOwnFontAndStyle) {
  TMemoryPrinter prn;
  TPrintGrid g(4, 6);
  const Integer plainSize = g.Grid->GetFont()->GetSize();
  struct Case {
    Integer Col, Row;
    TFontStyles Style;
    const wchar_t* Face;  // nullptr: the grid's
    Integer Size;         // 0: the grid's
  };
  const Case cases[] = {
      {1, 2, {}, nullptr, 0},      {2, 2, {fsBold}, nullptr, 0},           {3, 2, {}, nullptr, 0},
      {1, 3, {fsItalic}, nullptr, 0}, {2, 3, {fsUnderline}, nullptr, 0}, {3, 3, {fsBold, fsItalic}, nullptr, 0},
      {1, 4, {}, nullptr, 0},      {2, 4, {}, L"Courier New", 0},           {3, 4, {}, nullptr, plainSize + 6},
  };
  for (const Case& k : cases) {
    g.Grid->SetFontStyles(k.Col, k.Row, k.Style);
    if (k.Face) g.Grid->SetFontNames(k.Col, k.Row, k.Face);
    if (k.Size) g.Grid->SetFontSizes(k.Col, k.Row, k.Size);
  }
  TFontWalk walk;
  WalkPage(g.Grid, 1, CollectFontText, walk);
  auto printed = [&](const UnicodeString& s) -> const LOGFONTW* {
    for (const TFontText& t : walk.Texts)
      if (t.Text == s) return &t.Font;
    return nullptr;
  };
  const LOGFONTW* plain = printed(TPrintGrid::CellText(1, 2));
  ASSERT_TRUE(plain);
  for (const Case& k : cases) {
    const UnicodeString text = TPrintGrid::CellText(k.Col, k.Row);
    SCOPED_TRACE(WideToUtf8(text));
    const LOGFONTW* f = printed(text);
    ASSERT_TRUE(f);
    EXPECT_EQ(k.Style.Contains(fsBold), f->lfWeight >= FW_BOLD);
    EXPECT_EQ(k.Style.Contains(fsItalic), f->lfItalic != 0);
    EXPECT_EQ(k.Style.Contains(fsUnderline), f->lfUnderline != 0);
    EXPECT_EQ(UnicodeString(k.Face ? k.Face : plain->lfFaceName), UnicodeString(f->lfFaceName));
    if (k.Size)
      EXPECT_GT(std::abs(f->lfHeight), std::abs(plain->lfHeight));
    else
      EXPECT_EQ(std::abs(f->lfHeight), std::abs(plain->lfHeight));
  }

  auto width = [&](Integer c) {
    PageTexts(g.Grid, 1);
    return g.Grid->Indents[size_t(c) + 1] - g.Grid->Indents[size_t(c)];
  };
  g.Grid->SetCells(1, 4, L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  const Integer plainWidth = width(1);
  g.Grid->SetFontStyles(1, 4, {fsBold});
  EXPECT_GT(width(1), plainWidth + 20) << "0.1 mm";
}

// A data check box prints the state of the record its row shows, hidden
// rows above it or not: as its state's text without its box, as a checked
// or an empty box with it.
TEST(PrintPages, DataCheckBoxesPrintTheirRecordsStateUnderHiddenRows) {
  TMemoryPrinter prn;
  TPrintGrid g(3, 8);
  g.Grid->CheckTrue = L"ja";
  g.Grid->CheckFalse = L"nein";
  g.Grid->AddCheckBoxColumn(2, false, true);
  const std::set<Integer> checked = {2, 5};  // records
  for (Integer r : checked) g.Grid->SetCheckBoxState(2, r, true);
  g.Grid->HideRow(3);
  g.Grid->HideRow(1);
  TPrintSettings* ps = g.Grid->GetPrintSettings();

  ps->PrintGraphics = false;
  const std::vector<TTextOut> t = PageTexts(g.Grid, 1);
  for (Integer r = 1; r < 8; ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    const TTextOut* name = Find(t, TPrintGrid::CellText(1, r));
    if (r == 1 || r == 3) {
      EXPECT_FALSE(name) << "hidden";
      continue;
    }
    ASSERT_TRUE(name);
    auto state = std::find_if(t.begin(), t.end(), [&](const TTextOut& x) {
      return x.Y == name->Y && (x.Text == L"ja" || x.Text == L"nein");
    });
    ASSERT_NE(state, t.end());
    EXPECT_EQ(checked.count(r) ? L"ja" : L"nein", state->Text);
  }

  // With its box: a checked box holds more dark pixels (its mark) than any
  // empty one.
  ps->PrintGraphics = true;
  std::map<Integer, TRect> boxes;  // by display row
  g.Grid->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect& r, bool) {
    if (ACol == 2 && ARow > 0) boxes[ARow] = r;
  };
  g.Grid->Print();
  ASSERT_EQ(5u, boxes.size());
  Integer leastChecked = INT_MAX, mostEmpty = 0;
  for (const auto& [row, r] : boxes) {
    Integer dark = 0;
    for (Integer y = r.Top + 2; y < r.Bottom - 2; ++y)
      for (Integer x = r.Left + 2; x < r.Right - 2; ++x) {
        const COLORREF px = prn.Target->PagePixel(0, x, y);
        dark += GetRValue(px) + GetGValue(px) + GetBValue(px) < 3 * 64;
      }
    if (checked.count(g.Grid->RealRowIndex(row)))
      leastChecked = std::min(leastChecked, dark);
    else
      mostEmpty = std::max(mostEmpty, dark);
  }
  EXPECT_GT(leastChecked, mostEmpty);
}

// Cells print their own ground over what the application drew on the page
// first (a form, a watermark): a white cell white, a coloured one in its
// colour, the page around them as the application drew it.
TEST(PrintPages, CellsPrintTheirGroundOverTheApplicationsPageDrawing) {
  TMemoryPrinter prn;
  TPrintGrid g(3, 6);
  const COLORREF paper = RGB(200, 220, 240);
  g.Grid->OnPrintPage = [&](TObject*, TCanvas* c, Integer, Integer, Integer) {
    const HDC dc = c->GetHandle();
    SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    const HBRUSH b = CreateSolidBrush(paper);
    const RECT all{0, 0, 794, 1123};
    FillRect(dc, &all, b);
    DeleteObject(b);
    RestoreDC(dc, -1);
  };
  g.Grid->SetColors(2, 3, clYellow);
  std::map<std::pair<Integer, Integer>, TRect> cells;
  g.Grid->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect& r, bool) {
    cells[{ACol, ARow}] = r;
  };
  g.Grid->Print();
  auto pixel = [&](Integer x, Integer y) { return prn.Target->PagePixel(0, x, y); };
  EXPECT_EQ(paper, pixel(5, 1100)) << "the application's drawing";
  for (Integer r = 1; r < 6; ++r)
    for (Integer c = 1; c < 3; ++c) {
      SCOPED_TRACE(WideToUtf8(TPrintGrid::CellText(c, r)));
      const TRect& box = cells.at({c, r});
      // Right of the text, inside the cell's lines.
      const COLORREF ground = c == 2 && r == 3 ? RGB(255, 255, 0) : RGB(255, 255, 255);
      EXPECT_EQ(ground, pixel(box.Right - 3, (box.Top + box.Bottom) / 2));
      EXPECT_EQ(ground, pixel(box.Right - 3, box.Top + 3));
    }
}
