// The grid's drop-down cell editors through real key messages: each kind
// opened over a cell, its value committed by Enter, Up and Down through the
// grid's validation, Esc leaving the cell as it was, Tab by the grid's
// setting, a refused value keeping the editor open, and the grid's key and
// change events.
#include "DropDownTestUtil.h"

#include "dropdowns/GridDropDowns.h"
#include "grid/model/GridOptions.h"
#include "vcl/ImgList.h"

using namespace DropDownTest;

namespace {
// Column c (1..10) edits with drop-down kind c - 1 counted from the track bar.
TEditorType KindOf(Integer Col) { return TEditorType(edTrackbarDropDown + Col - 1); }

struct InplaceFixture {
  ShownForm form{900, 300};
  TZorOdudazEviv* grid;
  std::vector<std::wstring> validated;
  bool refuse = false;
  InplaceFixture() {
    grid = Make<TZorOdudazEviv>(form.get());
    grid->SetColCount(11);
    grid->SetRowCount(5);
    grid->SetBounds(0, 0, 880, 200);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    for (Integer c = 1; c < 11; ++c)
      for (Integer r = 1; r < 5; ++r) grid->SetCells(c, r, L"3");
    grid->OnGetEditorType = [](TObject*, Integer ACol, Integer, TEditorType& e) {
      if (ACol >= 1 && ACol <= 10) e = KindOf(ACol);
    };
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& Value, bool& Valid) {
      validated.push_back(Value);
      Valid = !refuse;
    };
    grid->SetFocus();
    Pump();
  }
  ~InplaceFixture() {
    grid->OnCellValidate = nullptr;
    if (grid->EditMode) grid->HideInplaceEdit();
    Pump();
  }
  void Open(Integer c, Integer r) {
    grid->FocusCell(c, r);
    grid->SetFocus();
    Pump();
    PostKey(grid->GetHandle(), VK_F2);
  }
  TZuvCustomDropDown* Editor() { return dynamic_cast<TZuvCustomDropDown*>(grid->EditCtrl); }
  bool EditorOpen() {
    return grid->EditMode && Editor() && Editor()->GetVisible() && GetFocus() == Editor()->GetHandle();
  }
  void KeyOnEditor(WPARAM vk) { PostKey(GetFocus(), vk); }
};
}  // namespace

TEST(InplaceDropDowns, EveryKindOpensCommitsByEnterAndLeavesTheCellOnEsc) {
  InplaceFixture f;
  TImageList images(8, 8);
  auto bmp = std::make_unique<TBitmap>(8, 8);
  for (int i = 0; i < 4; ++i) images.Add(bmp.get(), nullptr);
  f.grid->GridImages = &images;
  f.grid->AddDataImage(8, 1, 1, haLeft, vaTop);
  f.grid->AddDataImage(8, 2, 1, haLeft, vaTop);
  f.grid->SetCells(8, 1, L"1");
  f.grid->SetCells(8, 2, L"1");

  // What each kind is given to commit, and what the cell then holds.
  struct Case {
    Integer col;
    std::function<void(TZuvCustomDropDown*)> change;
    const wchar_t* stored;
  } cases[] = {
      {1, [](TZuvCustomDropDown* e) { static_cast<TGridTrackbarDropDown*>(e)->SetPosition(7); }, L"7"},
      {2, [](TZuvCustomDropDown* e) { e->SetText(L"memo"); }, L"memo"},
      {3, [](TZuvCustomDropDown* e) { e->SetText(L"42"); }, nullptr},
      {4, [](TZuvCustomDropDown* e) { e->SetText(L"10:30:00"); }, nullptr},
      {5, [](TZuvCustomDropDown* e) { e->SetTextDirect(L"detail"); }, L"detail"},
      {6, [](TZuvCustomDropDown* e) { e->SetTextDirect(L"multi"); }, L"multi"},
      {7, [](TZuvCustomDropDown* e) { static_cast<TGridColorDropDown*>(e)->SetSelectedColor(clRed); }, nullptr},
      {8, [](TZuvCustomDropDown* e) { static_cast<TGridImageDropDown*>(e)->SetImageIndex(2); }, nullptr},
      {9, [](TZuvCustomDropDown* e) { e->SetTextDirect(L"grid"); }, L"grid"},
      {10, [](TZuvCustomDropDown* e) { e->SetTextDirect(L"control"); }, L"control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    // Esc after a change: the cell keeps its text.
    const UnicodeString before = f.grid->GetCells(c.col, 2);
    f.Open(c.col, 2);
    ASSERT_TRUE(f.EditorOpen());
    EXPECT_EQ(f.Editor(), f.grid->EditCtrl);
    const TRect cell = f.grid->CellRect(c.col, 2);
    EXPECT_EQ(f.Editor()->GetLeft(), cell.Left);
    EXPECT_EQ(f.Editor()->GetTop(), cell.Top);
    c.change(f.Editor());
    f.KeyOnEditor(VK_ESCAPE);
    EXPECT_FALSE(f.grid->EditMode);
    EXPECT_EQ(f.grid->GetCells(c.col, 2), before);
    EXPECT_EQ(GetFocus(), f.grid->GetHandle());

    // Enter: the value goes through validation into the cell.
    f.validated.clear();
    f.Open(c.col, 1);
    ASSERT_TRUE(f.EditorOpen());
    c.change(f.Editor());
    f.KeyOnEditor(VK_RETURN);
    EXPECT_FALSE(f.grid->EditMode);
    ASSERT_EQ(f.validated.size(), 1u);
    if (c.stored) {
      EXPECT_EQ(f.validated[0], c.stored);
      EXPECT_EQ(f.grid->GetCells(c.col, 1), c.stored);
    }
  }
  EXPECT_EQ(f.grid->GetCells(3, 1).substr(0, 3), L"42" + UnicodeString(1, FormatSettings.DecimalSeparator));
  EXPECT_EQ(f.grid->GetCells(8, 1), L"2") << "a data image cell holds the index";
  EXPECT_EQ(f.grid->GetCells(8, 2), L"1");
  EXPECT_EQ(f.grid->GetColors(7, 1), clRed) << "the colour editor colours the cell";
  EXPECT_EQ(f.grid->GetColors(7, 2), clNone) << "Esc left the colour too";
  f.grid->GridImages = nullptr;
}

// The track bar shows each cell's own text, whatever an earlier edit left
// on the bar: a cell without a number shows empty (or the bar's 0 for a
// word), and leaving it untouched writes nothing into it.
TEST(InplaceDropDowns, TheTrackBarShowsTheCellsTextAndAnUntouchedEditWritesNothing) {
  InplaceFixture f;
  f.grid->SetCells(1, 1, L"10");
  f.grid->SetCells(1, 2, L"");
  f.grid->SetCells(1, 3, L"abc");
  struct Case {
    Integer row;
    const wchar_t *shows, *cell;
  } cases[] = {{1, L"10", L"10"}, {2, L"", L""}, {3, L"0", L"abc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    f.Open(1, c.row);
    ASSERT_TRUE(f.EditorOpen());
    EXPECT_EQ(f.grid->EditTrackBar()->GetText(), c.shows);
    f.KeyOnEditor(VK_DOWN);
    EXPECT_FALSE(f.grid->EditMode);
    EXPECT_EQ(f.grid->GetRow(), c.row + 1);
    EXPECT_EQ(f.grid->GetCells(1, c.row), c.cell);
  }
  EXPECT_TRUE(f.validated.empty());
}

TEST(InplaceDropDowns, ArrowsCommitAndMoveAndPopupKeysEndWhereTheyAre) {
  InplaceFixture f;
  f.Open(9, 2);
  ASSERT_TRUE(f.EditorOpen());
  f.Editor()->SetTextDirect(L"down");
  f.KeyOnEditor(VK_DOWN);
  EXPECT_EQ(f.grid->GetCells(9, 2), L"down");
  EXPECT_EQ(f.grid->GetRow(), 3) << "Down commits and moves";
  EXPECT_FALSE(f.grid->EditMode);

  // End with the popup closed moves the caret; the edit stays open.
  f.Open(5, 2);
  f.KeyOnEditor(VK_END);
  EXPECT_TRUE(f.EditorOpen());
  // PgDn with the popup open ends the edit without moving.
  f.Editor()->ShowDropDown();
  ASSERT_TRUE(f.Editor()->GetDroppedDown());
  f.Editor()->SetFocus();
  f.KeyOnEditor(VK_NEXT);
  EXPECT_FALSE(f.grid->EditMode);
  EXPECT_EQ(f.grid->GetRow(), 2);
  EXPECT_FALSE(f.grid->EditTrackBar()->GetDroppedDown());

  // Alt+Down opens the popup and keeps editing.
  f.Open(5, 3);
  PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_DOWN, 0x20000001);
  PostMessageW(GetFocus(), WM_SYSKEYUP, VK_DOWN, 0xE0000001);
  Pump();
  EXPECT_TRUE(f.grid->EditDetailPicker()->GetDroppedDown());
  EXPECT_TRUE(f.grid->EditMode);
  f.grid->EditDetailPicker()->HideDropDown(true);
  Pump();
}

TEST(InplaceDropDowns, ARefusedValueKeepsTheEditorOpenWithItsTextSelected) {
  InplaceFixture f;
  f.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& Value, bool& Valid) {
    Valid = Value != L"bad";
    if (!Valid) Value = L"fixed";
  };
  f.Open(10, 2);
  f.Editor()->SetTextDirect(L"bad");
  f.KeyOnEditor(VK_RETURN);
  ASSERT_TRUE(f.EditorOpen());
  EXPECT_EQ(f.Editor()->GetText(), L"fixed");
  EXPECT_EQ(f.Editor()->GetSelLength(), 5);
  EXPECT_EQ(f.grid->GetRow(), 2);
  f.Editor()->SetTextDirect(L"good");
  f.KeyOnEditor(VK_RETURN);
  EXPECT_FALSE(f.grid->EditMode);
  EXPECT_EQ(f.grid->GetCells(10, 2), L"good");
}

TEST(InplaceDropDowns, TabFollowsTheGridsSettingAndKeysReachTheGridsEvents) {
  InplaceFixture f;
  f.grid->OnCellValidate = nullptr;
  f.grid->SetOptions(f.grid->GetOptions() + TGridOptions{goTabs});
  TObject* sender = nullptr;
  std::vector<wchar_t> keys;
  f.grid->OnKeyPress = [&](TObject* s, wchar_t& k) {
    sender = s;
    keys.push_back(k);
  };
  std::vector<std::wstring> changes;
  f.grid->OnEditChange = [&](TObject*, Integer ACol, Integer ARow, const UnicodeString& v) {
    changes.push_back(std::to_wstring(ACol) + L"," + std::to_wstring(ARow) + L":" + v);
  };
  f.Open(9, 2);
  PostChars(GetFocus(), L"x");
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), L"9,2:x") << "OnEditChange with the display cell";
  f.KeyOnEditor(VK_TAB);
  EXPECT_EQ(f.grid->GetCells(9, 2), L"x");
  EXPECT_EQ(f.grid->GetCol(), 10) << "goTabs: Tab moves to the next cell";
  EXPECT_EQ(sender, f.grid->EditZevIrorPicker());
  if (f.grid->EditMode) f.KeyOnEditor(VK_ESCAPE);
  // Without goTabs and without validation Tab is not the editor's.
  f.grid->SetOptions(f.grid->GetOptions() - TGridOptions{goTabs});
  f.Open(9, 3);
  EXPECT_FALSE(f.grid->ShouldHandleTab());
  TMessage msg(CM_WANTSPECIALKEY, VK_TAB, 0);
  f.grid->EditZevIrorPicker()->Dispatch(msg);
  EXPECT_EQ(msg.Result, 0);
  f.KeyOnEditor(VK_RETURN);
  EXPECT_NE(std::find(keys.begin(), keys.end(), L'\r'), keys.end()) << "the grid saw Enter";
}

TEST(InplaceDropDowns, TheGridDropDownEditorFindsTheCellsItem) {
  InplaceFixture f;
  TGridZevIrorDropDown* z = f.grid->EditZevIrorPicker();
  EXPECT_EQ(f.grid->EditZevIrorPicker(), z) << "one instance per grid";
  z->GetColumns()->Add()->SetHeader(L"Name");
  for (const wchar_t* s : {L"Apple", L"Banana", L"Cherry"}) z->GetItems()->Add()->GetText()->Add(s);
  f.grid->SetCells(9, 1, L"Banana");
  f.Open(9, 1);
  EXPECT_EQ(z->GetItemIndex(), 1);
  EXPECT_EQ(z->GetText(), L"Banana");
  EXPECT_EQ(z->GetZevIror(), z->GetGrid());
  EXPECT_TRUE(z->GetGrid()->GetFixedRowAlways());
  // Down in the open popup and Enter take the next item into the cell.
  z->ShowDropDown();
  ASSERT_TRUE(PopupOpen(z));
  PostKey(z->GetGrid()->GetHandle(), VK_DOWN);
  PostKey(z->GetGrid()->GetHandle(), VK_RETURN);
  Pump();
  if (f.grid->EditMode) f.KeyOnEditor(VK_RETURN);
  EXPECT_EQ(f.grid->GetCells(9, 1), L"Cherry");
}

TEST(InplaceDropDowns, TheEditorsOwnButtonOpensItsPopup) {
  InplaceFixture f;
  f.Open(6, 1);
  ASSERT_TRUE(f.EditorOpen());
  ClickDropButton(f.Editor());
  EXPECT_TRUE(PopupOpen(f.Editor()));
  EXPECT_TRUE(f.grid->EditMode) << "the edit goes on in the popup";
  // Esc closes the popup with its changes cancelled and ends the edit.
  PostKey(f.grid->EditGridPicker()->GetListGrid()->GetHandle(), VK_ESCAPE);
  if (f.grid->EditMode) f.KeyOnEditor(VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.grid->EditGridPicker()));
  EXPECT_FALSE(f.grid->EditMode);
  EXPECT_EQ(f.grid->GetCells(6, 1), L"3");
}

TEST(InplaceDropDowns, AClickThatStartsTheEditPlacesTheCaret) {
  InplaceFixture f;
  f.grid->SetCells(2, 1, L"abcdefghij");
  f.grid->SetColWidths(2, 120);
  // Point at the middle of the cell's text, as the press that starts the edit.
  const TRect cell = f.grid->CellRect(2, 1);
  POINT pt{cell.Left + 40, cell.Top + cell.Height() / 2};
  ClientToScreen(f.grid->GetHandle(), &pt);
  SetCursorPos(pt.x, pt.y);
  f.grid->LButFlg = true;
  f.Open(2, 1);
  ASSERT_TRUE(f.EditorOpen());
  EXPECT_GT(f.Editor()->GetSelStart(), 0);
  EXPECT_LT(f.Editor()->GetSelStart(), 10);
  EXPECT_EQ(f.Editor()->GetSelLength(), 0);
  EXPECT_FALSE(f.grid->LButFlg);
  f.KeyOnEditor(VK_ESCAPE);
  // Outside the editor the selection stays as it was and the flag stays set.
  SetCursorPos(pt.x, pt.y + 150);
  f.grid->LButFlg = true;
  f.Open(9, 1);
  EXPECT_TRUE(f.grid->LButFlg) << "the grid drop-down places no caret";
  f.KeyOnEditor(VK_ESCAPE);
  f.grid->LButFlg = true;
  f.Open(2, 1);
  EXPECT_TRUE(f.grid->LButFlg);
}

TEST(InplaceDropDowns, AnEditorBelongsToAGrid) {
  ShownForm form;
  EXPECT_THROW(new TGridMemoDropDown(form.get()), EInvalidCast);
}

TEST(InplaceDropDowns, TheGridsStylePresetReachesTheEditorsMadeSoFar) {
  InplaceFixture f;
  f.Open(7, 1);  // the colour picker
  ASSERT_TRUE(f.EditorOpen());
  f.KeyOnEditor(VK_ESCAPE);
  f.Open(2, 1);  // the memo
  ASSERT_TRUE(f.EditorOpen());
  f.KeyOnEditor(VK_ESCAPE);
  ASSERT_TRUE(f.grid->FEditColorPicker && f.grid->FEditMemo);
  ASSERT_EQ(f.grid->FEditCalculator, nullptr);
  f.grid->SetComponentStyle(tsOffice2007Obsidian);
  EXPECT_EQ(f.grid->FEditColorPicker->GetComponentStyle(), tsOffice2007Obsidian);
  EXPECT_EQ(f.grid->FEditMemo->GetComponentStyle(), tsOffice2007Obsidian);
  EXPECT_EQ(f.grid->FEditCalculator, nullptr);
}

// The two list editors of the grid (the multi-column and the grid
// drop-down) opened on a cell holding Banana: a popup closed at once, or
// browsed, cancelled and opened again, leaves Banana in the cell; a browse
// that is accepted takes the next item.
TEST(InplaceDropDowns, ListEditorsClosedAtOnceOrAfterACancelKeepTheCellsItem) {
  struct Case {
    const char* name;
    std::vector<WPARAM> keys;  // pressed after F2, on the focused window
    const wchar_t* after;
  } cases[] = {
      {"popup opened and closed at once", {VK_F4, VK_F4}, L"Banana"},
      {"popup opened and Enter at once", {VK_F4, VK_RETURN}, L"Banana"},
      {"browse, Esc, reopen, close", {VK_F4, VK_DOWN, VK_ESCAPE, VK_F4, VK_F4}, L"Banana"},
      {"browse, Esc, reopen, Enter", {VK_F4, VK_DOWN, VK_ESCAPE, VK_F4, VK_RETURN}, L"Banana"},
      {"browse and Enter", {VK_F4, VK_DOWN, VK_RETURN}, L"Cherry"},
  };
  for (Integer col : {6, 9}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << col << " " << c.name);
      InplaceFixture f;
      auto fill = [](auto* dd) {
        if (dd->GetColumns()->GetCount() == 0) dd->GetColumns()->Add()->SetHeader(L"Name");
        for (const wchar_t* s : {L"Apple", L"Apricot", L"Banana", L"Cherry"}) dd->GetItems()->Add()->GetText()->Add(s);
      };
      if (col == 6)
        fill(f.grid->EditGridPicker());
      else
        fill(f.grid->EditZevIrorPicker());
      f.grid->SetCells(col, 1, L"Banana");
      f.Open(col, 1);
      ASSERT_TRUE(f.EditorOpen());
      TZuvCustomDropDown* editor = f.Editor();
      for (WPARAM k : c.keys) f.KeyOnEditor(k);
      EXPECT_FALSE(PopupOpen(editor));
      if (f.grid->EditMode) f.KeyOnEditor(VK_RETURN);
      EXPECT_FALSE(f.grid->EditMode);
      EXPECT_EQ(f.grid->GetCells(col, 1), c.after);
    }
  }
}
