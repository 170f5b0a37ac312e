// SaveToHTML of 200,000 rows x 10 columns (UTF-8, special characters
// converted) beside a plain loop writing the same table in the same
// process: the cells' texts escaped into one text, encoded to UTF-8 at once
// and written with one call. The plain loop starts with the grid's own
// document head up to the table's first line (taken once, untimed), so that
// both files must be the same bytes, which the program checks.
// Before any timing, the memory one SaveToHTML takes: the grid is built
// first, then the process's working set is read (GetProcessMemoryInfo),
// the file saved, and the peak working set read again; the peak above the
// working set before is set against the file's size. A grid built once
// has given back what building it took beyond what it keeps, so the peak
// before is about the working set before; both are printed.
//   bench_grid_html_export.exe [samples [rows [grid]]]
// (with "grid" only the grid's saves run, samples times: for a profiler)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_file.h"
#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"

#include <psapi.h>

namespace {

constexpr int kCols = 10;

// Short texts of a parameter list; one in 16 holds markup characters and one
// in 16 a letter written as a named entity.
std::wstring CellText(int r, int c) {
  const int n = r * kCols + c;
  if (n % 16 == 5) return L"a < b & c " + std::to_wstring(n);
  if (n % 16 == 11) return L"Caf\u00E9 " + std::to_wstring(n);
  if (c % 3 == 1) return std::to_wstring(n * 7) + L"." + std::to_wstring(c);
  return L"Param " + std::to_wstring(n);
}

// The plain loop: every cell's line, its text escaped as the grid's
// conversion of special characters does (markup characters, then the named
// letters), the whole text encoded at once and written with one call.
struct PlainWriter {
  const wchar_t* names[0x2100] = {};
  PlainWriter() {
    names[L'&'] = L"&amp;";
    names[L'"'] = L"&quot;";
    names[L'<'] = L"&lt;";
    names[L'>'] = L"&gt;";
    for (const RazHTMLE::TRazEntity& e : RazHTMLE::HTMLEntities) names[e.Char] = e.Name;
  }

  void Write(const std::wstring& path, const std::string& head, const std::vector<std::wstring>& cells) const {
    // Room for the text at once: the cells' texts, their tags and a little.
    size_t room = 16;
    for (const std::wstring& t : cells) room += t.size() + 32;
    std::wstring text;
    text.reserve(room);
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i % kCols == 0) text += L"<tr>\r\n";
      text += L"<td class=\"c0\">";
      for (wchar_t ch : cells[i]) {
        const wchar_t* n = size_t(ch) < std::size(names) ? names[ch] : nullptr;
        if (n)
          text += n;
        else
          text += ch;
      }
      text += L"</td>\r\n";
      if (i % kCols == kCols - 1) text += L"</tr>\r\n";
    }
    text += L"</table>\r\n\r\n";
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out = head;
    const size_t at = out.size();
    out.resize(at + size_t(n));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data() + at, n, nullptr, nullptr);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(h, out.data(), DWORD(out.size()), &put, nullptr);
    CloseHandle(h);
  }
};

struct Memory {
  SIZE_T workingSet, peak;
};

Memory ReadMemory() {
  PROCESS_MEMORY_COUNTERS pmc{};
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return {pmc.WorkingSetSize, pmc.PeakWorkingSetSize};
}

double MB(double bytes) { return bytes / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int rows = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200000;
  const bool profile = argc > 3 && std::string(argv[3]) == "grid";
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring gridFile = std::wstring(tmp) + L"bench_html_grid.html";
  const std::wstring plainFile = std::wstring(tmp) + L"bench_html_plain.html";

  auto* g = new TZorOdudazEviv(nullptr);
  g->SetFixedRows(0);
  g->SetFixedCols(0);
  g->SetColCount(kCols);
  g->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, CellText(r, c));
  g->GetHTMLSettings()->ConvertSpecialChars = true;

  if (profile) {
    for (int i = 0; i < samples; ++i) g->SaveToHTML(gridFile, false, true);
    DeleteFileW(gridFile.c_str());
    return 0;
  }

  const Memory before = ReadMemory();
  g->SaveToHTML(gridFile, false, true);
  const Memory after = ReadMemory();
  const std::string gridBytes = BenchFile::ReadBytes(gridFile);
  const double extra = double(after.peak) - double(before.workingSet);
  std::printf("%d rows x %d columns: file %.1f MB; working set before %.1f MB (peak %.1f MB), peak after %.1f MB\n",
              rows, kCols, MB(double(gridBytes.size())), MB(double(before.workingSet)), MB(double(before.peak)),
              MB(double(after.peak)));

  // The document's head up to the table's first line, as the grid writes it.
  const size_t tableAt = gridBytes.find("<table");
  const size_t headEnd = tableAt == std::string::npos ? tableAt : gridBytes.find("\r\n", tableAt);
  if (headEnd == std::string::npos) {
    std::printf("the grid's file holds no table\n");
    return 1;
  }
  const std::string head = gridBytes.substr(0, headEnd + 2);

  std::vector<std::wstring> cells;
  cells.reserve(size_t(rows) * kCols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) cells.push_back(CellText(r, c));
  const PlainWriter plain;
  plain.Write(plainFile, head, cells);
  if (BenchFile::ReadBytes(plainFile) != gridBytes) {
    std::printf("the grid's file differs from the plain loop's\n");
    return 1;
  }

  BenchSample::Series s;
  for (int i = 0; i < samples; ++i) {
    s.base.push_back(BenchSample::Sample([&] { return BenchSample::Time([&] { plain.Write(plainFile, head, cells); }); }));
    s.subject.push_back(BenchSample::Sample([&] { return BenchSample::Time([&] { g->SaveToHTML(gridFile, false, true); }); }));
  }
  DeleteFileW(gridFile.c_str());
  DeleteFileW(plainFile.c_str());
  std::printf("median of %d samples: plain loop %.3f s, SaveToHTML %.3f s\n", samples, s.Base(), s.Subject());
  bool met = BenchGoal::Print("SaveToHTML against the plain loop", s.Ratio(), 2.0);
  std::printf("peak working set above the grid's: %.1f MB; ", MB(extra));
  met &= BenchGoal::Print("against the file's size", extra / double(gridBytes.size()), 1.5);
  delete g;
  return met ? 0 : 1;
}
