// A program of one's own on the grid library: the smallest program of the
// README (a form with a grid), which checks that the grid holds, sorts,
// writes and reads back its cells, shows the form, closes it after a moment
// and ends with 0 when all went right.
#include <cstdio>

#include "grid/model/ZevIror.h"  // first: it brings the Win32 headers as the libraries take them
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);

  Application->Initialize();
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption(L"My grid");
  form->SetClientWidth(400);
  form->SetClientHeight(200);

  auto* grid = new TZorOdudazEviv(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  grid->SetFixedCols(0);
  grid->SetColCount(2);
  grid->SetRowCount(4);
  const wchar_t* rows[][2] = {{L"Code", L"Name"}, {L"B2", L"Ζήτα"}, {L"C3", L"Щука"}, {L"A1", L"Anna"}};
  for (Integer r = 0; r < 4; ++r)
    for (Integer c = 0; c < 2; ++c) grid->SetCells(c, r, rows[r][c]);
  grid->Sort(0, sdAscending);

  const UnicodeString file = ExtractFilePath(ParamStr(0)) + L"my_grid.csv";
  grid->SaveToCSV(file, true);
  auto* back = new TZorOdudazEviv(form);
  back->SetParent(form);
  back->SetVisible(false);
  back->SetFixedCols(0);
  back->LoadFromCSV(file);
  DeleteFile(file);

  bool ok = back->GetRowCount() == 4;
  const wchar_t* sorted[] = {L"A1", L"B2", L"C3"};
  for (Integer r = 1; r < 4 && ok; ++r) ok = back->GetCells(0, r) == sorted[r - 1];
  ok = ok && back->GetCells(1, 2) == L"Ζήτα";

  // The form shown for a moment, then closed: the program ends by itself.
  auto* close = new TTimer(form);
  close->SetInterval(300);
  close->OnTimer = [form](TObject*) { form->Close(); };
  Application->Run();
  std::printf("my_grid: %s\n", ok ? "the grid held, sorted, wrote and read back its cells" : "FAILED");
  OleUninitialize();
  return ok ? 0 : 1;
}
