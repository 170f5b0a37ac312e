// What printing costs the grid beside the printer's own driver: the grid
// prints N pages of a register in 10 plain text columns (a title, page
// numbers, the heading row on every page, cell lines), and the same pages'
// texts and lines are printed with plain platform calls (a document and its
// pages through TPrinter, which are StartDoc, StartPage and EndPage; the
// grid's fonts, each made once; TextOut for every cell; one line per row and
// per column edge) to the same printer, in turns, in one run. Each side is timed
// until its last call returns. Run it through scripts/dev-test.sh to print
// to the "PDF" printer; without a printer it prints into memory bitmaps.
//   bench_grid_print_cost.exe [samples [pages]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/print_register.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"
#include "vcl/Printers.h"

namespace {

using PrintRegister::kCols;
const wchar_t* kJob = L"bench_print_cost";

// A font as the printer's device context takes it: a grid font's face,
// size and style.
HFONT DeviceFont(TFont* f, int ppiY) {
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(f->GetSize(), ppiY, 72);
  lf.lfWeight = f->GetStyle().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f->GetStyle().Contains(fsItalic);
  wcsncpy(lf.lfFaceName, f->GetName().c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

// The plain print of the grid's pages: each page's rows (the heading row
// first) at the grid's column edges, in the grid's fonts (the heading row in
// its fixed font, the title and page number in the print settings' header
// and footer fonts).
void PrintPlain(TZorOdudazEviv* g, const std::vector<int>& pageEnds) {
  TPrinter* prn = Printer();
  prn->SetTitle(kJob);
  prn->BeginDoc();
  const HDC dc = prn->GetHandle();
  const TPoint ppi = prn->GetPixelsPerInch();
  auto px = [&](Integer units) { return int(units * ppi.X / 254); };
  TPrintSettings* ps = g->GetPrintSettings();
  const HFONT cells = DeviceFont(g->GetFont(), ppi.Y), heading = DeviceFont(g->GetFixedFont(), ppi.Y),
              title = DeviceFont(ps->GetHeaderFont(), ppi.Y), number = DeviceFont(ps->GetFooterFont(), ppi.Y);
  const HGDIOBJ oldFont = SelectObject(dc, cells);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int pitch = tm.tmHeight + tm.tmHeight / 4, top = 2 * pitch;
  const int width = prn->GetPageWidth(), height = prn->GetPageHeight();
  std::vector<int> edges;
  for (int c = 0; c <= kCols; ++c) edges.push_back(px(g->Indents[size_t(c)]));
  int first = 1;
  for (size_t p = 0; p < pageEnds.size(); ++p) {
    if (p > 0) prn->NewPage();
    const std::wstring head = ps->TitleText, page = std::to_wstring(p + 1) + L"/" + std::to_wstring(pageEnds.size());
    SelectObject(dc, title);
    TextOutW(dc, (width - 300) / 2, pitch / 2, head.c_str(), int(head.size()));
    SelectObject(dc, number);
    TextOutW(dc, width - 300, height - pitch, page.c_str(), int(page.size()));
    int y = top;
    auto row = [&](int r) {
      for (int c = 0; c < kCols; ++c) {
        const UnicodeString& s = g->GetCells(c, r);
        TextOutW(dc, edges[size_t(c)] + 8, y + 4, s.c_str(), int(s.size()));
      }
      MoveToEx(dc, edges.front(), y, nullptr);
      LineTo(dc, edges.back(), y);
      y += pitch;
    };
    SelectObject(dc, heading);
    row(0);
    SelectObject(dc, cells);
    for (int r = first; r < pageEnds[p]; ++r) row(r);
    MoveToEx(dc, edges.front(), y, nullptr);
    LineTo(dc, edges.back(), y);
    for (int e : edges) {
      MoveToEx(dc, e, top, nullptr);
      LineTo(dc, e, y);
    }
    first = pageEnds[p];
  }
  SelectObject(dc, oldFont);
  for (HFONT f : {cells, heading, title, number}) DeleteObject(f);
  prn->EndDoc();
}

// Removes the PDF files the "PDF" printer writes for the bench's Jobs print
// jobs ($HOME/PDF), once it has written them all (it writes them after the
// print returns), or after a minute.
void RemovePdfs(int Jobs) {
  // Wine names the Unix home folder in WINEHOMEDIR (as \??\Z:\home\user).
  wchar_t home[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"WINEHOMEDIR", home, MAX_PATH)) return;
  std::wstring dir = home;
  if (dir.rfind(L"\\??\\", 0) == 0) dir.erase(0, 4);
  dir += L"\\PDF\\";
  std::vector<std::wstring> files;
  for (int wait = 0; wait < 240; ++wait) {
    files.clear();
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW((dir + kJob + L"*.pdf").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do files.push_back(dir + fd.cFileName);
      while (FindNextFileW(h, &fd));
      FindClose(h);
    }
    if (int(files.size()) >= Jobs) break;
    Sleep(250);
  }
  Sleep(500);  // the last file's last bytes
  for (const std::wstring& f : files) DeleteFileW(f.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const int records = pages * 60;
  std::unique_ptr<TPrinter> memory;
  UnicodeString printer;
  try {
    printer = Printer()->GetPrinters()->GetStrings(Printer()->GetPrinterIndex());
  } catch (const EPrinter&) {
    memory = std::make_unique<TPrinter>();
    memory->SetTarget(std::make_unique<TMemoryPrinterTarget>(2480, 3508, L"Memory printer", 300));
    SetPrinter(memory.get());
    printer = L"no printer: memory bitmaps at 300 pixels per inch";
  }
  TForm* form = PrintRegister::MakeForm();
  TZorOdudazEviv* g = PrintRegister::MakeGrid(form, records);
  TPrintSettings* ps = g->GetPrintSettings();
  ps->JobName = kJob;
  std::vector<int> pageEnds;  // the row after each page's last
  g->OnPrintPageDone = [&](TObject*, TCanvas*, Integer LastRow, Integer, Integer, Integer, Integer) {
    pageEnds.push_back(int(LastRow));
  };

  g->Print();  // the printer's device context and fonts made before the first sample
  BenchSample::Series s;
  for (int i = 0; i < samples; ++i) {
    const std::vector<int> ends = pageEnds;
    s.base.push_back(BenchSample::Time([&] { PrintPlain(g, ends); }));
    pageEnds.clear();
    s.subject.push_back(BenchSample::Time([&] { g->Print(); }));
  }
  std::printf("%d records on %d pages to %ls: plain calls %.3f s, the grid's Print %.3f s (medians)\n", records,
              int(pageEnds.size()), printer.c_str(), s.Base(), s.Subject());
  const bool met = BenchGoal::Print("the grid's print against plain calls", s.Ratio(), 1.5);
  delete form;
  if (memory) SetPrinter(nullptr);
  else RemovePdfs(1 + 2 * samples);
  return met ? 0 : 1;
}
