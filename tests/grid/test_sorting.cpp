// Sorting: the compare kinds on small columns, directions and blanks, ties
// and stability, indexed and group sorts, rows moving with their cells and
// states, and unsorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "common/PinnedSettings.h"
#include "RowsFixture.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

using Texts = std::vector<UnicodeString>;

// A grid of two columns with one fixed row; column 1 holds the values, column
// 0 the row's original position.
std::unique_ptr<TZorOdudazEviv> Column(const Texts& values) {
  auto g = RowsFixture::Grid(3, Integer(values.size()) + 1);
  for (size_t i = 0; i < values.size(); ++i) {
    g->SetCells(0, Integer(i) + 1, std::to_wstring(i));
    g->SetCells(1, Integer(i) + 1, values[i]);
  }
  return g;
}

Texts ColumnTexts(TZorOdudazEviv* g, Integer col) {
  Texts t;
  for (Integer r = g->GetFixedRows(); r < g->GetRowCount() - g->GetFixedFooters(); ++r) t.push_back(g->GetCells(col, r));
  return t;
}

// Sorts column 1 and expects the rows in the order the pair rules
// (CompareLine, which compares ascending) give, read by column 0's texts.
void ExpectSortByPairRules(TZorOdudazEviv* g, TSortDirection dir) {
  std::vector<Integer> rows;
  for (Integer r = 1; r < g->GetRowCount(); ++r) rows.push_back(r);
  std::stable_sort(rows.begin(), rows.end(), [&](Integer a, Integer b) {
    return dir == sdAscending ? g->CompareLine(1, a, b) < 0 : g->CompareLine(1, b, a) < 0;
  });
  Texts expected;
  for (Integer r : rows) expected.push_back(g->GetCells(0, r));
  g->Sort(1, dir);
  EXPECT_EQ(expected, ColumnTexts(g, 0));
}

struct SortCase {
  const char* name;
  TSortStyle style;  // ssAutomatic: AutoFormat on
  Texts values, sorted;
};

TEST(Sorting, EachKindOrdersASmallColumn) {
  PinnedFormatSettings en(EnglishSettings());
  const SortCase cases[] = {
      {"numbers, detected", ssAutomatic, {L"10", L"1.5", L"-2", L"3"}, {L"-2", L"1.5", L"3", L"10"}},
      {"thousands", ssNumeric, {L"1,000", L"999", L"1,000.5"}, {L"999", L"1,000", L"1,000.5"}},
      {"numbers: a text counts by its leading number", ssNumeric, {L"12 mA", L"7", L"-3", L"10"},
       {L"-3", L"7", L"10", L"12 mA"}},
      {"numbers: a text without one as 0", ssNumeric, {L"4", L"x", L"-3"}, {L"-3", L"x", L"4"}},
      {"dates, detected", ssAutomatic, {L"12/1/2020", L"1/15/2021", L"3/2/2019"}, {L"3/2/2019", L"12/1/2020", L"1/15/2021"}},
      {"times, detected", ssAutomatic, {L"10:30", L"9:05", L"23:59"}, {L"9:05", L"10:30", L"23:59"}},
      {"dates in the settings' form; a text that is none before every date", ssDate,
       {L"1/15/2021", L"2021-01-20", L"3/2/2019"}, {L"2021-01-20", L"3/2/2019", L"1/15/2021"}},
      {"dates with their times", ssDate, {L"1/15/2021 10:30", L"1/15/2021 9:05", L"12/1/2020"},
       {L"12/1/2020", L"1/15/2021 9:05", L"1/15/2021 10:30"}},
      {"short dates EU", ssShortDateEU, {L"03/01/21", L"01/04/20", L"02/03/20"}, {L"02/03/20", L"01/04/20", L"03/01/21"}},
      {"short dates US", ssShortDateUS, {L"03/01/21", L"02/03/20", L"01/04/20"}, {L"01/04/20", L"02/03/20", L"03/01/21"}},
      {"natural text", ssNatural, {L"file10", L"file2", L"File1"}, {L"File1", L"file2", L"file10"}},
      {"alphabetic is ordinal", ssAlphabetic, {L"b", L"B", L"a", L"A"}, {L"A", L"B", L"a", L"b"}},
      {"no case keeps equal keys in order", ssAlphaNoCase, {L"b", L"B", L"a", L"A"}, {L"a", L"A", L"b", L"B"}},
      {"locale, case-insensitive", ssAnsiAlphaNoCase, {L"b", L"A", L"c"}, {L"A", L"b", L"c"}},
      {"markup removed", ssHTML, {L"<b>b</b>", L"c", L"<i>a</i>"}, {L"<i>a</i>", L"<b>b</b>", L"c"}},
      {"financial", ssFinancial, {L"$ 20", L"$ 3.50", L"$ 100"}, {L"$ 3.50", L"$ 20", L"$ 100"}},
      {"alphanumeric: words", ssAlphaNumeric, {L"b", L"10", L"a"}, {L"10", L"a", L"b"}},
      {"alphanumeric: numbers", ssAlphaNumeric, {L"10", L"9", L"100"}, {L"9", L"10", L"100"}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = Column(c.values);
    g->GetSortSettings()->AutoFormat = c.style == ssAutomatic;
    g->GetSortSettings()->DefaultFormat = c.style;
    g->Sort(1, sdAscending);
    EXPECT_EQ(c.sorted, ColumnTexts(g.get(), 1));
    // Descending is the reverse where no two keys are equal.
    if (c.style != ssAlphaNoCase) {
      g->Sort(1, sdDescending);
      Texts reversed(c.sorted.rbegin(), c.sorted.rend());
      EXPECT_EQ(reversed, ColumnTexts(g.get(), 1));
    }
  }
}

TEST(Sorting, EventsDecideCustomRawAndFormat) {
  PinnedFormatSettings en(EnglishSettings());
  {
    SCOPED_TRACE("custom compare by length");
    auto g = Column({L"ccc", L"a", L"bb", L"d"});
    g->GetSortSettings()->AutoFormat = false;
    g->GetSortSettings()->DefaultFormat = ssCustom;
    g->OnCustomCompare = [](TObject*, const UnicodeString& a, const UnicodeString& b, Integer& res) {
      res = a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    };
    g->Sort(1, sdAscending);
    EXPECT_EQ((Texts{L"a", L"d", L"bb", L"ccc"}), ColumnTexts(g.get(), 1));
  }
  {
    SCOPED_TRACE("raw compare reads other cells of the rows compared");
    auto g = Column({L"x", L"y", L"z"});
    for (Integer r = 1; r <= 3; ++r) g->SetCells(2, r, std::to_wstring(10 - r));
    g->OnGetFormat = [](TObject*, Integer, TSortStyle& st, UnicodeString&, UnicodeString&) { st = ssRaw; };
    g->OnRawCompare = [&g](TObject*, Integer, Integer r1, Integer r2, Integer& res) {
      res = g->GetCells(2, r1).compare(g->GetCells(2, r2)) < 0 ? -1 : 1;
    };
    g->Sort(1, sdAscending);
    EXPECT_EQ((Texts{L"z", L"y", L"x"}), ColumnTexts(g.get(), 1));
  }
  {
    SCOPED_TRACE("prefix and suffix from the format event");
    auto g = Column({L"#20kg", L"#3kg", L"#100kg"});
    g->OnGetFormat = [](TObject*, Integer, TSortStyle& st, UnicodeString& pre, UnicodeString& suf) {
      st = ssNumeric;
      pre = L"#";
      suf = L"kg";
    };
    g->Sort(1, sdAscending);
    EXPECT_EQ((Texts{L"#3kg", L"#20kg", L"#100kg"}), ColumnTexts(g.get(), 1));
  }
}

TEST(Sorting, BlanksStayAtTheirEndInBothDirections) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Column({L"b", L"", L"c", L"a", L""});
  g->GetSortSettings()->IgnoreBlanks = true;
  g->GetSortSettings()->BlankPos = blLast;
  g->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"a", L"b", L"c", L"", L""}), ColumnTexts(g.get(), 1));
  g->Sort(1, sdDescending);
  EXPECT_EQ((Texts{L"c", L"b", L"a", L"", L""}), ColumnTexts(g.get(), 1));
  g->GetSortSettings()->BlankPos = blFirst;
  g->Sort(1, sdDescending);
  EXPECT_EQ((Texts{L"", L"", L"c", L"b", L"a"}), ColumnTexts(g.get(), 1));
}

TEST(Sorting, TiesFallToLaterColumnsOrKeepTheirOrder) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Column({L"1", L"2", L"1", L"2", L"1"});
  for (Integer r = 1; r <= 5; ++r) g->SetCells(2, r, std::wstring(1, wchar_t(L'f' - r)));  // e d c b a
  g->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"4", L"2", L"0", L"3", L"1"}), ColumnTexts(g.get(), 0)) << "Full: column 2 breaks ties";
  EXPECT_EQ((Texts{L"a", L"c", L"e", L"b", L"d"}), ColumnTexts(g.get(), 2));

  auto s = Column({L"1", L"2", L"1", L"2", L"1"});
  for (Integer r = 1; r <= 5; ++r) s->SetCells(2, r, std::wstring(1, wchar_t(L'f' - r)));
  s->GetSortSettings()->Full = false;
  s->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"0", L"2", L"4", L"1", L"3"}), ColumnTexts(s.get(), 0)) << "equal keys keep their order";
  s->Sort(1, sdDescending);
  EXPECT_EQ((Texts{L"1", L"3", L"0", L"2", L"4"}), ColumnTexts(s.get(), 0)) << "also descending";
  // An ignored column compares equal throughout.
  s->GetIgnoreColumns()->Add(1);
  s->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"1", L"3", L"0", L"2", L"4"}), ColumnTexts(s.get(), 0));
}

TEST(Sorting, RowsMoveWithCellsObjectsHeightsAndStates) {
  RowsFixture::TIdGrid t(6, 4);
  TZorOdudazEviv* g = t.g.get();
  // Column 2 decides: ids 100.. get descending keys.
  for (Integer r = 1; r < 6; ++r) g->SetCells(2, r, std::to_wstring(10 - r));
  g->SetRowHeights(2, 40);
  g->GetShowModified()->Enabled = true;
  g->SetRowModified(2, true);
  const Integer id2 = RowsFixture::IdOf(g->GetCells(0, 2));
  g->HideColumn(3);
  g->Sort(2, sdAscending);
  EXPECT_EQ((std::vector<Integer>{100, 105, 104, 103, 102, 101}), t.ShownIds());
  const Integer at = t.DisplayRowOf(id2);
  EXPECT_EQ(4, at);
  EXPECT_EQ(40, g->GetRowHeights(at));
  EXPECT_TRUE(g->GetRowModified(at));
  EXPECT_FALSE(g->GetRowModified(2));
  g->UnHideColumn(3);
  RowsFixture::CheckRows(g, {0, 1, -1, 3}, "after the sort");
}

// The current cell stays on its record through a sort; MoveRowOnSort asks
// for the row change to be reported (OnRowChanging) as well.
TEST(Sorting, CurrentRowFollowsItsData) {
  auto g = Column({L"c", L"a", L"b"});
  g->SetRow(1);
  Integer changes = 0;
  g->OnRowChanging = [&](TObject*, Integer from, Integer to, bool&) {
    ++changes;
    EXPECT_EQ(1, from);
    EXPECT_EQ(3, to);
  };
  g->GetNavigation()->MoveRowOnSort = true;
  g->Sort(1, sdAscending);
  EXPECT_EQ(3, g->GetRow());
  EXPECT_EQ(L"c", g->GetCells(1, g->GetRow()));
  EXPECT_EQ(1, changes);
  g->GetNavigation()->MoveRowOnSort = false;
  g->Sort(1, sdDescending);
  EXPECT_EQ(1, g->GetRow());
  EXPECT_EQ(L"c", g->GetCells(1, g->GetRow())) << "the current cell stays on its record";
  EXPECT_EQ(1, changes) << "no row change reported";
}

TEST(Sorting, IndexedSortUsesEachColumnsDirection) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Column({L"1", L"2", L"1", L"2"});
  const Texts second = {L"a", L"b", L"c", L"d"};
  for (Integer r = 1; r <= 4; ++r) g->SetCells(2, r, second[size_t(r - 1)]);
  g->GetSortIndexes()->Clear();
  EXPECT_THROW(g->QSortIndexed(), EZevIrorError);
  EXPECT_EQ((Texts{L"0", L"1", L"2", L"3"}), ColumnTexts(g.get(), 0)) << "nothing changed";
  g->GetSortIndexes()->AddIndex(1, false);
  g->GetSortIndexes()->AddIndex(2, true);
  g->QSortIndexed();
  EXPECT_EQ((Texts{L"b", L"d", L"a", L"c"}), ColumnTexts(g.get(), 2));
  EXPECT_EQ(2, g->GetSortIndexes()->GetCount()) << "the index list stays";
  EXPECT_EQ(-1, g->CompareLineIndexed(0, 1, 3)) << "row 1 (2, b) before row 3 (1, a): the first entry descends";
  EXPECT_EQ(-1, g->CompareLineIndexed(0, 1, 2)) << "row 1 (2, b) before row 2 (2, d) by the second entry";
}

TEST(Sorting, UnsortRestoresTheOrderBeforeTheSorts) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Column({L"5", L"3", L"9", L"1", L"7"});
  g->SetRowHeights(3, 33);
  const Texts original = ColumnTexts(g.get(), 1);
  g->Sort(1, sdAscending);
  g->Sort(0, sdDescending);
  g->Sort(1, sdDescending);
  EXPECT_EQ((Texts{L"9", L"7", L"5", L"3", L"1"}), ColumnTexts(g.get(), 1));
  EXPECT_EQ(3, g->UnSortedRowIndex(1)) << "the row holding 9 came from row 3";
  g->QUnSort();
  EXPECT_EQ(original, ColumnTexts(g.get(), 1));
  EXPECT_EQ(33, g->GetRowHeights(3));
  EXPECT_EQ(-1, g->GetSortSettings()->Column);
  // Rows added since the last sort start a new history: nothing moves.
  g->Sort(1, sdAscending);
  g->SetRowCount(g->GetRowCount() + 1);
  g->QUnSort();
  EXPECT_EQ((Texts{L"1", L"3", L"5", L"7", L"9", L""}), ColumnTexts(g.get(), 1));
}

TEST(Sorting, UnsortAfterASortOfOneColumnMovesThatColumnOnly) {
  // Column 0 holds each row's position, column 2 its own tag: neither moved
  // with the sort, so neither may move back.
  auto g = Column({L"5", L"3", L"9", L"1", L"7"});
  for (Integer r = 1; r <= 5; ++r) g->SetCells(2, r, L"t" + IntToStr(r));
  g->GetSortSettings()->SingleColumn = true;
  const Texts col0 = ColumnTexts(g.get(), 0), col1 = ColumnTexts(g.get(), 1), col2 = ColumnTexts(g.get(), 2);
  g->Sort(1, sdAscending);
  ASSERT_EQ((Texts{L"1", L"3", L"5", L"7", L"9"}), ColumnTexts(g.get(), 1));
  ASSERT_EQ(col2, ColumnTexts(g.get(), 2));
  g->QUnSort();
  EXPECT_EQ(col1, ColumnTexts(g.get(), 1));
  EXPECT_EQ(col0, ColumnTexts(g.get(), 0));
  EXPECT_EQ(col2, ColumnTexts(g.get(), 2));
}

// A sort settings text may name any column. One past the grid's columns sorts
// by the cells kept there; the largest number sorts by empty cells and keeps
// the order, where it used to wrap round to a negative size and raise out of
// the sort.
TEST(Sorting, AColumnFarPastTheGridSortsByWhatIsKeptThere) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Column({L"b", L"a", L"c"});
  const Texts kept = {L"2", L"3", L"1"};
  for (Integer r = 1; r <= 3; ++r) g->SetCells(40, r, kept[size_t(r - 1)]);
  g->GetSortSettings()->LoadFromString(L"u40");
  EXPECT_EQ((Texts{L"c", L"b", L"a"}), ColumnTexts(g.get(), 1));
  for (const wchar_t* text : {L"d2147483647", L"i;u2147483647;d40", L"i;d2147483647"}) {
    SCOPED_TRACE(WideToUtf8(text));
    auto h = Column({L"b", L"a", L"c"});
    EXPECT_NO_THROW(h->GetSortSettings()->LoadFromString(text));
    EXPECT_EQ((Texts{L"b", L"a", L"c"}), ColumnTexts(h.get(), 1));
  }
}

TEST(Sorting, NothingToSortChangesNothing) {
  auto g = Column({L"b", L"a"});
  g->GetSortSettings()->Column = -1;
  g->QSort();
  EXPECT_EQ((Texts{L"b", L"a"}), ColumnTexts(g.get(), 1));
  auto one = RowsFixture::Grid(2, 1);
  one->SetFixedRows(0);
  one->SortByColumn(1);
  EXPECT_EQ(-1, one->GetSortSettings()->Column);
  g->QSortGroup();
  EXPECT_EQ((Texts{L"b", L"a"}), ColumnTexts(g.get(), 1)) << "no nodes: no group sort";
}

TEST(Sorting, FixedRowsFootersAndColumnZeroKeepTheirPlace) {
  auto g = Column({L"c", L"b", L"a", L"FOOT"});
  g->SetFixedFooters(1);
  g->SetFixedCols(1);
  g->GetSortSettings()->NormalCellsOnly = true;
  g->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"a", L"b", L"c"}), ColumnTexts(g.get(), 1));
  EXPECT_EQ(L"FOOT", g->GetCells(1, 4));
  EXPECT_EQ((Texts{L"0", L"1", L"2"}), ColumnTexts(g.get(), 0));
}

// A sort orders the rows shown among the places they hold: a hidden row
// keeps its real row, whoever hid it, and stands there when shown again.
TEST(Sorting, HiddenRowsKeepTheirPlaces) {
  for (const bool filter : {false, true}) {
    SCOPED_TRACE(filter ? "hidden by a filter" : "hidden by the program");
    auto g = Column({L"50", L"30", L"10", L"40", L"20"});
    if (filter) {
      TFilterData* f = g->GetFilter()->Add();
      f->Column = 1;
      f->Condition = L">15 & <45";
      g->SetFilterActive(true);
    } else {
      g->HideRow(1);  // 50
      g->HideRow(3);  // 10
    }
    g->Sort(1, sdAscending);
    Texts shown;
    for (Integer r = 1; r < g->GetRowCount(); ++r) shown.push_back(g->GetCells(1, g->RealRowIndex(r)));
    EXPECT_EQ((Texts{L"20", L"30", L"40"}), shown) << "the rows shown, sorted";
    if (filter)
      g->SetFilterActive(false);
    else
      g->UnHideRowsAll();
    EXPECT_EQ((Texts{L"50", L"20", L"10", L"30", L"40"}), ColumnTexts(g.get(), 1)) << "hidden rows where they stood";
  }
}

TEST(Sorting, GroupSortKeepsChildrenUnderTheirNodes) {
  PinnedFormatSettings en(EnglishSettings());
  // Two nodes of three children each.
  auto g = Column({L"N1", L"3", L"1", L"2", L"N2", L"9", L"7", L"8"});
  g->AddNode(1, 4);
  g->AddNode(5, 4);
  g->GetSortSettings()->Column = 1;
  g->GetSortSettings()->Direction = sdAscending;
  g->QSortGroup();
  EXPECT_EQ((Texts{L"N1", L"1", L"2", L"3", L"N2", L"7", L"8", L"9"}), ColumnTexts(g.get(), 1));
  g->ContractNode(5);
  g->GetSortSettings()->Direction = sdDescending;
  g->QSortGroup();
  EXPECT_EQ((Texts{L"N1", L"3", L"2", L"1", L"N2"}), ColumnTexts(g.get(), 1)) << "a contracted node is left alone";
  g->ExpandNode(5);
  EXPECT_EQ((Texts{L"N1", L"3", L"2", L"1", L"N2", L"7", L"8", L"9"}), ColumnTexts(g.get(), 1));
}

TEST(Sorting, GroupingSortsTheGroupColumnFirst) {
  auto g = Column({L"x", L"y", L"x", L"y"});
  for (Integer r = 1; r <= 4; ++r) g->SetCells(2, r, std::to_wstring(r));
  g->Group(1);
  // Two groups, each a node row followed by its rows.
  ASSERT_EQ(2, g->GetNumNodes());
  std::vector<UnicodeString> underX, underY;
  for (Integer r = 1; r < g->GetRowCount(); ++r) {
    if (g->IsNode(r)) continue;
    const UnicodeString parent = g->GetCells(1, g->GetParentRow(r));
    (parent.find(L'x') != UnicodeString::npos ? underX : underY).push_back(g->GetCells(1, r));
  }
  EXPECT_EQ(2u, underX.size());
  EXPECT_EQ(2u, underY.size());
}

TEST(Sorting, CompareAndColumnTypeAnswerDirectly) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Column({L"1.5", L"10", L"abc", L"", L"x"});
  EXPECT_EQ(-1, g->Compare(1, 1, 2, sdAscending)) << "1.5 before 10 as numbers";
  EXPECT_EQ(1, g->Compare(1, 2, 1, sdAscending));
  EXPECT_EQ(-1, g->Compare(1, 3, 5, sdAscending)) << "words compare as text";
  EXPECT_EQ(1, g->Compare(1, 1, 4, sdAscending)) << "an empty cell counts as 0";
  g->GetSortSettings()->AutoFormat = false;
  g->GetSortSettings()->DefaultFormat = ssNumeric;
  EXPECT_EQ(0, g->Compare(1, 3, 5, sdAscending)) << "two non-numbers are equal";
  EXPECT_EQ(ctAlpha, g->ColumnType(1)) << "1.5 and 10 differ in type";
  EXPECT_EQ(ctNumeric, Column({L"1", L"2"})->ColumnType(1));
  EXPECT_EQ(ctFloat, Column({L"1.5", L"2.25"})->ColumnType(1));
}

TEST(Sorting, DatesNeedTheSeparatorBetweenNumbers) {
  PinnedFormatSettings de(GermanSettings());
  auto g = Column({L"1.5.2020", L"2.3.2020", L"12.1.2019"});
  g->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"12.1.2019", L"2.3.2020", L"1.5.2020"}), ColumnTexts(g.get(), 1));
  // The separator at position 2 between letters: text, compared ordinally.
  auto t = Column({L"b.c", L"a.d", L"c.a"});
  t->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"a.d", L"b.c", L"c.a"}), ColumnTexts(t.get(), 1));
  EXPECT_EQ(1, t->Compare(1, 2, 1, sdAscending)) << "b.c after a.d";
}

}  // namespace

namespace {

TEST(Sorting, PlainAndGeneralNumbersReadAlike) {
  PinnedFormatSettings en(EnglishSettings());
  // Plain texts, an exponent, 17 digits and a negative zero in one column.
  auto g = Column({L"100.5", L"1e2", L"99.5", L"-0", L"0.10000000000000001", L"0", L"0.1"});
  g->Sort(1, sdAscending);
  EXPECT_EQ((Texts{L"-0", L"0", L"0.10000000000000001", L"0.1", L"99.5", L"1e2", L"100.5"}), ColumnTexts(g.get(), 1));
  PinnedFormatSettings de(GermanSettings());
  auto d = Column({L"1.000,5", L"999,25", L"-3", L"1.000"});
  d->Sort(1, sdDescending);
  EXPECT_EQ((Texts{L"1.000,5", L"1.000", L"999,25", L"-3"}), ColumnTexts(d.get(), 1));
}

// A column of plain numbers sorts straight from its cells, apart from the
// general way; it must give the order the pair rules give (the grid's
// CompareLine, which goes through them): with ties broken by the next
// column or kept, in both directions, many rows (the radix sort's buckets)
// with values that differ only in their lowest bits, and columns the
// straight way must leave to the general one (a check box, a last cell that
// is no plain number, a covered cell of a merged block, a display event).
TEST(Sorting, PlainNumberColumnsSortAsThePairRulesOrderThem) {
  PinnedFormatSettings en(EnglishSettings());
  std::mt19937 rnd(7);
  auto many = [&](size_t n) {
    Texts v;
    const UnicodeString closeBy[] = {L"1", L"1.0000000000000002", L"1.0000000000000004", L"0.99999999999999989"};
    for (size_t i = 0; i < n; ++i) {
      switch (rnd() % 4) {
        case 0: v.push_back(closeBy[rnd() % 4]); break;
        case 1: v.push_back(std::to_wstring(int(rnd() % 50)) + L"." + std::to_wstring(rnd() % 10)); break;
        case 2: v.push_back(L"-" + std::to_wstring(rnd() % 1000000)); break;
        default: v.push_back(std::to_wstring(rnd() % 100000000) + L".25"); break;
      }
    }
    return v;
  };
  using Setup = std::function<void(TZorOdudazEviv*)>;
  const Setup none = [](TZorOdudazEviv*) {};
  const struct Case {
    const char* name;
    Texts values;
    Setup setup;
  } cases[] = {
      {"ties", {L"3", L"1.5", L"3", L"-0", L"0", L"1.50", L"3.0"}, none},
      {"many rows", many(3000), none},
      // The largest double written out, the least denormal and the same
      // negative, beside 0 and -0; then a number beyond the largest double.
      {"a double's extremes",
       {L"1" + UnicodeString(308, L'0'), L"17976931348623157" + UnicodeString(292, L'0'), L"0",
        L"0." + UnicodeString(323, L'0') + L"5", L"-17976931348623157" + UnicodeString(292, L'0'),
        L"-0." + UnicodeString(323, L'0') + L"5", L"-0", L"1"},
       none},
      {"beyond the largest double", {L"9" + UnicodeString(400, L'9'), L"1", L"-" + UnicodeString(400, L'9'), L"0"},
       none},
      {"a check box among them", {L"3", L"1", L"2", L"0", L"1"},
       [](TZorOdudazEviv* g) { g->AddCheckBox(1, 3, cbChecked); }},
      {"the last cell no plain number", {L"3", L"1", L"2", L"1e1", L"1"}, none},
      {"a merged block over two of them", {L"3", L"1", L"2", L"0", L"1"},
       [](TZorOdudazEviv* g) { g->MergeCells(1, 2, 1, 2); }},
      {"a display event", {L"3", L"1", L"2", L"0", L"1"},
       [](TZorOdudazEviv* g) {
         g->OnGetDisplText = [](TObject*, Integer c, Integer r, UnicodeString& v) {
           if (c == 1 && r == 2) v = L"9";
         };
         g->GetSortSettings()->SortOnVirtualCells = true;
       }},
  };
  for (const Case& c : cases)
    for (const bool full : {true, false})
      for (const TSortDirection dir : {sdAscending, sdDescending}) {
        SCOPED_TRACE(std::string(c.name) + (full ? ", full" : "") + (dir == sdAscending ? ", ascending" : ", descending"));
        auto g = Column(c.values);
        for (Integer r = 1; r < g->GetRowCount(); ++r) g->SetCells(2, r, std::to_wstring(rnd() % 5));
        c.setup(g.get());
        g->GetSortSettings()->Full = full;
        g->GetSortSettings()->Direction = dir;
        ExpectSortByPairRules(g.get(), dir);
      }
}

// A column of a few texts over thousands of rows, as a column a grid is
// grouped by holds: texts alike in their first dozen characters, alike but
// for case, and empty; the next column's few values decide ties or not,
// each direction, with and without case. The order is the one the pair
// rules give.
TEST(Sorting, AFewTextsOverManyRowsSortAsThePairRulesOrderThem) {
  PinnedFormatSettings en(EnglishSettings());
  std::mt19937 rnd(5);
  const UnicodeString few[] = {L"Unit", L"unit", L"UNIT", L"Temperature sensor 2", L"Temperature sensor 10",
                               L"Temperature sensor 1", L"", L"b", L"a", L"Unit "};
  for (const bool noCase : {false, true})
    for (const bool full : {true, false})
      for (const TSortDirection dir : {sdAscending, sdDescending}) {
        SCOPED_TRACE(std::string(noCase ? "without case" : "with case") + (full ? ", full" : "") +
                     (dir == sdAscending ? ", ascending" : ", descending"));
        Texts values;
        for (int i = 0; i < 3000; ++i) values.push_back(few[rnd() % std::size(few)]);
        auto g = Column(values);
        for (Integer r = 1; r < g->GetRowCount(); ++r) g->SetCells(2, r, L"k" + std::to_wstring(rnd() % 4));
        g->GetSortSettings()->Full = full;
        g->GetSortSettings()->Direction = dir;
        g->GetSortSettings()->IgnoreCase = noCase;
        ExpectSortByPairRules(g.get(), dir);
      }
}

// Sorts one after another on a grid of thousands of rows (the rows move by
// groups of places, in lists a sort keeps for the next one): by numbers and
// by texts both ways, an unsort, a sort of a few rows and a whole sort after
// it. Each row keeps its cells and its height, and each order is the one
// the pair rules give.
TEST(Sorting, SortsOneAfterAnotherOnALargeGridKeepEachRowWhole) {
  PinnedFormatSettings en(EnglishSettings());
  constexpr Integer kRows = 5000;
  std::mt19937 rnd(11);
  Texts numbers, texts;
  for (Integer i = 0; i < kRows; ++i) {
    numbers.push_back(rnd() % 8 == 0 ? L"-0" : std::to_wstring(int(rnd() % 3000) - 1000) + L"." + std::to_wstring(rnd() % 10));
    texts.push_back(L"t" + std::to_wstring(rnd() % 700));
  }
  auto g = Column(numbers);
  for (Integer r = 1; r <= kRows; ++r) {
    g->SetCells(2, r, texts[size_t(r - 1)]);
    if (r % 7 == 0) g->SetRowHeights(r, 20 + r % 13);
  }
  const Integer plain = g->GetRowHeights(1);
  auto heightOf = [&](Integer id) { return (id + 1) % 7 == 0 ? 20 + (id + 1) % 13 : plain; };
  auto ids = [&] {
    std::vector<Integer> v;
    for (Integer r = 1; r <= kRows; ++r) v.push_back(std::stoi(g->GetCells(0, r)));
    return v;
  };
  // The rows Left .. Right in the order the pair rules give.
  auto expected = [&](Integer col, TSortDirection dir, Integer left, Integer right) {
    std::vector<Integer> rows;
    for (Integer r = 1; r <= kRows; ++r) rows.push_back(r);
    g->GetSortSettings()->Direction = dir;
    std::stable_sort(rows.begin() + (left - 1), rows.begin() + right, [&](Integer a, Integer b) {
      return dir == sdAscending ? g->CompareLine(col, a, b) < 0 : g->CompareLine(col, b, a) < 0;
    });
    std::vector<Integer> v;
    for (Integer r : rows) v.push_back(std::stoi(g->GetCells(0, r)));
    return v;
  };
  std::vector<Integer> original(static_cast<size_t>(kRows));
  std::iota(original.begin(), original.end(), 0);
  const struct Step {
    const char* name;
    Integer col;
    TSortDirection dir;
    Integer left, right;  // 0: the whole grid; -1: an unsort
  } steps[] = {
      {"numbers ascending", 1, sdAscending, 0, 0},  {"texts descending", 2, sdDescending, 0, 0},
      {"unsort", 0, sdAscending, -1, -1},          {"numbers descending", 1, sdDescending, 0, 0},
      {"a few rows by text", 2, sdAscending, 40, 90}, {"numbers ascending again", 1, sdAscending, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    std::vector<Integer> want;
    if (s.left < 0) {
      want = original;
      g->QUnSort();
    } else if (s.left == 0) {
      want = expected(s.col, s.dir, 1, kRows);
      g->Sort(s.col, s.dir);
    } else {
      want = expected(s.col, s.dir, s.left, s.right);
      g->QuickSort(s.col, s.left, s.right);
    }
    ASSERT_EQ(want, ids());
    for (Integer r = 1; r <= kRows; ++r) {
      const Integer id = want[size_t(r - 1)];
      ASSERT_EQ(numbers[size_t(id)], g->GetCells(1, r)) << "row " << r;
      ASSERT_EQ(texts[size_t(id)], g->GetCells(2, r)) << "row " << r;
      ASSERT_EQ(heightOf(id), g->GetRowHeights(r)) << "row " << r;
    }
  }
}

TEST(Sorting, AnInconsistentCompareLosesNoRow) {
  auto g = RowsFixture::Grid(3, 201);
  for (Integer r = 1; r <= 200; ++r) g->SetCells(1, r, std::to_wstring(r));
  g->GetSortSettings()->AutoFormat = false;
  g->GetSortSettings()->DefaultFormat = ssCustom;
  unsigned seed = 7;
  g->OnCustomCompare = [&seed](TObject*, const UnicodeString&, const UnicodeString&, Integer& res) {
    seed = seed * 1103515245u + 12345u;
    res = Integer((seed >> 16) % 3) - 1;
  };
  g->Sort(1, sdAscending);
  Texts t = ColumnTexts(g.get(), 1);
  std::sort(t.begin(), t.end(), [](const UnicodeString& a, const UnicodeString& b) { return std::stoi(a) < std::stoi(b); });
  for (Integer r = 1; r <= 200; ++r) EXPECT_EQ(std::to_wstring(r), t[size_t(r - 1)]);
}

}  // namespace
