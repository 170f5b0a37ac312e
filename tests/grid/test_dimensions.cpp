// Dimensions, per-row states and the update lock of the library grid.
#include <memory>

#include "grid/model/GridLists.h"
#include "grid/model/UpdateLock.h"
#include "grid_test_util.h"

namespace {

using GridTest::Pump;

// Gives each test a fresh grid that has no owner, so the unique_ptr alone frees it. It has no
// parent window either; tests that need painting use ShownLock below.
struct Dims : ::testing::Test {
  std::unique_ptr<TZorOdudazEviv> g{new TZorOdudazEviv(nullptr)};
};

TEST_F(Dims, ColumnArraysKeepTheHiddenColumns) {
  // Set directly, before the count: SetColCount(8) must then size the per-column arrays to 8 + 2 =
  // 10, while the largest count records only the 8.
  g->FNumHidden = 2;
  g->SetColCount(8);
  EXPECT_EQ(10u, g->FVisibleCol.size());
  EXPECT_EQ(10u, g->FAllColWidths.size());
  for (bool v : g->FVisibleCol) EXPECT_TRUE(v);
  EXPECT_EQ(8, g->GetMaxColCount());
  g->SetColCount(3);
  EXPECT_EQ(8, g->GetMaxColCount()) << "the largest count stays";
}

TEST_F(Dims, FixedRowAlwaysKeepsOneNormalRow) {
  g->SetFixedRowAlways(true);
  // Asks for every row to be fixed. The request is cut to one less than the row count, so five
  // rows would give four fixed ones.
  g->SetFixedRows(g->GetRowCount());
  // Reads the base class's value, because the grid's own getter can differ from it: further down
  // the base holds 0 and the grid reports 1.
  EXPECT_EQ(g->GetRowCount() - 1, g->TStringGrid::GetFixedRows());
  g->TStringGrid::SetFixedRows(0);
  EXPECT_EQ(1, g->GetFixedRows()) << "reported as one when the platform has none";
}

TEST_F(Dims, FixedColWidthAtTheDefaultChangesNothing) {
  g->SetColWidths(0, 80);
  // Passing the default width is ignored, so the 80 set on column 0 survives. Another value, such
  // as 50, is written through to that column.
  g->SetFixedColWidth(g->GetDefaultColWidth());
  EXPECT_EQ(80, g->GetFixedColWidth());
  g->SetFixedColWidth(50);
  EXPECT_EQ(50, g->GetColWidths(0));
  EXPECT_EQ(50, g->GetFixedColWidth());
}

TEST_F(Dims, RowCountSetsTheNormalRowsAndRecordsSizes) {
  g->SetRowCount(30);
  EXPECT_EQ(30, g->GetNormalRowCount());
  EXPECT_EQ(30, g->GetMaxRowCount());
  EXPECT_EQ(30, g->FSuppressRowSizes->GetCount());
}

TEST_F(Dims, RowSelectFiresOnChangesOnly) {
  std::vector<std::string> log;
  g->OnRowDisjunctSelect = [&](TObject*, Integer r, bool v, bool&) {
    log.push_back("select " + std::to_string(r) + (v ? " on" : " off"));
  };
  g->OnRowDisjunctSelected = [&](TObject*, Integer r) { log.push_back("selected " + std::to_string(r)); };
  // Writing row 2 grows the flag list to three entries (0 to 2). Its count, 3, is therefore the
  // first row without an entry, and selecting that row has to extend the list.
  g->SetRowSelect(2, true);
  log.clear();
  const Integer n = g->FRowSelect->GetCount();
  ASSERT_EQ(3, n);
  g->SetRowSelect(n, true);
  EXPECT_EQ((std::vector<std::string>{"select " + std::to_string(n) + " on", "selected " + std::to_string(n)}), log);
  log.clear();
  g->SetRowSelect(n, true);
  EXPECT_TRUE(log.empty());
  // Replaces the logging handler, so only the selected event could still write to the log. Rows 2
  // and 3 stay selected, with row 3 second in the list.
  g->OnRowDisjunctSelect = [&](TObject*, Integer, bool, bool& allow) { allow = false; };
  g->SetRowSelect(n, false);
  EXPECT_TRUE(log.empty()) << "a veto fires no selected event";
  EXPECT_EQ(2, g->FSelectedRows->GetCount()) << "and changes nothing";
  EXPECT_EQ(n, g->FSelectedRows->GetInteger(1));
}

TEST_F(Dims, SelectionFlagsOutsideTheGridRaise) {
  EXPECT_EQ(L"Invalid row accessed",
            MessageOf<EZevIrorError>([&] { g->SetRowSelect(-1, true); }));
  EXPECT_EQ(L"Invalid row accessed",
            MessageOf<EZevIrorError>([&] { g->SetRowSelect(g->GetRowCount(), true); }));
  EXPECT_EQ(L"Invalid column accessed",
            MessageOf<EZevIrorError>([&] { g->SetColSelect(g->GetColCount(), true); }));
  EXPECT_EQ(L"Invalid column accessed", MessageOf<EZevIrorError>([&] { g->SetColSelect(-1, true); }));
  EXPECT_EQ(L"Invalid row accessed", MessageOf<EZevIrorError>([&] { g->SetRowModified(-1, true); }));
  EXPECT_EQ(L"Invalid row accessed", MessageOf<EZevIrorError>([&] { g->SetRowEnabled(-2, false); }));
  // Reading is more lenient than writing: the same index that raises in SetRowModified answers
  // false here.
  EXPECT_FALSE(g->GetRowModified(-1));
}

TEST_F(Dims, ModifiedRows) {
  EXPECT_FALSE(g->GetRowModified(7)) << "never written";
  g->SetRowModified(3, true);
  g->SetRowModified(5, true);
  // Row 5 keeps a written entry whose flag is now false, so the count of 1 shows that set flags
  // are counted, not entries.
  g->SetRowModified(5, false);
  EXPECT_TRUE(g->GetRowModified(3));
  EXPECT_EQ(1, g->ModifiedRowCount());
}

TEST_F(Dims, EnablingTheCurrentRowMovesTheCursor) {
  g->SetRowEnabled(1, false);
  g->SetRow(2);
  // The search passes over row 0, which is fixed, row 1, which is disabled, and row 2 itself, and
  // so ends at row 3. Row 100 below has no stored state and reads as enabled.
  g->SetRowEnabled(2, true);
  EXPECT_EQ(3, g->GetRow()) << "the first other enabled non-fixed row";
  EXPECT_FALSE(g->GetRowEnabled(1));
  EXPECT_TRUE(g->GetRowEnabled(100));
}

// The nesting counter itself, as a table of calls and answers.
TEST(UpdateLockCount, NestingAndVisibility) {
  // One call on the lock: the visibility passed in, the expected return value and the nesting
  // count afterwards.
  struct Step {
    char op;  // 'B' Begin, 'E' End
    bool visible;
    bool answer;
    Integer count;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Visibility matters to End only when nothing is held. After Begin(true) the count is 1, so
  // End(false) still takes it to 0 and answers true; at a count of 0 End(false) answers false.
  const Case cases[] = {
      {"nested pairs redraw once, at the outermost end",
       {{'B', true, true, 1}, {'B', true, false, 2}, {'E', true, false, 1}, {'E', true, true, 0}}},
      {"an end without a begin still redraws", {{'E', true, true, 0}}},
      {"a hidden grid is not counted", {{'B', false, false, 0}, {'E', false, false, 0}}},
      {"a grid hidden while locked is released", {{'B', true, true, 1}, {'E', false, true, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TUpdateLock lock;
    for (const Step& s : k.steps) {
      EXPECT_EQ(s.answer, s.op == 'B' ? lock.Begin(s.visible) : lock.End(s.visible));
      EXPECT_EQ(s.count, lock.Count());
    }
  }
}

struct ShownLock : ::testing::Test {
  GridTest::ShownGrid s;
  int paints = 0;
  void SetUp() override {
    s.grid->OnPainted = [this](TObject*) { ++paints; };
    paints = 0;
  }
  // Paints that arrive once the queue is empty.
  int PaintsNow() {
    // Drops paints counted earlier. UpdateWindow then sends a pending paint directly, without the
    // queue, and Pump handles what is still queued.
    paints = 0;
    UpdateWindow(s.h);
    Pump();
    return paints;
  }
};

TEST_F(ShownLock, NestedLocksRedrawOnceAtTheOutermostEnd) {
  s.grid->BeginUpdate();
  s.grid->BeginUpdate();
  s.grid->SetCells(1, 1, L"bulk");
  s.grid->EndUpdate();
  EXPECT_TRUE(s.grid->IsUpdating());
  // Marks the window dirty while one of the two locks is still held, so the zero paints show that
  // painting is held back and not merely that nothing was due.
  InvalidateRect(s.h, nullptr, FALSE);
  EXPECT_EQ(0, PaintsNow());
  s.grid->EndUpdate();
  EXPECT_FALSE(s.grid->IsUpdating());
  EXPECT_EQ(1, PaintsNow());
  s.grid->EndUpdate();  // already released: still redraws
  EXPECT_EQ(1, PaintsNow());
}

TEST_F(ShownLock, AGridHiddenWhileLockedStaysHiddenAndPaintsWhenShown) {
  // Both depths run on the same grid, so each pass has to leave it shown and unlocked for the
  // next. At depth 2 the grid is hidden at a count of 2, and both ends must still count down.
  for (const int depth : {1, 2}) {
    SCOPED_TRACE(depth);
    for (int i = 0; i < depth; ++i) s.grid->BeginUpdate();
    s.grid->SetCells(1, 1, L"bulk");
    s.grid->SetVisible(false);
    for (int i = 0; i < depth; ++i) s.grid->EndUpdate();
    Pump();
    EXPECT_FALSE(s.grid->IsUpdating());
    EXPECT_FALSE(s.grid->GetVisible());
    // The window itself is asked too: on Windows, WM_SETREDRAW with TRUE can give a hidden window
    // the visible style while the control's own property stays false.
    EXPECT_FALSE(IsWindowVisible(s.h)) << "ending the lock does not show the window";
    EXPECT_EQ(0, PaintsNow());
    s.grid->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(s.h));
    EXPECT_EQ(1, PaintsNow()) << "the grid paints again once shown";
    // A second invalidation shows that painting works again in general, beyond the one paint
    // caused by showing the grid.
    InvalidateRect(s.h, nullptr, FALSE);
    EXPECT_EQ(1, PaintsNow());
  }
}

TEST_F(ShownLock, LockFlagTakesAndReleasesTheLock) {
  s.grid->SetLockFlag(true);
  EXPECT_TRUE(s.grid->GetLockFlag());
  s.grid->SetLockFlag(false);
  EXPECT_FALSE(s.grid->GetLockFlag());
  s.grid->StartUpdate();
  s.grid->StartUpdate();
  EXPECT_EQ(2, s.grid->GetUpdateCount());
  // Releases both levels in one call, where EndUpdate would have to be called twice.
  s.grid->ResetUpdate();
  EXPECT_FALSE(s.grid->IsUpdating());
}

}  // namespace
