// Shows a library grid in the Office 2010 blue style preset with its search bar and
// a floating footer of column totals, types a search into the bar and copies
// the form from the screen into a bitmap (the source of
// docs/grid-search-footer.png): grid_search_footer [out.bmp]
#include <cstdio>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/Forms.h"

namespace {

struct TRowData {
  const wchar_t* Item;
  const wchar_t* Group;
  Integer Count;
  double Price;
};

const TRowData kRows[] = {
    {L"Apples", L"Fruit", 120, 0.45},       {L"Bread", L"Bakery", 35, 2.10},
    {L"Apricots", L"Fruit", 80, 0.60},      {L"Cheese", L"Dairy", 22, 4.80},
    {L"Grapefruit", L"Fruit", 40, 0.95},    {L"Milk", L"Dairy", 60, 1.15},
    {L"Pineapple", L"Fruit", 12, 2.40},     {L"Rolls", L"Bakery", 90, 0.35},
    {L"Yoghurt", L"Dairy", 48, 0.75},
};

UnicodeString Money(double v) {
  wchar_t buf[32];
  swprintf(buf, 32, L"%.2f", v);
  return buf;
}

void Fill(TZorOdudazEviv* g) {
  const Integer n = Integer(sizeof(kRows) / sizeof(kRows[0]));
  g->SetColCount(5);
  g->SetRowCount(n + 2);
  g->SetDefaultColWidth(110);
  g->SetColWidths(0, 24);
  const wchar_t* heads[] = {L"", L"Item", L"Group", L"Count", L"Amount"};
  for (Integer c = 0; c < 5; ++c) g->SetCells(c, 0, heads[c]);
  Integer count = 0;
  double amount = 0;
  for (Integer i = 0; i < n; ++i) {
    const TRowData& r = kRows[i];
    g->SetCells(0, i + 1, IntToStr(i + 1));
    g->SetCells(1, i + 1, r.Item);
    g->SetCells(2, i + 1, r.Group);
    g->SetCells(3, i + 1, IntToStr(r.Count));
    g->SetCells(4, i + 1, Money(r.Count * r.Price));
    count += r.Count;
    amount += r.Count * r.Price;
  }
  // The footer row: the totals of the column calculations.
  g->SetCells(1, n + 1, L"<b>Total</b>");
  g->SetCells(3, n + 1, IntToStr(count));
  g->SetCells(4, n + 1, Money(amount));
}

}  // namespace

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"grid-search-footer.bmp");
  ScreenCopy::InitPlatform();

  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(10, 10, 560, 330);
  auto* grid = new TZorOdudazEviv(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 560, 330);
  Fill(grid);
  grid->SetComponentStyle(tsOffice2010Blue);
  TFloatingFooter* ff = grid->GetFloatingFooter();
  ff->SetBorderColor(grid->GetGridFixedLineColor());
  ff->SetVisible(true);
  TSearchFooter* sf = grid->GetSearchFooter();
  sf->SetFindNextCaption(L"Find &next");
  sf->SetFindPrevCaption(L"Find &previous");
  sf->SetHighLightCaption(L"&Highlight");
  sf->SetMatchCaseCaption(L"Match case");
  sf->SetAlwaysHighLight(true);
  sf->SetVisible(true);
  form.Show();
  ScreenCopy::Settle(500);

  // A search typed into the bar: the grid moves to the first match.
  HWND edit = grid->FSearchPanel->GetEditControl()->GetHandle();
  for (wchar_t c : std::wstring(L"ap")) PostMessageW(edit, WM_CHAR, c, 1);
  ScreenCopy::Settle(300);
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
  ScreenCopy::Settle(1000);

  RECT wr{};
  GetWindowRect(form.Handle(), &wr);
  ScreenCopy::SaveScreenRect(TRect(wr), out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
