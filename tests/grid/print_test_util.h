// Printing a library grid into memory: a printer whose pages are bitmaps,
// put in place of the application's printer for the time of a test.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"
#include "vcl/Printers.h"

namespace PrintTest {

// The application's printer prints into bitmaps of w x h pixels at the given
// resolution while this object lives.
class TMemoryPrinter {
 public:
  TMemoryPrinter(Integer w = 794, Integer h = 1123, Integer ppi = 96) {
    auto t = std::make_unique<TMemoryPrinterTarget>(w, h, L"Memory printer", ppi);
    Target = t.get();
    Printer.SetTarget(std::move(t));
    FOld = SetPrinter(&Printer);
  }
  ~TMemoryPrinter() { SetPrinter(FOld); }
  TMemoryPrinter(const TMemoryPrinter&) = delete;
  TMemoryPrinter& operator=(const TMemoryPrinter&) = delete;

  Integer PageCount() const { return Integer(Target->Pages().size()); }
  // Whether page p has any ink in the rectangle (pixels).
  bool Ink(Integer p, const TRect& r) const {
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        if (Target->PagePixel(p, x, y) != RGB(255, 255, 255)) return true;
    return false;
  }

  // A copy of page p (for looking at it while a test is written).
  void SavePage(Integer p, const UnicodeString& Path) const {
    HBITMAP page = Target->Pages()[size_t(p)];
    BITMAP bm{};
    GetObjectW(page, sizeof bm, &bm);
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(bm.bmWidth, bm.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, page);
    BitBlt(b.GetCanvas()->GetHandle(), 0, 0, bm.bmWidth, bm.bmHeight, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    b.SaveToFile(Path);
  }

  TPrinter Printer;
  TMemoryPrinterTarget* Target;

 private:
  TPrinter* FOld;
};

// A 24-bit bitmap of w x h pixels in one colour.
inline void FillBitmap(TBitmap& b, Integer w, Integer h, TColor Color) {
  b.SetPixelFormat(pf24bit);
  b.SetSize(w, h);
  b.GetCanvas()->GetBrush()->SetColor(Color);
  b.GetCanvas()->FillRect(TRect(0, 0, w, h));
}

// A grid on a hidden form with cols x rows cells "c<col>r<row>", one fixed
// row and column.
struct TPrintGrid {
  explicit TPrintGrid(Integer cols = 5, Integer rows = 30) {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 600, 400);
    Grid = new TZorOdudazEviv(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 560, 360);
    Grid->SetColCount(cols);
    Grid->SetRowCount(rows);
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) Grid->SetCells(c, r, CellText(c, r));
  }
  ~TPrintGrid() { delete Form; }
  static UnicodeString CellText(Integer c, Integer r) {
    return L"c" + std::to_wstring(c) + L"r" + std::to_wstring(r);
  }
  TForm* Form;
  TZorOdudazEviv* Grid;
};

// What a run printed, page by page: the columns of the page's band, the
// rows and columns whose cells were drawn, and the page number text. Hooks
// the grid's printing events while it lives.
struct TPageLog {
  struct TPage {
    Integer ColStart = -1, ColEnd = -1;
    std::vector<Integer> Rows;  // in the order drawn, each once
    std::set<Integer> Cols;
    UnicodeString Number;
  };
  explicit TPageLog(TZorOdudazEviv* g) : Grid(g) {
    g->OnPrintPage = [this](TObject*, TCanvas*, Integer PageNr, Integer, Integer) {
      Current = PageNr;
      TPage& p = Pages[PageNr];
      p.ColStart = Grid->FPrintColStart;
      p.ColEnd = Grid->FPrintColEnd;
    };
    g->OnCustomCellDraw = [this](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect&, bool) {
      TPage& p = Pages[Current];
      if (p.Rows.empty() || p.Rows.back() != ARow) p.Rows.push_back(ARow);
      p.Cols.insert(ACol);
    };
    g->OnPrintGetPageNum = [this](TObject*, Integer, Integer, UnicodeString& s) { Pages[Current].Number = s; };
  }
  void Clear() {
    Pages.clear();
    Current = 0;
  }
  TZorOdudazEviv* Grid;
  std::map<Integer, TPage> Pages;  // by page number
  Integer Current = 0;
};

// A print preview window as an application builds one around the grid's
// preview: the current page drawn at screen size into a bitmap, shown
// reduced on a grey desk with "Page n of m" above it; Page Down, Page Up,
// Home and End step through the pages.
class TPreviewForm {
 public:
  explicit TPreviewForm(TZorOdudazEviv* AGrid, Integer w = 460, Integer h = 620) : Grid(AGrid) {
    Form = new TForm(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, w, h);
    Form->OnPaint = [this](TObject*) { Paint(); };
    Form->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
      const Integer to = Key == VK_NEXT ? Page + 1 : Key == VK_PRIOR ? Page - 1 : Key == VK_HOME ? 1
                         : Key == VK_END ? Pages : Page;
      if (to != Page && to >= 1 && to <= Pages) ShowPage(to);
    };
    PageBitmap.SetPixelFormat(pf24bit);
    PageBitmap.SetSize(kPageW, kPageH);  // A4 at 96 pixels per inch
    ShowPage(1);
  }
  ~TPreviewForm() { delete Form; }
  TPreviewForm(const TPreviewForm&) = delete;
  TPreviewForm& operator=(const TPreviewForm&) = delete;

  void ShowPage(Integer p) {
    Page = p;
    TCanvas* c = PageBitmap.GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, kPageW, kPageH));
    Grid->SetPreviewPage(p);
    Grid->PrintPreview(c, TRect(0, 0, kPageW, kPageH));
    Pages = Grid->FPrintPageNum;
    Form->Invalidate();
  }

  static constexpr Integer kPageW = 794, kPageH = 1123;
  TForm* Form;
  TZorOdudazEviv* Grid;
  TBitmap PageBitmap;
  Integer Page = 0, Pages = 0;

 private:
  void Paint() {
    TCanvas* c = Form->GetCanvas();
    const TRect all = Form->GetClientRect();
    c->GetBrush()->SetColor(TColor(0x808080));
    c->FillRect(all);
    const UnicodeString caption = L"Page " + std::to_wstring(Page) + L" of " + std::to_wstring(Pages);
    c->GetFont()->SetColor(clWhite);
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut(10, 6, caption);
    c->GetBrush()->SetStyle(bsSolid);
    // The page as large as the window allows, with a shadow.
    const Integer top = 28, room = all.Height() - top - 12;
    const Integer h = std::min<Integer>(room, (all.Width() - 24) * kPageH / kPageW), w = h * kPageW / kPageH;
    const TRect page((all.Width() - w) / 2, top, (all.Width() - w) / 2 + w, top + h);
    c->GetBrush()->SetColor(TColor(0x404040));
    c->FillRect(TRect(page.Left + 4, page.Top + 4, page.Right + 4, page.Bottom + 4));
    SetStretchBltMode(c->GetHandle(), HALFTONE);
    StretchBlt(c->GetHandle(), page.Left, page.Top, w, h, PageBitmap.GetCanvas()->GetHandle(), 0, 0, kPageW, kPageH,
               SRCCOPY);
  }
};

}  // namespace PrintTest
