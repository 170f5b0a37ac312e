// The print preview of page 1 of a register of 20,000 records in 10 plain
// text columns (landscape, a title, page numbers, the heading row on every
// page, shrunk to the page's width), against writing the same grid as HTML,
// which formats every cell too; both in turns, in one run. The preview lays
// out with the printer's measures when there is a printer (run it through
// scripts/dev-test.sh to have the "PDF" one), else with the bitmap's own.
// With "print" the grid is printed afterwards (job "bench_print_preview",
// which the "PDF" printer writes into $HOME/PDF), and the pages printed are
// told beside the pages previewed.
//   bench_grid_print_preview.exe [samples [print]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace {

constexpr int kRecords = 20000, kCols = 10;

std::wstring Field(int r, int c) {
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

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, 640, 440);
  form->Show();
  auto* g = new TZorOdudazEviv(form);
  g->SetParent(form);
  g->SetBounds(0, 0, 600, 400);
  g->SetColCount(kCols);
  g->SetRowCount(kRecords + 1);
  g->SetFixedCols(0);
  static const wchar_t* heads[kCols] = {L"No.", L"Booking", L"Place", L"Date", L"Time",
                                        L"Amount", L"State", L"Booked by", L"Device", L"Remark"};
  for (int c = 0; c < kCols; ++c) g->SetCells(c, 0, heads[c]);
  for (int r = 0; r < kRecords; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r + 1, Field(r, c));
  TPrintSettings* ps = g->GetPrintSettings();
  ps->Orientation = poLandscape;
  ps->TitleText = L"Booking register";
  ps->Title = ppTopCenter;
  ps->PageNr = ppBottomRight;
  ps->PageNumSep = L"/";
  ps->RepeatFixedRows = true;
  ps->FitToPage = fpShrink;

  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring html = std::wstring(tmp) + L"bench_print_preview.html";
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(1123, 794);  // landscape A4 at 96 pixels per inch
  BenchSample::Series s;
  for (int i = 0; i < samples; ++i) {
    s.base.push_back(BenchSample::Time([&] { g->SaveToHTML(html); }));
    s.subject.push_back(BenchSample::Time([&] {
      page.GetCanvas()->GetBrush()->SetColor(clWhite);
      page.GetCanvas()->FillRect(TRect(0, 0, 1123, 794));
      g->SetPreviewPage(1);
      g->PrintPreview(page.GetCanvas(), TRect(0, 0, 1123, 794));
    }));
  }
  const std::string measures =
      g->FPrintPreviewPrinter.empty() ? std::string("no printer: the bitmap's") : "the printer's";
  std::printf("%d records x %d columns: HTML export %.3f s, preview of page 1 of %d %.3f s (medians; %s measures)\n",
              kRecords, kCols, s.Base(), int(g->FPrintPageNum), s.Subject(), measures.c_str());
  const bool met = BenchGoal::Print("preview of page 1 against the HTML export", s.Ratio(), 1.0);
  if (argc > 2 && std::string(argv[2]) == "print") {
    const Integer previewed = g->FPrintPageNum;
    ps->JobName = L"bench_print_preview";
    const double took = BenchSample::Time([&] { g->Print(); });
    std::printf("printed %d pages in %.1f s (the preview counted %d)\n", int(g->FPrintPageNum), took, int(previewed));
  }
  DeleteFileW(html.c_str());
  delete form;
  return met ? 0 : 1;
}
