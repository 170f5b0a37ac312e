// The cell grid driven through real messages to a real window: navigation,
// selection, editing, mouse sizing, scrolling, the order of the hooks and the
// string grid's cell storage.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "test_grids_util.h"

using namespace ControlsTest;
using namespace GridsTest;

namespace {

// ---- Counts and defaults ------------------------------------------------------

TEST(GridCounts, DefaultsAreThePlatformGrids) {
  TStringGrid g(nullptr);
  EXPECT_EQ(g.GetColCount(), 5);
  EXPECT_EQ(g.GetRowCount(), 5);
  EXPECT_EQ(g.GetFixedCols(), 1);
  EXPECT_EQ(g.GetFixedRows(), 1);
  EXPECT_EQ(g.GetDefaultColWidth(), 64);
  EXPECT_EQ(g.GetDefaultRowHeight(), 24);
  EXPECT_EQ(g.GetGridLineWidth(), 1);
  EXPECT_EQ(g.GetScrollBars(), ssBoth);
  EXPECT_EQ(g.GetBorderStyle(), bsSingle);
  EXPECT_EQ(g.GetColor(), clWindow);
  EXPECT_EQ(g.GetFixedColor(), clBtnFace);
  EXPECT_TRUE(g.GetDefaultDrawing());
  EXPECT_TRUE(g.GetTabStop());
  // The extra parentheses around the comparison are required: the commas in the braced option list
  // would otherwise split the macro's argument.
  EXPECT_TRUE((g.GetOptions() ==
               TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect}));
  // With one fixed column and one fixed row, (1,1) is the first cell outside them, so a new grid
  // starts there and not at (0,0).
  EXPECT_EQ(g.GetCol(), 1);
  EXPECT_EQ(g.GetRow(), 1);
}

// Lowering a count clamps the fixed count to count - 1, while setting the fixed count directly to
// a value that does not fit raises. So 3 fixed columns with a count of 2 become 1, and a row count
// of 1 leaves 0 fixed rows.
TEST(GridCounts, LoweringACountBelowTheFixedOnesLowersThemAndFixedCountsStayBelowTheCount) {
  TStringGrid g(nullptr);
  g.SetFixedCols(3);
  g.SetColCount(2);
  EXPECT_EQ(g.GetFixedCols(), 1);
  g.SetRowCount(1);
  EXPECT_EQ(g.GetFixedRows(), 0);
  g.SetRowCount(0);  // counts never drop below one
  EXPECT_EQ(g.GetRowCount(), 1);
  // ColCount is 2 and RowCount is 1 at this point, so 2 fixed columns or 1 fixed row would leave
  // no cell that can scroll.
  EXPECT_THROW(g.SetFixedCols(2), EInvalidGridOperation);
  EXPECT_THROW(g.SetFixedRows(1), EInvalidGridOperation);
  EXPECT_THROW(g.SetFixedCols(-1), EInvalidGridOperation);
  // A setter that raised has changed nothing: the 1 from the clamping above is still there.
  EXPECT_EQ(g.GetFixedCols(), 1);
}

TEST(GridCounts, NewColumnsGetTheDefaultWidthAndIndexesBeyondTheCountReadTheDefault) {
  TStringGrid g(nullptr);
  // Index 4 is the last of the five default columns. The shrink to 3 has to drop its width, or the
  // 10 would come back when the count grows to 6.
  g.SetColWidths(4, 10);
  g.SetColCount(3);
  g.SetDefaultColWidth(30);
  g.SetColCount(6);
  EXPECT_EQ(g.GetColWidths(4), 30);  // the old 10 went with the shrink
  // Reading a width past the count falls back to the default, but writing one raises. Index 6 is
  // the first invalid one for a count of 6.
  EXPECT_EQ(g.GetColWidths(100), 30);
  EXPECT_THROW(g.SetColWidths(6, 5), EInvalidGridOperation);
  EXPECT_THROW(g.SetRowHeights(-1, 5), EInvalidGridOperation);
}

TEST(GridCounts, ScalingScalesSizesUnlessOnlyTheWindowedPartIsAsked) {
  TStringGrid g(nullptr);
  g.SetColWidths(2, 30);
  // The scale is a fraction, 3/2: 64 becomes 96, 24 becomes 36 and the single width of 30 becomes
  // 45. Row 4 has no height of its own and so reads the scaled default.
  g.ChangeScale(3, 2);
  EXPECT_EQ(g.GetDefaultColWidth(), 96);
  EXPECT_EQ(g.GetDefaultRowHeight(), 36);
  EXPECT_EQ(g.GetColWidths(2), 45);
  EXPECT_EQ(g.GetRowHeights(4), 36);
  // The qualified call skips the grid's own override and runs only the base part, so column 2
  // stays at 45 instead of doubling to 90.
  g.TWinControl::ChangeScale(2, 1);  // descendants that scale sizes themselves
  EXPECT_EQ(g.GetColWidths(2), 45);
}

TEST(GridCounts, MovingTheCurrentCellOutOfRangeRaises) {
  TStringGrid g(nullptr);
  // Valid columns are 0 to 4, so 5 is the first one out of range. One corner out of range is
  // enough to refuse a selection, as with the right column 9 below.
  EXPECT_THROW(g.SetCol(5), EInvalidGridOperation);
  EXPECT_THROW(g.SetRow(-1), EInvalidGridOperation);
  EXPECT_THROW(g.SetSelection({1, 1, 9, 1}), EInvalidGridOperation);
  EXPECT_EQ(g.GetCol(), 1);
}

// ---- Cell storage ---------------------------------------------------------------

TEST(StringGridCells, TextAndObjectAreIndependentAndSurviveAShrink) {
  TStringGrid g(nullptr);
  // The marker lives on the stack, so the grid may only keep the pointer and must not delete the
  // object.
  TObject marker;
  g.SetObjects(2, 3, &marker);
  EXPECT_EQ(g.GetCells(2, 3), L"");
  g.SetCells(2, 3, L"a");
  g.SetCells(2, 3, L"");
  EXPECT_EQ(g.GetObjects(2, 3), &marker);  // an object survives empty text
  g.SetCells(4, 4, L"corner");
  // The shrink to 2 x 2 puts both (2,3) and (4,4) outside the grid. The storage does not follow
  // the counts, so their contents are back when the counts grow again.
  g.SetColCount(2);
  g.SetRowCount(2);
  EXPECT_EQ(g.GetCells(4, 4), L"corner");  // still readable beyond the counts
  g.SetCells(7, 9, L"scratch");             // and writable
  g.SetColCount(8);
  g.SetRowCount(10);
  EXPECT_EQ(g.GetCells(4, 4), L"corner");
  EXPECT_EQ(g.GetCells(7, 9), L"scratch");
  EXPECT_EQ(g.GetObjects(2, 3), &marker);
  // A cell that was never written reads as empty text and a null object, however far out it lies;
  // it does not raise.
  EXPECT_EQ(g.GetCells(1000, 1000), L"");
  EXPECT_EQ(g.GetObjects(1000, 1000), nullptr);
}

TEST(StringGridCells, NegativeIndexesRaiseAndChangeNothing) {
  TStringGrid g(nullptr);
  // Only negative indexes are errors for cell storage; indexes past the counts are accepted, as
  // the test above shows. The whole-row accessor follows the same rule.
  EXPECT_THROW(g.SetCells(-1, 0, L"x"), EInvalidGridOperation);
  EXPECT_THROW(g.GetCells(0, -1), EInvalidGridOperation);
  EXPECT_THROW(g.SetObjects(0, -5, nullptr), EInvalidGridOperation);
  EXPECT_THROW(g.GetRows(-1), EInvalidGridOperation);
}

TEST(StringGridCells, RowsAndColsCopyTextAndObjectPerCell) {
  TStringGrid g(nullptr);
  g.SetColCount(3);
  TObject o1, o2;
  g.SetCells(0, 1, L"a");
  g.SetCells(1, 1, L"b");
  g.SetObjects(1, 1, &o1);
  g.SetCells(3, 1, L"hidden");  // beyond ColCount: not part of the row

  TStringList copy;
  // GetRows gives a string list view of one row. Its length is ColCount, so Assign copies items 0
  // to 2 and leaves out the cell at column 3.
  copy.Assign(g.GetRows(1));
  ASSERT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy.Get(1), L"b");
  EXPECT_EQ(copy.GetObject(1), &o1);

  // A shorter list writes its items and leaves the other cells.
  g.SetCells(2, 2, L"keep");
  TStringList two;
  two.AddObject(L"x", &o2);
  two.Add(L"y");
  // Assigning to the view writes into the grid: item 0 goes to (0,2) with its object, item 1 to
  // (1,2).
  g.GetRows(2)->Assign(&two);
  EXPECT_EQ(g.GetCells(0, 2), L"x");
  EXPECT_EQ(g.GetObjects(0, 2), &o2);
  EXPECT_EQ(g.GetCells(1, 2), L"y");
  EXPECT_EQ(g.GetCells(2, 2), L"keep");

  // Columns alike, over RowCount items.
  TStrings* col = g.GetCols(1);
  EXPECT_EQ(col->GetCount(), 5);
  EXPECT_EQ(col->Get(1), L"b");
  EXPECT_EQ(col->Get(2), L"y");
  // The column view is live too. Item 4 of column 1 is the cell (1,4), in the last of the five
  // rows.
  col->Put(4, L"z");
  EXPECT_EQ(g.GetCells(1, 4), L"z");

  // A row has a fixed length.
  EXPECT_THROW(g.GetRows(1)->Delete(0), EInvalidGridOperation);
  // With three columns the valid items are 0 to 2, so item 3 raises here even though the cell
  // (3,1) holds text and can be read through the grid.
  EXPECT_THROW(g.GetRows(1)->Get(3), EInvalidGridOperation);
  // Clear is allowed where Delete is not, because it empties the cells without changing the
  // length. It covers text and objects inside ColCount only, so column 3 keeps its text.
  g.GetRows(1)->Clear();
  EXPECT_EQ(g.GetCells(1, 1), L"");
  EXPECT_EQ(g.GetObjects(1, 1), nullptr);
  EXPECT_EQ(g.GetCells(3, 1), L"hidden");
}

TEST(StringGridCells, MovingAndDeletingCarryCellsWidthsAndTheCurrentCell) {
  TRecordingGrid g(nullptr);
  TObject o;
  // Row 1 holds each column's own number, so after a move the text tells which column a cell came
  // from.
  for (Integer c = 0; c < 5; ++c) g.SetCells(c, 1, std::to_wstring(c));
  g.SetObjects(1, 1, &o);
  g.SetColWidths(1, 11);
  g.SetCol(1);
  g.log.clear();
  // Columns 2 and 3 shift left by one to fill the gap, giving the order 0, 2, 3, 1, 4. That is why
  // (1,1) now reads "2".
  g.MoveColumn(1, 3);
  // The 11 in the entry is the width given to column 1 above. The comparison is exact, so it also
  // shows that the current cell follows its column without a SelectCell or Click.
  EXPECT_EQ(g.log, (std::vector<std::string>{"ColumnMoved 1,3 w11"}));
  EXPECT_EQ(g.GetCells(3, 1), L"1");
  EXPECT_EQ(g.GetObjects(3, 1), &o);
  EXPECT_EQ(g.GetCells(1, 1), L"2");
  EXPECT_EQ(g.GetCol(), 3);  // the current cell went with its column

  // Deleting a row moves it past the end and drops the count: its cells
  // and height stay in storage beyond the count.
  g.SetCells(1, 2, L"doomed");
  g.SetCells(1, 3, L"after");
  g.SetRowHeights(2, 40);
  // Row 3 moves up into row 2 and the deleted row lands at index 4, just past the new count of 4,
  // where its text can still be read.
  g.DeleteRow(2);
  EXPECT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(g.GetCells(1, 2), L"after");
  EXPECT_EQ(g.GetCells(1, 4), L"doomed");
}

TEST(StringGridCells, UpdatingFlagKeepsWritesFromRepainting) {
  GridFixture f;
  Pump();
  // Pending paints are handled first and the rest of the update region is cleared, so the checks
  // below see only what the writes to the cell invalidate.
  ValidateRect(f.h, nullptr);
  f.grid->SetUpdating(true);
  f.grid->SetCells(1, 1, L"quiet");
  RECT r;
  // GetUpdateRect returns zero when the window has nothing to repaint, so false means that the
  // write did not invalidate the cell.
  EXPECT_FALSE(GetUpdateRect(f.h, &r, FALSE));
  f.grid->SetUpdating(false);
  f.grid->SetCells(1, 1, L"loud");
  EXPECT_TRUE(GetUpdateRect(f.h, &r, FALSE));
}

// ---- Geometry -----------------------------------------------------------------

TEST(GridGeometry, CellRectsMouseCoordsAndVisibleCounts) {
  GridFixture f;
  // 300 x 150 client: 64+1 per column, 24+1 per row.
  EXPECT_EQ(f.grid->CellRect(0, 0), TRect(0, 0, 64, 24));
  // Column 2 starts at 2 * 65 = 130 and is 64 wide, row 1 starts at 25 and is 24 high. The right
  // and bottom edges are exclusive, so the grid line lies just outside the rectangle.
  EXPECT_EQ(f.grid->CellRect(2, 1), TRect(130, 25, 194, 49));
  // The fixed column is not counted. Columns 1 to 3 end at 259, while column 4 starts at 260 and
  // would need 324 of the 300 pixels.
  EXPECT_EQ(f.grid->GetVisibleColCount(), 3);  // columns 1..3 fit, 4 is cut
  // Rows 1 to 5 fit exactly: row 5 runs from 125 to 149 and its line takes the last pixel of the
  // 150.
  EXPECT_EQ(f.grid->GetVisibleRowCount(), 5);
  EXPECT_EQ(f.grid->CellRect(1, 15), TRect(0, 0, 0, 0));  // out of view
  struct Case {
    int x, y;
    Integer c, r;
  } cases[] = {{10, 10, 0, 0}, {70, 30, 1, 1}, {64, 24, 0, 0}, {65, 25, 1, 1}, {-1, 5, -1, -1}, {299, 149, 4, 5}};
  // A point on a grid line belongs to the cell before the line, so (64,24) is still cell (0,0) and
  // (65,25) is the first point of (1,1). A point outside gives -1 for both, even when one
  // coordinate alone would hit, as in (-1,5). A partly visible column can be hit: x = 299 is in
  // column 4.
  for (auto& c : cases) {
    Integer col, row;
    f.grid->MouseToCell(c.x, c.y, col, row);
    EXPECT_EQ(col, c.c) << c.x << "," << c.y;
    EXPECT_EQ(row, c.r) << c.x << "," << c.y;
  }
}

// Every change that moves cells moves CellRect and MouseToCell with it at
// once (the layout is kept between calls and must not go stale).
TEST(GridGeometry, CellsMoveWithEveryChangeOfTheLayout) {
  GridFixture f;
  // The steps build on one another on the same grid, so a rectangle includes all earlier changes
  // and the order matters. Narrowing column 1 from 64 to 30 moves column 2 from 130 to 96.
  // Removing the horizontal lines lifts row 6 from 61 to 58, one pixel for each of the three rows
  // above it. Lines of 3 pixels then put column 2 at 64 + 3 + 30 + 3 = 100.
  struct Step {
    const char* name;
    std::function<void(TStringGrid*)> change;
    TGridCoord cell;
    TRect rect;
  } steps[] = {
      {"as made", [](TStringGrid*) {}, {2, 2}, {130, 50, 194, 74}},
      {"a narrower column", [](TStringGrid* g) { g->SetColWidths(1, 30); }, {2, 2}, {96, 50, 160, 74}},
      {"a lower row", [](TStringGrid* g) { g->SetRowHeights(1, 10); }, {2, 2}, {96, 36, 160, 60}},
      {"scrolled down", [](TStringGrid* g) { g->SetTopRow(5); }, {2, 6}, {96, 50, 160, 74}},
      {"two fixed rows", [](TStringGrid* g) { g->SetFixedRows(2); }, {2, 6}, {96, 61, 160, 85}},
      {"no horizontal lines",
       [](TStringGrid* g) { g->SetOptions(g->GetOptions() - TGridOptions{goHorzLine, goFixedHorzLine}); },
       {2, 6}, {96, 58, 160, 82}},
      {"wider lines", [](TStringGrid* g) { g->SetGridLineWidth(3); }, {2, 6}, {100, 58, 164, 82}},
      {"a column moved", [](TStringGrid* g) { g->MoveColumn(1, 3); }, {2, 6}, {134, 58, 198, 82}},
      {"fewer columns", [](TStringGrid* g) { g->SetColCount(2); }, {2, 6}, {0, 0, 0, 0}},
  };
  for (auto& s : steps) {
    s.change(f.grid);
    EXPECT_EQ(f.grid->CellRect(s.cell.X, s.cell.Y), s.rect) << s.name;
    // An empty rectangle means the cell is not shown, so it has no point to test in the other
    // direction.
    if (s.rect.Right > s.rect.Left) {
      Integer c = -1, r = -1;
      // Bottom is exclusive, so Bottom - 1 is the last pixel row of the cell. That catches a
      // layout that is off by as little as one row height or line.
      f.grid->MouseToCell(s.rect.Left + 1, s.rect.Bottom - 1, c, r);
      EXPECT_EQ((TGridCoord{c, r}), s.cell) << s.name;
    }
  }
  // The client size counts too.
  f.grid->SetColCount(5);
  const Integer wide = f.grid->GetVisibleColCount();
  // After the shrink and regrowth all columns are 64 wide with 3 pixel lines, so column 4 starts
  // at 4 * 67 = 268, beyond the new width of 160.
  f.grid->SetBounds(0, 0, 160, f.grid->GetHeight());
  EXPECT_LT(f.grid->GetVisibleColCount(), wide);
  EXPECT_EQ(f.grid->CellRect(4, 6), TRect(0, 0, 0, 0));
}

// ---- Keyboard -------------------------------------------------------------------

TEST(GridKeys, ArrowsPagesHomeEndAndTabsMoveTheCurrentCell) {
  struct Case {
    const char* name;
    TGridCoord start;
    Word key;
    std::vector<int> held;
    TGridCoord want;
  } cases[] = {
      {"down", {1, 1}, VK_DOWN, {}, {1, 2}},
      {"up stops at the fixed row", {1, 1}, VK_UP, {}, {1, 1}},
      {"left stops at the fixed column", {1, 3}, VK_LEFT, {}, {1, 3}},
      {"right", {1, 3}, VK_RIGHT, {}, {2, 3}},
      {"right stops at the last column", {4, 3}, VK_RIGHT, {}, {4, 3}},
      {"page down by the visible rows", {2, 1}, VK_NEXT, {}, {2, 6}},
      {"page up", {2, 9}, VK_PRIOR, {}, {2, 4}},
      {"home", {3, 4}, VK_HOME, {}, {1, 4}},
      {"end", {2, 4}, VK_END, {}, {4, 4}},
      {"ctrl+home", {3, 4}, VK_HOME, {VK_CONTROL}, {1, 1}},
      {"ctrl+end", {2, 4}, VK_END, {VK_CONTROL}, {4, 19}},
      {"tab", {2, 4}, VK_TAB, {}, {3, 4}},
      {"tab wraps to the next row", {4, 4}, VK_TAB, {}, {1, 5}},
      {"tab wraps to the top", {4, 19}, VK_TAB, {}, {1, 1}},
      {"shift+tab wraps back", {1, 4}, VK_TAB, {VK_SHIFT}, {4, 3}},
  };
  GridFixture f;
  // Without goTabs the Tab cases would leave the cell where it is.
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goTabs});
  for (auto& c : cases) {
    // The start cell is set anew for each case, so the cases do not depend on one another or on
    // their order.
    f.grid->FocusCell(c.start.X, c.start.Y, true);
    // The scope object lives for one pass of the loop, so modifier keys held for one case do not
    // leak into the next. It must exist before the key is sent.
    KeyStateScope keys(c.held);
    f.Key(c.key);
    EXPECT_EQ(f.Cur(), c.want) << c.name << ": got " << f.grid->GetCol() << "," << f.grid->GetRow();
  }
}

TEST(GridKeys, TabIsLeftAloneWithoutGoTabs) {
  GridFixture f;
  // A control answers WM_GETDLGCODE with the keys it wants for itself. Without the Tab flag, Tab
  // stays available for moving the focus between controls.
  EXPECT_EQ(SendMessageW(f.h, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
  f.Key(VK_TAB);
  EXPECT_EQ(f.Cur(), (TGridCoord{1, 1}));
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goTabs, goEditing});
  LRESULT code = SendMessageW(f.h, WM_GETDLGCODE, 0, 0);
  // The comparison is exact: the two added options ask for Tab and for characters, on top of the
  // arrow keys.
  EXPECT_EQ(code, DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS);
}

TEST(GridKeys, ShiftExtendsTheSelectionFromTheAnchor) {
  GridFixture f;
  f.grid->FocusCell(2, 2, true);
  {
    // The block ends the held Shift before the Left key below. From the anchor (2,2) the keys lead
    // over (2,3) and (2,4) to (3,4), and the current cell is the moving end of the selection.
    KeyStateScope shift({VK_SHIFT});
    f.Key(VK_DOWN);
    f.Key(VK_DOWN);
    f.Key(VK_RIGHT);
  }
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{2, 2, 3, 4}));
  EXPECT_EQ(f.Cur(), (TGridCoord{3, 4}));
  f.Key(VK_LEFT);  // without Shift the selection collapses
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{2, 4, 2, 4}));

  // Without goRangeSelect Shift does not extend.
  f.grid->SetOptions(f.grid->GetOptions() - TGridOptions{goRangeSelect});
  KeyStateScope shift({VK_SHIFT});
  f.Key(VK_DOWN);
  // The key still moves the cell from (2,4) to (2,5), but the anchor moves along, so a single cell
  // is selected.
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{2, 5, 2, 5}));
}

TEST(GridKeys, RowSelectSelectsWholeRowsAndScrollsSideways) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goRowSelect});
  f.Key(VK_DOWN);
  // The selection spans all columns that are not fixed, 1 to 4, whatever the current column is.
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{1, 2, 4, 2}));
  f.Key(VK_RIGHT);
  // With whole rows selected there is no cell to move sideways to, so Right scrolls by one column
  // and leaves the row alone.
  EXPECT_EQ(f.grid->GetLeftCol(), 2);
  EXPECT_EQ(f.grid->GetRow(), 2);
  EXPECT_EQ(SendMessageW(f.h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

// ---- Hooks and their order -------------------------------------------------------

TEST(GridHooks, AMoveAsksSelectCellThenScrollsThenClicks) {
  GridFixture f;
  // Row 5 is the last one fully visible with the top row at 1. The log is cleared afterwards so
  // that it holds only what the key causes.
  f.grid->FocusCell(1, 5, true);
  f.grid->log.clear();
  f.Key(VK_DOWN);  // row 6 is below the last fully visible row
  // SelectCell comes first because it can still refuse the move, and Click comes last, when the
  // cell and the scroll position are settled. The top row goes from 1 to 2, just enough to show
  // row 6 in full.
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"SelectCell 1,6", "TopLeftChanged", "Click"}));
  EXPECT_EQ(f.grid->GetTopRow(), 2);

  // A veto keeps the cell and nothing else happens: no Click either.
  f.grid->vetoCol = 2;
  f.grid->log.clear();
  f.Key(VK_RIGHT);
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"SelectCell 2,6"}));
  EXPECT_EQ(f.Cur(), (TGridCoord{1, 6}));

  // The Row setter goes the same way.
  f.grid->log.clear();
  f.grid->SetRow(3);
  // Row 3 is already in view with the top row at 2, so no TopLeftChanged appears between the two
  // entries.
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"SelectCell 1,3", "Click"}));
}

TEST(GridHooks, CountAndSizeChangesReportTheirHooks) {
  GridFixture f;
  f.grid->SetColCount(7);
  f.grid->SetRowCount(3);
  f.grid->SetColWidths(2, 20);
  f.grid->SetColWidths(2, 20);  // unchanged: no hook
  // SizeChanged carries the counts from before the change: 5,20 for the new column count, then
  // 7,20 when the rows drop to 3.
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"SizeChanged 5,20", "SizeChanged 7,20", "ColWidthsChanged"}));
}

TEST(GridHooks, PaintDrawsEveryVisibleCellWithItsState) {
  GridFixture f;
  // With this option the focused cell is drawn as selected too, which is why (2,3) is expected to
  // carry both states below.
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goDrawFocusSelected});
  f.grid->FocusCell(2, 2, true);
  KeyStateScope shift({VK_SHIFT});
  f.Key(VK_DOWN);
  // Paints left over from the key press are handled before recording starts, so the list holds one
  // full paint only.
  Pump();
  f.grid->recordDraw = true;
  f.grid->drawn.clear();
  InvalidateRect(f.h, nullptr, FALSE);
  // UpdateWindow paints at once instead of waiting for the message loop, so all cells are recorded
  // before the flag is switched off.
  UpdateWindow(f.h);
  f.grid->recordDraw = false;
  // 5 columns (the last cut) and 6 rows (the last one ends at the client edge).
  EXPECT_EQ(f.grid->drawn.size(), 5u * 6u);
  ASSERT_TRUE(f.grid->Find(0, 0) && f.grid->Find(3, 0) && f.grid->Find(0, 4) && f.grid->Find(4, 5));
  EXPECT_TRUE((f.grid->Find(0, 0)->state == TGridDrawState{gdFixed}));
  EXPECT_TRUE((f.grid->Find(3, 0)->state == TGridDrawState{gdFixed}));
  EXPECT_TRUE((f.grid->Find(2, 2)->state == TGridDrawState{gdSelected}));
  EXPECT_TRUE((f.grid->Find(2, 3)->state == TGridDrawState{gdSelected, gdFocused}));
  EXPECT_TRUE((f.grid->Find(3, 3)->state == TGridDrawState{}));
  // In blocks: the fixed corner, the fixed row, the fixed column, the rest.
  auto block = [](const TRecordingGrid::Drawn& d) { return d.r == 0 ? (d.c == 0 ? 0 : 1) : d.c == 0 ? 2 : 3; };
  // Only the order of the four blocks is checked; the order of the cells inside a block is left
  // open.
  EXPECT_TRUE(std::is_sorted(f.grid->drawn.begin(), f.grid->drawn.end(),
                             [&](auto& a, auto& b) { return block(a) < block(b); }));
}

// A DrawCell may change the canvas; the next cell still starts with the
// grid's font and the colours of its state.
class TFontGrid : public TRecordingGrid {
 public:
  using TRecordingGrid::TRecordingGrid;
  struct Seen {
    UnicodeString name;
    bool bold;
    TColor text, back;
  };
  std::map<std::pair<Integer, Integer>, Seen> seen;
  void DrawCell(Integer c, Integer r, const TRect& rect, TGridDrawState st) override {
    TCanvas* cv = Canvas();
    // The canvas state is copied before this cell changes anything, so the entry shows what the
    // grid had prepared for the cell.
    seen[{c, r}] = {cv->GetFont()->GetName(), cv->GetFont()->GetStyle().Contains(fsBold), cv->GetFont()->GetColor(),
                    cv->GetBrush()->GetColor()};
    // One cell changes font, style and both colours. If the grid did not set them again, the cells
    // drawn after it would show these values in their entries.
    if (c == 1 && r == 1) {
      cv->GetFont()->SetName(L"Courier New");
      cv->GetFont()->SetStyle(TFontStyles{fsBold});
      cv->GetFont()->SetColor(clRed);
      cv->GetBrush()->SetColor(clYellow);
    }
    TRecordingGrid::DrawCell(c, r, rect, st);
  }
};

TEST(GridHooks, EveryCellStartsWithTheGridsFontAndItsStatesColours) {
  GridFixtureOf<TFontGrid> f;
  f.grid->GetFont()->SetColor(clNavy);
  f.grid->SetSelection({2, 1, 3, 2});  // the current cell is (3, 2)
  // The grid needs the focus for (3,2) to count as the focused cell. As goDrawFocusSelected is off
  // here, that cell keeps the window colours although it lies inside the selection.
  f.grid->SetFocus();
  InvalidateRect(f.h, nullptr, FALSE);
  UpdateWindow(f.h);
  const UnicodeString name = f.grid->GetFont()->GetName();
  struct Case {
    Integer c, r;
    TColor text, back;
  } cases[] = {{1, 2, clNavy, clWindow}, {2, 1, clHighlightText, clHighlight}, {3, 2, clNavy, clWindow},
               {0, 3, clNavy, clBtnFace}, {4, 4, clNavy, clWindow}, {2, 0, clNavy, clBtnFace}};
  for (auto& c : cases) {
    // The entry is checked first because the map's index operator would quietly add an empty one
    // for a cell that was never drawn.
    ASSERT_TRUE(f.grid->seen.count({c.c, c.r})) << c.c << "," << c.r;
    const auto& s = f.grid->seen[{c.c, c.r}];
    EXPECT_EQ(s.name, name) << c.c << "," << c.r;
    EXPECT_FALSE(s.bold) << c.c << "," << c.r;
    EXPECT_EQ(s.text, c.text) << c.c << "," << c.r;
    EXPECT_EQ(s.back, c.back) << c.c << "," << c.r;
  }
}

// ---- Editing --------------------------------------------------------------------

TEST(GridEditing, TypingOpensTheEditorAndWritesBackOnEveryChange) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  f.grid->SetCells(1, 1, L"old");
  f.grid->log.clear();
  f.Char(L'n');
  Pump();  // the first character is posted to the editor
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(ed->GetOwner(), f.grid);
  EXPECT_EQ(ed->GetBoundsRect(), f.grid->CellRect(1, 1));
  EXPECT_EQ(GetFocus(), ed->GetHandle());
  // These characters go straight to the editor's window, because it has taken the focus from the
  // grid.
  SendMessageW(ed->GetHandle(), WM_CHAR, L'e', 1);
  SendMessageW(ed->GetHandle(), WM_CHAR, L'w', 1);
  EXPECT_EQ(f.grid->GetCells(1, 1), L"new");
  // The mask, the text and the limit are asked for once when the editor opens; after that each
  // character writes the whole text back. The first entry is "n" and not "oldn": the first typed
  // character replaces the old text.
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"CreateEditor", "GetEditMask", "GetEditText", "GetEditLimit",
                                                    "SetEditText n", "SetEditText ne", "SetEditText new"}));
  // Enter closes the editor; the text stays.
  SendMessageW(ed->GetHandle(), WM_CHAR, L'\r', 1);
  EXPECT_FALSE(f.grid->GetEditorMode());
  EXPECT_FALSE(ed->Visible());
  EXPECT_EQ(GetFocus(), f.h);
  EXPECT_EQ(f.grid->GetCells(1, 1), L"new");

  // The editor is created once.
  f.grid->log.clear();
  f.Key(VK_DOWN);
  f.Char(L'z');
  Pump();
  // The same object is reused for another cell, so a pointer to the editor stays valid after it
  // closes.
  EXPECT_EQ(f.grid->GetInplaceEditor(), ed);
  EXPECT_EQ(f.grid->GetCells(1, 2), L"z");
  EXPECT_EQ(std::count(f.grid->log.begin(), f.grid->log.end(), "CreateEditor"), 0);
}

TEST(GridEditing, EscapeRestoresTheTextFromWhenEditingBegan) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  f.grid->SetCells(1, 1, L"keep");
  f.Key(VK_F2);
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->GetText(), L"keep");
  // After F2 the typed character is added at the end, whereas opening the editor by typing
  // replaces the text.
  SendMessageW(ed->GetHandle(), WM_CHAR, L'!', 1);
  EXPECT_EQ(f.grid->GetCells(1, 1), L"keep!");
  SendMessageW(ed->GetHandle(), WM_CHAR, 27, 1);
  // The cell already holds "keep!" because changes are written as they are typed. Cancelling
  // therefore has to write the earlier text back; closing the editor alone would not be enough.
  EXPECT_EQ(f.grid->GetCells(1, 1), L"keep");
  EXPECT_FALSE(f.grid->GetEditorMode());
  EXPECT_FALSE(ed->Visible());
}

TEST(GridEditing, EditorKeysGoToTheGridAndTheEditorFollowsOrHides) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  f.Char(L'a');
  Pump();
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_NE(ed, nullptr);
  SendMessageW(ed->GetHandle(), WM_KEYDOWN, VK_DOWN, 1);  // the grid moves; the editor closes
  EXPECT_EQ(f.Cur(), (TGridCoord{1, 2}));
  EXPECT_FALSE(ed->Visible());
  EXPECT_EQ(f.grid->GetCells(1, 1), L"a");

  // With goAlwaysShowEditor the editor follows the current cell and Left at
  // the start of the text leaves the cell.
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goAlwaysShowEditor});
  // Setting the option shows the editor at once, without a key press.
  EXPECT_TRUE(ed->Visible());
  f.grid->SetCells(2, 2, L"two");
  SendMessageW(ed->GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);  // all selected: at the right edge
  EXPECT_EQ(f.Cur(), (TGridCoord{2, 2}));
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(ed->GetText(), L"two");
  EXPECT_EQ(ed->GetBoundsRect(), f.grid->CellRect(2, 2));
}

TEST(GridEditing, LengthLimitReadOnlyCellsAndEnterToOpen) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  // The limit must be in place before the editor opens, since the grid asks for it at that moment.
  f.grid->limit = 3;
  f.Char(L'\r');  // Enter opens the editor on the current cell
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(f.grid->GetEditorMode());
  // All five characters are sent, but the editor takes only the first three, so the cell never
  // holds more than the limit.
  for (wchar_t ch : std::wstring(L"abcde")) SendMessageW(ed->GetHandle(), WM_CHAR, ch, 1);
  EXPECT_EQ(f.grid->GetCells(1, 1), L"abc");
  SendMessageW(ed->GetHandle(), WM_CHAR, L'\r', 1);

  // With the flag off the editor still shows the cell's text, but neither the posted character nor
  // the ones sent directly may change the editor or the cell.
  f.grid->modifiable = false;
  f.grid->SetCells(2, 1, L"fixed");
  f.Key(VK_RIGHT);
  f.Char(L'x');
  Pump();
  SendMessageW(ed->GetHandle(), WM_CHAR, L'y', 1);
  SendMessageW(ed->GetHandle(), WM_CHAR, 8, 1);
  EXPECT_EQ(f.grid->GetCells(2, 1), L"fixed");
  EXPECT_EQ(ed->GetText(), L"fixed");
}

TEST(GridEditing, TheCellsMaskShapesTheInputAndEveryMaskedChangeIsWritten) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  // The capture stands ready before any typing, so that the end of the test can check that the
  // mask brought up no message box.
  MessageBoxCapture boxes;
  // Only column 2 gets a mask. For other columns the value is left as it came, which gives the
  // plain editor checked at the end.
  f.grid->OnGetEditMask = [](TObject*, Integer c, Integer, UnicodeString& v) {
    if (c == 2) v = L"99/99;1;_";
  };
  f.Key(VK_RIGHT);
  f.Char(L'1');
  Pump();
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->GetEditMask(), L"99/99;1;_");
  // Together with the posted "1" the input is 1, 2, x, 3. The mask refuses the x and supplies the
  // slash itself, so the editor shows 12/3 and one blank.
  for (wchar_t ch : std::wstring(L"2x3")) SendMessageW(ed->GetHandle(), WM_CHAR, ch, 1);
  EXPECT_EQ(ed->GetEditText(), L"12/3_");
  EXPECT_EQ(f.grid->GetCells(2, 1), ed->GetText());
  // Only the filled part is compared, so the test does not fix what the cell holds for the
  // position still open.
  EXPECT_EQ(f.grid->GetCells(2, 1).substr(0, 4), L"12/3");

  // The next cell has no mask: plain input again.
  SendMessageW(ed->GetHandle(), WM_CHAR, L'\r', 1);
  f.Key(VK_RIGHT);
  f.Char(L'x');
  Pump();
  EXPECT_EQ(ed->GetEditMask(), L"");
  EXPECT_EQ(f.grid->GetCells(3, 1), L"x");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(GridEditing, RecreatingTheEditorWindowKeepsTextAndEditing) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  f.Char(L'a');
  Pump();
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_NE(ed, nullptr);
  // The mark is put on the window, not on the control. If it is gone after the next call, the
  // control has a new window.
  TestUtil::MarkWindow(ed->GetHandle());
  ed->SetAlignment(taRightJustify);
  EXPECT_FALSE(TestUtil::IsMarkedWindow(ed->GetHandle())) << "a new window";
  EXPECT_TRUE(GetWindowLongW(ed->GetHandle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(ed->GetText(), L"a");
  // The handle is fetched again because the old one went with the old window. The result "ab"
  // shows that the new window still writes to the cell and that its text was not replaced.
  SendMessageW(ed->GetHandle(), WM_CHAR, L'b', 1);
  EXPECT_EQ(f.grid->GetCells(1, 1), L"ab");
}

TEST(GridEditing, EditorAndGridCanGoInEitherOrderWhileEditing) {
  {
    GridFixture f;
    f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
    f.Char(L'a');
    Pump();
    ASSERT_NE(f.grid->GetInplaceEditor(), nullptr);
    delete f.grid->GetInplaceEditor();  // the grid forgets it and makes a new one
    EXPECT_EQ(f.grid->GetInplaceEditor(), nullptr);
    // The deleted editor had the focus, so the grid takes it back before the next keys.
    f.grid->SetFocus();
    f.Key(VK_DOWN);
    f.Char(L'b');
    Pump();
    ASSERT_NE(f.grid->GetInplaceEditor(), nullptr);
    EXPECT_EQ(f.grid->GetCells(1, 2), L"b");
    // The grid goes while its editor has the focus.
    delete f.grid;
    // Messages still waiting for the deleted windows are handled here. From this point f.grid
    // points to a deleted object and must not be used.
    Pump();
    // The form has let go of the grid, so it will not delete it a second time when the fixture
    // ends.
    EXPECT_EQ(f.form->ControlCount(), 0);
  }
  Pump();
}

TEST(GridEditing, NoEditorWithoutGoEditingAndCharactersReachKeyPress) {
  GridFixture f;
  std::wstring pressed;
  // Without goEditing the character stays with the grid and arrives at its key handler instead of
  // opening an editor.
  f.grid->OnKeyPress = [&](TObject*, wchar_t& k) { pressed += k; };
  f.Char(L'q');
  Pump();
  EXPECT_EQ(f.grid->GetInplaceEditor(), nullptr);
  EXPECT_EQ(pressed, L"q");
  f.Key(VK_F2);
  EXPECT_EQ(f.grid->GetInplaceEditor(), nullptr);
}

// ---- Mouse -----------------------------------------------------------------------

TEST(GridMouse, ClickMovesShiftClickAndDragExtend) {
  GridFixture f;
  f.Click(3, 2);
  EXPECT_EQ(f.Cur(), (TGridCoord{3, 2}));
  EXPECT_EQ(f.grid->log.back(), "Click");
  f.Click(1, 4, MK_LBUTTON | MK_SHIFT);
  // The anchor is (3,2) from the first click. The new corner lies to its left, and the selection
  // is still reported with left before right.
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{1, 2, 3, 4}));

  TPoint a = f.Centre(2, 1), b = f.Centre(3, 3);
  f.Down(a.X, a.Y);
  f.Move(b.X, b.Y);
  f.Up(b.X, b.Y);
  // During a mouse drag the current cell stays where the button went down and only the far corner
  // moves. With Shift and the arrow keys the current cell is the end that moves.
  EXPECT_EQ(f.Cur(), (TGridCoord{2, 1}));
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{2, 1, 3, 3}));

  // Clicks on fixed cells leave the current cell.
  f.Click(0, 3);
  f.Click(3, 0);
  EXPECT_EQ(f.Cur(), (TGridCoord{2, 1}));
}

TEST(GridMouse, DraggingAColumnBorderInTheFixedRowSizesTheColumn) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goColSizing, goRowSizing});
  f.grid->log.clear();
  // The border after column 1 is at x = 128 (64 + 1 + 64 - 1 .. 129).
  f.Down(129, 10);
  // Column 1 covers 65 to 128, so x = 129 is exactly the line after it.
  EXPECT_EQ(f.grid->GetGridState(), gsColSizing);
  f.Move(150, 10);
  f.Up(159, 10);
  EXPECT_EQ(f.grid->GetGridState(), gsNormal);
  // The width is the release point minus the column's left edge, 159 - 65 = 94. The stop at 150 on
  // the way changes nothing, so the log has a single entry.
  EXPECT_EQ(f.grid->GetColWidths(1), 94);
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"ColWidthsChanged"}));
  EXPECT_EQ(f.Cur(), (TGridCoord{1, 1}));

  // Rows: the border under row 2 in the fixed column.
  f.Down(10, 74);
  EXPECT_EQ(f.grid->GetGridState(), gsRowSizing);
  // Row 2 starts at 50 and its line is at 74. Releasing at 64 leaves 64 - 50 = 14.
  f.Up(10, 64);
  EXPECT_EQ(f.grid->GetRowHeights(2), 14);

  // Away from a border, or without the option, a press does not size.
  f.Down(100, 10);
  f.Up(120, 10);
  EXPECT_EQ(f.grid->GetColWidths(1), 94);
  f.grid->SetOptions(f.grid->GetOptions() - TGridOptions{goColSizing});
  // With a width of 94 the border is now at 65 + 94 = 159, so this press hits it and only the
  // missing option keeps the column as it is.
  f.Down(159, 10);
  f.Up(200, 10);
  EXPECT_EQ(f.grid->GetColWidths(1), 94);
}

TEST(GridMouse, DraggingAFixedHeaderMovesTheColumn) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goColMoving});
  // The text marks column 1, so its new place can be found after the drag.
  f.grid->SetCells(1, 1, L"one");
  TPoint a = f.Centre(1, 0), b = f.Centre(3, 0);
  f.Down(a.X, a.Y);
  EXPECT_EQ(f.grid->GetGridState(), gsColMoving);
  f.Move(b.X, b.Y);
  f.Up(b.X, b.Y);
  EXPECT_EQ(f.grid->GetCells(3, 1), L"one");
  EXPECT_EQ(f.grid->log.back(), "ColumnMoved 1,3 w64");
}

TEST(GridMouse, DraggingAHeaderShowsWhereTheColumnWillLand) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goColMoving});
  // The test moves the real mouse cursor, so its position is saved here and put back at the end.
  POINT saved;
  GetCursorPos(&saved);
  HDC dc = GetDC(f.h);
  struct Case {
    const char* name;
    Integer from, to;
    int lineX;  // a pixel of the line, in cell (to, 2)
  } cases[] = {{"forward: the right edge of the target", 1, 3, 258}, {"back: the left edge", 3, 1, 65}};
  for (auto& c : cases) {
    // The pixel is read before the drag as the reference. y = 60 lies inside row 2, below the
    // header, where the line has to show as well.
    const COLORREF plain = GetPixel(dc, c.lineX, 60);
    TPoint a = f.Centre(c.from, 0), b = f.Centre(c.to, 0);
    // The cursor waits over the target, inside the grid (the move timer must
    // not scroll): moving it makes a mouse move of its own, which may come
    // late on a busy machine and must then land where the posted one does.
    POINT over{b.X, b.Y};
    ClientToScreen(f.h, &over);
    SetCursorPos(over.x, over.y);
    Pump();
    Sleep(30);
    Pump();
    f.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.X, a.Y));
    f.Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.X, b.Y));
    // The line is drawn by inverting the pixels below it. The mask removes the top byte, which the
    // complement sets but a colour read from the screen does not.
    EXPECT_EQ(GetPixel(dc, c.lineX, 60), ~plain & 0xFFFFFF) << c.name;
    EXPECT_EQ(GetPixel(dc, c.lineX + 10, 60), plain) << c.name;
    f.Post(WM_LBUTTONUP, 0, MAKELPARAM(b.X, b.Y));
    // Releasing the button takes the line away again. All columns are equally wide, so the second
    // case can use the same positions after the first move.
    EXPECT_EQ(GetPixel(dc, c.lineX, 60), plain) << c.name;
    EXPECT_EQ(f.grid->log.back(), "ColumnMoved " + std::to_string(c.from) + "," + std::to_string(c.to) + " w64");
  }
  ReleaseDC(f.h, dc);
  SetCursorPos(saved.x, saved.y);
}

TEST(GridMouse, SelectingPastTheBottomEdgeScrollsOnTheTimer) {
  GridFixture f;
  POINT saved;
  GetCursorPos(&saved);
  TPoint a = f.Centre(2, 2);
  f.Down(a.X, a.Y);
  ASSERT_EQ(f.grid->GetGridState(), gsSelecting);
  // y = 200 is below the client height of 150. No mouse move is sent to the grid; the scrolling
  // has to come from the timer while the real cursor is out there.
  POINT below{a.X, 200};
  ClientToScreen(f.h, &below);
  SetCursorPos(below.x, below.y);
  // The message loop must run here, because timer messages are only delivered through it.
  EXPECT_TRUE(PumpUntil([&] { return f.grid->GetTopRow() >= 4; }));
  f.Up(a.X, 149);
  SetCursorPos(saved.x, saved.y);
  EXPECT_EQ(f.grid->GetGridState(), gsNormal);
  EXPECT_EQ(f.Cur(), (TGridCoord{2, 2}));
  TGridRect sel = f.grid->GetSelection();
  EXPECT_EQ(sel.Top, 2);
  // With the top row at 4 or more, the five visible rows reach at least row 8, so a bound of 7
  // leaves one row of play for the timing.
  EXPECT_GE(sel.Bottom, 7);  // the anchor went down with the scrolling
  const Integer top = f.grid->GetTopRow();
  Pump();
  Sleep(50);
  Pump();
  EXPECT_EQ(f.grid->GetTopRow(), top);  // the timer stopped with the button
}

TEST(GridMouse, WheelMovesTheCurrentRow) {
  GridFixture f;
  // The wheel message carries screen coordinates, unlike the button messages, so the point is
  // converted first.
  POINT p{50, 50};
  ClientToScreen(f.h, &p);
  SendMessageW(f.h, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(p.x, p.y));
  EXPECT_EQ(f.grid->GetRow(), 2);
  SendMessageW(f.h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(p.x, p.y));
  // The second step up has no effect: the current row is already 1 and row 0 is fixed.
  SendMessageW(f.h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(p.x, p.y));
  EXPECT_EQ(f.grid->GetRow(), 1);
}

// ---- Scrolling ------------------------------------------------------------------

TEST(GridScrolling, BarsUseTheFixedScaleBothWays) {
  GridFixture f;  // 20 rows, 5 visible: TopRow runs 1..15 on 0..127
  EXPECT_TRUE(GetWindowLongW(f.h, GWL_STYLE) & WS_VSCROLL);
  int lo = -1, hi = -1;
  GetScrollRange(f.h, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 127);
  struct Case {
    int pos;
    Integer top;
  } cases[] = {{0, 1}, {127, 15}, {64, MulDiv(64, 14, 127) + 1}, {30, MulDiv(30, 14, 127) + 1}};
  // The 127 bar positions cover the 14 steps from row 1 to row 15. Position 64 gives 64 * 14 /
  // 127, rounded to 7, so the top row is 8; position 30 gives 3 and so row 4.
  for (auto& c : cases) {
    SendMessageW(f.h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.pos), 0);
    EXPECT_EQ(f.grid->GetTopRow(), c.top) << c.pos;
  }
  f.grid->SetTopRow(8);
  // This is the same scale in the other direction: 7 * 127 / 14 is 63.5, which MulDiv rounds up to
  // 64, the position that led to row 8 above.
  EXPECT_EQ(GetScrollPos(f.h, SB_VERT), MulDiv(8 - 1, 127, 20 - 5 - 1));
  SendMessageW(f.h, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(f.grid->GetTopRow(), 9);
  SendMessageW(f.h, WM_VSCROLL, SB_PAGEUP, 0);
  // A page is the five visible rows, so 9 becomes 4.
  EXPECT_EQ(f.grid->GetTopRow(), 4);
  SendMessageW(f.h, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(f.grid->GetTopRow(), 15);
  // Thumb tracking moves only with goThumbTracking.
  SendMessageW(f.h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
  EXPECT_EQ(f.grid->GetTopRow(), 15);
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goThumbTracking});
  SendMessageW(f.h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
  EXPECT_EQ(f.grid->GetTopRow(), 1);
  // Horizontal: 5 columns, 3 visible, LeftCol 1..2.
  SendMessageW(f.h, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 127), 0);
  // With the left column at 2, columns 2 to 4 end at 260 of the 300 pixels, so nothing is left to
  // scroll to.
  EXPECT_EQ(f.grid->GetLeftCol(), 2);
}

TEST(GridScrolling, BarsGoWhenEverythingFits) {
  // Even four default columns take only 4 * 65 = 260 pixels and four rows 4 * 25 = 100, so the 300
  // x 150 client needs no bars.
  GridFixture f(3, 4);
  EXPECT_FALSE(GetWindowLongW(f.h, GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(GetWindowLongW(f.h, GWL_STYLE) & WS_HSCROLL);
  f.grid->SetRowCount(30);
  EXPECT_TRUE(GetWindowLongW(f.h, GWL_STYLE) & WS_VSCROLL);
  f.grid->SetTopRow(20);
  f.grid->SetRowCount(4);  // the top row comes back into range
  // Row 20 no longer exists after the shrink, and all four rows fit, so the top row goes back to
  // the first one that is not fixed.
  EXPECT_EQ(f.grid->GetTopRow(), 1);
  EXPECT_FALSE(GetWindowLongW(f.h, GWL_STYLE) & WS_VSCROLL);
}

}  // namespace
