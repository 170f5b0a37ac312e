// The grid driven by real mouse messages through the message loop: presses,
// moves, releases and double clicks, with and without Shift and Ctrl, and
// what they do to selection, sizes, order, sorting, check states and events.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/FilterControls.h"
#include "grid/view/FooterPanel.h"
#include "grid_test_util.h"
#include "mouse_test_util.h"
#include "vcl/ShellAPI.h"

using namespace GridTest;

namespace {

// Fills a 6 by 12 grid, header cells included, with "column:row" texts. A cell keeps its text when
// it moves, so a test can tell where it came from: "2:5" found in column 4 means column 2 was
// moved there.
struct MouseGrid : MouseDriver {
  MouseGrid() : MouseDriver(6, 12) {
    for (Integer r = 0; r < 12; ++r)
      for (Integer c = 0; c < 6; ++c) grid->SetCells(c, r, IntToStr(c) + L":" + IntToStr(r));
  }
};

// The order is left, top, right, bottom, so columns come first, and both ends are part of the
// range: Sel(3, 4, 3, 4) is the single cell in column 3, row 4.
TGridRect Sel(Integer l, Integer t, Integer r, Integer b) { return TGridRect{l, t, r, b}; }

}  // namespace

// ---- selection ---------------------------------------------------------------------------

TEST(GridMouse, SelectionByClicks) {
  // One row of the table: setup may be null, act does the clicking, and sel and cur are compared
  // separately because the current cell need not be the top left of the selection.
  struct Case {
    const char* name;
    std::function<void(MouseGrid&)> setup, act;
    TGridRect sel;
    TPoint cur;
  } cases[] = {
      {"plain click moves the current cell", nullptr, [](MouseGrid& m) { m.Click(3, 4); }, Sel(3, 4, 3, 4), {3, 4}},
      {"shift click extends a range", nullptr,
       [](MouseGrid& m) {
         m.Click(2, 2);
         m.Click(4, 5, MK_SHIFT);
       },
       Sel(2, 2, 4, 5), {2, 2}},
      {"drag selects a range", nullptr,
       [](MouseGrid& m) {
         // The moves carry MK_LBUTTON, as Windows reports a held left button in the key state of a
         // mouse move. The current cell stays where the press was, while the far corner follows
         // the pointer.
         m.Press(1, 3);
         m.MoveTo(2, 4, MK_LBUTTON);
         m.MoveTo(3, 6, MK_LBUTTON);
         m.Release(3, 6);
       },
       Sel(1, 3, 3, 6), {1, 3}},
      {"row header selects the row", [](MouseGrid& m) { m.grid->GetMouseActions()->RowSelect = true; },
       [](MouseGrid& m) { m.Click(0, 5); }, Sel(1, 5, 5, 5), {5, 5}},
      {"shift on a row header extends over rows",
       [](MouseGrid& m) { m.grid->GetMouseActions()->RowSelect = true; },
       [](MouseGrid& m) {
         // Column 0 holds the row headers and is fixed, so the selected rows start at column 1:
         // rows 3 to 6 give Sel(1, 3, 5, 6), with the current cell at its far corner (5, 6).
         m.Click(0, 3);
         m.Click(0, 6, MK_SHIFT);
       },
       Sel(1, 3, 5, 6), {5, 6}},
      {"dragging over row headers selects the rows",
       [](MouseGrid& m) { m.grid->GetMouseActions()->RowSelect = true; },
       [](MouseGrid& m) {
         m.Press(0, 2);
         m.MoveTo(0, 4, MK_LBUTTON);
         m.Release(0, 4);
       },
       Sel(1, 2, 5, 4), {5, 4}},
      {"column header selects the column", [](MouseGrid& m) { m.grid->GetMouseActions()->ColSelect = true; },
       [](MouseGrid& m) { m.Click(4, 0); }, Sel(4, 1, 4, 11), {4, 11}},
      {"shift on a column header extends over columns",
       [](MouseGrid& m) { m.grid->GetMouseActions()->ColSelect = true; },
       [](MouseGrid& m) {
         m.Click(2, 0);
         m.Click(4, 0, MK_SHIFT);
       },
       Sel(2, 1, 4, 11), {4, 11}},
      {"the corner selects every cell", [](MouseGrid& m) { m.grid->GetMouseActions()->AllSelect = true; },
       [](MouseGrid& m) { m.Click(0, 0); }, Sel(1, 1, 5, 11), {5, 11}},
      {"a refused click changes nothing",
       [](MouseGrid& m) {
         // The last parameter is a reference that the handler clears to refuse the click. The
         // expected selection is then the one a new grid starts with, the first normal cell (1,
         // 1).
         m.grid->OnCanClickCell = [](TObject*, Integer, Integer, bool& a) { a = false; };
       },
       [](MouseGrid& m) { m.Click(4, 6); }, Sel(1, 1, 1, 1), {1, 1}},
  };
  for (const Case& c : cases) {
    // A new grid for each case keeps handlers, mouse actions and the selection of one case out of
    // the next.
    MouseGrid m;
    // The options are a set held by value here: changing the local copy has no effect on the grid
    // until SetOptions hands it back.
    TGridOptions o = m.grid->GetOptions();
    o.Include(goRangeSelect);
    m.grid->SetOptions(o);
    if (c.setup) c.setup(m);
    c.act(m);
    EXPECT_EQ(m.grid->GetSelection(), c.sel) << c.name;
    // A selection set as a whole leaves the current cell at its far corner.
    EXPECT_EQ(m.Cur(), c.cur) << c.name;
  }
}

// The events disagree on argument order: the click, double click and right click events pass the
// row first, the fixed cell event the column first. The handlers all log column then row, so the
// expected strings read alike.
TEST(GridMouse, ClickEventsReportTheirCells) {
  MouseGrid m;
  std::vector<std::string> log;
  m.grid->OnClickCell = [&](TObject*, Integer r, Integer c) { log.push_back("click " + std::to_string(c) + "," + std::to_string(r)); };
  m.grid->OnDblClickCell = [&](TObject*, Integer r, Integer c) { log.push_back("dbl " + std::to_string(c) + "," + std::to_string(r)); };
  m.grid->OnRightClickCell = [&](TObject*, Integer r, Integer c) { log.push_back("right " + std::to_string(c) + "," + std::to_string(r)); };
  m.grid->OnFixedCellClick = [&](TObject*, Integer c, Integer r) { log.push_back("fixed " + std::to_string(c) + "," + std::to_string(r)); };
  m.DblClick(2, 3);  // its first press clicks the cell
  m.RightClick(4, 5);
  // A click on a fixed cell raises two events, the general one first and then the fixed cell one,
  // so the log ends with "click 0,7" and "fixed 0,7".
  m.Click(0, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"click 2,3", "dbl 2,3", "right 4,5", "click 0,7", "fixed 0,7"}));

  // A refused click fires nothing at all.
  log.clear();
  // The log was emptied just before, so any entry found after this click must come from the
  // refused click itself.
  m.grid->OnCanClickCell = [](TObject*, Integer, Integer, bool& a) { a = false; };
  m.Click(3, 3);
  EXPECT_TRUE(log.empty());
}

// ---- check boxes, ratings, radio groups -----------------------------------------------------------

TEST(GridMouse, CheckBoxesToggleOnEditableCells) {
  MouseGrid m;
  m.grid->AddCheckBox(2, 3, false, false);
  m.grid->AddCheckBox(3, 3, false, false);
  std::vector<std::string> log;
  m.grid->OnCheckBoxClick = [&](TObject*, Integer c, Integer r, bool s) {
    log.push_back(std::to_string(c) + "," + std::to_string(r) + (s ? " on" : " off"));
  };
  // Reads the state of a box in row 3 through the reference parameter. The local starts as false,
  // so a call that set nothing would read as an unchecked box.
  auto state = [&](Integer c) {
    bool s = false;
    m.grid->GetCheckBoxState(c, 3, s);
    return s;
  };
  // The grid has no goEditing yet. This click must also leave no entry in the log, whose
  // comparison further down starts with the first toggle made after editing is switched on.
  m.ClickAt(2, 3, 10, 0);  // read-only grid: the box keeps its state
  EXPECT_FALSE(state(2));
  TGridOptions o = m.grid->GetOptions();
  o.Include(goEditing);
  m.grid->SetOptions(o);
  m.ClickAt(2, 3, 10, 0);
  EXPECT_TRUE(state(2));
  // Ctrl and Shift do not turn the click into something else: the box at 2,3 goes off again with
  // Ctrl, and the one at 3,3 goes on with Shift.
  m.ClickAt(2, 3, 10, 0, MK_CONTROL);
  EXPECT_FALSE(state(2));
  m.ClickAt(3, 3, 10, 0, MK_SHIFT);
  EXPECT_TRUE(state(3));
  EXPECT_EQ(log, (std::vector<std::string>{"2,3 on", "2,3 off", "3,3 on"}));
  // Always-active boxes toggle without editing.
  m.grid->SetOptions(m.grid->GetOptions() - TGridOptions{goEditing});
  // goEditing has just been taken out again, so the toggle that follows can come from this setting
  // alone. The box at 3,3 was left on by the Shift click, hence the expected off.
  m.grid->GetControlLook()->CheckAlwaysActive = true;
  m.ClickAt(3, 3, 10, 0);
  EXPECT_FALSE(state(3));
}

TEST(GridMouse, RatingClicksStayWithinTheStars) {
  MouseGrid m;
  // The column is widened so that the largest offset below, 180 px from the cell's left side,
  // still lands inside the cell and beyond the stars.
  m.grid->SetColWidths(2, 200);
  m.grid->AddRating(2, 4, 5, clYellow, clGray);
  TGridOptions o = m.grid->GetOptions();
  o.Include(goEditing);
  m.grid->SetOptions(o);
  // Offsets are counted from the left of the cell. The rating moves in halves: 8 px still gives 0,
  // one pixel more gives 0.5, and a click past the last star gives the maximum of 5 and no more.
  struct Case {
    Integer dx;
    double rate;
  } cases[] = {{8, 0.0}, {9, 0.5}, {90, 5.0}, {180, 5.0}};
  for (const Case& c : cases) {
    m.ClickAt(2, 4, c.dx, 0, 0, /*fromLeft=*/true);
    EXPECT_DOUBLE_EQ(m.grid->GetFloats(2, 4), c.rate) << c.dx;
  }
}

// ---- sizing ------------------------------------------------------------------------------------

TEST(GridMouse, DraggingHeaderBordersSizesColumns) {
  MouseGrid m;
  TGridOptions o = m.grid->GetOptions();
  o.Include(goColSizing);
  m.grid->SetOptions(o);
  // Collects a column and width pair for every call, as the event may fire for the move and again
  // for the release. The test relies on the last pair alone.
  std::vector<std::pair<Integer, Integer>> sizing;
  m.grid->OnColumnSizing = [&](TObject*, Integer c, Integer w) { sizing.push_back({c, w}); };
  const Integer w0 = m.grid->GetColWidths(3);
  // Taken before the drag, since the right edge moves along with the width. Press, move and
  // release are all computed from this one rectangle.
  const TRect r = m.grid->CellRect(3, 0);
  m.PressPt(r.Right, r.Top + 5);
  m.MovePt(r.Right + 10, r.Top + 5, MK_LBUTTON);
  m.ReleasePt(r.Right + 10, r.Top + 5);
  EXPECT_EQ(m.grid->GetColWidths(3), w0 + 10);
  // This has to stop the test on an empty list, because calling back() on an empty vector is
  // undefined behaviour.
  ASSERT_FALSE(sizing.empty());
  EXPECT_EQ(sizing.back(), std::make_pair(Integer(3), w0 + 10)) << "the width at the press plus the drag";
}

TEST(GridMouse, FixedColumnsSizeWithinTheFixedArea) {
  MouseDriver m(6, 8);
  m.grid->SetFixedCols(2);
  m.grid->GetMouseActions()->SizeFixedCol = true;
  std::vector<Integer> ended;
  m.grid->OnEndColumnSize = [&](TObject*, Integer c) { ended.push_back(c); };
  const Integer w0 = m.grid->GetColWidths(0);
  // One pixel past the width of column 0. The offsets of the cases count from here: 2 px to the
  // right still catches the edge, 3 px does not.
  const Integer edge = w0 + 1;  // the first fixed column's edge
  struct Case {
    Integer offset;
    bool sizes;
  } cases[] = {{2, true}, {3, false}};
  for (const Case& c : cases) {
    // The case that sizes leaves column 0 wider, so the width is put back before the next drag.
    // Otherwise the comparison with w0 would see the earlier change.
    m.grid->SetColWidths(0, w0);
    ended.clear();
    // Row 3 is a normal row, so the drag takes place beside the data and not in the header row.
    const Integer y = m.grid->CellRect(0, 3).Top + 5;
    m.DragPt(edge + c.offset, y, edge + 20, y);
    EXPECT_EQ(m.grid->GetColWidths(0) != w0, c.sizes) << c.offset;
    EXPECT_EQ(ended.size(), c.sizes ? 1u : 0u) << c.offset;
  }
  // Dragged left past the column's start, the width stops at zero.
  const Integer y = m.grid->CellRect(0, 3).Top + 5;
  m.grid->SetColWidths(0, w0);
  m.MovePt(edge, y, 0);
  m.PressPt(edge, y);
  // There is no move between press and release, so the release alone has to apply the width. The
  // drag covers -30 - (w0 + 1) pixels, which would make the width -31 without the stop at zero.
  m.ReleasePt(-30, y);
  EXPECT_EQ(m.grid->GetColWidths(0), 0);
}

// The line between two header rows runs across the whole row, over the normal
// columns as over the fixed ones.
TEST(GridMouse, FixedRowsSizeAnywhereAlongTheRow) {
  // Column 0 is a fixed column and column 3 a normal one. Each gets its own grid, so the second
  // pass starts from an unsized row.
  for (Integer col : {0, 3}) {
    MouseDriver m(6, 8);
    m.grid->SetFixedRows(2);
    m.grid->GetMouseActions()->SizeFixedRow = true;
    std::vector<Integer> ended;
    m.grid->OnEndRowSize = [&](TObject*, Integer r) { ended.push_back(r); };
    const Integer h0 = m.grid->GetRowHeights(0);
    const Integer x = m.Center(col, 0).X;
    // A move without a button comes first, since the pointer shape has to show that the line can
    // be dragged before anything is pressed. The line lies at y = h0, the lower edge of row 0.
    m.MovePt(x, h0);
    EXPECT_EQ(crVSplit, m.grid->GetCursor()) << col;
    m.DragPt(x, h0, x, h0 + 12);
    EXPECT_EQ(h0 + 12, m.grid->GetRowHeights(0)) << col;
    // Comparing the whole vector checks two things at once: the event names row 0, and it fires
    // exactly once per drag.
    EXPECT_EQ(std::vector<Integer>{0}, ended) << col;
  }
}

TEST(GridMouse, DoubleClickOnAHeaderBorderAutoSizes) {
  MouseGrid m;
  TGridOptions o = m.grid->GetOptions();
  o.Include(goColSizing);
  m.grid->SetOptions(o);
  m.grid->SetCells(2, 5, L"a rather long text for this column");
  m.grid->SetColWidths(2, 30);
  m.grid->SetColWidths(3, 30);
  // Read after both widths are set, because the left edge of column 3 depends on the width of
  // column 2. The border is approached from the right here, yet it is column 2 that gets sized.
  const TRect r = m.grid->CellRect(3, 0);
  // The miss is tried before the hit, while column 2 still has its 30 px. In the other order the
  // width would already have changed.
  m.DblClickPt(r.Left + 4, r.Top + 5);
  EXPECT_EQ(m.grid->GetColWidths(2), 30) << "4 px inside is not the border";
  m.DblClickPt(r.Left + 3, r.Top + 5);
  EXPECT_GT(m.grid->GetColWidths(2), 100) << "3 px right of the border sizes the column to the left";
}

// ---- moving columns and rows -----------------------------------------------------------------

TEST(GridMouse, DraggingHeadersMovesColumnsAndRows) {
  MouseGrid m;
  TGridOptions o = m.grid->GetOptions();
  o.Include(goColMoving);
  o.Include(goRowMoving);
  m.grid->SetOptions(o);
  m.grid->GetDragDropSettings()->ShowCells = false;
  // An unusual width marks column 2, so the test can tell whether the width travels with the
  // cells.
  m.grid->SetColWidths(2, 70);
  // Column 4 is the drop target, so moving 2 to 4 pushes it one place to the left. The sort
  // setting has to follow it and become 3.
  m.grid->GetSortSettings()->Column = 4;

  // The drag goes by way of column 3 to column 4. Columns 3 and 4 slide left by one to fill the
  // gap, so column 2 afterwards shows "3:5".
  m.Press(2, 0);
  m.MoveTo(3, 0, MK_LBUTTON);
  m.MoveTo(4, 0, MK_LBUTTON);
  m.Release(4, 0);
  EXPECT_EQ(m.grid->GetCells(4, 5), L"2:5");
  EXPECT_EQ(m.grid->GetCells(2, 5), L"3:5");
  EXPECT_EQ(m.grid->GetColWidths(4), 70) << "the width moves with the column";
  EXPECT_EQ(m.grid->GetSortSettings()->Column, 3) << "the sort column keeps its column";

  // The same for rows: row 3 lands in row 6, and rows 4 to 6 slide up, which puts "1:4" in row 3.
  m.Press(0, 3);
  m.MoveTo(0, 5, MK_LBUTTON);
  m.MoveTo(0, 6, MK_LBUTTON);
  m.Release(0, 6);
  EXPECT_EQ(m.grid->GetCells(1, 6), L"1:3");
  EXPECT_EQ(m.grid->GetCells(1, 3), L"1:4");

  // A refused move position drops nothing.
  m.grid->OnColumnMoving = [](TObject*, Integer, bool& a) { a = false; };
  m.Press(1, 0);
  m.MoveTo(2, 0, MK_LBUTTON);
  m.MoveTo(3, 0, MK_LBUTTON);
  m.Release(3, 0);
  // Neither earlier move touched this cell: columns 2 to 4 and rows 3 to 6 changed places, column
  // 1 and row 1 did not. It can therefore still be expected to hold its first text.
  EXPECT_EQ(m.grid->GetCells(1, 1), L"1:1");
}

// A row-header drag held over the header row keeps scrolling up, one row
// each move, down to the first normal row. Two ways in: the system cursor
// left over the header before the press (the drag's moves posted alone), and
// the cursor following every move, as a mouse moves it: the system then
// reports each new place once more, as a move of its own without the button
// (the button is down for the posted messages only).
TEST(GridMouse, ARowHeaderDragOverTheHeaderRowScrollsUpOneRowEachMove) {
  struct Case {
    const char* name;
    // top is the first visible normal row at the start, and pressed is the row whose header takes
    // the press, two rows below it in both cases.
    Integer cols, rows, top, pressed;
    bool cursorFollows;
    std::vector<Integer> tops;  // after each move over the header
  } cases[] = {
      {"cursor left over the header", 4, 40, 4, 6, false, {3, 2, 1, 1, 1}},
      {"cursor following the moves", 6, 60, 10, 12, true, {9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    MouseDriver m(c.cols, c.rows);
    m.grid->GetMouseActions()->RowSelect = true;
    m.grid->SetTopRow(c.top);
    const TPoint header = m.Center(0, 0), start = m.Center(0, c.pressed), next = m.Center(0, c.pressed - 1);
    // Delivers one message in one of the two ways. When the cursor does not follow, the message is
    // posted straight to the window and pumped, without going through the driver's own Post.
    auto post = [&](UINT msg, WPARAM keys, TPoint p) {
      if (c.cursorFollows) return m.Post(msg, keys, p.X, p.Y);
      PostMessageW(m.h, msg, keys, MAKELPARAM(p.X, p.Y));
      Pump();
    };
    if (!c.cursorFollows) m.MovePt(header.X, header.Y);
    post(WM_MOUSEMOVE, 0, start);
    post(WM_LBUTTONDOWN, MK_LBUTTON, start);
    // The first dragging move goes to the neighbouring row header, which is still in view, so a
    // row drag is under way before the pointer reaches the header row.
    post(WM_MOUSEMOVE, MK_LBUTTON, next);
    std::vector<Integer> tops;
    for (size_t i = 0; i < c.tops.size(); ++i) {
      // The height alternates by one pixel, so no move repeats the place of the one before it. All
      // of them count as moves over the header row.
      post(WM_MOUSEMOVE, MK_LBUTTON, TPoint(header.X, header.Y - Integer(i % 2)));
      // Read after every single move, not just at the end. A grid that scrolled two rows at once,
      // or skipped a move, would show up in the list even if it finally stopped at row 1.
      tops.push_back(m.grid->GetTopRow());
    }
    post(WM_LBUTTONUP, 0, header);
    EXPECT_EQ(c.tops, tops) << c.name;
  }
}

// A column moved by the program goes through the steps of a mouse move: the
// synchronised grid repeats it and the floating footer is repainted.
TEST(GridMouse, ProgramAndMouseColumnMovesReachTheSynchronisedGridAlike) {
  // Shared by two cases. The reset case needs a real drag first, as there would otherwise be no
  // changed order to undo.
  auto drag2To4 = [](MouseGrid& m) {
    m.Press(2, 0);
    m.MoveTo(3, 0, MK_LBUTTON);
    m.MoveTo(4, 0, MK_LBUTTON);
    m.Release(4, 0);
  };
  struct Case {
    const char* name;
    std::function<void(MouseGrid&)> act;
    const wchar_t* at4;  // column 4 of row 5 afterwards, in both grids
  } cases[] = {
      {"dragged by its header", drag2To4, L"2:5"},
      {"MoveColumn", [](MouseGrid& m) { m.grid->MoveColumn(2, 4); }, L"2:5"},
      {"ResetColumnOrder after a drag",
       [&](MouseGrid& m) {
         // After the drag column 4 shows "2:5". The reset has to bring back "4:5" in both grids,
         // so the synchronised grid must follow the reset as well as the drag.
         drag2To4(m);
         m.grid->ResetColumnOrder();
       },
       L"4:5"},
  };
  for (const Case& c : cases) {
    MouseGrid m;
    m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goColMoving});
    m.grid->GetDragDropSettings()->ShowCells = false;
    // The form is passed as the owner, and a VCL owner frees its components, so the plain pointer
    // is not deleted here.
    auto* other = new TZorOdudazEviv(m.form.get());
    other->SetParent(m.form.get());
    other->SetColCount(6);
    other->SetRowCount(12);
    other->SetBounds(0, 370, 300, 20);
    // Both grids get the same texts, so after a move the same cell can be compared directly
    // between them.
    for (Integer r = 0; r < 12; ++r)
      for (Integer col = 0; col < 6; ++col) other->SetCells(col, r, IntToStr(col) + L":" + IntToStr(r));
    m.grid->GetSyncGrid()->SetGrid(other);
    m.grid->GetSyncGrid()->MoveColumn = true;
    m.grid->GetFloatingFooter()->SetVisible(true);
    // Handles the paints caused by building and showing the controls before the counter is
    // installed. Otherwise the footer's first paint would be counted as a repaint.
    Pump();
    TFooterPanel* footer = m.grid->GetFooterPanel();
    int paints = 0;
    const TWndMethod old = footer->WindowProc;
    footer->WindowProc = [&](TMessage& msg) {
      paints += msg.Msg == WM_PAINT;
      // The message must be passed on: if WM_PAINT is not handled, the area stays invalid and
      // Windows keeps sending the message.
      old(msg);
    };
    c.act(m);
    // WM_PAINT arrives only once the queue has no other messages, so the loop has to run again
    // before the paints are counted.
    Pump();
    // The replacement refers to the local variables paints and old, so it is taken out before they
    // go out of scope at the end of the pass.
    footer->WindowProc = old;
    EXPECT_EQ(m.grid->GetCells(4, 5), c.at4) << c.name;
    EXPECT_EQ(other->GetCells(4, 5), c.at4) << c.name << ": the synchronised grid";
    EXPECT_EQ(m.grid->GetCells(2, 5), other->GetCells(2, 5)) << c.name;
    EXPECT_GT(paints, 0) << c.name << ": the footer is repainted";
  }
}

// ---- header-click sorting ------------------------------------------------------------------------

namespace {

// Column 1 has names with five different first letters, column 2 numbers with ties (3, 1, 3, 2,
// 1). Sorting by number alone therefore leaves an order that only a second column can settle.
struct SortGrid : MouseDriver {
  SortGrid() : MouseDriver(4, 6) {
    const wchar_t* names[] = {L"delta", L"alpha", L"echo", L"bravo", L"charlie"};
    const wchar_t* nums[] = {L"3", L"1", L"3", L"2", L"1"};
    for (Integer r = 1; r < 6; ++r) {
      grid->SetCells(1, r, names[r - 1]);
      grid->SetCells(2, r, nums[r - 1]);
    }
    grid->GetSortSettings()->SetShow(true);
  }
  // Sums up the order of the rows in one short string, "daebc" for the unsorted grid. It reads
  // rows 1 to 5, so it needs a grid that still has all of them.
  std::wstring Col1() {
    std::wstring s;
    for (Integer r = 1; r < 6; ++r) s += grid->GetCells(1, r).substr(0, 1);
    return s;
  }
};

}  // namespace

TEST(GridMouse, HeaderClicksSortAndCycle) {
  SortGrid m;
  // Adds a third step to the cycle: after ascending and descending, a click brings back the order
  // the rows had before sorting and sets the sort column to -1.
  m.grid->GetSortSettings()->UndoSort = true;
  std::vector<Integer> clicks;
  m.grid->OnClickSort = [&](TObject*, Integer c) { clicks.push_back(c); };
  struct Step {
    const wchar_t* order;
    Integer column;
    TSortDirection dir;
  } steps[] = {{L"abcde", 1, sdAscending}, {L"edcba", 1, sdDescending}, {L"daebc", -1, sdAscending},
               {L"abcde", 1, sdAscending}};
  // The steps build on each other on one grid, so their order matters. The fourth repeats the
  // first to show that the cycle starts over.
  for (const Step& s : steps) {
    m.Click(1, 0);
    EXPECT_EQ(m.Col1(), s.order);
    EXPECT_EQ(m.grid->GetSortSettings()->Column, s.column);
    EXPECT_EQ(m.grid->GetSortSettings()->Direction, s.dir);
  }
  // The click that undoes the sort is reported too, with -1 in place of the column.
  EXPECT_EQ(clicks, (std::vector<Integer>{1, 1, -1, 1}));
}

TEST(GridMouse, HeaderClicksThatDoNotSort) {
  struct Case {
    const char* name;
    std::function<void(SortGrid&)> act;
  } cases[] = {
      {"pressed in a normal row, released in the header",
       [](SortGrid& m) {
         // The release alone is not enough to sort: the press must have been in the header as
         // well.
         m.Press(1, 2);
         m.Release(1, 0);
       }},
      {"refused by OnCanSort",
       [](SortGrid& m) {
         m.grid->OnCanSort = [](TObject*, Integer, bool& d) { d = false; };
         m.Click(1, 0);
       }},
      {"two px from a border while columns size",
       [](SortGrid& m) {
         // With goColSizing set, the strip next to a border belongs to sizing. 2 px from the edge
         // lies inside it; the check after the loop uses 4 px, which lies outside and sorts.
         m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goColSizing});
         const TRect r = m.grid->CellRect(1, 0);
         m.ClickPt(r.Right - 2, r.Top + 5);
       }},
      {"in the filter glyph strip of a filtered column, off the filter row",
       [](SortGrid& m) {
         // With two header rows and the filter placed in row 1, the click goes to the glyph's
         // strip in row 0. It must not count as a sorting click there either.
         m.grid->SetFixedRows(2);
         m.grid->SetFilterDropDownAuto(true);
         m.grid->SetFilterRow(1);
         const TRect r = m.grid->CellRect(1, 0);
         m.ClickPt(r.Right - 8, r.Top + 5);
       }},
      {"only two rows",
       [](SortGrid& m) {
         // Leaves the header and a single normal row, so there is nothing to put in order.
         m.grid->SetRowCount(2);
         m.Click(1, 0);
       }},
  };
  for (const Case& c : cases) {
    SortGrid m;
    const std::wstring before = m.Col1();
    c.act(m);
    // The case with two rows has lost most of the rows that Col1 reads, so the order is compared
    // only for grids that kept theirs. The sort column is checked for all of them.
    if (m.grid->GetRowCount() > 2) EXPECT_EQ(m.Col1(), before) << c.name;
    EXPECT_EQ(m.grid->GetSortSettings()->Column, -1) << c.name;
  }
  // Four pixels from the border sorts.
  SortGrid m;
  m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goColSizing});
  const TRect r = m.grid->CellRect(1, 0);
  m.ClickPt(r.Right - 4, r.Top + 5);
  EXPECT_EQ(m.Col1(), L"abcde");
}

TEST(GridMouse, IndexedSortingBuildsItsListWithTheKey) {
  SortGrid m;
  TSortSettings* ss = m.grid->GetSortSettings();
  ss->IndexShow = true;
  ss->IndexSortKey = ikCtrl;
  TSortIndexList* idx = m.grid->GetSortIndexes();
  // A click without the key starts the list with column 2. The two Ctrl clicks then append columns
  // 1 and 3, in the order they were clicked.
  m.Click(2, 0);
  m.Click(1, 0, MK_CONTROL);
  m.Click(3, 0, MK_CONTROL);
  ASSERT_EQ(idx->GetCount(), 3);
  EXPECT_EQ(idx->GetSortColumns(0), 2);
  EXPECT_EQ(idx->GetSortColumns(1), 1);
  // Traced: number 1 belongs to alpha and charlie, 2 to bravo, 3 to delta and echo. Names settle
  // the order within each number, which gives a, c, b, d, e.
  EXPECT_EQ(m.Col1(), L"acbde") << "numbers first, names break the ties";
  // Ctrl on a listed column flips it; the sort column never carries the direction bit.
  m.Click(2, 0, MK_CONTROL);
  // True stands for ascending here and false for descending, so false shows that the entry was
  // flipped in place instead of being added again.
  EXPECT_FALSE(idx->GetSortDirections(0));
  EXPECT_EQ(ss->Column, 2);
  // A plain click replaces the list; a plain click on the only entry flips it.
  m.Click(1, 0);
  ASSERT_EQ(idx->GetCount(), 1);
  EXPECT_TRUE(idx->GetSortDirections(0));
  m.Click(1, 0);
  ASSERT_EQ(idx->GetCount(), 1);
  EXPECT_FALSE(idx->GetSortDirections(0));
  EXPECT_EQ(m.Col1(), L"edcba");
  EXPECT_EQ(ss->Column, 1);
}

// ---- links ------------------------------------------------------------------------------------

TEST(GridMouse, LinksOpenOnlyWebAndMailAddresses) {
  // Whether a target opens depends on how it starts: the web, ftp and mail prefixes pass, in
  // capitals too, while file paths, file: links and bare program names do not.
  struct Case {
    const wchar_t* target;
    bool opened;
  } cases[] = {{L"http://example.org/", true},     {L"HTTPS://example.org/a", true},
               {L"ftp://files.example.org/", true}, {L"mailto:someone@example.org", true},
               {L"c:\\windows\\notepad.exe", false}, {L"file:///c:/windows/", false},
               {L"notepad.exe", false}};
  for (const Case& c : cases) {
    MouseGrid m;
    std::vector<UnicodeString> opened;
    // Opened targets are collected in the vector while this object lives. It is declared after the
    // vector, so it is destroyed first and never outlives what it refers to.
    ShellHookScope hook(opened);
    m.grid->SetColWidths(2, 200);
    m.grid->SetCells(2, 3, UnicodeString(L"<a href=\"") + c.target + L"\">go there</a>");
    m.ClickAt(2, 3, 12, 0, 0, true);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << UnicodeString(c.target);
    // The target must arrive unchanged, capitals included. The test for an empty list keeps a
    // failed count above from turning into a read past the end.
    if (c.opened && !opened.empty()) EXPECT_EQ(opened[0], c.target);
  }
}

TEST(GridMouse, AnchorClicksCanBeHandledOrJumpToCells) {
  MouseGrid m;
  std::vector<UnicodeString> opened;
  ShellHookScope hook(opened);
  m.grid->SetColWidths(2, 200);
  m.grid->SetCells(2, 3, L"<a href=\"http://example.org/\">go there</a>");
  UnicodeString seen;
  m.grid->OnAnchorClick = [&](TObject*, Integer, Integer, const UnicodeString& a, bool& autoHandle) {
    seen = a;
    // Clearing the flag tells the grid that the handler has dealt with the anchor, so nothing is
    // opened although the address is one that would be.
    autoHandle = false;
  };
  m.ClickAt(2, 3, 12, 0, 0, true);
  EXPECT_EQ(seen, L"http://example.org/");
  EXPECT_TRUE(opened.empty());

  m.grid->OnAnchorClick = nullptr;
  // R9C4 names row 9 and then column 4, while the point in the check has the column first: (4, 9).
  m.grid->SetCells(2, 3, L"<a href=\"Cell://R9C4\">jump</a>");
  m.ClickAt(2, 3, 12, 0, 0, true);
  EXPECT_EQ(m.Cur(), TPoint(4, 9));
  m.grid->SetCells(2, 3, L"<a href=\"cell://nowhere\">jump</a>");
  // The click is in cell (2, 3), yet the current cell stays at (4, 9). So a click on an anchor
  // does not make its own cell current either.
  m.ClickAt(2, 3, 12, 0, 0, true);
  EXPECT_EQ(m.Cur(), TPoint(4, 9)) << "a name that does not parse does nothing";
  EXPECT_TRUE(opened.empty());

  // Plain URL text with URL display on.
  m.grid->SetURLShow(true);
  m.grid->SetCells(3, 5, L"http://example.com/");
  m.ClickAt(3, 5, 8, 0, 0, true);
  EXPECT_EQ(opened.size(), 1u);
}

// ---- modifiers ----------------------------------------------------------------------------------

TEST(GridMouse, CtrlWithShiftCountsAsShift) {
  MouseGrid m;
  m.grid->GetMouseActions()->DisjunctRowSelect = true;
  m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goRangeSelect, goRowSelect});
  TShiftState seen;
  // Keeps the state of the latest press, so after both clicks it shows how the press with both
  // keys was reported.
  m.grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, Integer, Integer) { seen = s; };
  m.Click(2, 3);
  m.Click(2, 5, MK_CONTROL | MK_SHIFT);
  EXPECT_TRUE(seen.Contains(ssShift));
  // Shift extends from the first row instead of toggling row 5 alone.
  EXPECT_EQ(m.grid->GetSelection().Top, 3);
  EXPECT_EQ(m.grid->GetSelection().Bottom, 5);
}

// ---- nodes, radio groups, touch scrolling, right clicks -------------------------------------------

TEST(GridMouse, NodeSignsExpandAndContract) {
  MouseDriver m(4, 10);
  m.grid->AddNode(2, 4);
  // The node covers row 2 and three rows below it, so contracting hides three rows. It is done
  // before the handlers are set and the rows are counted, which keeps it out of the log and makes
  // the later count rows + 3.
  m.grid->ContractNode(2);
  std::vector<std::string> log;
  m.grid->OnExpandNode = [&](TObject*, Integer r, Integer) { log.push_back("expand " + std::to_string(r)); };
  m.grid->OnContractNode = [&](TObject*, Integer r, Integer) { log.push_back("contract " + std::to_string(r)); };
  const Integer rows = m.grid->GetRowCount();
  m.ClickAt(0, 2, 6, 0, 0, true);
  EXPECT_EQ(m.grid->GetRowCount(), rows + 3);
  m.ClickAt(0, 2, 6, 0, 0, true);
  EXPECT_EQ(m.grid->GetRowCount(), rows);
  // A refusal keeps the node as it is.
  m.grid->OnBeforeExpandNode = [](TObject*, Integer, Integer, bool& a) { a = false; };
  m.ClickAt(0, 2, 6, 0, 0, true);
  EXPECT_EQ(m.grid->GetRowCount(), rows);
  // The refused click adds no third entry: the expand event is not raised when the node stays
  // contracted.
  EXPECT_EQ(log, (std::vector<std::string>{"expand 2", "contract 2"}));
}

TEST(GridMouse, RadioGroupsPickTheOptionUnderThePointer) {
  MouseDriver m(4, 6);
  m.grid->SetColWidths(2, 200);
  // Tall enough for three lines of options, so all the clicks below fall inside the cell.
  m.grid->SetRowHeights(3, 80);
  std::unique_ptr<TStringList> options(new TStringList);
  options->Add(L"red");
  options->Add(L"green");
  options->Add(L"blue");
  m.grid->AddRadio(2, 3, 0, -1, options.get());  // one option a line
  m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goEditing});
  std::vector<Integer> picked;
  m.grid->OnRadioClick = [&](TObject*, Integer, Integer, Integer i) { picked.push_back(i); };
  const TRect r = m.grid->CellRect(2, 3);
  // Must match the line height the grid uses for its options: the text height, but at least 16 px.
  // The click positions are worked out from it.
  const Integer line = std::max(16, m.grid->GetCanvas()->TextHeight(L"gh"));
  // The middle of the second line. With a line of 16 px that is 24 px below the top, between 16
  // and 32, so it picks option 1, "green".
  m.ClickPt(r.Left + 8, r.Top + line + line / 2);
  m.ClickPt(r.Left + 8, r.Top);  // the cell's edge chooses nothing
  m.ClickPt(r.Left + 8, r.Top + 2 * line);  // a boundary chooses nothing
  EXPECT_EQ(picked, (std::vector<Integer>{1}));
  EXPECT_EQ(m.grid->GetCells(2, 3), L"green");
}

// The time between press and release tells a flick from a slow drag: it
// runs on a clock of the test's own, so a loaded machine reads the same.
TEST(GridMouse, TouchScrollingTapsDragsAndFlicks) {
  // dy is the finger's travel in pixels, negative for upwards. The drag of 2.5 rows moves the top
  // from row 1 to row 3, two whole rows; the flick covers the same distance and must run on beyond
  // that.
  struct Case {
    const char* name;
    Integer dy;
    DWORD hold;  // ms between press and release
    Integer top;  // after the release and the timer's steps; -1: further than 3
  } cases[] = {{"a tap", 0, 0, 1}, {"a slow drag of 2.5 rows", -60, 560, 3}, {"a flick", -60, 0, -1}};
  DWORD now = 100000;
  TickCountHook = [&now] { return now; };
  // Resets the hook however the test ends. Left in place, it would refer to a local variable that
  // no longer exists.
  auto realClock = ScopeExit([] { TickCountHook = nullptr; });
  for (const Case& c : cases) {
    MouseDriver m(6, 80);
    m.grid->GetMouseActions()->TouchScroll = true;
    const TPoint p = m.Center(2, 5);
    m.PressPt(p.X, p.Y);
    if (c.dy) m.MovePt(p.X, p.Y + c.dy, MK_LBUTTON);
    // The clock advances nowhere else, so the grid sees exactly this time between press and
    // release: 560 ms for the drag, none for the flick of the same length.
    now += c.hold;
    m.ReleasePt(p.X, p.Y + c.dy);
    // The scrolling goes on after the release. The top row can be compared only when no steps
    // remain, or it would be read halfway.
    EXPECT_TRUE(ControlsTest::PumpUntil([&] { return m.grid->FScrollSteps == 0; })) << c.name;
    if (c.top >= 0)
      EXPECT_EQ(m.grid->GetTopRow(), c.top) << c.name;
    else
      EXPECT_GT(m.grid->GetTopRow(), 3) << c.name;
    if (c.dy == 0) EXPECT_EQ(m.Cur(), TPoint(2, 5)) << "a tap selects the cell";
  }
}

TEST(GridMouse, RightClicksSelectWhenAsked) {
  MouseGrid m;
  TMouseActions* ma = m.grid->GetMouseActions();
  m.RightClick(3, 4);
  EXPECT_EQ(m.Cur(), TPoint(1, 1)) << "by default a right click selects nothing";
  ma->SelectOnRightClick = true;
  m.RightClick(3, 4);
  EXPECT_EQ(m.Cur(), TPoint(3, 4));
  std::vector<Integer> clicked;
  // The event passes the row first; the list stores column, then row.
  m.grid->OnClickCell = [&](TObject*, Integer r, Integer c) { clicked = {c, r}; };
  ma->RowSelect = true;
  // The click is on the header in column 0, but with RowSelect on it is reported for column 1,
  // hence the expected {1, 6}.
  m.RightClick(0, 6);
  EXPECT_EQ(m.Cur().Y, 6);
  EXPECT_EQ(clicked, (std::vector<Integer>{1, 6})) << "reported for the row's first normal cell";
}

TEST(GridMouse, TheFilterGlyphOpensTheValueListInsteadOfSorting) {
  MouseDriver m(4, 6);
  // Five rows with three different values. "pear" and "apple" occur twice, so a list that did not
  // drop repeats would show them twice.
  const wchar_t* values[] = {L"pear", L"apple", L"pear", L"fig", L"apple"};
  for (Integer r = 1; r < 6; ++r) m.grid->SetCells(2, r, values[r - 1]);
  m.grid->SetFilterDropDownAuto(true);
  m.grid->GetSortSettings()->SetShow(true);
  const TRect r = m.grid->CellRect(2, 0);
  m.ClickPt(r.Right - 8, r.Top + 6);
  // Stops here if the list did not open, as its items are read next.
  ASSERT_TRUE(m.grid->FDropList->GetVisible());
  TStrings* items = m.grid->FDropList->GetItems();
  for (const wchar_t* v : {L"apple", L"fig", L"pear"}) {
    Integer n = 0;
    // Adds 1 for each item equal to the value. Further items in the list do no harm, but a missing
    // or repeated value makes the count differ from 1.
    for (Integer i = 0; i < items->GetCount(); ++i) n += items->Get(i) == v;
    EXPECT_EQ(n, 1) << "each value once: " << UnicodeString(v);
  }
  EXPECT_EQ(m.grid->FFilterCol, 2);
  EXPECT_EQ(m.grid->GetSortSettings()->Column, -1);
  // A release elsewhere closes it.
  m.Click(1, 3);
  EXPECT_FALSE(m.grid->FDropList->GetVisible());
  EXPECT_EQ(m.grid->FFilterCol, -1);
}

TEST(GridMouse, APressTakesASynchronisedGridToTheSameColumnAndRow) {
  // Exactly one of the two links is on in each pass, which shows that they work apart: the
  // coordinate that is not linked has to stay at 1 in the other grid.
  for (bool column : {true, false}) {
    SCOPED_TRACE(column);
    MouseDriver m(5, 8);
    auto* other = new TZorOdudazEviv(m.form.get());
    other->SetParent(m.form.get());
    other->SetColCount(5);
    other->SetRowCount(8);
    other->SetBounds(0, 300, 300, 60);
    m.grid->GetSyncGrid()->SetGrid(other);
    m.grid->GetSyncGrid()->SelectionColumn = column;
    m.grid->GetSyncGrid()->SelectionRow = !column;
    m.Click(3, 4);
    EXPECT_EQ(m.grid->GetColEx(), 3);
    EXPECT_EQ(m.grid->GetRowEx(), 4);
    if (column) {
      EXPECT_EQ(other->GetColEx(), 3);
      EXPECT_EQ(other->GetRowEx(), 1);
    } else {
      EXPECT_EQ(other->GetRowEx(), 4);
      EXPECT_EQ(other->GetColEx(), 1);
    }
  }
}
