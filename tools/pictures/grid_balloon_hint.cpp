// Shows a library grid with balloon hints on, rests the mouse on a cell whose
// text is longer than its column, and copies the form with the balloon from
// the screen into a bitmap (the source of docs/grid-balloon-hint.png):
// grid_balloon_hint [out.bmp]
#include <cstdio>

#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"grid-balloon-hint.bmp");
  ScreenCopy::InitPlatform();

  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(10, 10, 570, 260);
  auto* grid = new TZorOdudazEviv(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 570, 260);
  grid->SetColCount(4);
  grid->SetRowCount(8);
  grid->SetDefaultColWidth(110);
  grid->SetColWidths(0, 24);
  const wchar_t* heads[] = {L"", L"Parameter", L"Value", L"Remark"};
  const wchar_t* rows[][3] = {
      {L"Baud rate", L"19200", L"Speed of the serial line"},
      {L"Timeout", L"250", L"Milliseconds before a request is repeated; 0 waits for ever"},
      {L"Retries", L"3", L"Attempts before the device counts as lost"},
      {L"Address", L"17", L"Station number on the bus"},
  };
  for (Integer c = 0; c < 4; ++c) grid->SetCells(c, 0, heads[c]);
  for (Integer r = 0; r < 4; ++r) {
    grid->SetCells(0, r + 1, IntToStr(r + 1));
    for (Integer c = 0; c < 3; ++c) grid->SetCells(c + 1, r + 1, rows[r][c]);
  }
  TBalloonSettings* b = grid->GetBalloon();
  b->InitialDelay = 1;
  b->SetEnable(true);
  form.Show();
  grid->SetFocus();
  ScreenCopy::Settle(400);

  // The mouse rests on the remark of the second row.
  const TRect cell = grid->CellRect(3, 2);
  POINT p{cell.Left + 20, cell.Top + cell.Height() / 2};
  ClientToScreen(grid->GetHandle(), &p);
  SetCursorPos(p.x, p.y);
  POINT c{cell.Left + 20, cell.Top + cell.Height() / 2};
  for (int i = 0; i < 20 && !IsWindowVisible(grid->FHToolTip); ++i) {
    PostMessageW(grid->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    ScreenCopy::Settle(100);
  }
  ScreenCopy::Settle(300);

  RECT wr{}, tr{};
  GetWindowRect(form.Handle(), &wr);
  if (IsWindowVisible(grid->FHToolTip)) {
    GetWindowRect(grid->FHToolTip, &tr);
    UnionRect(&wr, &wr, &tr);
  }
  ScreenCopy::SaveScreenRect(TRect(wr), out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
