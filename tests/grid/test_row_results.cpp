// The rows' order and contents after each fast row operation (the sorts,
// filtering, grouping, removal, hiding and showing, and reading cells
// through the hidden rows they leave) against the plain way on random data:
// a vector of records sorted with std::stable_sort, filtered with a loop,
// erased from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RowsFixture.h"
#include "common/PinnedSettings.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorFilter.h"
#include "render/ZezOdorText.h"

namespace {

// One row as the plain way keeps it: id, a number and a word, as texts.
struct Rec {
  UnicodeString id, num, word;
  double value;
  bool operator==(const Rec& o) const { return id == o.id && num == o.num && word == o.word; }
};

void PrintTo(const Rec& r, std::ostream* os) {
  for (wchar_t ch : r.id + L"|" + r.num + L"|" + r.word) *os << char(ch < 128 ? ch : '?');
}

std::vector<Rec> RandomRecords(std::mt19937& rnd, int n) {
  static const wchar_t* words[] = {L"Gain", L"Offset", L"Limit", L"Mode", L"Temperature", L"Range"};
  std::vector<Rec> recs;
  for (int i = 0; i < n; ++i) {
    // Few distinct values, so that ties show whether the order is stable.
    const int tenths = int(rnd() % 40) - 10;
    wchar_t buf[16];
    swprintf(buf, 16, L"%d.%d", tenths / 10, std::abs(tenths % 10));
    if (tenths < 0 && tenths > -10) swprintf(buf, 16, L"-0.%d", -tenths);
    recs.push_back({std::to_wstring(1000 + i), buf, std::wstring(words[rnd() % 6]) + L" " + std::to_wstring(rnd() % 8),
                    tenths / 10.0});
  }
  return recs;
}

std::unique_ptr<TZorOdudazEviv> GridOf(const std::vector<Rec>& recs) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(3);
  g->SetRowCount(Integer(recs.size()) + 1);
  g->SetFixedCols(0);
  for (size_t i = 0; i < recs.size(); ++i) {
    g->SetCells(0, Integer(i) + 1, recs[i].id);
    g->SetCells(1, Integer(i) + 1, recs[i].num);
    g->SetCells(2, Integer(i) + 1, recs[i].word);
  }
  return g;
}

Rec RecAt(TZorOdudazEviv* g, Integer realRow) {
  return {g->GetCells(0, realRow), g->GetCells(1, realRow), g->GetCells(2, realRow), 0};
}

// The shown data rows, read by display row.
std::vector<Rec> Shown(TZorOdudazEviv* g) {
  std::vector<Rec> out;
  for (Integer d = 1; d < g->GetRowCount(); ++d)
    out.push_back({g->GetGridCell(0, d), g->GetGridCell(1, d), g->GetGridCell(2, d), 0});
  return out;
}

// Every data row by real index, hidden or not, through Cells.
std::vector<Rec> AllReal(TZorOdudazEviv* g) {
  std::vector<Rec> out;
  for (Integer r = 1; r < g->GetAllRowCount(); ++r) out.push_back(RecAt(g, r));
  return out;
}

// The shown rows read through Cells by real row, as an application that
// totals or exports them reads.
std::vector<Rec> ShownThroughCells(TZorOdudazEviv* g) {
  std::vector<Rec> out;
  for (Integer d = 1; d < g->GetRowCount(); ++d) out.push_back(RecAt(g, g->RealRowIndex(d)));
  return out;
}

int Ordinal(const UnicodeString& a, const UnicodeString& b) { return a < b ? -1 : a == b ? 0 : 1; }

}  // namespace

TEST(RowResults, SortsMatchAStableSortOfTheRecords) {
  PinnedFormatSettings en(EnglishSettings());
  std::mt19937 rnd(77);
  using Cmp = int (*)(const Rec&, const Rec&);
  struct Case {
    const char* name;
    Integer column;  // -1: indexed by the word ascending, then the number descending
    bool full;
    Cmp cmp;  // ascending order of the case
  };
  const Case cases[] = {
      {"numbers", 1, false, [](const Rec& a, const Rec& b) { return a.value < b.value ? -1 : a.value > b.value; }},
      {"texts", 2, false, [](const Rec& a, const Rec& b) { return Ordinal(a.word, b.word); }},
      {"numbers, ties by the later columns", 1, true,
       [](const Rec& a, const Rec& b) {
         if (a.value != b.value) return a.value < b.value ? -1 : 1;
         return Ordinal(a.word, b.word);
       }},
      {"indexed", -1, true,
       [](const Rec& a, const Rec& b) {
         if (const int w = Ordinal(a.word, b.word)) return w;
         return a.value > b.value ? -1 : a.value < b.value;
       }},
  };
  for (int round = 0; round < 3; ++round)
    for (const Case& c : cases)
      for (TSortDirection dir : {sdAscending, sdDescending}) {
        if (c.column < 0 && dir == sdDescending) continue;
        SCOPED_TRACE(std::string(c.name) + (dir == sdAscending ? " up" : " down") + " round " + std::to_string(round));
        const std::vector<Rec> recs = RandomRecords(rnd, 200 + round * 150);
        auto g = GridOf(recs);
        g->GetSortSettings()->Full = c.full;
        std::vector<Rec> want = recs;
        const int sign = dir == sdAscending ? 1 : -1;
        std::stable_sort(want.begin(), want.end(),
                         [&](const Rec& a, const Rec& b) { return sign * c.cmp(a, b) < 0; });
        if (c.column >= 0) {
          g->Sort(c.column, dir);
        } else {
          g->GetSortIndexes()->AddIndex(2, true);
          g->GetSortIndexes()->AddIndex(1, false);
          g->QSortIndexed();
        }
        ASSERT_EQ(want, Shown(g.get()));
        g->QUnSort();
        ASSERT_EQ(recs, Shown(g.get())) << "unsorted again";
      }
}

// Filtering, then sorting and removing under the filter, then showing
// again: the shown rows, the rows read through Cells, and the whole real
// order after each step.
TEST(RowResults, FilterSortRemoveAndShowMatchThePlainWay) {
  PinnedFormatSettings en(EnglishSettings());
  std::mt19937 rnd(5);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<Rec> recs = RandomRecords(rnd, 300);
    auto g = GridOf(recs);
    const UnicodeString condition = round % 2 ? L"*a*" : L"<1";
    TFilterData* f = g->GetFilter()->Add();
    f->Column = round % 2 ? 2 : 1;
    f->Condition = condition;
    auto passes = [&](const Rec& r) { return ZezOdor::MatchStrEx(condition, round % 2 ? r.word : r.num, true); };
    g->SetFilterActive(true);
    std::vector<Rec> want;
    for (const Rec& r : recs)
      if (passes(r)) want.push_back(r);
    ASSERT_EQ(want, Shown(g.get())) << "filtered";
    ASSERT_EQ(want, ShownThroughCells(g.get()));
    ASSERT_EQ(recs, AllReal(g.get())) << "real rows unchanged by the filter";

    // Every third shown row removed: the hidden rows keep their places
    // between the rows around them.
    std::vector<Rec> realWant;
    std::unique_ptr<TIntList> gone(new TIntList());
    {
      size_t k = 0;
      for (const Rec& r : recs) {
        const bool shown = passes(r);
        if (shown && k++ % 3 == 0) continue;
        realWant.push_back(r);
      }
      for (Integer d = 1, k2 = 0; d < g->GetRowCount(); ++d, ++k2)
        if (k2 % 3 == 0) gone->Add(d);
    }
    g->RemoveRowList(gone.get());
    want.clear();
    for (const Rec& r : realWant)
      if (passes(r)) want.push_back(r);
    ASSERT_EQ(want, Shown(g.get())) << "removed under the filter";
    ASSERT_EQ(want, ShownThroughCells(g.get()));
    ASSERT_EQ(realWant, AllReal(g.get())) << "removed: the real order";

    g->SetFilterActive(false);
    ASSERT_EQ(realWant, Shown(g.get())) << "shown again";
    recs = realWant;

    // Random ranges hidden and shown again; reads by real row all the while.
    for (int step = 0; step < 6; ++step) {
      const Integer a = 1 + Integer(rnd() % (g->GetAllRowCount() - 1));
      const Integer b = a + Integer(rnd() % 20);
      if (step % 2 == 0)
        g->HideRows(a, b);
      else
        g->UnHideRows(a, b);
      ASSERT_EQ(recs, AllReal(g.get())) << "hide/show step " << step;
      std::vector<Rec> shownWant;
      for (Integer r = 1; r < g->GetAllRowCount(); ++r)
        if (!g->IsHiddenRow(r)) shownWant.push_back(recs[size_t(r - 1)]);
      ASSERT_EQ(shownWant, Shown(g.get()));
    }
    g->UnHideRowsAll();
    ASSERT_EQ(recs, Shown(g.get()));
  }
}

// Grouping: a header per run of equal values of the column in sorted order,
// the rows of the run beneath it in their stable order, the column gone.
TEST(RowResults, GroupMatchesRunsOfAStableSort) {
  PinnedFormatSettings en(EnglishSettings());
  std::mt19937 rnd(11);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::vector<Rec> recs = RandomRecords(rnd, 250);
    auto g = GridOf(recs);
    g->GetSortSettings()->Full = false;
    std::vector<Rec> sorted = recs;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Rec& a, const Rec& b) { return a.word < b.word; });
    g->Group(2);
    std::vector<std::pair<UnicodeString, UnicodeString>> want, got;  // (column 0, column 1) per row
    for (size_t i = 0; i < sorted.size(); ++i) {
      if (i == 0 || sorted[i].word != sorted[i - 1].word) want.emplace_back(L"", sorted[i].word);
      want.emplace_back(sorted[i].id, sorted[i].num);
    }
    for (Integer d = 1; d < g->GetRowCount(); ++d) {
      const bool header = g->IsNode(d);
      got.emplace_back(header ? UnicodeString() : g->GetGridCell(0, d), g->GetGridCell(1, d));
    }
    ASSERT_EQ(want, got);
  }
}

// Grouping in one pass against the row-by-row way (which a selected-row
// flag forces): the same rows, texts, nodes, spans, summaries and colours,
// with and without summary rows and merged headers.
TEST(RowResults, GroupInOnePassMatchesTheRowByRowWay) {
  PinnedFormatSettings en(EnglishSettings());
  std::mt19937 rnd(3);
  struct Case {
    bool summary, mergeHeader, mergeSummary;
  };
  const Case cases[] = {{false, false, false}, {true, false, false}, {true, true, true}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.summary) + std::to_string(c.mergeHeader) + std::to_string(c.mergeSummary));
    const std::vector<Rec> recs = RandomRecords(rnd, 120);
    auto fast = GridOf(recs), slow = GridOf(recs);
    for (TZorOdudazEviv* g : {fast.get(), slow.get()}) {
      g->GetGrouping()->Summary = c.summary;
      g->GetGrouping()->MergeHeader = c.mergeHeader;
      g->GetGrouping()->MergeSummary = c.mergeSummary;
      g->GetGrouping()->HeaderColor = clYellow;
      g->GetGrouping()->SummaryColor = clAqua;
    }
    slow->SetRowSelect(3, false);
    fast->Group(2);
    slow->Group(2);
    ASSERT_EQ(slow->GetRowCount(), fast->GetRowCount());
    ASSERT_EQ(slow->GetNumNodes(), fast->GetNumNodes());
    for (Integer r = 0; r < slow->GetRowCount(); ++r) {
      SCOPED_TRACE(r);
      for (Integer col = 0; col < slow->GetColCount(); ++col) {
        ASSERT_EQ(slow->GetGridCell(col, r), fast->GetGridCell(col, r));
        ASSERT_EQ(slow->GetColors(col, r), fast->GetColors(col, r));
        ASSERT_EQ(slow->IsMergedCell(col, r), fast->IsMergedCell(col, r));
      }
      ASSERT_EQ(slow->IsNode(r), fast->IsNode(r));
      ASSERT_EQ(slow->IsSummary(r), fast->IsSummary(r));
      if (slow->IsNode(r)) {
        ASSERT_EQ(slow->GetNodeSpan(r), fast->GetNodeSpan(r));
      }
      ASSERT_EQ(slow->GetRowHeights(r), fast->GetRowHeights(r));
    }
  }
}

// Sorting and filtering compare what the cells show: with a display event,
// a wide display event or links made in the text, the rows come in the
// order of their displayed texts and the filter tests those, as the plain
// way over the displayed texts gives; with none, the stored texts.
TEST(RowResults, SortsAndFiltersReadTheDisplayedTexts) {
  PinnedFormatSettings en(EnglishSettings());
  auto reversed = [](UnicodeString v) {
    std::reverse(v.begin(), v.end());
    return v;
  };
  struct Case {
    const char* name;
    std::function<void(TZorOdudazEviv*)> set;
  };
  const Case cases[] = {
      {"none", [](TZorOdudazEviv*) {}},
      {"display event",
       [&](TZorOdudazEviv* g) {
         g->OnGetDisplText = [&](TObject*, Integer c, Integer, UnicodeString& v) {
           if (c == 2) v = reversed(v);
         };
       }},
      {"wide display event",
       [&](TZorOdudazEviv* g) {
         g->OnGetDisplWideText = [&](TObject*, Integer c, Integer, WideString& v) {
           if (c == 2) v = reversed(v);
         };
       }},
      {"links in the text", [](TZorOdudazEviv* g) { g->SetURLShowInText(true); }},
  };
  std::mt19937 rnd(29);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Rec> recs = RandomRecords(rnd, 300);
    // Some words become links, which sort apart from the plain words.
    for (size_t i = 0; i < recs.size(); i += 4) recs[i].word = L"www." + recs[i].word.substr(0, 3) + L".org";
    auto g = GridOf(recs);
    g->GetSortSettings()->Full = false;
    c.set(g.get());
    std::vector<std::pair<UnicodeString, Rec>> keyed;  // the displayed word and the record
    for (size_t i = 0; i < recs.size(); ++i) keyed.emplace_back(g->GetCellEx(2, Integer(i) + 1), recs[i]);
    if (std::string(c.name) != "none") ASSERT_NE(keyed[0].first, recs[0].word) << "the display changes the text";

    std::vector<std::pair<UnicodeString, Rec>> sorted = keyed;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Rec> want;
    for (const auto& k : sorted) want.push_back(k.second);
    g->Sort(2, sdAscending);
    ASSERT_EQ(want, Shown(g.get())) << "sorted";
    g->QUnSort();
    ASSERT_EQ(recs, Shown(g.get())) << "unsorted";

    if (std::string(c.name) == "links in the text") continue;  // the filter reads links without their markup
    const UnicodeString condition = L"G*|1*";  // the stored words start with letters, the reversed with digits
    TFilterData* f = g->GetFilter()->Add();
    f->Column = 2;
    f->Condition = condition;
    g->SetFilterActive(true);
    want.clear();
    for (const auto& k : keyed) {
      // A text the wide hook gave is encoded; the filter tests it decoded.
      const UnicodeString tested = ZezOdor::IsWideStr(k.first) ? ZezOdor::DecodeWideStr(k.first) : k.first;
      if (ZezOdor::MatchStrEx(condition, tested, true)) want.push_back(k.second);
    }
    ASSERT_FALSE(want.empty());
    ASSERT_LT(want.size(), recs.size());
    ASSERT_EQ(want, Shown(g.get())) << "filtered";
    g->SetFilterActive(false);
    ASSERT_EQ(recs, Shown(g.get())) << "shown again";
  }
}

// The rows a filter takes out keep everything they hold: the objects of
// their cells and the cells stored past the column count come back with
// them, each in its own row, whether they were read while hidden or not.
TEST(RowResults, FilteredRowsComeBackWithTheirObjectsAndCellsPastTheColumns) {
  PinnedFormatSettings en(EnglishSettings());
  std::mt19937 rnd(41);
  const std::vector<Rec> recs = RandomRecords(rnd, 200);
  auto g = GridOf(recs);
  const Integer rows = g->GetRowCount();
  std::vector<std::unique_ptr<TObject>> objects;
  g->SetColCount(5);
  for (Integer r = 1; r < rows; ++r) {
    g->SetCells(4, r, L"past " + std::to_wstring(r));
    if (r % 3 == 0) {
      objects.emplace_back(new TObject());
      g->SetObjects(r % 2 ? 1 : 4, r, objects.back().get());
    }
  }
  g->SetColCount(3);
  auto snapshot = [&] {
    std::vector<std::pair<UnicodeString, std::vector<TObject*>>> s;
    for (Integer r = 1; r < rows; ++r) {
      std::vector<TObject*> o;
      for (Integer c = 0; c < 5; ++c) o.push_back(g->GetObjects(c, r));
      s.emplace_back(g->GetCells(0, r) + L"|" + g->GetCells(1, r) + L"|" + g->GetCells(2, r) + L"|" +
                         g->GetCells(4, r),
                     o);
    }
    return s;
  };
  g->SetColCount(5);
  const auto before = snapshot();
  g->SetColCount(3);
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 1;
  f->Condition = L"<1";
  g->SetFilterActive(true);
  ASSERT_LT(g->GetRowCount(), rows);
  // Some hidden rows are read through Cells by real row meanwhile.
  Integer readHidden = 0;
  for (Integer r = 1; r < rows; r += 2)
    if (g->IsHiddenRow(r)) {
      ASSERT_EQ(recs[size_t(r - 1)], RecAt(g.get(), r)) << r;
      ++readHidden;
    }
  ASSERT_GT(readHidden, 0);
  g->SetFilterActive(false);
  g->SetColCount(5);
  ASSERT_EQ(before, snapshot());
}
