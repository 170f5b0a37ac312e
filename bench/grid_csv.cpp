// CSV import and export of 100,000 rows x 10 columns by the library grid,
// beside a plain loop over the same file in the same process: read the
// bytes, decode them, split lines and fields at the delimiter into strings
// (import); join strings with the delimiter, encode and write (export).
// Then the grid's own text file against CSV: 30,000 records of 4 fields
// written both ways by the grid, each loaded into a fresh grid.
//   bench_grid_csv.exe [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_goal.h"
#include "grid/model/ZevIror.h"
#include "vcl/SysUtils.h"

namespace {

constexpr int kCols = 10, kRows = 100000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::wstring CellText(int r, int c) {
  if (c % 3 == 1) return std::to_wstring(r * 7 + c) + L"." + std::to_wstring(c);
  return L"Parameter " + std::to_wstring(r * kCols + c);
}

std::string ReadBytes(const std::wstring& path) {
  std::string b;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return b;
  LARGE_INTEGER size{};
  GetFileSizeEx(h, &size);
  b.resize(size_t(size.QuadPart));
  DWORD got = 0;
  if (!b.empty()) ReadFile(h, b.data(), DWORD(b.size()), &got, nullptr);
  CloseHandle(h);
  b.resize(got);
  return b;
}

void WriteBytes(const std::wstring& path, const std::string& b) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  WriteFile(h, b.data(), DWORD(b.size()), &put, nullptr);
  CloseHandle(h);
}

std::wstring Decode(const std::string& b) {
  std::wstring w(b.size(), L'\0');
  w.resize(size_t(MultiByteToWideChar(CP_ACP, 0, b.data(), int(b.size()), w.data(), int(w.size()))));
  return w;
}

std::string Encode(const std::wstring& w) {
  std::string b(w.size() * 2, '\0');
  b.resize(size_t(WideCharToMultiByte(CP_ACP, 0, w.data(), int(w.size()), b.data(), int(b.size()), nullptr, nullptr)));
  return b;
}

// The plain import: every field of the file as a string, row by row.
size_t PlainImport(const std::wstring& path, std::vector<std::wstring>& cells) {
  cells.clear();
  cells.reserve(size_t(kRows) * kCols);
  const std::wstring text = Decode(ReadBytes(path));
  size_t i = 0;
  while (i < text.size()) {
    size_t eol = text.find(L"\r\n", i);
    if (eol == std::wstring::npos) eol = text.size();
    size_t f = i;
    for (;;) {
      const size_t comma = text.find(L',', f);
      if (comma == std::wstring::npos || comma > eol) {
        cells.emplace_back(text, f, eol - f);
        break;
      }
      cells.emplace_back(text, f, comma - f);
      f = comma + 1;
    }
    i = eol + 2;
  }
  return cells.size();
}

void PlainExport(const std::wstring& path, const std::vector<std::wstring>& cells) {
  std::wstring text;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (c) text += L',';
      text += cells[size_t(r) * kCols + size_t(c)];
    }
    text += L"\r\n";
  }
  WriteBytes(path, Encode(text));
}

struct Times {
  double import = 1e9, exportTime = 1e9;
};

// Best load times of the grid text file and of CSV holding the same
// 30,000 records; false when a load gives other cells than were saved.
bool TextFileAgainstCsv(const std::wstring& dir, int rounds, double& textFile, double& csv) {
  constexpr int kRecords = 30000;
  const std::wstring txt = dir + L"bench_grid_text_file.txt", csvName = dir + L"bench_grid_text_file.csv";
  {
    TZorOdudazEviv src(nullptr);
    src.SetFixedRows(0);
    src.SetFixedCols(0);
    src.SetColCount(4);
    src.SetRowCount(kRecords);
    for (int r = 0; r < kRecords; ++r) {
      src.SetCells(0, r, L"r" + std::to_wstring(r));
      src.SetCells(1, r, L"Name " + std::to_wstring(r % 977));
      src.SetCells(2, r, L"City " + std::to_wstring(r % 31));
      src.SetCells(3, r, std::to_wstring(r * 3) + L".5");
    }
    src.SaveToFile(txt);
    src.SaveToCSV(csvName);
  }
  textFile = csv = 1e9;
  for (int round = 0; round < rounds; ++round) {
    for (const bool asText : {true, false}) {
      TZorOdudazEviv g(nullptr);
      g.SetFixedRows(0);
      g.SetFixedCols(0);
      const auto t0 = Clock::now();
      if (asText) g.LoadFromFile(txt);
      else g.LoadFromCSV(csvName);
      const double t = Seconds(t0, Clock::now());
      if (g.GetRowCount() != kRecords || g.GetCells(3, kRecords - 1) != std::to_wstring((kRecords - 1) * 3) + L".5") {
        std::printf("%s load gave %d rows\n", asText ? "text file" : "CSV", g.GetRowCount());
        return false;
      }
      (asText ? textFile : csv) = std::min(asText ? textFile : csv, t);
    }
  }
  DeleteFileW(txt.c_str());
  DeleteFileW(csvName.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring in = std::wstring(tmp) + L"bench_grid_csv_in.csv";
  const std::wstring outPlain = std::wstring(tmp) + L"bench_grid_csv_plain.csv";
  const std::wstring outGrid = std::wstring(tmp) + L"bench_grid_csv_grid.csv";
  std::vector<std::wstring> cells;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) cells.push_back(CellText(r, c));
  PlainExport(in, cells);

  Times plain, grid;
  size_t plainCells = 0, gridCells = 0;
  for (int round = 0; round < rounds; ++round) {
    auto t0 = Clock::now();
    plainCells = PlainImport(in, cells);
    auto t1 = Clock::now();
    PlainExport(outPlain, cells);
    auto t2 = Clock::now();
    plain.import = std::min(plain.import, Seconds(t0, t1));
    plain.exportTime = std::min(plain.exportTime, Seconds(t1, t2));

    auto* g = new TZorOdudazEviv(nullptr);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    auto t3 = Clock::now();
    g->LoadFromCSV(in);
    auto t4 = Clock::now();
    g->SaveToCSV(outGrid);
    auto t5 = Clock::now();
    gridCells = size_t(g->GetRowCount()) * size_t(g->GetColCount());
    if (g->GetCells(kCols - 1, kRows - 1) != cells.back()) {
      std::printf("grid read %ls for the last cell, not %ls\n", g->GetCells(kCols - 1, kRows - 1).c_str(),
                  cells.back().c_str());
      return 1;
    }
    delete g;
    grid.import = std::min(grid.import, Seconds(t3, t4));
    grid.exportTime = std::min(grid.exportTime, Seconds(t4, t5));
  }
  if (plainCells != gridCells || ReadBytes(outPlain) != ReadBytes(outGrid)) {
    std::printf("the grid's file or cells differ from the plain loop's (%zu, %zu cells)\n", plainCells, gridCells);
    return 1;
  }
  DeleteFileW(in.c_str());
  DeleteFileW(outPlain.c_str());
  DeleteFileW(outGrid.c_str());
  std::printf("CSV of %d rows x %d columns, best of %d rounds\n", kRows, kCols, rounds);
  std::printf("import: plain loop %.3f s, grid LoadFromCSV %.3f s: %.2fx the plain loop (goal 3x or less)\n",
              plain.import, grid.import, grid.import / plain.import);
  std::printf("export: plain loop %.3f s, grid SaveToCSV   %.3f s: %.2fx the plain loop (goal 3x or less)\n",
              plain.exportTime, grid.exportTime, grid.exportTime / plain.exportTime);
  double textFile = 0, csv = 0;
  if (!TextFileAgainstCsv(tmp, rounds, textFile, csv)) return 1;
  std::printf("load of 30,000 records: grid text file %.3f s, CSV %.3f s\n", textFile, csv);
  BenchGoal::Print("grid text file load against CSV's (a line per cell, four per record)", textFile / csv, 4.0);
  return 0;
}
