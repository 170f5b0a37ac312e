// Grouping against the program's other calls, with and without summary
// rows and with the user's editor open or not: a grouping by the first
// column (no fixed column, as a loaded file is set up) is undone like any
// other; a load, Clear and ClearAll end the grouping they replace, so the
// file's records are the grid's and UnGroup has nothing to undo; the
// program's sorts of a grouped grid sort within the groups, so every record
// gets its own value back. Keys posted through the message loop; the calls
// run from a timer.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {

const wchar_t* const kHeads[] = {L"ward", L"drug", L"qty", L"id"};
constexpr Integer kFields = 4;
using TRecord = std::vector<std::wstring>;  // ward, drug, qty, id
const std::vector<TRecord> kStock = {{L"W2", L"Dx", L"30", L"s1"}, {L"W1", L"Ab", L"5", L"s2"},
                                     {L"W2", L"Ab", L"12", L"s3"}, {L"W3", L"Cy", L"7", L"s4"},
                                     {L"W1", L"Dx", L"41", L"s5"}, {L"W2", L"Cy", L"2", L"s6"}};

// How a test groups: by ward (column 0) or drug (column 1), with or
// without summary rows.
struct TGrouped {
  Integer col;
  bool summary;
};
const TGrouped kGroupings[] = {{0, false}, {0, true}, {1, true}};

std::string Name(const TGrouped& g) {
  return std::string("grouped by ") + (g.col == 0 ? "ward" : "drug") + (g.summary ? " with summaries" : "");
}

// The stock records under a heading row, no fixed column (the README's
// set-up); validation notes each value it is handed.
struct Stock : GridTest::MouseDriver {
  std::vector<UnicodeString> seen;
  explicit Stock(const std::vector<TRecord>& Records = kStock) : MouseDriver(kFields, Integer(Records.size()) + 1) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    for (Integer c = 0; c < kFields; ++c) grid->SetCells(c, 0, kHeads[c]);
    for (size_t i = 0; i < Records.size(); ++i)
      for (Integer c = 0; c < kFields; ++c) grid->SetCells(c, Integer(i) + 1, Records[i][size_t(c)]);
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool&) { seen.push_back(v); };
    grid->SetFocus();
    Pump();
  }
  ~Stock() {
    grid->OnCellValidate = nullptr;
    if (grid->EditMode) grid->HideInplaceEdit();
  }
  void Group(const TGrouped& g) {
    grid->GetGrouping()->Summary = g.summary;
    grid->Group(g.col);
  }
  // The real column headed so now, -1 for none.
  Integer Col(const wchar_t* Head) {
    for (Integer c = 0; c < grid->GetAllColCount(); ++c)
      if (grid->GetGridCellsEx(c, 0) == Head) return c;
    return -1;
  }
  // The display row of record id, -1 for none.
  Integer RowOf(const std::wstring& id) {
    const Integer c = Col(L"id");
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (grid->GetGridCellsEx(c, grid->RealRowIndex(r)) == id) return r;
    return -1;
  }
  // Every row below the heading as the grid holds it, heading row first, a
  // row's cells in column order: what a file of the grid would hold.
  std::vector<TRecord> Rows() {
    std::vector<TRecord> rows;
    for (Integer r = 0; r < grid->GetRowCount(); ++r) {
      rows.emplace_back();
      for (Integer c = 0; c < grid->GetColCount(); ++c) rows.back().push_back(grid->GetCells(c, r));
    }
    return rows;
  }
  // Ungrouped and plain: no header or summary row, no grouped column.
  std::string Plain() {
    std::string out;
    if (grid->GetGroupColumn() != -1) out += "grouped by " + std::to_string(grid->GetGroupColumn()) + "; ";
    for (Integer r = 0; r < grid->GetRowCount(); ++r)
      if (grid->IsNode(r) || grid->IsSummary(r)) out += "row " + std::to_string(r) + " is a header or summary; ";
    return out;
  }
};

// The records in the grid's order, heading row first.
std::vector<TRecord> WithHeading(std::vector<TRecord> Records) {
  Records.insert(Records.begin(), TRecord(std::begin(kHeads), std::end(kHeads)));
  return Records;
}

// The rows sorted by id (the last column): every record with its own values.
std::vector<TRecord> ById(std::vector<TRecord> Rows) {
  std::sort(Rows.begin() + 1, Rows.end(), [](const TRecord& a, const TRecord& b) { return a.back() < b.back(); });
  return Rows;
}

}  // namespace

// Grouped by the first column with no fixed column, then ungrouped by
// UnGroup or GroupColumn -1: the column comes back with every record's
// value, the header and summary rows go, GroupColumn reads -1, and the grid
// groups by another column and back as any grid does. A value typed into
// the first column and grouped away is validated into its record first; an
// editor left open on a record while grouped (column 0 holds the nodes
// then) stays on its record through the ungrouping, and Esc leaves its
// value.
TEST(GroupingProgramCalls, GroupingByTheFirstColumnIsUndoneLikeAnyOther) {
  enum TEdit { eNone, eTypedThenGrouped, eOpenWhileUngrouped };
  for (bool summary : {false, true})
    for (bool byProperty : {false, true})
      for (TEdit edit : {eNone, eTypedThenGrouped, eOpenWhileUngrouped}) {
        SCOPED_TRACE(testing::Message() << (summary ? "with summaries" : "") << (byProperty ? ", GroupColumn -1" : "")
                                        << (edit == eTypedThenGrouped     ? ", typed then grouped"
                                            : edit == eOpenWhileUngrouped ? ", an editor open"
                                                                          : ""));
        Stock s;
        std::vector<TRecord> want = WithHeading(kStock);
        if (edit == eTypedThenGrouped) {
          s.Click(0, s.RowOf(L"s3"));
          Type(L"W9");
          want[3][0] = L"W9";
        }
        ASSERT_TRUE(FromTimer([&] { s.Group({0, summary}); }));
        ASSERT_EQ(0, s.grid->GetGroupColumn());
        ASSERT_FALSE(s.grid->EditMode);
        EXPECT_EQ(edit == eTypedThenGrouped ? std::vector<UnicodeString>{L"W9"} : std::vector<UnicodeString>{}, s.seen);
        ASSERT_TRUE(s.grid->IsNode(1));
        if (edit == eOpenWhileUngrouped) {
          s.Click(1, s.RowOf(L"s5"));
          Type(L"Zz");
          ASSERT_TRUE(s.grid->EditMode);
        }
        ASSERT_TRUE(FromTimer([&] {
          if (byProperty)
            s.grid->SetGroupColumn(-1);
          else
            s.grid->UnGroup();
        }));
        if (edit == eOpenWhileUngrouped) {
          ASSERT_TRUE(s.grid->EditMode) << "the ungrouping ended the edit";
          EXPECT_EQ(s.RowOf(L"s5"), s.grid->GetRow());
          EXPECT_EQ(s.Col(L"qty"), s.grid->GetCol());
          Key(VK_ESCAPE);
        }
        EXPECT_EQ("", s.Plain());
        EXPECT_EQ(want, ById(s.Rows()));
        s.Group({1, summary});
        EXPECT_EQ(1, s.grid->GetGroupColumn());
        EXPECT_EQ(kFields - 1, s.grid->GetColCount());
        s.grid->UnGroup();
        EXPECT_EQ("", s.Plain());
        EXPECT_EQ(want, ById(s.Rows()));
      }
}

// A file of five records loaded into the grouped grid, straight over the
// grouped rows or after the guide's ClearAll, SetColCount(1),
// SetRowCount(2), or after Clear: the grid holds exactly the file's
// records, ungrouped, and UnGroup changes nothing. An editor open with
// typing on a record's cell where the grouped column stood ends with the
// load, through validation.
TEST(GroupingProgramCalls, ALoadEndsTheGroupingItReplaces) {
  const UnicodeString file = TestUtil::TempDir() + L"stock.file";
  const std::vector<TRecord> loaded = {{L"W7", L"Ab", L"1", L"f1"}, {L"W8", L"Ab", L"2", L"f2"},
                                       {L"W7", L"Cy", L"3", L"f3"}, {L"W9", L"Dx", L"4", L"f4"},
                                       {L"W8", L"Ef", L"5", L"f5"}};
  struct Kind {
    const char* what;
    std::function<void(TZorOdudazEviv*)> save, load;
  } kinds[] = {
      {"CSV", [&](TZorOdudazEviv* g) { g->SaveToCSV(file); }, [&](TZorOdudazEviv* g) { g->LoadFromCSV(file); }},
      {"CSV, UTF-8", [&](TZorOdudazEviv* g) { g->SaveToCSV(file); },
       [&](TZorOdudazEviv* g) { g->LoadFromCSV(file, TEncoding::UTF8()); }},
      {"XML", [&](TZorOdudazEviv* g) { g->SaveToXML(file, L"list", L"row", nullptr, true); },
       [&](TZorOdudazEviv* g) { g->LoadFromXML(file); }},
      {"binary", [&](TZorOdudazEviv* g) { g->SaveToBinFile(file); },
       [&](TZorOdudazEviv* g) { g->LoadFromBinFile(file); }},
      {"grid text file", [&](TZorOdudazEviv* g) { g->SaveToFile(file); },
       [&](TZorOdudazEviv* g) { g->LoadFromFile(file); }},
  };
  enum TBefore { bStraight, bClearAll, bClear };
  for (const Kind& k : kinds) {
    {
      Stock source(loaded);
      k.save(source.grid);
    }
    // Clear and ClearAll first with the first kind.
    const std::vector<TBefore> befores =
        &k == kinds ? std::vector<TBefore>{bStraight, bClearAll, bClear} : std::vector<TBefore>{bStraight};
    for (const TGrouped& grouped : kGroupings)
      for (TBefore before : befores)
        for (bool editing : {false, true}) {
          SCOPED_TRACE(testing::Message() << k.what << ", " << Name(grouped)
                                          << (before == bClearAll ? ", ClearAll first"
                                              : before == bClear  ? ", Clear first"
                                                                  : "")
                                          << (editing ? ", an editor open" : ""));
          Stock s;
          s.Group(grouped);
          if (editing) {
            s.Click(grouped.col, s.RowOf(L"s3"));
            Type(L"77");
            ASSERT_TRUE(s.grid->EditMode);
          }
          ASSERT_TRUE(FromTimer([&] {
            if (before == bClearAll) {
              s.grid->ClearAll();
              s.grid->SetColCount(1);
              s.grid->SetRowCount(2);
            } else if (before == bClear) {
              s.grid->Clear();
            }
            k.load(s.grid);
          }));
          EXPECT_FALSE(s.grid->EditMode);
          EXPECT_EQ(editing ? std::vector<UnicodeString>{L"77"} : std::vector<UnicodeString>{}, s.seen);
          EXPECT_EQ("", s.Plain());
          EXPECT_EQ(WithHeading(loaded), s.Rows());
          s.grid->UnGroup();
          EXPECT_EQ(WithHeading(loaded), s.Rows()) << "ungrouped again";
          s.Group(grouped);
          s.grid->UnGroup();
          EXPECT_EQ(WithHeading(loaded), ById(s.Rows())) << "grouped and ungrouped";
        }
  }
}

// The program sorts the grouped grid (Sort, QSort, SortByColumn,
// QSortIndexed, the sort settings' string): the records are sorted within
// each group and every header and summary row stays over its own records,
// so UnGroup gives every record its own value. An editor open with typing
// on a record's quantity stays on its record; the sort goes by the value
// before the edit, and Esc leaves it.
TEST(GroupingProgramCalls, TheProgramsSortOfAGroupedGridSortsWithinTheGroups) {
  struct Sort {
    const char* what;
    std::function<void(Stock&)> sort;
    // Whether record a goes before record b within a group.
    std::function<bool(const TRecord&, const TRecord&)> before;
  } sorts[] = {
      {"Sort by quantity", [](Stock& s) { s.grid->Sort(s.Col(L"qty"), sdAscending); },
       [](const TRecord& a, const TRecord& b) { return std::stoi(a[2]) < std::stoi(b[2]); }},
      {"Sort by id, descending", [](Stock& s) { s.grid->Sort(s.Col(L"id"), sdDescending); },
       [](const TRecord& a, const TRecord& b) { return a[3] > b[3]; }},
      {"QSort",
       [](Stock& s) {
         s.grid->GetSortSettings()->Column = s.Col(L"qty");
         s.grid->GetSortSettings()->Direction = sdDescending;
         s.grid->QSort();
       },
       [](const TRecord& a, const TRecord& b) { return std::stoi(a[2]) > std::stoi(b[2]); }},
      {"SortByColumn", [](Stock& s) { s.grid->SortByColumn(s.Col(L"qty")); },
       [](const TRecord& a, const TRecord& b) { return std::stoi(a[2]) < std::stoi(b[2]); }},
      {"QSortIndexed",
       [](Stock& s) {
         s.grid->GetSortIndexes()->AddIndex(s.Col(L"qty"), false);
         s.grid->QSortIndexed();
       },
       [](const TRecord& a, const TRecord& b) { return std::stoi(a[2]) > std::stoi(b[2]); }},
      {"the sort settings' string",
       [](Stock& s) { s.grid->GetSortSettings()->LoadFromString(L"u" + IntToStr(s.Col(L"qty"))); },
       [](const TRecord& a, const TRecord& b) { return std::stoi(a[2]) < std::stoi(b[2]); }},
  };
  for (const Sort& k : sorts)
    for (const TGrouped& grouped : kGroupings)
      for (bool editing : {false, true}) {
        SCOPED_TRACE(testing::Message() << k.what << ", " << Name(grouped) << (editing ? ", an editor open" : ""));
        Stock s;
        s.Group(grouped);
        if (editing) {
          s.Click(s.Col(L"qty"), s.RowOf(L"s3"));
          Type(L"99");
          ASSERT_TRUE(s.grid->EditMode);
        }
        ASSERT_TRUE(FromTimer([&] { k.sort(s); }));
        if (editing) {
          ASSERT_TRUE(s.grid->EditMode) << "the sort ended the edit";
          EXPECT_EQ(s.RowOf(L"s3"), s.grid->GetRow());
          Key(VK_ESCAPE);
        }
        // Each header's records: those of its value, in the sort's order.
        const Integer idCol = s.Col(L"id");
        std::map<std::wstring, TRecord> byId;
        for (const TRecord& r : kStock) byId[r[3]] = r;
        for (Integer r = 1; r < s.grid->GetRowCount(); ++r) {
          if (!s.grid->IsNode(r)) continue;
          const std::wstring value = s.grid->GetCells(grouped.col, r);  // the header's text
          std::vector<TRecord> got, want;
          for (const TRecord& x : kStock)
            if (x[size_t(grouped.col)] == value) want.push_back(x);
          for (Integer i = r + 1; i < s.grid->GetRowCount() && !s.grid->IsNode(i) && !s.grid->IsSummary(i); ++i)
            got.push_back(byId[std::wstring(s.grid->GetCells(idCol, i))]);
          std::stable_sort(want.begin(), want.end(), k.before);
          EXPECT_EQ(want, got) << "the group of " << WideToUtf8(value);
        }
        s.grid->UnGroup();
        EXPECT_EQ("", s.Plain());
        EXPECT_EQ(WithHeading(kStock), ById(s.Rows()));
      }
}
