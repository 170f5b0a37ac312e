// The pointer sweeping over one page of a 1,000,000-row grid against the same
// sweep over a 1,000-row grid, in one run: each move goes through the grid's
// window procedure as WM_MOUSEMOVE with the hover features on (hover row,
// hovered fixed cells, link underlining, URL display) and a link cell in
// every row of the page, so the hit tests and repaint requests run too.
//   bench_grid_hover.exe [rounds]
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/page_paint.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

using namespace PagePaint;

namespace {

constexpr int kColWidth = 64, kRowHeight = 24;
constexpr int kWidth = kCols * kColWidth, kHeight = kPageRows * kRowHeight;
constexpr int kMovesPerRound = 4000;

std::wstring PageText(int, int pageRow, int c) {
  if (c == 3) return L"<a href=\"http://example.org/" + std::to_wstring(pageRow) + L"\">link</a> text";
  if (c == 5) return L"http://example.com/";
  return L"Item " + std::to_wstring(pageRow) + L"." + std::to_wstring(c);
}

TPageGrid<TZorOdudazEviv> MakeGrid(TForm* form, int rows) {
  auto page = MakePageGrid<TZorOdudazEviv>(form, rows, kWidth, kHeight, PageText);
  TZorOdudazEviv* g = page.grid;
  g->SetDefaultColWidth(kColWidth);
  g->SetDefaultRowHeight(kRowHeight);
  g->SetTopRow(page.top);
  g->SetHoverRow(true);
  g->HoverFixedCells = hfAll;
  g->URLUnderlineOnHover = true;
  g->SetURLShow(true);
  return page;
}

// One round: a zig-zag over every cell of the page, kMovesPerRound moves.
double Sweep(TZorOdudazEviv* g) {
  const HWND h = g->GetHandle();
  const auto t0 = Clock::now();
  for (int i = 0; i < kMovesPerRound; ++i) {
    const int x = (i * 37) % kWidth, y = (i * 13) % kHeight;
    SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  }
  // The repaints the moves asked for are part of their cost.
  UpdateWindow(h);
  return Millis(t0, Clock::now()) * 1000.0 / kMovesPerRound;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv);
  TForm* form = MakePageForm(kWidth, kHeight);
  form->Show();
  const auto small = MakeGrid(form, 1000), large = MakeGrid(form, 1000000);
  double bestSmall = 1e9, bestLarge = 1e9;
  for (int i = 0; i < rounds; ++i) {
    large.grid->SetVisible(false);
    small.grid->SetVisible(true);
    bestSmall = std::min(bestSmall, Sweep(small.grid));
    small.grid->SetVisible(false);
    large.grid->SetVisible(true);
    bestLarge = std::min(bestLarge, Sweep(large.grid));
  }
  std::printf("pointer moves over one page, best of %d rounds of %d moves\n", rounds, kMovesPerRound);
  std::printf("grid, 1,000 rows:            %8.2f us per move\n", bestSmall);
  std::printf("grid, 1,000,000 rows:        %8.2f us per move\n", bestLarge);
  std::printf("ratio 1,000,000 rows / 1,000 rows:       %6.2f (at most 1.2)\n", bestLarge / bestSmall);
  delete form;
  return 0;
}
