// What the page-painting benchmarks share: a page of 40 rows x 12 columns,
// a memory bitmap to paint it into, the clock, and the baseline of
// DrawTextW drawing the page's texts into their cells.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// The rounds the command line asks for (5 without a number).
inline int Rounds(int argc, char** argv) { return argc > 1 ? std::max(1, std::atoi(argv[1])) : 5; }

// A form with a window, room for a page of w x h.
inline TForm* MakePageForm(int w, int h) {
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, w + 40, h + 40);
  form->HandleNeeded();
  return form;
}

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

// The texts of the page as the grid shows them: row 0, then the page from
// its top row.
template <class G>
std::vector<std::wstring> PageTexts(const TPageGrid<G>& p) {
  std::vector<std::wstring> texts;
  for (int r = 0; r < kPageRows; ++r)
    for (int c = 0; c < kCols; ++c) texts.push_back(p.grid->GetCells(c, r == 0 ? 0 : p.top + r - 1));
  return texts;
}

// Painting the whole grid into dc; milliseconds per page.
template <class G>
double PaintGrid(G* g, HDC dc) {
  auto t0 = Clock::now();
  for (int i = 0; i < kPaintsPerRound; ++i) g->PaintTo(dc, 0, 0);
  return Millis(t0, Clock::now()) / kPaintsPerRound;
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
