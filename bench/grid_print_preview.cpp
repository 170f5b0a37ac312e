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
#include "bench/print_register.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

constexpr int kRecords = 20000;

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  TForm* form = PrintRegister::MakeForm();
  TZorOdudazEviv* g = PrintRegister::MakeGrid(form, kRecords);
  TPrintSettings* ps = g->GetPrintSettings();
  ps->Orientation = poLandscape;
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
              kRecords, PrintRegister::kCols, s.Base(), int(g->FPrintPageNum), s.Subject(), measures.c_str());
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
