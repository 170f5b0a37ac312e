// Editing header cells in place, and the editors placed over the CONTROL
// tags of mini-HTML cells.
#include <algorithm>
#include <string>
#include <vector>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/ControlEditors.h"
#include "grid/view/FilterControls.h"
#include "grid_test_util.h"
#include "mouse_test_util.h"
#include "vcl/test_raises_util.h"

using namespace GridTest;

// FixedRowsEdit is set to fceDblClick, so the same header cell is clicked once first to show that
// this alone opens nothing. The test then follows one edit from opening to write-back, and ends
// with an edit that the handler turns down.
TEST(GridFixedEdit, HeadersEditWhereTheSettingsSay) {
  MouseDriver m(5, 6);
  TMouseActions* ma = m.grid->GetMouseActions();
  m.grid->SetCells(2, 0, L"Name");
  ma->FixedRowsEdit = fceDblClick;
  m.Click(2, 0);
  EXPECT_FALSE(m.grid->EditTrans->GetVisible()) << "a single click does not edit";
  m.DblClick(2, 0);
  ASSERT_TRUE(m.grid->EditTrans->GetVisible());
  EXPECT_EQ(m.grid->EditTrans->GetText(), L"Name");
  m.grid->EditTrans->SetText(L"Title");
  // Taking the focus back to the grid is what ends the edit. The pump lets the resulting messages
  // run, so the cell already holds the new text when it is read.
  m.grid->SetFocus();
  Pump();
  EXPECT_FALSE(m.grid->EditTrans->GetVisible());
  EXPECT_EQ(m.grid->GetCells(2, 0), L"Title");

  // A refusal shows no editor.
  m.grid->OnCanEditCell = [](TObject*, Integer, Integer, bool& can) { can = false; };
  m.DblClick(3, 0);
  EXPECT_FALSE(m.grid->EditTrans->GetVisible());
}

TEST(GridFixedEdit, EveryFixedColumnUsesTheRowHeaderEditor) {
  MouseDriver m(5, 6);
  // With two fixed columns, columns 0 and 1 both count as row headers, so the loop below can show
  // that the settings are not for column 0 alone.
  m.grid->SetFixedCols(2);
  TMouseActions* ma = m.grid->GetMouseActions();
  ma->FixedColsEdit = fceDblClick;
  ma->FixedColsEditor = fceComboList;
  ma->GetFixedComboValues()->Add(L"one");
  ma->GetFixedComboValues()->Add(L"two");
  for (Integer col : {0, 1}) {
    // Column 0 gets "two", the second list item, so index 1 is expected. Column 1 gets "other",
    // which the list lacks, so the combo opens with index -1.
    m.grid->SetCells(col, 3, col == 0 ? L"two" : L"other");
    m.grid->ShowFixedInplaceEdit(col, 3);
    EXPECT_TRUE(m.grid->ComboTrans->GetVisible()) << col;
    EXPECT_EQ(m.grid->ComboTrans->GetItemIndex(), col == 0 ? 1 : -1) << "a text not in the list selects nothing";
    // The combo has to close before the next pass, or its being visible there would prove nothing.
    m.grid->SetFocus();
    Pump();
  }
  // Column 3 lies beyond the two fixed columns, so asking for a header editor there must raise an
  // exception instead of opening one.
  EXPECT_EQ(MessageOf<Exception>([&] { m.grid->ShowFixedInplaceEdit(3, 3); }),
            L"Cannot start fixed inplace editor in non-fixed cell");
}

namespace {

// A grid with one cell, column 1 of row 2, made 300 wide and 40 high so that two controls of width
// 80 fit side by side. Editing is switched on in the options.
struct ControlGrid : MouseDriver {
  ControlGrid() : MouseDriver(4, 5) {
    grid->SetColWidths(1, 300);
    grid->SetRowHeights(2, 40);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
  }
  // x counts from the left edge of the cell, so with two controls of width 80, 20 falls in the
  // first (0 to 80) and 110 in the second (80 to 160).
  void ClickControl(Integer x) {
    const TRect r = grid->CellRect(1, 2);
    ClickPt(r.Left + x, r.Top + 10);
  }
};

}  // namespace

TEST(GridFixedEdit, ControlTagsGetEditorsThatWriteBack) {
  ControlGrid m;
  m.grid->SetCells(1, 2,
                   L"<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"abc\" WIDTH=\"80\">"
                   L"<CONTROL TYPE=\"PASSWORD\" ID=\"p1\" VALUE=\"x\" WIDTH=\"80\">");
  std::vector<std::wstring> done;
  m.grid->OnControlEditDone = [&](TObject*, Integer, Integer, const UnicodeString& id, const UnicodeString&,
                                  const UnicodeString& v) { done.push_back(id + L"=" + v); };
  m.ClickControl(20);
  ASSERT_TRUE(m.grid->FEditControl->GetVisible());
  EXPECT_EQ(m.grid->FEditControl->GetText(), L"abc");
  m.grid->FEditControl->SetText(L"typed");
  // The second control: the first one's value is written before it opens.
  m.ClickControl(110);
  // Only e1 is reported so far: moving to the second control finishes the first edit, while p1 has
  // just been opened.
  EXPECT_EQ(done, (std::vector<std::wstring>{L"e1=typed"}));
  // The value is stored in the cell's own text, inside the tag, so the test looks for the
  // attribute there.
  EXPECT_NE(Pos(L"VALUE=\"typed\"", m.grid->GetCells(1, 2)), 0);
  ASSERT_TRUE(m.grid->FEditControl->GetVisible());
  // Both tags are served by the same FEditControl, so the password character has to be set as the
  // control opens for this tag.
  EXPECT_EQ(m.grid->FEditControl->GetPasswordChar(), L'*');
  m.grid->FEditControl->SetText(L"secret");
  m.grid->SetFocus();
  Pump();
  EXPECT_FALSE(m.grid->FEditControl->GetVisible());
  EXPECT_NE(Pos(L"VALUE=\"secret\"", m.grid->GetCells(1, 2)), 0) << "a password is kept in the tag as typed";
}

TEST(GridFixedEdit, CheckControlsToggle) {
  ControlGrid m;
  std::vector<std::wstring> clicks;
  m.grid->OnControlClick = [&](TObject*, Integer, Integer, const UnicodeString& id, const UnicodeString&,
                               const UnicodeString& v) { clicks.push_back(id + L"=" + v); };
  m.grid->SetCells(1, 2, L"<CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"TRUE\" WIDTH=\"20\">");
  // The click at 8 lies inside the box's width of 20. Each click flips VALUE in the tag, and the
  // event gets the value after the flip: FALSE first, then TRUE.
  m.ClickControl(8);
  EXPECT_NE(Pos(L"VALUE=\"FALSE\"", m.grid->GetCells(1, 2)), 0);
  m.ClickControl(8);
  EXPECT_NE(Pos(L"VALUE=\"TRUE\"", m.grid->GetCells(1, 2)), 0);
  EXPECT_EQ(clicks, (std::vector<std::wstring>{L"c=FALSE", L"c=TRUE"}));
}

// Tab walks a cell's controls: each editor opens where a click on that
// control puts it, beside a check box of any size.
TEST(GridFixedEdit, TabToTheNextControlPlacesItsEditorWhereAClickDoes) {
  ControlGrid m;
  // The cell's own check box, 30 wide, pushes the controls to the right: e1 covers about 30 to 110
  // and e2 110 to 190. The click offsets below add this 30.
  m.grid->GetControlLook()->SetCheckBoxSize(30);
  m.grid->SetCells(1, 2,
                   L"<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"abc\" WIDTH=\"80\">"
                   L"<CONTROL TYPE=\"EDIT\" ID=\"e2\" VALUE=\"def\" WIDTH=\"80\">");
  m.grid->AddCheckBox(1, 2, false, false);
  TControlEdit* edit = m.grid->FEditControl;
  m.ClickControl(30 + 80 + 20);
  ASSERT_TRUE(edit->GetVisible());
  ASSERT_EQ(L"def", edit->GetText());
  // The position a click gives e2 is the reference that the Tab key is compared with at the end.
  const Integer clicked = edit->GetLeft();
  m.grid->SetFocus();
  Pump();
  m.ClickControl(30 + 20);
  ASSERT_TRUE(edit->GetVisible());
  ASSERT_EQ(L"abc", edit->GetText());
  // The key is posted to the edit's own window, so it takes the way of a real key press through
  // the message loop.
  PostMessageW(edit->GetHandle(), WM_KEYDOWN, VK_TAB, 1);
  Pump();
  ASSERT_TRUE(edit->GetVisible());
  EXPECT_EQ(L"def", edit->GetText());
  EXPECT_EQ(clicked, edit->GetLeft());
}

// A COMBO tag opens a combo with the handler's items, list style and drop
// count, asking for the height of that many items plus two, dropped down on
// the tag's value.
TEST(GridFixedEdit, ComboControlsOpenWithTheListTheHandlerGives) {
  ControlGrid m;
  m.grid->SetCells(1, 2, L"<CONTROL TYPE=\"COMBO\" ID=\"c1\" VALUE=\"item 7\" WIDTH=\"100\">");
  m.grid->OnControlComboList = [](TObject*, Integer, Integer, const UnicodeString&, const UnicodeString&,
                                  const UnicodeString&, TStrings* values, bool& edit, Integer& count) {
    // The items start at "item 0", so the tag's value "item 7" is at index 7. Setting edit to
    // false asks for a list without typing, which shows as csDropDownList.
    for (Integer i = 0; i < 12; ++i) values->Add(L"item " + IntToStr(i));
    edit = false;
    count = 5;
  };
  TControlCombo* combo = m.grid->FComboControl;
  std::vector<Integer> heights;
  const TWndMethod old = combo->WindowProc;
  // Records each height asked for while the combo opens. WM_WINDOWPOSCHANGING comes before the
  // size takes effect, so it shows the request itself, whatever height the combo has afterwards.
  // With SWP_NOSIZE set, cy means nothing and is skipped.
  combo->WindowProc = [&](TMessage& msg) {
    if (msg.Msg == WM_WINDOWPOSCHANGING) {
      const auto* wp = reinterpret_cast<WINDOWPOS*>(msg.LParam);
      if (!(wp->flags & SWP_NOSIZE)) heights.push_back(wp->cy);
    }
    old(msg);
  };
  m.ClickControl(20);
  // The hook goes once the combo is open, so that later messages add no heights.
  combo->WindowProc = old;
  ASSERT_TRUE(combo->GetVisible());
  EXPECT_EQ(csDropDownList, combo->GetStyle());
  EXPECT_EQ(12, combo->GetItems()->GetCount());
  EXPECT_EQ(7, combo->GetItemIndex());
  EXPECT_EQ(5, combo->GetDropDownCount());
  EXPECT_TRUE(combo->GetDroppedDown());
  std::wstring asked;
  for (Integer h : heights) asked += IntToStr(h) + L" ";
  // A drop count of 5 plus two gives 7 item heights. Other sizes may be asked for on the way, so
  // it is enough that this one is among them.
  EXPECT_NE(heights.end(), std::find(heights.begin(), heights.end(), combo->GetItemHeight() * 7)) << asked;
  combo->SetDroppedDown(false);
  m.grid->SetFocus();
  Pump();
}
