// Shows a library grid while a column is dragged by its header: the floating
// picture of the column follows the pointer and the two arrows mark where it
// would land; copies the screen around the form into a bitmap (the source of
// docs/grid-column-drag.png): grid_column_drag [out.bmp]
#include <cstdio>

#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/AuxWindows.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"grid-column-drag.bmp");
  ScreenCopy::InitPlatform();

  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(20, 30, 520, 220);
  auto* grid = new TZorOdudazEviv(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 520, 220);
  grid->SetColCount(5);
  grid->SetRowCount(7);
  grid->SetDefaultColWidth(100);
  grid->SetColWidths(0, 20);
  grid->SetOptions(grid->GetOptions() + TGridOptions{goColMoving});
  // The header button follows the pointer (the floating column would hide
  // the arrows under it).
  grid->GetDragDropSettings()->ShowCells = false;
  const wchar_t* heads[] = {L"", L"Parameter", L"Value", L"Unit", L"Remark"};
  const wchar_t* rows[][4] = {
      {L"Baud rate", L"19200", L"bit/s", L"Serial line"},
      {L"Timeout", L"250", L"ms", L"Before a retry"},
      {L"Retries", L"3", L"", L"Then the device is lost"},
      {L"Address", L"17", L"", L"Station on the bus"},
      {L"Voltage", L"24.0", L"V", L"Supply"},
      {L"Interval", L"1000", L"ms", L"Between samples"},
  };
  for (Integer c = 0; c < 5; ++c) grid->SetCells(c, 0, heads[c]);
  for (Integer r = 0; r < 6; ++r)
    for (Integer c = 0; c < 4; ++c) grid->SetCells(c + 1, r + 1, rows[r][c]);
  form.Show();
  grid->SetFocus();
  ScreenCopy::Settle(300);

  // "Value" is pressed in its header and dragged over "Remark".
  const HWND h = grid->GetHandle();
  auto at = [&](Integer c, Integer dx) {
    const TRect r = grid->CellRect(c, 0);
    return MAKELPARAM(r.Left + dx, r.Top + r.Height() / 2);
  };
  PostMessageW(h, WM_MOUSEMOVE, 0, at(2, 30));
  PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 30));
  ScreenCopy::Settle(100);
  for (Integer c : {3, 4, 4}) {
    PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, at(c, 60));
    ScreenCopy::Settle(150);
  }
  ScreenCopy::Settle(300);

  RECT wr{};
  GetWindowRect(form.Handle(), &wr);
  wr.top -= 12;  // room for the arrow above the header
  ScreenCopy::SaveScreenRect(TRect(wr), out);
  PostMessageW(h, WM_LBUTTONUP, 0, at(4, 40));
  ScreenCopy::Settle(100);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
