// The program's calls while the user's editor stays open (a timer or an
// event runs them between the user's keys): an edit belongs to the record
// and column it opened on. A call that moves, removes, hides or sorts
// records or columns, or loads new ones, ends the edit first: the value the
// user typed goes through validation into its own record, a refused one
// leaves it as it was, and an editor the user did not touch writes
// nothing. Keys posted through the message loop; the calls run from a
// timer of the thread.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "grid/model/GridFilter.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {

const wchar_t* const kFields[] = {L"k", L"n", L"g", L"x", L"y"};
constexpr Integer kRecords = 8;

// The call a timer of the thread runs once, and the timer.
const std::function<void()>* pendingCall = nullptr;
UINT_PTR callTimer = 0;
VOID CALLBACK RunPendingCall(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, callTimer);
  if (const std::function<void()>* f = pendingCall) {
    pendingCall = nullptr;
    (*f)();
  }
}

// Runs Call from a timer of the thread, as the program's timer or event
// handler runs between two keys of the user.
void FromTimer(const std::function<void()>& Call) {
  pendingCall = &Call;
  callTimer = SetTimer(nullptr, 0, 1, RunPendingCall);
  for (int i = 0; i < 500 && pendingCall; ++i) {
    Sleep(2);
    Pump();
  }
  ASSERT_EQ(nullptr, pendingCall) << "the timer never ran";
}

// Records 1..8 under a header row, field f of record i holding "<f><i>",
// an undo component, validation that refuses a text with a "!" and records
// what it is handed, and Tab moving on to the next cell's editor.
struct Records : GridTest::ShownGrid {
  TZevIrorUndoRedo undo{nullptr};
  std::vector<UnicodeString> seen;
  Records() : GridTest::ShownGrid(5, kRecords + 1) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing, goTabs});
    grid->SetUndoRedo(&undo);
    grid->GetSortSettings()->Column = 0;
    for (Integer c = 0; c < 5; ++c) {
      grid->SetCells(c, 0, kFields[c]);
      for (Integer r = 1; r <= kRecords; ++r) grid->SetCells(c, r, kFields[c] + IntToStr(r));
    }
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
      seen.push_back(v);
      ok = v.find(L'!') == UnicodeString::npos;
    };
    grid->SetFocus();
    Pump();
  }
  ~Records() {
    grid->OnCellValidate = nullptr;
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  // Field c of record id made current, wherever the view shows it.
  void Focus(Integer c, Integer id) {
    Integer r = 1;
    while (r < grid->GetRowCount() && grid->GetGridCell(0, r) != L"k" + IntToStr(id)) ++r;
    grid->FocusCell(c, r);
    grid->SetFocus();
    Pump();
  }

  // Where the stored rows disagree with the records (a field of record i
  // holds "<f><i>", or Changed's text for its field): a record missing or
  // twice, a cell with another record's or another field's text. Rows
  // without a key (inserted) hold nothing.
  std::string Disagreements(const std::map<std::pair<Integer, Integer>, UnicodeString>& Changed) {
    std::string out;
    std::set<Integer> found;
    for (Integer r = 1; r < grid->GetAllRowCount(); ++r) {
      std::multiset<UnicodeString> texts;
      Integer id = -1;
      for (Integer c = 0; c < grid->TotalColCount(); ++c) {
        const UnicodeString t = grid->GetCellsEx(c, r);
        texts.insert(t);
        if (t.size() > 1 && t[0] == L'k') id = Integer(StrToIntDef(t.substr(1), -1));
      }
      std::multiset<UnicodeString> want;
      if (id < 0) {
        for (Integer c = 0; c < grid->TotalColCount(); ++c) want.insert(UnicodeString());
      } else {
        found.insert(id);
        for (Integer f = 0; f < 5; ++f) {
          auto it = Changed.find({id, f});
          want.insert(it != Changed.end() ? it->second : kFields[f] + IntToStr(id));
        }
      }
      if (texts != want) {
        out += "row " + std::to_string(r) + " holds";
        for (const UnicodeString& t : texts) out += " '" + WideToUtf8(t) + "'";
        out += "\n";
      }
    }
    for (Integer id = 1; id <= kRecords; ++id)
      if (!found.count(id) && !Changed.count({id, 0})) out += "record " + std::to_string(id) + " is gone\n";
    return out;
  }
};

}  // namespace

// An editor left open (by Tab on the next cell, untouched; by typing
// without Enter; by F2, untouched) while the program rearranges the grid
// from a timer and then moves the current cell: every record keeps its own
// texts but for the one value the user typed and validation accepted, which
// is the history's only step; undone, every record reads as at the start.
TEST(GridEditProgramCalls, AnOpenEditEndsInItsOwnRecordBeforeTheProgramRearranges) {
  enum TOpen { oTab, oTyped, oRefused, oF2 };
  struct Case {
    const char* what;
    TOpen open;
    std::function<void(TZorOdudazEviv*)> call;
    std::vector<Integer> gone = {};  // records the call removes
    std::function<void(TZorOdudazEviv*)> before = nullptr;  // a view before the editor opens
  } cases[] = {
      {"rows inserted, a column moved", oTab,
       [](TZorOdudazEviv* g) { g->InsertRows(4, 1), g->MoveColumn(2, 4), g->SetRow(1); }},
      {"a row removed, narrowed down, sorted", oTab,
       [](TZorOdudazEviv* g) {
         g->RemoveRows(2, 1), g->NarrowDown(L"5", 0), g->GetSortSettings()->Direction = sdDescending, g->QSort(),
             g->SetRow(1);
       },
       {2}},
      {"rows inserted, a column moved (typed)", oTyped,
       [](TZorOdudazEviv* g) { g->InsertRows(1, 2), g->MoveColumn(1, 3), g->SetRow(4); }},
      {"a row removed (typed)", oTyped, [](TZorOdudazEviv* g) { g->RemoveRows(1, 1), g->SetRow(1); }, {1}},
      {"sorted (typed, refused)", oRefused,
       [](TZorOdudazEviv* g) { g->GetSortSettings()->Direction = sdDescending, g->QSort(), g->SetRow(1); }},
      {"columns swapped (F2)", oF2, [](TZorOdudazEviv* g) { g->SwapColumns(1, 3), g->SetRow(1); }},
      {"rows and a column hidden", oTab,
       [](TZorOdudazEviv* g) { g->HideRows(2, 3), g->HideColumn(1), g->SetRow(1); }},
      {"rows hidden (typed)", oTyped, [](TZorOdudazEviv* g) { g->HideRow(1), g->SetRow(2); }},
      {"rows shown again", oTab, [](TZorOdudazEviv* g) { g->UnHideRows(1, 3), g->SetRow(1); }, {},
       [](TZorOdudazEviv* g) { g->HideRows(2, 3); }},
      {"a filter", oTab,
       [](TZorOdudazEviv* g) {
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 0;
         f->Condition = L"!k1";
         g->SetFilterActive(true);
         g->SetRow(1);
       }},
      {"grouped and ungrouped (typed)", oTyped, [](TZorOdudazEviv* g) { g->Group(4), g->UnGroup(), g->SetRow(1); }},
      {"rows cut off", oTab, [](TZorOdudazEviv* g) { g->SetRowCount(6), g->SetRow(1); }, {6, 7, 8}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Records g;
    if (k.before) k.before(g.grid);
    std::map<std::pair<Integer, Integer>, UnicodeString> changed;
    std::vector<UnicodeString> validated;
    switch (k.open) {
      case oTab:  // the editor opens on record 5's x, untouched
        g.Focus(2, 5);
        Type(L"g0");
        Key(VK_TAB);
        changed[{5, 2}] = L"g0";
        validated = {L"g0"};
        break;
      case oTyped:
      case oRefused:
        g.Focus(1, 5);
        Type(k.open == oTyped ? L"zz" : L"z!");
        if (k.open == oTyped) changed[{5, 1}] = L"zz";
        validated = {k.open == oTyped ? L"zz" : L"z!"};
        break;
      case oF2:
        g.Focus(3, 5);
        Key(VK_F2);
        break;
    }
    ASSERT_TRUE(g.grid->EditMode);
    FromTimer([&] { k.call(g.grid); });
    Key(VK_ESCAPE);
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(validated, g.seen);
    // Every record shows again; rows cut off are gone for good.
    g.grid->UnHideRowsAll();
    g.grid->UnHideColumnsAll();
    g.grid->SetFilterActive(false);
    for (Integer id : k.gone)
      for (Integer f = 0; f < 5; ++f) changed[{id, f}];
    EXPECT_EQ("", g.Disagreements(changed));
    // One step for the value typed, none for anything else.
    const Integer typedIn = Integer(changed.count({5, 1}) + changed.count({5, 2}));
    EXPECT_EQ(typedIn, g.undo.GetItemCount());
    g.undo.Undo();
    EXPECT_FALSE(g.undo.CanUndo());
    changed.erase({5, 1});
    changed.erase({5, 2});
    EXPECT_EQ("", g.Disagreements(changed)) << "undone";
  }
}

// An editor left open on the next cell by Tab, the program swapping two
// columns, then Undo and Redo: the history holds the one typed value, which
// Redo gives back with nothing left to redo.
TEST(GridEditProgramCalls, UndoAndRedoAfterAColumnSwapUnderAnOpenEditor) {
  Records g;
  g.Focus(2, 5);
  Type(L"g0");
  Key(VK_TAB);
  ASSERT_TRUE(g.grid->EditMode);
  FromTimer([&] {
    g.grid->SwapColumns(2, 4);
    g.undo.Undo();
    g.undo.Redo();
  });
  EXPECT_FALSE(g.undo.CanRedo());
  EXPECT_TRUE(g.undo.CanUndo());
  Key(VK_ESCAPE);
  g.grid->SetRow(1);
  EXPECT_FALSE(g.undo.CanRedo());
  EXPECT_EQ("", g.Disagreements({{{5, 2}, L"g0"}}));
}

// An editor opened by F2 and left untouched while the program gives its
// cell a look (a colour, a node) writes nothing as the user ends it with
// Enter: no step of the history, and the look stays the program's.
TEST(GridEditProgramCalls, AnUntouchedEditorRecordsNoLookTheProgramGaveItsCell) {
  struct Case {
    const char* what;
    Integer col;
    std::function<void(TZorOdudazEviv*)> call;
    std::function<bool(TZorOdudazEviv*)> stays;
  } cases[] = {
      {"a colour", 1, [](TZorOdudazEviv* g) { g->SetColors(1, 3, clYellow); },
       [](TZorOdudazEviv* g) { return g->GetColors(1, 3) == clYellow; }},
      {"a node", 0, [](TZorOdudazEviv* g) { g->AddNode(3, 2); }, [](TZorOdudazEviv* g) { return g->IsNode(3); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Records g;
    g.Focus(k.col, 3);
    Key(VK_F2);
    ASSERT_TRUE(g.grid->EditMode);
    FromTimer([&] { k.call(g.grid); });
    Key(VK_RETURN);
    EXPECT_FALSE(g.undo.CanUndo());
    EXPECT_TRUE(k.stays(g.grid));
    EXPECT_EQ("", g.Disagreements({}));
  }
}
