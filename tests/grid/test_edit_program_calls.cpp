// The program's calls while the user's editor stays open (a timer or an
// event runs them between the user's keys): an edit belongs to the record
// and column it opened on and stays open with them wherever the calls put
// them. A call that takes them out of the view ends the edit in them: the
// value the user typed goes through validation into its own record, a
// refused one leaves it as it was, and an editor the user did not touch
// writes nothing. Keys posted through the message loop; the calls run from
// a timer of the thread.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dropdowns/GridDropDowns.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {

const wchar_t* const kFields[] = {L"k", L"n", L"g", L"x", L"y"};
constexpr Integer kRecords = 8;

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
// from a timer and then moves the current cell, which ends the edit where
// its record stands: every record keeps its own texts but for the one value
// the user typed and validation accepted, which is the history's only
// step; undone, every record reads as at the start.
TEST(GridEditProgramCalls, AnOpenEditEndsInItsOwnRecordWhateverTheProgramRearranges) {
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
      {"rows removed by a list (typed)", oTyped,
       [](TZorOdudazEviv* g) {
         TIntList rows;
         rows.Add(1);
         rows.Add(7);
         g->RemoveRowList(&rows);
         g->SetRow(1);
       },
       {1, 7}},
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

// A node added by the program while an editor stands in the node column
// (typed into, or opened by F2 and untouched): the node hides no record, so
// the editor stays open on its cell and Enter ends it there.
TEST(GridEditProgramCalls, ANodeAddedLeavesAnEditorInTheNodeColumnOpen) {
  for (bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "untouched");
    Records g;
    g.Focus(0, 5);
    if (typed)
      Type(L"zz");
    else
      Key(VK_F2);
    FromTimer([&] { g.grid->AddNode(2, 5); });
    ASSERT_TRUE(g.grid->EditMode) << "the call ended the edit";
    EXPECT_EQ(0, g.grid->GetCol());
    EXPECT_EQ(5, g.grid->GetRow());
    Key(VK_RETURN);
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(typed ? UnicodeString(L"zz") : UnicodeString(L"k5"), g.grid->GetCells(0, 5));
    EXPECT_EQ(typed ? std::vector<UnicodeString>{L"zz"} : std::vector<UnicodeString>{}, g.seen);
    EXPECT_EQ(typed ? 1 : 0, g.undo.GetItemCount());
  }
}

// Typed into, its cell written by the program, then an object of the cell
// changed by the program (its properties taken away, its node removed, its
// look set back to the cell's own): the editor keeps the user's typing,
// which Enter writes as one step from the program's value.
TEST(GridEditProgramCalls, AnObjectOfTheEditedCellChangedKeepsTheTyping) {
  struct Case {
    const char* what;
    Integer col;
    std::function<void(TZorOdudazEviv*)> before, call;
  } cases[] = {
      {"properties cleared", 1, [](TZorOdudazEviv* g) { g->SetColors(1, 3, clYellow); },
       [](TZorOdudazEviv* g) { g->ClearPropCell(1, 3); }},
      {"a node removed", 0, [](TZorOdudazEviv* g) { g->AddNode(3, 2); },
       [](TZorOdudazEviv* g) { g->RemoveNode(3); }},
      {"a format put", 1, [](TZorOdudazEviv* g) { g->SetColors(1, 3, clYellow); },
       [](TZorOdudazEviv* g) { g->SetCellFormat(1, 3, TCellFormat()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Records g;
    k.before(g.grid);
    g.Focus(k.col, 3);
    Key(VK_F2);
    Key(VK_END);
    Type(L"z");
    const UnicodeString typed = g.grid->OpenEditorValue();
    FromTimer([&] {
      g.grid->SetCells(k.col, 3, L"w5");
      k.call(g.grid);
    });
    ASSERT_TRUE(g.grid->EditMode);
    EXPECT_EQ(typed, g.grid->OpenEditorValue());
    Key(VK_RETURN);
    ASSERT_FALSE(g.grid->EditMode);
    EXPECT_EQ(typed, g.grid->GetCells(k.col, 3));
    EXPECT_EQ(std::vector<UnicodeString>{typed}, g.seen);
    g.undo.Undo();
    EXPECT_EQ(L"w5", g.grid->GetCells(k.col, 3));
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

namespace {

// One column per editor kind under a header row, three records (field c of
// record r holding "<c>.<r>"), the detail and combo lists' items, an undo
// component, a validation that records what it is handed and accepts it.
const TEditorType kKinds[] = {edNormal,       edComboEdit,           edComboList, edDetailDropDown,
                              edMemoDropDown, edColorPickerDropDown, edNormal};  // the last: the record's key
constexpr Integer kKindCount = Integer(std::size(kKinds));
const wchar_t* const kItems[] = {L"Alpha", L"Beta", L"Gamma"};

struct Kinds : GridTest::ShownGrid {
  TZevIrorUndoRedo undo{nullptr};
  std::vector<UnicodeString> seen;
  Kinds() : GridTest::ShownGrid(kKindCount, 4) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(90);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing, goTabs});
    grid->SetUndoRedo(&undo);
    grid->OnGetEditorType = [](TObject*, Integer c, Integer, TEditorType& e) {
      if (c >= 0 && c < kKindCount) e = kKinds[c];
    };
    grid->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
      grid->ClearComboString();
      for (const wchar_t* s : kItems) grid->AddComboString(s);
    };
    for (const wchar_t* s : kItems) grid->EditDetailPicker()->GetItems()->Add()->SetCaption(s);
    for (Integer c = 0; c < kKindCount; ++c)
      for (Integer r = 1; r < 4; ++r) grid->SetCells(c, r, Text(c, r));
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool&) { seen.push_back(v); };
    grid->SetFocus();
    Pump();
  }
  ~Kinds() {
    grid->OnCellValidate = nullptr;
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  static UnicodeString Text(Integer c, Integer r) { return IntToStr(c) + L"." + IntToStr(r); }
  void Focus(Integer c, Integer r) {
    grid->FocusCell(c, r);
    grid->SetFocus();
    Pump();
  }
  // The display row that shows record r (by its key, the last field), -1
  // for none.
  Integer RowOf(Integer r) {
    for (Integer k = 1; k < grid->GetRowCount(); ++k)
      if (grid->GetCells(kKindCount - 1, grid->RealRowIndex(k)) == Text(kKindCount - 1, r)) return k;
    return -1;
  }
  // The text the open editor shows.
  UnicodeString Shown() {
    TWinControl* e = grid->GetCellEditorControl();
    return e ? e->GetText() : UnicodeString();
  }
};

}  // namespace

// A feed's timer calls between the user's keys, as posted keys and a timer
// of the thread: appends, inserts above, a removal of other records by list,
// an insert inside an update lock and a sort leave the editor open on its
// record, whatever its kind; the value typed is validated once, in its own
// record, and is one step of the history.
TEST(GridEditProgramCalls, AFeedsCallsBetweenTheKeysLeaveTheTypingWhole) {
  struct Feed {
    const char* what;
    std::function<void(TZorOdudazEviv*)> tick;
  } feeds[] = {
      {"append", [](TZorOdudazEviv* g) { g->AddRow(); }},
      {"insert at the top", [](TZorOdudazEviv* g) { g->InsertRows(1, 1); }},
      {"insert in an update lock",
       [](TZorOdudazEviv* g) {
         g->BeginUpdate();
         g->InsertRows(1, 1);
         g->EndUpdate();
       }},
      {"remove others by list",
       [](TZorOdudazEviv* g) {
         g->InsertRows(1, 2);
         TIntList rows;
         rows.Add(1);
         rows.Add(2);
         g->RemoveRowList(&rows);
       }},
      {"sort", [](TZorOdudazEviv* g) {
         g->GetSortSettings()->Column = 0;
         g->GetSortSettings()->Direction = g->GetSortSettings()->Direction == sdAscending ? sdDescending : sdAscending;
         g->QSort();
       }},
  };
  // How each kind is typed into: the characters, and what the cell then holds.
  struct Typing {
    Integer col;
    std::vector<Word> open;
    std::wstring chars;
    UnicodeString result;
    std::vector<Word> close;
  } typings[] = {
      {0, {}, L"248.75", L"248.75", {VK_RETURN}},
      {1, {}, L"248.75", L"248.75", {VK_RETURN}},
      // The detail list completes the letter typed (as typed, lower case).
      {3, {VK_F2}, L"g", L"gamma", {VK_RETURN}},
      // The memo's caret at the end stands on a line of its own.
      {4, {VK_F2, VK_F4}, L"re-weighed", Kinds::Text(4, 2) + L"\r\nre-weighed", {VK_F4, VK_RETURN}},
  };
  for (const Feed& f : feeds)
    for (const Typing& t : typings) {
      SCOPED_TRACE(testing::Message() << f.what << ", column " << t.col);
      Kinds g;
      g.Focus(t.col, 2);
      for (Word k : t.open) Key(k);
      if (t.col == 4) GridTest::PostKeyHeldTo(GetFocus(), {VK_CONTROL}, VK_END), Pump();
      for (wchar_t ch : t.chars) {
        Type(std::wstring(1, ch));
        FromTimer([&] { f.tick(g.grid); });
        ASSERT_TRUE(g.grid->EditMode) << "the call ended the edit";
        ASSERT_EQ(g.RowOf(2), g.grid->GetRow()) << "the current cell left the record";
      }
      for (Word k : t.close) Key(k);
      EXPECT_FALSE(g.grid->EditMode);
      EXPECT_EQ(t.result, g.grid->GetCells(t.col, g.RowOf(2)));
      EXPECT_EQ(std::vector<UnicodeString>{t.result}, g.seen);
      for (Integer r : {1, 3}) EXPECT_EQ(Kinds::Text(t.col, r), g.grid->GetCells(t.col, g.RowOf(r))) << r;
      g.undo.Undo();
      EXPECT_EQ(Kinds::Text(t.col, 2), g.grid->GetCells(t.col, g.RowOf(2)));
      EXPECT_FALSE(g.undo.CanUndo()) << "one step";
      g.undo.Redo();
      EXPECT_EQ(t.result, g.grid->GetCells(t.col, g.RowOf(2)));
    }
}

// The program's call that takes the edited record out of the view ends the
// edit in it (the value typed validated and written there), and the
// keyboard stays with the grid: the next character opens an editor, after
// every editor kind.
TEST(GridEditProgramCalls, TheKeysAfterACallEndedTheEditReachTheGrid) {
  for (Integer c : {0, 1, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "column " << c);
    Kinds g;
    g.Focus(c, 2);
    Key(VK_F2);
    if (c == 4) Key(VK_F4);
    Type(c == 3 ? L"g" : L"z");
    ASSERT_TRUE(g.grid->EditMode);
    FromTimer([&] { g.grid->HideRow(2); });
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(1u, g.seen.size());
    EXPECT_EQ(g.grid->GetHandle(), GetFocus());
    g.grid->FocusCell(0, 1);
    Type(L"q");
    EXPECT_TRUE(g.grid->EditMode) << "the key vanished";
    Key(VK_RETURN);
    EXPECT_EQ(L"q", g.grid->GetCells(0, 1));
    g.grid->UnHideRowsAll();
    EXPECT_EQ(g.seen[0], g.grid->GetCells(c, 2));
  }
}

// The program writes the very cell being edited. An untouched editor shows
// the program's value and ends writing nothing (no step), whatever key ends
// it; a typed one keeps the user's text: Enter validates it and records one
// step from the program's value, Esc leaves the program's value.
TEST(GridEditProgramCalls, TheProgramWritesTheCellBeingEdited) {
  for (Integer c : {0, 1, 2, 3, 4})
    for (bool typed : {false, true})
      for (Word end : {Word(VK_RETURN), Word(VK_ESCAPE), Word(VK_TAB), Word(VK_DOWN)}) {
        if (typed && (end == VK_TAB || end == VK_DOWN)) continue;
        SCOPED_TRACE(testing::Message() << "column " << c << (typed ? " typed" : " untouched") << " key " << end);
        Kinds g;
        g.Focus(c, 2);
        Key(VK_F2);
        // The combo list and the detail list choose by the first letter.
        if (typed) Type(c == 2 || c == 3 ? L"g" : L"z");
        const UnicodeString user = typed ? g.Shown() : UnicodeString();
        FromTimer([&] { g.grid->SetCells(c, 2, L"w5"); });
        ASSERT_TRUE(g.grid->EditMode);
        // (A combo list shows no text that is none of its items.)
        if (!typed && c != 2) {
          EXPECT_EQ(L"w5", g.Shown());
        }
        if (typed) {
          EXPECT_EQ(user, g.Shown());
        }
        if (c == 4 && end != VK_ESCAPE) Key(VK_F4), Key(VK_F4);
        Key(end);
        if (g.grid->EditMode && end != VK_ESCAPE) Key(VK_ESCAPE);
        const bool writes = typed && end == VK_RETURN;
        EXPECT_EQ(writes ? user : UnicodeString(L"w5"), g.grid->GetCells(c, 2));
        EXPECT_EQ(writes, g.undo.CanUndo());
        if (!writes) {
          EXPECT_TRUE(g.seen.empty());
          continue;
        }
        g.undo.Undo();
        EXPECT_EQ(L"w5", g.grid->GetCells(c, 2));
        EXPECT_FALSE(g.undo.CanUndo());
      }
}

// Typed into, its cell written by the program, the typing taken back to the
// text the editor opened on: that text is the user's now, against the
// program's value. Enter validates it and records one step from the
// program's value.
TEST(GridEditProgramCalls, TypingTakenBackAfterTheProgramWroteTheCellIsTheUsersValue) {
  for (Integer c : {0, 1, 4}) {
    SCOPED_TRACE(testing::Message() << "column " << c);
    Kinds g;
    g.Focus(c, 2);
    Key(VK_F2);
    Key(VK_END);
    Type(L"z");
    FromTimer([&] { g.grid->SetCells(c, 2, L"w5"); });
    Key(VK_BACK);
    if (c == 4) Key(VK_F4), Key(VK_F4);
    Key(VK_RETURN);
    ASSERT_FALSE(g.grid->EditMode);
    EXPECT_EQ(Kinds::Text(c, 2), g.grid->GetCells(c, 2));
    EXPECT_EQ(std::vector<UnicodeString>{Kinds::Text(c, 2)}, g.seen);
    g.undo.Undo();
    EXPECT_EQ(L"w5", g.grid->GetCells(c, 2));
    EXPECT_FALSE(g.undo.CanUndo());
  }
}

// Tab takes the value typed and leaves an untouched editor open on the next
// cell, which the program then writes: Enter there writes nothing, and Undo
// takes back the user's typed step, not the program's value.
TEST(GridEditProgramCalls, AnEditorLeftOpenByTabOnACellTheProgramWrites) {
  Kinds g;
  g.Focus(0, 2);
  Type(L"ab");
  Key(VK_TAB);
  ASSERT_TRUE(g.grid->EditMode);
  ASSERT_EQ(1, g.grid->GetCol());
  FromTimer([&] { g.grid->SetCells(1, 2, L"w5"); });
  Key(VK_RETURN);
  EXPECT_EQ(L"w5", g.grid->GetCells(1, 2));
  EXPECT_EQ(std::vector<UnicodeString>{L"ab"}, g.seen);
  g.undo.Undo();
  EXPECT_EQ(Kinds::Text(0, 2), g.grid->GetCells(0, 2));
  EXPECT_EQ(L"w5", g.grid->GetCells(1, 2));
  EXPECT_FALSE(g.undo.CanUndo());
}

// The edited column moved by the program (the move the only call, or rows
// inserted after it, in an update lock or not): the editor goes with it, and
// the value typed lands in its own field of its own record.
TEST(GridEditProgramCalls, TheEditedColumnMovedByTheProgramTakesTheEditWithIt) {
  enum TThen { tNothing, tInsert, tInsertLocked };
  for (TThen then : {tNothing, tInsert, tInsertLocked}) {
    SCOPED_TRACE(then == tNothing ? "the move alone" : then == tInsert ? "rows inserted" : "in an update lock");
    Records g;
    g.Focus(1, 5);
    Type(L"zz");
    FromTimer([&] {
      if (then == tInsertLocked) g.grid->BeginUpdate();
      g.grid->MoveColumn(1, 3);
      if (then != tNothing) g.grid->InsertRows(1, 1);
      if (then == tInsertLocked) g.grid->EndUpdate();
    });
    ASSERT_TRUE(g.grid->EditMode);
    EXPECT_EQ(3, g.grid->GetCol());
    EXPECT_EQ(L"k5", g.grid->GetCells(0, g.grid->GetRow()));
    Key(VK_RETURN);
    EXPECT_EQ(std::vector<UnicodeString>{L"zz"}, g.seen);
    EXPECT_EQ("", g.Disagreements({{{5, 1}, L"zz"}}));
    g.undo.Undo();
    EXPECT_EQ("", g.Disagreements({}));
  }
}

// An untouched editor that the program's call ends (its record hidden)
// writes nothing, also where validation runs on every ending and corrects
// what it is handed.
TEST(GridEditProgramCalls, AnUntouchedEditorEndedByTheProgramWritesNoCorrection) {
  for (Integer c : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "column " << c);
    Kinds g;
    g.grid->AlwaysValidate = true;
    g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& v, bool&) {
      g.seen.push_back(v);
      v = L"corrected";
    };
    g.Focus(c, 2);
    Key(VK_F2);
    ASSERT_TRUE(g.grid->EditMode);
    FromTimer([&] { g.grid->HideRow(2); });
    EXPECT_FALSE(g.grid->EditMode);
    g.grid->UnHideRowsAll();
    EXPECT_EQ(Kinds::Text(c, 2), g.grid->GetCells(c, 2));
    EXPECT_FALSE(g.undo.CanUndo());
  }
}

// The colour picker's edit ended by the program's call writes the colour's
// name and the colour together, as one step.
TEST(GridEditProgramCalls, AColourEditEndedByTheProgramWritesNameAndColour) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "record hidden" : "rows inserted above, then Enter");
    Kinds g;
    const Integer c = 5;
    g.grid->SetCells(c, 2, L"Orange");
    g.grid->SetColors(c, 2, TColor(0x00A5FF));
    g.Focus(c, 2);
    Key(VK_F2);
    Key(VK_F4);
    Key(VK_DOWN);
    ASSERT_TRUE(g.grid->EditMode);
    FromTimer([&] {
      if (hide)
        g.grid->HideRow(2);
      else
        g.grid->InsertRows(1, 1);
    });
    if (!hide) {
      ASSERT_TRUE(g.grid->EditMode);
      Key(VK_RETURN);
      if (g.grid->EditMode) Key(VK_RETURN);
    }
    EXPECT_FALSE(g.grid->EditMode);
    g.grid->UnHideRowsAll();
    const Integer r = g.RowOf(2);
    const UnicodeString name = g.grid->GetCells(c, r);
    ASSERT_NE(L"Orange", name);
    EXPECT_EQ(std::vector<UnicodeString>{name}, g.seen);
    EXPECT_NE(TColor(0x00A5FF), g.grid->GetColors(c, r)) << "the name without its colour";
    g.undo.Undo();
    EXPECT_EQ(L"Orange", g.grid->GetCells(c, r));
    EXPECT_EQ(TColor(0x00A5FF), g.grid->GetColors(c, r));
    EXPECT_FALSE(g.undo.CanUndo());
  }
}

// The program's call inside an update lock that takes the edited record out
// of the view: the text typed is validated into the record and is one step
// of the history, as without the lock.
TEST(GridEditProgramCalls, AnEditEndedInsideAnUpdateLockIsValidated) {
  Records g;
  g.Focus(1, 5);
  Type(L"zz");
  ASSERT_TRUE(g.grid->EditMode);
  FromTimer([&] {
    g.grid->BeginUpdate();
    g.grid->HideRow(5);
    g.grid->EndUpdate();
  });
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(std::vector<UnicodeString>{L"zz"}, g.seen);
  g.grid->UnHideRowsAll();
  EXPECT_EQ("", g.Disagreements({{{5, 1}, L"zz"}}));
  EXPECT_EQ(1, g.undo.GetItemCount());
  g.undo.Undo();
  EXPECT_EQ("", g.Disagreements({}));
}

// Clear takes every record away: an open edit ends first, in its record,
// and no typed text is left for an editor over the emptied grid.
TEST(GridEditProgramCalls, ClearEndsTheEditFirst) {
  Records g;
  g.Focus(1, 5);
  Type(L"zz");
  ASSERT_TRUE(g.grid->EditMode);
  FromTimer([&] { g.grid->Clear(); });
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(std::vector<UnicodeString>{L"zz"}, g.seen);
  Key(VK_RETURN);
  for (Integer r = 0; r <= kRecords; ++r)
    for (Integer c = 0; c < 5; ++c) EXPECT_EQ(L"", g.grid->GetCells(c, r)) << c << "," << r;
}
