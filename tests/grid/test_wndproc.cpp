// The grid's window procedure: its own posted messages, the editor
// controls' notifications, window clean-up, the foreign editor's keys, the
// simulated click, and the scrolling glue (synchronised grids, moving the
// row with the view, cell controls, disjunct cells, the snapshot form).
#include "grid_test_util.h"

#include <memory>
#include <set>

#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIrorUnit.h"
#include "grid/view/AuxWindows.h"
#include "grid/view/SearchPanel.h"
#include "vcl/StdCtrls.h"

using namespace GridTest;

namespace {

// A link whose control is a plain edit: a foreign editor in the grid.
class TTestLink : public TEditLink {
 public:
  using TEditLink::TEditLink;
  // The link only hands out the control a test has put in edit, and null before that. The test
  // creates the control with the grid as its owner, so the link must not free it.
  TWinControl* GetEditControl() override { return edit; }
  ControlsTest::TTestEdit* edit = nullptr;
};

}  // namespace

TEST(GridWndProc, PostedEditAndFilterMessagesReachTheirEvents) {
  ShownGrid g;
  std::vector<TPoint> done;
  g.grid->OnEditCellDone = [&](TObject*, Integer c, Integer r) { done.emplace_back(c, r); };
  g.grid->SetOptions(g.grid->GetOptions() << goEditing);
  // The first parameter carries the column and the second the row, which is why 2, 3 arrives as
  // TPoint(2, 3).
  PostMessageW(g.h, ZevIror::WM_GRIDEDITDONE, 2, 3);
  Pump();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], TPoint(2, 3));
  // With the double-click setting off, a finished edit leaves the option alone; the next part
  // shows the opposite.
  EXPECT_TRUE(g.grid->GetOptions().Contains(goEditing));

  // Editing on double click only: every finished edit takes editing away again.
  g.grid->GetMouseActions()->SetEditOnDblClickOnly(true);
  // Editing is switched on by hand here, standing for the double click that would have begun it.
  g.grid->SetOptions(g.grid->GetOptions() << goEditing);
  g.grid->EditMode = true;
  PostMessageW(g.h, ZevIror::WM_GRIDEDITDONE, 1, 1);
  Pump();
  EXPECT_EQ(done.size(), 2u);
  EXPECT_FALSE(g.grid->GetOptions().Contains(goEditing));
  EXPECT_FALSE(g.grid->EditMode);

  // The starting values differ from the expected ones, so an event that never came would fail the
  // checks.
  Integer col = -1;
  UnicodeString cond;
  TFilterType type = ftStartsWith;
  g.grid->OnFilterEditDone = [&](TObject*, Integer c, const UnicodeString& s, TFilterType t) {
    col = c, cond = s, type = t;
  };
  // The message itself carries nothing. The event's column, condition and type come from these
  // three fields, so they have to be set before the message is handled.
  g.grid->FEditFilterColumn = 4;
  g.grid->FEditFilterCondition = L"ab*";
  g.grid->FEditFilterType = ftContains;
  PostMessageW(g.h, ZevIror::WM_FILTEREDITUPDATE, 0, 0);
  Pump();
  EXPECT_EQ(col, 4);
  EXPECT_EQ(cond, L"ab*");
  EXPECT_EQ(type, ftContains);
}

TEST(GridWndProc, TypedTextReachesTheCellWithEveryKeystroke) {
  ShownGrid g;
  // A spin editor stands in as a plain edit among the grid's children.
  auto* spin = new ControlsTest::TTestEdit(g.grid);
  // An edit reports its changes to its parent window through WM_COMMAND, so it has to be a child
  // of the grid for the grid to hear of them.
  spin->SetParent(g.grid);
  spin->HandleNeeded();
  g.grid->FocusCell(2, 3);
  g.grid->EditMode = true;
  g.grid->FShowEditProcess = true;
  struct Case {
    const char* name;
    TEditorType kind;
    bool editStart;
    UnicodeString cell;
  } cases[] = {
      {"spin editor", edSpinEdit, false, L"12"},
      {"edit with button", edEditBtn, false, L"12"},
      {"during a mouse press", edSpinEdit, true, L""},
      {"check box: no text", edCheckBox, false, L""},
  };
  for (const Case& c : cases) {
    g.grid->SetCells(2, 3, L"");
    spin->SetText(L"");
    g.grid->SetCells(2, 3, L"");
    g.grid->EditControl = c.kind;
    g.grid->FEditStart = c.editStart;
    spin->SetFocus();
    std::vector<UnicodeString> seen;
    for (wchar_t ch : {L'1', L'2'}) {
      PostMessageW(spin->GetHandle(), WM_CHAR, ch, 1);
      Pump();
      // The cell is read after each character: written live it holds 1 and then 12. Looking only
      // at the end could not tell this from text written once when editing finishes.
      seen.push_back(g.grid->GetCells(2, 3));
    }
    EXPECT_EQ(seen.back(), c.cell) << c.name;
    if (!c.cell.empty()) EXPECT_EQ(seen.front(), L"1") << c.name << ": the first keystroke already";
  }
  // Both are put back so that the second part runs outside an edit.
  g.grid->FEditStart = false;
  g.grid->EditMode = false;

  // Each keystroke reaches the edit's own change event once, whether or not
  // the text is written live.
  for (bool live : {true, false}) {
    g.grid->FShowEditProcess = live;
    // A new edit for each pass, so that its text and its event count start from nothing.
    auto* edit = new TEdit(g.grid);
    edit->SetParent(g.grid);
    edit->HandleNeeded();
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetFocus();
    PostMessageW(edit->GetHandle(), WM_CHAR, L'x', 1);
    Pump();
    // The grid's own handling of the notification must neither swallow the edit's event nor raise
    // it a second time.
    EXPECT_EQ(changes, 1) << (live ? "written live" : "not written live");
    delete edit;
  }
}

TEST(GridWndProc, ComboEditorNotificationsFireTheComboEvents) {
  ShownGrid g;
  // The item list does not own the objects attached to it, so locals will do; they are recognised
  // by address.
  TObject a, b, c;
  auto* combo = new TComboBox(g.grid);
  combo->SetParent(g.grid);
  combo->SetBounds(10, 10, 120, 120);
  combo->GetItems()->AddObject(L"alpha", &a);
  combo->GetItems()->AddObject(L"beta", &b);
  combo->GetItems()->AddObject(L"gamma", &c);
  combo->HandleNeeded();
  // With real column 1 hidden, display columns 0, 1 and 2 show real columns 0, 2 and 3. The cell
  // focused below as column 2 must therefore be reported as column 3.
  g.grid->HideColumn(1);
  g.grid->FocusCell(2, 4);  // real column 3
  g.grid->EditMode = true;
  g.grid->EditControl = edComboList;
  struct Seen {
    Integer col, row, index;
    UnicodeString text;
    TObject* object;
  };
  std::vector<Seen> changes, objects;
  std::vector<TPoint> closeUps, dropDowns;
  g.grid->OnComboChange = [&](TObject*, Integer col, Integer row, Integer i, const UnicodeString& s) {
    changes.push_back({col, row, i, s, nullptr});
  };
  g.grid->OnComboObjectChange = [&](TObject*, Integer col, Integer row, Integer i, const UnicodeString& s,
                                    TObject* o) { objects.push_back({col, row, i, s, o}); };
  // The close-up and drop-down events pass the row before the column, the reverse of the change
  // events; the points built here put the column first again.
  g.grid->OnComboCloseUp = [&](TObject*, Integer row, Integer col) { closeUps.emplace_back(col, row); };
  g.grid->OnComboDropDown = [&](TObject*, Integer row, Integer col) { dropDowns.emplace_back(col, row); };

  // Choosing an item from code sends no selection notification, so the single change counted below
  // comes from the Down key, which moves from index 0 to 1.
  combo->SetItemIndex(0);
  combo->SetFocus();
  PostMessageW(combo->GetHandle(), WM_KEYDOWN, VK_DOWN, 1);
  // Windows sets the two highest bits for a key that is being released; the low part is the repeat
  // count of 1.
  PostMessageW(combo->GetHandle(), WM_KEYUP, VK_DOWN, 0xC0000001);
  Pump();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].col, 3) << "the real column";
  EXPECT_EQ(changes[0].row, 4);
  EXPECT_EQ(changes[0].index, 1);
  EXPECT_EQ(changes[0].text, L"beta");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].object, &b);

  // Closing the list with DirectComboClose: the change only when the text
  // differs from the cell's text at the start, the object every time.
  g.grid->GetMouseActions()->DirectComboClose = true;
  // The combo stands on beta after the Down key, so closing it now finds the text equal to the one
  // the edit began with.
  g.grid->Edit().SetTextBefore(L"beta");
  changes.clear();
  objects.clear();
  // Opening and closing the list by message makes the combo send the same drop-down and close-up
  // notifications as a user's click.
  SendMessageW(combo->GetHandle(), CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageW(combo->GetHandle(), CB_SHOWDROPDOWN, FALSE, 0);
  Pump();
  EXPECT_EQ(dropDowns, std::vector<TPoint>{TPoint(3, 4)});
  EXPECT_EQ(closeUps, std::vector<TPoint>{TPoint(3, 4)});
  EXPECT_TRUE(changes.empty());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].object, &b);
  // Closing the list has also changed the editor kind set above from edComboList, so the last part
  // runs with edComboEdit.
  EXPECT_EQ(g.grid->EditControl, edComboEdit);

  // Again a silent choice: gamma differs from the stored beta, and the change is reported only
  // when the list closes.
  combo->SetItemIndex(2);
  SendMessageW(combo->GetHandle(), CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageW(combo->GetHandle(), CB_SHOWDROPDOWN, FALSE, 0);
  Pump();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].text, L"gamma");
  // These lists were not cleared after the first close, so two entries mean one for each close.
  EXPECT_EQ(objects.size(), 2u);
  EXPECT_EQ(closeUps.size(), 2u);
  g.grid->EditMode = false;
}

TEST(GridWndProc, ClosingTheWindowTakesAwayFocusFrameAndDropTarget) {
  ShownGrid g;
  g.grid->GetFocusHelper()->SetEnabled(true);
  g.grid->FocusCell(2, 2);
  ZevIror::FocusGrid = g.grid;
  g.grid->ShowFocusHelper(g.grid->CellRect(2, 2));
  ASSERT_TRUE(g.grid->FFocusWindow && g.grid->FFocusWindow->HandleAllocated());
  // The handle is kept because the frame may no longer exist after the window is recreated.
  const HWND frame = g.grid->FFocusWindow->GetHandle();
  ASSERT_TRUE(IsWindowVisible(frame));
  // Windows may give a new window the number of a destroyed one, so comparing handles proves
  // little. The mark tells whether a handle still means the same window.
  TestUtil::MarkWindow(frame);
  g.grid->GetDragDropSettings()->SetOleDropTarget(true);
  // Remembered rather than required: the checks that depend on the drop target run only where it
  // could be registered.
  const bool registered = g.grid->FOleDropTargetAssigned;
  const HWND old = g.h;
  TestUtil::MarkWindow(old);
  g.grid->RecreateWnd();
  // RecreateWnd takes the old window away; this makes sure there is a new one before its handle is
  // asked for.
  g.grid->HandleNeeded();
  EXPECT_EQ(ZevIror::FocusGrid, nullptr) << "the frame goes with the window";
  EXPECT_FALSE(TestUtil::IsMarkedWindow(frame) && IsWindowVisible(frame)) << "the frame is hidden or gone";
  if (registered) {
    EXPECT_FALSE(TestUtil::IsMarkedWindow(g.grid->GetHandle())) << "a new window";
    EXPECT_FALSE(TestUtil::IsMarkedWindow(old)) << "the old one is gone, and its drop target with it";
  }
}

TEST(GridWndProc, AForeignEditorGetsTabArrowsAndCharactersWithTabNavigation) {
  for (bool tabs : {false, true}) {
    ShownGrid g;
    auto link = std::make_unique<TTestLink>(nullptr);
    link->edit = new ControlsTest::TTestEdit(g.grid);
    link->edit->SetParent(g.grid);
    // The link is used without the grid having opened it as an editor, so its grid is set by hand,
    // and before SetFocus.
    link->FGrid = g.grid;
    if (tabs) g.grid->SetOptions(g.grid->GetOptions() << goTabs);
    link->SetFocus(true);
    Pump();
    // With this message Windows asks a control which keys it wants for itself; without the Tab
    // flag, Tab is left to the dialog navigation.
    const LRESULT code = SendMessageW(link->edit->GetHandle(), WM_GETDLGCODE, 0, 0);
    EXPECT_EQ((code & DLGC_WANTTAB) != 0, tabs);
    if (tabs) EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTCHARS);
    // The link is destroyed at the end of the pass, before the grid and the edit the grid owns.
    // Putting the kept window procedure back stops the edit from calling into a link that is gone.
    link->edit->WindowProc = g.grid->FGridControlWndProc;
  }
}

TEST(GridWndProc, ClientAreaEndsAboveTheSearchBar) {
  for (bool wide : {false, true}) {
    // Thirty columns need a horizontal scroll bar and three do not, which gives one layout with
    // the bar and one without.
    ShownGrid g(wide ? 30 : 3, 4);
    g.grid->GetSearchFooter()->SetVisible(true);
    Pump();
    const bool hscroll = (GetWindowLongW(g.h, GWL_STYLE) & WS_HSCROLL) != 0;
    EXPECT_EQ(hscroll, wide);
    // The client area loses the panel and, where shown, the scroll bar: a height of 300 with a
    // panel of 30 and a bar of 17 would end at 253.
    const Integer panel = g.grid->FSearchPanel->GetHeight();
    EXPECT_EQ(g.grid->GetClientRect().Bottom,
              g.grid->GetHeight() - panel - (hscroll ? GetSystemMetrics(SM_CYHSCROLL) : 0));
  }
}

TEST(GridWndProc, ForcedClickSelectsSilentlyAndRestoresTheEventsWhenTheClickRaises) {
  ShownGrid g;
  int downs = 0, ups = 0;
  g.grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++downs; };
  g.grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++ups; };
  g.grid->ForceMouseOnCell(3, 4);
  EXPECT_EQ(g.Cur(), TPoint(3, 4));
  EXPECT_FALSE(g.grid->FForceSel);
  // The forced selection asks no OnSelectCell; the click it makes still
  // reaches OnClick, which may raise.
  g.grid->OnClick = [](TObject*) { throw Exception(L"refused loudly"); };
  EXPECT_THROW(g.grid->ForceMouseOnCell(2, 2), Exception);
  EXPECT_FALSE(g.grid->FForceSel);
  // Left in place, it would raise again at the real click below.
  g.grid->OnClick = nullptr;
  // The application's events are back: a real click reaches them.
  const TRect r = g.grid->CellRect(1, 1);
  PostMessageW(g.h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 3));
  PostMessageW(g.h, WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
  Pump();
  // Both counters run from the start of the test. One each means that the two forced clicks were
  // silent and that the handlers came back even after the click that raised.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST(GridScrollGlue, SynchronisedGridFollowsRowAndScroll) {
  ShownGrid g(6, 60);
  // The form owns the second grid and frees it with itself.
  auto* other = new TZorOdudazEviv(g.form.get());
  other->SetParent(g.form.get());
  other->SetColCount(6);
  // Both grids have 60 rows, so a row or top row taken from the first also exists in the second.
  other->SetRowCount(60);
  other->SetBounds(0, 365, 480, 30);
  g.grid->GetSyncGrid()->SetGrid(other);
  g.grid->GetSyncGrid()->SelectionRow = true;
  g.grid->GetSyncGrid()->ScrollVertical = true;
  g.grid->SetFocus();
  g.grid->FocusCell(1, 1);
  g.PostKey(VK_DOWN);
  g.PostKey(VK_DOWN);
  EXPECT_EQ(g.Cur().Y, 3);
  EXPECT_EQ(other->GetRowEx(), 3);
  // Scrolling alone, without moving the current row, checks the second switch separately from the
  // first.
  g.grid->SetTopRowEx(20);
  EXPECT_EQ(other->GetTopRowEx(), 20);
}

TEST(GridScrollGlue, MoveRowOnScrollKeepsTheRowInView) {
  ShownGrid g(6, 60);
  g.grid->GetNavigation()->MoveRowOnScroll = true;
  g.grid->FocusCell(1, 2);
  const Integer visible = g.grid->GetVisibleRowCount();
  // Scrolling down with the row in view takes it to the last visible row.
  PostMessageW(g.h, WM_VSCROLL, SB_LINEDOWN, 0);
  Pump();
  EXPECT_EQ(g.grid->GetTopRowEx(), 2);
  // With 10 rows visible, for example, rows 2 to 11 show after the step and the current row goes
  // to 11.
  EXPECT_EQ(g.Cur().Y, 2 + visible - 1);
  // A row left above the view comes down to its top.
  g.grid->FocusCell(1, 2);
  PostMessageW(g.h, WM_VSCROLL, SB_PAGEDOWN, 0);
  Pump();
  EXPECT_GT(g.grid->GetTopRowEx(), 2);
  // Row 2 has gone out above the view, so it is replaced by the top row and not by the last
  // visible one.
  EXPECT_EQ(g.Cur().Y, g.grid->GetTopRowEx());
  // Back at the top, the first normal row.
  PostMessageW(g.h, WM_VSCROLL, SB_TOP, 0);
  Pump();
  EXPECT_EQ(g.grid->GetTopRowEx(), 1);
  EXPECT_EQ(g.Cur().Y, 1);
}

TEST(GridScrollGlue, ScrollingClosesEditorsThatCannotFollowTheirCell) {
  struct THidingGrid : TZorOdudazEviv {
    using TZorOdudazEviv::TZorOdudazEviv;
    // Counts without calling the base class, so the test sees only that the grid asked for the
    // editor to be hidden.
    void HideInplaceEdit() override { ++hides; }
    int hides = 0;
  };
  const std::pair<TEditorType, int> cases[] = {
      {edNormal, 0}, {edUpperCase, 0}, {edComboList, 1}, {edSpinEdit, 1}, {edDateEdit, 1}};
  for (auto [kind, hides] : cases) {
    // A fresh grid for each kind, so hides starts at zero.
    ShownGridOf<THidingGrid> g(6, 60);
    g.grid->EditMode = true;
    g.grid->EditControl = kind;
    g.grid->SetTopRowEx(10);
    EXPECT_EQ(g.grid->hides, hides) << int(kind);
    g.grid->EditMode = false;
  }
}

TEST(GridScrollGlue, CellControlsFollowTheirCells) {
  ShownGrid g(12, 40);
  auto* fixedCtl = new ControlsTest::TTestEdit(g.grid);
  auto* normalCtl = new ControlsTest::TTestEdit(g.grid);
  auto* lastCtl = new ControlsTest::TTestEdit(g.grid);
  g.grid->SetCellControls(0, 5, fixedCtl);
  g.grid->SetCellControls(3, 2, normalCtl);
  // With column 1 hidden, real column 3 shows in display column 2.
  g.grid->HideColumn(1);
  // The positions are worked out again because hiding a column has moved the cells.
  g.grid->CellControlsUpdate(true);
  auto at = [&](TControl* c) { return TPoint(c->GetLeft(), c->GetTop()); };
  const TRect cell = g.grid->CellRect(2, 2);
  EXPECT_EQ(at(normalCtl), TPoint(cell.Left, cell.Top));
  EXPECT_TRUE(normalCtl->GetVisible());

  // Scrolled away, the normal cell's control hides; the fixed column's stays.
  g.grid->SetTopRowEx(20);
  EXPECT_FALSE(normalCtl->GetVisible());
  // Row 5 has scrolled off as well; being in fixed column 0 is what keeps this control from being
  // hidden.
  EXPECT_TRUE(fixedCtl->GetVisible());
  g.grid->SetTopRowEx(1);
  EXPECT_TRUE(normalCtl->GetVisible());

  // The partly visible column after the last whole one still shows its control.
  const Integer partCol = g.grid->GetLeftCol() + g.grid->GetVisibleColCount();
  // Controls are stored under real columns, so the display column is converted first: with column
  // 1 hidden, display column 7 is real column 8.
  g.grid->SetCellControls(g.grid->RealColIndex(partCol), 3, lastCtl);
  g.grid->CellControlsUpdate(true);
  EXPECT_TRUE(lastCtl->GetVisible());
}

TEST(GridScrollGlue, DisjunctCellsFollowShiftArrowsAndSpace) {
  ShownGrid g;
  g.grid->GetMouseActions()->SetDisjunctCellSelect(true);
  // With editing on, Space could open the cell's editor instead of listing the cell.
  g.grid->SetOptions(g.grid->GetOptions() >> goEditing);
  auto listed = [&] {
    std::set<std::pair<Integer, Integer>> s;
    for (Integer i = 0; i < g.grid->FSelectedCells->GetCount(); ++i) {
      // An entry packs the column into the low 16 bits and the row into the high ones, so cell (4,
      // 5) is 0x00050004. Unsigned, the shift brings in no sign bits.
      const uint32_t v = uint32_t(g.grid->FSelectedCells->GetInteger(i));
      s.insert({Integer(v & 0xFFFF), Integer(v >> 16)});
    }
    return s;
  };
  g.grid->FocusCell(2, 2);
  g.PostKey(VK_SPACE);
  EXPECT_EQ(listed(), (std::set<std::pair<Integer, Integer>>{{2, 2}}));
  {
    // With Ctrl held, the second cell joins the one already listed.
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    g.grid->FocusCell(4, 5);
    g.PostKey(VK_SPACE);
  }
  EXPECT_EQ(listed(), (std::set<std::pair<Integer, Integer>>{{2, 2}, {4, 5}}));
  {
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    g.PostKey(VK_SPACE);  // toggles it off again
  }
  EXPECT_EQ(listed(), (std::set<std::pair<Integer, Integer>>{{2, 2}}));

  // Shift with an arrow lists the range but the current cell; what was
  // listed outside it stays.
  g.grid->SetOptions(g.grid->GetOptions() << goRangeSelect);
  g.grid->FocusCell(1, 1);
  {
    ControlsTest::KeyStateScope shift({VK_SHIFT});
    g.PostKey(VK_RIGHT);
    g.PostKey(VK_DOWN);
  }
  ASSERT_EQ(g.Cur(), TPoint(2, 2));
  EXPECT_EQ(listed(), (std::set<std::pair<Integer, Integer>>{{1, 1}, {2, 1}, {1, 2}}))
      << "the current cell, listed before by Space, is not among them";
  {
    ControlsTest::KeyStateScope shift({VK_SHIFT});
    g.PostKey(VK_DOWN);
  }
  // The current cell is now (2, 3), so the range has grown to columns 1 to 2 and rows 1 to 3. The
  // cell just left, (2, 2), is listed again and (2, 3) is the one kept out.
  EXPECT_EQ(listed(), (std::set<std::pair<Integer, Integer>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}}));
  g.grid->SetOptions(g.grid->GetOptions() >> goRangeSelect);

  // A refused cell changes nothing.
  const auto before = listed();
  g.grid->OnSelectCell = [](TObject*, Integer, Integer, bool& can) { can = false; };
  // The current cell (2, 3) is not listed, so a Space that ignored the refusal would change the
  // list.
  g.PostKey(VK_SPACE);
  EXPECT_EQ(listed(), before);
}

TEST(GridScrollGlue, OnlyRowIsEmptiedAndSnapshotFormShowsTheRange) {
  ShownGrid g(4, 2);
  g.grid->SetCells(1, 1, L"keep the row");
  Integer deleted = -1;
  g.grid->OnAutoDeleteRow = [&](TObject*, Integer r) { deleted = r; };
  // Row 1 is the only normal row below the fixed one. Its text is cleared and the row count stays
  // at 2, but the event still reports the row.
  g.grid->DoDeleteRow(1);
  EXPECT_EQ(g.grid->GetRowCount(), 2);
  EXPECT_EQ(g.grid->GetCells(1, 1), L"");
  EXPECT_EQ(deleted, 1);

  // The caller owns the returned form. The rectangle gives left, top, right and bottom, so it
  // covers columns 1 to 2 and rows 0 to 1.
  std::unique_ptr<TForm> form(g.grid->SelectionToForm(TGridRect{1, 0, 2, 1}));
  ASSERT_TRUE(form);
  const TRect a = g.grid->CellRect(1, 0), b = g.grid->CellRect(2, 1);
  // The form runs from the left edge of the first cell to the right edge of the last, plus one
  // pixel: edges at 65 and 193 would make it 129 wide.
  EXPECT_EQ(form->GetWidth(), b.Right - a.Left + 1);
  EXPECT_EQ(form->GetHeight(), b.Bottom - a.Top + 1);
  EXPECT_TRUE(form->GetAlphaBlend());
  // Alpha runs from 0 to 255, so 192 is about three quarters opaque.
  EXPECT_EQ(form->GetAlphaBlendValue(), 192);
  // The form comes back hidden; showing it is left to the caller.
  EXPECT_FALSE(form->GetVisible());
  EXPECT_EQ(g.grid->GetVersionString(), L"8.2.4.1 Jan, 2017");
}
