// CSV import and export of 100,000 rows x 10 columns by the library grid,
// beside a plain loop over the same file in the same process: read the
// bytes, decode them, split lines and fields at the delimiter into strings
// (import); join strings with the delimiter, encode and write (export).
// Each round both sides read into storage of their own made for the round
// (the plain loop a new vector, the grid a new grid) and free it at its end:
// the platform's heap gives freed memory back, and touching fresh pages is
// most of what filling a million strings costs, so storage kept from the
// round before would time the heap rather than the reading.
// Then the grid's own text file against CSV: 30,000 records of 4 fields
// written both ways by the grid, each loaded into a fresh grid. Then the
// binary file and XML beside CSV: 50,000 event records of 5 fields (quotes,
// commas, TABs, line breaks, Greek, Cyrillic, a character beyond the BMP,
// blanks at the ends) saved and loaded each way, in turns, by a grid never
// grouped and by the same records grouped once and ungrouped.
//   bench_grid_csv.exe [rounds] [csv]
// (with "csv" only the import and export of 100,000 rows run: for a profiler)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_file.h"
#include "bench_goal.h"
#include "bench_sample.h"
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
  const std::wstring text = Decode(BenchFile::ReadBytes(path));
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


// ---- the binary file and XML beside CSV ----------------------------------------------------

constexpr int kEvents = 50000, kEventFields = 5;

// An event monitor's records: a time, a source (the column grouped, 40
// sources), a level, a message with everything a file must carry, a count.
std::wstring EventField(int r, int f) {
  static const wchar_t* sources[] = {L"auth", L"disk", L"net", L"kernel", L"cron", L"mail", L"dns", L"ntp"};
  static const wchar_t* levels[] = {L"info", L"warning", L"error", L"debug"};
  switch (f) {
    case 0: return L"2024-05-" + std::to_wstring(1 + r % 28) + L" " + std::to_wstring(10 + r % 13) + L":" +
                   std::to_wstring(10 + r % 50) + L":" + std::to_wstring(10 + r % 49) + L"." + std::to_wstring(r % 1000);
    case 1: return std::wstring(sources[(r * 7919) % 8]) + L"-" + std::to_wstring((r * 31) % 5);
    case 2: return levels[r % 4];
    case 3:
      switch (r % 5) {
        case 0: return L"user \"admin\" logged in, session " + std::to_wstring(r);
        case 1: return L" \u03ba\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1\tTAB " + std::to_wstring(r) + L" ";
        case 2: return L"\u041f\u0440\u0438\u0432\u0435\u0442, disk full\r\nsecond line " + std::to_wstring(r);
        case 3: return L"emoji \U0001F600 at " + std::to_wstring(r);
        default: return L"plain message number " + std::to_wstring(r);
      }
    default: return std::to_wstring(r * 37 % 100000);
  }
}

void FillEvents(TZorOdudazEviv& g) {
  g.SetColCount(kEventFields + 1);
  g.SetRowCount(kEvents + 1);
  g.SetCells(1, 0, L"Time");
  g.SetCells(2, 0, L"Source");
  g.SetCells(3, 0, L"Level");
  g.SetCells(4, 0, L"Message");
  g.SetCells(5, 0, L"Count");
  for (int r = 0; r < kEvents; ++r)
    for (int f = 0; f < kEventFields; ++f) g.SetCells(f + 1, r + 1, EventField(r, f));
}

Int64 FileBytes(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA a{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) return -1;
  return (Int64(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

struct FileTimes {
  std::vector<double> csvSave, csvLoad, binSave, binLoad, xmlLoad;
  Int64 binBytes = 0, csvBytes = 0;
};

// Whether a grid loaded from a file holds the records (in any order: a
// grouped grid's stand in group order): the row count and the messages of
// every fifth record's kind, counted.
bool HoldsEvents(TZorOdudazEviv& g, const char* how) {
  if (g.GetRowCount() != kEvents + 1) {
    std::printf("%s gave %d rows, not %d\n", how, g.GetRowCount(), kEvents + 1);
    return false;
  }
  int emoji = 0, breaks = 0;
  for (int r = 1; r <= kEvents; ++r) {
    const UnicodeString m = g.GetCells(4, r);
    emoji += m.find(L"\U0001F600") != UnicodeString::npos;
    breaks += m.find(L"\r\nsecond") != UnicodeString::npos;
  }
  if (emoji != kEvents / 5 || breaks != kEvents / 5) {
    std::printf("%s: %d messages with the emoji, %d with a line break, not %d each\n", how, emoji, breaks, kEvents / 5);
    return false;
  }
  return true;
}

// One round of every save and load of the grid's records, in turns.
bool FileRound(TZorOdudazEviv& src, const std::wstring& dir, FileTimes& t) {
  const std::wstring csv = dir + L"bench_events.csv", bin = dir + L"bench_events.bin", xml = dir + L"bench_events.xml";
  t.csvSave.push_back(BenchSample::Time([&] { src.SaveToCSV(csv, true); }));
  t.binSave.push_back(BenchSample::Time([&] { src.SaveToBinFile(bin); }));
  src.XMLEncoding = L"UTF-8";
  src.SaveToXML(xml, L"events", L"event", nullptr, true);
  t.csvBytes = FileBytes(csv);
  t.binBytes = FileBytes(bin);
  struct Load {
    const char* name;
    std::vector<double>* times;
    std::function<void(TZorOdudazEviv&)> load;
  } loads[] = {
      {"CSV", &t.csvLoad, [&](TZorOdudazEviv& g) { g.LoadFromCSV(csv); }},
      {"binary file", &t.binLoad, [&](TZorOdudazEviv& g) { g.LoadFromBinFile(bin); }},
      {"XML", &t.xmlLoad, [&](TZorOdudazEviv& g) { g.LoadFromXML(xml); }},
  };
  for (Load& l : loads) {
    TZorOdudazEviv g(nullptr);
    l.times->push_back(BenchSample::Time([&] { l.load(g); }));
    if (!HoldsEvents(g, l.name)) return false;
  }
  DeleteFileW(csv.c_str());
  DeleteFileW(bin.c_str());
  DeleteFileW(xml.c_str());
  return true;
}

double MedianRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size(); ++i) r.push_back(a[i] / b[i]);
  return BenchSample::Median(r);
}

bool RecordFilesAgainstCsv(const std::wstring& dir, int rounds) {
  TZorOdudazEviv never(nullptr), once(nullptr);
  FillEvents(never);
  FillEvents(once);
  once.Group(2);
  once.UnGroup();
  FileTimes t[2];
  for (int round = 0; round < rounds; ++round)
    for (int k = 0; k < 2; ++k)
      if (!FileRound(k ? once : never, dir, t[k])) return false;
  std::printf("%d records x %d fields, median of %d rounds:\n", kEvents, kEventFields, rounds);
  for (int k = 0; k < 2; ++k) {
    const FileTimes& f = t[k];
    using BenchSample::Median;
    std::printf("%s: CSV save %.3f s, load %.3f s (%.1f MB); binary file save %.3f s, load %.3f s (%.1f MB); XML load %.3f s\n",
                k ? "grouped once and ungrouped" : "never grouped", Median(f.csvSave), Median(f.csvLoad),
                double(f.csvBytes) / 1e6, Median(f.binSave), Median(f.binLoad), double(f.binBytes) / 1e6,
                Median(f.xmlLoad));
    const char* who = k ? "  grouped once:" : "  never grouped:";
    std::printf("%s ", who);
    BenchGoal::Print("binary file save against CSV's", MedianRatio(f.binSave, f.csvSave), 5);
    std::printf("%s ", who);
    BenchGoal::Print("binary file load against CSV's", MedianRatio(f.binLoad, f.csvLoad), 5);
    std::printf("%s ", who);
    BenchGoal::Print("XML load against CSV's", MedianRatio(f.xmlLoad, f.csvLoad), 10);
  }
  const double growth = double(t[1].binBytes) / double(t[0].binBytes);
  BenchGoal::Print("binary file grouped once against never grouped (size)", growth, 1.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string only = argc > 2 ? argv[2] : "";
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring in = std::wstring(tmp) + L"bench_grid_csv_in.csv";
  const std::wstring outPlain = std::wstring(tmp) + L"bench_grid_csv_plain.csv";
  const std::wstring outGrid = std::wstring(tmp) + L"bench_grid_csv_grid.csv";
  {
    std::vector<std::wstring> source;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) source.push_back(CellText(r, c));
    PlainExport(in, source);
  }

  Times plain, grid;
  size_t plainCells = 0, gridCells = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::wstring> cells;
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
  if (plainCells != gridCells || BenchFile::ReadBytes(outPlain) != BenchFile::ReadBytes(outGrid)) {
    std::printf("the grid's file or cells differ from the plain loop's (%zu, %zu cells)\n", plainCells, gridCells);
    return 1;
  }
  DeleteFileW(in.c_str());
  DeleteFileW(outPlain.c_str());
  DeleteFileW(outGrid.c_str());
  std::printf("CSV of %d rows x %d columns, best of %d rounds\n", kRows, kCols, rounds);
  std::printf("import: plain loop %.3f s, grid LoadFromCSV %.3f s\n", plain.import, grid.import);
  std::printf("export: plain loop %.3f s, grid SaveToCSV   %.3f s\n", plain.exportTime, grid.exportTime);
  BenchGoal::Print("CSV import against the plain loop", grid.import / plain.import, 1.5);
  BenchGoal::Print("CSV export against the plain loop", grid.exportTime / plain.exportTime, 1.5);
  if (only == "csv") return 0;
  double textFile = 0, csv = 0;
  if (!TextFileAgainstCsv(tmp, rounds, textFile, csv)) return 1;
  std::printf("load of 30,000 records: grid text file %.3f s, CSV %.3f s\n", textFile, csv);
  BenchGoal::Print("grid text file load against CSV's (a line per cell, four per record)", textFile / csv, 4.0);
  if (!RecordFilesAgainstCsv(tmp, rounds)) return 1;
  return 0;
}
