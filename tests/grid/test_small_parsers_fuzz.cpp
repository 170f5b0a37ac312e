// The grid's own small readers of stored text under mutated input: the
// column-state string, the sort settings' text form and the integer list's
// comma text. Each applies what it reads or refuses it with the library's
// exception; nothing crashes or hangs, and a refused column state changes
// nothing.
#include <algorithm>
#include <memory>

#include "common/Fuzz.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid_test_util.h"

namespace {

// A grid of Cols columns and 6 rows whose cells name their column and row.
std::unique_ptr<TZorOdudazEviv> NamedGrid(Integer Cols) {
  auto g = std::make_unique<TZorOdudazEviv>(nullptr);
  g->SetColCount(Cols);
  g->SetRowCount(6);
  for (Integer r = 0; r < 6; ++r)
    for (Integer c = 0; c < Cols; ++c) g->SetCells(c, r, IntToStr(c) + L":" + IntToStr((r * 7) % 6));
  return g;
}

// Every cell's text, sorted: what a reordering keeps.
std::vector<UnicodeString> AllCells(TZorOdudazEviv& g) {
  std::vector<UnicodeString> cells;
  for (Integer r = 0; r < g.GetRowCount(); ++r)
    for (Integer c = 0; c < g.GetColCount(); ++c) cells.push_back(g.GetCells(c, r));
  std::sort(cells.begin(), cells.end());
  return cells;
}

}  // namespace

TEST(SmallParsersFuzz, ColumnStatesApplyOrChangeNothing) {
  const std::vector<std::string> seeds = {"4#64,20,0,30#3,0,2,1#1,0,1,1", "3#10,20,30#-1#1,1,1", "2#5,5##0,1",
                                          "1#1#0#1", "5#9,9,9,9,9#4,3,2,1,0#1,1,1,1,1"};
  Fuzz::Options o;
  o.Seed = 43;
  o.Rounds = 150000;
  o.MaxSize = 512;
  o.Tokens = {"#", ",", "-1", "0", "1", "64", "2147483647", "\"", " ", std::string(1, '\0'), "##"};
  auto g = NamedGrid(4);
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString before = g->ColumnStatesToString();
    try {
      g->StringToColumnStates(Fuzz::Widen(bytes));
    } catch (const EListError&) {
      ASSERT_EQ(before, g->ColumnStatesToString()) << bytes;
      return;
    } catch (const EConvertError&) {
      ASSERT_EQ(before, g->ColumnStatesToString()) << bytes;
      return;
    }
    // What was applied is written and read back unchanged.
    const UnicodeString applied = g->ColumnStatesToString();
    g->StringToColumnStates(applied);
    ASSERT_EQ(applied, g->ColumnStatesToString()) << bytes;
    // A grid grown wide only slows the loop down: start again from a small one.
    if (g->GetColCount() > 64) g = NamedGrid(4);
  });
}

TEST(SmallParsersFuzz, SortSettingsAndIntegerLists) {
  const std::vector<std::string> seeds = {"u2", "d0", "i;u2;d0;u1", "x5", "i;", "u-1", "1,2,3", "7,,9"};
  Fuzz::Options o;
  o.Seed = 44;
  o.Rounds = 150000;
  o.MaxSize = 256;
  o.Tokens = {"u", "d", "i;", ";", ",", "-", "2147483647", "99", "0", std::string(1, '\0')};
  auto g = NamedGrid(4);
  const std::vector<UnicodeString> cells = AllCells(*g);
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString text = Fuzz::Widen(bytes);
    try {
      g->GetSortSettings()->LoadFromString(text);
    } catch (const Exception&) {
      // a clean refusal
    }
    // A sort by a column that is not there moves nothing out of the grid.
    ASSERT_EQ(cells, AllCells(*g)) << bytes;
    TIntList l;
    try {
      l.SetStrValue(text);
    } catch (const EConvertError&) {
      return;
    }
    TIntList back;
    back.SetStrValue(l.GetStrValue());
    ASSERT_EQ(l.Items(), back.Items()) << bytes;
  });
}
