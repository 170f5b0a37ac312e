// Standard controls driven by real messages to their real windows: edits,
// memos, buttons, check and radio buttons, labels, scroll bars.
#include "test_controls_util.h"

#include "vcl/StdCtrls.h"

using namespace ControlsTest;

namespace {

void Type(HWND h, const std::wstring& text) {
  for (wchar_t ch : text) SendMessageW(h, WM_CHAR, WPARAM(ch), 1);
}

// An edit that keeps its text on one line although its window is multi-line
// (editors in grids do this so the text rectangle can be set).
class TOneLineMultiEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
  void CreateParams(TCreateParams& Params) override {
    TCustomEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE;
  }
};

}  // namespace

TEST(StdEdit, TypingFiresOnChangeAndSetsModified) {
  ShownForm f;
  auto* e = Make<TEdit>(f.get());
  int changes = 0;
  e->OnChange = [&](TObject* s) {
    EXPECT_EQ(s, e);
    ++changes;
  };
  EXPECT_FALSE(e->GetModified());
  Type(e->Handle(), L"ab");
  EXPECT_EQ(e->GetText(), L"ab");
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(e->GetModified());
  // Text set from code fires OnChange too, but is no user modification.
  e->SetModified(false);
  e->SetText(L"xyz");
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(e->GetModified());
  EXPECT_EQ(e->GetTextLen(), 3);
}

TEST(StdEdit, ReadOnlyAndMaxLengthLimitTyping) {
  ShownForm f;
  auto* e = Make<TEdit>(f.get());
  int changes = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  e->SetReadOnly(true);
  Type(e->Handle(), L"x");
  EXPECT_EQ(e->GetText(), L"");
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(GetWindowLongW(e->Handle(), GWL_STYLE) & ES_READONLY);

  e->SetReadOnly(false);
  e->SetMaxLength(3);
  Type(e->Handle(), L"abcd");
  EXPECT_EQ(e->GetText(), L"abc");
  EXPECT_GE(changes, 3);
  EXPECT_THROW(e->SetMaxLength(-1), EInvalidOperation);
  // Before the window exists the limit applies to text set from code.
  auto* early = new TEdit(f.get());
  early->SetMaxLength(2);
  early->SetText(L"12345");
  early->SetParent(f.get());
  EXPECT_EQ(early->GetText(), L"12");
}

TEST(StdEdit, SelectionReadAndReplaced) {
  ShownForm f;
  auto* e = Make<TEdit>(f.get());
  e->SetText(L"hello world");
  e->SetSelStart(6);
  e->SetSelLength(5);
  EXPECT_EQ(e->GetSelStart(), 6);
  EXPECT_EQ(e->GetSelLength(), 5);
  EXPECT_EQ(e->GetSelText(), L"world");
  e->SetSelText(L"there");
  EXPECT_EQ(e->GetText(), L"hello there");
  e->SelectAll();
  EXPECT_EQ(e->GetSelLength(), 11);
  e->ClearSelection();
  EXPECT_EQ(e->GetText(), L"");
}

TEST(StdEdit, RecreatedWindowKeepsTextSelectionAndModified) {
  ShownForm f;
  auto* e = Make<TEdit>(f.get());
  Type(e->Handle(), L"secret");
  SendMessageW(e->Handle(), EM_SETSEL, 1, 4);
  const HWND before = e->Handle();
  TestUtil::MarkWindow(before);
  e->SetPasswordChar(L'*');  // needs a new window
  EXPECT_FALSE(TestUtil::IsMarkedWindow(e->Handle())) << "a new window";
  EXPECT_FALSE(TestUtil::IsMarkedWindow(before)) << "the old one is gone";
  EXPECT_EQ(e->GetText(), L"secret");
  EXPECT_TRUE(e->GetModified());
  EXPECT_EQ(e->GetSelStart(), 1);
  EXPECT_EQ(e->GetSelLength(), 3);
  EXPECT_EQ(SendMessageW(e->Handle(), EM_GETPASSWORDCHAR, 0, 0), L'*');
  // CharCase converts what is there and what comes.
  e->SetPasswordChar(0);
  e->SetCharCase(ecUpperCase);
  EXPECT_EQ(e->GetText(), L"SECRET");
  Type(e->Handle(), L"x");
  EXPECT_NE(e->GetText().find(L'X'), std::wstring::npos);
}

TEST(StdEdit, MultiLineWindowStillEditsOneLine) {
  ShownForm f;
  auto* e = Make<TOneLineMultiEdit>(f.get());
  ASSERT_TRUE(GetWindowLongW(e->Handle(), GWL_STYLE) & ES_MULTILINE);
  std::vector<wchar_t> pressed;
  e->OnKeyPress = [&](TObject*, wchar_t& k) { pressed.push_back(k); };
  Type(e->Handle(), L"ab\rc\n");
  EXPECT_EQ(e->GetText(), L"abc");
  EXPECT_EQ(pressed, (std::vector<wchar_t>{L'a', L'b', L'\r', L'c', L'\n'}));
  // Enter, Esc and Tab stay with the form (default and cancel buttons).
  MSG m{e->Handle(), WM_KEYDOWN, VK_RETURN, 0};
  LRESULT code = SendMessageW(e->Handle(), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&m));
  EXPECT_FALSE(code & DLGC_WANTALLKEYS);
  EXPECT_FALSE(code & DLGC_WANTTAB);
  // The text rectangle of a multi-line window can be set.
  RECT r{2, 2, 60, 18};
  SendMessageW(e->Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  RECT got{};
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_GE(got.left, 2);
  EXPECT_LE(got.right, 60);
}

TEST(StdMemo, LinesReadAndWriteTheWindow) {
  ShownForm f;
  auto* m = Make<TMemo>(f.get());
  m->SetWidth(300);
  TStrings* lines = m->GetLines();
  lines->Add(L"one");
  lines->Add(L"two");
  lines->Add(L"three");
  EXPECT_EQ(m->GetText(), L"one\r\ntwo\r\nthree");
  EXPECT_EQ(lines->GetCount(), 3);
  lines->Insert(1, L"x");
  lines->Delete(0);
  lines->SetStrings(2, L"THREE");
  EXPECT_EQ(lines->GetCount(), 3);
  EXPECT_EQ(lines->Get(0), L"x");
  EXPECT_EQ(lines->Get(1), L"two");
  EXPECT_EQ(lines->Get(2), L"THREE");
  lines->Delete(2);  // the last line takes the break before it
  EXPECT_EQ(m->GetText(), L"x\r\ntwo");
  EXPECT_THROW(lines->Get(5), EStringListError);
  // A trailing line break is no extra line.
  m->SetText(L"a\r\nb\r\n");
  EXPECT_EQ(lines->GetCount(), 2);
  lines->Add(L"c");
  EXPECT_EQ(m->GetText(), L"a\r\nb\r\nc");
  lines->Clear();
  EXPECT_EQ(lines->GetCount(), 0);
  // Enter breaks lines in a memo.
  Type(m->Handle(), L"p\rq");
  EXPECT_EQ(lines->GetCount(), 2);
}

TEST(StdMemo, LinesWithoutWindowLiveInTheText) {
  TMemo m(nullptr);
  m.GetLines()->Add(L"a");
  m.GetLines()->Add(L"b");
  m.GetLines()->Insert(0, L"z");
  EXPECT_EQ(m.GetLines()->GetCount(), 3);
  EXPECT_EQ(m.GetText(), L"z\r\na\r\nb");
  EXPECT_FALSE(m.HandleAllocated());
  // Handed to the window once there is one; scroll bars and wrapping are
  // window styles.
  ShownForm f;
  m.SetScrollBars(ssBoth);
  m.SetParent(f.get());
  EXPECT_EQ(m.GetLines()->Get(2), L"b");
  LONG style = GetWindowLongW(m.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & ES_MULTILINE);
  m.SetParent(nullptr);
}

TEST(StdMemo, WantReturnsOffLeavesEnterToTheForm) {
  ShownForm f;
  auto* m = Make<TMemo>(f.get());
  m->SetWantReturns(false);
  Type(m->Handle(), L"a\rb");
  EXPECT_EQ(m->GetText(), L"ab");
  MSG msg{m->Handle(), WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_FALSE(SendMessageW(m->Handle(), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTALLKEYS);
}

TEST(StdButton, ModalResultAndDialogKeysEndShowModal) {
  struct Case {
    const char* what;
    int key;  // 0 = click the OK button
    TModalResult expected;
  } cases[] = {{"click", 0, mrOk}, {"Enter presses the default button", VK_RETURN, mrOk},
               {"Esc presses the cancel button", VK_ESCAPE, mrCancel}};
  for (const Case& c : cases) {
    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    form.SetBounds(20, 20, 300, 200);
    auto* edit = Make<TEdit>(&form);
    auto* ok = Make<TButton>(&form);
    ok->SetCaption(L"OK");
    ok->SetTop(40);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = Make<TButton>(&form);
    cancel->SetCaption(L"Abbrechen");
    cancel->SetTop(80);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    int okClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    form.OnShow = [&](TObject*) {
      if (c.key)
        PostMessageW(edit->Handle(), WM_KEYDOWN, WPARAM(c.key), 1);
      else
        PostMessageW(ok->Handle(), BM_CLICK, 0, 0);
      PostMessageW(form.Handle(), WM_CLOSE, 0, 0);  // mrCancel if the key were lost
    };
    EXPECT_EQ(form.ShowModal(), c.expected) << c.what;
    EXPECT_EQ(okClicks, c.expected == mrOk ? 1 : 0) << c.what;
    Pump();
  }
}

TEST(StdButton, FocusedButtonIsDrawnAsTheDefault) {
  ShownForm f;
  auto* a = Make<TButton>(f.get());
  auto* b = Make<TButton>(f.get());
  b->SetLeft(100);
  a->SetDefault(true);
  auto isDef = [](TButton* x) { return (GetWindowLongW(x->Handle(), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON; };
  EXPECT_TRUE(isDef(a));
  EXPECT_FALSE(isDef(b));
  f->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(b));
  EXPECT_FALSE(isDef(a));
  EXPECT_TRUE(isDef(b));
}

TEST(StdCheckBox, ClickTogglesAndFiresOnClick) {
  ShownForm f;
  auto* cb = Make<TCheckBox>(f.get());
  cb->SetCaption(L"&Aktiv");
  int clicks = 0;
  cb->OnClick = [&](TObject*) { ++clicks; };
  SendMessageW(cb->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(cb->GetChecked());
  EXPECT_EQ(SendMessageW(cb->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(clicks, 1);
  SendMessageW(cb->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(cb->GetChecked());
  EXPECT_EQ(clicks, 2);
  // A grayed state is part of the cycle only when allowed.
  cb->SetAllowGrayed(true);
  std::vector<TCheckBoxState> seen;
  for (int i = 0; i < 3; ++i) {
    SendMessageW(cb->Handle(), BM_CLICK, 0, 0);
    seen.push_back(cb->GetState());
    EXPECT_EQ(SendMessageW(cb->Handle(), BM_GETCHECK, 0, 0), LRESULT(cb->GetState()));
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  // Setting Checked from code reports a click as well; the same value does not.
  clicks = 0;
  cb->SetChecked(true);
  cb->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  // State survives a new window.
  cb->SetAlignment(taLeftJustify);
  EXPECT_EQ(SendMessageW(cb->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST(StdRadioButton, CheckingOneUnchecksItsSiblings) {
  ShownForm f;
  auto* a = Make<TRadioButton>(f.get());
  auto* b = Make<TRadioButton>(f.get());
  b->SetTop(30);
  a->SetChecked(true);
  int bClicks = 0;
  b->OnClick = [&](TObject*) { ++bClicks; };
  SendMessageW(b->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(b->GetChecked());
  EXPECT_FALSE(a->GetChecked());
  EXPECT_EQ(SendMessageW(a->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(bClicks, 1);
  EXPECT_TRUE(b->GetTabStop());
  EXPECT_FALSE(a->GetTabStop());
}

TEST(StdLabel, AutoSizeFollowsTheCaption) {
  ShownForm f;
  auto* l = Make<TLabel>(f.get());
  l->SetCaption(L"Kurz");
  Integer shortW = l->GetWidth();
  l->SetCaption(L"Ein deutlich längerer Text");
  EXPECT_GT(l->GetWidth(), shortW);
  EXPECT_GT(l->GetHeight(), 5);
  // Right-aligned labels keep their right edge.
  l->SetAlignment(taRightJustify);
  Integer right = l->GetLeft() + l->GetWidth();
  l->SetCaption(L"X");
  EXPECT_EQ(l->GetLeft() + l->GetWidth(), right);
  // A label on a container that has no parent yet sizes itself too.
  auto* panel = new TTestPanel(f.get());
  auto* inner = new TLabel(f.get());
  inner->SetParent(panel);
  inner->SetCaption(L"Innen");
  EXPECT_GT(inner->GetWidth(), 10);
  EXPECT_FALSE(panel->HandleAllocated());
  l->SetAutoSize(false);
  l->SetWidth(200);
  l->SetCaption(L"Ein deutlich längerer Text");
  EXPECT_EQ(l->GetWidth(), 200);
}

TEST(StdLabel, AcceleratorFocusesTheFocusControl) {
  ShownForm f;
  auto* l = Make<TLabel>(f.get());
  auto* e = Make<TEdit>(f.get());
  e->SetTop(30);
  l->SetCaption(L"&Name:");
  l->SetFocusControl(e);
  TMessage m(CM_DIALOGCHAR, L'n', 0);
  f->Broadcast(m);
  EXPECT_EQ(m.Result, 1);
  EXPECT_TRUE(e->Focused());
  delete e;  // the label forgets a freed focus control
  EXPECT_EQ(l->GetFocusControl(), nullptr);
}

TEST(StdScrollBar, ScrollMessagesMoveThePositionWithinRange) {
  ShownForm f;
  auto* sb = Make<TScrollBar>(f.get());
  sb->SetParams(5, 0, 20);
  sb->SetLargeChange(10);
  std::vector<Integer> changes;
  sb->OnChange = [&](TObject*) { changes.push_back(sb->GetPosition()); };
  struct Step {
    int code;
    Integer expected;
  } steps[] = {{SB_LINEDOWN, 6}, {SB_PAGEDOWN, 16}, {SB_PAGEDOWN, 20}, {SB_LINEUP, 19}, {SB_TOP, 0}, {SB_BOTTOM, 20}};
  for (const Step& s : steps) {
    SendMessageW(f->Handle(), WM_HSCROLL, MAKEWPARAM(s.code, 0), reinterpret_cast<LPARAM>(sb->Handle()));
    EXPECT_EQ(sb->GetPosition(), s.expected) << s.code;
    EXPECT_EQ(GetScrollPos(sb->Handle(), SB_CTL), s.expected);
  }
  EXPECT_EQ(changes.size(), 6u);
  // OnScroll may change where the scroll ends.
  sb->OnScroll = [](TObject*, TScrollCode code, Integer& pos) {
    if (code == scLineUp) pos = 3;
  };
  SendMessageW(f->Handle(), WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0), reinterpret_cast<LPARAM>(sb->Handle()));
  EXPECT_EQ(sb->GetPosition(), 3);
  // A page size keeps the position where the page still fits.
  sb->SetPageSize(5);
  sb->SetPosition(100);
  EXPECT_EQ(sb->GetPosition(), 16);
  EXPECT_THROW(sb->SetParams(0, 10, 5), EInvalidOperation);
  EXPECT_EQ(sb->GetMin(), 0);
  EXPECT_EQ(sb->GetMax(), 20);
}
