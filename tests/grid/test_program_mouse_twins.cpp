// Program paths beside their mouse twins: a sort started by the program and
// one started by a header click, a column or row sized by the program and
// one sized by dragging its border. Each pair must leave the grid with the
// same side effects: the open editor's text in its own record, controls in
// cells on their cells, the floating footer and the editor following a size.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/PinnedSettings.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"
#include "vcl/ExtCtrlsPanels.h"

using EditingTest::Key;
using EditingTest::Type;
using GridTest::MouseDriver;
using GridTest::Pump;

namespace {

// Records with an id in column 0, a name in column 1 and a number in
// column 2; editing on, sort glyphs shown in the header.
struct Records : MouseDriver {
  Records() : MouseDriver(4, 9) {
    const wchar_t* names[] = {L"Anna", L"bob", L"Carla", L"dan", L"Eva", L"fabian", L"Gia", L"hal"};
    const wchar_t* nums[] = {L"5", L"3", L"8", L"1", L"7", L"2", L"6", L"4"};
    for (Integer r = 1; r <= 8; ++r) {
      grid->SetCells(0, r, std::to_wstring(r));
      grid->SetCells(1, r, names[r - 1]);
      grid->SetCells(2, r, nums[r - 1]);
    }
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->GetSortSettings()->SetShow(true);
  }
  // The display row of record id.
  Integer RowOf(const UnicodeString& id) {
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (grid->GetGridCell(0, r) == id) return r;
    return -1;
  }
};

struct SortPath {
  const char* name;
  std::function<void(Records&)> sort;  // by column 2, ascending
};

const SortPath kSortPaths[] = {
    {"header click", [](Records& m) { m.Click(2, 0); }},
    {"Sort", [](Records& m) { m.grid->Sort(2, sdAscending); }},
    {"SortByColumn", [](Records& m) { m.grid->SortByColumn(2); }},
    {"QSort",
     [](Records& m) {
       m.grid->GetSortSettings()->Column = 2;
       m.grid->QSort();
     }},
};

}  // namespace

// Text typed into an open editor ends up in the record it was typed for,
// however the sort was started.
TEST(ProgramMouseTwins, SortingKeepsTheEditedTextInItsRecord) {
  for (const SortPath& path : kSortPaths) {
    SCOPED_TRACE(path.name);
    Records m;
    m.grid->FocusCell(1, 1);  // Anna, record 1
    Pump();
    Type(L"Zed");
    ASSERT_TRUE(m.grid->EditMode);
    path.sort(m);
    if (m.grid->EditMode) Key(VK_RETURN);
    for (Integer r = 1; r < 9; ++r) {
      const UnicodeString id = m.grid->GetGridCell(0, r);
      EXPECT_EQ(id == L"1", m.grid->GetGridCell(1, r) == L"Zed") << "record " << id;
    }
    EXPECT_EQ(L"1", m.grid->GetGridCell(0, 5)) << "sorted by the numbers";
    // Unsorting from the program, with text typed for record 2.
    m.grid->FocusCell(1, m.RowOf(L"2"));
    Pump();
    Type(L"Yo");
    ASSERT_TRUE(m.grid->EditMode);
    m.grid->QUnSort();
    if (m.grid->EditMode) Key(VK_RETURN);
    EXPECT_EQ(L"2", m.grid->GetGridCell(0, 2)) << "back in the first order";
    for (Integer r = 1; r < 9; ++r)
      EXPECT_EQ(r == 2, m.grid->GetGridCell(1, r) == L"Yo") << "record " << m.grid->GetGridCell(0, r);
  }
}

// A control placed in a cell stays on its record's cell through a sort and
// an unsort, also while other rows are hidden.
TEST(ProgramMouseTwins, SortingTakesControlsInCellsAlong) {
  for (const bool hidden : {false, true}) {
    for (const SortPath& path : kSortPaths) {
      SCOPED_TRACE(testing::Message() << path.name << (hidden ? ", a row hidden" : ""));
      Records m;
      TPanel* panel = new TPanel(m.form.get());
      m.grid->SetCellControls(3, 3, panel);  // record 3 (Carla, 8)
      if (hidden) m.grid->HideRow(1);       // record 1
      auto onItsCell = [&](Integer row) {
        ASSERT_EQ(row, m.RowOf(L"3"));
        EXPECT_EQ(panel, m.grid->GetCellControls(3, m.grid->RealRowIndex(row)));
        const TRect cell = m.grid->CellRect(3, row);
        EXPECT_EQ(TPoint(cell.Left, cell.Top), TPoint(panel->GetLeft(), panel->GetTop()));
        EXPECT_TRUE(panel->GetVisible());
      };
      path.sort(m);
      Pump();
      onItsCell(hidden ? 7 : 8);  // the largest number sorts last
      m.grid->QUnSort();
      Pump();
      onItsCell(hidden ? 2 : 3);
      if (hidden) {
        m.grid->UnHideRowsAll();
        Pump();
        onItsCell(3);
      }
    }
  }
}
