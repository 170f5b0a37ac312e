// Find and replace: each flag that changes what is found, the walk order,
// hidden rows and columns, counting and replacing, the multi-column row
// search, the prefix search and the search bar's result count.
#include <gtest/gtest.h>

#include "RowsFixture.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "search_bar_fixture.h"
#include "vcl/test_raises_util.h"

namespace {

// A fixed header row and column around four rows of three cells.
std::unique_ptr<TZorOdudazEviv> Fruit() {
  // The column count comes first here, then the row count: four columns and five rows, each count
  // including the fixed header one.
  auto g = RowsFixture::Grid(4, 5);
  const wchar_t* cells[5][4] = {
      {L"", L"H1", L"H2", L"H3"},
      {L"r1", L"apple", L"Banana", L"cherry"},
      {L"r2", L"<b>grape</b>", L"apple pie", L""},
      {L"r3", L"Äpfel", L"pineapple", L"APPLE"},
      {L"r4", L"x", L"y", L"apple"},
  };
  // The table is indexed row first, while SetCells takes the column first, so the two indexes swap
  // places: cells[2][1], the grape cell, lands in column 1, row 2.
  for (Integer r = 0; r < 5; ++r)
    for (Integer c = 0; c < 4; ++c) g->SetCells(c, r, cells[r][c]);
  return g;
}

// Each case runs one Find on a fresh grid. With no flags the search is a contains match without
// case, runs down column 1, then column 2 and so on, and sees neither fixed nor hidden cells. Each
// flag is paired with a text whose hit would differ without it, so a flag that stops working shows
// up as another cell.
TEST(Find, EachFlagThatChangesTheResult) {
  struct Case {
    const char* name;
    const wchar_t* text;
    TFindParams params;
    // X is the column and Y the row. As a start, {-1, -1} means no cell yet: the search begins at
    // the first cell, or at the last one with fnBackward. As a result it means nothing was found.
    // A real start cell is itself skipped: "e" from {1, 1} going down gives the grape cell at {1,
    // 2}, and going right it passes Banana and gives cherry at {3, 1}.
    TPoint from, found;
    // Prepares the grid before the search; null for the cases that need nothing. Hiding changes
    // what the result means: with column 1 hidden, "apple pie" from real column 2 is reported as
    // display column 1, but with fnIncludeHiddenColumns the result holds real indexes.
    std::function<void(TZorOdudazEviv*)> setup = nullptr;
  } cases[] = {
      {"first cell first", L"apple", {}, {-1, -1}, {1, 1}},
      {"next cell, column by column", L"e", {}, {1, 1}, {1, 2}},
      {"next cell, row by row", L"e", {fnDirectionLeftRight}, {1, 1}, {3, 1}},
      {"backward from the end", L"apple", {fnBackward}, {-1, -1}, {3, 4}},
      {"backward, row by row, across the line", L"e", {fnBackward, fnDirectionLeftRight}, {1, 2}, {3, 1}},
      {"without case", L"APPLE", {}, {-1, -1}, {1, 1}},
      {"with case", L"APPLE", {fnMatchCase}, {-1, -1}, {3, 3}},
      {"contained", L"pie", {}, {-1, -1}, {2, 2}},
      {"whole cell", L"pie", {fnMatchFull}, {-1, -1}, {-1, -1}},
      {"at the start", L"pie", {fnMatchStart}, {-1, -1}, {-1, -1}},
      {"start and whole: equal only", L"apple", {fnMatchStart, fnMatchFull}, {1, 1}, {3, 3}},
      {"markup is text", L"<B>", {}, {-1, -1}, {1, 2}},
      {"markup ignored", L"<B>", {fnIgnoreHTMLTags}, {-1, -1}, {-1, -1}},
      {"accents count", L"apfel", {}, {-1, -1}, {-1, -1}},
      {"accents ignored", L"apfel", {fnIgnoreAccents}, {-1, -1}, {1, 3}},
      {"a condition", L"b*", {fnMatchRegular}, {-1, -1}, {2, 1}},
      {"two quotes: an empty cell", L"\"\"", {}, {-1, -1}, {3, 2}},
      {"fixed cells left out", L"H2", {}, {-1, -1}, {-1, -1}},
      {"fixed cells included", L"H2", {fnIncludeFixed}, {-1, -1}, {2, 0}},
      {"current row", L"apple", {fnFindInCurrentRow}, {-1, -1}, {3, 4}, [](TZorOdudazEviv* g) { g->SetRow(4); }},
      {"current column", L"apple", {fnFindInCurrentCol}, {-1, -1}, {3, 3}, [](TZorOdudazEviv* g) { g->SetCol(3); }},
      {"preset column", L"apple", {fnFindInPresetCol}, {-1, -1}, {2, 2}, [](TZorOdudazEviv* g) { g->SetFindCol(2); }},
      {"preset row", L"apple", {fnFindInPresetRow}, {-1, -1}, {3, 4}, [](TZorOdudazEviv* g) { g->SetFindRow(4); }},
      {"selected cells", L"apple", {fnSelectedCells}, {-1, -1}, {2, 2},
       [](TZorOdudazEviv* g) { g->SetSelection(TGridRect{2, 2, 3, 3}); }},
      {"ignored columns skipped row by row", L"apple", {fnDirectionLeftRight}, {-1, -1}, {2, 2},
       [](TZorOdudazEviv* g) { g->GetIgnoreColumns()->Add(1); }},
      {"hidden rows left out", L"cherry", {}, {-1, -1}, {-1, -1}, [](TZorOdudazEviv* g) { g->HideRow(1); }},
      {"hidden rows by real index", L"cherry", {fnIncludeHiddenRows}, {-1, -1}, {3, 1},
       [](TZorOdudazEviv* g) { g->HideRow(1); }},
      {"display columns", L"apple", {}, {-1, -1}, {1, 2}, [](TZorOdudazEviv* g) { g->HideColumn(1); }},
      {"hidden columns by real index", L"apple", {fnIncludeHiddenColumns}, {-1, -1}, {1, 1},
       [](TZorOdudazEviv* g) { g->HideColumn(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grid for each case keeps hidden rows, selections and preset columns from leaking into
    // the next one.
    auto g = Fruit();
    if (c.setup) c.setup(g.get());
    const TPoint found = g->Find(c.from, c.text, c.params);
    EXPECT_EQ(c.found.X, found.X);
    EXPECT_EQ(c.found.Y, found.Y);
  }
}

TEST(Find, GoingToTheFoundCellAndToHiddenRowsInNodes) {
  auto g = Fruit();
  // FindFirst stores the text and flags that the FindNext calls below repeat. Only one cell holds
  // "pineapple", so the first FindNext runs off the end and the second finds the same cell again.
  const TPoint p = g->FindFirst(L"pineapple", {fnAutoGoto});
  EXPECT_EQ(2, p.X);
  EXPECT_EQ(3, p.Y);
  EXPECT_EQ(2, g->GetCol());
  EXPECT_EQ(3, g->GetRow());
  EXPECT_EQ(-1, g->FindNext().X) << "no other hit after it";
  EXPECT_EQ(3, g->FindNext().Y) << "after the end the next search starts over";
  g->FindFirst(L"apple", {});
  // The walk goes down column 1 first, where only row 1 holds "apple", then meets "apple pie" in
  // row 2 and "pineapple" in row 3 of column 2.
  EXPECT_EQ(2, g->FindNext().Y);
  EXPECT_EQ(3, g->FindNext().Y);
  // A hit in a contracted node opens it.
  g->AddNode(2, 3);
  g->ContractNode(2);
  // Contracting the node at row 2 leaves rows 0 to 2 visible, so the row with "Äpfel" is now
  // hidden and only fnIncludeHiddenRows can reach it.
  ASSERT_EQ(3, g->GetRowCount());
  const TPoint h = g->Find(TPoint(-1, -1), L"Äpfel", {fnAutoGoto, fnIncludeHiddenRows});
  EXPECT_EQ(3, h.Y) << "by real index";
  EXPECT_EQ(5, g->GetRowCount()) << "the node is open";
  EXPECT_EQ(3, g->GetRow());
}

TEST(Find, FindAllCountsWithoutMoving) {
  auto g = Fruit();
  // Start away from the last row, so that the move to row 4 checked below can only come from
  // fnAutoGoto.
  g->SetRow(1);
  g->SetCol(1);
  TPoint first;
  Integer n = 0;
  g->FindAll(L"apple", {}, first, n);
  // The hits are apple, apple pie, pineapple, APPLE and the apple in row 4. The count is the same
  // in both directions; only which hit is first depends on fnBackward.
  EXPECT_EQ(5, n);
  EXPECT_EQ(1, first.X);
  EXPECT_EQ(1, first.Y);
  g->FindAll(L"apple", {fnAutoGoto, fnBackward}, first, n);
  EXPECT_EQ(5, n);
  EXPECT_EQ(3, first.X);
  EXPECT_EQ(4, first.Y);
  EXPECT_EQ(4, g->GetRow()) << "the first hit becomes current at the end";
  // The flag passed in must not stay in the grid's stored find parameters after the count.
  EXPECT_FALSE(g->GetFindParams().Contains(fnAutoGoto));
  // Without a hit the count is 0 and the point is reset to -1, not left at the hit of the call
  // before.
  g->FindAll(L"nothing", {}, first, n);
  EXPECT_EQ(0, n);
  EXPECT_EQ(-1, first.X);
}

TEST(Find, ReplaceWorksOnTheStoredText) {
  auto g = Fruit();
  // The display adds a count to column 1; it must not end up in the cells.
  g->OnGetDisplText = [](TObject*, Integer c, Integer, UnicodeString& v) {
    // The text is passed by reference, so this changes what is displayed while the stored cell
    // stays as it is: "apple" shows as "apple (1)".
    if (c == 1 && !v.empty()) v += L" (1)";
  };
  // The match ignores case, but the replacement goes in as written, and only the matching part is
  // exchanged: "pineapple" becomes "pinepear".
  EXPECT_EQ(5, g->Replace(L"APPLE", L"pear", {}));
  EXPECT_EQ(L"pear", g->GetGridCell(1, 1));
  EXPECT_EQ(L"pinepear", g->GetGridCell(2, 3));
  EXPECT_EQ(L"pear pie", g->GetGridCell(2, 2));
  EXPECT_EQ(L"<b>grape</b>", g->GetGridCell(1, 2));
  // With case only the exact spelling; a replacement holding the text ends
  // after one pass.
  EXPECT_EQ(5, g->Replace(L"pear", L"pearl pear", {fnMatchCase, fnDirectionLeftRight}));
  // The new text holds "pear" twice. Searching it again would keep growing the cell, so each
  // occurrence is replaced once: "pear pie" gives "pearl pear pie".
  EXPECT_EQ(L"pearl pear pie", g->GetGridCell(2, 2));
  // A cell found but not changed (a match through the display) is not counted.
  EXPECT_EQ(0, g->Replace(L"(1)", L"x", {}));
  EXPECT_EQ(L"pearl pear", g->GetGridCell(1, 1));
}

TEST(Find, RowsMeetingSeveralCriteria) {
  auto g = Fruit();
  // Values, columns and match types belong together by position, and a row must meet all of them:
  // in row 2, column 2 starts with "apple" and column 1 contains "gr". No later row does, so
  // FindMultiNext gives -1.
  EXPECT_EQ(2, g->FindMulti({L"apple", L"gr"}, {2, 1}, {stStartsWith, stContains}, {false, false}, true, false));
  EXPECT_EQ(-1, g->FindMultiNext());
  EXPECT_EQ(1, g->FindMulti({L"Banana"}, {2}, {stEqual}, {true}, false, true));
  EXPECT_EQ(1, g->GetRow());
  // Row 4 has "y" in column 2, but its "x" in column 1 breaks the first criterion; with stEqual
  // for both, the next call finds it.
  EXPECT_EQ(-1, g->FindMulti({L"x", L"y"}, {1, 2}, {stNotContains, stEqual}, {true, true}, false, false));
  EXPECT_EQ(4, g->FindMulti({L"x", L"y"}, {1, 2}, {stEqual, stEqual}, {true, true}, false, false));
  // A text with a space is put in quotes inside the wildcards, and a leading ! negates the
  // condition.
  EXPECT_EQ(L"*\"a b\"*", g->BuildCondition(L"a b", stContains));
  EXPECT_EQ(L"!*a*", g->BuildCondition(L"a", stNotContains));
  // Three values and types against two columns: lists of different lengths raise an exception
  // instead of being cut to the shortest.
  EXPECT_EQ(L"Array size of parameters not matching", MessageOf<Exception>([&] {
              g->FindMulti({L"a", L"b", L"c"}, {1, 2}, {stEqual, stEqual, stEqual}, {true, true, true}, false, false);
            }));
  // The prefix search in the sort column.
  EXPECT_EQ(1, g->Search(L"APP"));
  // The stored text begins with "<b>", so this prefix matches only once the tags are removed.
  EXPECT_EQ(2, g->Search(L"GRA")) << "without markup";
  // A grid with just its header row has nothing to search and gives -1.
  auto one = RowsFixture::Grid(2, 1);
  EXPECT_EQ(-1, one->Search(L"A"));
}

TEST(Find, TheSearchBarCountsItsMatchesAndStepsThroughThem) {
  GridTest::SearchGrid g;
  g.sf->SetShowResults(true);
  TLabel* label = g.sp->GetResultLabel();
  // apple, apricot and Apricot jam hold "ap".
  g.Type(L"ap");
  EXPECT_EQ(1, g.Row());
  EXPECT_EQ(L"(1 of 3)", label->GetCaption());
  // The steps build on each other: each starts at the match where the one before stopped,
  // beginning at row 1 after typing. Their order therefore matters, and both ends are crossed,
  // forward from row 6 to 1 and back from 1 to 6.
  const struct {
    bool back;
    Integer row;
    const wchar_t* result;
  } steps[] = {
      {false, 3, L"(2 of 3)"}, {false, 6, L"(3 of 3)"}, {false, 1, L"(1 of 3)"},  // wrapped to the first
      {true, 6, L"(3 of 3)"},                                                     // back past the first: the last
      {true, 3, L"(2 of 3)"},
  };
  for (const auto& s : steps) {
    g.Click(s.back ? g.sp->GetBackwardButton() : g.sp->GetForwardButton());
    EXPECT_EQ(s.row, g.Row()) << (s.back ? "back to " : "on to ") << s.result;
    EXPECT_EQ(s.result, label->GetCaption());
  }
  g.Type(L"x");
  // With no match the label is emptied rather than showing a zero count, and the result position
  // goes to -1.
  EXPECT_EQ(L"", label->GetCaption()) << "nothing found";
  EXPECT_EQ(-1, g.sf->ResultPos);

  // A search column keeps the search in it, also when stepping.
  g.grid->SetCells(2, 4, L"apx");
  g.grid->SetCells(2, 7, L"apx");
  g.sf->SetSearchColumn(2);
  // The cells and the search column were changed without touching the edit. Deleting a character
  // and typing it again makes the bar search anew with them.
  g.Key(g.Edit(), VK_BACK);
  g.Type(L"x");
  EXPECT_EQ(4, g.Row());
  EXPECT_EQ(2, g.grid->GetCol());
  EXPECT_EQ(L"(1 of 2)", label->GetCaption());
  // Enter steps forward like the button and stays in column 2, going from row 4 straight to row 7
  // although row 6 holds a match for "ap" elsewhere.
  g.Key(g.Edit(), VK_RETURN);
  EXPECT_EQ(7, g.Row());
  EXPECT_EQ(L"(2 of 2)", label->GetCaption());
}

}  // namespace
