// Filtering: conditions joined by their operations, levels taken back one by
// one, narrowing down as the user types, filter files, the filter list and
// the drop-down and filter-edit commits.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "RowsFixture.h"
#include "common/PinnedSettings.h"
#include "common/TestUtil.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "grid/view/FilterControls.h"
#include "render/ZezOdorFilter.h"
#include "grid_test_util.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

namespace {

using Texts = std::vector<UnicodeString>;

// Rows 1..n: column 1 the name, column 2 a number; column 0 the row's id.
std::unique_ptr<TZorOdudazEviv> People() {
  // Rows 1 to 7 are Anna 31, anton 25, Bert 40, Berta 19, an empty name 50, Carl 31 and a|b 7. The
  // id lists expected in the tests are worked out from these values by hand, so a changed name or
  // age moves the results of tests far from here. The two spellings of the A-names, the empty cell
  // and the bar are each there for a case of their own.
  const Texts names = {L"Anna", L"anton", L"Bert", L"Berta", L"", L"Carl", L"a|b"};
  const Texts ages = {L"31", L"25", L"40", L"19", L"50", L"31", L"7"};
  auto g = RowsFixture::Grid(3, Integer(names.size()) + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    g->SetCells(0, Integer(i) + 1, std::to_wstring(i + 1));
    g->SetCells(1, Integer(i) + 1, names[i]);
    g->SetCells(2, Integer(i) + 1, ages[i]);
  }
  return g;
}

// The ids of the shown rows under the header row.
std::vector<Integer> Shown(TZorOdudazEviv* g) {
  // Walks the displayed rows, not the stored ones, so a row that a filter or a contracted node
  // hides drops out of the result. The ids are read from column 0, which a test must therefore
  // leave filled on each record.
  std::vector<Integer> ids;
  for (Integer r = 1; r < g->GetRowCount(); ++r) ids.push_back(RowsFixture::IdOf(g->GetGridCell(0, r)));
  return ids;
}

// One filter item in short form. Left at the defaults, an item reads its condition as an
// expression with wildcards and minds case, so B* finds Bert but not a name starting with b.
struct Item {
  Integer col;
  UnicodeString condition;
  TFilterOperation op;
  TFilterMethod method = fmExpression;
  bool caseSensitive = true;
};

TFilterData* AddItem(TZorOdudazEviv* g, const Item& it) {
  TFilterData* f = g->GetFilter()->Add();
  // The item's column is a 16-bit number, hence the cast. The caller keeps the returned pointer
  // only as long as the item stays in the list, because clearing the list ends it.
  f->Column = SmallInt(it.col);
  f->Condition = it.condition;
  f->Operation = it.op;
  f->Method = it.method;
  f->CaseSensitive = it.caseSensitive;
  return f;
}

TEST(Filtering, ItemsJoinStrictlyInOrder) {
  PinnedFormatSettings en(EnglishSettings());
  // Each expectation follows from the rows of People. For xor, >30 holds for rows 1, 3, 5 and 6
  // and <45 for rows 1, 2, 3, 4, 6 and 7, so the rows with exactly one of the two are 2, 4, 5 and
  // 7. In the short case no name fits Z*, and the later >0, which would pass each row, is not
  // allowed to bring any back.
  struct Case {
    const char* name;
    std::vector<Item> items;
    std::vector<Integer> shown;
  } cases[] = {
      {"no items pass every row", {}, {1, 2, 3, 4, 5, 6, 7}},
      {"one condition", {{1, L"B*", foNONE}}, {3, 4}},
      {"case-insensitive", {{1, L"a*", foNONE, fmExpression, false}}, {1, 2, 7}},
      {"and", {{1, L"B*", foNONE}, {2, L">30", foAND}}, {3}},
      {"or", {{1, L"C*", foNONE}, {2, L"<20", foOR}}, {4, 6, 7}},
      {"xor", {{2, L">30", foNONE}, {2, L"<45", foXOR}}, {2, 4, 5, 7}},
      {"a failing short item ends it all", {{1, L"Z*", foSHORT}, {2, L">0", foOR}}, {}},
      {"none discards what came before", {{1, L"Z*", foNONE}, {2, L"31", foNONE}}, {1, 6}},
      {"literal: two quotes are the empty cell", {{1, L"\"\"", foNONE, fmLiteral}}, {5}},
      {"literal: exact text", {{1, L"a|b", foNONE, fmLiteral}}, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grid for each case keeps the items and levels of one case out of the next.
    auto g = People();
    for (const Item& it : c.items) AddItem(g.get(), it);
    g->SetFilterActive(true);
    EXPECT_EQ(c.shown, Shown(g.get()));
    g->SetFilterActive(false);
    EXPECT_EQ((std::vector<Integer>{1, 2, 3, 4, 5, 6, 7}), Shown(g.get())) << "switched off";
  }
}

TEST(Filtering, PrefixSuffixDisabledItemsAndTheCustomEvent) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = People();
  // Only row 3 carries the sign and the unit. It has to pass >30 as 40 once both are taken off,
  // while the bare 31, 50 and 31 of rows 1, 5 and 6 must still pass without them.
  g->SetCells(2, 3, L"€40kg");
  TFilterData* f = AddItem(g.get(), {2, L">30", foNONE});
  f->Prefix = L"€";
  f->Suffix = L"kg";
  TFilterData* off = AddItem(g.get(), {1, L"nobody", foAND});
  // If this item took part, its foAND with a name nobody has would empty the result.
  off->Enabled = false;
  // The handler leaves the answer as it receives it, so the expected rows show that accept comes
  // in holding what the items decided.
  g->OnCustomFilter = [](TObject*, Integer, bool& accept) { accept = accept; };
  g->SetFilterActive(true);
  EXPECT_EQ((std::vector<Integer>{1, 3, 5, 6}), Shown(g.get()));
  g->SetFilterActive(false);
  g->GetFilter()->Clear();
  // With no items left, the event alone drops the two rows of age 31, rows 1 and 6.
  g->OnCustomFilter = [&g](TObject*, Integer row, bool& accept) { accept = g->GetCells(2, row) != L"31"; };
  g->SetFilterActive(true);
  EXPECT_EQ((std::vector<Integer>{2, 3, 4, 5, 7}), Shown(g.get())) << "an empty list leaves it to the event";
}

TEST(Filtering, AConditionKeptBetweenTestsReadsItsOperandsInTheFormatsInForce) {
  // Rows tested one by one, with the formats changed between the tests: each
  // answer is the one of the condition read afresh.
  const Texts cells = {L"20", L"1,500", L"1.500", L"2.500,5", L"03.02.2020", L"3/2/2020", L"12/31/2019"};
  // The same characters mean different values in the two languages: >1.500 asks for more than one
  // and a half where the point is the decimal separator, and for more than fifteen hundred where
  // it groups thousands. The cell 20 passes the first reading and fails the second, so a condition
  // kept from the wrong language shows up.
  const UnicodeString conditions[] = {L">1.500", L"<2,000", L">=02.03.2020", L"<1/1/2020&>9"};
  PinnedFormatSettings pinned(EnglishSettings());
  for (const UnicodeString& condition : conditions) {
    auto g = RowsFixture::Grid(2, Integer(cells.size()) + 1);
    for (size_t i = 0; i < cells.size(); ++i) g->SetCells(1, Integer(i) + 1, cells[i]);
    AddItem(g.get(), {1, condition, foNONE});
    // The third round returns to English, so that an operand kept from the German round is caught
    // as well as one kept from the first.
    for (const TFormatSettings& fs : {EnglishSettings(), GermanSettings(), EnglishSettings()}) {
      FormatSettings = fs;
      // The filter is not switched on here. MatchFilter is asked about each row directly, so no
      // row is hidden and row i + 1 stays the row of cell i.
      for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(ZezOdor::MatchStrEx(condition, cells[i], true), g->MatchFilter(Integer(i) + 1))
            << WideToUtf8(condition) << " on " << WideToUtf8(cells[i]) << ", decimal separator "
            << char(fs.DecimalSeparator);
    }
  }
}

// A filter item keeps its condition parsed between runs. Each thing the parse
// was made with changes alone between two runs, and the second run answers
// as the condition read afresh.
TEST(Filtering, AConditionKeptBetweenRunsIsReadAgainWhenWhatItWasReadWithChanges) {
  using Change = std::function<void(TFilterData&, TFormatSettings&)>;
  // A case names the ids shown before and after its change, and the two lists differ so that a
  // stale parse fails. For the decimal separator, 1,50 is shown at first and drops out once the
  // comma is the decimal separator, because 1.50 is not larger than 1.5. For the date format,
  // 2/3/2020 turns from 3 February into 2 March, so 4 April stays and 20 February goes.
  const struct {
    const char* name;
    Texts cells;
    UnicodeString condition;
    Change change;
    std::vector<Integer> before, after;
  } cases[] = {
      {"the decimal separator alone",
       {L"2", L"1,50", L"1,2"},
       L">1,5",
       [](TFilterData&, TFormatSettings& fs) { fs.DecimalSeparator = L','; },
       {1, 2},
       {1}},
      {"the thousand separator alone",
       {L"999", L"1500", L"2,000"},
       L">1,000",
       [](TFilterData&, TFormatSettings& fs) { fs.ThousandSeparator = L','; },
       {1, 2, 3},
       {2, 3}},
      {"the short date format",
       {L"2/20/2020", L"4/4/2020", L"20/2/2020"},
       L">2/3/2020",
       [](TFilterData&, TFormatSettings& fs) { fs.ShortDateFormat = L"d/M/yyyy"; },
       {1, 2, 3},
       {2}},
      {"the date separator",
       {L"10.1.2020", L"3.1.2019"},
       L">2.3.2020",
       [](TFilterData&, TFormatSettings& fs) { fs.DateSeparator = L'.'; },
       {2},
       {1}},
      {"the time separator",
       {L"2/3/2020 9.00", L"2/3/2020 10.45"},
       L">\"2/3/2020 10.30\"",
       [](TFilterData&, TFormatSettings& fs) { fs.TimeSeparator = L'.'; },
       {1, 2},
       {2}},
      {"the item's case",
       {L"abc", L"Abc", L"xyz"},
       L"a*",
       [](TFilterData& f, TFormatSettings&) { f.CaseSensitive = false; },
       {1},
       {1, 2}},
      {"the item's accents",
       {L"\u00e9lan", L"elan", L"Elan"},
       L"\u00e9*",
       [](TFilterData& f, TFormatSettings&) { f.RemoveAccented = true; },
       {1},
       {1, 2}},
      {"the condition",
       {L"abc", L"Abc", L"xyz"},
       L"a*",
       [](TFilterData& f, TFormatSettings&) { f.Condition = L"x*"; },
       {1},
       {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A thousand separator apart from the decimal separators of both
    // languages, so that each changes alone.
    TFormatSettings fs = EnglishSettings();
    fs.ThousandSeparator = L'\'';
    PinnedFormatSettings pinned(fs);
    auto g = RowsFixture::Grid(2, Integer(c.cells.size()) + 1);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      g->SetCells(0, Integer(i) + 1, std::to_wstring(i + 1));
      g->SetCells(1, Integer(i) + 1, c.cells[i]);
    }
    // The same item must live through both runs, since it is the item that keeps the parsed
    // condition. Adding a new one for the second run would test nothing.
    TFilterData* f = AddItem(g.get(), {1, c.condition, foNONE});
    g->SetFilterActive(true);
    EXPECT_EQ(c.before, Shown(g.get()));
    g->SetFilterActive(false);
    // The change gets the global settings themselves, not the local copy fs, because the filter
    // reads the global ones. The pin above has to be in place before this write.
    c.change(*f, FormatSettings);
    g->SetFilterActive(true);
    EXPECT_EQ(c.after, Shown(g.get()));
  }
}

TEST(Filtering, LevelsStackAndComeBackOneByOne) {
  auto g = People();
  AddItem(g.get(), {1, L"*a*", foNONE, fmExpression, false});
  g->SetFilterActive(true);
  EXPECT_EQ((std::vector<Integer>{1, 2, 4, 6, 7}), Shown(g.get()));
  // Age 3* fits rows 1 and 6, which are both among the five rows the first level left.
  AddItem(g.get(), {2, L"3*", foNONE});
  g->ApplyFilter();
  EXPECT_EQ((std::vector<Integer>{1, 6}), Shown(g.get()));
  EXPECT_EQ(2, g->GetFilterLevel());
  g->RemoveLastFilter();
  EXPECT_EQ((std::vector<Integer>{1, 2, 4, 6, 7}), Shown(g.get()));
  EXPECT_EQ(1, g->GetFilter()->GetCount()) << "one item goes with its level";
  g->RemoveAllFilters();
  EXPECT_EQ((std::vector<Integer>{1, 2, 3, 4, 5, 6, 7}), Shown(g.get()));
  EXPECT_EQ(0, g->GetFilterLevel());
  EXPECT_FALSE(g->GetFilterActive()) << "nothing is filtered any more";
  // Node and summary rows are never tested.
  g->AddNode(3, 3);
  g->GetFilter()->Clear();
  AddItem(g.get(), {1, L"A*", foNONE});
  g->SetFilterActive(true);
  // Bert does not fit A*, yet row 3 stays because it is now the node's row. Rows 4 and 5, inside
  // its span of three, are ordinary rows and are filtered out.
  EXPECT_EQ((std::vector<Integer>{1, 3}), Shown(g.get()));
}

TEST(Filtering, NarrowingDownStacksALevelPerCharacter) {
  auto g = People();
  // Without a column given, a text is looked for in the whole row, ids and ages included. Letters
  // meet only the names in this grid, but digits can match in more than one column.
  g->NarrowDown(L"a");
  EXPECT_EQ((std::vector<Integer>{1, 2, 4, 6, 7}), Shown(g.get()));
  g->NarrowDown(L"an");
  g->NarrowDown(L"ann");
  EXPECT_EQ((std::vector<Integer>{1}), Shown(g.get()));
  EXPECT_EQ(3, g->GetFilterLevel());
  g->NarrowDown(L"an");
  EXPECT_EQ((std::vector<Integer>{1, 2}), Shown(g.get())) << "one character back: one level back";
  g->NarrowDown(L"b");
  EXPECT_EQ((std::vector<Integer>{3, 4, 7}), Shown(g.get())) << "another start starts over";
  EXPECT_EQ(1, g->GetFilterLevel());
  g->NarrowDown(L"");
  EXPECT_EQ((std::vector<Integer>{1, 2, 3, 4, 5, 6, 7}), Shown(g.get()));
  // At the start of any cell of the row, case-insensitively.
  g->NarrowDownFromStart = true;
  g->NarrowDown(L"3");
  // Row 3 is here for its id, rows 1 and 6 for their age 31.
  EXPECT_EQ((std::vector<Integer>{1, 3, 6}), Shown(g.get()));
  g->NarrowDown(L"");
  // In one column, with a blank: typed or pasted, the same filter.
  g->NarrowDownFromStart = false;
  g->SetCells(1, 6, L"Carl Otto");
  // The text is pasted in one step here and typed in three steps below, and both must end at row
  // 6. The middle step ends in a blank, which must not be lost when the next letter comes.
  g->NarrowDown(L"l O", 1);
  EXPECT_EQ((std::vector<Integer>{6}), Shown(g.get()));
  g->NarrowDown(L"");
  g->NarrowDown(L"l", 1);
  g->NarrowDown(L"l ", 1);
  g->NarrowDown(L"l O", 1);
  EXPECT_EQ((std::vector<Integer>{6}), Shown(g.get()));
}

// A search box as the user meets it: typing, mistyping into an empty result,
// deleting, pasting, jumping. After every step the rows shown are those a
// narrowing with the box's text alone shows, for a column and for the whole
// row, from the start of a cell or anywhere in it.
TEST(Filtering, NarrowingDownShowsTheRowsOfTheBoxsTextAfterEveryStep) {
  // The names share beginnings (abc, abd), hold the same letters further in (xab, b ab) or with a
  // blank between them (Ab d, la bd), and include an empty cell. That way a narrowing from the
  // start, one anywhere in the cell and one with a blank each give different rows.
  const Texts names = {L"abc", L"abd", L"xyz", L"xab", L"Ab d", L"", L"a|b", L"b ab", L"la bd"};
  // The second column matches some texts where the first does not, such as ab beside xyz, so that
  // narrowing one column and narrowing the whole row can be told apart.
  const Texts others = {L"z", L"cab", L"ab", L"", L"q", L"abz", L"x", L"d", L"k"};
  auto grid = [&] {
    auto g = RowsFixture::Grid(3, Integer(names.size()) + 1);
    for (size_t i = 0; i < names.size(); ++i) {
      g->SetCells(0, Integer(i) + 1, std::to_wstring(i + 1));
      g->SetCells(1, Integer(i) + 1, names[i]);
      g->SetCells(2, Integer(i) + 1, others[i]);
    }
    return g;
  };
  const struct {
    const char* name;
    Texts steps;
  } sequences[] = {
      {"typing on", {L"a", L"ab", L"abc"}},
      {"into an empty result and out of it", {L"a", L"ab", L"abz", L"abzz", L"abz", L"ab", L"a"}},
      {"typing on after an empty result", {L"ab", L"abq", L"abqd", L"abq", L"abqd", L"ab"}},
      {"several Backspaces in a row", {L"a", L"ab", L"abd", L"ab", L"a", L""}},
      {"a paste, then Backspaces", {L"abd", L"ab", L"a", L""}},
      {"a paste over a narrowing", {L"x", L"abd", L"ab"}},
      {"a jump to a shorter text", {L"a", L"ab", L"abc", L"a", L"ab"}},
      {"a mistyped letter replaced", {L"a", L"ab", L"abx", L"ab", L"abd"}},
      {"the emptied box, then typing again", {L"a", L"ab", L"", L"b", L"", L""}},
      {"a blank", {L"b", L"b ", L"b a", L"b ", L"b", L"b d"}},
      {"characters of the condition language", {L"a", L"a|", L"a|b", L"a|", L"a", L"(", L"", L"!", L"!a"}},
      // A double quote changes which blanks of the quoted condition are
      // inside quotes: "a \"b" asks for "a b", which "a \"" does not hold.
      {"a double quote", {L"a", L"a ", L"a \"", L"a \"b", L"a \"", L"a"}},
      {"the same text again", {L"ab", L"ab", L"a", L"a"}},
  };
  // The reference narrows with each text from an emptied box.
  auto g = grid(), fresh = grid();
  // Column 1 narrows by the name alone and -1 by the whole row.
  for (const Integer col : {1, -1})
    for (const bool fromStart : {false, true})
      for (const auto& sequence : sequences) {
        // The box is emptied before the way of reading changes, so that each sequence starts with
        // nothing narrowed although g is kept for all of them. Anything a sequence failed to take
        // back would show in a later one.
        g->NarrowDown(L"");
        g->NarrowDownFromStart = fresh->NarrowDownFromStart = fromStart;
        UnicodeString typed;
        for (const UnicodeString& text : sequence.steps) {
          typed += L" '" + text + L"'";
          g->NarrowDown(text, col);
          // Emptying first makes the reference forget the text before, so its rows depend on this
          // text alone, while g has come here through all the steps of the sequence.
          fresh->NarrowDown(L"");
          fresh->NarrowDown(text, col);
          EXPECT_EQ(Shown(fresh.get()), Shown(g.get()))
              << sequence.name << ": column " << col << (fromStart ? ", from the start" : ", anywhere")
              << ", after" << WideToUtf8(typed);
        }
      }
}

// Typing on stays one level per character and taking one off takes a level
// back; a text that left no row to test made no level, so taking its last
// character off takes nothing back.
TEST(Filtering, NarrowingDownKeepsOneLevelPerCharacterTyped) {
  auto g = People();
  // After anx no row is left, so anxx adds no level and the count stays at 3. Going from ann to
  // anto is no typing on: the narrowing goes back to the level of an and adds a single level for
  // the new text, which gives 3 and not 4.
  const struct {
    UnicodeString text;
    Integer levels;
    std::vector<Integer> shown;
  } steps[] = {
      {L"a", 1, {1, 2, 4, 6, 7}}, {L"an", 2, {1, 2}},   {L"anx", 3, {}},
      {L"anxx", 3, {}},           {L"anx", 3, {}},       {L"an", 2, {1, 2}},
      {L"ann", 3, {1}},           {L"anto", 3, {2}},     {L"ant", 3, {2}},
      {L"an", 2, {1, 2}},         {L"a", 1, {1, 2, 4, 6, 7}},
  };
  for (const auto& step : steps) {
    g->NarrowDown(step.text, 1);
    EXPECT_EQ(step.levels, g->GetFilterLevel()) << WideToUtf8(step.text);
    EXPECT_EQ(step.shown, Shown(g.get())) << WideToUtf8(step.text);
  }
  // A level made by the program in between: taking a character off takes
  // back none of its levels blindly, the narrowing starts afresh.
  g->NarrowDown(L"an", 1);
  // Of the two rows left by an, Anna and anton, only Anna is 31. The program's level now lies on
  // top of the narrowing's two.
  AddItem(g.get(), {2, L"31", foNONE});
  g->ApplyFilter();
  ASSERT_EQ((std::vector<Integer>{1}), Shown(g.get()));
  g->NarrowDown(L"a", 1);
  EXPECT_EQ((std::vector<Integer>{1, 2, 4, 6, 7}), Shown(g.get()));
  // A count of one means the program's level has gone together with the narrowing's own.
  EXPECT_EQ(1, g->GetFilterLevel());
  // Grouping and ungrouping between two keys gives back the rows with their
  // texts and levels: typing on stacks one level more.
  g->NarrowDown(L"");
  g->NarrowDown(L"a", 1);
  g->NarrowDown(L"an", 1);
  g->GetSortSettings()->AutoSortForGrouping = false;
  g->Group(2);
  g->UnGroup();
  g->NarrowDown(L"ann", 1);
  EXPECT_EQ((std::vector<Integer>{1}), Shown(g.get()));
  EXPECT_EQ(3, g->GetFilterLevel()) << "grouped and ungrouped between two keys";
  // A text read another way is another narrowing: from the start of the
  // name, then anywhere in it.
  g->NarrowDown(L"");
  g->NarrowDownFromStart = true;
  g->NarrowDown(L"a", 1);
  ASSERT_EQ((std::vector<Integer>{1, 2, 7}), Shown(g.get()));
  g->NarrowDownFromStart = false;
  // The text ar continues a, but Carl is not among the names that start with a. Stacked on the
  // rows shown, this narrowing would find nothing, so it has to go back to all rows first.
  g->NarrowDown(L"ar", 1);
  EXPECT_EQ((std::vector<Integer>{6}), Shown(g.get()));
}

// A search box over records that change between two keys: an editable grid
// on a shown form with an undo history, records 1-8 with an id in column 0,
// a name in column 1 and a colour in column 2. Whatever changed, after each
// key the rows shown are the rows whose text now holds the box's text,
// among the rows that contracted nodes and the program's hiding keep out of
// view; node and group header rows are never filtered.
struct SearchBox {
  GridTest::MouseDriver shown{3, 9};
  // Taken from the form's driver, so shown must stay declared before it: members are set up in the
  // order of their declaration.
  TZorOdudazEviv* g = shown.grid;
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  Integer col;
  UnicodeString text;
  std::set<Integer> hiddenByProgram;  // ids
  // The span counts the node's own row, so 3 stands for the node and two records under it. Nodes
  // made by grouping are not entered here, which is why the sequence with closed groups presses
  // its next key only after ungrouping.
  std::map<Integer, Integer> nodes;   // the id of a node's row: its span
  std::set<Integer> contracted;       // ids of contracted nodes' rows
  std::set<Integer> summaries;        // ids of summary rows
  Integer nextId = 9;

  explicit SearchBox(Integer Col) : col(Col) {
    const Texts names = {L"abc", L"abd", L"xyz", L"qab", L"bbb", L"Abe", L"zzz", L"cab"};
    const Texts colours = {L"red", L"blue", L"red", L"blue", L"red", L"green", L"red", L"blue"};
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    // Without editing switched on, Type could not open an editor on a name.
    g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
    g->SetUndoRedo(undo.get());
    for (size_t i = 0; i < names.size(); ++i) Record(Integer(i) + 1, Integer(i) + 1, names[i], colours[i]);
  }
  // Members are destroyed in reverse order, so the undo history goes before the form with the
  // grid. Detaching it here keeps the grid from holding a pointer to a history that no longer
  // exists.
  ~SearchBox() { g->SetUndoRedo(nullptr); }
  void Record(Integer real, Integer id, const UnicodeString& name, const UnicodeString& colour) {
    g->SetCells(0, real, std::to_wstring(id));
    g->SetCells(1, real, name);
    g->SetCells(2, real, colour);
  }
  // Finds the record afresh on each call, because sorting, inserting, grouping and loading move it
  // between real rows. It searches hidden rows too. The failure it adds does not stop the test, so
  // a caller goes on with -1.
  Integer Real(Integer id) {
    for (Integer k = 0; k < g->GetAllRowCount(); ++k)
      if (RowsFixture::IdOf(g->GetGridCellsEx(0, k)) == id) return k;
    ADD_FAILURE() << "no record " << id;
    return -1;
  }
  // Real rows count the hidden ones and displayed rows do not. With record 3 hidden, record 4
  // keeps real row 4 and is displayed in row 3. The record has to be in view for the answer to be
  // of use.
  Integer Displayed(Integer id) { return g->RemapRow(Real(id)); }
  // Typed over the record's name and taken with Enter.
  void Type(Integer id, const std::wstring& name) {
    // The editor opens on the focused cell and the keys go to the window with the focus, so both
    // are set before the first character.
    g->FocusCell(1, Displayed(id));
    g->SetFocus();
    EditingTest::Type(name);
    EditingTest::Key(VK_RETURN);
  }
  // Remembers the text before narrowing, since Expected and Holds compare against it. The pumped
  // repaint lets the grid draw its rows between two keys, as it would for a user.
  void Key(const UnicodeString& t) {
    text = t;
    g->NarrowDown(t, col);
    g->Invalidate();
    GridTest::Pump();
  }
  // The test's own idea of a match, worked out from the stored texts without asking the filter.
  // Case does not count. One column is compared trimmed, while the search over the whole row
  // leaves out the ignored columns.
  bool Holds(Integer real) {
    const UnicodeString want = AnsiUpperCase(text);
    if (col >= 0) return AnsiUpperCase(Trim(g->GetGridCellsEx(col, real))).find(want) != UnicodeString::npos;
    for (Integer c = 0; c < g->TotalColCount(); ++c)
      if (!g->IsIgnoredColumn(c) && AnsiUpperCase(g->GetGridCellsEx(c, real)).find(want) != UnicodeString::npos)
        return true;
    return false;
  }
  // A row by its id, a group header row by its text.
  std::string Name(Integer real) {
    // Group header rows have no id, so they are named by their text in brackets. The two name
    // columns are joined because a header's text may stand in either.
    const Integer id = RowsFixture::IdOf(g->GetGridCellsEx(0, real));
    return id >= 0 ? std::to_string(id) : "[" + WideToUtf8(g->GetGridCellsEx(1, real) + g->GetGridCellsEx(2, real)) + "]";
  }
  // Goes through all stored rows, hidden ones too, and lists those that should be in view, so that
  // rows wrongly hidden are noticed as well as rows wrongly shown. The order is that of the real
  // rows, which is also checked. The heading row and the fixed footers are left out.
  std::vector<std::string> Expected() {
    std::vector<std::string> rows;
    for (Integer k = 1; k < g->GetAllRowCount() - g->GetFixedFooters(); ++k) {
      const Integer id = RowsFixture::IdOf(g->GetGridCellsEx(0, k));
      // Here kept means kept out of view by something other than the box. For a contracted node
      // the rows strictly below its own are meant: a node in real row 2 with span 3 covers rows 3
      // and 4 and stays visible itself.
      bool kept = hiddenByProgram.count(id) > 0;
      for (const auto& [node, span] : nodes)
        if (contracted.count(node) && k > Real(node) && k < Real(node) + span) kept = true;
      if (kept) continue;
      // A group header counts as one in either setting, while a node or summary row is spared only
      // as long as FilterNormalCellsOnly is on. With it off, such a row must hold the text like
      // any other.
      const bool header = id < 0 || ((nodes.count(id) || summaries.count(id)) && g->FilterNormalCellsOnly);
      if (text.empty() || header || Holds(k)) rows.push_back(Name(k));
    }
    return rows;
  }
  // Turns displayed rows into real ones, so that both lists name rows in the same way.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (Integer r = 1; r < g->GetRowCount() - g->GetFixedFooters(); ++r) rows.push_back(Name(g->RemapRowInv(r)));
    return rows;
  }
};

TEST(Filtering, NarrowingDownShowsTheBoxsRowsWhenRowsChangeBetweenKeys) {
  using Change = std::function<void(SearchBox&)>;
  struct Step {
    UnicodeString text;
    Change change;  // a change instead of a key
    // Both constructors are implicit so that a sequence can be written as a plain mix of texts and
    // changes. A bare lambda has to be wrapped in Change, because C++ does not chain the two
    // conversions by itself.
    Step(const wchar_t* t) : text(t) {}
    Step(Change c) : change(std::move(c)) {}
  };
  const Change addNode = [](SearchBox& b) {  // record 2 over records 3 and 4
    // A change acts on the grid and then notes in the SearchBox what it did. Expected relies on
    // those notes for nodes, contracted blocks and rows hidden by the program, so a new change of
    // that kind has to update them too.
    b.g->AddNode(b.Real(2), 3);
    b.nodes[2] = 3;
  };
  const Change addSecondNode = [](SearchBox& b) {  // record 6 over records 7 and 8
    b.g->AddNode(b.Real(6), 3);
    b.nodes[6] = 3;
  };
  auto contract = [](Integer id) {
    // The id is captured and not a row number, because the record may stand elsewhere by the time
    // the step runs.
    return Change([id](SearchBox& b) {
      b.g->ContractNode(b.Real(id));
      b.contracted.insert(id);
    });
  };
  auto expand = [](Integer id) {
    return Change([id](SearchBox& b) {
      b.g->ExpandNode(b.Real(id));
      b.contracted.erase(id);
    });
  };
  auto hide = [](Integer id) {
    return Change([id](SearchBox& b) {
      b.g->HideRow(b.Real(id));
      b.hiddenByProgram.insert(id);
    });
  };
  // Forgets the program's hiding only. Whether the row comes into view after the next key still
  // depends on its text.
  auto show = [](Integer id) {
    return Change([id](SearchBox& b) {
      b.g->UnHideRow(b.Real(id));
      b.hiddenByProgram.erase(id);
    });
  };
  auto hideEx = [](Integer id) {
    return Change([id](SearchBox& b) {
      b.g->HideRowsEx(b.Real(id), b.Real(id));
      b.hiddenByProgram.insert(id);
    });
  };
  const Change contractAll = [](SearchBox& b) {
    b.g->ContractAll();
    for (const auto& [id, span] : b.nodes) b.contracted.insert(id);
  };
  const Change expandAll = [](SearchBox& b) {
    b.g->ExpandAll();
    b.contracted.clear();
  };
  auto moved = [](std::function<void(TZorOdudazEviv*)> move) {  // names and colours change places
    return Change([move](SearchBox& b) { move(b.g); });
  };
  const Change headerDragged = [](SearchBox& b) {
    b.g->SetOptions(b.g->GetOptions() + TGridOptions{goColMoving});
    b.g->GetDragDropSettings()->ShowCells = false;
    b.shown.Press(2, 0);
    b.shown.MoveTo(1, 0, MK_LBUTTON);
    b.shown.Release(1, 0);
    // Makes sure the drag took effect: record 1 now has its colour in column 1. Otherwise the
    // sequence would pass without a moved column.
    ASSERT_EQ(L"red", b.g->GetCells(1, b.Real(1)));
  };
  auto ignored = [](std::vector<Integer> cols) {
    return Change([cols](SearchBox& b) {
      // The list given replaces the one before, and an empty list makes every column count again.
      b.g->GetIgnoreColumns()->Clear();
      for (Integer c : cols) b.g->GetIgnoreColumns()->Add(c);
    });
  };
  auto normalCellsOnly = [](bool on) { return Change([on](SearchBox& b) { b.g->FilterNormalCellsOnly = on; }); };
  auto summary = [](Integer id) {
    return Change([id](SearchBox& b) {
      b.g->AddSummary(b.Real(id));
      b.summaries.insert(id);
    });
  };
  auto removeNode = [](Integer id) {
    return Change([id](SearchBox& b) {
      b.g->RemoveNode(b.Real(id));
      b.nodes.erase(id);
      b.contracted.erase(id);
    });
  };
  auto type = [](Integer id, const wchar_t* name) { return Change([=](SearchBox& b) { b.Type(id, name); }); };
  const Change undo = [](SearchBox& b) { b.undo->Undo(); };
  const Change redo = [](SearchBox& b) { b.undo->Redo(); };
  // The add function makes the row and returns its real row, which is then filled as record xab,
  // red. That name holds ab but not abx, so the new record must appear after some keys and be
  // absent after others.
  auto added = [](std::function<Integer(SearchBox&)> add) {
    return Change([add](SearchBox& b) {
      const Integer real = add(b);
      b.Record(real, b.nextId, L"xab", L"red");
      ++b.nextId;
    });
  };
  const Change loaded = [](SearchBox& b) {
    const UnicodeString file = TestUtil::TempDir() + L"\\narrowing-load.csv";
    // The file's ids start at 21 so that its records cannot be taken for the eight they replace.
    // Expected reads the texts from the grid, so it needs no list of the loaded names.
    TestUtil::WriteFile(file, "id,name,colour\r\n21,zab,red\r\n22,aaa,blue\r\n23,q,red\r\n24,ab,green\r\n");
    b.g->LoadFromCSV(file);
  };
  // The program takes the narrowing's level back and applies a filter of
  // its own that hides as many rows (the blue records 2, 4 and 8, where "a"
  // hid 3, 5 and 7).
  const Change ownFilter = [](SearchBox& b) {
    // The count of hidden rows is three before and after, so a narrowing that only compared counts
    // would take the program's level for its own.
    b.g->RemoveLastFilter();
    AddItem(b.g, {2, L"!blue", foNONE});
    b.g->ApplyFilter();
  };
  // Each sequence starts in a new SearchBox with all eight records shown. Nothing is compared
  // after a change alone; the rows are checked once the next key has been handled.
  const struct {
    const char* name;
    std::vector<Step> steps;
  } sequences[] = {
      {"a name set in code on a shown row", {L"a", Change([](SearchBox& b) { b.g->SetCells(1, b.Real(1), L"qqq"); }), L"ab", L"a"}},
      {"a name set in code on a hidden row", {L"a", Change([](SearchBox& b) { b.g->SetCells(1, b.Real(7), L"abz"); }), L"ab", L"abz", L""}},
      {"a name typed into the editor", {L"a", type(2, L"zz"), L"ab", L"a", L""}},
      {"a typed name undone and redone", {L"a", type(1, L"zz"), L"ab", undo, L"abc", redo, L"ab", L"a"}},
      {"a row added by the row count", {L"a", added([](SearchBox& b) { b.g->SetRowCount(b.g->GetRowCount() + 1); return b.g->RemapRowInv(b.g->GetRowCount() - 1); }), L"ab", L"a", L""}},
      {"a row added", {L"a", added([](SearchBox& b) { b.g->AddRow(); return b.g->RemapRowInv(b.g->GetRowCount() - 1); }), L"ab", L"a"}},
      {"a row inserted", {L"ab", added([](SearchBox& b) { b.g->InsertRows(1, 1); return b.g->RemapRowInv(1); }), L"abx", L"ab", L"a"}},
      {"a row removed", {L"a", Change([](SearchBox& b) { b.g->RemoveRows(b.Displayed(2), 1); }), L"ab", L"a", L""}},
      {"a file loaded", {L"a", loaded, L"ab", L"a"}},
      {"a shown row hidden by the program, then shown", {L"a", hide(1), L"ab", L"a", L"", L"b", show(1), L"ab", L""}},
      {"a row the narrowing hid hidden by the program", {L"a", hide(5), L"", L"b", L""}},
      {"a row the narrowing hid hidden by HideRowsEx", {L"a", hideEx(5), L"", L"b", L""}},
      {"a row the program hid, all contracted and expanded", {addNode, hide(7), L"a", contractAll, L"ab", expandAll, L"a", L""}},
      {"a row the program hid in a block, the node contracted and expanded", {addNode, hide(3), L"b", contract(2), expand(2), L"bb", L"b", L""}},
      {"a row the program hid in a closed block, all expanded", {addNode, L"a", contract(2), hide(4), expandAll, L"ab", L""}},
      {"a node contracted", {addNode, L"a", contract(2), L"ab", L"a", L""}},
      {"a node expanded", {addNode, contract(2), L"a", expand(2), L"ab", L""}},
      {"one node contracted, another expanded", {addNode, addSecondNode, contract(6), L"a", contract(2), expand(6), L"ab", L"a", L""}},
      {"grouped, then ungrouped", {L"a", Change([](SearchBox& b) { b.g->Group(2); }), L"ab", L"a", Change([](SearchBox& b) { b.g->UnGroup(); }), L"ab", L""}},
      {"sorted", {L"a", Change([](SearchBox& b) { b.g->GetSortSettings()->Column = 1; b.g->GetSortSettings()->Direction = sdDescending; b.g->QSort(); }), L"ab", L"a", L""}},
      {"a filter level of the program's in place of the narrowing's", {L"a", ownFilter, L"ab", L"a", L""}},
      {"a name set in code while the box shows no row", {L"zzzz", Change([](SearchBox& b) { b.g->SetCells(1, b.Real(1), L"abq"); }), L"zzzzz", L"zzz", L"a", L""}},
      {"a column moved", {L"r", moved([](TZorOdudazEviv* g) { g->MoveColumn(1, 2); }), L"re", L"r", L""}},
      {"a column moved by the platform grid", {L"r", moved([](TZorOdudazEviv* g) { g->TCustomGrid::MoveColumn(1, 2); }), L"re", L"r", L""}},
      {"a column dragged by its header", {L"c", headerDragged, L"ca", L"c", L""}},
      {"the column order reset", {moved([](TZorOdudazEviv* g) { g->SetColumnOrder(); g->MoveColumn(1, 2); }), L"r", moved([](TZorOdudazEviv* g) { g->ResetColumnOrder(); }), L"re", L"r", L""}},
      {"columns swapped", {L"r", moved([](TZorOdudazEviv* g) { g->SwapColumns(1, 2); }), L"re", L"r", L""}},
      {"ignored columns changed", {ignored({2}), L"re", ignored({}), L"red", L"re", L""}},
      {"nodes filtered, then not", {addNode, normalCellsOnly(false), L"x", normalCellsOnly(true), L"xy", L"x", L""}},
      {"a summary row filtered, then not", {summary(5), normalCellsOnly(false), L"x", normalCellsOnly(true), L"xy", L"x", L""}},
      {"a shown row hidden by HideRowsEx, a hidden name set in code, then Backspaces",
       {L"a", hideEx(1), Change([](SearchBox& b) { b.g->SetCells(1, b.Real(7), L"ab"); }), L"abz", L"ab", L"a", L""}},
      {"a one-column sort of another column",
       {Change([](SearchBox& b) { b.g->SetCells(1, b.Real(3), L"dd"); }), L"d",
        Change([](SearchBox& b) { b.g->GetSortSettings()->SingleColumn = true; b.g->GetSortSettings()->Column = 2; b.g->QSort(); }),
        L"dd", L"d", L""}},
      {"a node removed", {addNode, L"x", removeNode(2), L"xy", L"x", L""}},
      {"a node contracted over rows the narrowing hid", {addSecondNode, L"b", L"bb", contract(6), L"b", L""}},
      {"grouped with closed groups, then ungrouped",
       {L"a", L"ab", Change([](SearchBox& b) { b.g->GetCellNode()->ExpandOne = true; b.g->Group(2); }), Change([](SearchBox& b) { b.g->UnGroup(); }), L"a", L""}},
      {"a calculated footer", 
       {Change([](SearchBox& b) {
          b.g->SetRowCount(b.g->GetRowCount() + 1);  // the footer's row
          b.g->GetFloatingFooter()->SetVisible(true);
          // The sum stands in the id column and would read as a record's id. Expected and Shown
          // both stop before the fixed footers for this reason.
          b.g->GetFloatingFooter()->SetColumnCalc(0, acSUM);
        }),
        L"a", L"ab", L"abc", L"ab", L""}},
  };
  for (const Integer col : {1, -1})
    for (const auto& sequence : sequences) {
      SearchBox b(col);
      std::string done;
      // True at the start, so the first key of a sequence is checked for its rows but not for its
      // level.
      bool changed = true;
      for (const Step& step : sequence.steps) {
        if (step.change) {
          step.change(b);
          done += " (change)";
          changed = true;
          continue;
        }
        const UnicodeString before = b.text;
        // Both are taken before the key. The row count includes the heading, so rows > 1 means at
        // least one row was left to test. With none left a further character makes no level, and
        // the check below is skipped.
        const Integer levels = b.g->GetFilterLevel(), rows = b.g->GetRowCount();
        b.Key(step.text);
        done += " '" + WideToUtf8(step.text) + "'";
        EXPECT_EQ(b.Expected(), b.Shown()) << sequence.name << ", column " << col << ", after" << done;
        // With nothing changed, a character typed on is one level more over the rows shown.
        if (!changed && !before.empty() && step.text.size() == before.size() + 1 && step.text.compare(0, before.size(), before) == 0 && rows > 1)
          EXPECT_EQ(levels + 1, b.g->GetFilterLevel()) << sequence.name << ", column " << col << ", after" << done;
        changed = false;
      }
    }
}

TEST(Filtering, AnEmptyNarrowDownKeepsRowsHiddenByNodes) {
  auto g = People();
  g->AddNode(2, 3);  // rows 3 and 4 under it
  g->ContractNode(2);
  ASSERT_EQ(2, g->NumHiddenRows());
  g->NarrowDown(L"");
  // Emptying a box that narrowed nothing must not bring back rows it never hid.
  EXPECT_EQ(2, g->NumHiddenRows());
  g->ExpandNode(2);
  EXPECT_EQ((std::vector<Integer>{1, 2, 3, 4, 5, 6, 7}), Shown(g.get()));
  // Row 3 returns with its own text and in its old place.
  EXPECT_EQ(L"Bert", g->GetCells(1, 3));
}

// Narrowing down over whole rows reads every stored text of the row, also
// with columns hidden: it used to read as many columns from the left as are
// shown, so text in the last columns was not found.
TEST(Filtering, NarrowingDownReadsTheWholeRowWithColumnsHidden) {
  auto g = People();  // id, name, age
  g->HideColumn(0);
  g->NarrowDown(L"40");
  EXPECT_EQ((std::vector<Integer>{3}), Shown(g.get())) << "the age of Bert, in the last column";
  g->NarrowDown(L"");
  // No age contains a 6, so only the id can match.
  g->NarrowDown(L"6");
  EXPECT_EQ((std::vector<Integer>{6}), Shown(g.get())) << "the id of Carl, in the hidden column";
}

TEST(Filtering, AFilterSavedAndLoadedBack) {
  const UnicodeString dir = TestUtil::TempDir();
  auto g = People();
  // The values differ from what a new item holds, so that a field left out of the file is noticed.
  // The letter outside ASCII and the second item's condition of two quotes must come back
  // character by character.
  TFilterData* a = AddItem(g.get(), {1, L"*ä*", foNONE, fmExpression, false});
  a->Prefix = L"<";
  a->Suffix = L">";
  a->FriendlyName = L"Umlaut";
  a->RemoveAccented = true;
  TFilterData* b = AddItem(g.get(), {2, L"\"\"", foXOR, fmLiteral});
  b->Enabled = false;
  g->SaveFilter(dir + L"\\f.ini");
  auto h = People();
  // Loading has to replace this item: a count of three below would mean the file was appended.
  AddItem(h.get(), {0, L"old", foNONE});
  h->LoadFilter(dir + L"\\f.ini");
  ASSERT_EQ(2, h->GetFilter()->GetCount());
  for (Integer i = 0; i < 2; ++i) {
    const TFilterData& x = *g->GetFilter()->GetItems(i);
    const TFilterData& y = *h->GetFilter()->GetItems(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(x.Column, y.Column);
    EXPECT_EQ(x.Condition, y.Condition);
    EXPECT_EQ(x.Operation, y.Operation);
    EXPECT_EQ(x.Method, y.Method);
    EXPECT_EQ(x.CaseSensitive, y.CaseSensitive);
    EXPECT_EQ(x.Enabled, y.Enabled);
    EXPECT_EQ(x.RemoveAccented, y.RemoveAccented);
    EXPECT_EQ(x.Prefix, y.Prefix);
    EXPECT_EQ(x.Suffix, y.Suffix);
    EXPECT_EQ(x.FriendlyName, y.FriendlyName);
  }
  EXPECT_FALSE(h->GetFilterActive()) << "loading applies nothing";

  // A bare name is the file in the current folder for both.
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  SetCurrentDirectoryW(dir.c_str());
  // The changed condition proves that h read the file just written and not the f.ini it loaded
  // before.
  g->GetFilter()->GetItems(0)->Condition = L"bare";
  g->SaveFilter(L"bare.ini");
  h->LoadFilter(L"bare.ini");
  // The old folder is restored before the checks, so a failing one does not leave later tests
  // running in the temporary folder.
  SetCurrentDirectoryW(cwd);
  EXPECT_EQ(L"bare", h->GetFilter()->GetItems(0)->Condition);
  EXPECT_NE("", TestUtil::ReadFile(dir + L"\\bare.ini"));

  // Files without filters, and broken ones, leave the list alone.
  TestUtil::WriteFile(dir + L"\\none.ini", "[OTHER]\r\nCOUNT=3\r\n");
  TestUtil::WriteFile(dir + L"\\bad.ini", "[FILTER]\r\nCOUNT=x\r\n[ITEM0]\r\nOPERATION=77\r\n");
  TestUtil::WriteFile(dir + L"\\odd.ini", "[FILTER]\r\nCOUNT=1\r\n[ITEM0]\r\nOPERATION=77\r\nCOLUMN=99999\r\n");
  h->LoadFilter(dir + L"\\none.ini");
  h->LoadFilter(dir + L"\\bad.ini");
  h->LoadFilter(dir + L"\\missing.ini");
  EXPECT_EQ(2, h->GetFilter()->GetCount());
  h->LoadFilter(dir + L"\\odd.ini");
  ASSERT_EQ(1, h->GetFilter()->GetCount());
  // Values out of range are limited and do not make the item fail: operation 77 ends as foSHORT
  // and column 99999 as 32767, the largest 16-bit value.
  EXPECT_EQ(foSHORT, h->GetFilter()->GetItems(0)->Operation);
  EXPECT_EQ(32767, h->GetFilter()->GetItems(0)->Column);
}

TEST(FilterItems, ConditionsColumnsAndTheEditRow) {
  struct Case {
    TFilterType type;
    const wchar_t* value;
    const wchar_t* condition;
  } cases[] = {
      {ftStartsWith, L"ab", L"ab*"},       {ftEndsWith, L"ab", L"*ab"},      {ftContains, L"a b", L"*\"a b\"*"},
      {ftNotContains, L"ab", L"!*ab*"},    {ftEqual, L"ab", L"ab"},          {ftNotEqual, L"ab", L"!ab"},
      {ftLargerThan, L"5", L">5"},         {ftSmallerThan, L"5", L"<5"},     {ftClear, L"x", L"before"},
      {ftNone, L"x", L"before"},
  };
  auto g = People();
  TFilter* list = g->GetFilter();
  for (const Case& c : cases) {
    TFilterData* f = list->Add();
    // The condition set beforehand shows what ftClear and ftNone do: they leave it as it is. The
    // other kinds replace it, and a value with a blank is put in quotes inside its asterisks.
    f->Condition = L"before";
    f->FilterType = c.type;
    EXPECT_EQ(UnicodeString(c.condition), f->BuildCondition(c.value));
    EXPECT_EQ(UnicodeString(c.condition), f->Condition);
  }
  list->Clear();
  // The first item of a list starts out with foNONE, having nothing before it to join, and the
  // next one with foAND.
  EXPECT_EQ(foNONE, list->Add()->Operation);
  EXPECT_EQ(foAND, list->Add()->Operation);
  list->Clear();
  // The list is empty here, so this is the kind reported for a column without an item.
  EXPECT_EQ(ftContains, list->HasFilterType(2));
  // GetColFilter adds an item when the column has none. The second call must find that same item
  // and not add another.
  TFilterData* two = list->GetColFilter(2);
  EXPECT_EQ(2, two->Column);
  EXPECT_EQ(two, list->GetColFilter(2));
  list->Add()->Column = 2;
  list->Add()->Column = 1;
  EXPECT_TRUE(list->HasOtherFilter(2));
  // Takes away both items of column 2, the one from GetColFilter and the one added after it. The
  // pointer two must not be used from here on.
  list->RemoveColumnFilter(2);
  EXPECT_EQ(1, list->GetCount());
  EXPECT_FALSE(list->HasFilter(2));
  EXPECT_FALSE(list->HasOtherFilter(1));
  list->Insert(0)->Column = 5;
  EXPECT_EQ(5, list->GetItems(1)->Column) << "inserted at the end";
  // Disabling an edit row that is disabled clears nothing.
  g->SetCells(1, 0, L"kept");
  g->GetFilterEdit()->SetEnabled(false);
  EXPECT_EQ(2, list->GetCount());
  EXPECT_EQ(L"kept", g->GetCells(1, 0));
  // Switching the edit row on empties the filter list and the texts of its row, so conditions set
  // earlier are lost.
  g->GetFilterEdit()->SetEnabled(true);
  EXPECT_EQ(0, list->GetCount());
  EXPECT_EQ(L"", g->GetCells(1, 0));
}

TEST(FilterDropDown, AChosenValueFiltersItsColumnLiterally) {
  auto g = People();
  g->SetFilterDropDownAuto(true);
  g->GetFilter(1, false, false);
  // The entries are copied before the first choice, so that later picks use the same list even
  // after the grid is filtered.
  const Texts values = [&] {
    Texts t;
    for (Integer i = 0; i < g->GetFilterList()->GetCount(); ++i) t.push_back(g->GetFilterList()->Get(i));
    return t;
  }();
  auto pick = [&](const UnicodeString& value) {
    // An entry may carry more text after a tab, so only the part before it is compared with the
    // value.
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i].substr(0, values[i].find(L'\t')) == value) {
        g->GetDropList()->GetItems()->Clear();
        for (const UnicodeString& v : values) g->GetDropList()->GetItems()->Add(v);
        // FilterSelect filters the column named here and sets it back to -1 when it is done, so it
        // has to be set again before each pick.
        g->FFilterCol = 1;
        g->FilterSelect(g->GetDropList(), Integer(i));
        return;
      }
    ADD_FAILURE() << "no entry";
  };
  pick(L"a|b");
  // Read as an expression, a|b would ask for a cell that is a or b. Row 7, whose text is exactly
  // a|b, is found only because the value is taken literally.
  EXPECT_EQ((std::vector<Integer>{7}), Shown(g.get())) << "a cell value is no or-condition";
  EXPECT_EQ(-1, g->FFilterCol);
  pick(L"(All)");
  EXPECT_EQ((std::vector<Integer>{1, 2, 3, 4, 5, 6, 7}), Shown(g.get()));
  EXPECT_FALSE(g->GetFilter()->HasFilter(1));
}

TEST(FilterDropDown, TickedValuesJoinIntoOneCondition) {
  auto g = People();
  g->SetFilterDropDownAuto(true);
  g->FilterDropDownCheck = true;
  g->FilterDropDownCheckUnCheckAll = L"(Check all)";
  g->GetFilter(1, false, false);
  TDropCheckList* list = g->GetDropCheckList();
  for (Integer i = 0; i < g->GetFilterList()->GetCount(); ++i) list->GetItems()->Add(g->GetFilterList()->Get(i));
  auto tick = [&](const UnicodeString& value) {
    const Integer i = list->GetItems()->IndexOf(value);
    ASSERT_GE(i, 0);
    // The tick is changed before the handler runs, which reads the state of the whole list and not
    // just of the item it is given.
    list->SetChecked(i, !list->GetChecked(i));
    list->SetItemIndex(i);
    g->FFilterCol = 1;
    g->FilterCheck(list, i);
  };
  tick(L"Bert");
  tick(L"Carl");
  EXPECT_EQ((std::vector<Integer>{3, 6}), Shown(g.get()));
  // Two ticks still make one item for the column, with the values joined in its friendly name.
  ASSERT_EQ(1, g->GetFilter()->GetCount());
  EXPECT_EQ(L"Bert|Carl", g->GetFilter()->GetItems(0)->FriendlyName);
  tick(L"(Check all)");
  EXPECT_TRUE(list->GetChecked(1));
  tick(L"Bert");
  EXPECT_FALSE(list->GetChecked(0)) << "unticking a value unticks the all item";
  // All values but Bert remain ticked, the empty cell of row 5 among them.
  EXPECT_EQ((std::vector<Integer>{1, 2, 4, 5, 6, 7}), Shown(g.get()));
}

TEST(FilterEditRow, ACommitFiltersOrWaitsForTheApplication) {
  GridTest::ShownGrid s(3, 8);
  TZorOdudazEviv* g = s.grid;
  for (Integer r = 1; r < 8; ++r) g->SetCells(1, r, r % 2 ? L"odd" : L"even");
  g->GetFilterEdit()->SetEnabled(true);
  g->GetFilterEdit()->SetRow(0);
  g->SetCells(1, 0, L"od");
  Integer updates = 0;
  g->OnFilterEditUpdate = [&](TObject*, Integer col, const UnicodeString& text, TFilterType ft) {
    ++updates;
    EXPECT_EQ(1, col);
    EXPECT_EQ(L"od", text);
    EXPECT_EQ(ftStartsWith, ft);
  };
  g->DoFilterEditDone(1, ftStartsWith);
  EXPECT_EQ(1, updates);
  // Of the seven rows, 1, 3, 5 and 7 hold odd. The heading row, which serves as the edit row here,
  // is not counted.
  EXPECT_EQ(4, g->GetRowCount() - 1);
  // The application takes over: the commit arrives as a posted message.
  g->OnFilterEditUpdate = [&](TObject*, Integer, const UnicodeString&, TFilterType) { g->DoAutoEditFilter = false; };
  g->SetCells(1, 0, L"ev");
  g->DoFilterEditDone(1, ftNone);
  // The earlier filter for od is gone and the new one was not put in its place, so all seven rows
  // are back.
  EXPECT_EQ(7, g->GetRowCount() - 1) << "not applied";
  EXPECT_EQ(L"ev", g->FEditFilterCondition);
  // The commit passed ftNone, which stands for no choice of a kind, so ftStartsWith from the
  // commit before still holds for the column.
  EXPECT_EQ(ftStartsWith, g->FEditFilterType) << "the column keeps its kind";
  EXPECT_EQ(1, g->FEditFilterColumn);
  g->DoFilterEditDone(1, ftClear);
  EXPECT_EQ(L"", g->GetCells(1, 0));
}

}  // namespace

namespace {

// The value lists as the user works them: arrows and Enter, a click, Space
// and Esc, each posted to the list's window.
TEST(FilterControls, TheValueListPicksByKeyOrClickAndClosesOnEsc) {
  GridTest::ShownGrid s(3, 8);
  TZorOdudazEviv* g = s.grid;
  const Texts names = {L"Anna", L"Bert", L"Anna", L"Carl", L"Bert", L"Dora", L"Anna"};
  for (size_t i = 0; i < names.size(); ++i) {
    g->SetCells(0, Integer(i) + 1, std::to_wstring(i + 1));
    g->SetCells(1, Integer(i) + 1, names[i]);
  }
  g->SetFilterDropDownAuto(true);
  TDropList* list = g->GetDropList();
  // Drops the list of column 1 down as the header's button does.
  auto open = [&] {
    // Set on each opening, because the last choice put it back to -1.
    g->FFilterCol = 1;
    g->GetFilter(1, false, false);
    list->GetItems()->Clear();
    for (Integer i = 0; i < g->GetFilterList()->GetCount(); ++i) list->GetItems()->Add(g->GetFilterList()->Get(i));
    list->SetBounds(40, 20, 120, 120);
    list->SetVisible(true);
    list->SetItemIndex(0);
    list->SetFocus();
    GridTest::Pump();
  };
  auto key = [&](WPARAM vk) {
    // The messages are posted and not sent, so they go through the message loop in Pump as real
    // keys do. The key-up value has the two top bits set, which in Windows marks a key that was
    // down and is now released.
    PostMessageW(list->GetHandle(), WM_KEYDOWN, vk, 1);
    PostMessageW(list->GetHandle(), WM_KEYUP, vk, 0xC0000001);
    GridTest::Pump();
  };
  open();
  EXPECT_TRUE(g->FilterListVisible());
  ASSERT_EQ(L"Bert", list->GetItems()->Get(2)) << "under the show-all item and Anna";
  key(VK_DOWN);
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_FALSE(list->GetVisible());
  EXPECT_FALSE(g->FilterListVisible());
  EXPECT_EQ((std::vector<Integer>{2, 5}), Shown(g)) << "the second value, Bert";
  EXPECT_EQ(-1, g->FFilterCol);

  open();
  const Integer carl = list->GetItems()->IndexOf(L"Carl");
  ASSERT_GE(carl, 0);
  TRect item;
  // Sent and not posted, because the rectangle is needed at once. It is in the list's own client
  // coordinates, the same ones the mouse messages below expect, and the click goes to its middle.
  SendMessageW(list->GetHandle(), LB_GETITEMRECT, WPARAM(carl), LPARAM(item.ptr()));
  const LPARAM at = MAKELPARAM((item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2);
  PostMessageW(list->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list->GetHandle(), WM_LBUTTONUP, 0, at);
  GridTest::Pump();
  EXPECT_FALSE(list->GetVisible());
  EXPECT_EQ((std::vector<Integer>{4}), Shown(g)) << "the clicked value; the columns filter replaces Bert";

  open();
  key(VK_DOWN);
  key(VK_ESCAPE);
  EXPECT_FALSE(list->GetVisible());
  EXPECT_EQ((std::vector<Integer>{4}), Shown(g)) << "Esc picks nothing";

  // The check list ticks by Space, each tick filtering at once.
  g->RemoveAllFilters();
  g->FilterDropDownCheck = true;
  TDropCheckList* checks = g->GetDropCheckList();
  g->FFilterCol = 1;
  g->GetFilter(1, false, false);
  for (Integer i = 0; i < g->GetFilterList()->GetCount(); ++i) checks->GetItems()->Add(g->GetFilterList()->Get(i));
  checks->SetBounds(40, 20, 120, 120);
  checks->SetVisible(true);
  checks->SetFocus();
  GridTest::Pump();
  for (const wchar_t* name : {L"Carl", L"Dora"}) {
    // Space ticks the current item, so the item is made current first. The second tick widens the
    // filter from row 4 to rows 4 and 6.
    checks->SetItemIndex(checks->GetItems()->IndexOf(name));
    PostMessageW(checks->GetHandle(), WM_CHAR, L' ', 1);
    GridTest::Pump();
  }
  EXPECT_TRUE(checks->GetVisible()) << "ticking keeps the list open";
  EXPECT_EQ((std::vector<Integer>{4, 6}), Shown(g));
  PostMessageW(checks->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
  GridTest::Pump();
  EXPECT_FALSE(checks->GetVisible());
}

TEST(FilterControls, CancelModeClosesAListOnlyOutsideItsArea) {
  GridTest::ShownGrid s(3, 8);
  TZorOdudazEviv* g = s.grid;
  // The value -2 is neither a column nor the -1 for no column, so it still stands when the close
  // event did not run.
  Integer closed = -2;
  g->OnFilterClose = [&](TObject*, Integer col) { closed = col; };
  auto probe = [&](TWinControl* list) {
    list->SetBounds(50, 100, 120, 80);
    list->SetVisible(true);
    GridTest::Pump();
    g->FFilterCol = 1;
    closed = -2;
    POINT p{60, 90};  // 10 pixels above the list
    // SetCursorPos takes screen coordinates, so the point is converted from the grid's own. The
    // real mouse pointer is moved, and the test needs a desktop on which that is possible.
    ClientToScreen(g->GetHandle(), &p);
    SetCursorPos(p.x, p.y);
    PostMessageW(list->GetHandle(), WM_CANCELMODE, 0, 0);
    GridTest::Pump();
  };
  probe(g->GetDropList());
  EXPECT_TRUE(g->GetDropList()->GetVisible()) << "above the single-choice list lies the header button";
  EXPECT_EQ(1, g->FFilterCol);
  EXPECT_EQ(-2, closed);
  // The same point counts as outside for the check list, so it closes, reports column 1 and gives
  // up its filter column.
  probe(g->GetDropCheckList());
  EXPECT_FALSE(g->GetDropCheckList()->GetVisible());
  EXPECT_EQ(-1, g->FFilterCol);
  EXPECT_EQ(1, closed);
}

TEST(FilterControls, EditorsStoreWhenTheyEnd) {
  GridTest::ShownGrid s(3, 8);
  TZorOdudazEviv* g = s.grid;
  // The combo swallows Enter and ends only when it is left.
  TGridTransCombo* combo = g->ComboTrans;
  combo->Col = 1;
  combo->Row = 0;
  combo->SetBounds(70, 0, 100, 22);
  combo->SetVisible(true);
  combo->SetText(L"head");
  combo->SetFocus();
  GridTest::Pump();
  // Typed keys reach the edit window inside a combo box and not the combo itself. Where there is
  // no such window, the combo's own is used.
  HWND edit = combo->GetEditHandle() ? combo->GetEditHandle() : combo->GetHandle();
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(edit, WM_CHAR, L'\r', 1);
  PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
  GridTest::Pump();
  EXPECT_TRUE(combo->GetVisible());
  EXPECT_EQ(L"", g->GetCells(1, 0));
  // Moving the focus to the grid is what ends the combo and writes its text into cell (1, 0).
  g->SetFocus();
  GridTest::Pump();
  EXPECT_FALSE(combo->GetVisible());
  EXPECT_EQ(L"head", g->GetCells(1, 0));

  // The edit ends on Enter; a refused value keeps it open. Its changes are
  // reported with the fixed cell.
  TGridTransEdit* ed = g->EditTrans;
  ed->Col = 2;
  ed->Row = 0;
  UnicodeString changed;
  g->OnEditChange = [&](TObject*, Integer col, Integer row, const UnicodeString& v) {
    EXPECT_EQ(2, col);
    EXPECT_EQ(0, row);
    changed = v;
  };
  ed->SetBounds(140, 0, 60, 22);
  ed->SetVisible(true);
  bool accept = false;
  g->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& v, bool& valid) {
    // The handler changes the text whether or not it accepts it, so the test can see what becomes
    // of a changed text that was refused.
    valid = accept;
    v = v + L"!";
  };
  ed->SetText(L"x");
  ed->SetFocus();
  GridTest::Pump();
  EXPECT_EQ(L"x", changed);
  PostMessageW(ed->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(ed->GetHandle(), WM_CHAR, L'\r', 1);
  GridTest::Pump();
  EXPECT_TRUE(ed->GetVisible());
  // Nothing was stored on refusal. The edit also kept its plain x, since the accepted Enter below
  // stores x! with a single mark and not two.
  EXPECT_EQ(L"", g->GetCells(2, 0));
  accept = true;
  PostMessageW(ed->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(ed->GetHandle(), WM_CHAR, L'\r', 1);
  GridTest::Pump();
  EXPECT_FALSE(ed->GetVisible());
  EXPECT_EQ(L"x!", g->GetCells(2, 0)) << "the handler's text is stored";
}

}  // namespace
