// The memo drop-down: the summary line in the edit, the text through
// Text and MemoText, Tab and Esc in the memo, and AutoDrop.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvMemoDropDown.h"

using namespace DropDownTest;

namespace {
// Holds a memo drop-down, a second edit to move the focus to, and a count of OnMemoChange. The
// handler captures the fixture, so the destructor closes an open popup while the counter still
// exists.
struct MemoFixture {
  ShownForm form;
  TZuvMemoDropDown* dd;
  TEdit* other;
  int memoChanges = 0;
  MemoFixture() {
    dd = Make<TZuvMemoDropDown>(form.get());
    dd->SetBounds(20, 20, 120, 21);
    dd->OnMemoChange = [this](TObject*) { ++memoChanges; };
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 200, 80, 21);
    Pump();
  }
  ~MemoFixture() {
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  void SetLines(std::initializer_list<const wchar_t*> lines) {
    TStringList l;
    for (auto* s : lines) l.Add(s);
    dd->SetMemoText(&l);
    Pump();
  }
  UnicodeString Lines() { return dd->GetMemoText()->GetText(); }
};
}  // namespace

// With the edit enabled, only the first line is shown. With it disabled, dots are added when more
// lines follow, and a line that is too wide is cut to end in dots.
TEST(MemoDropDown, TheEditShowsASummaryOfTheText) {
  // Sixty wide letters can't fit into the fixture's 120-pixel edit.
  const std::wstring longLine(60, L'W');
  struct Case {
    bool editorEnabled;
    std::vector<std::wstring> lines;
    std::wstring shown;  // "CUT": a cut line ending in "..."
  } cases[] = {
      {true, {L"One", L"Two"}, L"One"},
      {false, {L"One", L"Two"}, L"One..."},
      {false, {L"One"}, L"One"},
      {false, {}, std::wstring()},
      {false, {longLine}, L"CUT"},
  };
  for (const Case& c : cases) {
    MemoFixture f;
    f.dd->SetEditorEnabled(c.editorEnabled);
    TStringList l;
    for (auto& s : c.lines) l.Add(s);
    f.dd->SetMemoText(&l);
    const UnicodeString shown = f.dd->GetText();
    if (c.shown == L"CUT") {
      ASSERT_GT(shown.size(), 3u);
      EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
      EXPECT_LT(shown.size(), longLine.size());
      TCanvas canvas;
      HDC dc = GetDC(f.dd->GetHandle());
      // The text is measured in the edit's own font on the edit's device context. The canvas must
      // let go of the handle before ReleaseDC gives it back.
      canvas.SetHandle(dc);
      canvas.GetFont()->Assign(f.dd->GetFont());
      EXPECT_LT(ZivEduzAzod::GetTextSize(&canvas, shown).X, f.dd->GetEditRect().Width()) << "it fits";
      canvas.SetHandle(nullptr);
      ReleaseDC(f.dd->GetHandle(), dc);
    } else {
      EXPECT_EQ(shown, c.shown);
    }
  }
}

TEST(MemoDropDown, TextTypedIntoTheEditReplacesAllLines) {
  MemoFixture f;
  f.SetLines({L"One", L"Two"});
  f.dd->SetFocus();
  Pump();
  // SetLines may already have raised the event, so the count starts again just before the typing.
  f.memoChanges = 0;
  f.dd->SelectAll();
  PostChars(f.dd->GetHandle(), L"X");
  // A string list ends every line with a break when read as text, so the single X comes back
  // followed by one.
  EXPECT_EQ(f.Lines(), L"X\r\n");
  EXPECT_GE(f.memoChanges, 1);
  // The grid hands a multi-line value in through Text.
  f.dd->SetText(L"A\r\nB");
  EXPECT_EQ(f.Lines(), L"A\r\nB\r\n");
}

TEST(MemoDropDown, EscKeepsTheTextFromTheOpeningAndAClickElsewhereKeepsTheEdit) {
  MemoFixture f;
  f.SetLines({L"One", L"Two"});
  f.dd->SetFocus();
  Pump();
  PostKey(f.dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(f.dd));
  TMemo* memo = f.dd->GetMemo();
  EXPECT_EQ(GetFocus(), memo->GetHandle());
  PostChars(memo->GetHandle(), L"Z");
  // Typing in the memo reaches MemoText at once, before the popup closes, so Esc really has
  // something to undo.
  EXPECT_NE(f.Lines(), L"One\r\nTwo\r\n");
  PostKey(memo->GetHandle(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Lines(), L"One\r\nTwo\r\n") << "the text set through MemoText survives a cancel";
  EXPECT_EQ(f.dd->GetText(), L"One");

  PostKey(f.dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(f.dd));
  memo->SelectAll();
  PostChars(memo->GetHandle(), L"New");
  // Closing by moving the focus away accepts, unlike Esc, so the text typed over the selection
  // stays.
  f.other->SetFocus();
  Pump();
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Lines(), L"New\r\n");
  EXPECT_EQ(f.dd->GetText(), L"New");
}

TEST(MemoDropDown, EnterBreaksTheLineAndTabClosesKeepingTheText) {
  MemoFixture f;
  f.SetLines({L"One"});
  f.dd->SetFocus();
  Pump();
  PostKey(f.dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(f.dd));
  HWND memo = f.dd->GetMemo()->GetHandle();
  // The caret goes behind the three letters of "One", so that Enter starts a second line there.
  SendMessageW(memo, EM_SETSEL, 3, 3);
  PostKey(memo, VK_RETURN);
  PostChars(memo, L"Two");
  EXPECT_TRUE(PopupOpen(f.dd)) << "Enter stays in the memo";
  EXPECT_EQ(f.Lines(), L"One\r\nTwo\r\n");
  PostKey(memo, VK_TAB);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Lines(), L"One\r\nTwo\r\n") << "no tab in the text";
  EXPECT_EQ(GetFocus(), f.dd->GetHandle());
  EXPECT_EQ(f.dd->GetSelLength(), 3) << "the edit's text is selected";
}

TEST(MemoDropDown, AutoDropOpensOnFocusButNotWhenTheFocusComesBackFromThePopup) {
  MemoFixture f;
  f.dd->SetAutoDrop(true);
  // The focus is parked elsewhere first, so that the drop-down really gains it in the next step.
  f.other->SetFocus();
  Pump();
  // The focus arrives as from a click.
  ::SetFocus(f.dd->GetHandle());
  Pump();
  ASSERT_TRUE(PopupOpen(f.dd));
  f.dd->SetMemoReadOnly(true);
  EXPECT_TRUE(f.dd->GetMemo()->GetReadOnly()) << "at once while open";
  PostKey(f.dd->GetMemo()->GetHandle(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  // AutoDrop is still on when Esc returns the focus to the edit. If that counted as a new focus,
  // the popup would open again at once.
  EXPECT_EQ(GetFocus(), f.dd->GetHandle());
}
