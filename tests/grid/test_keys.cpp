// Keyboard navigation and key commands, with the keys posted through the
// message loop as a keyboard delivers them.
#include <functional>
#include <vector>

#include "editors/ZuvInplaceEdit.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"

using GridTest::Pump;
using GridTest::ShownGrid;

namespace {

// One row of the movement table. Both points are column first, then row, and count the fixed
// column and row as index 0. A null setup leaves the grid at its defaults.
struct MoveCase {
  const char* name;
  std::function<void(TZorOdudazEviv*)> setup;
  TPoint start;
  std::vector<Word> keys;
  std::vector<int> held;  // modifier keys held while the keys go down
  TPoint expected;
};

// Each case gets a fresh 6 by 8 grid with one fixed column and row, so the cursor can stand in
// columns 1 to 5 and rows 1 to 7. The setup runs before the focus is placed, so hidden, disabled
// or fixed cells are already in force when the first key arrives.
void RunMove(const MoveCase& c) {
  SCOPED_TRACE(c.name);
  ShownGrid s(6, 8);
  s.grid->SetFixedRows(1);
  s.grid->SetFixedCols(1);
  if (c.setup) c.setup(s.grid);
  s.grid->FocusCell(c.start.X, c.start.Y);
  Pump();
  {
    // The inner block limits the held modifiers to the posting loop; the focus change before it
    // runs without them.
    ControlsTest::KeyStateScope held(c.held);
    for (Word k : c.keys) s.PostKey(k);
  }
  EXPECT_EQ(c.expected.X, s.Cur().X);
  EXPECT_EQ(c.expected.Y, s.Cur().Y);
}

}  // namespace

TEST(GridKeys, MovesUnderTheNavigationOptions) {
  // Turns a change to the navigation options into a setup that takes the grid. The returned lambda
  // outlives this call, so it captures f by value.
  auto nav = [](std::function<void(TNavigation*)> f) {
    return [f](TZorOdudazEviv* g) { f(g->GetNavigation()); };
  };
  // With column 3 hidden, a step right from 2 still expects 3, since positions count the shown
  // columns. Among the wrapping cases, snake goes from (5, 2) to (1, 3), while loop stays on the
  // row and goes to (1, 2).
  const std::vector<MoveCase> cases = {
      {"plain right", nullptr, {2, 2}, {VK_RIGHT}, {}, {3, 2}},
      {"plain down", nullptr, {2, 2}, {VK_DOWN}, {}, {2, 3}},
      {"left stops at the fixed column", nullptr, {1, 2}, {VK_LEFT}, {}, {1, 2}},
      {"up stops at the fixed row", nullptr, {2, 1}, {VK_UP}, {}, {2, 1}},
      {"right stays on the last column by default", nullptr, {5, 2}, {VK_RIGHT}, {}, {5, 2}},
      {"a hidden column is stepped over", [](TZorOdudazEviv* g) { g->HideColumn(3); }, {2, 2}, {VK_RIGHT}, {}, {3, 2}},
      {"home goes to the first column", nullptr, {4, 3}, {VK_HOME}, {}, {1, 3}},
      {"end goes to the last column", nullptr, {2, 3}, {VK_END}, {}, {5, 3}},
      {"ctrl+home goes to the first cell", nullptr, {4, 5}, {VK_HOME}, {VK_CONTROL}, {1, 1}},
      {"home with first/last row", nav([](TNavigation* n) { n->HomeEndKey = heFirstLastRow; }), {3, 5}, {VK_HOME}, {}, {3, 1}},
      {"end with first/last row", nav([](TNavigation* n) { n->HomeEndKey = heFirstLastRow; }), {3, 2}, {VK_END}, {}, {3, 7}},
      {"end with first/last cell", nav([](TNavigation* n) { n->HomeEndKey = heFirstLastCell; }), {2, 2}, {VK_END}, {}, {5, 7}},
      {"snake wraps right to the next row", nav([](TNavigation* n) { n->CursorAdvance = caSnake; }), {5, 2}, {VK_RIGHT}, {}, {1, 3}},
      {"loop wraps right on the same row", nav([](TNavigation* n) { n->CursorAdvance = caLoop; }), {5, 2}, {VK_RIGHT}, {}, {1, 2}},
      {"snake wraps left to the previous row", nav([](TNavigation* n) { n->CursorAdvance = caSnake; }), {1, 3}, {VK_LEFT}, {}, {5, 2}},
      {"loop wraps down to the first row", nav([](TNavigation* n) { n->CursorAdvance = caLoop; }), {2, 7}, {VK_DOWN}, {}, {2, 1}},
      {"a fixed cell is skipped",
       [](TZorOdudazEviv* g) {
         // This event passes the row before the column, the reverse of FocusCell. It answers for
         // every cell asked about, and only column 3 of row 2 is fixed, so the step from column 2
         // lands on 4.
         g->OnIsFixedCell = [](TObject*, Integer r, Integer c, bool& f) { f = c == 3 && r == 2; };
       },
       {2, 2}, {VK_RIGHT}, {}, {4, 2}},
      {"a run of fixed cells up to the edge is not entered",
       [](TZorOdudazEviv* g) {
         // Columns 4 and 5 of row 2 are both fixed, so nothing to the right of column 3 can take
         // the cursor. It has to stay at 3 rather than come to rest on the last fixed cell.
         g->OnIsFixedCell = [](TObject*, Integer r, Integer c, bool& f) { f = c >= 4 && r == 2; };
       },
       {3, 2}, {VK_RIGHT}, {}, {3, 2}},
      {"a disabled row is skipped", [](TZorOdudazEviv* g) { g->SetRowEnabled(3, false); }, {2, 2}, {VK_DOWN}, {}, {2, 4}},
      {"scroll only keeps the cell", nav([](TNavigation* n) { n->MoveScrollOnly = true; }), {2, 2}, {VK_DOWN, VK_END}, {}, {2, 2}},
  };
  for (const auto& c : cases) RunMove(c);
}

// Five rows with one fixed make row 4 the last. With the option on, Down must add row 5 and move
// onto it; with it off, both the count and the cursor stay.
TEST(GridKeys, DownOnTheLastRowAppendsOnlyWhenAsked) {
  for (bool append : {false, true}) {
    ShownGrid s(4, 5);
    s.grid->SetFixedRows(1);
    s.grid->GetNavigation()->AppendOnArrowDown = append;
    s.grid->FocusCell(1, 4);
    s.PostKey(VK_DOWN);
    EXPECT_EQ(append ? 6 : 5, s.grid->GetRowCount()) << append;
    EXPECT_EQ(append ? 5 : 4, s.Cur().Y) << append;
  }
}

TEST(GridKeys, CtrlArrowsMoveRowsWithCursorMoveRows) {
  ShownGrid s(3, 5);
  s.grid->SetFixedRows(1);
  s.grid->GetNavigation()->CursorMoveRows = true;
  // Each row is labelled with its starting index, so after a move the text tells which row now
  // stands where.
  for (Integer r = 1; r < 5; ++r) s.grid->SetCells(1, r, L"r" + IntToStr(r));
  s.grid->FocusCell(1, 2);
  {
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    s.PostKey(VK_DOWN);
  }
  EXPECT_EQ(L"r3", s.grid->GetCells(1, 2));
  EXPECT_EQ(L"r2", s.grid->GetCells(1, 3));
  EXPECT_EQ(3, s.Cur().Y) << "the current row follows its row";
  // Row 4 is the last of the five, so the second Ctrl+Down has no row to change places with.
  s.grid->FocusCell(1, 4);
  {
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    s.PostKey(VK_DOWN);
  }
  EXPECT_EQ(L"r4", s.grid->GetCells(1, 4)) << "the last row cannot move down";
}

// The steps build on one another. Column 1 below the header goes from r1, r2, r3 to r1, empty, r2,
// r3, then gains an empty row at the end, and finally loses r2. A step added in the middle shifts
// every index checked after it.
TEST(GridKeys, InsertAndDeleteRows) {
  ShownGrid s(3, 4);
  s.grid->SetFixedRows(1);
  // This refers to the grid's own navigation object, so later changes through nav apply to the
  // next key at once.
  auto& nav = *s.grid->GetNavigation();
  for (Integer r = 1; r < 4; ++r) s.grid->SetCells(1, r, L"r" + IntToStr(r));
  s.grid->FocusCell(1, 2);
  s.PostKey(VK_INSERT);
  EXPECT_EQ(4, s.grid->GetRowCount()) << "Insert does nothing unless allowed";

  nav.AllowInsertRow = true;
  std::vector<Integer> inserted;
  s.grid->OnAutoInsertRow = [&](TObject*, Integer r) { inserted.push_back(r); };
  s.PostKey(VK_INSERT);
  // The checks below read cells by row index, so a wrong count ends the test here.
  ASSERT_EQ(5, s.grid->GetRowCount());
  EXPECT_EQ(L"", s.grid->GetCells(1, 2)) << "inserted before the current row";
  EXPECT_EQ(L"r2", s.grid->GetCells(1, 3));
  EXPECT_EQ(2, s.Cur().Y);
  EXPECT_EQ(std::vector<Integer>{2}, inserted);

  nav.InsertPosition = pInsertAfter;
  // Row 4 holds r3 and is the last row by now, so inserting after it gives the new row index 5.
  s.grid->FocusCell(1, 4);
  s.PostKey(VK_INSERT);
  ASSERT_EQ(6, s.grid->GetRowCount());
  EXPECT_EQ(L"r3", s.grid->GetCells(1, 4));
  EXPECT_EQ(L"", s.grid->GetCells(1, 5)) << "appended after the last row";
  EXPECT_EQ(5, s.Cur().Y) << "and made current";

  // Both permission handlers capture this flag by reference. Setting it to true later lets the
  // deletion through without attaching a new handler.
  bool allow = false;
  s.grid->OnCanInsertRow = [&](TObject*, Integer, bool& a) { a = allow; };
  s.PostKey(VK_INSERT);
  EXPECT_EQ(6, s.grid->GetRowCount()) << "a refused insertion";

  nav.AllowDeleteRow = true;
  s.grid->OnCanDeleteRow = [&](TObject*, Integer, bool& a) { a = allow; };
  // Row 3 holds r2 since the first insertion. Once it is deleted, r3 moves up from row 4 to row 3.
  s.grid->FocusCell(1, 3);
  s.PostKey(VK_DELETE);
  EXPECT_EQ(6, s.grid->GetRowCount()) << "a refused deletion";
  allow = true;
  s.PostKey(VK_DELETE);
  EXPECT_EQ(5, s.grid->GetRowCount());
  EXPECT_EQ(L"r3", s.grid->GetCells(1, 3));
  {
    // Deletion is still enabled and the handler still agrees, so the held Alt alone must keep the
    // count at 5.
    ControlsTest::KeyStateScope alt({VK_MENU});
    s.PostKey(VK_DELETE);
  }
  EXPECT_EQ(5, s.grid->GetRowCount()) << "Alt+Delete is not a deletion";
}

TEST(GridKeys, FilterIsRestoredAroundARefusedDeletion) {
  ShownGrid s(3, 4);
  s.grid->SetFixedRows(1);
  s.grid->GetNavigation()->AllowDeleteRow = true;
  // Sets the flag alone, with no filter condition added, because the test follows only how the
  // flag is switched off and on again.
  s.grid->FFilterActive = true;
  s.grid->OnCanDeleteRow = [&](TObject* g, Integer, bool& a) {
    EXPECT_FALSE(static_cast<TZorOdudazEviv*>(g)->GetFilterActive()) << "off while asked";
    // Refusing takes the path on which no row goes; the flag has to come back on there too.
    a = false;
  };
  s.grid->FocusCell(1, 2);
  s.PostKey(VK_DELETE);
  EXPECT_TRUE(s.grid->GetFilterActive());
}

TEST(GridKeys, CtrlASelectsOnlyWithRangeOrRowSelection) {
  ShownGrid s(4, 6);
  s.grid->SetFixedRows(1);
  s.grid->SetFixedCols(1);
  // Takes the option out whatever the defaults are, so the first Ctrl+A runs without range
  // selection.
  s.grid->SetOptions(s.grid->GetOptions() - TGridOptions{goRangeSelect});
  s.grid->FocusCell(2, 2);
  {
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    s.PostKey('A');
  }
  TGridRect r = s.grid->GetSelection();
  // Left and bottom both still at 2 show that the selection has not spread to column 1 or down to
  // row 5.
  EXPECT_EQ(2, r.Left);
  EXPECT_EQ(2, r.Bottom);
  s.grid->SetOptions(s.grid->GetOptions() + TGridOptions{goRangeSelect});
  {
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    s.PostKey('A');
  }
  r = s.grid->GetSelection();
  // The selection leaves out the fixed column and row: columns 1 to 3 of 4 and rows 1 to 5 of 6.
  EXPECT_EQ(1, r.Left);
  EXPECT_EQ(1, r.Top);
  EXPECT_EQ(3, r.Right);
  EXPECT_EQ(5, r.Bottom);
}

TEST(GridKeys, SpaceTogglesACheckBoxOnlyWhenItMayChange) {
  // In the listed rows the box toggles when editing or alwaysActive is set and readOnly is not.
  struct Case {
    bool editing, alwaysActive, readOnly, toggles;
  } cases[] = {
      {true, false, false, true},
      {false, false, false, false},
      {false, true, false, true},
      {true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editing << c.alwaysActive << c.readOnly);
    ShownGrid s(3, 4);
    s.grid->SetFixedRows(1);
    s.grid->AddCheckBox(1, 2, false, false);
    if (c.editing) s.grid->SetOptions(s.grid->GetOptions() + TGridOptions{goEditing});
    s.grid->GetControlLook()->CheckAlwaysActive = c.alwaysActive;
    if (c.readOnly) s.grid->SetReadOnly(1, 2, true);
    int clicks = 0;
    s.grid->OnCheckBoxClick = [&](TObject*, Integer, Integer, bool) { ++clicks; };
    s.grid->FocusCell(1, 2);
    s.PostKey(VK_SPACE);
    bool state = false;
    s.grid->GetCheckBoxState(1, 2, state);
    // The box starts unchecked, so a true state means it was toggled. The click count also catches
    // a double toggle, which would leave the state looking untouched.
    EXPECT_EQ(c.toggles, state);
    EXPECT_EQ(c.toggles ? 1 : 0, clicks);
  }
}

TEST(GridKeys, EnterOnAReadOnlyCellOnlyReportsTheKey) {
  ShownGrid s(3, 4);
  s.grid->SetFixedRows(1);
  s.grid->SetOptions(s.grid->GetOptions() + TGridOptions{goEditing});
  // Enter could advance the cursor with this on, yet the last check expects it to stay on the
  // read-only cell's row.
  s.grid->GetNavigation()->AdvanceOnEnter = true;
  s.grid->SetReadOnly(1, 2, true);
  std::vector<Word> keys;
  s.grid->OnKeyDown = [&](TObject*, Word& k, TShiftState) { keys.push_back(k); };
  s.grid->FocusCell(1, 1);
  s.PostKey(VK_DOWN);  // entering the read-only cell
  // Drops the Down recorded on the way in, so the list holds only what Enter raises.
  keys.clear();
  s.PostKey(VK_RETURN);
  EXPECT_EQ(std::vector<Word>{VK_RETURN}, keys) << "once";
  EXPECT_FALSE(s.grid->EditMode) << "no editor opened";
  EXPECT_EQ(2, s.Cur().Y);
}

TEST(GridKeys, OnKeyDownFiresOncePerArrow) {
  ShownGrid s(4, 6);
  s.grid->SetFixedRows(1);
  int fired = 0;
  s.grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++fired; };
  // From (1, 2) in a 4 by 6 grid both arrows have room to move, so no edge handling is involved. A
  // key reported twice would push the count past 2.
  s.grid->FocusCell(1, 2);
  s.PostKey(VK_DOWN);
  s.PostKey(VK_RIGHT);
  EXPECT_EQ(2, fired);
}

TEST(GridKeys, ArrowsOnAMergedNodeRowExpandAndCollapse) {
  ShownGrid s(4, 8);
  s.grid->SetFixedRows(1);
  s.grid->SetFixedCols(1);
  // The node sits on row 2 and spans three rows, itself included, so contracting it hides rows 3
  // and 4.
  s.grid->AddNode(2, 3);
  // The block covers columns 1 to 3 of row 2, every column that is not fixed, so the cursor's cell
  // reaches the right edge.
  s.grid->MergeCells(1, 2, 3, 1);
  s.grid->ContractNode(2);
  // A true node state means contracted. The arrow checks mean nothing unless the node starts that
  // way.
  ASSERT_TRUE(s.grid->GetNodeState(2)) << "collapsed";
  s.grid->FocusCell(1, 2);
  Pump();
  int fired = 0;
  s.grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++fired; };
  s.PostKey(VK_RIGHT);
  EXPECT_FALSE(s.grid->GetNodeState(2)) << "expanded";
  EXPECT_EQ(TPoint(1, 2), s.Cur()) << "and not moved";
  EXPECT_EQ(1, fired);
  s.PostKey(VK_LEFT);
  EXPECT_TRUE(s.grid->GetNodeState(2)) << "collapsed, then the ordinary Left";
}
