// Readers of rows where features meet: find, find-all, replace and the
// column calculations over a grid whose rows are hidden, inside a
// contracted node, filtered out or sorted (and these combined). What each
// reader gives is checked against what the user sees (the shown rows) and,
// where it asks for them, against every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "RowsFixture.h"
#include "common/PinnedSettings.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid_test_util.h"
#include "search_bar_fixture.h"

namespace {

// One fixed row and column; column 1 names, column 2 numbers.
std::unique_ptr<TZorOdudazEviv> Records() {
  const wchar_t* names[] = {L"Anna", L"bob", L"Carla", L"dan", L"Eva", L"fabian", L"Gia", L"hal"};
  const wchar_t* nums[] = {L"5", L"3", L"8", L"1", L"7", L"2", L"6", L"4"};
  auto g = RowsFixture::Grid(3, 9);
  for (Integer r = 1; r <= 8; ++r) {
    g->SetCells(0, r, std::to_wstring(r));
    g->SetCells(1, r, names[r - 1]);
    g->SetCells(2, r, nums[r - 1]);
  }
  return g;
}

void Filter(TZorOdudazEviv* g, const wchar_t* condition) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 2;
  f->Condition = condition;
  g->SetFilterActive(true);
}

struct State {
  const char* name;
  std::function<void(TZorOdudazEviv*)> make;
  Integer shownRows;         // normal rows the user sees
  const wchar_t* firstName;  // in the first of them
};

const State kStates[] = {
    {"plain", [](TZorOdudazEviv*) {}, 8, L"Anna"},
    {"rows hidden", [](TZorOdudazEviv* g) { g->HideRows(2, 3); }, 6, L"Anna"},
    {"contracted node",
     [](TZorOdudazEviv* g) {
       g->AddNode(2, 3);
       g->ContractNode(2);
     },
     6, L"Anna"},
    {"filtered", [](TZorOdudazEviv* g) { Filter(g, L">3"); }, 5, L"Anna"},
    {"sorted", [](TZorOdudazEviv* g) { g->SortByColumn(2); }, 8, L"dan"},
    {"sorted, then rows hidden",
     [](TZorOdudazEviv* g) {
       g->SortByColumn(2);
       g->HideRows(1, 2);
     },
     6, L"bob"},
    {"filtered, then sorted",
     [](TZorOdudazEviv* g) {
       Filter(g, L"<7");
       g->Sort(1, sdDescending);
     },
     6, L"hal"},
    {"contracted node, then rows hidden",
     [](TZorOdudazEviv* g) {
       g->AddNode(5, 2);
       g->ContractNode(5);
       g->HideRows(1, 1);
     },
     6, L"bob"},
};

// Makes the state and checks that it shows what it should.
std::unique_ptr<TZorOdudazEviv> InState(const State& st) {
  auto g = Records();
  st.make(g.get());
  EXPECT_EQ(st.shownRows, g->GetRowCount() - 1);
  EXPECT_EQ(st.firstName, g->GetGridCell(1, 1));
  return g;
}

bool Contains(UnicodeString text, UnicodeString what) {
  text = AnsiUpperCase(text);
  what = AnsiUpperCase(what);
  return text.find(what) != UnicodeString::npos;
}

// The cells holding s in the walk order of find (column by column): shown
// rows by display index, or every row by real index.
std::vector<TPoint> Expected(TZorOdudazEviv* g, const UnicodeString& s, bool allRows) {
  std::vector<TPoint> cells;
  const Integer last = allRows ? g->GetAllRowCount() - 1 : g->GetRowCount() - 1;
  for (Integer c = 1; c < g->GetColCount(); ++c)
    for (Integer r = 1; r <= last; ++r)
      if (Contains(allRows ? g->GetCells(c, r) : g->GetGridCell(c, r), s)) cells.push_back(TPoint(c, r));
  return cells;
}

std::vector<TPoint> Found(TZorOdudazEviv* g, const UnicodeString& s, TFindParams params) {
  std::vector<TPoint> cells;
  for (TPoint p = g->FindFirst(s, params); p.X >= 0 && cells.size() < 100; p = g->FindNext()) cells.push_back(p);
  return cells;
}

// The numbers of column 2 in the shown rows, or in every row.
std::vector<double> Numbers(TZorOdudazEviv* g, bool allRows) {
  std::vector<double> v;
  const Integer last = allRows ? g->GetAllRowCount() - 1 : g->GetRowCount() - 1;
  for (Integer r = 1; r <= last; ++r) v.push_back(std::stod(allRows ? g->GetCells(2, r) : g->GetGridCell(2, r)));
  return v;
}

}  // namespace

TEST(ReadersMeet, FindWalksTheShownRowsOrEveryRowByRealIndex) {
  for (const State& st : kStates) {
    SCOPED_TRACE(st.name);
    auto g = InState(st);
    for (const wchar_t* s : {L"a", L"5"}) {
      SCOPED_TRACE(testing::Message() << "searching " << s);
      const std::vector<TPoint> shown = Expected(g.get(), s, false), all = Expected(g.get(), s, true);
      EXPECT_EQ(shown, Found(g.get(), s, {}));
      EXPECT_EQ(all, Found(g.get(), s, {fnIncludeHiddenRows}));
      // Going to each hit puts the user on it.
      for (const TPoint& p : shown) {
        EXPECT_EQ(p, g->Find(TPoint(-1, -1), g->GetGridCell(p.X, p.Y), {fnAutoGoto, fnMatchFull, fnMatchCase}));
        EXPECT_EQ(p, TPoint(g->GetCol(), g->GetRow()));
      }
      // The row search walks the shown rows too.
      std::vector<Integer> rows, multi;
      for (const TPoint& p : shown)
        if (p.X == 1) rows.push_back(p.Y);
      for (Integer r = g->FindMulti({s}, {1}, {stContains}, {false}, false, false); r >= 0 && multi.size() < 20;
           r = g->FindMultiNext())
        multi.push_back(r);
      EXPECT_EQ(rows, multi);
      TPoint first;
      Integer n = -1;
      g->FindAll(s, {}, first, n);
      EXPECT_EQ(Integer(shown.size()), n);
      g->FindAll(s, {fnIncludeHiddenRows}, first, n);
      EXPECT_EQ(Integer(all.size()), n);
    }
  }
}

// Replace changes what the user sees; with hidden rows asked for, every row,
// each in its own record.
TEST(ReadersMeet, ReplaceChangesTheRowsItWasAskedFor) {
  for (const bool hiddenToo : {false, true}) {
    for (const State& st : kStates) {
      SCOPED_TRACE(testing::Message() << st.name << (hiddenToo ? ", hidden rows too" : ""));
      auto g = InState(st);
      // Real row -> (record id, name, shown).
      struct Rec {
        UnicodeString id, name;
        bool shown;
      };
      std::vector<Rec> before;
      for (Integer r = 1; r < g->GetAllRowCount(); ++r)
        before.push_back({g->GetCells(0, r), g->GetCells(1, r), !g->IsHiddenRow(r)});
      Integer changes = 0;
      for (const Rec& k : before) changes += (hiddenToo || k.shown) && Contains(k.name, L"a");
      TFindParams params{};
      if (hiddenToo) params.Include(fnIncludeHiddenRows);
      EXPECT_EQ(changes, g->Replace(L"a", L"@", params));
      for (Integer r = 1; r < g->GetAllRowCount(); ++r) {
        const Rec& k = before[size_t(r - 1)];
        EXPECT_EQ(k.id, g->GetCells(0, r)) << "row " << r << " keeps its record";
        UnicodeString want = k.name;
        if (hiddenToo || k.shown)
          for (wchar_t& ch : want)
            if (ch == L'a' || ch == L'A') ch = L'@';
        EXPECT_EQ(want, g->GetCells(1, r)) << "record " << k.id;
      }
    }
  }
}

TEST(ReadersMeet, ColumnCalculationsOverTheShownRowsOrTheWholeRange) {
  PinnedFormatSettings en(EnglishSettings());
  for (const State& st : kStates) {
    SCOPED_TRACE(st.name);
    auto g = InState(st);
    const std::vector<double> shown = Numbers(g.get(), false), all = Numbers(g.get(), true);
    ASSERT_FALSE(shown.empty());
    auto sum = [](const std::vector<double>& v) {
      double s = 0;
      for (double x : v) s += x;
      return s;
    };
    EXPECT_DOUBLE_EQ(sum(shown), g->ColumnSum(2));
    EXPECT_DOUBLE_EQ(sum(shown) / double(shown.size()), g->ColumnAvg(2));
    EXPECT_DOUBLE_EQ(*std::min_element(shown.begin(), shown.end()), g->ColumnMin(2));
    EXPECT_DOUBLE_EQ(*std::max_element(shown.begin(), shown.end()), g->ColumnMax(2));
    EXPECT_DOUBLE_EQ(double(shown.size()), g->ColumnCount(2));
    EXPECT_DOUBLE_EQ(double(std::set<double>(shown.begin(), shown.end()).size()), g->ColumnDistinct(2));
    double sq = 0;
    const double avg = sum(shown) / double(shown.size());
    for (double x : shown) sq += (x - avg) * (x - avg);
    EXPECT_NEAR(std::sqrt(sq / double(shown.size())), g->ColumnStdDev(2), 1e-9);
    // A range past the shown rows reads every row, each once.
    const Integer last = g->GetAllRowCount() - 1;
    if (last > g->GetRowCount() - 1) {
      EXPECT_DOUBLE_EQ(sum(all), g->ColumnSum(2, 1, last));
      EXPECT_DOUBLE_EQ(*std::min_element(all.begin(), all.end()), g->ColumnMin(2, 1, last));
      EXPECT_DOUBLE_EQ(*std::max_element(all.begin(), all.end()), g->ColumnMax(2, 1, last));
    }
  }
}

// A hit in a hidden row with the cursor asked to follow: a contracted node
// opens to show it; a row hidden otherwise (by a filter, or hidden by the
// program) cannot be shown, and the cursor stays on its own record.
TEST(ReadersMeet, GoingToAHitInAHiddenRow) {
  struct Case {
    const char* name;
    std::function<void(TZorOdudazEviv*)> make;
    bool shown;  // the hit is shown afterwards
  } cases[] = {
      {"in a contracted node",
       [](TZorOdudazEviv* g) {
         g->AddNode(2, 3);
         g->ContractNode(2);
       },
       true},
      {"filtered out", [](TZorOdudazEviv* g) { Filter(g, L">3"); }, false},
      {"hidden rows", [](TZorOdudazEviv* g) { g->HideRows(3, 4); }, false},
      {"sorted, then hidden",
       [](TZorOdudazEviv* g) {
         g->SortByColumn(1);
         for (Integer r = 1; r < g->GetRowCount(); ++r)
           if (g->GetGridCell(1, r) == L"dan") g->HideRows(r, r);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = Records();
    c.make(g.get());
    g->FocusCell(1, 1);
    const UnicodeString at = g->GetGridCell(0, 1);
    const TPoint p = g->FindFirst(L"dan", {fnIncludeHiddenRows, fnAutoGoto});
    ASSERT_EQ(L"dan", g->GetCells(p.X, p.Y)) << "found by real index";
    if (c.shown) {
      EXPECT_FALSE(g->IsHiddenRow(p.Y));
      EXPECT_EQ(L"dan", g->GetGridCell(g->GetCol(), g->GetRow()));
    } else {
      EXPECT_TRUE(g->IsHiddenRow(p.Y));
      EXPECT_EQ(TPoint(1, 1), TPoint(g->GetCol(), g->GetRow())) << "the cursor stays";
      EXPECT_EQ(at, g->GetGridCell(0, g->GetRow()));
    }
  }
}

// The search bar counts and steps through the hits the user sees, in the
// order they are shown.
TEST(ReadersMeet, TheSearchBarStepsThroughTheShownHits) {
  const std::function<void(TZorOdudazEviv*)> states[] = {
      [](TZorOdudazEviv* g) { g->HideRows(3, 3); },  // apricot
      [](TZorOdudazEviv* g) { g->Sort(1, sdDescending); },
      [](TZorOdudazEviv* g) {
        g->Sort(1, sdDescending);
        g->HideRows(1, 2);
      },
      [](TZorOdudazEviv* g) {
        g->AddNode(2, 3);  // berry over apricot and cherry
        g->ContractNode(2);
      },
  };
  for (size_t i = 0; i < std::size(states); ++i) {
    SCOPED_TRACE(i);
    GridTest::SearchGrid g;
    g.sf->SetShowResults(true);
    states[i](g.grid);
    std::vector<Integer> rows;
    for (Integer r = 1; r < g.grid->GetRowCount(); ++r)
      if (Contains(g.grid->GetGridCell(1, r), L"ap")) rows.push_back(r);
    ASSERT_GE(rows.size(), 2u);
    g.Type(L"ap");
    const std::wstring of = L" of " + std::to_wstring(rows.size()) + L")";
    EXPECT_EQ(L"(1" + of, g.sp->GetResultLabel()->GetCaption());
    std::vector<Integer> visited{g.Row()};
    for (size_t k = 1; k <= rows.size(); ++k) {
      g.Click(g.sp->GetForwardButton());
      visited.push_back(g.Row());
    }
    rows.push_back(rows.front());  // wrapped to the first
    EXPECT_EQ(rows, visited);
  }
}
