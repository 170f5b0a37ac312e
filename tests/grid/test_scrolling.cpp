// Scrolling and sizing: scroll hints, the in-cell scroll bar, scroll bars
// kept by the grid, drag and stepped scrolling, stretching, sizing events.
#include <functional>

#include "grid/model/GridIOSettings.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/HTMLHintWindow.h"
#include "grid_paint_util.h"
#include "mouse_test_util.h"
#include "tests/common/WindowCalls.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

using GridTest::Pump;

namespace {
// Height that shows exactly the given number of normal rows.
void ShowRows(TZorOdudazEviv* g, Integer rows) {
  for (Integer h = 60; h < 800 && g->GetVisibleRowCount() != rows; ++h) g->SetHeight(h);
}

void PostMouse(HWND h, UINT msg, Integer x, Integer y, WPARAM keys) {
  PostMessageW(h, msg, keys, MAKELPARAM(x, y));
  Pump();
}
}  // namespace

TEST(Scrolling, ScrollHintNamesTheTargetRow) {
  GridTest::ShownGrid s(5, 100);
  ShowRows(s.grid, 10);
  ASSERT_EQ(10, s.grid->GetVisibleRowCount());
  Integer target = 0;
  EXPECT_EQ(L"Row : 90", s.grid->ScrollHintText(false, 127, target));
  EXPECT_EQ(90, target);
  s.grid->OnScrollHint = [](TObject*, Integer row, UnicodeString& text) { text = L"at " + std::to_wstring(row); };
  EXPECT_EQ(L"at 1", s.grid->ScrollHintText(false, 0, target));
  EXPECT_EQ(L"at 1", s.grid->ScrollHintText(true, 0, target)) << "the column travels in the row parameter";
}

TEST(Scrolling, InCellScrollBarStaysInsideItsRange) {
  struct Case {
    int code, pos, position, result;
  };
  const Case cases[] = {
      {SB_LINEUP, 0, 5, 0},       {SB_LINEDOWN, 0, 145, 150}, {SB_PAGEUP, 0, 40, 0},
      {SB_PAGEDOWN, 0, 100, 150}, {SB_THUMBTRACK, 70, 5, 70}, {SB_ENDSCROLL, 0, 33, 33},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, TZorOdudazEviv::InCellScrollPosition(c.code, c.pos, c.position, 0, 150)) << c.code;

  GridTest::ShownGrid s(5, 10);
  ASSERT_NE(nullptr, s.grid->FScrollBar);
  s.grid->FScrollBar->SetParams(100, 0, 150);
  s.grid->FScrollCol = 2;
  s.grid->FScrollRow = 3;
  Integer reported = -1;
  s.grid->OnScrollCell = [&](TObject*, Integer, Integer, Integer pos, Integer, Integer) { reported = pos; };
  PostMessageW(s.h, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), LPARAM(s.grid->FScrollBar->GetHandle()));
  Pump();
  EXPECT_EQ(150, s.grid->FScrollBar->GetPosition());
  EXPECT_EQ(150, reported);
}

namespace {
// The thumb of the grid's own bar dragged with the mouse: pressed on the
// thumb, moved twice by (dx, dy) pixels and released. The system's tracking
// loop reads the moves from the queue and sends the scroll codes.
void DragThumb(HWND h, LONG object, int dx, int dy) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetScrollBarInfo(h, object, &info));
  const int mid = (info.xyThumbTop + info.xyThumbBottom) / 2;
  const bool vert = object == OBJID_VSCROLL;
  POINT at{vert ? (info.rcScrollBar.left + info.rcScrollBar.right) / 2 : info.rcScrollBar.left + mid,
           vert ? info.rcScrollBar.top + mid : (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2};
  SetCursorPos(at.x, at.y);
  PostMessageW(h, WM_NCLBUTTONDOWN, vert ? HTVSCROLL : HTHSCROLL, MAKELPARAM(at.x, at.y));
  for (int i = 1; i <= 2; ++i) {
    POINT p{at.x + i * dx, at.y + i * dy};
    POINT sp = p;
    ScreenToClient(h, &p);
    SetCursorPos(sp.x, sp.y);
    PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    if (i == 2) PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  Pump();
}
}  // namespace

// The hint names the row (column) the thumb points at while it is dragged,
// beside the pointer, and goes when the drag ends.
TEST(Scrolling, ScrollHintShowsWhileTheThumbIsDragged) {
  struct Case {
    const char* name;
    TScrollHintType hints;
    LONG bar;
    const wchar_t* prefix;  // nullptr: no hint
  };
  const Case cases[] = {
      {"vertical", shVertical, OBJID_VSCROLL, L"Row : "},
      {"both, horizontal bar", shBoth, OBJID_HSCROLL, L"Col : "},
      {"horizontal only, vertical bar", shHorizontal, OBJID_VSCROLL, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridTest::ShownGrid s(40, 100);
    TZorOdudazEviv* g = s.grid;
    g->SetOptions(g->GetOptions() + TGridOptions{goThumbTracking});
    g->SetScrollHints(c.hints);
    g->HintColor = clAqua;
    struct Seen {
      bool visible;
      UnicodeString text;
      TPoint offset;  // of the hint from the pointer
    };
    std::vector<Seen> seen;
    g->OnTopLeftChanged = [&](TObject*) {
      THTMLHintWindow* w = g->FScrollHintWnd;
      const bool shown = w && w->HandleAllocated() && IsWindowVisible(w->GetHandle());
      Seen k{shown, shown ? w->GetText() : UnicodeString(), TPoint()};
      if (shown) {
        RECT r;
        POINT p;
        GetWindowRect(w->GetHandle(), &r);
        GetCursorPos(&p);
        k.offset = TPoint(r.left - p.x, r.top - p.y);
        EXPECT_EQ(clAqua, w->GetColor());
      }
      seen.push_back(k);
    };
    const bool vert = c.bar == OBJID_VSCROLL;
    DragThumb(s.h, c.bar, vert ? 0 : 40, vert ? 40 : 0);
    ASSERT_FALSE(seen.empty()) << "the drag scrolled the grid";
    EXPECT_GT(vert ? g->GetTopRow() : g->GetLeftCol(), 1);
    for (const Seen& k : seen) {
      EXPECT_EQ(c.prefix != nullptr, k.visible);
      if (!c.prefix) continue;
      EXPECT_EQ(0u, k.text.find(c.prefix)) << k.text;
      EXPECT_EQ(TPoint(10, 0), k.offset);
    }
    THTMLHintWindow* w = g->FScrollHintWnd;
    EXPECT_FALSE(w && w->HandleAllocated() && IsWindowVisible(w->GetHandle())) << "gone after the drag";
    EXPECT_FALSE(g->FScrollHintShow);
  }
}

// Clicks on the in-cell scroll bar arrive at the bar's own window; the bar
// tells the grid, which keeps the position in the cell.
TEST(Scrolling, InCellScrollBarScrollsItsCellAndKeepsThePosition) {
  GridTest::MouseDriver s(6, 12);
  TZorOdudazEviv* g = s.grid;
  g->SetColor(clWhite);
  g->GetFont()->SetColor(clBlack);
  g->SetRowHeights(2, 120);
  g->Multilinecells = true;
  g->SetCells(3, 2, L"\n\nXXXX");  // the text starts two lines down
  g->AddScrollBar(3, 2, false);
  TScrollProp prop;
  prop.PageSize = 20;
  prop.Range = 100;
  g->SetScrollProp(3, 2, prop);
  g->HideColumn(1);  // the cell of real column 3 shows as column 2
  std::vector<Integer> scrolled;
  g->OnScrollCell = [&](TObject*, Integer c, Integer r, Integer pos, Integer, Integer) {
    EXPECT_EQ(TPoint(2, 2), TPoint(c, r));
    scrolled.push_back(pos);
  };
  TScrollBar* bar = g->FScrollBar;
  ASSERT_NE(nullptr, bar);
  const TRect cell = g->CellRect(2, 2);
  // The ink of the cell's text, left of the bar.
  auto textInk = [&] {
    Pump();
    GridPaintTest::TDib dib(g->GetWidth(), g->GetHeight());
    dib.Fill(clWhite);
    g->PaintTo(dib.DC, 0, 0);
    return dib.Ink(TRect(cell.Left + 2, cell.Top + 2, cell.Right - 20, cell.Bottom - 2), clWhite);
  };
  auto clickBar = [&](Integer fromBottom) {
    POINT p{8, bar->GetHeight() - fromBottom};
    POINT sp = p;
    ClientToScreen(bar->GetHandle(), &sp);
    SetCursorPos(sp.x, sp.y);
    PostMessageW(bar->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(bar->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Pump();
  };
  const TRect before = textInk();
  ASSERT_GT(before.Height(), 0);
  s.MoveTo(2, 2);
  ASSERT_TRUE(bar->GetVisible()) << "the bar shows over its cell";

  clickBar(5);  // the down arrow
  EXPECT_EQ(std::vector<Integer>{10}, scrolled);
  EXPECT_EQ(10, bar->GetPosition());
  EXPECT_EQ(10, g->GetScrollPosition(3, 2)) << "the cell keeps the position";
  const TRect after = textInk();
  EXPECT_EQ(before.Top - 10, after.Top) << "the text moved up";
  EXPECT_EQ(before.Height(), after.Height());

  // Away and back: the bar comes back where the cell was left.
  s.MoveTo(4, 6);
  EXPECT_FALSE(bar->GetVisible());
  s.MoveTo(2, 2);
  ASSERT_TRUE(bar->GetVisible());
  EXPECT_EQ(10, bar->GetPosition());

  // A page down stops where the bar stops, and the cell holds that place.
  clickBar(30);
  EXPECT_EQ(81, bar->GetPosition()) << "the last page";
  EXPECT_EQ(81, g->GetScrollPosition(3, 2));
  ASSERT_EQ(2u, scrolled.size());
  EXPECT_EQ(81, scrolled.back());
}

TEST(Scrolling, PostedScrollMessagesMoveTheTopRow) {
  GridTest::ShownGrid s(5, 100);
  s.grid->SetOptions(s.grid->GetOptions() + TGridOptions{goThumbTracking});
  PostMessageW(s.h, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  Pump();
  EXPECT_EQ(2, s.grid->GetTopRow());
  s.grid->SetScrollSynch(true);
  PostMessageW(s.h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 127), 0);
  Pump();
  EXPECT_EQ(100 - s.grid->GetVisibleRowCount(), s.grid->GetTopRow());
}

TEST(Scrolling, BarsKeptByTheGrid) {
  GridTest::ShownGrid s(3, 3);  // everything fits
  EXPECT_FALSE(GetWindowLongW(s.h, GWL_STYLE) & WS_VSCROLL);
  s.grid->SetScrollBarAlways(saVert);
  EXPECT_TRUE(GetWindowLongW(s.h, GWL_STYLE) & WS_VSCROLL) << "shown while everything fits";
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  GetScrollBarInfo(s.h, OBJID_VSCROLL, &info);
  EXPECT_TRUE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) << "and disabled";
  s.grid->SetRowCount(200);
  GetScrollBarInfo(s.h, OBJID_VSCROLL, &info);
  EXPECT_FALSE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) << "enabled once rows are out of view";

  s.grid->SetScrollProportional(true);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(s.h, SB_VERT, &si);
  EXPECT_GT(si.nPage, 1u) << "a proportional thumb";
  EXPECT_EQ(127, si.nMax - Integer(si.nPage) + 1) << "positions stay on 0..127";
  s.grid->SetTopRow(100);
  si.fMask = SIF_ALL;
  GetScrollInfo(s.h, SB_VERT, &si);
  EXPECT_GT(si.nPos, 40);
  EXPECT_LT(si.nPos, 90);
}

// What the user sees: the vertical bar, at its first position, is drawn on
// the screen after each way it comes to be shown or changed.
TEST(Scrolling, TheVerticalBarIsPaintedOnTheScreen) {
  struct Case {
    const char* name;
    std::function<void(TZorOdudazEviv*)> act;
  } cases[] = {
      {"rows added under the update lock",
       [](TZorOdudazEviv* g) {
         g->BeginUpdate();
         g->SetRowCount(60);
         g->EndUpdate();
       }},
      {"rows sized one by one", [](TZorOdudazEviv* g) { for (Integer r = 1; r < 12; ++r) g->SetRowHeights(r, 60); }},
      {"the proportional thumb switched off",
       [](TZorOdudazEviv* g) {
         g->SetRowCount(60);
         g->SetScrollProportional(true);
         GridTest::Pump();
         g->SetScrollProportional(false);
       }},
  };
  for (const Case& c : cases) {
    GridTest::ShownGrid s(3, 12);
    ASSERT_FALSE(GetWindowLongW(s.h, GWL_STYLE) & WS_VSCROLL) << "twelve rows fit";
    SetCursorPos(0, 0);  // no hot part on the bar
    c.act(s.grid);
    Pump();
    ASSERT_TRUE(GetWindowLongW(s.h, GWL_STYLE) & WS_VSCROLL) << c.name;
    EXPECT_EQ(0, GetScrollPos(s.h, SB_VERT)) << c.name;
    EXPECT_TRUE(ScreenCopy::ScrollBarPainted(s.h, SB_VERT)) << c.name;
  }
}

// Switched off, the proportional thumb leaves no page behind: every
// position maps to the rows and the thumb reaches the last page.
TEST(Scrolling, TheThumbReachesTheLastPageAfterTheProportionalOneIsOff) {
  GridTest::ShownGrid s(5, 100);
  s.grid->SetScrollProportional(true);
  Pump();
  s.grid->SetScrollProportional(false);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(s.h, SB_VERT, &si);
  EXPECT_EQ(0u, si.nPage);
  const Integer highest = si.nMax - std::max<Integer>(Integer(si.nPage) - 1, 0);
  EXPECT_EQ(127, highest) << "the highest place of the thumb";
  PostMessageW(s.h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, highest), 0);
  Pump();
  EXPECT_EQ(100 - s.grid->GetVisibleRowCount(), s.grid->GetTopRow()) << "the last page";
}

TEST(Scrolling, DragScrollingFollowsTheMargins) {
  GridTest::ShownGrid s(5, 100);
  TZorOdudazEviv* g = s.grid;
  g->GetDragScrollOptions()->Active = true;
  bool accept = true;
  g->DragOver(nullptr, 100, 10, dsDragMove, accept);
  ASSERT_NE(nullptr, g->FDragTmr) << "near the top";
  EXPECT_TRUE(g->FDragScrollDirection.Contains(dsdUp));
  g->DragOver(nullptr, 100, g->GetHeight() - 5, dsDragMove, accept);
  EXPECT_TRUE(g->FDragScrollDirection.Contains(dsdDown));
  const Integer top = g->GetTopRow();
  bool allow = false;
  g->OnDragScroll = [&](TObject*, Integer, Integer, TDragScrollDirections, bool& can) { can = allow; };
  g->DragTimerProc(nullptr);
  EXPECT_EQ(top, g->GetTopRow()) << "refused: no step";
  EXPECT_NE(nullptr, g->FDragTmr) << "and the timer goes on";
  allow = true;
  g->DragTimerProc(nullptr);
  EXPECT_EQ(top + 1, g->GetTopRow());
  g->DragOver(nullptr, 100, 150, dsDragMove, accept);
  EXPECT_EQ(nullptr, g->FDragTmr) << "outside the margins";
  g->DragOver(nullptr, 100, 10, dsDragMove, accept);
  g->DragOver(nullptr, 100, 10, dsDragLeave, accept);
  EXPECT_EQ(nullptr, g->FDragTmr) << "the drag left";
}

TEST(Scrolling, SteppedScrolling) {
  GridTest::ShownGrid s(5, 100);
  TZorOdudazEviv* g = s.grid;
  g->FScrollSteps = 2;
  g->FScrollDelta = 5;
  g->FScrollVert = true;
  g->ScrollTimerProc(nullptr);
  g->ScrollTimerProc(nullptr);
  g->ScrollTimerProc(nullptr);
  EXPECT_EQ(11, g->GetTopRow());
  EXPECT_EQ(0, g->FScrollSteps);
}

TEST(Sizing, StretchColumns) {
  GridTest::ShownGrid s(4, 5);
  TZorOdudazEviv* g = s.grid;
  g->SetFixedCols(0);
  g->GetColumnSize()->SetStretchAll(true);
  g->GetColumnSize()->SetStretch(true);
  g->StretchColumn(-1, 103);
  for (Integer c = 0; c < 4; ++c) EXPECT_EQ(c < 3 ? 26 : 25, g->GetColWidths(c)) << c;
  EXPECT_EQ(L"Stretch column index out of range", MessageOf<Exception>([&] { g->StretchColumn(4, 100); }));
  EXPECT_EQ(L"Stretch column index out of range", MessageOf<Exception>([&] { g->StretchColumn(-2, 100); }));

  GridTest::ShownGrid wide(8, 5);
  TZorOdudazEviv* w = wide.grid;
  for (Integer c = 0; c < 8; ++c) w->SetColWidths(c, 120);
  w->GetColumnSize()->SetStretch(true);
  w->SetColWidths(7, 90);
  w->StretchColumn(7, -1);
  EXPECT_EQ(w->GetDefaultColWidth(), w->GetColWidths(7)) << "others too wide, not scrolled";
  w->SetLeftCol(3);
  ASSERT_EQ(3, w->GetLeftCol());
  w->SetColWidths(7, 90);
  w->StretchColumn(7, -1);
  EXPECT_EQ(90, w->GetColWidths(7)) << "scrolled: the width stays";
}

TEST(Sizing, SizingEventsFromTheMouse) {
  GridTest::ShownGrid s(5, 5);
  TZorOdudazEviv* g = s.grid;
  g->SetOptions(g->GetOptions() + TGridOptions{goColSizing});
  const Integer w = g->GetColWidths(1);
  const TRect r = g->CellRect(1, 0);
  auto drag = [&] {
    PostMouse(s.h, WM_MOUSEMOVE, r.Right - 1, r.Top + 5, 0);
    PostMouse(s.h, WM_LBUTTONDOWN, r.Right - 1, r.Top + 5, MK_LBUTTON);
    PostMouse(s.h, WM_MOUSEMOVE, r.Right + 29, r.Top + 5, MK_LBUTTON);
    PostMouse(s.h, WM_LBUTTONUP, r.Right + 29, r.Top + 5, 0);
  };
  Integer asked = -1;
  g->OnColumnSize = [&](TObject*, Integer col, bool& allow) {
    asked = col;
    allow = false;
  };
  drag();
  EXPECT_EQ(1, asked);
  EXPECT_EQ(w, g->GetColWidths(1)) << "refused";
  g->OnColumnSize = nullptr;
  drag();
  EXPECT_EQ(w + 30, g->GetColWidths(1));
}

TEST(Sizing, AllRowSizeWithoutAReferenceHeight) {
  GridTest::ShownGrid s(5, 5);
  TZorOdudazEviv* g = s.grid;
  g->GetMouseActions()->AllRowSize = true;
  g->RowSized = true;
  g->Rowclicked = 2;
  g->Rowclickedsize = 0;
  Integer ended = -1;
  g->OnEndRowSize = [&](TObject*, Integer row) { ended = row; };
  g->SetRowHeights(2, 40);
  EXPECT_EQ(2, ended);
  EXPECT_EQ(22, g->GetRowHeights(3)) << "no ratio from a height of 0";
  g->RowSized = true;
  g->Rowclicked = 2;
  g->Rowclickedsize = 20;
  g->SetRowHeights(2, 30);
  EXPECT_EQ(33, g->GetRowHeights(3)) << "22 * 1.5";
  EXPECT_EQ(22, g->GetRowHeights(0)) << "fixed rows keep theirs";
}

// What the user sees after a program's calls one row at a time, or the
// row or column count lowered one by one (which ask the window system to
// repaint once until the next paint): the grid's
// window on the screen, frame and bars included, is what a full redraw
// gives, whether the calls run in one go or with paints between them, and
// whether they bring the vertical bar, take it away or leave it.
TEST(Scrolling, RowCallsLeaveTheScreenAsAFullRedrawDoes) {
  using Calls = std::function<void(TZorOdudazEviv*, const std::function<void()>&)>;
  const struct Case {
    const char* name;
    Integer rows;
    Calls calls;  // the second argument runs between two calls
    Integer cols = 3;
  } cases[] = {
      {"rows hidden until the bar goes", 30,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         for (Integer r = 25; r >= 4; --r) {
           g->HideRow(r);
           between();
         }
       }},
      {"rows removed until the bar goes", 30,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         for (Integer i = 0; i < 22; ++i) {
           g->RemoveRows(3, 1);
           between();
         }
       }},
      {"rows added until the bar comes", 8,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         for (Integer i = 0; i < 20; ++i) {
           g->AddRow();
           g->SetCells(1, g->GetRowCount() - 1, L"added " + IntToStr(i));
           between();
         }
       }},
      {"rows hidden, then shown again with the bar", 30,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         for (Integer r = 25; r >= 4; --r) g->HideRow(r);
         between();
         for (Integer r = 4; r <= 25; ++r) {
           g->UnHideRow(r);
           between();
         }
       }},
      {"a row removed after a program validated the window itself", 30,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         g->HideRow(28);  // off screen: the whole grid waits for its paint
         ValidateRect(g->GetHandle(), nullptr);
         between();
         g->RemoveRows(3, 1);
       }},
      {"the row count lowered until the bar goes", 30,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         while (g->GetRowCount() > 4) {
           g->SetRowCount(g->GetRowCount() - 1);
           between();
         }
       }},
      {"the column count lowered until the bar goes", 6,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         while (g->GetColCount() > 2) {
           g->SetColCount(g->GetColCount() - 1);
           between();
         }
       },
       14},
      {"rows inserted among the shown ones", 8,
       [](TZorOdudazEviv* g, const std::function<void()>& between) {
         for (Integer i = 0; i < 4; ++i) {
           g->InsertRows(2, 1);
           g->SetCells(1, 2, L"inserted " + IntToStr(i));
           between();
         }
       }},
  };
  for (const Case& c : cases)
    for (const bool paintBetween : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (paintBetween ? ", painted between calls" : ", in one go"));
      GridTest::ShownGrid s(c.cols, c.rows);
      for (Integer r = 0; r < c.rows; ++r)
        for (Integer k = 1; k < c.cols; k += 2) s.grid->SetCells(k, r, L"row " + IntToStr(r));
      SetCursorPos(0, 0);
      Pump();
      c.calls(s.grid, [&] {
        if (paintBetween) Pump();
      });
      Pump();
      RECT wr;
      GetWindowRect(s.h, &wr);
      const TRect r(wr.left, wr.top, wr.right, wr.bottom);
      ScreenCopy::Settle(100);
      const std::vector<uint32_t> shown = ScreenCopy::ScreenPixels(r);
      RedrawWindow(s.h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      ScreenCopy::Settle(100);
      const std::vector<uint32_t> redrawn = ScreenCopy::ScreenPixels(r);
      ASSERT_FALSE(shown.empty());
      size_t differ = 0;
      for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != redrawn[i] ? 1 : 0;
      EXPECT_EQ(0u, differ) << "pixels that only a full redraw puts right";
    }
}

// A program's calls one row at a time on a shown grid ask the window system
// only for what changes: the first call after a paint asks for the grid's
// repaint, and until that paint comes the calls ask for nothing more, no
// cell repaint (the whole grid waits for its paint), no client size, style,
// scroll range or position read or set again (the grid keeps them).
TEST(Scrolling, RowCallsAskTheWindowSystemOnlyForWhatChanges) {
  using Call = std::function<void(TZorOdudazEviv*, Integer)>;
  const struct Case {
    const char* name;
    Call call;
  } cases[] = {
      {"AddRow and SetCells below the rows in view",
       [](TZorOdudazEviv* g, Integer i) {
         g->AddRow();
         g->SetCells(1, g->GetRowCount() - 1, L"added " + IntToStr(i));
       }},
      {"InsertRows and SetCells among the rows in view",
       [](TZorOdudazEviv* g, Integer i) {
         g->InsertRows(2, 1);
         g->SetCells(1, 2, L"inserted " + IntToStr(i));
       }},
      {"RemoveRows in the middle", [](TZorOdudazEviv* g, Integer) { g->RemoveRows(g->GetRowCount() / 2, 1); }},
      {"RemoveRows in view", [](TZorOdudazEviv* g, Integer) { g->RemoveRows(3, 1); }},
      {"HideRow in view", [](TZorOdudazEviv* g, Integer i) { g->HideRow(3 + i); }},
      {"UnHideRow in view", [](TZorOdudazEviv* g, Integer i) { g->UnHideRow(3 + i); }},
  };
  // Requests to repaint, and nothing else.
  auto onlyRepaints = [](const WindowCalls::Counts& k) {
    for (const auto& [name, n] : k)
      if (name != "InvalidateRect" && name != "RedrawWindow") return false;
    return k.count("RedrawWindow") == 1;
  };
  auto show = [](const WindowCalls::Counts& k) {
    std::string t;
    for (const auto& [name, n] : k) t += name + " " + std::to_string(n) + "; ";
    return t;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridTest::ShownGrid s(3, 60);
    for (Integer r = 1; r < 60; ++r) s.grid->SetCells(1, r, L"row " + IntToStr(r));
    for (Integer r = 3; r <= 15; ++r) s.grid->HideRow(r);  // for UnHideRow
    if (std::string(c.name) != "UnHideRow in view") s.grid->UnHideRowsAll();
    Pump();
    WindowCalls::Counting counting;
    ASSERT_TRUE(counting.Installed());
    c.call(s.grid, 0);
    EXPECT_PRED1(onlyRepaints, counting.Calls()) << "the first call asks " << show(counting.Calls());
    counting.Reset();
    for (Integer i = 1; i <= 10; ++i) c.call(s.grid, i);
    EXPECT_EQ(WindowCalls::Counts{}, counting.Calls()) << "the calls after it ask " << show(counting.Calls());
    Pump();
    counting.Reset();
    c.call(s.grid, 11);
    EXPECT_PRED1(onlyRepaints, counting.Calls()) << "the first call after the paint asks " << show(counting.Calls());
  }
}

// What the grid keeps of its window follows every change of its size and
// frame: after each step the layout is the one the window's client area as
// the window system gives it now makes, whether a bar came or went with rows
// or columns, the grid was sized, its border or bars were changed, or a
// program showed or hid a bar itself.
TEST(Scrolling, TheGridKeepsItsClientAreaThroughChangesOfSizeAndFrame) {
  using Step = std::function<void(TZorOdudazEviv*, HWND)>;
  const struct Case {
    const char* name;
    Integer steps;
    Step step;
  } cases[] = {
      {"rows added until the vertical bar comes", 14, [](TZorOdudazEviv* g, HWND) { g->AddRow(); }},
      {"rows removed until it goes", 14, [](TZorOdudazEviv* g, HWND) { g->RemoveRows(1, 1); }},
      {"a column widened until the horizontal bar comes", 6,
       [](TZorOdudazEviv* g, HWND) { g->SetColWidths(1, g->GetColWidths(1) + 40); }},
      {"the grid sized", 4, [](TZorOdudazEviv* g, HWND) { g->SetBounds(0, 0, g->GetWidth() - 60, g->GetHeight() - 50); }},
      {"the border taken away and back", 2,
       [](TZorOdudazEviv* g, HWND) { g->SetBorderStyle(g->GetBorderStyle() == bsNone ? bsSingle : bsNone); }},
      {"the bars allowed and not", 2,
       [](TZorOdudazEviv* g, HWND) { g->SetScrollBars(g->GetScrollBars() == ssNone ? ssBoth : ssNone); }},
      {"a bar hidden and shown by a program", 2,
       [](TZorOdudazEviv*, HWND h) { ShowScrollBar(h, SB_VERT, (GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) == 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridTest::ShownGrid s(4, 8);
    TZorOdudazEviv* g = s.grid;
    if (std::string(c.name) == "rows removed until it goes") g->SetRowCount(22);
    if (std::string(c.name) == "a bar hidden and shown by a program") g->SetRowCount(40);
    Pump();
    for (Integer k = 0; k < c.steps; ++k) {
      SCOPED_TRACE("step " + std::to_string(k));
      (void)g->GetVisibleRowCount();  // the layout as the grid keeps it, read before
      c.step(g, s.h);
      RECT rc;
      GetClientRect(s.h, &rc);
      EXPECT_EQ(TRect(rc), g->TCustomGrid::GetClientRect());
      TGridDrawInfo kept, fresh;
      g->CalcDrawInfo(kept);
      g->CalcDrawInfoXY(fresh, rc.right, rc.bottom);
      EXPECT_EQ(fresh.Horz.GridExtent, kept.Horz.GridExtent);
      EXPECT_EQ(fresh.Vert.GridExtent, kept.Vert.GridExtent);
      EXPECT_EQ(fresh.Horz.LastFullVisibleCell, kept.Horz.LastFullVisibleCell);
      EXPECT_EQ(fresh.Vert.LastFullVisibleCell, kept.Vert.LastFullVisibleCell);
      Pump();
    }
  }
}

// A program changes the text of a block whose first cell is scrolled out of
// view: the part of the block in view shows the new text at once, as a full
// redraw does.
TEST(Scrolling, ABlockWhoseFirstCellIsOutOfViewShowsItsNewText) {
  GridTest::ShownGrid s(12, 4);
  TZorOdudazEviv* g = s.grid;
  g->MergeCells(1, 1, 10, 2);
  g->SetCells(1, 1, L"before");
  g->GetCellProperties(1, 1)->FAlignment = taCenter;  // the text stands in view
  g->FocusCell(1, 3);
  g->SetLeftCol(4);
  Pump();
  g->SetCells(1, 1, L"changed");
  Pump();
  // The block's cells in view, inside its edges.
  const TRect first = g->CellRect(4, 3), last = g->CellRect(g->GetLeftCol() + g->GetVisibleColCount() - 1, 0);
  POINT tl{first.Left + 2, last.Bottom + 2}, br{last.Right - 2, first.Top - 2};
  ClientToScreen(s.h, &tl);
  ClientToScreen(s.h, &br);
  const TRect r(tl.x, tl.y, br.x, br.y);
  ScreenCopy::Settle(100);
  const std::vector<uint32_t> shown = ScreenCopy::ScreenPixels(r);
  RedrawWindow(s.h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ScreenCopy::Settle(100);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown == ScreenCopy::ScreenPixels(r)) << "the block in view shows the old text";
}
