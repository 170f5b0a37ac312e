// Shows a library grid whose "Fruit" column edits with the grid drop-down,
// opens the editor in one cell with its popup dropped down and copies form
// and popup from the screen into a bitmap (the source of
// docs/grid-dropdown.png): grid_dropdown [out.bmp]
#include <algorithm>
#include <cstdio>

#include "dropdowns/GridDropDowns.h"
#include "grid/model/GridOptions.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/Forms.h"

namespace {

// One line of the drop-down list. main adds the four texts in the order of the headings Fruit,
// Origin, Season and CHF/kg, so a further member needs its own heading and its own place in the
// loop that fills the items.
struct TFruit {
  const wchar_t* Name;
  const wchar_t* Origin;
  const wchar_t* Season;
  const wchar_t* Price;
};

const TFruit kFruit[] = {
    {L"Apple", L"Switzerland", L"Aug - Nov", L"3.20"},   {L"Apricot", L"Valais", L"Jul - Aug", L"6.90"},
    {L"Banana", L"Ecuador", L"all year", L"2.95"},       {L"Cherry", L"Basel", L"Jun - Jul", L"9.80"},
    {L"Grape", L"Ticino", L"Sep - Oct", L"5.40"},        {L"Kiwi", L"New Zealand", L"May - Nov", L"4.10"},
    {L"Mango", L"Peru", L"Nov - Mar", L"7.50"},          {L"Orange", L"Spain", L"Nov - May", L"2.60"},
    {L"Pear", L"Thurgau", L"Aug - Oct", L"3.60"},        {L"Plum", L"Aargau", L"Jul - Sep", L"4.90"},
};

}  // namespace

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"grid-dropdown.bmp");
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(10, 10, 460, 200);
  // The form is the owner and frees the grid, so nothing here deletes it.
  auto* grid = new TZorOdudazEviv(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 460, 200);
  grid->SetColCount(4);
  grid->SetRowCount(6);
  // The default width comes before the single widths because setting it in a VCL grid resets them.
  grid->SetDefaultColWidth(100);
  grid->SetColWidths(0, 30);
  grid->SetColWidths(1, 150);
  grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
  const wchar_t* heads[] = {L"", L"Fruit", L"Amount", L"Note"};
  for (Integer c = 0; c < 4; ++c) grid->SetCells(c, 0, heads[c]);
  const wchar_t* rows[][3] = {{L"Cherry", L"12", L"for the tart"},
                              {L"Banana", L"6", L""},
                              {L"Apricot", L"20", L"jam"},
                              {L"Pear", L"4", L""},
                              {L"Mango", L"2", L"ripe"}};
  // Row 0 and column 0 hold headings and numbers, so the data moves by one each way: rows[1][0],
  // "Banana", lands in cell (1, 2), the cell that is edited below.
  for (Integer r = 0; r < 5; ++r) {
    grid->SetCells(0, r + 1, IntToStr(r + 1));
    for (Integer c = 0; c < 3; ++c) grid->SetCells(c + 1, r + 1, rows[r][c]);
  }
  grid->SetComponentStyle(tsOffice2007Luna);
  // Columns other than 1 leave e as the grid passed it in.
  grid->OnGetEditorType = [](TObject*, Integer ACol, Integer, TEditorType& e) {
    if (ACol == 1) e = edZevIrorDropDown;
  };

  TGridZevIrorDropDown* dd = grid->EditZevIrorPicker();
  dd->GetDropDownHeader()->SetVisible(false);
  dd->GetDropDownFooter()->SetVisible(false);
  for (const wchar_t* h : {L"Fruit", L"Origin", L"Season", L"CHF/kg"}) dd->GetColumns()->Add()->SetHeader(h);
  // Items 1 and 3 are Origin and CHF/kg in the order just added; a heading inserted before them
  // would shift these indexes.
  dd->GetColumns()->GetItems(1)->SetWidth(95);
  dd->GetColumns()->GetItems(3)->SetAlignment(taRightJustify);
  dd->GetColumns()->GetItems(3)->SetWidth(60);
  dd->BeginUpdate();
  for (const TFruit& f : kFruit) {
    TStringList* t = dd->GetItems()->Add()->GetText();
    for (const wchar_t* s : {f.Name, f.Origin, f.Season, f.Price}) t->Add(s);
  }
  dd->EndUpdate();
  dd->SetDropDownHeight(190);
  form.Show();
  ScreenCopy::Settle(400);

  // Edit the "Banana" cell and drop its list down, one row further.
  grid->FocusCell(1, 2);
  grid->SetFocus();
  // Posting only queues the keys, and main has no message loop of its own, so a Settle has to
  // follow. The last argument mimics a real key: 1 is a repeat count of one, and 0xC0000001 adds
  // bits 30 and 31, which mark a release.
  PostMessageW(grid->GetHandle(), WM_KEYDOWN, VK_F2, 1);
  PostMessageW(grid->GetHandle(), WM_KEYUP, VK_F2, 0xC0000001);
  ScreenCopy::Settle(300);
  dd->ShowDropDown();
  ScreenCopy::Settle(200);
  // The arrow key goes straight to the grid inside the popup. If there is none, the list keeps its
  // first state and the picture is still taken.
  if (dd->GetGrid()) {
    PostMessageW(dd->GetGrid()->GetHandle(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(dd->GetGrid()->GetHandle(), WM_KEYUP, VK_DOWN, 0xC0000001);
  }
  ScreenCopy::Settle(1000);

  RECT fr{}, pr{};
  GetWindowRect(form.Handle(), &fr);
  GetWindowRect(dd->GetDropDownForm()->GetHandle(), &pr);
  // The popup can reach past the form, so the copy takes the union of both windows plus 4 pixels
  // at the right and bottom. A form of (10, 10, 470, 210) and a popup of (40, 80, 300, 270) give
  // (10, 10, 474, 274).
  const TRect both(std::min(fr.left, pr.left), std::min(fr.top, pr.top), std::max(fr.right, pr.right) + 4,
                   std::max(fr.bottom, pr.bottom) + 4);
  ScreenCopy::SaveScreenRect(both, out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
