// Filtering 1,000,000 rows of "<word> <number>" texts with "*5*", beside a
// plain loop that looks for the character with wcsstr over the same texts
// and collects the failing rows, in the same process: the grid's filter
// (test and hide), its test alone (without taking the rows out), and
// removing the filter again against the filter's own run. Then narrowing
// down as a filter box does, key by key: "5", "55", and back to "5", each
// step beside the plain loop over the rows the step reads: all rows for
// "5", the rows "5" left for "55". The step back reads no text; it shows
// again the rows "55" hid, and its baseline is the plain loop over those
// rows with the condition they failed, which collects every one of them
// (the loop reads each row's text and records the row; the grid puts each
// row back in its place). Last, a cell is edited after "5" and "55" is
// typed: the change between the keys makes the step test every row afresh,
// beside the plain loop over all rows. The sides are sampled in turns; the
// median of the samples' ratios counts.
//   bench_grid_sort_filter.exe [samples] [rows]
#include <cstdio>
#include <cwchar>
#include <memory>

#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "bench/grid_sort_bench.h"
#include "grid/model/GridFilter.h"
#include "grid/model/ZevIror.h"

namespace {

using namespace GridSortBench;

// The plain loop: the indexes of the texts without Part.
std::vector<int> Failing(const std::vector<const wchar_t*>& Texts, const wchar_t* Part) {
  std::vector<int> out;
  for (size_t r = 0; r < Texts.size(); ++r)
    if (!std::wcsstr(Texts[r], Part)) out.push_back(int(r));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argc, argv, 1000000);
  const int rounds = args.rounds, rows = args.rows;
  const std::vector<std::wstring> texts = ParameterTexts(rows);
  std::vector<const wchar_t*> all;
  for (const std::wstring& t : texts) all.push_back(t.c_str());

  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(3);
  g->SetRowCount(rows + 1);
  for (int r = 0; r < rows; ++r) {
    g->SetCells(0, r + 1, std::to_wstring(r));
    g->SetCells(1, r + 1, texts[size_t(r)]);
    g->SetCells(2, r + 1, std::to_wstring(r % 97));
  }
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 1;
  f->Condition = L"*5*";

  BenchSample::Series filter, test, removal;
  size_t failing = 0;
  Integer shown = 0;
  bool sameTest = true;
  for (int k = 0; k < rounds; ++k) {
    const double base = BenchSample::Sample([&] {
      return BenchSample::Time([&] { failing = Failing(all, L"5").size(); });
    });
    filter.base.push_back(base);
    test.base.push_back(base);

    test.subject.push_back(BenchSample::Sample([&] {
      size_t failingTest = 0;
      const double t = BenchSample::Time([&] {
        for (Integer r = 1; r <= rows; ++r) failingTest += g->MatchFilter(r) ? 0 : 1;
      });
      sameTest = sameTest && failingTest == failing;
      return t;
    }));

    double on = 0, off = 0;
    int reps = 0;
    while (on < BenchSample::kMinSampleSeconds) {
      on += BenchSample::Time([&] { g->SetFilterActive(true); });
      shown = g->GetRowCount() - 1;
      off += BenchSample::Time([&] { g->SetFilterActive(false); });
      ++reps;
    }
    filter.subject.push_back(on / reps);
    removal.base.push_back(on / reps);
    removal.subject.push_back(off / reps);
  }
  std::printf("rows %d, condition *5*, median of %d samples\n", rows, rounds);
  std::printf("grid (test and hide) %.3f s, plain wcsstr loop %.3f s; test alone %.3f s; removal %.3f s\n",
              filter.Subject(), filter.Base(), test.Subject(), removal.Subject());
  BenchGoal::Print("filter (test and hide) against the plain loop", filter.Ratio(), 6);
  BenchGoal::Print("the test alone against the plain loop", test.Ratio(), 3);
  BenchGoal::Print("removing the filter against the filter", removal.Ratio(), 1);

  // Narrowing down, key by key, with the rows each step reads.
  std::vector<const wchar_t*> after5, shownAgain;
  for (const wchar_t* t : all)
    if (std::wcsstr(t, L"5")) after5.push_back(t);
  for (const wchar_t* t : after5)
    if (!std::wcsstr(t, L"55")) shownAgain.push_back(t);
  const std::vector<const wchar_t*>* reads[] = {&all, &after5, &shownAgain, &all};
  const wchar_t* parts[] = {L"5", L"55", L"5", L"55"};
  const wchar_t* baseParts[] = {L"5", L"55", L"55", L"55"};
  const char* steps[] = {"narrowing down to \"5\"", "narrowing on to \"55\"", "back to \"5\"",
                         "on to \"55\" after an edit"};
  constexpr int kSteps = 4;
  BenchSample::Series narrow[kSteps];
  Integer narrowShown[kSteps] = {};
  // The edit: the first record's text with a letter more, then without it
  // again; neither holds "55" unless the text does.
  const std::wstring edited[2] = {texts[0] + L"x", texts[0]};
  int edits = 0;
  for (int k = 0; k < rounds; ++k) {
    for (int s = 0; s < kSteps; ++s)
      narrow[s].base.push_back(
          BenchSample::Sample([&] { return BenchSample::Time([&] { Failing(*reads[s], baseParts[s]); }); }));
    double t[kSteps] = {};
    int reps = 0;
    while (t[0] < BenchSample::kMinSampleSeconds) {
      for (int s = 0; s < kSteps; ++s) {
        if (s == 3) g->SetCells(1, 1, edited[edits++ % 2]);  // the box holds "5"
        t[s] += BenchSample::Time([&] { g->NarrowDown(parts[s], 1); });
        narrowShown[s] = g->GetRowCount() - 1;
      }
      g->NarrowDown(L"", 1);
      ++reps;
    }
    for (int s = 0; s < kSteps; ++s) narrow[s].subject.push_back(t[s] / reps);
  }
  size_t with55 = 0;
  for (const wchar_t* t : all) with55 += std::wcsstr(t, L"55") ? 1 : 0;
  const size_t want[kSteps] = {after5.size(), with55, after5.size(), with55};
  bool sameNarrow = true;
  for (int s = 0; s < kSteps; ++s) {
    std::printf("%s: %.3f s over %zu rows, plain loop %.3f s, %d rows shown\n", steps[s], narrow[s].Subject(),
                reads[s]->size(), narrow[s].Base(), narrowShown[s]);
    BenchGoal::Print(steps[s], narrow[s].Ratio(), 6);
    if (size_t(narrowShown[s]) != want[s]) std::printf("  the plain loop passes %zu rows\n", want[s]);
    sameNarrow = sameNarrow && size_t(narrowShown[s]) == want[s];
  }

  const bool same = size_t(rows) - failing == size_t(shown);
  if (!same) std::printf("the grid shows %d rows, the loop passes %zu\n", shown, size_t(rows) - failing);
  if (!sameTest) std::printf("the grid's test fails other rows than the loop\n");
  return same && sameTest && sameNarrow ? 0 : 1;
}
