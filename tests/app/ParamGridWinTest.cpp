// The interim parameter table window on its own: keyboard, scrolling and the
// edit cycle that the tool's handlers rely on.
#include <gtest/gtest.h>

#include "app/LabeledEdit.h"
#include "app/ParamGridWin.h"
#include "common/TestUtil.h"

namespace {

// Hosts a real grid in a plain top-level window. Row 0 is the header and rows 1 to 30 hold their
// own number in column 1, so a test can tell from a cell's text whether an edit was stored.
class ParamGridWinTest : public ::testing::Test {
 protected:
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 520, 320, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  std::unique_ptr<TParamGridWin> g = std::make_unique<TParamGridWin>(parent, 0, 0, 489, 249, font, font);
  std::vector<std::wstring> validated;

  void SetUp() override {
    g->SetRowCount(31);
    for (int r = 1; r < 31; ++r) {
      g->SetCells(0, r, L"P" + std::to_wstring(r));
      g->SetCells(1, r, std::to_wstring(r));
    }
    // Refuses only the text "bad" and records each call, so a test can check both the verdict and
    // whether validation ran at all. The title and text are set before returning, ready for the
    // balloon.
    g->OnCellValidate = [this](TObject*, int, int, UnicodeString& v, bool& ok) {
      validated.push_back(v);
      ok = v != L"bad";
      if (!ok) {
        g->SetInvalidEntryTitle(L"T");
        g->SetInvalidEntryText(L"no");
      }
    };
    g->SetCol(1);
    SetFocus(g->Handle());
  }
  void TearDown() override {
    // The grid goes first, while the parent window and the font it was given still exist.
    g.reset();
    DestroyWindow(parent);
    DeleteObject(font);
    TestUtil::PumpMessages();
  }
  // Sent straight to the window procedure, so no message loop turns the key into a WM_CHAR; tests
  // that type a character send that message themselves.
  void Key(HWND h, WPARAM vk) {
    SendMessageW(h, WM_KEYDOWN, vk, 0);
    SendMessageW(h, WM_KEYUP, vk, 0);
  }
};

TEST_F(ParamGridWinTest, KeysMoveAndScrollTheCurrentRowIntoView) {
  Key(g->Handle(), VK_END);
  EXPECT_EQ(g->GetRow(), 30);
  EXPECT_GT(g->TopRow(), 1);
  const TRect rc = g->CellRect(1, 30);
  RECT client{};
  GetClientRect(g->Handle(), &client);
  // The last row must be visible in full, not just cut off at the lower edge.
  EXPECT_LE(rc.Bottom, client.bottom);
  Key(g->Handle(), VK_HOME);
  EXPECT_EQ(g->GetRow(), 1);
  EXPECT_EQ(g->TopRow(), 1);
  Key(g->Handle(), VK_DOWN);
  Key(g->Handle(), VK_LEFT);
  EXPECT_EQ(g->GetRow(), 2);
  EXPECT_EQ(g->GetCol(), 0);
  // From row 2 the first press reaches row 1 and the second has nowhere left to go.
  Key(g->Handle(), VK_UP);
  Key(g->Handle(), VK_UP);
  EXPECT_EQ(g->GetRow(), 1);  // never onto the header
}

TEST_F(ParamGridWinTest, TypingStartsTheEditorAndEscapeCancels) {
  SendMessageW(g->Handle(), WM_CHAR, L'7', 0);
  HWND ed = g->EditorHandle();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(WindowText(ed), L"7");
  Key(ed, VK_ESCAPE);
  EXPECT_EQ(g->EditorHandle(), nullptr);
  EXPECT_EQ(g->GetCells(1, 1), L"1");
  EXPECT_TRUE(validated.empty());

  // No editing while the edit switch is off.
  g->SetEditing(false);
  // Both ways of opening the editor, typing and F2, have to respect the switch.
  SendMessageW(g->Handle(), WM_CHAR, L'7', 0);
  Key(g->Handle(), VK_F2);
  EXPECT_EQ(g->EditorHandle(), nullptr);
}

TEST_F(ParamGridWinTest, OnlyChangedTextIsValidatedAndRefusalKeepsTheOldText) {
  Key(g->Handle(), VK_F2);
  Key(g->EditorHandle(), VK_RETURN);  // unchanged: no validation
  EXPECT_TRUE(validated.empty());
  Key(g->Handle(), VK_F2);
  SetWindowTextW(g->EditorHandle(), L"bad");
  Key(g->EditorHandle(), VK_RETURN);
  EXPECT_EQ(validated, std::vector<std::wstring>{L"bad"});
  EXPECT_EQ(g->GetCells(1, 1), L"1");
  EXPECT_TRUE(g->BalloonVisible());
  // A refusal leaves an editor open for another try; its handle is fetched anew rather than kept
  // from before.
  ASSERT_NE(g->EditorHandle(), nullptr);
  SetWindowTextW(g->EditorHandle(), L"good");
  Key(g->EditorHandle(), VK_RETURN);
  EXPECT_EQ(g->GetCells(1, 1), L"good");
  EXPECT_FALSE(g->BalloonVisible());
  EXPECT_EQ(g->EditorHandle(), nullptr);
}

TEST_F(ParamGridWinTest, RowCountChangesKeepTheCurrentCellInside) {
  Key(g->Handle(), VK_END);
  // Rows 0 to 4 remain, so the current row drops from 30 to 4 and the view scrolls back to the
  // top.
  g->SetRowCount(5);
  EXPECT_EQ(g->GetRow(), 4);
  EXPECT_EQ(g->TopRow(), 1);
  EXPECT_EQ(g->GetCells(1, 30), L"");
  // With only the header left there is no row to move to or edit.
  g->SetRowCount(1);
  Key(g->Handle(), VK_DOWN);
  Key(g->Handle(), VK_F2);
  EXPECT_EQ(g->EditorHandle(), nullptr);
  g->SetCells(1, 5, L"x");  // outside: ignored
  EXPECT_EQ(g->GetRowCount(), 1);
  EXPECT_EQ(g->GetCells(0, 0), L"Feature");
}

}  // namespace
