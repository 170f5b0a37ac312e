// Shows the print preview window of a grid of parameters on page one, steps
// to page two with Page Down, and puts both screens side by side into one
// bitmap (the source of docs/print-preview.png): print_preview [out.bmp]
#include <cstdio>

#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "tests/grid/print_test_util.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/Forms.h"

namespace {

// Makes a heading row and 120 parameter rows from the row number alone, so each run gives the same
// text.
void Fill(TZorOdudazEviv* g) {
  const wchar_t* groups[] = {L"Drive", L"Sensor", L"Limits", L"Timing", L"Display"};
  const wchar_t* units[] = {L"rpm", L"mV", L"%", L"ms", L"px"};
  g->SetColCount(5);
  g->SetRowCount(121);
  const wchar_t* heads[] = {L"No.", L"Parameter", L"Value", L"Unit", L"Description"};
  for (Integer c = 0; c < 5; ++c) g->SetCells(c, 0, heads[c]);
  for (Integer r = 1; r < 121; ++r) {
    // Picks group and unit together, so both arrays need five entries in matching order. Row 7
    // gives k = 1: "Sensor.107" with the value 259 (7 * 37) and the unit mV.
    const Integer k = (r - 1) % 5;
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, UnicodeString(groups[k]) + L"." + IntToStr(100 + r));
    g->SetCells(2, r, IntToStr((r * 37) % 1000));
    g->SetCells(3, r, units[k]);
    g->SetCells(4, r, UnicodeString(L"Setting ") + IntToStr(r) + L" of the " + groups[k] + L" group");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"print-preview.bmp");
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  PrintTest::TPrintGrid g(5, 2);
  Fill(g.Grid);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  ps->TitleText = L"Parameter list";
  ps->Title = ppTopLeft;
  ps->PageNr = ppBottomRight;
  ps->PagePrefix = L"Page";
  ps->RepeatFixedRows = true;
  ps->LeftSize = 150;
  ps->HeaderSize = 100;

  // Declared after g and therefore destroyed before it, so the grid outlives the preview that was
  // given it.
  PrintTest::TPreviewForm f(g.Grid, 500, 740);
  f.Form->Show();
  ScreenCopy::Settle(500);
  RECT wr{};
  GetWindowRect(f.Form->GetHandle(), &wr);
  const TRect win(wr);
  TBitmap both;
  // Two window widths with a white gap of 10 pixels: a window 500 wide gives a sheet of 1010, with
  // the second copy starting at 510.
  PrintTest::FillBitmap(both, 2 * win.Width() + 10, win.Height(), clWhite);
  HDC screen = GetDC(nullptr);
  BitBlt(both.GetCanvas()->GetHandle(), 0, 0, win.Width(), win.Height(), screen, win.Left, win.Top, SRCCOPY);
  // VK_NEXT is Page Down. The wait after it lets page two be painted; without it the second copy
  // could show page one again. Both copies use the rectangle read earlier, so the window must not
  // move in between.
  PostMessageW(f.Form->GetHandle(), WM_KEYDOWN, VK_NEXT, 1);
  PostMessageW(f.Form->GetHandle(), WM_KEYUP, VK_NEXT, LPARAM(0xC0000001));
  ScreenCopy::Settle(500);
  BitBlt(both.GetCanvas()->GetHandle(), win.Width() + 10, 0, win.Width(), win.Height(), screen, win.Left, win.Top,
         SRCCOPY);
  ReleaseDC(nullptr, screen);
  both.SaveToFile(out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
