// What the page-painting benchmarks share: a page of 40 rows x 12 columns,
// a memory bitmap to paint it into, the clock, and the baseline of
// DrawTextW drawing the page's texts into their cells.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace PagePaint {

constexpr int kCols = 12, kPageRows = 40, kPaintsPerRound = 20;

using Clock = std::chrono::steady_clock;

inline double Millis(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A 32-bit top-down bitmap selected into a memory DC.
class TPageBitmap {
 public:
  TPageBitmap(int w, int h) {
    HDC screen = GetDC(nullptr);
    DC = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bmp_ = CreateDIBSection(DC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(DC, bmp_);
  }
  ~TPageBitmap() {
    SelectObject(DC, old_);
    DeleteObject(bmp_);
    DeleteDC(DC);
  }
  TPageBitmap(const TPageBitmap&) = delete;
  TPageBitmap& operator=(const TPageBitmap&) = delete;
  HDC DC;

 private:
  HBITMAP bmp_;
  HGDIOBJ old_;
};

template <class G>
struct TPageGrid {
  G* grid;
  int top;  // the first row of the page under the fixed row
};

// A grid of w x h on form with the given rows and no scroll bars: one column
// filled all the way down, row 0 with headings, and the painted page, from
// the middle, in every column with Text(row, page row, column); scrolled to
// that page.
template <class G, class F>
TPageGrid<G> MakePageGrid(TForm* form, int rows, int w, int h, F Text) {
  auto* g = new G(form);
  g->SetParent(form);
  g->SetBorderStyle(bsNone);
  g->SetScrollBars(ssNone);
  g->SetBounds(0, 0, w, h);
  g->SetColCount(kCols);
  g->SetRowCount(rows);
  g->HandleNeeded();
  g->SetUpdating(true);
  for (int r = 0; r < rows; ++r) g->SetCells(1, r, L"R" + std::to_wstring(r) + L" C1");
  const int top = rows / 2;
  for (int r = 0; r < kPageRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, top + r, Text(top + r, r, c));
  for (int c = 0; c < kCols; ++c) g->SetCells(c, 0, L"Head " + std::to_wstring(c));
  g->SetUpdating(false);
  g->SetTopRow(top);
  return {g, top};
}

// DrawTextW of the page's texts (row by row), each into the rectangle
// CellRect(row, column) gives; milliseconds per page.
template <class F>
double PaintTexts(const std::vector<std::wstring>& texts, HDC dc, HFONT font, F CellRect) {
  HGDIOBJ old = SelectObject(dc, font);
  auto t0 = Clock::now();
  for (int i = 0; i < kPaintsPerRound; ++i)
    for (int r = 0; r < kPageRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const std::wstring& s = texts[size_t(r * kCols + c)];
        RECT rc = CellRect(r, c);
        DrawTextW(dc, s.c_str(), int(s.size()), &rc, DT_SINGLELINE | DT_NOPREFIX);
      }
  const double ms = Millis(t0, Clock::now()) / kPaintsPerRound;
  SelectObject(dc, old);
  return ms;
}

}  // namespace PagePaint
