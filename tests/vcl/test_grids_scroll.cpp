// The grid's scroll bars and window style: who owns a bar, when ranges are
// computed again, bars and border changed in place, and which option changes
// repaint.
#include <algorithm>
#include <functional>

#include "test_grids_util.h"

using namespace GridsTest;

namespace {

bool HasStyle(HWND h, LONG bits) { return (GetWindowLongW(h, GWL_STYLE) & bits) == bits; }

// Counts the range updates of the vertical bar; with own set it keeps that
// bar itself: always shown, disabled while every row fits, with a thumb as
// large as the share of the rows in view.
class TBarGrid : public TRecordingGrid {
 public:
  using TRecordingGrid::TRecordingGrid;
  int vertAdjusts = 0;
  bool own = false;
  std::function<void()> onAdjust;
  void AdjustScrollBar(int bar, bool needed) override {
    if (bar == SB_VERT) ++vertAdjusts;
    if (onAdjust) onAdjust();
    if (!own || bar != SB_VERT) {
      TRecordingGrid::AdjustScrollBar(bar, needed);
      return;
    }
    HWND h = GetHandle();
    if (!HasStyle(h, WS_VSCROLL)) ::ShowScrollBar(h, SB_VERT, TRUE);
    if (!needed) {
      EnableScrollBar(h, SB_VERT, ESB_DISABLE_BOTH);
      return;
    }
    const int page = Page();
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 126 + page, UINT(page), 0, 0};
    SetScrollInfo(h, SB_VERT, &si, FALSE);
    EnableScrollBar(h, SB_VERT, ESB_ENABLE_BOTH);
  }
  int Page() { return std::max(1, MulDiv(128, GetVisibleRowCount(), GetRowCount() - GetFixedRows())); }
};

SCROLLINFO VertInfo(HWND h) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(h, SB_VERT, &si);
  return si;
}

bool VertDisabled(HWND h) {
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  GetScrollBarInfo(h, OBJID_VSCROLL, &sbi);
  // Both arrows (the system may leave the bar's own state alone).
  return (sbi.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) && (sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
}

void PostSameSize(GridFixtureOf<TBarGrid>& f) {
  RECT r;
  GetClientRect(f.h, &r);
  f.Post(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
}

TEST(GridScrollBars, BulkRemovalUpdatesTheRangeOnce) {
  GridFixtureOf<TBarGrid> f(5, 1000);
  int before = f.grid->vertAdjusts;
  f.grid->DeleteRows(10, 500);
  EXPECT_EQ(f.grid->vertAdjusts - before, 1);

  before = f.grid->vertAdjusts;
  f.grid->SetUpdating(true);
  for (int k = 0; k < 100; ++k) f.grid->DeleteRow(10);
  f.grid->SetUpdating(false);
  EXPECT_EQ(f.grid->vertAdjusts - before, 1);

  before = f.grid->vertAdjusts;
  for (int k = 0; k < 100; ++k) f.grid->DeleteRow(10);
  EXPECT_EQ(f.grid->vertAdjusts - before, 100);  // without the lock: one per row
  EXPECT_EQ(f.grid->GetRowCount(), 300);
}

TEST(GridScrollBars, AnUnchangedSizeComputesNothingAgain) {
  GridFixtureOf<TBarGrid> f;
  const int before = f.grid->vertAdjusts;
  for (int k = 0; k < 3; ++k) PostSameSize(f);
  EXPECT_EQ(f.grid->vertAdjusts, before);
  f.grid->SetBounds(0, 0, f.grid->GetWidth(), f.grid->GetHeight() + 40);
  Pump();
  EXPECT_GT(f.grid->vertAdjusts, before);
}

TEST(GridScrollBars, ADescendantKeepsItsProportionalThumbOnTheFixedScale) {
  GridFixtureOf<TBarGrid> f(5, 4);  // every row fits
  f.grid->own = true;
  f.grid->SetRowCount(40);
  ASSERT_TRUE(HasStyle(f.h, WS_VSCROLL));
  SCROLLINFO si = VertInfo(f.h);
  EXPECT_EQ(si.nPage, UINT(f.grid->Page()));
  EXPECT_EQ(si.nMax - int(si.nPage), 126);
  EXPECT_FALSE(VertDisabled(f.h));

  f.grid->SetTopRow(20);
  si = VertInfo(f.h);
  EXPECT_EQ(si.nPos, MulDiv(20 - 1, 127, 40 - f.grid->GetVisibleRowCount() - 1));
  EXPECT_EQ(si.nPage, UINT(f.grid->Page()));

  // WM_SIZE without a change of size keeps the thumb; a real one resizes it.
  PostSameSize(f);
  EXPECT_EQ(VertInfo(f.h).nPage, si.nPage);
  f.grid->SetBounds(0, 0, f.grid->GetWidth(), f.grid->GetHeight() + 100);
  Pump();
  si = VertInfo(f.h);
  EXPECT_GT(si.nPage, UINT(f.grid->Page() - 1));
  EXPECT_EQ(si.nMax - int(si.nPage), 126);
  f.Post(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 127), 0);
  EXPECT_EQ(f.grid->GetTopRow(), 40 - f.grid->GetVisibleRowCount());
  EXPECT_EQ(VertInfo(f.h).nPage, si.nPage);

  // Everything fits again: the bar stays, disabled.
  f.grid->SetRowCount(4);
  EXPECT_TRUE(HasStyle(f.h, WS_VSCROLL));
  EXPECT_TRUE(VertDisabled(f.h));
}

// A range update of one grid that changes another grid must not find that
// grid busy: each grid has its own guard.
TEST(GridScrollBars, EachGridGuardsOnlyItsOwnRangeUpdate) {
  GridFixtureOf<TBarGrid> a(5, 4), b(5, 4);
  ASSERT_FALSE(HasStyle(b.h, WS_VSCROLL));
  bool done = false;
  a.grid->onAdjust = [&] {
    if (done) return;
    done = true;
    b.grid->SetRowCount(50);
  };
  a.grid->SetRowCount(6);
  EXPECT_TRUE(done);
  EXPECT_TRUE(HasStyle(b.h, WS_VSCROLL));
}

TEST(GridWindowStyle, ScrollBarsAndBorderChangeInPlace) {
  GridFixture f;  // 5 x 20 rows in 300 x 150: both bars
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goEditing});
  f.PostKey(VK_F2);
  TInplaceEdit* ed = f.grid->GetInplaceEditor();
  ASSERT_TRUE(ed && ed->Visible());
  const HWND h = f.h;
  ASSERT_TRUE(HasStyle(h, WS_VSCROLL | WS_HSCROLL));

  f.grid->SetScrollBars(ssNone);
  EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  f.grid->SetScrollBars(ssVertical);
  EXPECT_TRUE(HasStyle(h, WS_VSCROLL));
  EXPECT_FALSE(HasStyle(h, WS_HSCROLL));

  RECT before, after;
  GetClientRect(h, &before);
  f.grid->SetBorderStyle(bsSingle);
  GetClientRect(h, &after);
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_LT(after.right, before.right);
  f.grid->SetBorderStyle(bsNone);
  EXPECT_FALSE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

  EXPECT_EQ(f.grid->GetHandle(), h);
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(GetFocus(), ed->GetHandle());
  EXPECT_EQ(ed->GetBoundsRect(), f.grid->CellRect(1, 1));
}

TEST(GridWindowStyle, OnlyOptionsThatChangeTheLookRepaint) {
  struct Case {
    const char* name;
    TGridOptions add, remove;
    bool repaint;
  } cases[] = {
      {"editing", {goEditing}, {}, false},
      {"tabs and thumb tracking", {goTabs, goThumbTracking}, {}, false},
      {"sizing and moving", {goColSizing, goRowSizing, goColMoving, goRowMoving}, {}, false},
      {"no range selection", {}, {goRangeSelect}, false},
      {"no vertical lines", {}, {goVertLine}, true},
      {"no fixed horizontal lines", {}, {goFixedHorzLine}, true},
      {"focus drawn selected", {goDrawFocusSelected}, {}, true},
      {"row selection", {goRowSelect}, {}, true},
  };
  GridFixture f;
  const TGridOptions initial = f.grid->GetOptions();
  for (auto& c : cases) {
    f.grid->SetOptions(initial);
    ValidateRect(f.h, nullptr);
    f.grid->SetOptions(initial + c.add - c.remove);
    EXPECT_EQ(f.Dirty(), c.repaint) << c.name;
  }
}

}  // namespace
