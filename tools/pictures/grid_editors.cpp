// Shows a library grid whose rows each ask for another cell editor (spin,
// edit with button, value with unit, date, time, date and time), opens the
// editor of each row in turn as F2 does, copies the grid from the screen
// each time and puts the six copies side by side in one bitmap (the source
// of docs/grid-editors.png): grid_editors [out.bmp]
#include <cstdio>

#include "editors/GridEditorsEx.h"
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/Forms.h"

namespace {

struct TRowKind {
  const wchar_t* Name;
  TEditorType Kind;
  const wchar_t* Value;
};

const TRowKind kRows[] = {
    {L"Spin", edSpinEdit, L"42"},
    {L"Edit with button", edEditBtn, L"Berlin"},
    {L"Value with unit", edUnitEditBtn, L"12kg"},
    {L"Date", edDateEdit, L"15.03.2024"},
    {L"Time", edTimeEdit, L"10:30:00"},
    {L"Date and time", edDateTimeEdit, L"15.03.2024 10:30"},
};
constexpr Integer kCount = Integer(sizeof(kRows) / sizeof(kRows[0]));
constexpr Integer kGridW = 330, kGridH = 182;

}  // namespace

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"grid-editors.bmp");
  ScreenCopy::InitPlatform();
  FormatSettings.ShortDateFormat = L"dd.MM.yyyy";
  FormatSettings.DateSeparator = L'.';
  FormatSettings.ShortTimeFormat = L"hh:mm";
  FormatSettings.LongTimeFormat = L"hh:mm:ss";

  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(10, 10, kGridW, kGridH);
  auto* grid = new TZorOdudazEviv(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, kGridW, kGridH);
  grid->SetColCount(2);
  grid->SetRowCount(kCount + 1);
  grid->SetDefaultRowHeight(24);
  grid->SetColWidths(0, 120);
  grid->SetColWidths(1, 200);
  grid->SetCells(0, 0, L"Editor");
  grid->SetCells(1, 0, L"Value");
  for (Integer r = 0; r < kCount; ++r) {
    grid->SetCells(0, r + 1, kRows[r].Name);
    grid->SetCells(1, r + 1, kRows[r].Value);
  }
  grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
  grid->OnGetEditorType = [](TObject*, Integer, Integer ARow, TEditorType& e) {
    if (ARow >= 1 && ARow <= kCount) e = kRows[ARow - 1].Kind;
  };
  grid->UnitEditBtn->GetUnits()->Add(L"kg");
  grid->UnitEditBtn->GetUnits()->Add(L"g");
  form.Show();
  ScreenCopy::Settle(400);

  TBitmap sheet;
  sheet.SetPixelFormat(pf24bit);
  const Integer across = 3;
  sheet.SetSize(kGridW * across, kGridH * ((kCount + across - 1) / across));
  for (Integer r = 0; r < kCount; ++r) {
    grid->SetFocus();
    grid->FocusCell(1, r + 1);
    ScreenCopy::Settle(100);
    PostMessageW(grid->GetHandle(), WM_KEYDOWN, VK_F2, 1);
    PostMessageW(grid->GetHandle(), WM_KEYUP, VK_F2, 0xC0000001);
    ScreenCopy::Settle(500);
    RECT wr{};
    GetWindowRect(grid->GetHandle(), &wr);
    HDC screen = GetDC(nullptr);
    BitBlt(sheet.GetCanvas()->GetHandle(), (r % across) * kGridW, (r / across) * kGridH, kGridW, kGridH, screen,
           wr.left, wr.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    ScreenCopy::Settle(200);
  }
  sheet.SaveToFile(out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
