// The mouse (and Space) on a cell shown beside a merged block one of whose
// columns is hidden: the shown column and the storage column then differ,
// and what the press, release, right click or Space does belongs to the
// cell under the pointer, not to the block.
#include <functional>
#include <string>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"
#include "mouse_test_util.h"

using namespace GridTest;

namespace {

// A block over storage columns 1-2 of row 3, column 2 hidden: the block
// shows in column 1 alone, and shown column 2 is storage column 3, a cell
// of its own right beside the block.
constexpr Integer kShown = 2, kStored = 3, kRow = 3;

struct BesideABlock : MouseDriver {
  BesideABlock() : MouseDriver(5, 8) {
    for (Integer r = 0; r < 8; ++r)
      for (Integer c = 0; c < 5; ++c) grid->SetCells(c, r, IntToStr(c) + L":" + IntToStr(r));
    grid->SetColWidths(kStored, 200);
    grid->SetRowHeights(kRow, 80);
  }
  // After the cell's own setup, so it is made as the user's file would have it.
  void Hide() {
    grid->MergeCells(1, kRow, 2, 1);
    grid->HideColumn(2);
    Pump();
  }
};

}  // namespace

TEST(GridMouseUnderHiddenColumns, InputBesideABlockWhoseColumnIsHiddenIsThePointedCells) {
  struct Case {
    const char* name;
    // Sets the cell up (storage column kStored), acts on it as shown
    // (column kShown) and answers what the user should see.
    std::function<void(BesideABlock&)> setup;
    std::function<void(BesideABlock&)> act;
    std::function<void(BesideABlock&)> check;
  };
  std::wstring seen;
  int clicks = 0;
  const Case cases[] = {
      {"a right click on a check box cell makes it current",
       [](BesideABlock& m) {
         m.grid->AddCheckBox(kStored, kRow, false, false);
         m.grid->GetMouseActions()->SelectOnRightClick = true;
       },
       [](BesideABlock& m) { m.RightClick(kShown, kRow); },
       [](BesideABlock& m) { EXPECT_EQ(m.Cur(), TPoint(kShown, kRow)); }},
      {"a radio click picks the option under the pointer",
       [](BesideABlock& m) {
         TStrings* options = m.grid->CreateRadio(kStored, kRow, 0, -1);  // one option a line
         options->Add(L"red");
         options->Add(L"green");
         m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goEditing});
       },
       [](BesideABlock& m) {
         const TRect r = m.grid->CellRect(kShown, kRow);
         const Integer line = std::max(16, m.grid->GetCanvas()->TextHeight(L"gh"));
         m.ClickPt(r.Left + 8, r.Top + line + line / 2);
       },
       [](BesideABlock& m) { EXPECT_EQ(m.grid->GetCells(kStored, kRow), L"green"); }},
      {"a button pressed and released is clicked",
       [&](BesideABlock& m) {
         m.grid->AddButton(kStored, kRow, 40, 16, L"Go", haLeft, vaTop);
         m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goEditing});
         m.grid->OnButtonClick = [&](TObject*, Integer, Integer) { ++clicks; };
       },
       [](BesideABlock& m) {
         const TRect b = m.grid->ButtonRect(kShown, kRow);
         m.ClickPt((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
       },
       [&](BesideABlock&) { EXPECT_EQ(clicks, 1); }},
      {"a click on a link follows it",
       [&](BesideABlock& m) {
         m.grid->SetCells(kStored, kRow, L"<a href=\"http://example.org/\">go there</a>");
         m.grid->OnAnchorClick = [&](TObject*, Integer, Integer, const UnicodeString& a, bool& autoHandle) {
           seen = a.c_str();
           autoHandle = false;
         };
       },
       [](BesideABlock& m) {
         const TRect r = m.grid->CellRect(kShown, kRow);
         m.ClickPt(r.Left + 12, r.Top + 9);
       },
       [&](BesideABlock&) { EXPECT_EQ(seen, L"http://example.org/"); }},
      {"a click with separate cells selects that cell",
       [](BesideABlock& m) { m.grid->GetMouseActions()->DisjunctCellSelect = true; },
       [](BesideABlock& m) { m.Click(kShown, kRow); },
       [](BesideABlock& m) {
         ASSERT_EQ(m.grid->SelectedCellsCount(), 1);
         EXPECT_EQ(m.grid->GetSelectedCell(0).X, kShown);
         EXPECT_EQ(m.grid->GetSelectedCell(0).Y, kRow);
       }},
      {"Space with separate cells selects the current cell",
       [](BesideABlock& m) { m.grid->GetMouseActions()->DisjunctCellSelect = true; },
       [](BesideABlock& m) {
         m.grid->FocusCell(kShown, kRow);
         m.grid->SetFocus();
         Pump();
         PostMessageW(m.grid->GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
         PostMessageW(m.grid->GetHandle(), WM_KEYUP, VK_SPACE, 0);
         Pump();
       },
       [](BesideABlock& m) {
         ASSERT_EQ(m.grid->SelectedCellsCount(), 1);
         EXPECT_EQ(m.grid->GetSelectedCell(0).X, kShown);
         EXPECT_EQ(m.grid->GetSelectedCell(0).Y, kRow);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    clicks = 0;
    BesideABlock m;
    c.setup(m);
    m.Hide();
    c.act(m);
    c.check(m);
  }
}
