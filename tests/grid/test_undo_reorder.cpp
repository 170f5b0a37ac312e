// Undo and redo after the rows were reordered: the history follows the
// changed record through sorts, moves, inserts, removals, hiding, nodes and
// filters, and never writes into another record. Cells are edited through
// the editor and sorted by header clicks, as a user does.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "clipboard_test_util.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

namespace {

// Seven records under a header row: column 1 names the record, column 2
// holds its value "v-<name>".
struct Records : GridTest::MouseDriver {
  static constexpr const wchar_t* kNames[] = {L"delta", L"alpha", L"golf", L"echo", L"bravo", L"foxtrot", L"charlie"};
  TZevIrorUndoRedo* undo;

  Records() : MouseDriver(4, 8) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->GetSortSettings()->SetShow(true);
    for (Integer r = 1; r < 8; ++r) {
      grid->SetCells(1, r, kNames[r - 1]);
      grid->SetCells(2, r, UnicodeString(L"v-") + kNames[r - 1]);
    }
    undo = new TZevIrorUndoRedo(form.get());
    grid->SetUndoRedo(undo);
  }
  // The display row showing a record, -1 when it is not shown.
  Integer Shown(const std::wstring& name) {
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (grid->GetCellEx(1, r) == name) return r;
    return -1;
  }
  // The user changes a record's value: a click on the cell, typing, Enter.
  void Edit(const std::wstring& name, const std::wstring& text) {
    Click(2, Shown(name));
    EditingTest::Type(text);
    EditingTest::Key(VK_RETURN);
  }
  // Every record's value, hidden records too.
  std::map<std::wstring, std::wstring> Values() {
    std::map<std::wstring, std::wstring> v;
    for (Integer r = 1; r < grid->GetAllRowCount(); ++r) {
      const UnicodeString name = grid->GetCellsEx(1, r);
      if (!name.empty()) v[name] = grid->GetCellsEx(2, r);
    }
    return v;
  }
};

void AddFilter(TZorOdudazEviv* g, Integer col, const wchar_t* condition) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = SmallInt(col);
  f->Condition = condition;
  g->SetFilterActive(true);
}

}  // namespace

TEST(UndoReorder, UndoAndRedoFollowTheChangedRecord) {
  struct Case {
    const char* name;
    std::function<void(Records&)> reorder;
    std::function<void(Records&)> afterUndo;  // before the values are compared
  } cases[] = {
      {"a header click", [](Records& m) { m.Click(1, 0); }, nullptr},
      {"two header clicks", [](Records& m) { m.Click(1, 0), m.Click(1, 0); }, nullptr},
      {"a program sort", [](Records& m) { m.grid->Sort(1, sdDescending); }, nullptr},
      {"a sort and its unsort",
       [](Records& m) {
         m.grid->Sort(1, sdDescending);
         m.grid->QUnSort();
       },
       nullptr},
      {"a row moved past it", [](Records& m) { m.grid->MoveRow(1, 6); }, nullptr},
      {"the record dragged by its row header",
       [](Records& m) {
         m.grid->SetOptions(m.grid->GetOptions() + TGridOptions{goRowMoving});
         m.grid->GetDragDropSettings()->ShowCells = false;
         m.Press(0, 4);
         m.MoveTo(0, 6, MK_LBUTTON);
         m.MoveTo(0, 7, MK_LBUTTON);
         m.Release(0, 7);
         ASSERT_EQ(7, m.Shown(L"echo"));
       },
       nullptr},
      {"rows moved as a block", [](Records& m) { m.grid->MoveRows(4, 1, 2); }, nullptr},
      {"rows inserted above", [](Records& m) { m.grid->InsertRows(1, 2, true); }, nullptr},
      {"a row removed above", [](Records& m) { m.grid->RemoveRows(1, 1); }, nullptr},
      {"rows hidden above", [](Records& m) { m.grid->HideRows(1, 2); }, nullptr},
      {"rows hidden above, then shown",
       [](Records& m) {
         m.grid->HideRows(1, 2);
         m.grid->UnHideRowsAll();
       },
       nullptr},
      {"the record itself hidden", [](Records& m) { m.grid->HideRow(4); },
       [](Records& m) { m.grid->UnHideRowsAll(); }},
      {"a filter", [](Records& m) { AddFilter(m.grid, 1, L"*o*"); }, nullptr},
      {"a filter, then none",
       [](Records& m) {
         AddFilter(m.grid, 1, L"*o*");
         m.grid->SetFilterActive(false);
       },
       nullptr},
      {"the record filtered out",
       [](Records& m) {
         AddFilter(m.grid, 1, L"!echo");
         ASSERT_EQ(-1, m.Shown(L"echo"));
       },
       [](Records& m) { m.grid->SetFilterActive(false); }},
      {"a contracted node above",
       [](Records& m) {
         m.grid->AddNode(1, 3);
         m.grid->ContractNode(1);
       },
       nullptr},
      {"the record's row turned into a node's first child",
       [](Records& m) {
         m.grid->AddNode(4, 2);
         m.grid->InsertChildRow(4, 0);
         ASSERT_EQ(5, m.Shown(L"echo"));
       },
       nullptr},
      {"rows hidden, then a header click", [](Records& m) {
         m.grid->HideRows(2, 2);
         m.Click(1, 0);
       },
       nullptr},
      {"a filter, then a sort",
       [](Records& m) {
         AddFilter(m.grid, 1, L"*o*");
         m.grid->Sort(1, sdDescending);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Records m;
    m.Edit(L"echo", L"NEW");
    ASSERT_EQ(L"NEW", m.Values()[L"echo"]);
    c.reorder(m);
    auto expected = m.Values();
    expected[L"echo"] = L"v-echo";
    m.undo->Undo();
    if (c.afterUndo) c.afterUndo(m);
    EXPECT_EQ(expected, m.Values()) << "only the changed record gets its old value";
    if (const Integer r = m.Shown(L"echo"); r >= 0 && !c.afterUndo) {
      EXPECT_EQ(r, m.grid->GetRow()) << "the restored cell is current";
    }
    m.undo->Redo();
    expected[L"echo"] = L"NEW";
    EXPECT_EQ(expected, m.Values());
  }
}

TEST(UndoReorder, AChangeFilteredOutSinceIsUndoneAndRedoneInTheHiddenRowUnread) {
  // Nothing reads the hidden record's cells before the undo writes them; the
  // events report its real row with its text. The change is made with every
  // row shown (the record is hidden where it stood), or under a filter that
  // shows it elsewhere (the history looks it up by its identity).
  for (const wchar_t* before : {L"", L"*o*"}) {
    SCOPED_TRACE(before[0] ? "edited under a filter" : "edited unfiltered");
    Records m;
    if (before[0]) AddFilter(m.grid, 1, before);
    m.Edit(L"echo", L"NEW");
    m.grid->SetFilterActive(false);
    m.grid->GetFilter()->Clear();
    std::vector<std::wstring> events;
    const auto log = [&events](TObject*, TBaseGrid*, Integer col, Integer row, const UnicodeString& now,
                               const UnicodeString& to) {
      events.push_back(std::to_wstring(col) + L"," + std::to_wstring(row) + L":" + now + L">" + to);
    };
    m.undo->OnUndo = log;
    m.undo->OnRedo = log;
    AddFilter(m.grid, 1, L"!echo");
    ASSERT_EQ(-1, m.Shown(L"echo"));
    m.undo->Undo();
    m.undo->Redo();
    m.undo->Undo();
    EXPECT_EQ((std::vector<std::wstring>{L"2,4:NEW>v-echo", L"2,4:v-echo>NEW", L"2,4:NEW>v-echo"}), events);
    m.grid->SetFilterActive(false);
    EXPECT_EQ(L"v-echo", m.Values()[L"echo"]);
    EXPECT_EQ(L"v-golf", m.Values()[L"golf"]);
  }
}

TEST(UndoReorder, AStepWhoseRecordWasRemovedIsDropped) {
  Records m;
  m.Edit(L"golf", L"older");
  m.Edit(L"echo", L"NEW");
  m.grid->RemoveRows(m.Shown(L"echo"), 1);
  auto expected = m.Values();
  expected[L"golf"] = L"v-golf";
  // The step of the removed record goes; the undo reaches the one before.
  m.undo->Undo();
  EXPECT_EQ(expected, m.Values());
  EXPECT_FALSE(m.undo->CanUndo());
  EXPECT_EQ(1, m.undo->GetItemCount());
}

// Undo passes over a step whose undo would change nothing, whoever made the
// cell so since, and CanUndo answers for a step that changes something:
// a value typed twice with the program setting the first text back, a
// value typed and set back by the program, "Y" pasted over data check boxes
// that hold it already.
TEST(UndoReorder, UndoPassesOverAStepThatWouldChangeNothing) {
  {
    Records m;
    m.Edit(L"echo", L"abCd");
    m.Edit(L"echo", L"bcDa");
    m.grid->SetCells(2, 4, L"abCd");  // echo's real row
    m.undo->Undo();
    EXPECT_EQ(L"v-echo", m.Values()[L"echo"]);
    EXPECT_FALSE(m.undo->CanUndo());
    m.undo->Redo();
    EXPECT_EQ(L"abCd", m.Values()[L"echo"]);
  }
  {
    Records m;
    m.Edit(L"echo", L"abCd");
    m.grid->SetCells(2, 4, L"v-echo");
    EXPECT_FALSE(m.undo->CanUndo());
  }
  {
    Records m;
    m.grid->GetNavigation()->AllowClipboardShortCuts = true;
    m.Edit(L"golf", L"G");
    for (Integer r = 3; r <= 5; ++r) m.grid->AddCheckBox(3, r, true, true);
    ClipTest::Put({{CF_TEXT, std::string("Y") + '\0'}});
    ClipTest::Select(m.grid, 3, 3, 3, 5);
    m.PostKeyHeld({VK_CONTROL}, 'V');
    ASSERT_GT(m.undo->GetItemCount(), 1) << "the paste is recorded";
    m.undo->Undo();
    EXPECT_EQ(L"v-golf", m.Values()[L"golf"]);
    for (Integer r = 3; r <= 5; ++r) EXPECT_TRUE(m.grid->IsChecked(3, r)) << r;
  }
}

TEST(UndoReorder, ASequenceFollowsItsRecordsThroughAHeaderClick) {
  Records m;
  const auto before = m.Values();
  m.undo->StartSequence();
  for (const wchar_t* name : {L"delta", L"echo", L"charlie"}) m.Edit(name, L"x");
  m.undo->StopSequence();
  m.Click(1, 0);
  m.undo->Undo();
  EXPECT_EQ(before, m.Values());
}

TEST(UndoReorder, ASingleColumnSortTakesTheChangedCellAlong) {
  // Only the sorted column's cells move: a change in it follows its cell, a
  // change elsewhere stays with its row.
  Records m;
  m.grid->GetSortSettings()->SingleColumn = true;
  m.Edit(L"echo", L"NEW");
  m.Click(1, 1);  // leaves the value column
  EditingTest::Type(L"zulu");
  EditingTest::Key(VK_RETURN);
  m.grid->Sort(2, sdDescending);
  const auto cells = [&m] {
    std::vector<std::wstring> v;
    for (Integer r = 1; r < 8; ++r) v.push_back(m.grid->GetCellEx(1, r) + L"|" + m.grid->GetCellEx(2, r));
    return v;
  };
  auto expected = cells();
  for (auto& s : expected) {
    if (s.find(L"zulu") == 0) s = L"delta" + s.substr(4);
    if (s.size() > 3 && s.substr(s.size() - 3) == L"NEW") s = s.substr(0, s.size() - 3) + L"v-echo";
  }
  m.undo->Undo();
  m.undo->Undo();
  EXPECT_EQ(expected, cells());
}

TEST(UndoReorder, ACheckBoxToggleUnderHiddenRowsIsUndoneOnItsOwnRow) {
  // Rows hidden above the toggled one; then, in the second round, the
  // toggled row hidden as well before the undo.
  for (bool hideItToo : {false, true}) {
    SCOPED_TRACE(hideItToo);
    Records m;
    for (Integer r = 3; r <= 5; ++r) m.grid->AddCheckBox(3, r, false, false);
    const auto values = m.Values();
    m.grid->HideRows(1, 2);
    const Integer shown = m.Shown(L"echo");
    ASSERT_EQ(2, shown);
    m.Click(3, shown);
    ASSERT_TRUE(m.grid->IsChecked(3, 4)) << "real row 4 is echo";
    if (hideItToo) m.grid->HideRow(4);
    m.undo->Undo();
    m.grid->UnHideRowsAll();
    for (Integer r = 1; r < 8; ++r) {
      EXPECT_FALSE(m.grid->IsChecked(3, r)) << r;
      EXPECT_EQ(L"", m.grid->GetCells(3, r)) << r;
    }
    EXPECT_EQ(values, m.Values());
  }
}

namespace {

// Seven records under a header row whose texts name the columns: "name",
// "kind" (odd or even), "value" and "note". The user edits values.
struct Table : GridTest::MouseDriver {
  TZevIrorUndoRedo* undo;

  Table() : MouseDriver(5, 8) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    const wchar_t* headers[] = {L"", L"name", L"kind", L"value", L"note"};
    for (Integer c = 1; c < 5; ++c) grid->SetCells(c, 0, headers[c]);
    for (Integer r = 1; r < 8; ++r) {
      const std::wstring name = Records::kNames[r - 1];
      grid->SetCells(1, r, name);
      grid->SetCells(2, r, r % 2 ? L"odd" : L"even");
      grid->SetCells(3, r, L"v-" + name);
      grid->SetCells(4, r, L"n-" + name);
    }
    undo = new TZevIrorUndoRedo(form.get());
    grid->SetUndoRedo(undo);
  }
  // The real column headed so, -1 when the grid has none.
  Integer Col(const std::wstring& header) {
    for (Integer c = 0; c < grid->TotalColCount(); ++c)
      if (grid->GetCellsEx(c, 0) == header) return c;
    return -1;
  }
  Integer Shown(const std::wstring& name) {
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (grid->GetCellEx(Col(L"name"), r) == name) return r;
    return -1;
  }
  void Edit(const std::wstring& name, const std::wstring& header, const std::wstring& text) {
    Click(grid->RemapColInv(Col(header)), Shown(name));
    EditingTest::Type(text);
    EditingTest::Key(VK_RETURN);
  }
  // Every record's cells by column header, hidden rows and columns too.
  std::map<std::wstring, std::map<std::wstring, std::wstring>> Cells() {
    std::map<std::wstring, std::map<std::wstring, std::wstring>> v;
    const Integer nameCol = Col(L"name");
    for (Integer r = 1; r < grid->GetAllRowCount(); ++r) {
      const UnicodeString name = grid->GetCellsEx(nameCol, r);
      for (Integer c = 0; c < grid->TotalColCount(); ++c)
        if (const UnicodeString h = grid->GetCellsEx(c, 0); !h.empty()) v[name][h] = grid->GetCellsEx(c, r);
    }
    return v;
  }
};

}  // namespace

TEST(UndoReorder, UndoAndRedoFollowTheChangedColumn) {
  struct Case {
    const char* name;
    std::function<void(Table&)> before;  // before the edit
    std::function<void(Table&)> change;  // between the edit and the undo
  } cases[] = {
      {"a column moved in front of it", nullptr, [](Table& t) { t.grid->MoveColumn(3, 1); }},
      {"it moved behind another", nullptr, [](Table& t) { t.grid->MoveColumn(3, 4); }},
      {"its column dragged by its header",
       nullptr,
       [](Table& t) {
         t.grid->SetOptions(t.grid->GetOptions() + TGridOptions{goColMoving});
         t.grid->GetDragDropSettings()->ShowCells = false;
         t.Press(3, 0);
         t.MoveTo(2, 0, MK_LBUTTON);
         t.MoveTo(1, 0, MK_LBUTTON);
         t.Release(1, 0);
         ASSERT_EQ(1, t.Col(L"value"));
       }},
      {"columns moved and their order reset",
       nullptr,
       [](Table& t) {
         t.grid->MoveColumn(3, 1);
         t.grid->MoveColumn(4, 2);
         t.grid->ResetColumnOrder();
       }},
      {"columns swapped", nullptr, [](Table& t) { t.grid->SwapColumns(1, 3); }},
      {"columns inserted in front", nullptr, [](Table& t) { t.grid->InsertCols(1, 2); }},
      {"a column removed in front", nullptr, [](Table& t) { t.grid->RemoveCols(2, 1); }},
      {"a column hidden in front", nullptr, [](Table& t) { t.grid->HideColumn(2); }},
      {"a column hidden, then the column moved",
       nullptr,
       [](Table& t) {
         t.grid->HideColumn(1);
         t.grid->MoveColumn(2, 1);
         ASSERT_EQ(2, t.Col(L"value"));
       }},
      {"edited beside a hidden column, then all shown", [](Table& t) { t.grid->HideColumn(2); },
       [](Table& t) { t.grid->UnHideColumnsAll(); }},
      {"grouped on a column in front", nullptr, [](Table& t) { t.grid->Group(2); }},
      {"grouped and ungrouped",
       nullptr,
       [](Table& t) {
         t.grid->Group(2);
         t.grid->UnGroup();
       }},
      {"grouped on its own column and ungrouped",
       nullptr,
       [](Table& t) {
         t.grid->Group(3);
         t.grid->UnGroup();
       }},
      {"grouped, then edited and ungrouped", [](Table& t) { t.grid->Group(2); },
       [](Table& t) { t.grid->UnGroup(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    if (c.before) c.before(t);
    t.Edit(L"echo", L"value", L"NEW");
    ASSERT_EQ(L"NEW", t.Cells()[L"echo"][L"value"]);
    c.change(t);
    auto expected = t.Cells();
    expected[L"echo"][L"value"] = L"v-echo";
    t.undo->Undo();
    EXPECT_EQ(expected, t.Cells()) << "only the changed cell gets its old value";
    EXPECT_EQ(t.grid->RemapColInv(t.Col(L"value")), t.grid->GetCol()) << "the restored cell is current";
    EXPECT_EQ(t.Shown(L"echo"), t.grid->GetRow());
    t.undo->Redo();
    expected[L"echo"][L"value"] = L"NEW";
    EXPECT_EQ(expected, t.Cells());
  }
}

TEST(UndoReorder, AStepWhoseColumnWentIsDropped) {
  // The column removed, or taken out by grouping on it: the step goes, the
  // one before it is undone, and no cell takes the dropped step's text.
  struct Case {
    const char* name;
    std::function<void(Table&)> change;
  } cases[] = {
      {"the column removed", [](Table& t) { t.grid->RemoveCols(3, 1); }},
      {"the columns cut back", [](Table& t) { t.grid->SetColCount(3); }},
      {"grouped on the column", [](Table& t) { t.grid->Group(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    t.Edit(L"golf", L"kind", L"older");
    t.Edit(L"echo", L"value", L"NEW");
    c.change(t);
    auto expected = t.Cells();
    expected[L"golf"][L"kind"] = L"odd";
    t.undo->Undo();
    EXPECT_EQ(expected, t.Cells());
    EXPECT_FALSE(t.undo->CanUndo());
    EXPECT_EQ(1, t.undo->GetItemCount());
  }
}
