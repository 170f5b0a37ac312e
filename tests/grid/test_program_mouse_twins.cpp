// Program paths beside their mouse twins: a sort started by the program and
// one started by a header click, a column or row sized by the program and
// one sized by dragging its border. Each pair must leave the grid with the
// same side effects: the open editor's text in its own record, controls in
// cells on their cells, the floating footer and the editor following a size.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/PinnedSettings.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"
#include "editors/GridEditors.h"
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

namespace {

struct SizePath {
  const char* name;
  bool mouse;
};
const SizePath kSizePaths[] = {{"dragged with the mouse", true}, {"set by the program", false}};

// Drags the right border of column c (bottom border of row r) in the header
// by d pixels.
void DragColumnBorder(Records& m, Integer c, Integer d) {
  const TRect r = m.grid->CellRect(c, 0);
  m.PressPt(r.Right - 1, r.Top + 5);
  m.MovePt(r.Right - 1 + d, r.Top + 5, MK_LBUTTON);
  m.ReleasePt(r.Right - 1 + d, r.Top + 5);
}
void DragRowBorder(Records& m, Integer row, Integer d) {
  const TRect r = m.grid->CellRect(0, row);
  m.PressPt(r.Left + 5, r.Bottom - 1);
  m.MovePt(r.Left + 5, r.Bottom - 1 + d, MK_LBUTTON);
  m.ReleasePt(r.Left + 5, r.Bottom - 1 + d);
}

}  // namespace

// Sizing a column or a row moves what sits on the cells behind it: the open
// editor and the controls placed in cells; a stretched last column gives
// way. The mouse and the program do the same.
TEST(ProgramMouseTwins, SizingMovesEditorsAndControlsAlike) {
  for (const bool rows : {false, true}) {
    for (const SizePath& path : kSizePaths) {
      SCOPED_TRACE(testing::Message() << (rows ? "row " : "column ") << path.name);
      Records m;
      TZorOdudazEviv* g = m.grid;
      g->SetOptions(g->GetOptions() + TGridOptions{rows ? goRowSizing : goColSizing});
      g->GetColumnSize()->SetStretch(true);  // the last column fills the width
      auto widths = [g] { return g->GetColWidths(0) + g->GetColWidths(1) + g->GetColWidths(2) + g->GetColWidths(3); };
      const Integer total = widths();
      TPanel* panel = new TPanel(m.form.get());
      g->SetCellControls(2, 5, panel);
      // Row 2 or column 1 grows by d; cell (2, 3) lies behind it.
      const Integer d = rows ? 20 : 30;
      auto size = [&] { return rows ? g->GetRowHeights(2) : g->GetColWidths(1); };
      const Integer before = size();
      auto edit = [&](const wchar_t* text) {
        g->FocusCell(2, 3);
        Pump();
        Type(text);
      };
      edit(L"x");
      ASSERT_TRUE(g->EditMode);
      if (path.mouse) {
        Key(VK_RETURN);  // a press on the header ends the edit; open it again after
        if (rows)
          DragRowBorder(m, 2, d);
        else
          DragColumnBorder(m, 1, d);
        edit(L"y");
      } else {
        if (rows)
          g->SetRowHeights(2, before + d);
        else
          g->SetColWidths(1, before + d);
        Pump();
      }
      EXPECT_EQ(before + d, size());
      EXPECT_EQ(total, widths()) << "the stretched column gave way";
      ASSERT_TRUE(g->EditMode);
      auto corner = [](const TRect& r) { return TPoint(r.Left, r.Top); };
      TZuvInplaceEdit* ed = g->GetInplaceEditor();
      EXPECT_EQ(corner(g->CellRect(2, 3)), TPoint(ed->GetLeft(), ed->GetTop())) << "the editor follows its cell";
      EXPECT_EQ(corner(g->CellRect(2, 5)), TPoint(panel->GetLeft(), panel->GetTop())) << "the control follows";
      Key(VK_ESCAPE);
    }
  }
}

// An editor control other than the text editor (a pick list) follows its
// cell when the program sizes a column or a row before it.
TEST(ProgramMouseTwins, SizingFromTheProgramMovesAnOpenPickList) {
  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "row" : "column");
    Records m;
    m.grid->OnGetEditorType = [](TObject*, Integer c, Integer, TEditorType& e) {
      if (c == 2) e = edComboList;
    };
    m.grid->OnGetEditorProp = [](TObject* s, Integer, Integer, TEditLink*) {
      auto* g = static_cast<TZorOdudazEviv*>(s);
      g->ClearComboString();
      for (const wchar_t* v : {L"1", L"2", L"3"}) g->AddComboString(v);
    };
    m.grid->FocusCell(2, 3);
    Pump();
    Key(VK_F2);
    ASSERT_TRUE(m.grid->EditMode && m.grid->EditCombo->GetVisible());
    if (rows)
      m.grid->SetRowHeights(2, m.grid->GetRowHeights(2) + 20);
    else
      m.grid->SetColWidths(1, m.grid->GetColWidths(1) + 30);
    Pump();
    const TRect cell = m.grid->CellRect(2, 3);
    EXPECT_EQ(TPoint(cell.Left, cell.Top), TPoint(m.grid->EditCombo->GetLeft(), m.grid->EditCombo->GetTop()));
    Key(VK_ESCAPE);
  }
}
