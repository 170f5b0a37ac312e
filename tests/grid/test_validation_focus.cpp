// Focus, timer and sizing messages of the grid: the grid's timer ticks, the
// hover focus, and the column sizes that follow a resized grid.
#include "grid/model/GridFilter.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridNodes.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {
// One tick of the grid's 500 ms timer, as the system delivers it.
void Tick(TZorOdudazEviv* g) {
  // The message carries the grid's own timer id, and Pump also handles whatever the tick posts in
  // turn, such as a repaint.
  PostMessageW(g->GetHandle(), WM_TIMER, WPARAM(g->FGridTimerID), 0);
  Pump();
}
}  // namespace

TEST(GridTimer, HoveringMakesTheCellUnderTheMouseCurrent) {
  for (bool fixed : {false, true}) {
    SCOPED_TRACE(fixed);
    EditGrid g;
    g.grid->Hovering = true;
    // Column 0 is fixed and cannot hold the current cell, so in that pass the grid has to stay on
    // (1, 1).
    const TRect r = g.grid->TCustomGrid::CellRect(fixed ? 0 : 2, 3);
    POINT p{r.Left + 3, r.Top + 3};
    // Cell rectangles are in client coordinates, while the cursor is placed in screen coordinates.
    ClientToScreen(g.h, &p);
    SetCursorPos(p.x, p.y);
    Tick(g.grid);
    EXPECT_EQ(fixed ? TPoint(1, 1) : TPoint(2, 3), g.Cur());
  }
}

TEST(GridTimer, BlinkingRepaintsNothingWithoutABlinkTag) {
  GridTest::ShownGridOf<GridTest::TRepaintCountingGrid> s(4, 6);
  s.grid->EnableBlink = true;
  const bool phase = s.grid->FGridBlink;
  ValidateRect(s.h, nullptr);
  Tick(s.grid);
  EXPECT_NE(phase, s.grid->FGridBlink);
  RECT u{};
  EXPECT_FALSE(GetUpdateRect(s.h, &u, FALSE));
  s.grid->SetCells(2, 2, L"<BLINK>on</BLINK>");
  // Setting the text asks for a repaint of its own, which would otherwise be taken for the one the
  // blinking causes.
  ValidateRect(s.h, nullptr);
  // Sent, so that the repaint it asks for is still pending afterwards.
  SendMessageW(s.h, WM_TIMER, WPARAM(s.grid->FGridTimerID), 0);
  ASSERT_TRUE(GetUpdateRect(s.h, &u, FALSE));
  EXPECT_TRUE(TRect(u) == s.grid->CellRect(2, 2)) << "only the blinking cell";
}

TEST(GridTimer, TheRoomOfAFilterGoesBackWhenTwoTicksFindNoRowHidden) {
  GridTest::ShownGrid s(2, 2001);
  // Odd rows get a and even rows b, so the filter keeps 1000 of the 2000 normal rows; with the
  // header row that makes the 1001 expected at the end.
  for (Integer r = 1; r <= 2000; ++r) s.grid->SetCells(1, r, r % 2 ? L"a" : L"b");
  TFilterData* f = s.grid->GetFilter()->Add();
  f->Column = 1;
  f->Condition = L"a";
  s.grid->SetFilterActive(true);
  Tick(s.grid);
  Tick(s.grid);
  // The figure belongs to the class and not to one grid, so the zero below also needs every other
  // holder to have let go.
  EXPECT_GT(TGridItem::HeldBytes(), 0u) << "kept while rows are hidden";
  s.grid->SetFilterActive(false);
  // Switching the filter off does not give the room back by itself; the ticks do.
  Tick(s.grid);
  Tick(s.grid);
  EXPECT_EQ(0u, TGridItem::HeldBytes());
  s.grid->SetFilterActive(true);
  EXPECT_EQ(1001, s.grid->GetRowCount()) << "filtering again takes room anew";
}

TEST(GridSize, StretchingWidensTheLastColumnToTheNewWidth) {
  GridTest::ShownGrid s(4, 3);
  s.grid->SetDefaultColWidth(60);
  s.grid->SetScrollBars(ssNone);
  s.grid->GetColumnSize()->StretchColumn = -1;
  s.grid->GetColumnSize()->SetStretch(true);
  // Wider first and then narrower, so the last column has to give room back as well as take it.
  // With the other three at 60, a client width of 400 leaves it 220 and one of 300 leaves it 120.
  for (Integer w : {400, 300}) {
    s.grid->SetWidth(w);
    Pump();
    RECT c{};
    GetClientRect(s.h, &c);
    Integer total = 0;
    for (Integer i = 0; i < 4; ++i) total += s.grid->GetColWidths(i);
    EXPECT_EQ(c.right, total) << w;
    EXPECT_EQ(60, s.grid->GetColWidths(0));
  }
}

TEST(GridSize, SynchronisedWidthsFollowTheGrid) {
  GridTest::ShownGrid s(3, 3);
  // Without a border the whole width belongs to the columns, so going from 300 to 600 is an exact
  // factor of 2.
  s.grid->SetBorderStyle(bsNone);
  s.grid->SetWidth(300);
  s.grid->SetColWidths(0, 50);
  s.grid->SetColWidths(1, 101);
  s.grid->SetColWidths(2, 75);
  s.grid->GetColumnSize()->SynchWithGrid = true;
  // Called after the widths are set and before the grid is resized, since the scaling starts from
  // these sizes: 101 becomes 202 and 75 becomes 150.
  s.grid->InitOrigColSizes();
  s.grid->SetWidth(600);
  Pump();
  EXPECT_EQ(101 * 2, s.grid->GetColWidths(1));
  EXPECT_EQ(150, s.grid->GetColWidths(2));
}
