// The column layout at scale, each figure a ratio of a large case to a
// smaller one in the same run (linear time: the ratio of the sizes):
// - widths and positions of 8,000 columns saved to and loaded from an INI
//   file, against 2,000 columns (the order reversed, so that loading the
//   positions moves every column);
// - a column-state string with the order reversed applied to 32,000
//   columns, against 8,000; once with every column shown and once with
//   every other column hidden;
// - a visual-properties file with 80,000 lines the grid does not know
//   ahead of its own loaded, against reading its lines into a string list
//   (the names are looked up at a cost that does not grow with the file).
// The sides are sampled in turns; the median of the samples' ratios counts.
//   bench_grid_column_store.exe [samples]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace {

UnicodeString TempPath(const wchar_t* Name) {
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  return UnicodeString(tmp) + Name;
}

// A grid of Cols columns on a form (not shown), as a program has it.
struct TGridOnForm {
  explicit TGridOnForm(Integer Cols) {
    form = new TForm(nullptr);
    grid = new TZorOdudazEviv(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 600, 400);
    grid->SetColCount(Cols);
    grid->SetRowCount(5);
  }
  ~TGridOnForm() { delete form; }
  TForm* form;
  TZorOdudazEviv* grid;
};

// The column-state string of Cols columns in reverse order, every other
// column hidden when asked.
UnicodeString ReversedState(Integer Cols, bool HideEveryOther) {
  UnicodeString widths, order, shown;
  for (Integer i = 0; i < Cols; ++i) {
    const UnicodeString sep = i ? L"," : L"";
    widths += sep + IntToStr(40 + i % 50);
    order += sep + IntToStr(Cols - 1 - i);
    shown += sep + (HideEveryOther && i % 2 ? L"0" : L"1");
  }
  return IntToStr(Cols) + L"#" + widths + L"#" + order + L"#" + shown;
}

// Seconds to save and load the widths and positions of a grid of Cols
// columns, the order reversed, through an INI file.
double StoreRound(Integer Cols) {
  const UnicodeString file = TempPath(L"bench_column_store.ini");
  DeleteFileW(file.c_str());
  TGridOnForm a(Cols);
  TColumnSize* cs = a.grid->GetColumnSize();
  cs->Location = clIniFile;
  cs->Key = file;
  cs->Section = L"Layout";
  for (Integer c = 0; c < Cols; ++c) a.grid->SetColWidths(c, 30 + c % 70);
  a.grid->StringToColumnStates(ReversedState(Cols, false));
  TGridOnForm b(Cols);
  b.grid->GetColumnSize()->Assign(cs);
  const double t = BenchSample::Time([&] {
    a.grid->SaveColSizes();
    a.grid->SaveColPositions();
    b.grid->LoadColSizes();
    b.grid->LoadColPositions();
  });
  DeleteFileW(file.c_str());
  return t;
}

// Seconds to apply a reversed column state to a grid of Cols columns.
double StateRound(Integer Cols, bool HideEveryOther) {
  const UnicodeString state = ReversedState(Cols, HideEveryOther);
  TGridOnForm g(Cols);
  return BenchSample::Time([&] { g.grid->StringToColumnStates(state); });
}

// A visual-properties file with Extra lines the grid does not know ahead
// of the grid's own.
UnicodeString PaddedVisualProps(Integer Extra) {
  const UnicodeString file = TempPath(L"bench_visual_props.txt");
  TGridOnForm g(5);
  g.grid->SaveVisualProps(file);
  TStringList own, lines;
  own.LoadFromFile(file);
  for (Integer i = 0; i < Extra; ++i) lines.Add(L"Unknown.Entry" + IntToStr(i) + L"=" + IntToStr(i));
  for (Integer i = 0; i < own.GetCount(); ++i) lines.Add(own.Get(i));
  lines.SaveToFile(file);
  return file;
}

bool Compare(const char* What, int Samples, double Goal, const std::function<double()>& Base,
             const std::function<double()>& Subject) {
  BenchSample::Series s;
  for (int i = 0; i < Samples; ++i) {
    s.base.push_back(BenchSample::Sample([&] { return Base(); }));
    s.subject.push_back(BenchSample::Sample([&] { return Subject(); }));
  }
  std::printf("%s: %.3f s against %.3f s (medians of %d)\n", What, s.Subject(), s.Base(), Samples);
  return BenchGoal::Print("  ratio", s.Ratio(), Goal);
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Application->Initialize();
  bool met = true;
  met = Compare("8,000 columns' widths and positions to and from an INI file, against 2,000", samples, 4.0,
                [] { return StoreRound(2000); }, [] { return StoreRound(8000); }) && met;
  met = Compare("a reversed order of 32,000 columns, against 8,000", samples, 4.0,
                [] { return StateRound(8000, false); }, [] { return StateRound(32000, false); }) && met;
  met = Compare("the same with every other column hidden", samples, 4.0, [] { return StateRound(8000, true); },
                [] { return StateRound(32000, true); }) && met;
  const UnicodeString look = PaddedVisualProps(80000);
  TGridOnForm g(5);
  met = Compare("loading a visual-properties file of 80,000 lines, against reading its lines", samples, 3.0,
                [&] { return BenchSample::Time([&] { TStringList l; l.LoadFromFile(look); }); },
                [&] { return BenchSample::Time([&] { g.grid->LoadVisualProps(look); }); }) && met;
  DeleteFileW(look.c_str());
  return met ? 0 : 1;
}
