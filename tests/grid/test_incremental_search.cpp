// Typing into a grid that is not editing goes to the first row whose search
// column starts with what was typed; the typed text is forgotten two seconds
// (four timer ticks) after the last keystroke.
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"

using GridTest::Pump;
using GridTest::ShownGrid;

namespace {

constexpr UINT_PTR kGridTimer = 111;  // the grid's own half-second timer

// Rows 1..7 of column 1 (column 2 holds the same words reversed), no editing.
struct SearchGrid : ShownGrid {
  SearchGrid() : ShownGrid(3, 8) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    const wchar_t* words[] = {L"Apple", L"apricot", L"Banana", L"blueberry", L"<b>Cherry</b>", L"Äpfel", L"cherry pie"};
    for (Integer r = 1; r < 8; ++r) {
      grid->SetCells(1, r, words[r - 1]);
      grid->SetCells(2, r, words[7 - r]);
    }
    grid->GetNavigation()->AutoGotoWhenSorted = true;
    grid->FocusCell(1, 1);
    Pump();
  }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) {
      PostMessageW(h, WM_CHAR, c, 1);
      Pump();
    }
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) PostMessageW(h, WM_TIMER, kGridTimer, 0);
    Pump();
  }
};

}  // namespace

TEST(IncrementalSearch, TypedPrefixesGoToTheFirstMatchingRow) {
  struct Case {
    const char* what;
    bool incremental;
    std::wstring typed;
    Integer row;
    Integer column = 1;  // the sorted column that is searched
  };
  const Case cases[] = {
      {"one letter, any case", true, L"a", 1},
      {"a longer prefix picks the later row", true, L"apr", 2},
      {"markup is not part of the text", true, L"ch", 5},
      {"a letter outside ASCII", true, L"äp", 6},
      {"a blank belongs to the prefix", true, L"cherry p", 7},
      {"backspace takes the last letter back", true, L"apr\b", 1},
      {"no match stays and starts again", true, L"apx" L"bl", 4},
      {"without accumulation each letter searches alone", false, L"apb", 3},
      {"the sorted column is searched", true, L"ba", 5, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SearchGrid s;
    s.grid->GetNavigation()->AutoGotoIncremental = k.incremental;
    if (k.column != 1) {
      s.grid->GetSortSettings()->SetShow(true);
      s.grid->GetSortSettings()->Column = k.column;
    }
    s.grid->FocusCell(1, 3);
    s.Type(k.typed);
    EXPECT_EQ(k.row, s.Cur().Y);
    EXPECT_FALSE(s.grid->EditMode);
  }
}

TEST(IncrementalSearch, TypedTextIsForgottenAfterFourTimerTicks) {
  SearchGrid s;
  s.grid->GetNavigation()->AutoGotoIncremental = true;
  s.Type(L"ap");
  s.Ticks(3);
  s.Type(L"r");
  EXPECT_EQ(2, s.Cur().Y) << "three ticks keep the text";
  s.Ticks(4);
  s.Type(L"b");
  EXPECT_EQ(3, s.Cur().Y) << "after four ticks the search starts again";
  s.Type(L"l");
  EXPECT_EQ(4, s.Cur().Y);
}

TEST(IncrementalSearch, EditingGridTypesIntoTheCellInstead) {
  SearchGrid s;
  s.grid->SetOptions(s.grid->GetOptions() + TGridOptions{goEditing});
  s.grid->FocusCell(1, 3);
  s.Type(L"c");
  EXPECT_EQ(3, s.Cur().Y);
  EXPECT_TRUE(s.grid->EditMode);
}
