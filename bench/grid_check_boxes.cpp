// A data check-box column over 20,000 records of a grid on a shown form:
// AddCheckBoxColumn against writing three columns of the same records with
// SetCells, in turns. Then the binary file of those records with their
// check-box column against CSV of the same records: saved and loaded each
// way, in turns.
//   bench_grid_check_boxes.exe [rounds [column|file]]  (one step alone)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_goal.h"
#include "bench_sample.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace {

// Times two comparisons on grids parented to one form, with record texts built once in main and
// shared by both steps. The texts lie flat, four to a record, and record r goes to grid row r + 1
// because row 0 holds the headings. Each step checks sample cells of every round and ends the run
// with exit code 1 if they are wrong; the printed goals do not affect that code.
constexpr int kRecords = 20000;

// Id (fixed), Name, Hours, Approved: a record's texts.
std::wstring Field(int r, int c) {
  switch (c) {
    case 0: return std::to_wstring(r + 1);
    // The quotes and the Greek letters make both file formats carry text that needs quoting and is
    // not ASCII.
    case 1: return L"Employee \"" + std::to_wstring(r % 977) + L"\" \u03b1\u03b2";
    case 2: return std::to_wstring(r % 12) + L".5";
    // Record 0 gives N, records 1 and 2 give Y, record 3 gives N again; the checks on rows 1 and 2
    // below rely on this pattern.
    default: return r % 3 ? L"Y" : L"N";
  }
}

TZorOdudazEviv* NewGrid(TForm* form) {
  auto* g = new TZorOdudazEviv(form);
  g->SetParent(form);
  g->SetBounds(0, 0, 600, 400);
  g->SetColCount(4);
  g->SetRowCount(kRecords + 1);
  g->SetCells(1, 0, L"Name");
  g->SetCells(2, 0, L"Hours");
  g->SetCells(3, 0, L"Approved");
  return g;
}

// The seconds of writing columns From..To of every record with SetCells.
double WriteColumns(TZorOdudazEviv* g, const std::vector<std::wstring>& texts, int From, int To) {
  return BenchSample::Time([&] {
    // Record 4, column 1 is texts[4 * 4 + 1], or texts[17], and lands in cell (1, 5).
    for (int r = 0; r < kRecords; ++r)
      for (int c = From; c <= To; ++c) g->SetCells(c, r + 1, texts[size_t(r) * 4 + size_t(c)]);
  });
}

bool CheckColumnAgainstSetCells(TForm* form, const std::vector<std::wstring>& texts, int rounds) {
  BenchSample::Series s;
  for (int round = 0; round < rounds; ++round) {
    {
      TZorOdudazEviv* g = NewGrid(form);
      s.base.push_back(WriteColumns(g, texts, 1, 3));
      delete g;
    }
    TZorOdudazEviv* g = NewGrid(form);
    // Filled outside the timed part, since the boxes take their states from the texts already in
    // column 3.
    WriteColumns(g, texts, 0, 3);
    s.subject.push_back(BenchSample::Time([&] { g->AddCheckBoxColumn(3, false, true); }));
    // Row 2 is record 1 (Y), row 1 is record 0 (N), and row kRecords is the last record, so a
    // column that stops early is noticed.
    const bool right = g->IsChecked(3, 2) && !g->IsChecked(3, 1) && g->HasDataCheckBox(3, kRecords);
    delete g;
    if (!right) {
      std::printf("the check-box column does not hold the records' states\n");
      return false;
    }
  }
  std::printf("%d records: SetCells of three columns %.3f s, AddCheckBoxColumn %.3f s (medians)\n", kRecords,
              s.Base(), s.Subject());
  BenchGoal::Print("AddCheckBoxColumn against SetCells of three columns", s.Ratio(), 1.0);
  return true;
}

Int64 FileBytes(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA a{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) return -1;
  // The high half is widened before the shift, which would otherwise overflow 32 bits: high 1 and
  // low 5 give 4294967301.
  return (Int64(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

bool BinaryFileAgainstCsv(TForm* form, const std::vector<std::wstring>& texts, int rounds) {
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring csv = std::wstring(tmp) + L"bench_check_boxes.csv", bin = std::wstring(tmp) + L"bench_check_boxes.bin";
  TZorOdudazEviv* src = NewGrid(form);
  WriteColumns(src, texts, 0, 3);
  // Must come before the saves, so that the binary file has a check-box column to store.
  src->AddCheckBoxColumn(3, false, true);
  BenchSample::Series save, load;
  for (int round = 0; round < rounds; ++round) {
    // Both files are written before the loads below, which read what this round saved.
    save.base.push_back(BenchSample::Time([&] { src->SaveToCSV(csv); }));
    save.subject.push_back(BenchSample::Time([&] { src->SaveToBinFile(bin); }));
    // Each load gets a new grid, built outside the timed part, so no earlier contents can satisfy
    // the check.
    TZorOdudazEviv* a = NewGrid(form);
    load.base.push_back(BenchSample::Time([&] { a->LoadFromCSV(csv); }));
    TZorOdudazEviv* b = NewGrid(form);
    load.subject.push_back(BenchSample::Time([&] { b->LoadFromBinFile(bin); }));
    // The CSV grid is checked for its text alone, the binary one also for its box states and a
    // name.
    const bool right = a->GetCells(3, 2) == L"Y" && b->GetCells(3, 2) == L"Y" && b->IsChecked(3, 2) &&
                       !b->IsChecked(3, 1) && b->HasDataCheckBox(3, kRecords) && b->GetCells(1, 5) == texts[4 * 4 + 1];
    delete a;
    delete b;
    if (!right) {
      std::printf("a loaded grid does not hold the records and their boxes\n");
      return false;
    }
  }
  std::printf("%d records with a check-box column: CSV save %.3f s, load %.3f s (%.1f MB); binary file save %.3f s, "
              "load %.3f s (%.1f MB) (medians)\n",
              kRecords, save.Base(), load.Base(), double(FileBytes(csv)) / 1e6, save.Subject(), load.Subject(),
              double(FileBytes(bin)) / 1e6);
  BenchGoal::Print("binary file save against CSV's", save.Ratio(), 10.0);
  BenchGoal::Print("binary file load against CSV's", load.Ratio(), 10.0);
  delete src;
  DeleteFileW(csv.c_str());
  DeleteFileW(bin.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A count that is missing gives 5; one that is zero, negative or not a number gives 1, so the
  // medians have a sample.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, 640, 440);
  form->Show();
  std::vector<std::wstring> texts;
  for (int r = 0; r < kRecords; ++r)
    for (int c = 0; c < 4; ++c) texts.push_back(Field(r, c));
  const std::string step = argc > 2 ? argv[2] : "";
  // Any step other than "file" or "column" runs both, and a failed first step skips the second.
  const bool ok = (step == "file" || CheckColumnAgainstSetCells(form, texts, rounds)) &&
                  (step == "column" || BinaryFileAgainstCsv(form, texts, rounds));
  delete form;
  return ok ? 0 : 1;
}
