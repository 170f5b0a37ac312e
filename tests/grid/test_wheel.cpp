// The mouse wheel, zoom and wheel panning, driven by wheel and button
// messages posted through the message loop.
#include "grid_test_util.h"

#include "grid/model/GridOptions.h"

using namespace GridTest;

namespace {

struct WheelGrid : ShownGrid {
  explicit WheelGrid(Integer rows = 12, Integer cols = 6) : ShownGrid(cols, rows) {
    grid->wheelscrl = 3;  // the usual system setting, pinned
  }
  // One notch (down: towards the user) with the mouse at a client point.
  void Notch(bool down, POINT at = {100, 100}) {
    ClientToScreen(h, &at);
    PostMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, down ? -WHEEL_DELTA : WHEEL_DELTA), MAKELPARAM(at.x, at.y));
    Pump();
  }
  void MouseAt(Integer x, Integer y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    SetCursorPos(p.x, p.y);
  }
  void StartPan(Integer x, Integer y) {
    MouseAt(x, y);
    PostMessageW(h, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(x, y));
    PostMessageW(h, WM_MBUTTONUP, 0, MAKELPARAM(x, y));
    Pump();
  }
  // Lets the panning timer run for a while.
  void PanFor(DWORD ms) { ControlsTest::PumpFor(ms); }
  ~WheelGrid() {
    if (grid->wheelpan) PostKey(VK_ESCAPE);
  }
};

}  // namespace

TEST(GridWheel, ANotchMovesTheCurrentRowWithinTheNormalRows) {
  struct Case {
    const char* name;
    Integer startRow, increment, footers;
    bool down;
    Integer row;
  } cases[] = {
      {"down by the system's lines", 1, 0, 0, true, 4},
      {"down stops at the last row", 10, 0, 0, true, 11},
      {"down stops above the footer", 9, 0, 1, true, 10},
      {"up stops at the first normal row", 2, 0, 0, false, 1},
      {"own increment", 1, 2, 0, true, 3},
      {"up by the own increment", 8, 5, 0, false, 3},
  };
  for (const Case& c : cases) {
    WheelGrid g;
    g.grid->GetMouseActions()->WheelIncrement = c.increment;
    g.grid->SetFixedFooters(c.footers);
    g.grid->FocusCell(2, c.startRow);
    int downs = 0, ups = 0;
    g.grid->OnMouseWheelDown = [&](TObject*, TShiftState, const TPoint&, bool&) { ++downs; };
    g.grid->OnMouseWheelUp = [&](TObject*, TShiftState, const TPoint&, bool&) { ++ups; };
    g.Notch(c.down);
    EXPECT_EQ(g.Cur(), TPoint(2, c.row)) << c.name;
    EXPECT_EQ(downs, c.down ? 1 : 0) << c.name;
    EXPECT_EQ(ups, c.down ? 0 : 1) << c.name;
  }
}

TEST(GridWheel, ScrollingMovesTheViewOnlyAndStopsAtTheFirstNormalRow) {
  WheelGrid g(60);
  g.grid->GetMouseActions()->SetWheelAction(waScroll);
  g.grid->FocusCell(1, 1);
  g.Notch(true);
  EXPECT_EQ(g.grid->GetTopRowEx(), 4);
  EXPECT_EQ(g.Cur(), TPoint(1, 1)) << "the current row stays";
  g.grid->SetTopRowEx(2);
  g.Notch(false);
  EXPECT_EQ(g.grid->GetTopRowEx(), 1) << "the step shrinks to land on the first normal row";
  g.Notch(false);
  EXPECT_EQ(g.grid->GetTopRowEx(), 1) << "nothing above it";
}

TEST(GridWheel, CtrlZoomsEveryColumnAndRowWithinTwentySteps) {
  WheelGrid g;
  const Integer w0 = g.grid->GetColWidths(2), h0 = g.grid->GetRowHeights(3);
  int zooms = 0;
  g.grid->OnIntelliZoom = [&](TObject*) { ++zooms; };
  g.grid->FocusCell(1, 1);
  {
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    for (int i = 0; i < 7; ++i) g.Notch(false);
  }
  EXPECT_EQ(g.grid->GetZoomFactor(), 18) << "the seventh step of 3 would reach 21";
  EXPECT_EQ(g.grid->GetColWidths(2), w0 + 18);
  EXPECT_EQ(g.grid->GetRowHeights(3), h0 + 18);
  EXPECT_EQ(zooms, 7);
  EXPECT_EQ(g.Cur(), TPoint(1, 1)) << "zooming moves nothing";

  // A column too narrow for a step back keeps its width.
  g.grid->SetColWidths(4, 2);
  g.grid->Zoom(-3);
  EXPECT_EQ(g.grid->GetColWidths(4), 2);
  EXPECT_EQ(g.grid->GetColWidths(2), w0 + 15);
}

TEST(GridWheel, OverTheMouseOnlyAndSwitchedOff) {
  WheelGrid g;
  g.grid->GetMouseActions()->WheelActive = waMouseOver;
  g.grid->FocusCell(1, 1);
  g.Notch(true, {600, 100});  // right of the grid
  EXPECT_EQ(g.Cur(), TPoint(1, 1));
  g.Notch(true, {100, 100});
  EXPECT_EQ(g.Cur(), TPoint(1, 4));

  // A screen left of the primary one has negative coordinates.
  g.form->SetLeft(-300);
  Pump();
  g.Notch(true, {100, 100});
  EXPECT_EQ(g.Cur(), TPoint(1, 7)) << "a point at negative x is over the grid";

  // Switched off, a notch only reaches the application's event.
  g.grid->EnableWheel = false;
  int downs = 0;
  g.grid->OnMouseWheelDown = [&](TObject*, TShiftState, const TPoint&, bool&) { ++downs; };
  g.Notch(true, {100, 100});
  EXPECT_EQ(g.Cur(), TPoint(1, 7));
  EXPECT_EQ(downs, 1);
}

TEST(GridWheel, MiddleButtonPansTowardsTheMouseUntilAKeyOrClick) {
  WheelGrid g(60);
  g.grid->FocusCell(2, 5);
  g.StartPan(200, 150);
  ASSERT_TRUE(g.grid->wheelpan);
  EXPECT_EQ(GetCapture(), g.h);

  // Within the dead zone nothing moves.
  g.MouseAt(203, 146);
  g.PanFor(120);
  EXPECT_EQ(g.Cur(), TPoint(2, 5));
  EXPECT_EQ(g.grid->FPanCursor, 8000);

  // Below it the current row moves down, one row a step.
  g.MouseAt(200, 250);
  EXPECT_TRUE(ControlsTest::PumpUntil([&] { return g.Cur().Y >= 9; }));
  EXPECT_EQ(g.Cur().X, 2) << "vertical panning keeps the column";
  EXPECT_EQ(g.grid->FPanCursor, 8001);

  // A key ends panning and still does its own work.
  g.MouseAt(200, 150);
  g.PostKey(VK_HOME);
  EXPECT_FALSE(g.grid->wheelpan);
  EXPECT_NE(GetCapture(), g.h);
  const TPoint after = g.Cur();
  g.MouseAt(200, 300);
  g.PanFor(100);
  EXPECT_EQ(g.Cur(), after);
}

TEST(GridWheel, PanningDirectionsAndLimits) {
  {  // Only the horizontal direction: vertical movement moves nothing.
    WheelGrid g(60, 20);
    g.grid->IntelliPan = ipHorizontal;
    g.grid->FocusCell(2, 5);
    g.StartPan(200, 150);
    g.MouseAt(200, 300);
    g.PanFor(120);
    EXPECT_EQ(g.Cur(), TPoint(2, 5));
    g.MouseAt(350, 150);
    EXPECT_TRUE(ControlsTest::PumpUntil([&] { return g.Cur().X > 3; }));
    EXPECT_EQ(g.Cur().Y, 5);
  }
  {  // Two right fixed columns are never entered.
    WheelGrid g(12, 8);
    g.grid->IntelliPan = ipBoth;
    g.grid->SetFixedRightCols(2);
    g.grid->FocusCell(2, 3);
    g.StartPan(100, 100);
    g.MouseAt(400, 100);
    EXPECT_TRUE(ControlsTest::PumpUntil([&] { return g.Cur().X == 5; }));
    g.PanFor(100);
    EXPECT_EQ(g.Cur().X, 5);
  }
  {  // Scrolling panning moves the view, not the current cell.
    WheelGrid g(60);
    g.grid->GetMouseActions()->SetWheelAction(waScroll);
    g.grid->FocusCell(2, 3);
    g.StartPan(200, 150);
    g.MouseAt(200, 300);
    EXPECT_TRUE(ControlsTest::PumpUntil([&] { return g.grid->GetTopRowEx() >= 5; }));
    EXPECT_EQ(g.Cur(), TPoint(2, 3));
  }
  {  // A grid of fixed rows only does not pan.
    WheelGrid g(2);
    g.grid->SetFixedRowAlways(true);
    g.grid->SetRowCount(1);
    ASSERT_EQ(g.grid->GetFixedRows(), 1);
    g.StartPan(100, 10);
    EXPECT_FALSE(g.grid->wheelpan);
  }
}
