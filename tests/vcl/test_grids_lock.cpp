// The grid's update lock, bulk row deletion, the parked selection, fixed
// counts changed at run time and refused moves.
#include <algorithm>
#include <string>
#include <vector>

#include "test_grids_util.h"

using namespace GridsTest;

namespace {

// Reads the live window style, so it tells whether the bar is shown now, not what the grid's
// properties ask for.
bool HasVScroll(HWND h) { return GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL; }

// Wheel messages carry screen coordinates, unlike button messages, so the client point is
// converted before it is packed.
LPARAM ScreenPoint(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return MAKELPARAM(p.x, p.y);
}

// Keeps the matching entries in their logged order. rfind with position 0 can match only at the
// start, so a prefix inside an entry does not count.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& e : log)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

// ---- The parked selection ------------------------------------------------------

TEST(GridParkedSelection, IsAcceptedAndStaysParkedAtTheNewCounts) {
  GridFixture f;  // 5 x 20
  // The parked cell is the one at column ColCount and row RowCount, here 5,20, one past the last
  // cell 4,19 in both directions.
  f.grid->SetSelection({5, 20, 5, 20});
  EXPECT_EQ(f.Cur(), (TGridCoord{5, 20}));
  f.grid->SetRowCount(30);
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{5, 30, 5, 30}));
  f.grid->SetColCount(3);
  f.grid->SetFixedRows(2);
  f.grid->SetFixedCols(0);
  f.grid->MoveRow(2, 5);
  f.grid->DeleteRow(3);
  // The row count goes from 30 to 29 with the single delete and to 25 with these four. The parked
  // cell has to follow each change, or it would be left as an ordinary cell out of range.
  f.grid->DeleteRows(2, 4);
  EXPECT_EQ(f.grid->GetRowCount(), 25);
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{3, 25, 3, 25}));
  // Only the one cell past both counts parks; other cells outside still raise.
  EXPECT_THROW(f.grid->SetSelection({1, 1, 3, 1}), EInvalidGridOperation);
  // Row 24 is the last real row, so only the column is past its count and the call is refused.
  EXPECT_THROW(f.grid->SetSelection({3, 24, 3, 24}), EInvalidGridOperation);
  EXPECT_EQ(f.grid->GetSelection(), (TGridRect{3, 25, 3, 25}));
}

TEST(GridParkedSelection, PaintingScrollingAndTheEditorTolerateIt) {
  GridFixture f;
  // With both options on, the editor shows without a key press, which the next assertion relies
  // on.
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing, goAlwaysShowEditor});
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_TRUE(ed && ed->Visible());
  f.grid->SetSelection({5, 20, 5, 20});
  EXPECT_FALSE(ed->Visible());

  // Recording is on only around UpdateWindow, which paints synchronously, so the list holds this
  // one full repaint.
  f.grid->recordDraw = true;
  InvalidateRect(f.h, nullptr, FALSE);
  UpdateWindow(f.h);
  f.grid->recordDraw = false;
  // Five columns by six rows, the fixed row and five normal ones, make 30 calls. The parked cell
  // adds none.
  EXPECT_EQ(f.grid->drawn.size(), 5u * 6u);
  for (auto& d : f.grid->drawn)
    EXPECT_FALSE(d.state.Contains(gdSelected) || d.state.Contains(gdFocused)) << d.c << "," << d.r;

  // Five normal rows are in view, so a page takes the top row from 1 to 6. Scrolling must leave
  // the selection parked.
  f.Post(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(f.grid->GetTopRow(), 6);
  f.grid->InvalidateCell(5, 20);
  EXPECT_EQ(f.Cur(), (TGridCoord{5, 20}));

  // Selecting a row again takes the first normal column; the editor is back.
  f.grid->SetRow(3);
  EXPECT_EQ(f.Cur(), (TGridCoord{1, 3}));
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(ed->GetBoundsRect(), f.grid->CellRect(1, 3));
}

TEST(GridParkedSelection, KeysAndTheWheelLandOnTheFirstNormalCell) {
  GridFixture f;
  struct Case {
    const char* name;
    UINT msg;
    WPARAM w;
  } cases[] = {{"down", WM_KEYDOWN, VK_DOWN},    {"up", WM_KEYDOWN, VK_UP},
               {"end", WM_KEYDOWN, VK_END},      {"page down", WM_KEYDOWN, VK_NEXT},
               {"wheel down", WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA)},
               {"wheel up", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)}};
  for (auto& c : cases) {
    // Each case ends on 1,1, so the grid is parked again for the next one, and the log is cleared
    // of whatever parking wrote.
    f.grid->SetSelection({5, 20, 5, 20});
    f.grid->log.clear();
    f.Post(c.msg, c.w, c.msg == WM_MOUSEWHEEL ? ScreenPoint(f.h, 50, 50) : 1);
    EXPECT_EQ(f.grid->GetSelection(), (TGridRect{1, 1, 1, 1})) << c.name;
    // The first key or notch only enters the grid: down gives 1,1 and not 1,2, with one question
    // to SelectCell and one Click.
    EXPECT_EQ(f.grid->log, (std::vector<std::string>{"SelectCell 1,1", "Click"})) << c.name;
  }
}

// ---- The update lock -------------------------------------------------------------

TEST(GridUpdateLock, DefersScrollBarsRepaintAndTheEditorToTheRelease) {
  GridFixture f(5, 4);  // every row fits: no vertical bar
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  f.PostKey(VK_F2);
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_TRUE(ed && ed->Visible());
  const TRect before = ed->GetBoundsRect();
  ASSERT_FALSE(HasVScroll(f.h));
  // Empties the update region, so that Dirty below reports only what the locked calls invalidate.
  ValidateRect(f.h, nullptr);

  f.grid->SetUpdating(true);
  f.grid->SetRowCount(40);
  f.grid->SetColWidths(0, 100);
  // Row 3 is put in front of row 1, so the current cell 1,1 becomes 1,2, the cell written next.
  f.grid->MoveRow(3, 1);  // the current row goes down with its neighbour
  f.grid->SetCells(1, 2, L"written");
  f.grid->SetOptions(f.grid->GetOptions() - TGridOptions{goVertLine});
  f.grid->DeleteRows(10, 5);  // the grid's own lock nests inside
  // State and hooks at once, the work for the screen not yet.
  EXPECT_EQ(f.Cur(), (TGridCoord{1, 2}));
  // The hook receives the counts from before the change: 4 rows when the count is set to 40, then
  // 40 when five rows are deleted.
  EXPECT_EQ(Only(f.grid->log, "SizeChanged"), (std::vector<std::string>{"SizeChanged 5,4", "SizeChanged 5,40"}));
  EXPECT_FALSE(HasVScroll(f.h));
  EXPECT_FALSE(f.Dirty());
  // The current row is already 2, but the editor still stands where it opened, on row 1.
  EXPECT_EQ(ed->GetBoundsRect(), before);

  // The release catches up in one go: the bar appears, the window becomes dirty, and the editor
  // moves to the current cell and takes its new text.
  f.grid->SetUpdating(false);
  EXPECT_TRUE(HasVScroll(f.h));
  EXPECT_TRUE(f.Dirty());
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(ed->GetBoundsRect(), f.grid->CellRect(1, 2));
  EXPECT_EQ(ed->GetText(), L"written");
}

// ---- Deleting rows in bulk ---------------------------------------------------------

// DeleteRows(r, n) on one grid against n calls of DeleteRow(r) on its twin.
TEST(GridDeleteRows, EndsAsSingleDeletesDoInOnePass) {
  struct Case {
    const char* name;
    Integer fixedRows, row, count;
    TGridRect selection;  // anchor at the top left, current cell at the bottom right
    Integer top;
  } cases[] = {
      {"from the middle", 1, 5, 3, {2, 10, 2, 10}, 4},
      {"the current row among them", 1, 5, 4, {2, 6, 2, 6}, 1},
      {"a range across the block", 1, 4, 5, {1, 2, 3, 12}, 2},
      {"up to the last row", 1, 15, 5, {3, 18, 3, 18}, 15},
      {"every row", 1, 0, 20, {1, 3, 1, 3}, 1},
      {"into the fixed rows", 3, 1, 4, {2, 3, 2, 3}, 3},
      {"parked", 1, 2, 6, {5, 20, 5, 20}, 9},
  };
  // Only the addresses matter, to tell which object a row carries.
  TObject marks[3];
  for (auto& c : cases) {
    GridFixture one, many;
    for (GridFixture* f : {&one, &many}) {
      TRecordingGrid* g = f->grid;
      g->SetUpdating(true);
      g->SetFixedRows(c.fixedRows);
      for (Integer r = 0; r < 20; ++r) {
        g->SetCells(1, r, L"r" + std::to_wstring(r));
        // Marks repeat every 3 rows and heights every 7, so the pair repeats only after 21 rows.
        // Among 20 rows each pair is unique, and a row that lands in the wrong place shows.
        g->SetObjects(2, r, &marks[r % 3]);
        g->SetRowHeights(r, 20 + r % 7);
      }
      g->SetSelection(c.selection);
      // Set after the selection, so that the case's own top row is the one in force when the
      // deletes begin.
      g->SetTopRow(c.top);
      g->SetUpdating(false);
      g->log.clear();
    }
    one.grid->DeleteRows(c.row, c.count);
    // The index stays the same because the rows below move up: three deletes at 5 remove the
    // original rows 5, 6 and 7.
    for (Integer k = 0; k < c.count; ++k) many.grid->DeleteRow(c.row);
    TRecordingGrid *a = one.grid, *b = many.grid;
    EXPECT_EQ(a->GetRowCount(), b->GetRowCount()) << c.name;
    EXPECT_EQ(a->GetFixedRows(), b->GetFixedRows()) << c.name;
    EXPECT_EQ(a->GetSelection(), b->GetSelection()) << c.name;
    EXPECT_EQ(a->GetTopRow(), b->GetTopRow()) << c.name;
    // Runs to the old count of 20, so the places past the new last row are compared as well and
    // leftovers there would show.
    for (Integer r = 0; r < 20; ++r) {
      EXPECT_EQ(a->GetCells(1, r), b->GetCells(1, r)) << c.name << " row " << r;
      EXPECT_EQ(a->GetObjects(2, r), b->GetObjects(2, r)) << c.name << " row " << r;
      EXPECT_EQ(a->GetRowHeights(r), b->GetRowHeights(r)) << c.name << " row " << r;
    }
    // The moves reported must be the same ones in the same order; only the size hook is reduced,
    // to one call for the whole block.
    EXPECT_EQ(Only(a->log, "RowMoved"), Only(b->log, "RowMoved")) << c.name;
    EXPECT_EQ(Only(a->log, "SizeChanged").size(), 1u) << c.name;
  }
}

TEST(GridDeleteRows, RowsThatDoNotAllExistRaiseAndChangeNothing) {
  TStringGrid g(nullptr);
  g.SetRowCount(10);
  g.SetCells(1, 9, L"last");
  EXPECT_THROW(g.DeleteRows(-1, 2), EInvalidGridOperation);
  // Rows 8 to 10 are asked for and 9 is the last. A block that is only partly there is refused
  // whole, not cut short.
  EXPECT_THROW(g.DeleteRows(8, 3), EInvalidGridOperation);
  EXPECT_THROW(g.DeleteRows(10, 1), EInvalidGridOperation);
  // A count of zero is accepted and does nothing.
  g.DeleteRows(3, 0);
  EXPECT_EQ(g.GetRowCount(), 10);
  EXPECT_EQ(g.GetCells(1, 9), L"last");
}

// ---- Fixed counts at run time -----------------------------------------------------

TEST(GridFixedCounts, KeepTheCurrentCellAndTopWhileTheyStayNormal) {
  struct Case {
    const char* name;
    bool rows;
    Integer fixed;
    TGridCoord start, want;
    // A top row that was the first normal row follows the fixed count, as from 1 to 0 when no row
    // stays fixed. A scrolled top such as 4 stays, unless it would become fixed.
    Integer top, wantTop;
  } cases[] = {
      {"more fixed rows above the current row", true, 3, {2, 5}, {2, 5}, 4, 4},
      {"more fixed rows over the current row", true, 3, {2, 2}, {2, 3}, 1, 3},
      {"fewer fixed rows on a scrolled grid", true, 0, {2, 5}, {2, 5}, 4, 4},
      {"fewer fixed rows on an unscrolled grid", true, 0, {2, 5}, {2, 5}, 1, 0},
      {"more fixed columns over the current column", false, 2, {1, 5}, {2, 5}, 1, 1},
  };
  for (auto& c : cases) {
    GridFixture f;
    // Focus comes first and the top row second, so the case's scroll position holds whatever
    // focusing did to it.
    f.grid->FocusCell(c.start.X, c.start.Y, true);
    f.grid->SetTopRow(c.top);
    if (c.rows)
      f.grid->SetFixedRows(c.fixed);
    else
      f.grid->SetFixedCols(c.fixed);
    EXPECT_EQ(f.Cur(), c.want) << c.name;
    EXPECT_EQ(f.grid->GetSelection(), (TGridRect{c.want.X, c.want.Y, c.want.X, c.want.Y})) << c.name;
    EXPECT_EQ(f.grid->GetTopRow(), c.wantTop) << c.name;
  }
}

TEST(GridFixedCounts, AnOpenEditorMovesWithItsCellOrCloses) {
  GridFixture f;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  f.grid->FocusCell(2, 5, true);
  f.PostKey(VK_F2);
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_TRUE(ed && ed->Visible());
  f.grid->SetFixedRows(2);  // the top row goes down one: the cell moves up
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(ed->GetBoundsRect(), f.grid->CellRect(2, 5));
  // Rows 0 to 5 are now fixed, so row 5 can no longer be current. The column is kept and the row
  // becomes 6, the first normal one.
  f.grid->SetFixedRows(6);  // the cell becomes fixed: the current cell moves on
  EXPECT_EQ(f.Cur(), (TGridCoord{2, 6}));
  EXPECT_FALSE(ed->Visible());
  EXPECT_FALSE(f.grid->GetEditorMode());
}

// ---- Refused moves -------------------------------------------------------------------

TEST(GridRefusedMove, AClickThatSelectCellRefusesStartsNoSelectionAndNoClick) {
  GridFixture f;
  f.grid->vetoCol = 3;
  f.PostClick(3, 2);
  // The hook was asked once and nothing followed, so neither the press nor the release produced a
  // Click.
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"SelectCell 3,2"}));
  EXPECT_EQ(f.Cur(), (TGridCoord{1, 1}));
  EXPECT_EQ(f.grid->GetGridState(), gsNormal);
  f.PostKey(VK_RIGHT);
  f.PostKey(VK_RIGHT);  // 2 is allowed, 3 is not
  // The log was not cleared, so the refused mouse click is still its first entry. The last
  // SelectCell has no Click after it: a refused key ends there too.
  EXPECT_EQ(f.grid->log, (std::vector<std::string>{"SelectCell 3,2", "SelectCell 2,1", "Click", "SelectCell 3,1"}));
}

}  // namespace
