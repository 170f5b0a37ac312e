// What the print benchmarks share: a register of bookings in 10 plain text
// columns under a heading row, on a grid in a shown form.
#pragma once

#include <string>

#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace PrintRegister {

constexpr int kCols = 10;

inline std::wstring Field(int r, int c) {
  switch (c) {
    case 0: return std::to_wstring(r + 1);
    case 1: return L"Booking " + std::to_wstring(r * 7 % 1000);
    case 2: return L"Lab " + std::to_wstring(r % 17) + L" bench " + std::to_wstring(r % 5);
    case 3: return std::to_wstring(1 + r % 28) + L"." + std::to_wstring(1 + r % 12) + L".2024";
    case 4: return std::to_wstring(8 + r % 10) + L":" + (r % 2 ? L"30" : L"00");
    case 5: return std::to_wstring(r % 1000) + L"," + std::to_wstring(100 + r % 900) + L".50";
    case 6: return r % 3 ? L"confirmed" : L"pending";
    case 7: return L"Dr. " + std::wstring(1, wchar_t(L'A' + r % 26)) + L". Miller-" + std::to_wstring(r % 97);
    case 8: return L"Spectrometer " + std::to_wstring(r % 9);
    default: return L"Note " + std::to_wstring(r % 311);
  }
}

// The register of Records records on a grid of the shown Form (which owns
// it), the heading row first, printed with a title, page numbers ("3/40")
// and the heading row on every page.
inline TZorOdudazEviv* MakeGrid(TForm* Form, int Records) {
  auto* g = new TZorOdudazEviv(Form);
  g->SetParent(Form);
  g->SetBounds(0, 0, 600, 400);
  g->SetColCount(kCols);
  g->SetRowCount(Records + 1);
  g->SetFixedCols(0);
  static const wchar_t* heads[kCols] = {L"No.", L"Booking", L"Place", L"Date", L"Time",
                                        L"Amount", L"State", L"Booked by", L"Device", L"Remark"};
  for (int c = 0; c < kCols; ++c) g->SetCells(c, 0, heads[c]);
  for (int r = 0; r < Records; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r + 1, Field(r, c));
  TPrintSettings* ps = g->GetPrintSettings();
  ps->TitleText = L"Booking register";
  ps->Title = ppTopCenter;
  ps->PageNr = ppBottomRight;
  ps->PageNumSep = L"/";
  ps->RepeatFixedRows = true;
  return g;
}

// A form of the size the benchmarks' grids stand in, shown.
inline TForm* MakeForm() {
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, 640, 440);
  form->Show();
  return form;
}

}  // namespace PrintRegister
