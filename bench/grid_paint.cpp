// Painting one page of 40 rows x 12 columns of plain text cells of the
// library grid into a memory bitmap, beside the platform's list view (report
// view, the same texts, the same size) and DrawTextW drawing the same 480
// texts, all in one run; and a page of a 1,000,000-row grid against one of a
// 1,000-row grid.
//   bench_grid_paint.exe [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace {

constexpr int kCols = 12, kPageRows = 40, kPaintsPerRound = 20;
constexpr int kColWidth = 64, kRowHeight = 24, kLine = 1;
constexpr int kWidth = kCols * kColWidth, kHeight = kPageRows * kRowHeight;

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::wstring Text(int r, int c) { return L"R" + std::to_wstring(r) + L" C" + std::to_wstring(c); }
// The page shows the same texts in both grids, so that only the row count differs.
std::wstring PageText(int pageRow, int c) { return L"Item " + std::to_wstring(pageRow) + L"." + std::to_wstring(c); }

struct Page {
  TZorOdudazEviv* grid;
  int top;
};

// A grid of the given rows, one column filled all the way down, the painted
// page filled in every column, scrolled to the middle.
Page MakeGrid(TForm* form, int rows) {
  auto* g = new TZorOdudazEviv(form);
  g->SetParent(form);
  g->SetBorderStyle(bsNone);
  g->SetScrollBars(ssNone);
  g->SetBounds(0, 0, kWidth, kHeight);
  g->SetDefaultColWidth(kColWidth);
  g->SetDefaultRowHeight(kRowHeight);
  g->SetColCount(kCols);
  g->SetRowCount(rows);
  g->HandleNeeded();
  g->BeginUpdate();
  for (int r = 0; r < rows; ++r) g->SetCells(1, r, Text(r, 1));
  const int top = rows / 2;
  for (int r = 0; r < kPageRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, top + r, PageText(r, c));
  for (int c = 0; c < kCols; ++c) g->SetCells(c, 0, L"Head " + std::to_wstring(c));
  g->EndUpdate();
  g->SetTopRow(top);
  return {g, top};
}

// A report-view list view with a header and 40 items of 12 columns.
HWND MakeListView(TForm* form, const std::vector<std::wstring>& texts) {
  HWND lv = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOSORTHEADER, 0, 0,
                            kWidth, kHeight, form->GetHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(lv, WM_SETFONT, WPARAM(form->GetFont()->GetHandle()), 0);
  for (int c = 0; c < kCols; ++c) {
    std::wstring head = texts[size_t(c)];
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = kColWidth;
    col.pszText = head.data();
    SendMessageW(lv, LVM_INSERTCOLUMNW, WPARAM(c), LPARAM(&col));
  }
  for (int r = 1; r < kPageRows; ++r) {
    std::wstring first = texts[size_t(r * kCols)];
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = r - 1;
    item.pszText = first.data();
    SendMessageW(lv, LVM_INSERTITEMW, 0, LPARAM(&item));
    for (int c = 1; c < kCols; ++c) {
      std::wstring s = texts[size_t(r * kCols + c)];
      LVITEMW sub{};
      sub.iSubItem = c;
      sub.pszText = s.data();
      SendMessageW(lv, LVM_SETITEMTEXTW, WPARAM(r - 1), LPARAM(&sub));
    }
  }
  return lv;
}

double PaintGrid(TZorOdudazEviv* g, HDC dc) {
  auto t0 = Clock::now();
  for (int i = 0; i < kPaintsPerRound; ++i) g->PaintTo(dc, 0, 0);
  return Millis(t0, Clock::now()) / kPaintsPerRound;
}

double PaintListView(HWND lv, HDC dc) {
  auto t0 = Clock::now();
  for (int i = 0; i < kPaintsPerRound; ++i) {
    SendMessageW(lv, WM_PRINT, WPARAM(dc), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  }
  return Millis(t0, Clock::now()) / kPaintsPerRound;
}

// The same texts at the same places, each into its cell.
double PaintTexts(const std::vector<std::wstring>& texts, HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  auto t0 = Clock::now();
  for (int i = 0; i < kPaintsPerRound; ++i)
    for (int r = 0; r < kPageRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const std::wstring& s = texts[size_t(r * kCols + c)];
        RECT rc{c * kColWidth + 3, r * kRowHeight + 3, (c + 1) * kColWidth - 3, (r + 1) * kRowHeight - 1};
        DrawTextW(dc, s.c_str(), int(s.size()), &rc, DT_SINGLELINE | DT_NOPREFIX);
      }
  const double ms = Millis(t0, Clock::now()) / kPaintsPerRound;
  SelectObject(dc, old);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, kWidth + 40, kHeight + 40);
  form->HandleNeeded();

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);

  const Page small = MakeGrid(form, 1000), large = MakeGrid(form, 1000000);
  // The texts of the large grid's page as it shows them: row 0, then the page
  // from the top row.
  std::vector<std::wstring> texts;
  for (int r = 0; r < kPageRows; ++r)
    for (int c = 0; c < kCols; ++c) texts.push_back(large.grid->GetCells(c, r == 0 ? 0 : large.top + r - 1));
  HWND lv = MakeListView(form, texts);
  HFONT font = small.grid->GetFont()->GetHandle();

  double bestSmall = 1e9, bestLarge = 1e9, bestList = 1e9, bestText = 1e9;
  for (int i = 0; i < rounds; ++i) {
    bestSmall = std::min(bestSmall, PaintGrid(small.grid, dc));
    bestLarge = std::min(bestLarge, PaintGrid(large.grid, dc));
    bestList = std::min(bestList, PaintListView(lv, dc));
    bestText = std::min(bestText, PaintTexts(texts, dc, font));
  }
  std::printf("one page of %d x %d plain text cells, best of %d rounds of %d paints\n", kPageRows, kCols, rounds,
              kPaintsPerRound);
  std::printf("grid, 1,000 rows:            %8.3f ms\n", bestSmall);
  std::printf("grid, 1,000,000 rows:        %8.3f ms\n", bestLarge);
  std::printf("list view, report view:      %8.3f ms\n", bestList);
  std::printf("DrawTextW, the same texts:   %8.3f ms\n", bestText);
  std::printf("ratio grid / list view:                  %6.2f (at most 1)\n", bestLarge / bestList);
  std::printf("ratio grid / DrawTextW:                  %6.2f (at most 2)\n", bestLarge / bestText);
  std::printf("ratio 1,000,000 rows / 1,000 rows:       %6.2f (at most 1.2)\n", bestLarge / bestSmall);

  DestroyWindow(lv);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  delete form;
  return 0;
}
