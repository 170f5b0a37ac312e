// The life of one edit as a user drives it, in every editor kind: what the
// key that starts it leaves behind, what an untouched editor commits, what
// validation is handed, what the cell holds and what undo and redo give
// back. Keys posted through the message loop; Ctrl+Z and Ctrl+Y bound to
// the undo component as a program binds them.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/PinnedSettings.h"
#include "dropdowns/GridDropDowns.h"
#include "editors/GridEditorsEx.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/UndoRedo.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {

// A key pressed while modifiers are held, posted to the window with the
// focus.
void KeyHeld(std::vector<int> held, Word vk) { GridTest::PostKeyHeldTo(GetFocus(), std::move(held), vk); }

// Three records under a header row, one column per editor kind, an undo
// component on Ctrl+Z and Ctrl+Y, and a validation that records what it is
// handed and accepts it.
struct KindGrid : GridTest::ShownGrid {
  PinnedFormatSettings pin{GermanSettings()};
  std::vector<TEditorType> kinds;
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  std::vector<UnicodeString> seen;
  explicit KindGrid(std::vector<TEditorType> k) : GridTest::ShownGrid(Integer(k.size()), 4), kinds(std::move(k)) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(110);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->SetUndoRedo(undo.get());
    grid->OnGetEditorType = [this](TObject*, Integer c, Integer, TEditorType& e) {
      if (c >= 0 && c < Integer(kinds.size())) e = kinds[size_t(c)];
    };
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool&) { seen.push_back(v); };
    grid->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
      if (!shift.Contains(ssCtrl) || grid->EditMode) return;
      if (key == 'Z') undo->Undo();
      if (key == 'Y') undo->Redo();
    };
    auto labs = [](auto* dd) {
      dd->GetColumns()->Add()->SetHeader(L"Lab");
      for (const wchar_t* lab : {L"L-101", L"L-102", L"L-201"}) dd->GetItems()->Add()->GetText()->Add(lab);
    };
    for (TEditorType k : kinds) {
      if (k == edGridDropDown) labs(grid->EditGridPicker());
      if (k == edZevIrorDropDown) labs(grid->EditZevIrorPicker());
    }
    grid->SetFocus();
    Pump();
  }
  ~KindGrid() {
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  void Focus(Integer c, Integer r) {
    grid->FocusCell(c, r);
    grid->SetFocus();
    Pump();
  }
  void Ctrl(Word vk) { KeyHeld({VK_CONTROL}, vk); }
  // A click in the middle of display cell (c, r), posted as the mouse gives it.
  void ClickCell(Integer c, Integer r) {
    const TRect rc = grid->CellRect(c, r);
    const LPARAM at = MAKELPARAM((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(h, WM_LBUTTONUP, 0, at);
    Pump();
  }
  UnicodeString Cell(Integer c, Integer r) { return grid->GetCells(c, r); }
  // Enter ends the edit of record 2 in the first column: the cell holds
  // Stored, validated once, and records 1 and 3 still hold Held.
  void EnterStores(const UnicodeString& Stored, const UnicodeString& Held) {
    Key(VK_RETURN);
    if (grid->EditMode) Key(VK_RETURN);
    EXPECT_EQ(Stored, Cell(0, 2));
    EXPECT_EQ(std::vector<UnicodeString>{Stored}, seen);
    EXPECT_EQ(Held, Cell(0, 1));
    EXPECT_EQ(Held, Cell(0, 3));
  }
};

}  // namespace

// The memo's lines, not its one-line summary, are what is validated, stored
// and given back by undo and redo.
TEST(GridEditLife, AMemoEditCommitsItsLines) {
  KindGrid g({edMemoDropDown});
  g.grid->SetCells(0, 1, L"first\r\nsecond");
  g.Focus(0, 1);
  Key(VK_F2);
  Key(VK_F4);
  g.Ctrl(VK_END);
  Type(L"third");
  Key(VK_F4);
  Key(VK_RETURN);
  const UnicodeString three = L"first\r\nsecond\r\nthird";
  EXPECT_EQ(three, g.Cell(0, 1));
  EXPECT_EQ(std::vector<UnicodeString>{three}, g.seen);
  g.Ctrl('Z');
  EXPECT_EQ(L"first\r\nsecond", g.Cell(0, 1));
  g.Ctrl('Y');
  EXPECT_EQ(three, g.Cell(0, 1));
}

// A memo under hidden columns and rows: a refused note shown again for
// correcting stays out of every cell, an accepted one lands in its own
// record and column only, and undo and redo give it back there.
TEST(GridEditLife, AMemoUnderAViewWritesOnlyItsOwnCell) {
  KindGrid g({edMemoDropDown, edMemoDropDown, edMemoDropDown});
  auto text = [](Integer c, Integer r) { return IntToStr(c) + L"." + IntToStr(r) + L"\r\nnote"; };
  for (Integer c = 0; c < 3; ++c)
    for (Integer r = 1; r <= 3; ++r) g.grid->SetCells(c, r, text(c, r));
  g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
    g.seen.push_back(v);
    ok = v.find(L'!') == UnicodeString::npos;
  };
  g.grid->HideColumn(0);
  g.grid->HideRow(1);
  g.Focus(0, 1);  // real column 1, record 2
  Type(L"!");
  Key(VK_F4);
  Key(VK_F4);
  Key(VK_TAB);
  EXPECT_TRUE(g.grid->EditMode);
  EXPECT_EQ(text(1, 2), g.Cell(1, 2));
  Key(VK_ESCAPE);
  Key(VK_F2);
  Key(VK_F4);
  g.Ctrl(VK_END);
  Type(L"x");
  Key(VK_F4);
  Key(VK_RETURN);
  // The popup's caret at the end stands on a line of its own.
  const UnicodeString edited = text(1, 2) + L"\r\nx";
  // The typed "!" started a new note, refused.
  EXPECT_EQ((std::vector<UnicodeString>{L"!", edited}), g.seen);
  g.Ctrl('Z');
  g.Ctrl('Y');
  g.grid->UnHideColumnsAll();
  g.grid->UnHideRowsAll();
  for (Integer c = 0; c < 3; ++c)
    for (Integer r = 1; r <= 3; ++r) EXPECT_EQ(c == 1 && r == 2 ? edited : text(c, r), g.Cell(c, r)) << c << "," << r;
  g.undo->Undo();
  EXPECT_EQ(text(1, 2), g.Cell(1, 2));
}

// A key that opens no editor (Space on a check box) leaves no character
// behind for the next editor; F2 and Enter then change no cell, whatever
// its editor.
TEST(GridEditLife, SpaceOnACheckBoxTypesNothingIntoTheNextEditor) {
  for (TEditorType kind : {edNormal, edMemoDropDown, edComboEdit, edEditBtn, edGridDropDown}) {
    SCOPED_TRACE(int(kind));
    KindGrid g({edDataCheckBox, kind});
    for (Integer r = 1; r < 4; ++r) {
      g.grid->AddCheckBox(0, r, false, true);
      g.grid->SetCells(1, r, L"L-102");
    }
    g.Focus(0, 1);
    Key(VK_SPACE);
    bool state = false;
    g.grid->GetCheckBoxState(0, 1, state);
    EXPECT_TRUE(state) << "Space toggles the box";
    g.Focus(1, 1);
    Key(VK_F2);
    ASSERT_TRUE(g.grid->EditMode);
    Key(VK_RETURN);
    EXPECT_EQ(L"L-102", g.Cell(1, 1));
    EXPECT_FALSE(g.undo->CanUndo() && (g.undo->Undo(), g.Cell(1, 1) != L"L-102"))
        << "no step of the history changes the cell";
  }
}

// An editor the user did not touch commits nothing: F2 (or Enter) and Enter
// (or Down) leave every cell as it was, with no validation and no step in
// the history.
TEST(GridEditLife, AnUntouchedEditorCommitsNothing) {
  const struct {
    TEditorType kind;
    const wchar_t* text;
    bool downLeaves;  // Down ends the edit (it steps a spin or a date, picks a combo's next item)
  } cases[] = {
      {edCalculatorDropDown, L"7", true},
      {edColorPickerDropDown, L"", true},
      {edColorPickerDropDown, L"Orange", true},
      {edSpinEdit, L"07", false},
      {edDateEdit, L"", false},
      {edTimeEdit, L"", false},
      {edMemoDropDown, L"a\r\nb", true},
      {edGridDropDown, L"L-101", true},
      {edZevIrorDropDown, L"x", true},
      {edNormal, L"x", true},
      {edComboList, L"not an item", false},
      {edEditBtn, L"y", true},
  };
  for (const auto& c : cases)
    for (Word open : {Word(VK_F2), Word(VK_RETURN)})
      for (Word close : {Word(VK_RETURN), Word(VK_DOWN)}) {
        if (close == VK_DOWN && !c.downLeaves) continue;
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " text " << WideToUtf8(c.text) << " open " << open
                                        << " close " << close);
        KindGrid g({c.kind});
        for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, c.text);
        const TColor colour = g.grid->GetColors(0, 2);
        g.Focus(0, 2);
        Key(open);
        if (!g.grid->EditMode) Key(VK_F2);
        ASSERT_TRUE(g.grid->EditMode);
        Key(close);
        if (g.grid->EditMode) Key(VK_RETURN);
        EXPECT_EQ(c.text, g.Cell(0, 2));
        EXPECT_EQ(colour, g.grid->GetColors(0, 2));
        EXPECT_TRUE(g.seen.empty());
        EXPECT_FALSE(g.undo->CanUndo());
      }
}

// The date kinds opened on a cell that holds no date show today (or the
// present moment): showing is not choosing. Left untouched by Enter, a
// click on another cell or on a column's header, they write nothing; a
// field the user stepped (a time's, a date-and-time's) is written.
TEST(GridEditLife, ADatePickerOnACellWithNoDateWritesOnlyAChange) {
  for (const TEditorType kind : {edDateTimeEdit, edDateEdit, edDateEditUpDown, edTimeEdit})
    for (const wchar_t* held : {L"", L"soon"})
      for (const int ending : {0, 1, 2, 3}) {  // Enter, a click on a cell, on a header; Up then Enter
        if (ending == 3 && kind != edDateTimeEdit && kind != edTimeEdit) continue;
        SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " on \"" << WideToUtf8(held) << "\" ending "
                                        << ending);
        KindGrid g({kind, edNormal});
        for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, held);
        g.Focus(0, 2);
        Key(VK_F2);
        ASSERT_TRUE(g.grid->EditMode);
        if (ending == 3) {
          if (kind == edTimeEdit) Key(VK_RIGHT);
          Key(VK_UP);
        }
        if (ending == 0 || ending == 3) Key(VK_RETURN);
        if (ending == 1) g.ClickCell(1, 3);
        if (ending == 2) g.ClickCell(1, 0);
        if (g.grid->EditMode) Key(VK_RETURN);
        if (ending == 3) {
          EXPECT_NE(held, g.Cell(0, 2));
          EXPECT_EQ(1u, g.seen.size());
          EXPECT_TRUE(g.undo->CanUndo());
        } else {
          EXPECT_EQ(held, g.Cell(0, 2));
          EXPECT_TRUE(g.seen.empty());
          EXPECT_FALSE(g.undo->CanUndo());
        }
        EXPECT_EQ(held, g.Cell(0, 1));
        EXPECT_EQ(held, g.Cell(0, 3));
      }
}

// Esc gives the edit up in every editor kind, also where validation runs on
// every ending (AlwaysValidate) and corrects what it is handed: the handler
// is not asked and the cell keeps its text, with no step; Enter on the
// untouched editor asks it once, and its correction is stored (also where
// the editor cannot show it: a picker shown "7").
TEST(GridEditLife, EscValidatesNothingUnderAlwaysValidate) {
  const TEditorType kinds[] = {edNormal,         edNumeric,         edSpinEdit,       edComboEdit,
                               edComboList,      edEditBtn,         edDateEdit,       edTimeEdit,
                               edDateTimeEdit,   edCalculatorDropDown, edColorPickerDropDown, edMemoDropDown,
                               edGridDropDown,   edZevIrorDropDown, edDetailDropDown, edTrackbarDropDown,
                               edRichEdit,       edTimePickerDropDown};
  for (const TEditorType kind : kinds)
    for (const int how : {0, 1, 2}) {  // F2 and Esc; F2, a character and Esc; F2 and Enter
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " how " << how);
      KindGrid g({kind});
      g.grid->AlwaysValidate = true;
      g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& v, bool&) {
        g.seen.push_back(v);
        v = L"7";
      };
      for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, L"3");
      g.Focus(0, 2);
      Key(VK_F2);
      ASSERT_TRUE(g.grid->EditMode);
      if (how == 1) Type(L"5");
      Key(how == 2 ? VK_RETURN : VK_ESCAPE);
      if (g.grid->EditMode) Key(VK_ESCAPE);
      if (how == 2) {
        EXPECT_EQ(1u, g.seen.size()) << "validated once";
        EXPECT_EQ(L"7", g.Cell(0, 2));
      } else {
        EXPECT_TRUE(g.seen.empty());
        EXPECT_EQ(L"3", g.Cell(0, 2));
        EXPECT_FALSE(g.undo->CanUndo());
      }
      EXPECT_EQ(L"3", g.Cell(0, 1));
      EXPECT_EQ(L"3", g.Cell(0, 3));
    }
}

// Undo of a colour edit gives back the colour with the text, redo takes
// both again: one step.
TEST(GridEditLife, UndoOfAColourEditGivesBackTheColourWithTheText) {
  KindGrid g({edColorPickerDropDown});
  const TColor orange = TColor(0x00A5FF);
  g.grid->SetCells(0, 1, L"Orange");
  g.grid->SetColors(0, 1, orange);
  g.Focus(0, 1);
  Key(VK_F2);
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_RETURN);
  if (g.grid->EditMode) Key(VK_RETURN);
  // The colour the list's selection moved to, by its name.
  const UnicodeString chosen = g.Cell(0, 1);
  const TColor colour = g.grid->GetColors(0, 1);
  ASSERT_NE(L"Orange", chosen);
  ASSERT_NE(orange, colour);
  EXPECT_EQ(std::vector<UnicodeString>{chosen}, g.seen);
  g.Ctrl('Z');
  EXPECT_EQ(L"Orange", g.Cell(0, 1));
  EXPECT_EQ(orange, g.grid->GetColors(0, 1));
  EXPECT_FALSE(g.undo->CanUndo()) << "text and colour were one step";
  g.Ctrl('Y');
  EXPECT_EQ(chosen, g.Cell(0, 1));
  EXPECT_EQ(colour, g.grid->GetColors(0, 1));
}

// The multi-column and grid drop-downs commit the text their cell will
// hold: validation is handed only texts the cell then holds, an edit that
// changes nothing leaves no step in the history, and undo walks back
// through texts the cell held to the first.
TEST(GridEditLife, TheGridDropDownsValidateWhatTheCellHolds) {
  // 0 types "1"; the second sequence goes on from the first on one grid.
  const std::vector<Word> first = {0, VK_F4, VK_TAB}, second = {VK_F2, VK_BACK, VK_UP, 0, VK_F4, VK_TAB, VK_ESCAPE};
  for (TEditorType kind : {edGridDropDown, edZevIrorDropDown})
    for (bool both : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << (both ? " both sequences" : " the first"));
      KindGrid g({kind});
      for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, L"L-101");
      g.Focus(0, 2);
      std::vector<UnicodeString> held = {L"L-101"};
      std::vector<Word> keys = first;
      if (both) keys.insert(keys.end(), second.begin(), second.end());
      for (Word k : keys) {
        if (k == 0)
          Type(L"1");
        else if (k != VK_F2 || !g.grid->EditMode)
          Key(k);
        if (!g.grid->EditMode) held.push_back(g.Cell(0, 2));
        if (!both && k == VK_TAB) break;
      }
      if (g.grid->EditMode) Key(VK_ESCAPE);
      ASSERT_FALSE(g.grid->EditMode);
      held.push_back(g.Cell(0, 2));
      auto wasHeld = [&](const UnicodeString& v) { return std::find(held.begin(), held.end(), v) != held.end(); };
      for (const UnicodeString& v : g.seen) {
        EXPECT_TRUE(wasHeld(v)) << "validation saw \"" << WideToUtf8(v) << "\"";
      }
      if (!both) {
        EXPECT_EQ(g.Cell(0, 2) != L"L-101", g.undo->CanUndo()) << "a step only for a change";
      }
      for (int i = 0; i < 10 && g.undo->CanUndo(); ++i) {
        g.Ctrl('Z');
        EXPECT_TRUE(wasHeld(g.Cell(0, 2))) << "undo wrote \"" << WideToUtf8(g.Cell(0, 2)) << "\"";
      }
      EXPECT_EQ(L"L-101", g.Cell(0, 2)) << "undo gives back the text the cell held";
    }
}

// The spin validates the text it stores.
TEST(GridEditLife, TheSpinValidatesTheTextItStores) {
  for (const wchar_t* typed : {L"01", L"12"}) {
    KindGrid g({edSpinEdit});
    g.grid->SetCells(0, 1, L"5");
    g.Focus(0, 1);
    Type(typed);
    Key(VK_RETURN);
    ASSERT_EQ(1u, g.seen.size()) << WideToUtf8(typed);
    EXPECT_EQ(g.seen[0], g.Cell(0, 1)) << WideToUtf8(typed);
  }
}

// An arrow that cannot leave the first or last row does not switch
// validation off: the value typed after it is validated however the edit
// ends.
TEST(GridEditLife, AnArrowAtTheGridsEdgeKeepsValidationOn) {
  enum TEnd { enEnter, enClick, enAltDown };
  const struct {
    Word arrow;
    TEnd end;
  } cases[] = {{VK_UP, enEnter}, {VK_UP, enClick}, {VK_UP, enAltDown}, {VK_DOWN, enEnter}, {VK_DOWN, enClick}};
  for (const auto& [arrow, end] : cases) {
    SCOPED_TRACE(testing::Message() << "arrow " << arrow << " end " << int(end));
    KindGrid g({edNormal, edNormal});
    const Integer row = arrow == VK_UP ? 1 : 3;
    g.grid->SetCells(0, row, L"old");
    g.Focus(0, row);
    Key(VK_F2);
    Key(arrow);
    ASSERT_TRUE(g.grid->EditMode);
    Type(L"9");
    switch (end) {
      case enEnter: Key(VK_RETURN); break;
      case enClick: g.ClickCell(1, 2); break;
      case enAltDown: KeyHeld({VK_MENU}, VK_DOWN); break;
    }
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(std::vector<UnicodeString>{L"old9"}, g.seen);
    EXPECT_EQ(L"old9", g.Cell(0, row));
  }
}

// An arrow that cannot leave the first or last row changes nothing: no value
// is taken, Esc gives back the text the editor opened on, and the edit's
// ending is one validated step that undo takes back whole.
TEST(GridEditLife, AnArrowThatCannotLeaveTheRowChangesNothing) {
  for (Word arrow : {Word(VK_UP), Word(VK_DOWN)})
    for (bool esc : {true, false}) {
      SCOPED_TRACE(testing::Message() << "arrow " << arrow << (esc ? " Esc" : " Enter"));
      KindGrid g({edNormal});
      const Integer row = arrow == VK_UP ? 1 : 3;
      for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, L"ab");
      g.Focus(0, row);
      Type(esc ? L" " : L"9");
      Key(arrow);
      EXPECT_TRUE(g.seen.empty()) << "the arrow validated";
      ASSERT_TRUE(g.grid->EditMode);
      Type(esc ? L"x" : L" ");
      Key(esc ? VK_ESCAPE : VK_RETURN);
      EXPECT_FALSE(g.grid->EditMode);
      if (esc) {
        EXPECT_TRUE(g.seen.empty());
        EXPECT_EQ(L"ab", g.Cell(0, row));
      } else {
        EXPECT_EQ(std::vector<UnicodeString>{L"9 "}, g.seen);
        EXPECT_EQ(L"9 ", g.Cell(0, row));
        g.Ctrl('Z');
        EXPECT_EQ(L"ab", g.Cell(0, row));
      }
      EXPECT_FALSE(g.undo->CanUndo());
      for (Integer r = 1; r < 4; ++r)
        if (r != row) EXPECT_EQ(L"ab", g.Cell(0, r));
    }
}

// An edit the program ends (EndOpenEdit, from a timer or an event of its
// own) goes through validation with the edit's own value, in its own
// record under a hidden row, whatever the editor: accepted, it is the
// cell's text and one step of the history, undone to the text before;
// refused, it stays out of every cell and in the open editor.
TEST(GridEditLife, AnEditTheProgramEndsIsValidatedAndRecordedWithItsOwnText) {
  for (TEditorType kind : {edNormal, edComboEdit, edSpinEdit, edEditBtn})
    for (bool accept : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << (accept ? " accepted" : " refused"));
      KindGrid g({kind, edNormal});
      for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, IntToStr(10 * r));
      g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
        g.seen.push_back(v);
        ok = accept;
      };
      g.grid->HideRow(1);
      g.Focus(0, 1);  // record 2
      Type(L"57");
      ASSERT_TRUE(g.grid->EditMode);
      EXPECT_EQ(accept, g.grid->EndOpenEdit());
      EXPECT_EQ(std::vector<UnicodeString>{L"57"}, g.seen);
      EXPECT_NE(accept, g.grid->EditMode);
      g.grid->UnHideRowsAll();
      EXPECT_EQ(L"10", g.Cell(0, 1));
      EXPECT_EQ(accept ? L"57" : L"20", g.Cell(0, 2));
      EXPECT_EQ(L"30", g.Cell(0, 3));
      EXPECT_EQ(accept, g.undo->CanUndo());
      if (!accept) continue;
      g.undo->Undo();
      EXPECT_EQ(L"20", g.Cell(0, 2));
      EXPECT_FALSE(g.undo->CanUndo()) << "one step";
      g.undo->Redo();
      EXPECT_EQ(L"57", g.Cell(0, 2));
    }
}

// A graphic added to cells that already have properties and text is
// painted: the cells are marked for repaint.
TEST(GridEditLife, ACheckBoxAddedToCellsWithPropertiesIsPainted) {
  GridTest::ShownGrid g(4, 10);
  for (Integer r = 1; r < 10; ++r) {
    g.grid->SetCells(2, r, L"t" + IntToStr(r));
    g.grid->SetColors(2, r, clYellow);
  }
  UpdateWindow(g.h);
  RECT none{};
  ASSERT_FALSE(GetUpdateRect(g.h, &none, FALSE));
  g.grid->AddCheckBoxColumn(2, true, false);
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(g.h, &dirty, FALSE));
  const TRect cell = g.grid->CellRect(2, 5);
  RECT c{cell.Left, cell.Top, cell.Right, cell.Bottom}, both{};
  EXPECT_TRUE(IntersectRect(&both, &dirty, &c)) << "the column's cells are to be painted again";
}


// The detail picker opened by Enter and left by an arrow without a choice
// changes no cell, whatever the cell held (an item or no item), as the combo
// list does: a user walking a column with Enter and the arrows changes
// nothing.
TEST(GridEditLife, ADetailPickerLeftByAnArrowWithoutAChoiceCommitsNothing) {
  for (TEditorType kind : {edDetailDropDown, edComboList})
    for (const wchar_t* held : {L"Beta", L"Delta"})
      for (Word arrow : {Word(VK_DOWN), Word(VK_UP)}) {
        SCOPED_TRACE(testing::Message() << int(kind) << " " << WideToUtf8(held) << " " << arrow);
        KindGrid g({kind});
        for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"})
          g.grid->EditDetailPicker()->GetItems()->Add()->SetCaption(item);
        g.grid->OnGetEditorProp = [&](TObject*, Integer, Integer, TEditLink*) {
          g.grid->ClearComboString();
          for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"}) g.grid->AddComboString(item);
        };
        for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, held);
        g.Focus(0, 2);
        Key(VK_RETURN);
        ASSERT_TRUE(g.grid->EditMode);
        Key(arrow);
        for (Integer r = 1; r < 4; ++r) EXPECT_EQ(held, g.Cell(0, r)) << r;
        EXPECT_TRUE(g.seen.empty());
        EXPECT_FALSE(g.undo->CanUndo());
      }
}

// The rich-text editor hands validation one value, the text the cell will
// hold, and the edit is one step of the history.
TEST(GridEditLife, ARichTextEditIsOneValidatedValueAndOneStep) {
  KindGrid g({edRichEdit});
  g.grid->SetCells(0, 1, L"rich");
  g.Focus(0, 1);
  Key(VK_F2);
  ASSERT_TRUE(g.grid->EditMode);
  Type(L"q");
  Key(VK_RETURN);
  std::string seen;
  for (const UnicodeString& v : g.seen) seen += "\n  \"" + WideToUtf8(v) + "\"";
  ASSERT_EQ(1u, g.seen.size()) << seen;
  EXPECT_EQ(g.seen[0], g.Cell(0, 1));
  EXPECT_NE(L"rich", g.Cell(0, 1));
  g.Ctrl('Z');
  EXPECT_EQ(L"rich", g.Cell(0, 1));
  EXPECT_FALSE(g.undo->CanUndo());
  g.Ctrl('Y');
  EXPECT_EQ(g.seen[0], g.Cell(0, 1));
}

// A time with a place left blank in the clock drop-down goes through
// validation, whatever ends the edit: it is refused with the invalid-entry
// balloon as any refused value is (never with the field's own message box),
// stays in the editor for correcting and never reaches the cell.
TEST(GridEditLife, AnIncompleteTimeIsRefusedByValidation) {
  enum TEnd { enEnter, enTab, enClick };
  for (TEnd end : {enEnter, enTab, enClick}) {
    SCOPED_TRACE(int(end));
    KindGrid g({edTimePickerDropDown, edNormal});
    std::vector<UnicodeString> errors;
    const auto saved = Application->OnException;
    Application->OnException = [&](TObject*, Exception* e) { errors.push_back(e->Message); };
    g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
    g.grid->InvalidEntryTitle = L"Time";
    g.grid->InvalidEntryText = L"Give hours and minutes";
    g.grid->SetCells(0, 1, L"10:30:00");
    g.Focus(0, 1);
    Type(L"9");  // the digit takes the place of the selected time: "9 :  :  "
    ASSERT_TRUE(g.grid->EditMode);
    switch (end) {
      case enEnter: Key(VK_RETURN); break;
      case enTab: Key(VK_TAB); break;
      case enClick: g.ClickCell(1, 2); break;
    }
    Application->OnException = saved;
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : WideToUtf8(errors[0]));
    ASSERT_EQ(1u, g.seen.size());
    EXPECT_TRUE(g.grid->EditMode);
    EXPECT_EQ(g.seen[0], g.grid->EditTimePicker()->GetText()) << "the refused time stays for correcting";
    EXPECT_EQ(TPoint(0, 1), TPoint(g.grid->GetColEx(), g.grid->GetRowEx()));
    EXPECT_TRUE(g.grid->InvalidEntryBalloonShown());
    EXPECT_EQ(L"10:30:00", g.Cell(0, 1));
    EXPECT_FALSE(g.undo->CanUndo());
    Key(VK_ESCAPE);
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(L"10:30:00", g.Cell(0, 1));
  }
}


// A character typed on a filled cell starts a new text in every editor
// kind, as in the text editor; F2 opens the text with the caret after it
// in the memo too (a note of two lines keeps both).
TEST(GridEditLife, ACharacterTypedOnAFilledCellStartsANewText) {
  const struct {
    TEditorType kind;
    const wchar_t* held;
    bool f2;
    const wchar_t* stored;
  } cases[] = {
      {edNormal, L"old note", false, L"12"},
      {edMemoDropDown, L"old note", false, L"12"},
      {edMemoDropDown, L"first\r\nsecond", false, L"12"},
      {edComboEdit, L"old note", false, L"12"},
      {edEditBtn, L"old note", false, L"12"},
      {edGridDropDown, L"old note", false, L"12"},
      {edZevIrorDropDown, L"old note", false, L"12"},
      {edDetailDropDown, L"old note", false, L"12"},
      {edControlDropDown, L"old note", false, L"12"},
      {edNumeric, L"42", false, L"12"},
      {edSpinEdit, L"42", false, L"12"},
      {edNormal, L"first\r\nsecond", true, L"first\r\nsecond12"},
      {edMemoDropDown, L"first\r\nsecond", true, L"first\r\nsecond12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " on \"" << WideToUtf8(c.held) << "\""
                                    << (c.f2 ? " after F2" : ""));
    KindGrid g({c.kind});
    for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, c.held);
    g.Focus(0, 2);
    if (c.f2) Key(VK_F2);
    Type(L"12");
    g.EnterStores(c.stored, c.held);
  }
}

// The character that opens an editor goes into that editor alone, also
// when the next key (Tab, Shift+Tab) comes before the editor could take it,
// as keys of a quick typist queue up: the rich-text editor it opened stores
// it, the masked cell Shift+Tab moves to keeps its time; a character that
// opened the text editor stays in its own cell when Tab moves on. Under a
// hidden record, a hidden column, both, and with AdvanceInsert. The
// character comes as posted, or as its key, which the loop translates only
// once it takes the key: by then the Tab is queued before the character.
TEST(GridEditLife, TheCharacterThatOpensAnEditorIsStoredOnlyByIt) {
  // Columns: a plain text, a masked time, a rich text.
  for (int variant = 0; variant < 5; ++variant)
    for (const bool rich : {true, false})
      for (const bool asKey : {false, true}) {
        const bool hiddenRow = variant == 1 || variant == 4, hiddenCol = variant == 3 || variant == 4;
        const bool advanceInsert = variant == 2;
        if (hiddenCol && !rich) continue;  // the plain cell typed on is the hidden one
        SCOPED_TRACE(testing::Message() << (rich ? "rich" : "plain") << " variant " << variant
                                        << (asKey ? " typed as its key" : ""));
        KindGrid g({edNormal, edNormal, edRichEdit});
        g.grid->OnGetEditMask = [](TObject*, Integer c, Integer, UnicodeString& mask) {
          if (c == 1) mask = L"99:99;1;_";
        };
        g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
        g.grid->GetNavigation()->AdvanceOnEnter = false;
        g.grid->GetNavigation()->AdvanceInsert = advanceInsert;
        for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, L"p" + IntToStr(r));
        g.grid->SetCells(1, 1, L"11:11");
        g.grid->SetCells(1, 2, L"12:30");
        g.grid->SetCells(2, 2, L"rich");
        if (hiddenRow) g.grid->HideRow(1);
        if (hiddenCol) g.grid->HideColumn(0);
        const Integer row = hiddenRow ? 1 : 2;  // record 2
        const Integer dc = hiddenCol ? 1 : 0;   // display columns left of the real ones
        // F2 on the masked cell, a click on the cell to type on (the edit
        // ends, nothing typed).
        g.Focus(1 - dc, row);
        Key(VK_F2);
        g.ClickCell(rich ? 2 - dc : 0, row);
        ASSERT_FALSE(g.grid->EditMode);
        // The character and the Tab key queued together.
        const std::vector<int> shift = rich ? std::vector<int>{VK_SHIFT} : std::vector<int>{};
        if (asKey) {
          GridTest::PostQueuedKeys({{Word(rich ? 'A' : '1'), {}}, {VK_TAB, shift}});
        } else {
          PostMessageW(GetFocus(), WM_CHAR, rich ? L'a' : L'1', 1);
          KeyHeld(shift, VK_TAB);
        }
        // The masked cell Shift+Tab moved to holds its time while its
        // editor is open, and after Esc.
        if (rich) EXPECT_EQ(L"12:30", g.grid->GetCells(1, 2));
        if (g.grid->EditMode) Key(VK_ESCAPE);
        g.grid->UnHideRowsAll();
        g.grid->UnHideColumnsAll();
        EXPECT_EQ(rich ? L"p2" : L"1", g.Cell(0, 2));
        EXPECT_EQ(L"11:11", g.Cell(1, 1));
        EXPECT_EQ(L"12:30", g.Cell(1, 2));
        EXPECT_EQ(L"", g.Cell(1, 3));
        if (rich) {
          TZuvRichEdit reader(g.grid);
          reader.ParkHidden();
          reader.LoadCellText(g.Cell(2, 2));
          EXPECT_EQ(L"a", Trim(reader.GetText()));
        } else {
          EXPECT_EQ(L"rich", g.Cell(2, 2));
        }
        EXPECT_EQ(4, g.grid->GetRowCount());
      }
}

// The mask belongs to the real column the handler names: with a column
// hidden before it, typed digits still take the text editor's mask and the
// button editor's, and the plain column after them takes none. Also the
// cell a merged block covers is edited under its base's mask.
TEST(GridEditLife, AMaskStaysWithItsColumnUnderAHiddenColumn) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "column 0 hidden" : "no column hidden");
    // Columns: plain, masked text, masked button editor, plain.
    KindGrid g({edNormal, edNormal, edMaskEditBtn, edNormal});
    std::vector<Integer> asked;
    g.grid->OnGetEditMask = [&asked](TObject*, Integer c, Integer r, UnicodeString& mask) {
      asked.push_back(c * 10 + r);
      if (c == 1 || c == 2) mask = L"99:99;1;_";
    };
    if (hidden) g.grid->HideColumn(0);
    const Integer dc = hidden ? 1 : 0;
    for (const Integer col : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "real column " << col);
      g.Focus(col - dc, 1);
      Key(VK_F2);
      ASSERT_TRUE(g.grid->EditMode);
      Key(VK_HOME);  // F2 leaves the caret past the mask's last position
      Type(L"1234");
      Key(VK_RETURN);
      if (g.grid->EditMode) Key(VK_RETURN);
      EXPECT_EQ(col == 3 ? L"1234" : L"12:34", g.Cell(col, 1));
    }
    // Record 3 of the masked column under a block from record 2: the edit
    // goes to the block's base and asks the base's mask.
    g.grid->MergeCells(1 - dc, 2, 1, 2);
    g.Focus(1 - dc, 3);
    asked.clear();
    Key(VK_F2);
    ASSERT_TRUE(g.grid->EditMode);
    EXPECT_EQ(std::vector<Integer>{12}, asked);
    Key(VK_HOME);
    Type(L"0705");
    Key(VK_RETURN);
    if (g.grid->EditMode) Key(VK_RETURN);
    EXPECT_EQ(L"07:05", g.Cell(1, 2));
  }
}


namespace {

// One notch of the mouse wheel (Down: towards the user) with the mouse over
// the middle of display cell (c, r), to the window with the keys, as the
// wheel delivers it.
void Notch(KindGrid& g, Integer c, Integer r, bool down = true) {
  const TRect rc = g.grid->CellRect(c, r);
  POINT at{(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
  ClientToScreen(g.h, &at);
  SetCursorPos(at.x, at.y);
  PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, down ? -WHEEL_DELTA : WHEEL_DELTA), MAKELPARAM(at.x, at.y));
  Pump();
}

// The labs the list drop-downs offer (the detail list's captions too).
void OfferLabs(KindGrid& g) {
  for (const wchar_t* lab : {L"L-101", L"L-102", L"L-201"}) g.grid->EditDetailPicker()->GetItems()->Add()->SetCaption(lab);
  g.grid->OnGetEditorProp = [&g](TObject*, Integer, Integer, TEditLink*) {
    g.grid->ClearComboString();
    for (const wchar_t* lab : {L"L-101", L"L-102", L"L-201"}) g.grid->AddComboString(lab);
  };
}

}  // namespace

// The wheel over an editor chooses nothing. Over the editor it is the
// editor's, as over the combo list: a list steps what it shows and the edit
// goes on; elsewhere over the grid it moves the grid, and the edit ends as
// any move ends it: an editor left without a choice commits nothing, the
// clock's incomplete time is refused and stays in its editor. Esc then
// leaves every cell as it was, with nothing in the history.
TEST(GridEditLife, TheWheelOverAnEditorChoosesNothing) {
  const struct {
    TEditorType kind;
    const wchar_t* held;
    bool typeNine;  // the clock: "9" typed (an incomplete time), else F2
  } cases[] = {
      {edGridDropDown, L"L-101", false},  {edDetailDropDown, L"L-101", false}, {edZevIrorDropDown, L"L-101", false},
      {edComboList, L"L-101", false},     {edTimePickerDropDown, L"10:30:00", true},
  };
  for (const auto& c : cases)
    for (const bool overEditor : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << (overEditor ? " over the editor" : " over the grid"));
      KindGrid g({c.kind, edNormal});
      OfferLabs(g);
      for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, c.held);
      g.Focus(0, 1);
      if (c.typeNine)
        Type(L"9");
      else
        Key(VK_F2);
      ASSERT_TRUE(g.grid->EditMode);
      overEditor ? Notch(g, 0, 1) : Notch(g, 1, 2);
      for (Integer r = 1; r < 4; ++r) EXPECT_EQ(c.held, g.Cell(0, r)) << r;
      for (const UnicodeString& v : g.seen) EXPECT_EQ(L"9 :  :  ", v) << "only the clock's time, refused";
      if (c.typeNine) {
        EXPECT_TRUE(g.grid->EditMode) << "the refused time stays in its editor";
        EXPECT_EQ(TPoint(0, 1), g.Cur());
      }
      if (g.grid->EditMode) Key(VK_ESCAPE);
      for (Integer r = 1; r < 4; ++r) EXPECT_EQ(c.held, g.Cell(0, r)) << r;
      EXPECT_FALSE(g.undo->CanUndo());
    }
}

// The clock's incomplete time never reaches the cell, however the edit
// ends: the wheel (above), a key or a click (AnIncompleteTimeIsRefused-
// ByValidation), the program's call, the record hidden under it, the focus
// leaving for another control.
TEST(GridEditLife, AnIncompleteTimeReachesTheCellOnNoEndingPath) {
  enum TEnd { enProgram, enHideRecord, enFocusLoss };
  for (const TEnd end : {enProgram, enHideRecord, enFocusLoss}) {
    SCOPED_TRACE(int(end));
    KindGrid g({edTimePickerDropDown, edNormal});
    auto* other = new TEdit(g.form.get());
    other->SetParent(g.form.get());
    other->SetBounds(0, 370, 80, 20);
    for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, L"10:30:00");
    g.Focus(0, 2);
    Type(L"9");
    ASSERT_TRUE(g.grid->EditMode);
    switch (end) {
      case enProgram: EXPECT_FALSE(g.grid->EndOpenEdit()); break;
      case enHideRecord: g.grid->HideRow(2); break;
      case enFocusLoss:
        other->SetFocus();
        Pump();
        break;
    }
    g.grid->UnHideRowsAll();
    for (Integer r = 1; r < 4; ++r) EXPECT_EQ(L"10:30:00", g.Cell(0, r)) << r;
    EXPECT_FALSE(g.undo->CanUndo());
  }
}

// Up and Down in an open popup select the item after and before the one it
// shows; the popup and the edit stay open, and Enter takes the item. A
// popup without items (the calculator) keeps them and its value.
TEST(GridEditLife, UpAndDownInAnOpenPopupSelectTheItemAfterAndBefore) {
  const struct {
    TEditorType kind;
    const wchar_t* held;
    const wchar_t* after;  // the item after the held one ("" none: no change)
  } cases[] = {
      {edDetailDropDown, L"L-102", L"L-201"},  {edGridDropDown, L"L-102", L"L-201"},
      {edZevIrorDropDown, L"L-102", L"L-201"}, {edComboList, L"L-102", L"L-201"},
      {edTrackbarDropDown, L"5", L"6"},         {edCalculatorDropDown, L"5", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    KindGrid g({c.kind});
    OfferLabs(g);
    for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, c.held);
    g.Focus(0, 2);
    Key(VK_F2);
    Key(VK_F4);
    auto dropped = [&] {
      if (c.kind == edComboList) return g.grid->EditCombo->GetDroppedDown();
      auto* d = dynamic_cast<TZuvCustomDropDown*>(g.grid->GetCellEditorControl());
      return d && d->GetDroppedDown();
    };
    ASSERT_TRUE(dropped());
    for (const Word arrow : {Word(VK_DOWN), Word(VK_UP), Word(VK_DOWN)}) {
      Key(arrow);
      EXPECT_TRUE(g.grid->EditMode);
      EXPECT_TRUE(dropped()) << "the arrow " << arrow << " closed the popup";
      EXPECT_EQ(TPoint(0, 2), g.Cur());
    }
    Key(VK_RETURN);
    if (g.grid->EditMode) Key(VK_RETURN);
    const UnicodeString stored = *c.after ? c.after : c.held;
    EXPECT_EQ(stored, g.Cell(0, 2));
    EXPECT_EQ(c.held, g.Cell(0, 1));
    EXPECT_EQ(c.held, g.Cell(0, 3));
    EXPECT_EQ(*c.after ? std::vector<UnicodeString>{stored} : std::vector<UnicodeString>{}, g.seen);
  }
}

// With AppendOnArrowDown, Down on the last row appends a row whichever
// editor is open where Down leaves the row (the text editor too), once the
// value went through validation, as with no editor open; a refused value
// appends nothing and keeps its editor.
TEST(GridEditLife, AppendOnArrowDownAppendsFromTheLastRowWithAnEditorOpen) {
  for (const TEditorType kind : {edNone, edNormal, edComboEdit, edEditBtn, edMemoDropDown, edGridDropDown})
    for (const wchar_t* typed : {L"", L"7", L"7!"}) {
      if (kind == edNone && *typed) continue;
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " typed \"" << WideToUtf8(typed) << "\"");
      KindGrid g({kind == edNone ? edNormal : kind});
      g.grid->GetNavigation()->AppendOnArrowDown = true;
      g.grid->OnCellValidate = [&g](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
        g.seen.push_back(v);
        ok = v.find(L'!') == UnicodeString::npos;
      };
      g.grid->SetCells(0, 3, L"last");
      g.Focus(0, 3);
      if (kind != edNone) *typed ? Type(typed) : Key(VK_F2);
      Key(VK_DOWN);
      const bool refused = *typed && typed[1];
      EXPECT_EQ(refused ? 4 : 5, g.grid->GetRowCount());
      EXPECT_EQ(refused ? 3 : 4, g.grid->GetRowEx());
      EXPECT_EQ(refused, g.grid->EditMode);
      EXPECT_EQ(*typed && !refused ? typed : L"last", g.Cell(0, 3));
      EXPECT_EQ(*typed ? std::vector<UnicodeString>{typed} : std::vector<UnicodeString>{}, g.seen);
    }
}

// The time picker writes the time in the form the cell held it (24 hours
// stay 24 hours under a 12-hour locale, 12 hours stay 12), the locale's
// long time for a cell that held none; the date-and-time picker writes a
// date alone while no time of day is set, and keeps a held form with
// seconds.
TEST(GridEditLife, TheTimePickersWriteTheFormTheCellHeld) {
  const struct {
    TEditorType kind;
    const wchar_t* held;
    const wchar_t* written;  // after one step up of the first field
  } cases[] = {
      {edTimeEdit, L"14:30:00", L"15:30:00"},
      {edTimeEdit, L"2:30:00 PM", L"3:30:00 PM"},
      {edTimeEdit, L"14:30", L"15:30"},
      {edDateTimeEdit, L"3/15/2024", L"4/15/2024"},
      {edDateTimeEdit, L"3/15/2024 14:30:00", L"4/15/2024 14:30:00"},
      {edDateTimeEdit, L"3/15/2024 2:30 PM", L"4/15/2024 2:30 PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.held));
    KindGrid g({c.kind});
    PinnedFormatSettings english{EnglishSettings()};
    g.grid->SetCells(0, 1, c.held);
    g.Focus(0, 1);
    Key(VK_F2);
    // The time picker's first field is chosen by the first arrow across.
    if (c.kind == edTimeEdit) Key(VK_RIGHT);
    Key(VK_UP);
    Key(VK_RETURN);
    if (g.grid->EditMode) Key(VK_RETURN);
    EXPECT_EQ(c.written, g.Cell(0, 1));
  }
}

// Under a hidden column an editor control opens on its own cell, not on the
// row of a block that stands in the column whose real index is the cell's
// place as shown: Enter on record 3 of the last column edits record 3 there
// while the column left of it holds a block over records 2 and 3.
TEST(GridEditLife, AnEditorOpensOnItsOwnCellBesideABlockUnderAHiddenColumn) {
  for (const TEditorType kind : {edEditBtn, edSpinEdit, edComboEdit}) {
    SCOPED_TRACE(int(kind));
    KindGrid g({edNormal, edNormal, kind});
    for (Integer r = 1; r < 4; ++r) {
      g.grid->SetCells(1, r, L"b" + IntToStr(r));
      g.grid->SetCells(2, r, IntToStr(10 * r));
    }
    g.grid->HideColumn(0);
    g.grid->MergeCells(1, 2, 1, 2);
    g.Focus(1, 3);  // the last column as shown, record 3
    Key(VK_RETURN);
    ASSERT_TRUE(g.grid->EditMode);
    EXPECT_EQ(3, g.grid->GetRowEx());
    EXPECT_EQ(L"30", g.grid->GetCellEditorControl()->GetText()) << "the editor shows its own cell";
    Type(L"7");
    Key(VK_RETURN);
    if (g.grid->EditMode) Key(VK_RETURN);
    g.grid->UnHideColumnsAll();
    EXPECT_EQ(L"10", g.Cell(2, 1));
    EXPECT_EQ(L"20", g.Cell(2, 2));
    EXPECT_EQ(L"7", g.Cell(2, 3));
    EXPECT_EQ(std::vector<UnicodeString>{L"7"}, g.seen);
  }
}

// A Tab that ends an edit whose value validation refuses moves nothing and
// leaves the value in its open editor for correcting, also where the grid
// opens the next cell's editor by itself (AdvanceAutoEdit) and where the
// Tab reaches the grid itself (queued behind the character that opened the
// editor, as a quick typist's keys queue up): the value is validated once,
// no cell takes it, and Esc gives it up.
TEST(GridEditLife, ATabWithARefusedValueKeepsItsEditor) {
  for (const TEditorType kind : {edNormal, edComboEdit, edEditBtn, edSpinEdit, edGridDropDown, edRichEdit})
    for (const bool queued : {false, true}) {
      // (The rich text hands a Tab typed into it to the grid only after
      // the edit ended.)
      if (kind == edRichEdit && !queued) continue;
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << (queued ? " queued" : " typed"));
      KindGrid g({kind, kind});
      g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
      g.grid->GetNavigation()->AdvanceAutoEdit = true;
      // The first column takes no value.
      g.grid->OnCellValidate = [&g](TObject*, Integer c, Integer, UnicodeString& v, bool& ok) {
        g.seen.push_back(v);
        ok = c != 0;
      };
      for (Integer r = 1; r < 4; ++r) {
        g.grid->SetCells(0, r, L"a" + IntToStr(r));
        g.grid->SetCells(1, r, L"b" + IntToStr(r));
      }
      g.Focus(0, 2);
      if (queued) {
        PostMessageW(GetFocus(), WM_CHAR, L'7', 1);
      } else {
        Type(L"7");
        ASSERT_TRUE(g.grid->EditMode);
      }
      Key(VK_TAB);
      EXPECT_TRUE(g.grid->EditMode) << "the refused value stays in its editor";
      EXPECT_EQ(TPoint(0, 2), g.Cur());
      EXPECT_EQ(1u, g.seen.size()) << "validated once";
      if (kind != edRichEdit && !g.seen.empty()) EXPECT_EQ(L"7", g.seen[0]);
      Key(VK_ESCAPE);
      if (g.grid->EditMode) Key(VK_ESCAPE);
      EXPECT_FALSE(g.grid->EditMode);
      for (Integer r = 1; r < 4; ++r) {
        EXPECT_EQ(L"a" + IntToStr(r), g.Cell(0, r)) << r;
        EXPECT_EQ(L"b" + IntToStr(r), g.Cell(1, r)) << r;
      }
      EXPECT_FALSE(g.undo->CanUndo());
    }
}

// A digit typed as its key on a cell of a date or time kind opens the
// picker and is its first typing, in its first field (the month, as the
// platform's picker lays a date out), as the user typed it: Enter writes
// it, validated once. So also when the program writes the cell while the
// digit waits in its field (the picker reports it only once the field is
// full or left): the typing is the user's, and the program's text does not
// replace it.
TEST(GridEditLife, TheDigitThatOpensAPickerIsTypedIntoIt) {
  const struct {
    TEditorType kind;
    const wchar_t* held;
    const wchar_t* written;
  } cases[] = {
      {edDateEdit, L"15.03.2024", L"15.01.2024"},
      {edDateEditUpDown, L"15.03.2024", L"15.01.2024"},
      {edTimeEdit, L"10:30:00", L"01:30:00"},
      {edDateTimeEdit, L"15.03.2024 10:30", L"15.01.2024 10:30"},
  };
  for (const auto& c : cases)
    for (const bool programWrites : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << (programWrites ? " the program writes" : ""));
      KindGrid g({c.kind});
      for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, c.held);
      g.Focus(0, 2);
      Key('1');
      ASSERT_TRUE(g.grid->EditMode);
      if (programWrites) ASSERT_TRUE(FromTimer([&] { g.grid->SetCells(0, 2, L""); }));
      g.EnterStores(c.written, c.held);
    }
}
