// Hidden rows: the store, the mapping between real and display rows, hiding
// and unhiding by range and by filter level.
#include <algorithm>
#include <numeric>
#include <random>

#include "RowsFixture.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/HiddenLines.h"

using namespace RowsFixture;

// Checks the arithmetic between real rows (position among the records, hidden ones included) and
// display rows (position among the shown ones), then a whole grid with rows hidden. The first
// tests call HiddenLines directly; the others hide, show, insert, remove and filter rows, mostly
// comparing record identities or row heights taken beforehand. Two kinds of argument must be kept
// apart: HideRows, UnHideRows and IsHiddenRow take real rows, while HideRowList, InsertRows and
// RemoveRows take display rows. Taking back a filter level needs two steps in order:
// UnHideRowList, then the caller lowers FFilterLevel.
TEST(HiddenLines, MapsBothWaysAroundHiddenRuns) {
  const std::vector<Integer> hidden{2, 3, 7};
  struct Case {
    Integer real, display;
  };
  // Real rows 0 1 [2 3] 4 5 6 [7] 8 ... ; a hidden row maps to the next
  // shown row.
  const Case toDisplay[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {6, 4}, {7, 5}, {8, 5}, {20, 17}};
  // The display row is the real row less the hidden rows strictly below it. Real 8 has 2, 3 and 7
  // below it, so 8 - 3 = 5; real 7 does not count itself, so 7 - 2 = 5 as well.
  for (const Case& c : toDisplay) EXPECT_EQ(c.display, HiddenLines::ToDisplay(hidden, c.real)) << c.real;
  // The way back yields shown rows only, so 2, 3 and 7 are missing from the expected real rows:
  // display 2 gives 4 and display 5 gives 8. A row of -1 passes through unchanged.
  const Case toReal[] = {{0, 0}, {1, 1}, {4, 2}, {5, 3}, {6, 4}, {8, 5}, {9, 6}, {-1, -1}};
  for (const Case& c : toReal) EXPECT_EQ(c.real, HiddenLines::ToReal(hidden, c.display)) << c.display;
  // With 0, 1 and 2 hidden, display 0 is real 3, so display 2 is real 5. Adding only the hidden
  // rows found below 2 would stop too early, because each step up can meet further hidden rows.
  EXPECT_EQ(5, HiddenLines::ToReal({0, 1, 2}, 2)) << "hidden rows at the start";
  EXPECT_EQ(3, HiddenLines::ToReal({}, 3));
}

TEST(HiddenLines, CountingOnFromAKnownCountAgreesWithBisection) {
  // Single rows, short runs and a run of seven with wide gaps between them, so that counting on
  // has to cross both neighbouring and distant entries.
  const std::vector<Integer> hidden{0, 1, 4, 5, 6, 9, 15, 16, 40, 41, 42, 43, 44, 45, 46, 90};
  // Starts below the first hidden row and ends past the last one, so both the count 0 and the full
  // count of 16 occur.
  for (Integer real = -1; real <= 95; ++real) {
    const Integer count = HiddenLines::CountBefore(hidden, real);
    // The known count may not exceed the answer when counting upwards. For real row 9 five hidden
    // rows lie below (0, 1, 4, 5, 6), so the starts 0 to 5 are tried here.
    for (Integer from = 0; from <= count; ++from)
      ASSERT_EQ(count, HiddenLines::CountBeforeFrom(hidden, real, from)) << real << " from " << from;
    // Counting downwards has the opposite precondition: the start may not be less than the answer.
    // For real row 9 that means 5 to 16, and starting at 16, the size of the list, must be
    // accepted.
    for (Integer from = count; from <= Integer(hidden.size()); ++from)
      ASSERT_EQ(count, HiddenLines::CountBeforeDownFrom(hidden, real, from)) << real << " down from " << from;
  }
  EXPECT_EQ(0, HiddenLines::CountBeforeFrom({}, 7, 0));
  EXPECT_EQ(0, HiddenLines::CountBeforeDownFrom({}, 7, 0));
}

TEST(HiddenLines, SortingRunsAgreesWithASort) {
  // A fixed seed gives the same runs each time, so a failure can be repeated.
  std::mt19937 rnd(7);
  // Runs one after another as levels append them, up to more runs than
  // are merged, with values repeated across runs.
  for (int runs : {0, 1, 2, 3, 5, 64, 65, 300}) {
    std::vector<std::pair<Integer, Integer>> values;
    for (int k = 0; k < runs; ++k) {
      // The length can be 0, so a run may add nothing and the real number of runs can be smaller
      // than the one asked for.
      std::vector<Integer> run(rnd() % 20);
      for (Integer& v : run) v = Integer(rnd() % 50);
      // Each run has to be ascending in itself; only the order between runs is left for SortRuns
      // to settle.
      std::sort(run.begin(), run.end());
      // The second number is the position at which the pair was appended. It makes equal values
      // distinguishable, so the expected order is unique: pairs (5, 3) and (5, 9) must come out in
      // that order.
      for (Integer v : run) values.emplace_back(v, Integer(values.size()));
    }
    std::vector<std::pair<Integer, Integer>> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    HiddenLines::SortRuns(values);
    EXPECT_EQ(sorted, values) << runs << " runs";
  }
}

// Every reader of a real row against a linear look through the store (the
// first item of the index answers), while rows are hidden by ranges and by
// stacked list levels (whose items may share an index), read in every
// order, written, and shown again.
TEST(HiddenRows, ReadsThroughTheStoreMatchALinearLookWhateverTheOrder) {
  std::mt19937 rnd(2024);
  // The reference for reading a hidden row: walks the store from its start and returns the strings
  // of the first item with that index, or null when the row is shown. It shares no lookup with the
  // grid's own readers.
  auto linear = [](TZorOdudazEviv* g, Integer real) -> TStringList* {
    TCollection* store = g->GetGridItems();
    for (Integer i = 0; i < store->GetCount(); ++i) {
      auto* item = static_cast<TGridItem*>(store->GetItem(i));
      if (item->GetIdx() == real) return item->GetItems();
    }
    return nullptr;
  };
  auto linearDisplay = [](TZorOdudazEviv* g, Integer real) {
    // A set, because stacked levels can store several items with one index, and such a row still
    // takes away only one display row. Items at 4, 4 and 7 make real row 9 display row 7, not 6.
    std::set<Integer> below;
    TCollection* store = g->GetGridItems();
    for (Integer i = 0; i < store->GetCount(); ++i) {
      const Integer idx = static_cast<TGridItem*>(store->GetItem(i))->GetIdx();
      if (idx < real) below.insert(idx);
    }
    return real - Integer(below.size());
  };
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    TIdGrid t(60, 3);
    TZorOdudazEviv* g = t.g.get();
    // The steps build on one another within a round, so later reads meet ranges and levels mixed
    // together, some of them already partly undone.
    for (int step = 0; step < 8; ++step) {
      switch (rnd() % 4) {
        case 0: {
          const Integer a = Integer(rnd() % 60);
          // The range may reach past row 59, for instance 58 to 63, so cutting at the end is
          // exercised too.
          g->HideRows(a, a + Integer(rnd() % 6));
          break;
        }
        case 1: {
          std::unique_ptr<TIntList> list(new TIntList());
          // The list holds display rows in ascending order and starts at 1, so the first shown row
          // is never asked to be hidden.
          for (Integer d = 1; d < g->GetRowCount(); ++d)
            if (rnd() % 3 == 0) list->Add(d);
          // The unique_ptr still owns the list after the call and frees it at the end of this
          // case.
          g->HideRowList(list.get());
          break;
        }
        case 2:
          // Without a level in force there is nothing to take back, and lowering the counter would
          // make it negative.
          if (g->FFilterLevel > 0) {
            g->UnHideRowList();
            // The level is lowered only after its rows are back, since UnHideRowList does not do
            // it itself.
            --g->FFilterLevel;
          }
          break;
        default: {
          const Integer a = Integer(rnd() % 60);
          g->UnHideRows(a, a + Integer(rnd() % 10));
        }
      }
      const Integer all = g->GetAllRowCount();
      // Holds -1 up to two rows past the last real row. With 60 rows that is 63 entries, from -1
      // to 61, so reads beyond both ends are covered.
      std::vector<Integer> order(size_t(all + 3));
      std::iota(order.begin(), order.end(), -1);
      // Steps 0, 3 and 6 read upwards, 1, 4 and 7 downwards and the others shuffled, so an answer
      // may not depend on which row was read before.
      if (step % 3 == 1) std::reverse(order.begin(), order.end());
      if (step % 3 == 2) std::shuffle(order.begin(), order.end(), rnd);
      for (Integer real : order) {
        SCOPED_TRACE(real);
        // Row -1 is not looked up in the store: it must be reported as not hidden, and the mapping
        // and cell checks are skipped for it.
        TStringList* item = real >= 0 ? linear(g, real) : nullptr;
        ASSERT_EQ(item != nullptr, g->IsHiddenRow(real));
        if (real < 0) continue;
        ASSERT_EQ(linearDisplay(g, real), g->RemapRow(real));
        // A hidden row is read from its stored strings, and counts as empty if they do not reach
        // column 2. A shown row is read from the grid at the display row counted by the reference.
        const UnicodeString want =
            item ? (item->GetCount() > 2 ? item->Get(2) : UnicodeString()) : g->GetGridCell(2, linearDisplay(g, real));
        ASSERT_EQ(want, g->GetCellsEx(2, real));
        ASSERT_EQ(want, g->GetGridCellsEx(2, real));
        if (rnd() % 4 == 0) {
          // Writes go to column 1 while the comparisons above read column 2, so a write cannot
          // change what later rows are expected to hold.
          g->SetCellsEx(1, real, L"w" + std::to_wstring(real));
          ASSERT_EQ(L"w" + std::to_wstring(real), g->GetCellsEx(1, real));
          // For a hidden row the write must land in the very item the linear look finds; with two
          // items of one index, changing the second would go unnoticed by the readers.
          if (item) ASSERT_EQ(L"w" + std::to_wstring(real), item->Get(1));
        }
      }
    }
  }
}

TEST(HiddenRows, HidingTwoRowsOfTen) {
  TIdGrid t(10, 4);
  const std::vector<Integer> before = t.Ids();
  // Two heights that differ from each other, so that a swap or a loss of either one shows after
  // unhiding.
  t.g->SetRowHeights(2, 31);
  t.g->SetRowHeights(3, 33);
  t.g->HideRows(2, 3);
  EXPECT_EQ(8, t.g->GetRowCount());
  // Rows 2 and 3 lie below real row 4, so it is shown at 4 - 2 = 2, and the inverse must lead back
  // to 4.
  EXPECT_EQ(2, t.g->RemapRow(4));
  EXPECT_EQ(4, t.g->RemapRowInv(2));
  EXPECT_EQ(2, t.g->RemapRow(2)) << "a hidden row maps to the next shown row";
  EXPECT_EQ(CellText(before[2], 3), t.g->GetCellsEx(3, 2)) << "hidden cells stay readable by real row";
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "hidden");
  t.g->UnHideRows(2, 3);
  EXPECT_EQ(10, t.g->GetRowCount());
  EXPECT_EQ(before, t.Ids());
  EXPECT_EQ(31, t.g->GetRowHeights(2));
  EXPECT_EQ(33, t.g->GetRowHeights(3));
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "unhidden");
}

TEST(HiddenRows, HideAndUnhideRanges) {
  struct Case {
    const char* name;
    std::vector<std::pair<Integer, Integer>> hide;  // real ranges, in order
    std::pair<Integer, Integer> unhide;             // real range
    Integer shownAfterHide, shownAfterUnhide;
  };
  // The shown counts follow from ten rows. In the first case row 6 goes first, then 5, 7 and 8
  // join it without storing 6 twice: 10 - 4 = 6. In the third, rows 3 to 7 leave 5, and showing 3
  // and 4 again gives 7.
  const Case cases[] = {
      {"a range with a hidden row inside stores only the others", {{6, 6}, {5, 8}}, {5, 8}, 6, 10},
      {"unhiding from a shown row does nothing", {{5, 6}}, {4, 6}, 8, 8},
      {"unhiding part of a block", {{3, 7}}, {3, 4}, 5, 7},
      {"ranges past the end are cut", {{8, 40}}, {8, 40}, 8, 10},
      {"hiding every row keeps the first of them shown", {{0, 9}}, {1, 9}, 1, 10},
      {"hiding hidden rows again changes nothing", {{2, 4}, {2, 4}}, {2, 4}, 7, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIdGrid t(10, 3);
    const std::vector<Integer> ids = t.Ids();
    // Each row its own height, which goes where the row goes.
    for (Integer r = 0; r < 10; ++r) t.g->SetRowHeights(r, 20 + r);
    // Walks the real rows and checks each shown one at its display row. With 5 to 8 hidden, real
    // row 9 is display row 5 and must have height 29 there.
    auto heightsFollow = [&t](const char* when) {
      for (Integer r = 0; r < t.g->GetAllRowCount(); ++r)
        if (!t.g->IsHiddenRow(r)) EXPECT_EQ(20 + r, t.g->GetRowHeights(t.g->RemapRow(r))) << when << ", row " << r;
    };
    for (auto [a, b] : c.hide) t.g->HideRows(a, b);
    EXPECT_EQ(c.shownAfterHide, t.g->GetRowCount());
    CheckRows(t.g.get(), PlainColumns(t.g.get()), "after hiding");
    heightsFollow("hidden");
    t.g->UnHideRows(c.unhide.first, c.unhide.second);
    EXPECT_EQ(c.shownAfterUnhide, t.g->GetRowCount());
    // Ids covers hidden records as well: two of the cases end with rows still hidden and yet
    // expect the full list.
    EXPECT_EQ(ids, t.Ids()) << "real order unchanged";
    CheckRows(t.g.get(), PlainColumns(t.g.get()), "after unhiding");
    heightsFollow("shown again");
  }
}

TEST(HiddenRows, FilterLevelsRestoreLastLevelFirst) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  // Leaves real rows 0, 1, 3, 4, 6, 8 and 9 on display.
  t.g->HideRowList(Rows({2, 5, 7}).get());
  EXPECT_EQ(7, t.g->GetRowCount());
  // Display rows 1 and 4 are real rows 1 and 6 at this point. Read as real rows they would name 4,
  // which must stay shown.
  t.g->HideRowList(Rows({1, 4}).get());  // display rows of the filtered grid
  EXPECT_EQ(5, t.g->GetRowCount());
  // HideRowList raises the level itself, whereas the way back leaves lowering it to the caller.
  EXPECT_EQ(2, t.g->FFilterLevel);
  t.g->UnHideRowList();
  --t.g->FFilterLevel;
  EXPECT_EQ(7, t.g->GetRowCount()) << "level 2 back";
  EXPECT_EQ(3, t.g->NumHiddenRows()) << "only the items of level 2 went";
  t.g->UnHideRowList();
  --t.g->FFilterLevel;
  EXPECT_EQ(10, t.g->GetRowCount());
  EXPECT_EQ(0, t.g->NumHiddenRows());
  EXPECT_EQ(ids, t.Ids());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "all levels back");
}

TEST(HiddenRows, HideRowListWithEveryRowKeepsTheFirst) {
  TIdGrid t(5, 2);
  // The list names all five rows, but a grid keeps at least one row, so row 0 stays and four are
  // hidden.
  t.g->HideRowList(Rows({0, 1, 2, 3, 4}).get());
  EXPECT_EQ(1, t.g->GetRowCount());
  EXPECT_EQ(t.Ids()[0], t.ShownIds()[0]);
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "one row left");
}

TEST(HiddenRows, HiddenRowKeepsCellsOfHiddenColumns) {
  TIdGrid t(6, 4);
  const Integer id = t.Ids()[3];
  t.g->HideColumn(2);
  // The row is taken out while column 2 is hidden, so what is stored for it must include the cell
  // of that column. Both are shown again in reverse order, and the cell must be back in its place.
  t.g->HideRow(3);
  t.g->UnHideRow(3);
  t.g->UnHideColumn(2);
  EXPECT_EQ(CellText(id, 2), t.g->GetCells(2, 3));
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "both back");
}

TEST(HiddenRows, HideThenInsertKeepsHiddenRowBetweenItsNeighbours) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->HideRows(5, 6);
  // Two rows above them push the hidden rows from 5 and 6 to 7 and 8; their stored indexes must
  // follow.
  t.g->InsertRows(2, 2);  // display rows 2 and 3, above the hidden rows
  const Integer a = t.Stamp(2), b = t.Stamp(3);
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "inserted above");
  EXPECT_TRUE(t.g->IsHiddenRow(7));
  EXPECT_TRUE(t.g->IsHiddenRow(8));
  // The display count is 10 here and the real count 12. The new row must become real row 12,
  // behind the hidden ones, not real row 10.
  t.g->InsertRows(t.g->GetRowCount(), 1);  // at the end, past the hidden rows
  const Integer c = t.Stamp(t.g->GetAllRowCount() - 1);
  t.g->UnHideRows(7, 8);
  std::vector<Integer> expected = ids;
  // a and b go in at 2 and c at the end, which makes 13 records.
  expected.insert(expected.begin() + 2, {a, b});
  expected.push_back(c);
  EXPECT_EQ(expected, t.Ids());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "unhidden");
}

// InsertRows and RemoveRows take shown rows: a row inserted at a shown row
// goes right before its record, after the hidden rows above it; a record is
// put between two hidden ones by showing them, inserting and hiding them
// again; a hidden record is removed once shown.
TEST(HiddenRows, InsertingAndRemovingAmongHiddenRows) {
  TIdGrid t(8, 3);
  std::vector<Integer> ids = t.Ids();
  t.g->HideRows(3, 4);
  t.g->InsertRows(3, 1);  // the row shown at 3 is real row 5
  // Stamp takes a real row: the insertion at display row 3 landed at real row 5, and the hidden
  // rows 3 and 4 kept their numbers.
  const Integer a = t.Stamp(5);
  EXPECT_TRUE(t.g->IsHiddenRow(3));
  EXPECT_TRUE(t.g->IsHiddenRow(4));
  ids.insert(ids.begin() + 5, a);

  t.g->BeginUpdate();
  // With nothing hidden, display and real rows are the same, so row 4 can be named directly for
  // the insertion.
  t.g->UnHideRowsAll();
  t.g->InsertRows(4, 1);  // between the two hidden rows
  const Integer b = t.Stamp(4);
  t.g->HideRow(3);
  // The second of the formerly hidden records moved from 4 to 5 when b went in before it. Hiding
  // row 3 first does not shift this number, because HideRow counts real rows.
  t.g->HideRow(5);
  t.g->EndUpdate();
  ids.insert(ids.begin() + 4, b);
  EXPECT_EQ(ids, t.Ids());
  // b is real row 4 with only row 3 hidden below it, so it must be found on display row 3.
  EXPECT_EQ(t.g->RemapRow(4), t.DisplayRowOf(b));

  t.g->BeginUpdate();
  t.g->UnHideRow(5);
  // RemoveRows needs a display row. Row 3 is still hidden, so real row 5 is shown at 4; passing 5
  // would remove the record after it.
  t.g->RemoveRows(t.g->DisplRowIndex(5), 1);
  t.g->EndUpdate();
  ids.erase(ids.begin() + 5);
  EXPECT_EQ(ids, t.Ids());
  EXPECT_TRUE(t.g->IsHiddenRow(3));
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "after the removal");
}

TEST(HiddenRows, RemovingRowsRenumbersHiddenRows) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->HideRow(7);
  // Both removed rows lie above the hidden one, so display and real numbers agree here, and 7
  // drops by 2.
  t.g->RemoveRows(2, 2);
  EXPECT_TRUE(t.g->IsHiddenRow(5)) << "real row 7 is now real row 5";
  t.g->UnHideRow(5);
  std::vector<Integer> expected = ids;
  expected.erase(expected.begin() + 2, expected.begin() + 4);
  EXPECT_EQ(expected, t.Ids());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "after removal");
}

TEST(HiddenRows, TopRowSetterIgnoresRowsOutsideTheNormalRows) {
  TIdGrid t(30, 2);
  t.g->SetTopRowEx(5);
  // The value read back is the reference rather than 5, so the test does not depend on where the
  // grid really scrolled to.
  const Integer top = t.g->GetTopRowEx();
  t.g->SetTopRowEx(0);
  t.g->SetTopRowEx(30);
  EXPECT_EQ(top, t.g->GetTopRowEx());
}

TEST(HiddenRows, DestroyingAGridWithHiddenRowsFreesEachObjectOnce) {
  // A double free would end the process; a leak is not checked here.
  for (int round = 0; round < 3; ++round) {
    TIdGrid t(12, 3);
    t.g->HideRows(2, 4);
    // Display row 6 is real row 9 while 2 to 4 are hidden. Rows stored by range, a row stored by a
    // level and a hidden column thus exist together when the grid is destroyed.
    t.g->HideRowList(Rows({6}).get());
    t.g->HideColumn(1);
    CheckRows(t.g.get(), {0, -1, 2}, "before destruction");
  }
}

TEST(HiddenRows, HideRowsExAndTheHiddenList) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->HideRow(6);
  t.g->HideRowsEx(6, 8);
  EXPECT_EQ(1, t.g->NumHiddenRows()) << "a range whose first row is hidden is left alone";
  t.g->HideRowsEx(2, 3);
  EXPECT_EQ(3, t.g->NumHiddenRows());
  TIntList* list = nullptr;
  // This overload hands back a new list of the hidden real rows through the pointer, and the
  // caller has to delete it.
  EXPECT_TRUE(t.g->IsHiddenRow(3, list));
  ASSERT_NE(nullptr, list);
  // Ascending by row, although 6 was hidden before 2 and 3.
  EXPECT_EQ((std::vector<Integer>{2, 3, 6}), list->Items());
  EXPECT_FALSE(t.g->IsHiddenRow(4, list));
  delete list;
  t.g->UnHideRowsAll();
  EXPECT_EQ(ids, t.Ids());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "all back");
}

TEST(HiddenRows, CurrentRowSetter) {
  TIdGrid t(10, 3);
  std::vector<std::pair<Integer, Integer>> changes;
  t.g->OnRowChanged = [&](TObject*, Integer from, Integer to) { changes.emplace_back(from, to); };
  t.g->SetRowEx(4);
  // Setting the row it already has must not raise the event, which is why only two changes are
  // expected from three calls.
  t.g->SetRowEx(4);
  t.g->SetRowEx(0);
  EXPECT_EQ(1, t.g->GetRow()) << "not above the normal rows";
  ASSERT_EQ(2u, changes.size());
  // Only the new row is checked, as the row the grid starts on is not what this test is about.
  EXPECT_EQ(4, changes[0].second);
  EXPECT_EQ((std::pair<Integer, Integer>{4, 1}), changes[1]);
}

// Where the kinds of hiding meet, each shows only its own rows: switching
// the filter off shows the rows it hid (a row the program hid stays hidden,
// also one it hid over a filtered row), node operations show only the rows
// contraction hid (never the search box's), and the heading stays a heading
// whatever is removed. Records 1 to 6 below a heading; the filter and the
// search box test the names' column, then whole rows.
TEST(HiddenRows, EachKindOfHidingShowsOnlyItsOwnRows) {
  using Grid = std::unique_ptr<TZorOdudazEviv>;
  const wchar_t* const names[] = {L"dbca", L"abcd", L"ddad", L"acbc", L"baaa", L"accd"};
  // Builds a heading in row 0 and the records below it. Column 0 holds the record's number, which
  // identifies it after rows have moved; column 1 stays empty.
  auto records = [&](Integer count) {
    Grid g(new TZorOdudazEviv(nullptr));
    g->SetColCount(3);
    g->SetRowCount(count + 1);
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    g->SetGridCell(0, 0, L"#");
    g->SetGridCell(2, 0, L"Name");
    for (Integer r = 1; r <= count; ++r) {
      g->SetGridCell(0, r, IntToStr(r));
      g->SetGridCell(2, r, names[r - 1]);
    }
    return g;
  };
  // What the user sees: a heading for a fixed row (as it is painted and
  // edited), else the record shown.
  auto shown = [](TZorOdudazEviv* g) {
    std::vector<UnicodeString> v;
    // Fixed rows are reported by their state and not by their text, so a heading that stopped
    // being fixed would show up as "#".
    for (Integer r = 0; r < g->GetRowCount(); ++r) v.push_back(g->IsFixed(1, r) ? L"heading" : g->GetGridCell(0, r));
    return v;
  };
  auto ids = [](std::initializer_list<const wchar_t*> list) {
    std::vector<UnicodeString> v{L"heading"};
    for (const wchar_t* s : list) v.push_back(s);
    return v;
  };
  Integer failing = 0;
  // Every case runs twice, since testing one column and testing whole rows must hide the same
  // records.
  for (const bool wholeRows : {false, true}) {
    const Integer column = wholeRows ? -1 : 2;
    // A whole-row filter finds its text as it stands: the column's
    // condition without its wildcards.
    auto filterOn = [column](TZorOdudazEviv* g, const UnicodeString& cond) {
      TFilterData* f = g->GetFilter()->Add();
      f->Column = SmallInt(std::max<Integer>(column, 0));
      f->Data = column < 0 ? fcRow : fcNormal;
      // Drops the first and last character, so "*cb*" becomes "cb". A condition passed here must
      // therefore begin and end with a wildcard.
      f->Condition = column < 0 ? cond.substr(1, cond.size() - 2) : cond;
      g->SetFilterActive(true);
    };
    auto narrow = [column](TZorOdudazEviv* g, const wchar_t* text) { g->NarrowDown(text, column); };
    // "*cb*" matches only record 4 (acbc); "*b*" matches 1, 2, 4 and 5. The expected lists below
    // follow from these two.
    const struct {
      const char* name;
      Integer records;
      std::function<void(TZorOdudazEviv*)> steps;
      std::vector<UnicodeString> expected;
      Integer stored;  // rows stored at the end, the heading's included
    } cases[] = {
        {"HideRow(2), filter on, filter off", 6,
         [&](TZorOdudazEviv* g) {
           g->HideRow(2);
           filterOn(g, L"*cb*");
           g->SetFilterActive(false);
         },
         ids({L"1", L"3", L"4", L"5", L"6"}), 7},
        {"filter on, HideRow(1) over a filtered row, filter off", 6,
         [&](TZorOdudazEviv* g) {
           // Row 1 (dbca) is already hidden by the filter when the program hides it too. The
           // second hiding has to be remembered, or switching the filter off would show the row.
           filterOn(g, L"*cb*");
           g->HideRow(1);
           g->SetFilterActive(false);
         },
         ids({L"2", L"3", L"4", L"5", L"6"}), 7},
        {"filter on, HideRow(4) of the row shown, filter off", 6,
         [&](TZorOdudazEviv* g) {
           filterOn(g, L"*cb*");
           // This hides the only record the filter left on display, so just the heading remains
           // until the filter goes.
           g->HideRow(4);
           g->SetFilterActive(false);
         },
         ids({L"1", L"2", L"3", L"5", L"6"}), 7},
        {"HideRow(2), filter on, RemoveRows(1, 1), filter off", 6,
         [&](TZorOdudazEviv* g) {
           g->HideRow(2);
           filterOn(g, L"*b*");
           // Display row 1 is record 1. Its removal turns the hidden record 2 into real row 1, and
           // it must stay hidden under its new number.
           g->RemoveRows(1, 1);
           g->SetFilterActive(false);
         },
         ids({L"3", L"4", L"5", L"6"}), 6},
        {"filter on, the first row shown selected and hidden, filter off", 6,
         [&](TZorOdudazEviv* g) {
           filterOn(g, L"*b*");
           // Left, top, right, bottom: the selection covers display row 1, which is record 1 under
           // this filter.
           g->SetSelectionEx(TGridRect{0, 1, 2, 1});
           g->HideSelectedRows();
           g->SetFilterActive(false);
         },
         ids({L"2", L"3", L"4", L"5", L"6"}), 7},
        {"filter on, the first row shown selected and hidden, the filter taken back", 6,
         [&](TZorOdudazEviv* g) {
           filterOn(g, L"*b*");
           g->SetSelectionEx(TGridRect{0, 1, 2, 1});
           g->HideSelectedRows();
           // Takes the filter back instead of switching it off; the row hidden by selection must
           // survive this way as well.
           g->RemoveLastFilter();
         },
         ids({L"2", L"3", L"4", L"5", L"6"}), 7},
        {"a node over 1-2 contracted under a filter, filter off", 6,
         [&](TZorOdudazEviv* g) {
           g->AddNode(1, 2);
           filterOn(g, L"*b*");
           g->ContractAll();
           g->SetFilterActive(false);
         },
         ids({L"1", L"3", L"4", L"5", L"6"}), 7},
        {"a node over 4-6 contracted over a filtered row, filter off, the node expanded", 6,
         [&](TZorOdudazEviv* g) {
           g->AddNode(4, 3);
           filterOn(g, L"*b*");
           // The filter already hides record 6, so contraction has only record 5 to take off the
           // display, yet it must claim 6 as well.
           g->ContractNode(4);
           g->SetFilterActive(false);
           EXPECT_EQ(ids({L"1", L"2", L"3", L"4"}), shown(g)) << "the filtered row is the node's once the filter goes";
           g->ExpandNode(4);
         },
         ids({L"1", L"2", L"3", L"4", L"5", L"6"}), 7},
        {"a contracted node's row hidden by the program, ExpandAll, the row shown again", 6,
         [&](TZorOdudazEviv* g) {
           g->AddNode(4, 3);
           g->ContractNode(4);
           // Hides the node's own row, which contraction leaves shown. ExpandAll may then bring
           // back 5 and 6 but not 4.
           g->HideRow(4);
           g->ExpandAll();
           g->UnHideRow(4);
           EXPECT_FALSE(g->GetNodeState(4)) << "shown expanded, as the rows of its block are";
         },
         ids({L"1", L"2", L"3", L"4", L"5", L"6"}), 7},
        {"AddNode(1, 2), NarrowDown(b), ExpandAll", 6,
         [&](TZorOdudazEviv* g) {
           g->AddNode(1, 2);
           narrow(g, L"b");
           // The node was not contracted, so there is nothing to show; records 3 and 6 belong to
           // the search box and must stay away.
           g->ExpandAll();
         },
         ids({L"1", L"2", L"4", L"5"}), 7},
        {"AddNode(1, 2), NarrowDown(b), ContractAll", 6,
         [&](TZorOdudazEviv* g) {
           g->AddNode(1, 2);
           narrow(g, L"b");
           g->ContractAll();
         },
         ids({L"1", L"4", L"5"}), 7},
        {"AddNode(4, 3), NarrowDown(b), ContractNode(4), ExpandNode(4)", 6,
         [&](TZorOdudazEviv* g) {
           g->AddNode(4, 3);
           narrow(g, L"b");
           g->ContractNode(4);
           // Expanding brings back record 5 only. Record 6 lies in the same node but was hidden by
           // the search box.
           g->ExpandNode(4);
         },
         ids({L"1", L"2", L"4", L"5"}), 7},
        {"every record removed, one added, NarrowDown(c)", 3,
         [&](TZorOdudazEviv* g) {
           // The records move up after each removal, so row 1 is the next one each time.
           for (int i = 0; i < 3; ++i) g->RemoveRows(1, 1);
           EXPECT_EQ(ids({}), shown(g)) << "the heading alone";
           g->AddRow();
           g->SetGridCell(0, 1, L"7");
           g->SetGridCell(2, 1, L"cab");
           narrow(g, L"c");
         },
         ids({L"7"}), 2},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (wholeRows ? ", whole rows" : ", one column"));
      Grid g = records(c.records);
      const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
      // Failed expectations add parts to the test's result, so comparing the number before and
      // after tells whether this case failed.
      const int parts = result->total_part_count();
      // An exception from one case is recorded as its failure, and the remaining cases still run.
      try {
        c.steps(g.get());
        EXPECT_EQ(c.expected, shown(g.get()));
        EXPECT_EQ(c.stored, g->GetAllRowCount()) << "every record kept";
      } catch (const Exception& e) {
        ADD_FAILURE() << "raised " << WideToUtf8(e.Message);
      }
      failing += result->total_part_count() > parts ? 1 : 0;
    }
  }
  EXPECT_EQ(0, failing) << "rows failing";
}
