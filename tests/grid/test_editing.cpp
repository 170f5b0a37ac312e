// Typing into cells, the text editor's keys (Enter, Esc, Tab), advancing,
// Tab walking and choosing the editor, with keys posted through the message
// loop.
#include <vector>

#include "common/LinkedEdit.h"
#include "common/PinnedSettings.h"
#include "editors/GridEditors.h"
#include "grid/model/CellChecker.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/UndoRedo.h"
#include "test_editing_util.h"

using namespace EditingTest;

// Drives a grid with posted keys and characters and checks what results: the open editor and its
// text, the current cell, the stored values and the events raised. A test builds its own grid from
// the shared fixture, whose cells start as "c", column, row, so "c21" is column 2, row 1. Editor
// kinds are chosen by handlers on the grid, and TabGrid, ComboGrid and KindGrid package the
// recurring set-ups. Typed text stays in the editor until a key such as Enter, Tab or an arrow
// commits it, while Esc drops it, so tests compare editor and cell separately. Pump runs the
// messages already posted, so a direct PostMessage needs it before its effect can be checked.
TEST(GridTyping, ACharacterOpensTheEditorWithItAsFirstInput) {
  struct Case {
    wchar_t ch;
    bool opens;
    const wchar_t* text;
  } cases[] = {
      {L'a', true, L"a"},
      {L'7', true, L"7"},
      {0x20AC, true, L"\u20AC"},  // above code 255
      {0x416, true, L"\u0416"},
      {L'\t', false, L""},
  };
  // A fresh grid per case keeps an editor opened by one character from receiving the next. The
  // trace prints the character's code, so the euro case shows as 8364.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.ch));
    EditGrid g;
    Type(std::wstring(1, c.ch));
    EXPECT_EQ(c.opens, g.EditorOpen());
    if (c.opens) {
      EXPECT_EQ(c.text, g.EditorText());
      // Focus has to be in the editor's own window, or the following keystrokes would go to the
      // grid instead.
      EXPECT_EQ(g.Editor()->GetHandle(), GetFocus());
    }
  }
}

// The handler gets the character by reference, and what it leaves there becomes the editor's first
// text: "a" is posted, "b" appears.
TEST(GridTyping, OnKeyPressMayReplaceTheFirstCharacter) {
  EditGrid g;
  g.grid->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k == L'a') k = L'b';
  };
  Type(L"a");
  EXPECT_EQ(L"b", g.EditorText());
}

// Two separate grids, one without goEditing and one whose column 1 reports edNone. In both the
// cell must still hold "c11", which shows that the character is dropped and not written straight
// into the cell.
TEST(GridTyping, NothingOpensWithoutEditingOrOnAReadOnlyOrNoneCell) {
  {
    EditGrid g;
    g.grid->SetOptions(g.grid->GetOptions() - TGridOptions{goEditing});
    Type(L"x");
    EXPECT_FALSE(g.EditorOpen());
    EXPECT_EQ(L"c11", g.grid->GetCells(1, 1));
  }
  {
    EditGrid g;
    // This event passes column before row, whereas OnCanEditCell passes row before column.
    g.grid->OnGetEditorType = [](TObject*, Integer c, Integer, TEditorType& e) {
      if (c == 1) e = edNone;
    };
    Type(L"x");
    EXPECT_FALSE(g.EditorOpen()) << "edNone";
    EXPECT_EQ(L"c11", g.grid->GetCells(1, 1));
  }
}

// Enter commits and moves from (1, 1) to (1, 2), then to (1, 3). The second value is typed without
// any focusing in between, so the cell reached by advancing must be ready for input. Points are
// column first, then row.
TEST(GridTyping, EnterWritesTheValueAndAdvancesDownTheColumn) {
  EditGrid g;
  auto& nav = *g.grid->GetNavigation();
  nav.AdvanceOnEnter = true;
  nav.AdvanceDirection = adTopBottom;
  Type(L"12");
  Key(VK_RETURN);
  EXPECT_EQ(L"12", g.grid->GetCells(1, 1));
  EXPECT_EQ(TPoint(1, 2), g.Cur());
  Type(L"34");
  Key(VK_RETURN);
  EXPECT_EQ(L"34", g.grid->GetCells(1, 2));
  EXPECT_EQ(TPoint(1, 3), g.Cur());
}

// AdvanceOnEnter keeps the fixture's setting here, so Enter commits and the current cell stays
// where it is. Later tests rely on this when they press Enter and then Down to get exactly one row
// further.
TEST(GridTyping, EnterWithoutAdvancingClosesTheEditorOnTheCell) {
  EditGrid g;
  Type(L"new");
  Key(VK_RETURN);
  EXPECT_EQ(L"new", g.grid->GetCells(1, 1));
  EXPECT_EQ(TPoint(1, 1), g.Cur());
  EXPECT_FALSE(g.EditorOpen());
}

TEST(GridTyping, EscRestoresTheValueEditingBeganWith) {
  EditGrid g;
  Type(L"changed");
  EXPECT_EQ(L"changed", g.EditorText());
  Key(VK_ESCAPE);
  EXPECT_EQ(L"c11", g.grid->GetCells(1, 1));
  EXPECT_FALSE(g.EditorOpen());
  // Leaving a cell with an open editor writes its text, as the next test shows. Moving away after
  // Esc therefore proves that "changed" was discarded and is not still waiting to be written.
  Key(VK_DOWN);
  EXPECT_EQ(L"c11", g.grid->GetCells(1, 1)) << "nothing written when leaving";
}

TEST(GridTyping, ArrowLeavingTheEditorWritesTheValue) {
  EditGrid g;
  Type(L"v");
  Key(VK_DOWN);
  EXPECT_EQ(L"v", g.grid->GetCells(1, 1));
  EXPECT_EQ(TPoint(1, 2), g.Cur());
}

// Going left to right from (1, 1), Enter passes the read-only (2, 1) and lands on (3, 1). From (3,
// 5), the last column of the last row, it starts again at (1, 1).
TEST(GridTyping, EnterWalksOverReadOnlyCellsAndWraps) {
  EditGrid g;
  auto& nav = *g.grid->GetNavigation();
  nav.AdvanceOnEnter = true;
  nav.AdvanceDirection = adLeftRight;
  g.grid->SetReadOnly(2, 1, true);
  Type(L"a");
  Key(VK_RETURN);
  EXPECT_EQ(TPoint(3, 1), g.Cur()) << "the read-only cell is skipped";
  g.grid->FocusCell(3, 5);
  Pump();
  Type(L"z");
  Key(VK_RETURN);
  EXPECT_EQ(L"z", g.grid->GetCells(3, 5));
  EXPECT_EQ(TPoint(1, 1), g.Cur()) << "the last cell loops to the first";
}

TEST(GridTyping, AdvancingEndsWhenNoCellIsEditable) {
  EditGrid g;
  auto& nav = *g.grid->GetNavigation();
  nav.AdvanceOnEnter = true;
  // Row comes before column in this event. Only (1, 1) may be edited, so the search for the next
  // cell must come back to its start and stop there instead of circling on.
  g.grid->OnCanEditCell = [](TObject*, Integer r, Integer c, bool& can) { can = c == 1 && r == 1; };
  Type(L"q");
  Key(VK_RETURN);
  EXPECT_EQ(L"q", g.grid->GetCells(1, 1));
  EXPECT_EQ(TPoint(1, 1), g.Cur()) << "a full circle finds nothing and stays";
}

// ---- Tab --------------------------------------------------------------------------------

namespace {
// Adds goTabs to the options the fixture already set, so that Tab walks the cells and the other
// options stay as they were.
struct TabGrid : EditGrid {
  explicit TabGrid(bool tabs = true) {
    if (tabs) grid->SetOptions(grid->GetOptions() + TGridOptions{goTabs});
  }
};
}  // namespace

TEST(GridTab, WalksTheRowThenWrapsToTheNextAndBack) {
  TabGrid g;
  const struct {
    std::vector<int> held;
    TPoint start, expected;
  } cases[] = {
      {{}, {1, 1}, {2, 1}},
      {{}, {3, 2}, {1, 3}},
      {{}, {3, 5}, {1, 1}},  // the last cell goes to the first row
      {{VK_SHIFT}, {2, 3}, {1, 3}},
      {{VK_SHIFT}, {1, 3}, {3, 2}},
      {{VK_SHIFT}, {1, 1}, {3, 5}},  // the first cell goes to the last
  };
  // One grid serves all the cases. Each sets its own start cell, so none depends on where the
  // previous one ended.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.X << "," << c.start.Y << " shift " << !c.held.empty());
    g.grid->FocusCell(c.start.X, c.start.Y);
    Pump();
    // Lives until the end of the iteration, so a held Shift covers this case's Tab and is gone
    // before the next case focuses its start cell.
    ControlsTest::KeyStateScope held(c.held);
    Key(VK_TAB);
    EXPECT_EQ(c.expected, g.Cur());
  }
}

// A block that covers the last cells of the last two rows is the grid's
// last cell: Tab there, while typing, wraps to the first cell and opens its
// editor, as from an unmerged last cell.
TEST(GridTab, ABlockEndingTheGridWrapsToTheFirstCell) {
  TabGrid g;
  // The block starts at column 2, row 4 and is two cells wide and high, so it covers (2, 4) to (3,
  // 5). Its text is kept in the first cell, (2, 4), which is where "t9" is looked for below.
  g.grid->MergeCells(2, 4, 2, 2);
  g.grid->FocusCell(2, 4);
  Pump();
  Type(L"t9");
  Key(VK_TAB);
  EXPECT_EQ(L"t9", g.grid->GetCells(2, 4));
  EXPECT_EQ(TPoint(1, 1), g.Cur());
  EXPECT_TRUE(g.EditorOpen());
}

// The first Tab passes (2, 1) because it is read-only. The second runs in row 2, where no cell is
// read-only, so there only the zero width of column 2 can explain the step from (1, 2) to (3, 2).
TEST(GridTab, SkipsReadOnlyAndZeroWidthCells) {
  TabGrid g;
  g.grid->SetReadOnly(2, 1, true);
  Key(VK_TAB);
  EXPECT_EQ(TPoint(3, 1), g.Cur());
  g.grid->SetColWidths(2, 0);
  g.grid->FocusCell(1, 2);
  Pump();
  Key(VK_TAB);
  EXPECT_EQ(TPoint(3, 2), g.Cur());
}

// When Tab leaves an open editor, editing carries on: the text is written, the next cell becomes
// current and its editor opens on that cell's own text, "c21", not on what was typed before.
TEST(GridTab, TypedValueIsWrittenAndTheNextCellOpens) {
  TabGrid g;
  Type(L"t1");
  Key(VK_TAB);
  EXPECT_EQ(L"t1", g.grid->GetCells(1, 1));
  EXPECT_EQ(TPoint(2, 1), g.Cur());
  EXPECT_TRUE(g.EditorOpen());
  EXPECT_EQ(L"c21", g.EditorText());
}

// The grid begins with 6 rows, numbered 0 to 5. When OnCanAddRow agrees, Tab on (3, 5) appends row
// 6, OnAutoAddRow is told that index and the first column of the new row becomes current. When it
// refuses, the count stays at 6 and OnAutoAddRow is not called.
TEST(GridTab, TheLastCellAppendsARowWhenAllowed) {
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    TabGrid g;
    g.grid->GetNavigation()->AdvanceInsert = true;
    std::vector<Integer> added;
    g.grid->OnCanAddRow = [&](TObject*, bool& can) { can = allow; };
    g.grid->OnAutoAddRow = [&](TObject*, Integer r) { added.push_back(r); };
    g.grid->FocusCell(3, 5);
    Pump();
    Key(VK_TAB);
    if (allow) {
      EXPECT_EQ(7, g.grid->GetRowCount());
      EXPECT_EQ(std::vector<Integer>{6}, added);
      EXPECT_EQ(TPoint(1, 6), g.Cur());
    } else {
      EXPECT_EQ(6, g.grid->GetRowCount());
      EXPECT_TRUE(added.empty());
    }
  }
}

TEST(GridTab, AHandlerChangingTheKeyStopsTheMove) {
  TabGrid g;
  // The key is passed by reference, and setting it to 0 consumes it. Without the handler this Tab
  // would go to (2, 1).
  g.grid->OnKeyDown = [](TObject*, Word& k, TShiftState) {
    if (k == VK_TAB) k = 0;
  };
  Key(VK_TAB);
  EXPECT_EQ(TPoint(1, 1), g.Cur());
}

TEST(GridTab, StopsAfterOnePassWhenNothingIsEditable) {
  TabGrid g;
  // With no editable cell anywhere, a search that did not limit itself to one pass would hang
  // inside Key. Where the cell ends up is left open, apart from being in column 1 or beyond.
  g.grid->OnCanEditCell = [](TObject*, Integer, Integer, bool& can) { can = false; };
  Key(VK_TAB);  // must return
  EXPECT_GE(g.Cur().X, 1);
}

// ---- choosing the editor and the grid combo ----------------------------------------------

namespace {
// A grid whose column 2 is picked from "0" and "1" in the grid combo.
struct ComboGrid : EditGrid {
  explicit ComboGrid(TEditorType kind = edComboList) {
    grid->OnGetEditorType = [kind](TObject* s, Integer c, Integer, TEditorType& e) {
      if (c != 2) return;
      e = kind;
      auto* g = static_cast<TZorOdudazEviv*>(s);
      // The handler refills the list when it is asked for the kind, so it clears first. Otherwise
      // repeated questions would pile up copies of the two items.
      g->ClearComboString();
      g->AddComboString(L"0");
      g->AddComboString(L"1");
    };
    // The cell must hold one of the items, so that the list has a current entry to open on and
    // Down has a next one to pick.
    grid->SetCells(2, 1, L"0");
    grid->FocusCell(2, 1);
    Pump();
  }
  // Checks the pointer before asking for visibility, so it can be called when no combo exists.
  // EditMode is required too, because a visible control alone does not mean that editing is under
  // way.
  bool ComboOpen() const { return grid->EditMode && grid->EditCombo && grid->EditCombo->GetVisible(); }
};
}  // namespace

TEST(GridCombo, F2OpensThePickListOnTheCellValue) {
  ComboGrid g;
  Key(VK_F2);
  ASSERT_TRUE(g.ComboOpen());
  EXPECT_EQ(g.grid->EditCombo->GetHandle(), GetFocus());
  EXPECT_EQ(L"0", g.grid->EditCombo->GetTextValue());
  EXPECT_EQ(2, g.grid->EditCombo->GetItems()->GetCount());
}

TEST(GridCombo, DownPicksTheNextValueAndEnterWritesIt) {
  ComboGrid g;
  std::vector<UnicodeString> validated;
  // Records the values offered for validation. The single "1" expected below means that picking
  // with Down does not validate by itself; the Enter that commits does, once.
  g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& v, bool&) { validated.push_back(v); };
  Key(VK_F2);
  ASSERT_TRUE(g.ComboOpen());
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(L"1", g.grid->GetCells(2, 1));
  EXPECT_FALSE(g.ComboOpen());
  EXPECT_EQ(std::vector<UnicodeString>{L"1"}, validated);
}

TEST(GridCombo, EscPutsBackTheValueEditingBeganWith) {
  ComboGrid g;
  Key(VK_F2);
  ASSERT_TRUE(g.ComboOpen());
  // Moves the list on to "1" first; without this step a restored "0" could not be told from one
  // that was never changed.
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_EQ(L"0", g.grid->GetCells(2, 1));
  EXPECT_FALSE(g.ComboOpen());
}

TEST(GridCombo, TypingOpensTheEditableComboWithTheCharacter) {
  // The editable kind takes the typed character as its text, so the combo opens on "1" although
  // the cell holds "0".
  ComboGrid g(edComboEdit);
  Type(L"1");
  ASSERT_TRUE(g.ComboOpen());
  EXPECT_EQ(L"1", g.grid->EditCombo->GetTextValue());
  Key(VK_RETURN);
  EXPECT_EQ(L"1", g.grid->GetCells(2, 1));
}

// The handler returns early for columns other than 2 and leaves the kind as the grid passed it in,
// so column 1 gets the plain text editor.
TEST(GridCombo, OtherColumnsKeepTheTextEditor) {
  ComboGrid g;
  g.grid->FocusCell(1, 1);
  Pump();
  Type(L"x");
  EXPECT_TRUE(g.EditorOpen());
  EXPECT_FALSE(g.ComboOpen());
}

// ---- combo lists, notifiers, the checker's grid --------------------------------------------

TEST(GridComboList, SelectionByTextAndByIndexFromTheEditorPropertyHook) {
  ComboGrid g;
  g.grid->ClearComboString();
  g.grid->AddComboString(L"0");
  g.grid->AddComboString(L"1");
  // Remembers item 0, so that the failed search for "7" has an index to leave alone. The search
  // reports failure through its return value.
  g.grid->SetComboSelection(0);
  EXPECT_FALSE(g.grid->SetComboSelectionString(L"7"));
  EXPECT_EQ(0, g.grid->FComboIdx) << "a text not in the list keeps the remembered index";

  // Chosen from the hook, item 1 is offered although the cell holds item 0.
  g.grid->SetComboSelection(-1);
  // The remembered index was reset to -1 just before, so item 1 can only come from this hook. Its
  // choice wins over the cell's value "0", which would point at item 0.
  g.grid->OnGetEditorProp = [](TObject* s, Integer, Integer, TEditLink*) {
    static_cast<TZorOdudazEviv*>(s)->SetComboSelection(1);
  };
  Key(VK_F2);
  ASSERT_TRUE(g.ComboOpen());
  EXPECT_EQ(1, g.grid->EditCombo->GetItemIndex());
  Key(VK_ESCAPE);
}

TEST(GridComboList, NotifiersAreToldOnceOfEachChangedCell) {
  class TCounting : public TGridChangeNotifier {
   public:
    using TGridChangeNotifier::TGridChangeNotifier;
    // The rectangle is in cell coordinates with both ends included, so one changed cell at (1, 1)
    // arrives as (1, 1, 1, 1).
    void CellsChanged(TRect& R) override { seen.push_back(R); }
    std::vector<TRect> seen;
  };
  EditGrid g;
  std::unique_ptr<TCounting> n(new TCounting(nullptr));
  g.grid->RegisterNotifier(n.get());
  // Registering the same notifier again must have no effect; a second entry would report the one
  // edit twice.
  g.grid->RegisterNotifier(n.get());
  Type(L"v");
  Key(VK_RETURN);
  ASSERT_EQ(1u, n->seen.size()) << "registered once";
  EXPECT_EQ(TRect(1, 1, 1, 1), n->seen[0]);
  // After this the notifier must hear nothing more, so the edit of (1, 2) that follows leaves the
  // count at 1. It is also taken off before it is destroyed, which happens ahead of the grid
  // because it was declared later.
  g.grid->UnRegisterNotifier(n.get());
  Key(VK_DOWN);
  Type(L"w");
  Key(VK_RETURN);
  EXPECT_EQ(1u, n->seen.size());
}

TEST(GridComboList, FreeingTheGridClearsTheCheckersReference) {
  // Declared outside the block so that it outlives the grid. The grid has to clear the reference
  // when it is destroyed, or the checker would be left with a dangling pointer.
  TZorOdudazEvivCheck checker(nullptr);
  {
    EditGrid g;
    g.grid->SetCellChecker(&checker);
    EXPECT_EQ(g.grid, checker.GetGrid());
  }
  EXPECT_EQ(nullptr, checker.GetGrid());
}

// ---- cell selection and the editing switch ---------------------------------------------------

TEST(GridSelectCell, AReadOnlyCellSwitchesEditingOffUntilTheNextEditableOne) {
  EditGrid g;
  g.grid->SetReadOnly(1, 2, true);
  std::vector<std::pair<Integer, Integer>> rows;
  g.grid->OnRowChanged = [&](TObject*, Integer from, Integer to) { rows.push_back({from, to}); };
  Key(VK_DOWN);
  EXPECT_FALSE(g.grid->GetOptions().Contains(goEditing));
  EXPECT_TRUE(g.grid->FEditDisable);
  Type(L"x");
  EXPECT_FALSE(g.EditorOpen());
  Key(VK_DOWN);
  EXPECT_TRUE(g.grid->GetOptions().Contains(goEditing));
  Key(VK_RIGHT);
  ASSERT_EQ(2u, rows.size()) << "once per row change, not for the column";
  EXPECT_EQ(2, rows[0].second);
  EXPECT_EQ((std::pair<Integer, Integer>{2, 3}), rows[1]) << "the old row is the last report's";
}

// However a read-only cell became current, it takes no typed text: no editor
// opens on a character, F2 or Enter, and a following Enter writes nothing.
TEST(GridSelectCell, AReadOnlyCellTakesNoTextHoweverItBecameCurrent) {
  // Each way is combined with each press on a new grid, 7 times 3 or 21 runs, so that nothing left
  // by one run can hide a failure in another.
  struct Way {
    const char* name;
    std::function<void(EditGrid&)> reach;  // ends with (2, 3) current
  } ways[] = {
      {"arrow keys",
       [](EditGrid& g) {
         g.grid->SetReadOnly(2, 3, true);
         Key(VK_RIGHT);
         Key(VK_DOWN);
         Key(VK_DOWN);
       }},
      {"a click",
       [](EditGrid& g) {
         g.grid->SetReadOnly(2, 3, true);
         // Aims at the middle of the cell. The message takes x in the low word and y in the high
         // word, relative to the grid's window.
         const TRect r = g.grid->CellRect(2, 3);
         const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
         PostMessageW(g.h, WM_LBUTTONDOWN, MK_LBUTTON, at);
         PostMessageW(g.h, WM_LBUTTONUP, 0, at);
         Pump();
       }},
      {"FocusCell",
       [](EditGrid& g) {
         g.grid->SetReadOnly(2, 3, true);
         g.grid->FocusCell(2, 3);
       }},
      {"Row and Col set by the program",
       [](EditGrid& g) {
         g.grid->SetReadOnly(2, 3, true);
         // Each setter changes one coordinate, so the current cell passes through (1, 3) on its
         // way to (2, 3).
         g.grid->SetRow(3);
         g.grid->SetCol(2);
       }},
      {"FocusCell with the editor always shown",
       [](EditGrid& g) {
         g.grid->SetReadOnly(2, 3, true);
         g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goAlwaysShowEditor});
         g.grid->SetFocus();
         Pump();
         g.grid->FocusCell(2, 3);
       }},
      {"made read-only while current",
       [](EditGrid& g) {
         // Here the cell is current before it becomes read-only, so a check made only on entering
         // a cell would miss it.
         g.grid->FocusCell(2, 3);
         g.grid->SetReadOnly(2, 3, true);
       }},
      {"refused by OnCanEditCell while current",
       [](EditGrid& g) {
         g.grid->FocusCell(2, 3);
         // Row comes first in this event: only column 2, row 3 is refused, which leaves (2, 4)
         // editable for the end of the run.
         g.grid->OnCanEditCell = [](TObject*, Integer r, Integer c, bool& can) { can = !(c == 2 && r == 3); };
       }},
  };
  struct Press {
    const char* name;
    std::function<void()> act;
  } presses[] = {
      {"a character", [] { Type(L"x"); }},
      {"F2", [] { Key(VK_F2); }},
      {"Enter", [] { Key(VK_RETURN); }},
  };
  for (const Way& w : ways)
    for (const Press& p : presses) {
      SCOPED_TRACE(std::string(w.name) + ", " + p.name);
      EditGrid g;
      w.reach(g);
      // The ways end in different states, so the grid is given the focus and waiting messages are
      // run before the key under test.
      g.grid->SetFocus();
      Pump();
      ASSERT_EQ(TPoint(2, 3), g.Cur());
      p.act();
      EXPECT_FALSE(g.EditorOpen());
      // Tries again after the first press: an edit mode left behind without a visible editor would
      // let this text through on Enter.
      Type(L"yz");
      Key(VK_RETURN);
      EXPECT_FALSE(g.EditorOpen());
      EXPECT_EQ(L"c23", g.grid->GetCells(2, 3));
      // The next editable cell is edited again.
      Key(VK_DOWN);
      Type(L"v");
      Key(VK_RETURN);
      EXPECT_EQ(L"v", g.grid->GetCells(2, 4));
    }
}

// A validator that clears the flag holds the user in the cell: the row stays 1, OnRowChanged is
// not raised, and the combo remains open with "bad" in it so that the entry can be corrected.
TEST(GridSelectCell, ARefusedValueInAnEditorControlRefusesTheMove) {
  ComboGrid g(edComboEdit);
  g.grid->OnCellValidate = [](TObject*, Integer, Integer, UnicodeString& v, bool& ok) { ok = v != L"bad"; };
  int rowReports = 0;
  g.grid->OnRowChanged = [&](TObject*, Integer, Integer) { ++rowReports; };
  Key(VK_DOWN);
  Key(VK_UP);
  ASSERT_EQ(TPoint(2, 1), g.Cur());
  // Drops the reports of the trip down and back, so that the count below covers only the refused
  // move.
  rowReports = 0;
  Type(L"bad");
  ASSERT_TRUE(g.ComboOpen());
  g.grid->SetRow(3);  // leaving the cell by any way validates first
  Pump();
  EXPECT_EQ(1, g.Cur().Y);
  EXPECT_EQ(0, rowReports) << "a refused move is not reported";
  EXPECT_TRUE(g.ComboOpen());
  EXPECT_EQ(L"bad", g.grid->EditCombo->GetTextValue());
}

// ---- the check-box and button editors -------------------------------------------------------

namespace {
// Gives column 2 the wanted editor kind and leaves the other columns at the default. It starts on
// (2, 2), which holds "c22", and not on (1, 1) like the plain fixture.
struct KindGrid : EditGrid {
  explicit KindGrid(TEditorType kind) {
    grid->OnGetEditorType = [kind](TObject*, Integer c, Integer, TEditorType& e) {
      if (c == 2) e = kind;
    };
    grid->FocusCell(2, 2);
    Pump();
  }
};
}  // namespace

TEST(GridEditorKeys, CheckBoxEditorSpaceTogglesEscLeavesWithoutMoving) {
  KindGrid g(edCheckBox);
  Key(VK_F2);
  ASSERT_TRUE(g.grid->EditMode);
  ASSERT_NE(nullptr, g.grid->EditCheck);
  EXPECT_EQ(g.grid->EditCheck->GetHandle(), GetFocus());
  Key(VK_SPACE);
  EXPECT_TRUE(g.grid->EditCheck->GetChecked());
  Key(VK_HOME);
  EXPECT_TRUE(g.grid->EditMode) << "Home is the box's own";
  // Switched on just before Esc, so that leaving the box by the same route as Enter would show up
  // as a move away from (2, 2).
  g.grid->GetNavigation()->AdvanceOnEnter = true;
  Key(VK_ESCAPE);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.grid->GetHandle(), GetFocus());
  EXPECT_EQ(TPoint(2, 2), g.Cur()) << "Esc does not advance";
}

// A data check box is edited by its click, never by an editor: a cell of
// that kind without a box opens nothing and leaves no edit mode behind, so
// F2, typing and Enter on the next such cell do nothing either, and the next
// plain cell is edited as usual.
TEST(GridEditorKeys, ADataCheckBoxKindWithoutABoxOpensNoEditor) {
  KindGrid g(edDataCheckBox);
  Key(VK_F2);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.grid->GetHandle(), GetFocus());
  Key(VK_DOWN);
  ASSERT_EQ(TPoint(2, 3), g.Cur());
  // The unary plus turns each lambda into a plain function pointer. Three lambdas have three
  // different types, and the braced list needs a single one.
  for (auto press : {+[] { Key(VK_F2); }, +[] { Type(L"x"); }, +[] { Key(VK_RETURN); }}) {
    press();
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_FALSE(g.EditorOpen());
  }
  EXPECT_EQ(L"c23", g.grid->GetCells(2, 3));
  EXPECT_EQ(TPoint(2, 3), g.Cur());
  Key(VK_RIGHT);
  Type(L"v");
  Key(VK_RETURN);
  EXPECT_EQ(L"v", g.grid->GetCells(3, 3));
}

// Down is not used by the button itself: it ends editing, hides the button and moves one row, from
// (2, 2) to (2, 3).
TEST(GridEditorKeys, ButtonEditorDownMovesTheGridLikeItsOwnKey) {
  KindGrid g(edButton);
  Key(VK_F2);
  ASSERT_TRUE(g.grid->EditMode);
  ASSERT_NE(nullptr, g.grid->GridButton);
  EXPECT_EQ(g.grid->GridButton->GetHandle(), GetFocus());
  Key(VK_DOWN);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_FALSE(g.grid->GridButton->GetVisible());
  EXPECT_EQ(TPoint(2, 3), g.Cur());
}

// Space on the button editor writes what the ellipsis handler makes of the
// caption, unless the cell was made read-only while the button was open.
TEST(GridEditorKeys, ButtonEditorWritesNothingIntoACellMadeReadOnly) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    KindGrid g(edButton);
    g.grid->OnEllipsClick = [](TObject*, Integer, Integer, UnicodeString& s) { s = L"picked"; };
    Key(VK_F2);
    ASSERT_TRUE(g.grid->EditMode);
    // Has to come after F2, since a cell that is already read-only opens no editor. The check is
    // thus made when the value is written and not only when the button opens.
    if (readOnly) g.grid->SetReadOnly(2, 2, true);
    Key(VK_SPACE);
    EXPECT_EQ(readOnly ? L"c22" : L"picked", g.grid->GetCells(2, 2));
  }
}

TEST(GridCombo, PickListKeysMoveOrPickByTheirRules) {
  const struct {
    Word key;
    bool upDown;  // ComboGetUpDown
    bool open;
    const wchar_t* cell;
    TPoint at;
  } cases[] = {
      {VK_RIGHT, true, false, L"0", {3, 1}},  // written back unvalidated, one cell on
      {VK_LEFT, true, false, L"0", {1, 1}},
      {VK_DOWN, true, true, L"1", {2, 1}},   // picks the next item, editing goes on
      {VK_DOWN, false, false, L"0", {2, 2}},  // leaves downwards instead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " updown " << c.upDown);
    ComboGrid g;
    g.grid->GetNavigation()->ComboGetUpDown = c.upDown;
    int validated = 0;
    g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString&, bool&) { ++validated; };
    Key(VK_F2);
    ASSERT_TRUE(g.ComboOpen());
    Key(c.key);
    EXPECT_EQ(c.open, g.ComboOpen());
    EXPECT_EQ(c.at, g.Cur());
    // Only the row that stays in the list still needs Enter to write "1", and that commit is its
    // one validation. The other rows have already left the cell with "0" and count none.
    if (c.open) Key(VK_RETURN);
    EXPECT_EQ(c.cell, g.grid->GetCells(2, 1));
    EXPECT_EQ(c.open ? 1 : 0, validated);
  }
}

TEST(GridCombo, TheEditableComboCompletesFromItsItems) {
  for (bool caseSensitive : {false, true}) {
    SCOPED_TRACE(caseSensitive);
    EditGrid g;
    g.grid->OnGetEditorType = [](TObject* s, Integer c, Integer, TEditorType& e) {
      if (c != 2) return;
      e = edComboEdit;
      auto* grid = static_cast<TZorOdudazEviv*>(s);
      grid->ClearComboString();
      grid->AddComboString(L"Alpha");
      grid->AddComboString(L"Beta");
    };
    g.grid->Lookup = true;
    g.grid->LookupCaseSensitive = caseSensitive;
    g.grid->FocusCell(2, 1);
    Pump();
    // The key arrives as a lower-case "b". Ignoring case it matches "Beta", which is filled in
    // with the caret after the typed letter and the remaining 3 letters selected, so the next
    // character replaces them. With case respected "b" matches nothing and stands alone.
    Key('B');
    ASSERT_TRUE(g.grid->EditMode);
    TGridCombo* combo = g.grid->EditCombo;
    if (caseSensitive) {
      EXPECT_EQ(L"b", combo->GetTextValue());
    } else {
      EXPECT_EQ(L"Beta", combo->GetTextValue());
      EXPECT_EQ(1, combo->GetSelStart());
      EXPECT_EQ(3, combo->GetSelLength());
    }
  }
}

TEST(GridCombo, ACorrectedValueIsWhatReachesTheCell) {
  ComboGrid g(edComboEdit);
  // The value is passed by reference, and the replacement is what gets stored: "x" is typed, "1"
  // is written.
  g.grid->OnCellValidate = [](TObject*, Integer, Integer, UnicodeString& v, bool&) { v = L"1"; };
  Type(L"x");
  Key(VK_RETURN);
  EXPECT_EQ(L"1", g.grid->GetCells(2, 1));
}

// ---- wide text -------------------------------------------------------------------------------

// A cell holding wide text is edited as its text: the editor shows it,
// leaves it alone when untouched, and writes what is typed back as wide
// text that undo takes back.
TEST(GridTextEditor, AWideCellIsEditedAsItsText) {
  for (const wchar_t* before : {L"ab", L"\u4e2d\u6587\u5b57"}) {
    SCOPED_TRACE(WideToUtf8(before));
    EditGrid g;
    TZevIrorUndoRedo undo(nullptr);
    g.grid->SetUndoRedo(&undo);
    g.grid->SetWideCells(1, 1, before);
    const UnicodeString stored = g.grid->GetCells(1, 1);
    // Taken after the cell is filled, so a step recorded by the set-up does not count. The stored
    // string is compared in its encoded form, which would also reveal a rewrite that reads the
    // same.
    const Integer steps = undo.GetItemCount();
    auto unchanged = [&](const char* how) {
      SCOPED_TRACE(how);
      EXPECT_FALSE(g.EditorOpen());
      EXPECT_EQ(stored, g.grid->GetCells(1, 1));
      EXPECT_EQ(steps, undo.GetItemCount());
    };

    Key(VK_F2);
    ASSERT_TRUE(g.EditorOpen());
    EXPECT_EQ(before, g.EditorText());
    Key(VK_RETURN);
    unchanged("F2 Enter");

    Key(VK_F2);
    Type(L"x\u00e9");
    Key(VK_ESCAPE);
    unchanged("Esc");

    Key(VK_F2);  // the caret after the text
    Type(L"x\u00e9\u6587");
    Key(VK_RETURN);
    EXPECT_TRUE(g.grid->IsWideCell(1, 1));
    EXPECT_EQ(WideString(before) + L"x\u00e9\u6587", g.grid->GetWideCells(1, 1));
    // The whole edit is one undo step, however many characters were typed.
    EXPECT_EQ(steps + 1, undo.GetItemCount());
    undo.Undo();
    EXPECT_EQ(stored, g.grid->GetCells(1, 1));
    // Detaches the undo object before it is destroyed; it was declared after the grid and so goes
    // first.
    g.grid->SetUndoRedo(nullptr);
  }
}

namespace {
// What the focused editor window shows.
UnicodeString FocusedText() {
  wchar_t buf[256] = {};
  GetWindowTextW(GetFocus(), buf, 256);
  return TrimRight(UnicodeString(buf));
}
}  // namespace

// Every editor that opens on a wide cell shows the text the cell encodes
// (markup and entities as the text, a surrogate pair whole); an untouched
// Enter and an Esc leave the stored form as it was; a typed value goes back
// in the wide form (the rich text editor's as its rich text), one step that
// undo takes back.
TEST(GridEditorKinds, AWideCellIsEditedAsItsTextInEachEditor) {
  const TEditorType kinds[] = {edNormal, edComboEdit, edEditBtn, edMaskEditBtn, edMemoDropDown, edCustom, edRichEdit};
  // A hex escape takes in all the hex digits that follow it, so the letter after the surrogate
  // pair must not be one of a to f; "z" ends the escape.
  const wchar_t* const texts[] = {L"ab", L"\u4e2d\u6587\u5b57", L"<b>x</b> &amp; y", L"\xD83D\xDE00z"};
  for (TEditorType kind : kinds) {
    for (const wchar_t* text : texts) {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " " << WideToUtf8(text));
      KindGrid g(kind);
      TLinkedEdit link(nullptr);
      // The custom kind takes its editor from a link object, so it needs one before F2. The link
      // is declared after the grid and destroyed first, hence the detaching at the end of the run.
      if (kind == edCustom) g.grid->SetEditLink(&link);
      TZevIrorUndoRedo undo(nullptr);
      g.grid->SetUndoRedo(&undo);
      g.grid->SetWideCells(2, 2, text);
      const UnicodeString stored = g.grid->GetCells(2, 2);
      const Integer steps = undo.GetItemCount();
      auto unchanged = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(g.grid->EditMode);
        EXPECT_EQ(stored, g.grid->GetCells(2, 2));
        EXPECT_EQ(steps, undo.GetItemCount());
      };

      g.grid->FocusCell(2, 2);
      Pump();
      Key(VK_F2);
      ASSERT_TRUE(g.grid->EditMode);
      EXPECT_EQ(text, FocusedText());
      Key(VK_RETURN);
      unchanged("F2 Enter");

      g.grid->FocusCell(2, 2);
      Pump();
      Key(VK_F2);
      Type(L"x");
      Key(VK_ESCAPE);
      unchanged("Esc");

      g.grid->FocusCell(2, 2);
      Pump();
      Key(VK_F2);
      Type(L"x\u6587");
      // Read from the editor instead of being worked out, so the test does not depend on where
      // each kind puts the caret or what it selects. The comparison after it makes sure that
      // typing changed something.
      const UnicodeString typed = FocusedText();
      EXPECT_NE(text, typed);
      Key(VK_RETURN);
      EXPECT_FALSE(g.grid->EditMode);
      if (kind == edRichEdit) {
        // The rich text editor stores its own format, so the cell is loaded back into the control
        // and the plain text is compared.
        g.grid->CellToRich(2, 2, g.grid->GetRichEdit());
        EXPECT_EQ(typed, Trim(g.grid->GetRichEdit()->GetText()));
      } else {
        EXPECT_TRUE(g.grid->IsWideCell(2, 2));
        EXPECT_EQ(typed, g.grid->GetWideCells(2, 2));
      }
      EXPECT_EQ(steps + 1, undo.GetItemCount());
      undo.Undo();
      EXPECT_EQ(stored, g.grid->GetCells(2, 2));
      g.grid->SetUndoRedo(nullptr);
      g.grid->SetEditLink(nullptr);
    }
  }
}

// ---- the text editor's character filters ---------------------------------------------------

TEST(GridTextEditor, CharactersAreFilteredByTheEditorKind) {
  // Fixes the comma as decimal separator and the full stop as thousand separator, on which the
  // float rows depend: "1,2,3" keeps its first comma and gives "1,23".
  PinnedFormatSettings pin(GermanSettings());
  const struct {
    TEditorType kind;
    const wchar_t* cell;
    bool caretHome;  // the caret at the start instead of all selected
    const wchar_t* typed;
    const wchar_t* expected;
  } cases[] = {
      {edNumeric, L"12", true, L"-", L"-12"},
      {edNumeric, L"12", true, L"--", L"-12"},
      {edNumeric, L"", false, L"1-2a", L"12"},
      {edPositiveNumeric, L"", false, L"-5", L"5"},
      {edFloat, L"", false, L"1,2,3", L"1,23"},
      {edFloat, L"", false, L"1.5", L"15"},  // the thousand separator is dropped
      {edUpperCase, L"", false, L"abc", L"ABC"},
      {edLowerCase, L"", false, L"ABC", L"abc"},
      {edMixedCase, L"", false, L"john smith", L"John Smith"},
      {edNormal, L"", false, L"\u20AC5", L"\u20AC5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << WideToUtf8(c.typed));
    EditGrid g;
    const TEditorType kind = c.kind;
    g.grid->OnGetEditorType = [kind](TObject*, Integer, Integer, TEditorType& e) { e = kind; };
    g.grid->SetCells(1, 1, c.cell);
    Key(VK_F2);
    ASSERT_TRUE(g.EditorOpen());
    // Home keeps "12" and puts the caret before it, the one place where a minus is accepted: "--"
    // gives "-12", as the second is dropped. The other rows empty the editor first, so "1-2a"
    // loses its minus for not being in front.
    if (c.caretHome) {
      Key(VK_HOME);
    } else {
      Key(VK_DELETE);  // the selected text goes
    }
    Type(c.typed);
    EXPECT_EQ(c.expected, g.EditorText());
  }
}

TEST(GridTextEditor, LengthLimitAndValidCharacters) {
  {
    EditGrid g;
    g.grid->MaxEditLength = 3;
    // The character that opens the editor counts towards the limit, so "d" is the fourth and is
    // dropped.
    Type(L"abcd");
    EXPECT_EQ(L"abc", g.EditorText());
  }
  {
    EditGrid g;
    g.grid->OnGetEditorType = [](TObject*, Integer, Integer, TEditorType& e) { e = edValidChars; };
    g.grid->ValidChars = L"abc";
    // The "x" is left out on its own and does not end the input: the "c" after it still arrives.
    Type(L"abxc");
    EXPECT_EQ(L"abc", g.EditorText());
  }
}

TEST(GridTextEditor, TheKeypadDecimalKeyTypesTheLocaleSeparator) {
  PinnedFormatSettings pin(GermanSettings());
  for (bool excel : {false, true}) {
    SCOPED_TRACE(excel);
    EditGrid g;
    g.grid->ExcelStyleDecimalSeparator = excel;
    // The low word is the repeat count, 1. Bit 22 belongs to the scan code field and marks the
    // keypad here; the last message below leaves it clear. WM_CHAR is posted directly so that this
    // field can be set.
    const LPARAM keypad = 1 | (LPARAM(1) << 22);
    PostMessageW(g.h, WM_CHAR, L'.', keypad);  // opens the editor
    Pump();
    ASSERT_TRUE(g.EditorOpen());
    PostMessageW(GetFocus(), WM_CHAR, L'.', keypad);
    PostMessageW(GetFocus(), WM_CHAR, L'.', 1);  // the main keyboard's full stop
    Pump();
    // With the option on, both keypad stops become commas, including the one that opened the
    // editor, while the main keyboard's stays a full stop. With it off, all three remain full
    // stops.
    EXPECT_EQ(excel ? L",,." : L"...", g.EditorText());
  }
}

TEST(GridTyping, ACellWithFormControlsTakesNoTyping) {
  EditGrid g;
  g.grid->SetCells(1, 1, L"Pick <control type=\"check\" id=\"c1\" value=\"TRUE\">");
  Type(L"x");
  EXPECT_FALSE(g.EditorOpen());
  // The markup must still be in the cell, which shows that the character did not overwrite the
  // form control.
  EXPECT_NE(UnicodeString::npos, g.grid->GetCells(1, 1).find(L"<control"));
}
