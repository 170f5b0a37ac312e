// Rich-text cells through the platform's rich edit, editor links driven by
// keys that arrive through the message loop, change notifiers, and the
// editors of form controls in cells.
#include <cstring>
#include <vector>

#include "cells_fixture.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/RichEditLink.h"
#include "grid/view/ControlEditors.h"
#include "vcl/StdCtrls.h"

using namespace CellsTest;

namespace {
const wchar_t* const kRtf =
    L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hallo {\\b fett}\\par}";

bool BoldAt(TZuvRichEdit* re, Integer start, Integer len) {
  re->SetSelStart(start);
  re->SetSelLength(len);
  return re->GetSelAttributes()->GetStyle().Contains(fsBold);
}

void PostKey(TWinControl* c, Word key) {
  PostMessageW(c->GetHandle(), WM_KEYDOWN, key, 1);
  PostMessageW(c->GetHandle(), WM_KEYUP, key, 0xC0000001);
  TestUtil::PumpMessages();
}

// An editor link over a plain edit.
class TEditBoxLink : public TEditLink {
 public:
  using TEditLink::TEditLink;
  TEdit* Edit = nullptr;
  void CreateEditor(TWinControl* AParent) override {
    Edit = new TEdit(this);
    Edit->SetParent(AParent);
    Edit->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { EditKeyDown(s, k, sh); };
  }
  void DestroyEditor() override {
    delete Edit;
    Edit = nullptr;
  }
  TWinControl* GetEditControl() override { return Edit; }
  UnicodeString GetEditorValue() override { return Edit ? Edit->GetText() : UnicodeString(); }
  void SetEditorValue(const UnicodeString& v) override {
    if (Edit) Edit->SetText(v);
  }
};

class TRecordingNotifier : public TGridChangeNotifier {
 public:
  TRecordingNotifier(TComponent* owner, std::vector<int>* log, int id)
      : TGridChangeNotifier(owner), log_(log), id_(id) {}
  void CellsChanged(TRect& R) override {
    log_->push_back(id_);
    last = R;
  }
  TRect last;

 private:
  std::vector<int>* log_;
  int id_;
};
}  // namespace

TEST(RichTextCells, RtfRoundTripsWithItsFormatting) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  TZuvRichEdit* re = g->GetRichEdit();
  EXPECT_EQ(re, g->GetRichEdit());
  g->SetCellEx(1, 1, kRtf);
  g->CellToRich(1, 1, re);
  EXPECT_EQ(L"Hallo fett", Trim(re->GetText()));
  EXPECT_TRUE(BoldAt(re, 6, 4));
  EXPECT_FALSE(BoldAt(re, 0, 5));
  g->RichToCell(2, 1, re);
  const UnicodeString rtf = g->GetGridCell(2, 1);
  EXPECT_EQ(0u, rtf.find(L"{\\rtf"));
  EXPECT_NE(UnicodeString::npos, rtf.find(L"\\b"));
  // Read back from the cell it was written to.
  g->SetCellEx(1, 1, UnicodeString());
  g->CellToRich(1, 1, re);
  EXPECT_EQ(L"", re->GetText());
  g->CellToRich(2, 1, re);
  EXPECT_EQ(L"Hallo fett", Trim(re->GetText()));
  EXPECT_TRUE(BoldAt(re, 6, 4));
}

TEST(RichTextCells, PlainTextStaysPlain) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  TZuvRichEdit* re = g->GetRichEdit();
  // Braces and backslashes are no RTF here; characters outside the ANSI
  // code page come through too.
  for (const wchar_t* text : {L"Grüße {aus} \\Wien", L"αβγ €"}) {
    g->SetCellEx(1, 1, text);
    g->CellToRich(1, 1, re);
    EXPECT_EQ(text, re->GetText());
    EXPECT_FALSE(BoldAt(re, 0, 3));
    EXPECT_EQ(text, g->GetGridCell(1, 1));
  }
}

TEST(RichTextCells, TheConverterReportsTheSizeItAsksFor) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  TZuvRichEdit* re = g->GetRichEdit();
  g->SetCellEx(1, 1, L"one\r\ntwo\r\nthree");
  g->CellToRich(1, 1, re);
  ::SendMessageW(re->GetHandle(), EM_REQUESTRESIZE, 0, 0);
  EXPECT_GT(re->GetReqHeight(), 20);

  // The inplace editor grows its row while typing, not while it is locked.
  TZuvRichEdit* ed = g->EditRichEdit();
  EXPECT_NE(ed, re);
  g->GetSizeWhileTyping()->Height = true;
  g->SetRow(1);
  const Integer before = g->GetRowHeights(1);
  ed->Lock();
  g->CellToRich(1, 1, ed);
  ::SendMessageW(ed->GetHandle(), EM_REQUESTRESIZE, 0, 0);
  EXPECT_EQ(before, g->GetRowHeights(1));
  ed->Unlock();
  Integer endRowSize = -1;
  g->OnEndRowSize = [&](TObject*, Integer r) { endRowSize = r; };
  ::SendMessageW(ed->GetHandle(), EM_REQUESTRESIZE, 0, 0);
  EXPECT_GT(g->GetRowHeights(1), before);
  EXPECT_EQ(1, endRowSize);
}

TEST(RichTextCells, SubscriptSuperscriptAndOwner) {
  ShownGrid sg;
  TZuvRichEdit* re = sg.grid->GetRichEdit();
  re->SetText(L"H2O");
  re->SetSelStart(1);
  re->SetSelLength(1);
  EXPECT_TRUE(re->IsSelNormal());
  re->SelSubscript();
  EXPECT_TRUE(re->IsSelSubscript());
  EXPECT_FALSE(re->IsSelNormal());
  re->SelSuperscript();
  EXPECT_TRUE(re->IsSelSuperscript());
  re->SelNormal();
  EXPECT_TRUE(re->IsSelNormal());
  EXPECT_THROW(new TZuvRichEdit(sg.form.get()), EInvalidCast);
}

TEST(EditorLinks, KeysHandedToTheGridEndTheEdit) {
  struct Case {
    const char* name;
    Word key;
    bool wantHomeEnd;
    bool endsEdit;
  };
  const Case cases[] = {
      {"Home handed over", VK_HOME, false, true},
      {"End handed over", VK_END, false, true},
      {"Home kept", VK_HOME, true, false},
      {"End kept", VK_END, true, false},
      {"a letter", 'A', false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownGrid sg;
    TZorOdudazEviv* g = sg.grid;
    std::unique_ptr<TEditBoxLink> link(new TEditBoxLink(nullptr));
    link->WantKeyHomeEnd = c.wantHomeEnd;
    g->SetEditLink(link.get());
    link->CreateEditor(g);
    link->SetRect(g->CellRect(1, 1));
    link->SetVisible(true);
    link->SetEditorValue(L"abc");
    link->SetFocus(true);
    TestUtil::PumpMessages();
    ASSERT_TRUE(link->Edit->Focused());
    EXPECT_TRUE(link->IsSubclassed());
    PostKey(link->Edit, c.key);
    EXPECT_EQ(c.endsEdit, g->Focused());
    EXPECT_EQ(!c.endsEdit, link->Edit->Focused());
    link->RestoreWinProc();
    EXPECT_FALSE(link->IsSubclassed());
    EXPECT_FALSE(IsWindowVisible(link->Edit->GetHandle()));
  }
}

TEST(EditorLinks, EscapeGivesBackTheCachedTextAndTabStaysWithoutTabToNext) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  std::unique_ptr<TEditBoxLink> link(new TEditBoxLink(nullptr));
  g->SetEditLink(link.get());
  g->SetCol(1);
  g->SetRow(1);
  link->CreateEditor(g);
  link->SetVisible(true);
  g->Edit().SetTextBefore(L"old");
  link->SetEditorValue(L"new");
  link->SetFocus(true);
  TestUtil::PumpMessages();
  PostKey(link->Edit, VK_ESCAPE);
  EXPECT_EQ(L"old", link->GetEditorValue());
  EXPECT_TRUE(g->Focused());

  link->Edit->SetEnabled(true);
  link->SetEditorValue(L"typed");
  link->SetFocus(true);
  TestUtil::PumpMessages();
  PostKey(link->Edit, VK_TAB);
  EXPECT_EQ(1, g->GetCol());
  EXPECT_EQ(1, g->GetRow());
  EXPECT_EQ(L"typed", g->GetCellEx(1, 1));
  link->RestoreWinProc();

  // Freeing the link clears the grid's reference.
  link.reset();
  EXPECT_EQ(nullptr, g->GetEditLink());
}

namespace {
// A grid whose cells are edited through its editor link, with the link's
// popup; F2, typing and Enter arrive through the message loop.
struct PopupLinkGrid : ShownGrid {
  PopupLinkGrid() {
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->OnGetEditorType = [](TObject*, Integer, Integer, TEditorType& e) { e = edCustom; };
  }
  static std::unique_ptr<TEditBoxLink> NewLink() {
    std::unique_ptr<TEditBoxLink> link(new TEditBoxLink(nullptr));
    link->EditStyle = esPopup;
    link->PopupWidth = 120;
    link->PopupHeight = 24;
    return link;
  }
  // Opens the editor of cell (1, 1) with F2, types text and ends with
  // Enter; answers whether the link's editor had the focus in its popup.
  bool EditWith(TEditBoxLink* link, const UnicodeString& text) {
    grid->SetEditLink(link);
    grid->FocusCell(1, 1);
    grid->SetFocus();
    TestUtil::PumpMessages();
    ::PostKey(grid, VK_F2);
    const bool opened = link->Edit && link->Edit->Focused() && link->GetPopupForm() &&
                        IsWindowVisible(link->GetPopupForm()->GetHandle());
    if (!opened) return false;
    link->Edit->SetText(UnicodeString());
    for (wchar_t c : text) PostMessageW(link->Edit->GetHandle(), WM_CHAR, c, 1);
    ::PostKey(link->Edit, VK_RETURN);
    return true;
  }
};

}  // namespace

// Each link with a popup opens its editor: a second link, a replaced link, a
// link on a second grid, and the first again afterwards.
TEST(EditorLinks, EveryPopupLinkOpensItsEditor) {
  GridTest::ErrorLog log;
  PopupLinkGrid a, b;
  auto first = PopupLinkGrid::NewLink(), second = PopupLinkGrid::NewLink(), third = PopupLinkGrid::NewLink();
  EXPECT_TRUE(a.EditWith(first.get(), L"one"));
  EXPECT_EQ(L"one", a.grid->GetCells(1, 1));
  EXPECT_TRUE(a.EditWith(second.get(), L"two")) << "a replaced link";
  EXPECT_EQ(L"two", a.grid->GetCells(1, 1));
  EXPECT_TRUE(b.EditWith(third.get(), L"three")) << "a second grid";
  EXPECT_EQ(L"three", b.grid->GetCells(1, 1));
  EXPECT_TRUE(a.EditWith(first.get(), L"four")) << "the first link again";
  EXPECT_EQ(L"four", a.grid->GetCells(1, 1));
  EXPECT_EQ(std::vector<UnicodeString>{}, log.errors);
  // A link that goes takes the form made for it along.
  TForm* form = first->GetPopupForm();
  ASSERT_NE(nullptr, form);
  const Integer forms = Application->GetComponentCount();
  first.reset();
  EXPECT_EQ(forms - 1, Application->GetComponentCount());
  // The application freeing the form first (as when it ends) leaves the
  // link without one, and the link opens a new one.
  ASSERT_TRUE(a.EditWith(second.get(), L"five"));
  delete second->GetPopupForm();
  EXPECT_EQ(nullptr, second->GetPopupForm());
  EXPECT_TRUE(a.EditWith(second.get(), L"six"));
  EXPECT_EQ(L"six", a.grid->GetCells(1, 1));
  EXPECT_EQ(std::vector<UnicodeString>{}, log.errors);
}

// The grid frees only the popup it made: a form of the application that
// happens to have the popup's name stays.
TEST(EditorLinks, APopupLeavesTheApplicationsOwnFormsAlone) {
  GridTest::ErrorLog log;
  std::unique_ptr<TForm> own(new TForm(Application));
  own->SetName(L"gridform");
  PopupLinkGrid g;
  auto link = PopupLinkGrid::NewLink();
  EXPECT_TRUE(g.EditWith(link.get(), L"x"));
  EXPECT_EQ(L"x", g.grid->GetCells(1, 1));
  EXPECT_EQ(own.get(), Application->FindComponent(L"gridform"));
  EXPECT_NE(own.get(), link->GetPopupForm());
  EXPECT_EQ(std::vector<UnicodeString>{}, log.errors);
}

TEST(ChangeNotifiers, RegisteredOnceCalledInOrderAndForgottenWhenFreed) {
  std::vector<int> log;
  auto g = BareGrid();
  auto* first = new TRecordingNotifier(nullptr, &log, 1);
  auto* second = new TRecordingNotifier(nullptr, &log, 2);
  g->RegisterNotifier(first);
  g->RegisterNotifier(second);
  g->RegisterNotifier(first);
  g->OnCellsChanged = [&](TObject*, TRect&) { log.push_back(0); };
  TRect r(1, 2, 3, 4);
  g->CellsChanged(r);
  EXPECT_EQ((std::vector<int>{1, 2, 0}), log);
  EXPECT_EQ(r, first->last);
  delete first;
  log.clear();
  g->CellsChanged(r);
  EXPECT_EQ((std::vector<int>{2, 0}), log);
  g->UnRegisterNotifier(second);
  log.clear();
  g->CellsChanged(r);
  EXPECT_EQ((std::vector<int>{0}), log);
  // A grid that goes first is forgotten by its notifiers.
  g->RegisterNotifier(second);
  g.reset();
  EXPECT_TRUE(second->FGrids.empty());
  delete second;

  // Freed together by their owner, in either order of creation.
  for (bool gridFirst : {true, false}) {
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    TZorOdudazEviv* grid = gridFirst ? new TZorOdudazEviv(owner.get()) : nullptr;
    auto* n = new TRecordingNotifier(owner.get(), &log, 3);
    if (!grid) grid = new TZorOdudazEviv(owner.get());
    grid->RegisterNotifier(n);
    owner.reset();
  }
}

TEST(ControlEditors, EnterAndTabLeaveTheControl) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  TControlEdit* edit = g->FEditControl;
  ASSERT_NE(nullptr, edit);
  ASSERT_NE(nullptr, g->FComboControl);
  EXPECT_FALSE(edit->GetVisible());
  int exits = 0;
  edit->OnExit = [&](TObject*) { ++exits; };
  edit->SetBounds(5, 5, 60, 20);
  edit->SetVisible(true);
  edit->SetFocus();
  TestUtil::PumpMessages();
  PostKey(edit, VK_RETURN);
  EXPECT_TRUE(g->Focused());
  EXPECT_GE(exits, 1);
  edit->SetFocus();
  TestUtil::PumpMessages();
  const int before = exits;
  PostKey(edit, VK_TAB);
  EXPECT_GT(exits, before);
}

// The rich-text cell editor: a typed character opens it over the cell with
// that character, Enter writes its rich text back with the formatting it
// loaded, Esc leaves a rich cell exactly as it was, and leaving by a click
// on another cell writes what was typed.
TEST(RichTextCells, TheRichEditorOpensOverTheCellAndWritesItsRichTextBack) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->OnGetEditorType = [](TObject*, Integer, Integer, TEditorType& e) { e = edRichEdit; };
  UnicodeString selChanged;
  g->OnRichEditSelectionChange = [&](TObject* s) { selChanged = s == g ? L"grid" : L"other"; };
  g->SetCellEx(1, 1, kRtf);
  g->SetCellEx(1, 2, kRtf);
  TZuvRichEdit* ed = g->EditRichEdit();

  // Esc: the rich cell keeps its very text.
  g->FocusCell(1, 2);
  sg.PostKey(VK_F2);
  ASSERT_TRUE(g->EditMode);
  ASSERT_EQ(GetFocus(), ed->GetHandle());
  PostMessageW(ed->GetHandle(), WM_CHAR, L'x', 1);
  PostKey(ed, VK_ESCAPE);
  EXPECT_FALSE(g->EditMode);
  EXPECT_EQ(GetFocus(), sg.h);
  EXPECT_EQ(g->GetCellEx(1, 2), UnicodeString(kRtf));

  // F2, the caret after "Hallo ", a typed word, Enter: bold stays bold.
  g->FocusCell(1, 1);
  sg.PostKey(VK_F2);
  ASSERT_EQ(GetFocus(), ed->GetHandle());
  const TRect cell = g->CellRect(1, 1);
  EXPECT_EQ(ed->GetLeft(), cell.Left);
  EXPECT_EQ(ed->GetTop(), cell.Top);
  EXPECT_TRUE(ed->GetVisible());
  SendMessageW(ed->GetHandle(), EM_SETSEL, 6, 6);
  for (wchar_t ch : std::wstring(L"sehr ")) PostMessageW(ed->GetHandle(), WM_CHAR, ch, 1);
  TestUtil::PumpMessages();
  EXPECT_EQ(selChanged, L"grid") << "the editor's selection changes reach the grid";
  PostKey(ed, VK_RETURN);
  EXPECT_FALSE(g->EditMode);
  EXPECT_FALSE(ed->GetVisible());
  TZuvRichEdit* re = g->GetRichEdit();
  g->CellToRich(1, 1, re);
  EXPECT_EQ(Trim(re->GetText()), L"Hallo sehr fett");
  EXPECT_TRUE(BoldAt(re, 11, 4));

  // A typed character starts the edit with it; a click elsewhere ends it.
  g->SetCellEx(2, 3, L"plain");
  g->FocusCell(2, 3);
  PostMessageW(sg.h, WM_CHAR, L'z', 1);
  TestUtil::PumpMessages();
  ASSERT_TRUE(g->EditMode);
  ASSERT_EQ(GetFocus(), ed->GetHandle());
  const TRect other = g->CellRect(3, 5);
  PostMessageW(sg.h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(other.Left + 5, other.Top + 5));
  PostMessageW(sg.h, WM_LBUTTONUP, 0, MAKELPARAM(other.Left + 5, other.Top + 5));
  TestUtil::PumpMessages();
  EXPECT_FALSE(g->EditMode);
  g->CellToRich(2, 3, re);
  EXPECT_EQ(Trim(re->GetText()), L"z");
}

// Under a hidden column the rich editor edits and writes the cell the user
// sees, never the hidden one next to it.
TEST(RichTextCells, TheRichEditorWritesTheShownCellUnderAHiddenColumn) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->OnGetEditorType = [](TObject*, Integer, Integer, TEditorType& e) { e = edRichEdit; };
  g->SetCellEx(1, 1, L"hidden");
  g->SetCellEx(2, 1, L"shown");
  g->HideColumn(1);
  g->FocusCell(1, 1);
  sg.PostKey(VK_F2);
  TZuvRichEdit* ed = g->EditRichEdit();
  ASSERT_EQ(GetFocus(), ed->GetHandle());
  EXPECT_EQ(Trim(ed->GetText()), L"shown");
  SendMessageW(ed->GetHandle(), EM_SETSEL, 5, 5);
  PostMessageW(ed->GetHandle(), WM_CHAR, L'!', 1);
  PostKey(ed, VK_RETURN);
  EXPECT_FALSE(g->EditMode);
  EXPECT_EQ(g->GetCellEx(1, 1), L"hidden");
  TZuvRichEdit* re = g->GetRichEdit();
  g->CellToRich(2, 1, re);
  EXPECT_EQ(Trim(re->GetText()), L"shown!");
}
