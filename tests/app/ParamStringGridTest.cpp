// The parameter table on its own, on a form: keyboard, scrolling and the edit
// cycle that the tool's handlers rely on.
#include <gtest/gtest.h>

#include "PostedInput.h"
#include "app/ParamStringGrid.h"
#include "common/TestUtil.h"
#include "vcl/Forms.h"

using PostedInput::Key;

namespace {

UnicodeString WindowText(HWND h) {
  const int n = GetWindowTextLengthW(h);
  UnicodeString s(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(h, s.data(), n + 1);
  s.resize(wcslen(s.c_str()));
  return s;
}

class ParamStringGridTest : public ::testing::Test {
 protected:
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TParamStringGrid* g = nullptr;
  std::vector<std::wstring> validated;
  std::vector<Word> keysUp;

  void SetUp() override {
    form->SetBounds(0, 0, 520, 320);
    g = new TParamStringGrid(form.get());
    g->SetParent(form.get());
    g->SetBounds(0, 0, 489, 249);
    form->Show();
    g->SetRowCount(31);
    for (int r = 1; r < 31; ++r) {
      g->SetCells(0, r, L"P" + std::to_wstring(r));
      g->SetCells(1, r, std::to_wstring(r));
    }
    g->OnCellValidate = [this](TObject*, int, int, UnicodeString& v, bool& ok) {
      validated.push_back(v);
      ok = v != L"bad";
      if (!ok) {
        g->SetInvalidEntryTitle(L"T");
        g->SetInvalidEntryText(L"no");
      }
    };
    g->IParamTable::OnKeyUp = [this](TObject*, Word& k, uint32_t) { keysUp.push_back(k); };
    g->SetCol(1);
    g->SetFocus();
    TestUtil::PumpMessages();
  }
  void TearDown() override {
    form.reset();
    TestUtil::PumpMessages();
  }
  // Replaces the open editor's text as typing over a selection does.
  void Retype(const wchar_t* text) {
    SendMessageW(g->EditorHandle(), EM_SETSEL, 0, -1);
    PostedInput::Type(g->EditorHandle(), text);
  }
};

TEST_F(ParamStringGridTest, KeysMoveAndScrollTheCurrentRowIntoView) {
  Key(g->Handle(), VK_NEXT);
  Key(g->Handle(), VK_NEXT);
  Key(g->Handle(), VK_NEXT);
  Key(g->Handle(), VK_NEXT);
  EXPECT_EQ(g->GetRow(), 30);
  EXPECT_GT(g->GetTopRow(), 1);
  const TRect rc = g->CellRect(1, 30);
  RECT client{};
  GetClientRect(g->Handle(), &client);
  EXPECT_LE(rc.Bottom, client.bottom);
  EXPECT_GT(rc.Bottom, rc.Top);
  Key(g->Handle(), VK_PRIOR);
  Key(g->Handle(), VK_PRIOR);
  Key(g->Handle(), VK_PRIOR);
  Key(g->Handle(), VK_PRIOR);
  EXPECT_EQ(g->GetRow(), 1);
  EXPECT_EQ(g->GetTopRow(), 1);
  Key(g->Handle(), VK_DOWN);
  Key(g->Handle(), VK_LEFT);
  EXPECT_EQ(g->GetRow(), 2);
  EXPECT_EQ(g->GetCol(), 0);
  Key(g->Handle(), VK_UP);
  Key(g->Handle(), VK_UP);
  EXPECT_EQ(g->GetRow(), 1);  // never onto the header
  // Key-up reaches the table's handler, from the grid and from its editor.
  EXPECT_EQ(keysUp.back(), VK_UP);
}

TEST_F(ParamStringGridTest, TypingStartsTheEditorAndEscapeCancels) {
  PostedInput::Type(g->Handle(), L"7");
  HWND ed = g->EditorHandle();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(WindowText(ed), L"7");
  keysUp.clear();
  Key(ed, VK_ESCAPE);
  EXPECT_EQ(keysUp, std::vector<Word>{VK_ESCAPE});
  EXPECT_EQ(g->EditorHandle(), nullptr);
  EXPECT_EQ(g->GetCells(1, 1), L"1");
  EXPECT_TRUE(validated.empty());

  // No editing while the edit switch is off.
  g->SetEditing(false);
  PostedInput::Type(g->Handle(), L"7");
  Key(g->Handle(), VK_F2);
  EXPECT_EQ(g->EditorHandle(), nullptr);
  EXPECT_EQ(g->GetCells(1, 1), L"1");
}

TEST_F(ParamStringGridTest, OnlyChangedTextIsValidatedAndRefusalKeepsTheOldText) {
  Key(g->Handle(), VK_F2);
  ASSERT_NE(g->EditorHandle(), nullptr);
  Key(g->EditorHandle(), VK_RETURN);  // unchanged: no validation
  EXPECT_TRUE(validated.empty());
  EXPECT_EQ(g->EditorHandle(), nullptr);  // and Enter's character did not reopen it
  Key(g->Handle(), VK_F2);
  // Typed text is not in the table until the edit ends.
  Retype(L"bad");
  EXPECT_EQ(WindowText(g->EditorHandle()), L"bad");
  EXPECT_EQ(g->GetCells(1, 1), L"1");
  Key(g->EditorHandle(), VK_RETURN);
  EXPECT_EQ(validated, std::vector<std::wstring>{L"bad"});
  EXPECT_EQ(g->GetCells(1, 1), L"1");
  EXPECT_TRUE(g->BalloonVisible());
  // Where the editor has no balloon tip of its own, the tooltip shows.
  if (HWND tip = g->BalloonHandle()) {
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t text[64] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = g->Handle();
    ti.uId = 1;
    ti.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"no");
  }
  ASSERT_NE(g->EditorHandle(), nullptr);
  EXPECT_EQ(WindowText(g->EditorHandle()), L"1");
  Retype(L"good");
  Key(g->EditorHandle(), VK_RETURN);
  EXPECT_EQ(g->GetCells(1, 1), L"good");
  EXPECT_FALSE(g->BalloonVisible());
  EXPECT_EQ(g->EditorHandle(), nullptr);
}

TEST_F(ParamStringGridTest, LeavingTheCellEndsTheEditThroughValidation) {
  // A refused value keeps the current cell; an accepted one lets it move.
  Key(g->Handle(), VK_F2);
  Retype(L"bad");
  Key(g->EditorHandle(), VK_DOWN);
  EXPECT_EQ(g->GetRow(), 1);
  EXPECT_EQ(g->GetCells(1, 1), L"1");
  EXPECT_TRUE(g->BalloonVisible());
  Retype(L"11");
  Key(g->EditorHandle(), VK_DOWN);
  EXPECT_EQ(g->GetRow(), 2);
  EXPECT_EQ(g->GetCells(1, 1), L"11");
  EXPECT_EQ(validated, (std::vector<std::wstring>{L"bad", L"11"}));

  // Focus leaving grid and editor ends the edit too.
  Key(g->Handle(), VK_F2);
  Retype(L"bad");
  ::SetFocus(nullptr);
  TestUtil::PumpMessages();
  EXPECT_EQ(validated.back(), L"bad");
  EXPECT_EQ(g->GetCells(1, 2), L"2");
}

TEST_F(ParamStringGridTest, TabEndsTheEditThroughValidationAndReachesTheTable) {
  // The editor takes Tab from the form's focus order, as it takes Enter.
  Key(g->Handle(), VK_F2);
  ASSERT_NE(g->EditorHandle(), nullptr);
  EXPECT_TRUE(SendMessageW(g->EditorHandle(), WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB);
  Retype(L"bad");
  keysUp.clear();
  Key(g->EditorHandle(), VK_TAB);
  EXPECT_EQ(validated, std::vector<std::wstring>{L"bad"});
  EXPECT_TRUE(keysUp.empty());  // a refused value keeps the row
  ASSERT_NE(g->EditorHandle(), nullptr);
  EXPECT_EQ(GetFocus(), g->EditorHandle());
  Retype(L"12");
  Key(g->EditorHandle(), VK_TAB);
  EXPECT_EQ(g->GetCells(1, 1), L"12");
  EXPECT_EQ(g->EditorHandle(), nullptr);
  EXPECT_EQ(keysUp, std::vector<Word>{VK_TAB});
  EXPECT_TRUE(GetFocus() == g->Handle());
}

TEST_F(ParamStringGridTest, ListRowsEditThroughTheOfferedItems) {
  g->IParamTable::OnGetEditorType = [this](TObject*, int, int r, TParamEditorKind& k) {
    if (r != 3) return;
    k = pekComboList;
    g->ClearComboString();
    g->AddComboString(L"On");
    g->AddComboString(L"Off");
  };
  g->SetCells(1, 3, L"Off");
  g->SetRow(3);
  Key(g->Handle(), VK_F2);
  ASSERT_TRUE(g->EditorIsList());
  HWND list = g->EditorHandle();
  EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 1);  // the current value is picked
  // The list lies on the cell.
  RECT lr{};
  GetWindowRect(list, &lr);
  MapWindowPoints(nullptr, g->Handle(), reinterpret_cast<POINT*>(&lr), 2);
  const TRect cell = g->CellRect(1, 3);
  EXPECT_EQ(lr.left, cell.Left);
  EXPECT_EQ(lr.top, cell.Top);
  Key(list, VK_UP);
  Key(list, VK_RETURN);
  EXPECT_FALSE(g->EditorIsList());
  EXPECT_EQ(g->GetCells(1, 3), L"On");
  EXPECT_EQ(validated, std::vector<std::wstring>{L"On"});
  // Other rows keep the text editor.
  g->SetRow(4);
  Key(g->Handle(), VK_F2);
  EXPECT_FALSE(g->EditorIsList());
  EXPECT_NE(g->EditorHandle(), nullptr);
}

TEST_F(ParamStringGridTest, RowCountChangesKeepTheCurrentCellInsideAndDropOldRows) {
  g->SetRow(30);
  g->SetColorsTo(1, 20, 0x0000FF);
  g->SetRowCount(5);
  EXPECT_EQ(g->GetRow(), 4);
  EXPECT_EQ(g->GetTopRow(), 1);
  EXPECT_EQ(g->GetCells(1, 30), L"");
  g->SetRowCount(1);
  Key(g->Handle(), VK_DOWN);
  Key(g->Handle(), VK_F2);
  EXPECT_EQ(g->EditorHandle(), nullptr);
  g->SetCells(1, 5, L"x");  // outside: ignored
  EXPECT_EQ(g->GetRowCount(), 1);
  EXPECT_EQ(g->GetCells(0, 0), L"Feature");
  // Growing again: the header is fixed once more, old rows come back empty.
  g->SetRowCount(31);
  EXPECT_EQ(g->GetFixedRows(), 1);
  EXPECT_EQ(g->GetCells(1, 5), L"");
  EXPECT_EQ(g->GetCells(1, 20), L"");
  EXPECT_EQ(g->GetColorsTo(1, 20), TParamStringGrid::kNoColor);
  EXPECT_EQ(g->GetCells(1, 0), L"Value");
}

}  // namespace
