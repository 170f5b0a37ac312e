// Painting one page of 40 rows x 12 columns of the library grid into a
// memory bitmap, beside the platform's list view (report view, the same
// texts, the same size) and DrawTextW drawing the same 480 texts, all in one
// run; and a page of a 1,000,000-row grid against one of a 1,000-row grid.
// As the list view has a header and rows, the grid has one fixed row (its
// header cells, in the look's header gradient and the bold fixed font) over
// 39 rows of plain text cells.
// The four are sampled in turns, a sample repeating its paints until they
// have run long enough; the figures are the medians of the samples' ratios.
//   bench_grid_paint.exe [samples]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/page_paint.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

using namespace PagePaint;

namespace {

constexpr int kColWidth = 64, kRowHeight = 24;
constexpr int kWidth = kCols * kColWidth, kHeight = kPageRows * kRowHeight;

// The page shows the same texts in both grids, so that only the row count differs.
std::wstring PageText(int, int pageRow, int c) {
  return L"Item " + std::to_wstring(pageRow) + L"." + std::to_wstring(c);
}

// The library grid of the page: one fixed row (the header), no fixed column,
// cells of the page's size.
TPageGrid<TZorOdudazEviv> MakeGrid(TForm* form, int rows) {
  auto page = MakePageGrid<TZorOdudazEviv>(form, rows, kWidth, kHeight, PageText);
  page.grid->SetDefaultColWidth(kColWidth);
  page.grid->SetDefaultRowHeight(kRowHeight);
  page.grid->SetFixedCols(0);
  page.grid->SetTopRow(page.top);
  return page;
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

double PaintListView(HWND lv, HDC dc) {
  auto t0 = Clock::now();
  for (int i = 0; i < kPaintsPerRound; ++i) {
    SendMessageW(lv, WM_PRINT, WPARAM(dc), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  }
  return Millis(t0, Clock::now()) / kPaintsPerRound;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  TForm* form = MakePageForm(kWidth, kHeight);

  TPageBitmap page(kWidth, kHeight);
  HDC dc = page.DC;

  const auto small = MakeGrid(form, 1000), large = MakeGrid(form, 1000000);
  const std::vector<std::wstring> texts = PageTexts(large);
  HWND lv = MakeListView(form, texts);
  HFONT font = small.grid->GetFont()->GetHandle();

  // A sample: rounds of kPaintsPerRound paints (each answering milliseconds
  // per page) until they have run long enough; milliseconds per page.
  auto sample = [](auto round) {
    return BenchSample::Sample([&] { return round() * kPaintsPerRound / 1e3; }) * 1e3 / kPaintsPerRound;
  };
  auto cellRect = [](int r, int c) {
    return RECT{c * kColWidth + 3, r * kRowHeight + 3, (c + 1) * kColWidth - 3, (r + 1) * kRowHeight - 1};
  };
  std::vector<double> small_, large_, list_, text_, perList, perText, perSmall;
  for (int i = 0; i < rounds; ++i) {
    const double mt = sample([&] { return PaintTexts(texts, dc, font, cellRect); });
    const double ml = sample([&] { return PaintGrid(large.grid, dc); });
    const double mv = sample([&] { return PaintListView(lv, dc); });
    const double ms = sample([&] { return PaintGrid(small.grid, dc); });
    small_.push_back(ms);
    large_.push_back(ml);
    list_.push_back(mv);
    text_.push_back(mt);
    perList.push_back(ml / mv);
    perText.push_back(ml / mt);
    perSmall.push_back(ml / ms);
  }
  using BenchSample::Median;
  std::printf("one page of %d x %d plain text cells, median of %d samples\n", kPageRows, kCols, rounds);
  std::printf("grid, 1,000 rows:            %8.3f ms\n", Median(small_));
  std::printf("grid, 1,000,000 rows:        %8.3f ms\n", Median(large_));
  std::printf("list view, report view:      %8.3f ms\n", Median(list_));
  std::printf("DrawTextW, the same texts:   %8.3f ms\n", Median(text_));
  BenchGoal::Print("grid / list view", Median(perList), 1);
  BenchGoal::Print("grid / DrawTextW", Median(perText), 1.8);
  BenchGoal::Print("1,000,000 rows / 1,000 rows", Median(perSmall), 1.2);

  DestroyWindow(lv);
  delete form;
  return 0;
}
