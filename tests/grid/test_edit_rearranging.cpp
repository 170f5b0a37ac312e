// The program's calls that reorder, filter and group records while the
// user's editor is open, or while a cell is current with no editor open.
// The typed text stands in its cell while the edit is open, but it is not
// the cell's value yet: sorts, filters, the search box and grouping order
// and match by the value the cell held before the edit. Grouping by the
// edited column takes it out of the view and ends the edit. With no editor
// open the current cell stays on its record and column through the calls
// that keep the record in view, as an open editor does. Keys and clicks
// posted through the message loop; the calls run from a timer of the
// thread.
#include <functional>
#include <string>
#include <vector>

#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {

// Six riders under a header row: a name "n<i>", a group, a key and a time
// "t<i>"; the keys sort in another order than the records stand in, the
// groups alternate A and B.
const wchar_t* const kHeads[] = {L"name", L"group", L"key", L"time"};
const wchar_t* const kKeys[] = {L"k41676", L"k17919", L"k49595", L"k33757", L"k25838", L"k60000"};
constexpr Integer kRiders = 6;

// An undo component, validation that refuses a text with a "!" and records
// what it is handed, Tab moving on to the next cell's editor.
struct Riders : GridTest::MouseDriver {
  TZevIrorUndoRedo undo{nullptr};
  std::vector<UnicodeString> seen;
  Riders() : GridTest::MouseDriver(4, kRiders + 1) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing, goTabs});
    grid->SetUndoRedo(&undo);
    for (Integer c = 0; c < 4; ++c) grid->SetCells(c, 0, kHeads[c]);
    for (Integer i = 1; i <= kRiders; ++i) {
      grid->SetCells(0, i, L"n" + IntToStr(i));
      grid->SetCells(1, i, i % 2 ? L"A" : L"B");
      grid->SetCells(2, i, kKeys[i - 1]);
      grid->SetCells(3, i, L"t" + IntToStr(i));
    }
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
      seen.push_back(v);
      ok = v.find(L'!') == UnicodeString::npos;
    };
    grid->SetFocus();
    Pump();
  }
  ~Riders() {
    grid->OnCellValidate = nullptr;
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  // The column headed Head now (grouping takes one out, the program moves
  // them), -1 for none.
  Integer Col(const wchar_t* Head) {
    for (Integer c = 0; c < grid->GetColCount(); ++c)
      if (grid->GetCells(grid->RealColIndex(c), 0) == Head) return c;
    return -1;
  }
  // The text of display column c in display row r.
  UnicodeString At(Integer c, Integer r) { return grid->GetCells(grid->RealColIndex(c), grid->RealRowIndex(r)); }
  // The rider's name in display row r, its name column shown or not.
  UnicodeString Name(Integer r) {
    for (Integer c = 0; c < grid->GetAllColCount(); ++c)
      if (grid->GetCells(c, 0) == L"name") return grid->GetCells(c, grid->RealRowIndex(r));
    return UnicodeString();
  }
  // The display row of rider i, -1 when it is not shown.
  Integer RowOf(Integer i) {
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (Name(r) == L"n" + IntToStr(i)) return r;
    return -1;
  }
  // Field Head of the riders shown, down the display (group headers left
  // out: they have no name).
  std::vector<std::wstring> Down(const wchar_t* Head) {
    std::vector<std::wstring> v;
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (!Name(r).empty()) v.push_back(At(Col(Head), r));
    return v;
  }
  // Field Head of rider i made current, wherever the view shows it.
  void Focus(const wchar_t* Head, Integer i) {
    grid->FocusCell(Col(Head), RowOf(i));
    grid->SetFocus();
    Pump();
  }
  TZuvInplaceEdit* Editor() { return grid->GetInplaceEditor(); }
};

std::vector<std::wstring> Names(std::initializer_list<int> ids) {
  std::vector<std::wstring> v;
  for (int i : ids) v.push_back(L"n" + std::to_wstring(i));
  return v;
}

const std::vector<std::wstring> kSortedKeys = {L"k17919", L"k25838", L"k33757", L"k41676", L"k49595", L"k60000"};

}  // namespace

// "k55555" typed into rider 2's key (k17919, the smallest) and left open;
// the program sorts, filters, narrows down or groups from a timer. The
// calls go by k17919: rider 2's key stays first, it passes a filter and the
// search box for "k179", it leads its group. The editor stays open on the
// cell with the typed text; Esc, or a refused value and Esc, leaves every
// rider its key in the order the call made; Enter puts the typed text into
// the cell the editor stands on, one step of the history.
TEST(GridEditRearranged, CallsGoByTheValueTheCellHeldBeforeTheEdit) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> call;
    std::vector<std::wstring> names, keys;
    const wchar_t* on;  // the rider whose key the editor stands on after the call
  } cases[] = {
      {"whole rows sorted by the key",
       [](TZorOdudazEviv* g) { g->Sort(2, sdAscending); }, Names({2, 5, 4, 1, 3, 6}), kSortedKeys, L"n2"},
      {"the key column sorted alone",
       [](TZorOdudazEviv* g) {
         g->GetSortSettings()->SingleColumn = true;
         g->Sort(2, sdAscending);
       },
       Names({1, 2, 3, 4, 5, 6}), kSortedKeys, L"n1"},
      {"sorted by indexes, the key first",
       [](TZorOdudazEviv* g) {
         g->GetSortIndexes()->AddIndex(2, false);
         g->QSortIndexed();
       },
       Names({6, 3, 1, 4, 5, 2}), {kSortedKeys.rbegin(), kSortedKeys.rend()}, L"n2"},
      {"filtered on the key",
       [](TZorOdudazEviv* g) {
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 2;
         f->Condition = L"k1*";
         g->SetFilterActive(true);
       },
       Names({2}), {L"k17919"}, L"n2"},
      {"narrowed down", [](TZorOdudazEviv* g) { g->NarrowDown(L"k179"); }, Names({2}), {L"k17919"}, L"n2"},
      {"grouped by the group, sorted",
       [](TZorOdudazEviv* g) {
         g->GetSortSettings()->AutoSortForGrouping = true;
         g->Group(1);
       },
       Names({5, 1, 3, 2, 4, 6}), {L"k25838", L"k41676", L"k49595", L"k17919", L"k33757", L"k60000"}, L"n2"},
  };
  enum TEnd { eEsc, eRefused, eEnter };
  for (const Case& k : cases)
    for (TEnd end : {eEsc, eRefused, eEnter}) {
      SCOPED_TRACE(testing::Message() << k.what << (end == eEsc ? ", Esc" : end == eRefused ? ", refused" : ", Enter"));
      Riders g;
      g.Focus(L"key", 2);
      const UnicodeString typed = end == eRefused ? L"k5555!" : L"k55555";
      Type(typed);
      ASSERT_TRUE(FromTimer([&] { k.call(g.grid); }));
      ASSERT_TRUE(g.grid->EditMode) << "the call ended the edit";
      EXPECT_EQ(k.on, g.Name(g.grid->GetRow()));
      EXPECT_EQ(g.Col(L"key"), g.grid->GetCol());
      EXPECT_EQ(typed, g.Editor()->GetText());
      EXPECT_EQ(typed, g.At(g.Col(L"key"), g.grid->GetRow())) << "the typed text stands in the cell";
      std::vector<std::wstring> keys = k.keys;
      if (end == eRefused) {
        Key(VK_RETURN);
        EXPECT_TRUE(g.grid->EditMode);
      }
      Key(end == eEnter ? VK_RETURN : VK_ESCAPE);
      EXPECT_FALSE(g.grid->EditMode);
      EXPECT_EQ(k.names, g.Down(L"name"));
      const size_t at = size_t(std::find(k.names.begin(), k.names.end(), std::wstring(k.on)) - k.names.begin());
      if (end == eEnter) keys[at] = L"k55555";
      EXPECT_EQ(keys, g.Down(L"key"));
      EXPECT_EQ(end == eEsc ? std::vector<UnicodeString>{} : std::vector<UnicodeString>{typed}, g.seen);
      EXPECT_EQ(end == eEnter ? 1 : 0, g.undo.GetItemCount());
      g.undo.Undo();
      EXPECT_EQ(k.keys, g.Down(L"key")) << "undone";
    }
}

// Grouping by the column the editor stands on takes the column out of the
// view: the edit ends first, in its record, whatever order the columns
// stand in (moved by the program or by the user's drag, behind a hidden
// column). An editor left open by Tab, untouched, writes nothing; a typed
// one ("Bq" on rider 2's group) is validated into rider 2; Undo passes
// over that step while the column is grouped away and, after UnGroup,
// gives rider 2 its "B" back. The keyboard stays with the grid.
TEST(GridEditRearranged, GroupingByTheEditedColumnEndsTheEdit) {
  struct Case {
    const char* what;
    std::function<void(Riders&)> arrange;
  } cases[] = {
      {"columns as they are", [](Riders&) {}},
      {"swapped with the last", [](Riders& t) { t.grid->SwapColumns(1, 3); }},
      {"the last moved in front", [](Riders& t) { t.grid->MoveColumn(3, 1); }},
      {"dragged by its header to the end",
       [](Riders& t) {
         t.grid->SetOptions(t.grid->GetOptions() + TGridOptions{goColMoving});
         t.grid->GetDragDropSettings()->ShowCells = false;
         t.Press(1, 0);
         t.MoveTo(2, 0, MK_LBUTTON);
         t.MoveTo(3, 0, MK_LBUTTON);
         t.Release(3, 0);
         ASSERT_EQ(3, t.Col(L"group"));
       }},
      {"moved and the order reset",
       [](Riders& t) {
         t.grid->MoveColumn(1, 3);
         t.grid->ResetColumnOrder();
       }},
      {"behind a hidden column", [](Riders& t) { t.grid->HideColumn(0); }},
      {"a column hidden, the last moved in front",
       [](Riders& t) {
         t.grid->HideColumn(0);
         t.grid->MoveColumn(2, 0);
       }},
  };
  for (const Case& k : cases)
    for (bool typed : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.what << (typed ? ", typed" : ", left by Tab"));
      Riders g;
      k.arrange(g);
      Pump();
      if (typed) {
        g.Focus(L"group", 2);
        Key(VK_F2);
        Key(VK_END);
        Type(L"q");
      } else {
        // The field before the group field typed over with its own text
        // and left by Tab (from the last field onto the next rider's
        // first when the group field is first).
        const Integer before = g.Col(L"group") - 1;
        const Integer c = before >= 0 ? before : g.grid->GetColCount() - 1, r = g.RowOf(before >= 0 ? 2 : 1);
        g.grid->FocusCell(c, r);
        Pump();
        Type(std::wstring(g.At(c, r)));
        Key(VK_TAB);
      }
      ASSERT_TRUE(g.grid->EditMode);
      ASSERT_EQ(g.Col(L"group"), g.grid->GetCol());
      ASSERT_EQ(g.RowOf(2), g.grid->GetRow());
      const Integer group = g.grid->RealColIndex(g.Col(L"group"));
      ASSERT_TRUE(FromTimer([&] { g.grid->Group(group); }));
      EXPECT_FALSE(g.grid->EditMode) << "grouped";
      EXPECT_FALSE(g.undo.CanUndo()) << "the step waits for its column";
      ASSERT_TRUE(FromTimer([&] { g.grid->UnGroup(); }));
      EXPECT_FALSE(g.grid->EditMode) << "ungrouped";
      EXPECT_EQ(g.grid->GetHandle(), GetFocus());
      EXPECT_EQ(typed ? std::vector<UnicodeString>{L"Bq"} : std::vector<UnicodeString>{}, g.seen);
      EXPECT_EQ(typed ? L"Bq" : L"B", g.At(g.Col(L"group"), g.RowOf(2)));
      EXPECT_EQ(typed, g.undo.CanUndo());
      g.undo.Undo();
      EXPECT_EQ(L"B", g.At(g.Col(L"group"), g.RowOf(2))) << "undone";
      EXPECT_FALSE(g.undo.CanUndo());
      for (Integer i = 1; i <= kRiders; ++i) EXPECT_EQ(i % 2 ? L"A" : L"B", g.At(g.Col(L"group"), g.RowOf(i))) << i;
    }
}

// No editor open: the user clicks rider 3's time, the program's call comes
// from a timer before the first key, and the typing opens the editor on
// rider 3's time wherever the call put it; the selection is that one cell.
TEST(GridEditRearranged, TheCurrentCellFollowsItsRecordWithNoEditorOpen) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> call;
    std::function<void(TZorOdudazEviv*)> before = nullptr;  // a view before the click
  } cases[] = {
      {"a record inserted above", [](TZorOdudazEviv* g) { g->InsertRows(1, 2); }},
      {"a record removed above", [](TZorOdudazEviv* g) { g->RemoveRows(1, 1); }},
      {"records removed by a list",
       [](TZorOdudazEviv* g) {
         TIntList rows;
         rows.Add(1);
         rows.Add(5);
         g->RemoveRowList(&rows);
       }},
      {"a record moved from above to below", [](TZorOdudazEviv* g) { g->MoveRow(1, 5); }},
      {"sorted by the key", [](TZorOdudazEviv* g) { g->Sort(2, sdAscending); }},
      {"sorted by the key, the current row moving with it",
       [](TZorOdudazEviv* g) {
         g->GetNavigation()->MoveRowOnSort = true;
         g->Sort(2, sdDescending);
       }},
      {"unsorted", [](TZorOdudazEviv* g) { g->QUnSort(); },
       [](TZorOdudazEviv* g) { g->Sort(2, sdDescending); }},
      {"records hidden above", [](TZorOdudazEviv* g) { g->HideRows(1, 2); }},
      {"records shown above", [](TZorOdudazEviv* g) { g->UnHideRowsAll(); },
       [](TZorOdudazEviv* g) { g->HideRows(1, 2); }},
      {"filtered",
       [](TZorOdudazEviv* g) {
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 1;
         f->Condition = L"A";
         g->SetFilterActive(true);
       }},
      {"narrowed down", [](TZorOdudazEviv* g) { g->NarrowDown(L"t3"); }},
      {"ungrouped", [](TZorOdudazEviv* g) { g->UnGroup(); }, [](TZorOdudazEviv* g) { g->Group(1); }},
      {"a column moved before it", [](TZorOdudazEviv* g) { g->MoveColumn(3, 0); }},
      {"a column inserted before it", [](TZorOdudazEviv* g) { g->InsertCols(0, 1); }},
      {"in an update lock",
       [](TZorOdudazEviv* g) {
         g->BeginUpdate();
         g->InsertRows(1, 1);
         g->Sort(2, sdAscending);
         g->EndUpdate();
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Riders g;
    if (k.before) k.before(g.grid);
    Pump();
    g.Click(g.Col(L"time"), g.RowOf(3));
    ASSERT_EQ(g.RowOf(3), g.grid->GetRow());
    ASSERT_FALSE(g.grid->EditMode);
    ASSERT_TRUE(FromTimer([&] { k.call(g.grid); }));
    EXPECT_EQ(g.RowOf(3), g.grid->GetRow());
    EXPECT_EQ(g.Col(L"time"), g.grid->GetCol());
    const TGridRect s = g.grid->GetSelection();
    EXPECT_TRUE(s.Left == s.Right && s.Top == s.Bottom && s.Left == g.grid->GetCol() && s.Top == g.grid->GetRow());
    Type(L"z");
    Key(VK_RETURN);
    EXPECT_EQ(L"z", g.At(g.Col(L"time"), g.RowOf(3)));
    for (Integer i : {1, 2, 4, 5, 6})
      if (g.RowOf(i) > 0) EXPECT_EQ(L"t" + IntToStr(i), g.At(g.Col(L"time"), g.RowOf(i))) << i;
  }
}

// A value validation refuses, its record hidden by the program inside an
// update lock: the cell keeps its text, and no editor comes back when the
// lock ends; the next characters open an editor where the user types them.
TEST(GridEditRearranged, ARefusedEditEndedInsideAnUpdateLockStaysEnded) {
  Riders g;
  g.Focus(L"time", 3);
  Type(L"t!");
  ASSERT_TRUE(FromTimer([&] {
    g.grid->BeginUpdate();
    g.grid->HideRow(g.grid->RealRowIndex(g.RowOf(3)));
    g.grid->EndUpdate();
  }));
  Pump();
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_FALSE(g.grid->GetEditorMode());
  EXPECT_FALSE(g.Editor() && g.Editor()->GetVisible()) << "an editor came back";
  EXPECT_EQ(g.grid->GetHandle(), GetFocus());
  EXPECT_EQ(std::vector<UnicodeString>{L"t!"}, g.seen);
  g.Focus(L"time", 5);
  Type(L"q");
  Key(VK_RETURN);
  EXPECT_EQ(L"q", g.At(g.Col(L"time"), g.RowOf(5)));
  g.grid->UnHideRowsAll();
  for (Integer i : {1, 2, 3, 4, 6}) EXPECT_EQ(L"t" + IntToStr(i), g.At(g.Col(L"time"), g.RowOf(i))) << i;
}

// Sub-grouping by the column the editor stands on takes the records'
// values into the sub-group headers: the edit ends first, and the value
// typed ("t2q") is what rider 2 is sub-grouped by and holds again once the
// sub-groups go.
TEST(GridEditRearranged, SubGroupingByTheEditedColumnEndsTheEdit) {
  Riders g;
  g.grid->Group(1);
  Pump();
  g.Focus(L"time", 2);
  Key(VK_F2);
  Key(VK_END);
  Type(L"q");
  ASSERT_TRUE(g.grid->EditMode);
  const Integer time = g.grid->RealColIndex(g.Col(L"time"));
  ASSERT_TRUE(FromTimer([&] { g.grid->SubGroup(time); }));
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(std::vector<UnicodeString>{L"t2q"}, g.seen);
  Integer headers = 0;
  for (Integer r = 1; r < g.grid->GetRowCount(); ++r)
    for (Integer c = 0; c < g.grid->GetColCount(); ++c) headers += g.At(c, r) == L"t2q" ? 1 : 0;
  EXPECT_EQ(1, headers) << "rider 2's sub-group header holds the value typed";
  g.grid->UnGroup();
  EXPECT_EQ(L"t2q", g.At(g.Col(L"time"), g.RowOf(2)));
  for (Integer i : {1, 3, 4, 5, 6}) EXPECT_EQ(L"t" + IntToStr(i), g.At(g.Col(L"time"), g.RowOf(i))) << i;
}

// Grouping and sub-grouping put the current cell on the first row, where
// the current cell's record went: that stands with no editor open.
TEST(GridEditRearranged, GroupingPutsTheCurrentCellOnTheFirstRow) {
  for (bool sub : {false, true}) {
    SCOPED_TRACE(sub ? "sub-grouped" : "grouped");
    Riders g;
    if (sub) g.grid->Group(1);
    Pump();
    g.Click(g.Col(L"time"), g.RowOf(6));
    ASSERT_EQ(g.RowOf(6), g.grid->GetRow());
    ASSERT_NE(1, g.grid->GetRow());
    ASSERT_TRUE(FromTimer([&] {
      if (sub)
        g.grid->SubGroup(g.grid->RealColIndex(g.Col(L"key")));
      else
        g.grid->Group(1);
    }));
    EXPECT_EQ(1, g.grid->GetRow());
  }
}
