// Combo boxes and list boxes: items bound to the window, selection and its
// notifications, owner drawing.
#include "test_controls_util.h"

#include "vcl/CheckLst.h"
#include "vcl/StdCtrls.h"

using namespace ControlsTest;

namespace {

std::vector<UnicodeString> Items(TStrings* s) {
  std::vector<UnicodeString> r;
  for (Integer i = 0; i < s->GetCount(); ++i) r.push_back(s->Get(i));
  return r;
}

struct EventLog {
  std::vector<std::string> events;
  void Bind(TCustomComboBox* c, bool withOnSelect) {
    c->OnChange = [this](TObject*) { events.push_back("change"); };
    if (withOnSelect) c->OnSelect = [this](TObject*) { events.push_back("select"); };
    c->OnClick = [this](TObject*) { events.push_back("click"); };
    c->OnDropDown = [this](TObject*) { events.push_back("dropdown"); };
    c->OnCloseUp = [this](TObject*) { events.push_back("closeup"); };
  }
};

}  // namespace

TEST(StdComboBox, ItemsAndIndexSurviveTheWindow) {
  ShownForm f;
  auto* c = new TComboBox(f.get());
  TObject marker;
  // Before there is a window the values are kept...
  c->GetItems()->Add(L"Beta");
  c->GetItems()->AddObject(L"Alpha", &marker);
  c->SetItemIndex(1);
  EXPECT_EQ(c->GetText(), L"");  // an editable combo shows its own text
  c->SetParent(f.get());
  // ... and handed to it.
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(c->GetItemIndex(), 1);
  EXPECT_EQ(c->GetItems()->GetObject(1), &marker);
  EXPECT_EQ(c->GetText(), L"Alpha");
  // A new window (style change) keeps items, objects and the selection.
  c->SetStyle(csDropDownList);
  EXPECT_TRUE((GetWindowLongW(c->Handle(), GWL_STYLE) & 3) == CBS_DROPDOWNLIST);
  EXPECT_EQ(Items(c->GetItems()), (std::vector<UnicodeString>{L"Beta", L"Alpha"}));
  EXPECT_EQ(c->GetItems()->GetObject(1), &marker);
  EXPECT_EQ(c->GetItemIndex(), 1);
  // Sorting re-sorts what is there; IndexOf ignores case.
  c->SetSorted(true);
  EXPECT_EQ(Items(c->GetItems()), (std::vector<UnicodeString>{L"Alpha", L"Beta"}));
  EXPECT_EQ(c->GetItemIndex(), 0) << "the selection stays with the item";
  EXPECT_EQ(c->GetItems()->GetObject(0), &marker);
  EXPECT_EQ(c->GetItems()->IndexOf(L"beta"), 1);
  EXPECT_EQ(c->GetItems()->IndexOf(L"Bet"), -1);
  // A list-only combo takes Text as the item to select.
  c->SetText(L"BETA");
  EXPECT_EQ(c->GetItemIndex(), 1);
  c->SetText(L"Gamma");
  EXPECT_EQ(c->GetItemIndex(), -1);
  EXPECT_EQ(c->GetText(), L"");
  c->SetItemIndex(7);  // out of range selects nothing
  EXPECT_EQ(c->GetItemIndex(), -1);
  EXPECT_THROW(c->GetItems()->Get(2), EStringListError);
}

TEST(StdComboBox, SelectionChangeFiresSelectOrChange) {
  for (bool withOnSelect : {true, false}) {
    ShownForm f;
    auto* c = Make<TComboBox>(f.get());
    c->SetStyle(csDropDownList);
    c->GetItems()->SetCommaText(L"eins,zwei,drei");
    c->SetItemIndex(0);
    EventLog log;
    log.Bind(c, withOnSelect);
    // The arrow key moves the selection in the system control, which
    // notifies its parent; the form reflects that to the combo.
    SendMessageW(c->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(c->GetItemIndex(), 1);
    EXPECT_EQ(c->GetText(), L"zwei");
    std::vector<std::string> want = {"click", withOnSelect ? "select" : "change"};
    EXPECT_EQ(log.events, want) << withOnSelect;
    // Setting the index from code notifies nobody.
    log.events.clear();
    c->SetItemIndex(2);
    EXPECT_TRUE(log.events.empty());
  }
}

TEST(StdComboBox, TypingInTheEditPartReachesTheCombo) {
  ShownForm f;
  auto* c = Make<TComboBox>(f.get());
  c->GetItems()->SetCommaText(L"Apfel,Birne");
  c->SetAutoComplete(false);
  ASSERT_NE(c->GetEditHandle(), nullptr);
  std::vector<wchar_t> keys;
  int changes = 0;
  c->OnKeyPress = [&](TObject*, wchar_t& k) {
    keys.push_back(k);
    if (k == L'x') k = 0;  // swallowed
  };
  c->OnChange = [&](TObject*) { ++changes; };
  for (wchar_t ch : std::wstring(L"Bxi")) SendMessageW(c->GetEditHandle(), WM_CHAR, ch, 1);
  EXPECT_EQ(keys, (std::vector<wchar_t>{L'B', L'x', L'i'}));
  EXPECT_EQ(c->GetText(), L"Bi");
  EXPECT_EQ(changes, 2);
  std::vector<Word> down;
  c->OnKeyDown = [&](TObject*, Word& k, TShiftState) { down.push_back(k); };
  SendMessageW(c->GetEditHandle(), WM_KEYDOWN, VK_F2, 0);
  EXPECT_EQ(down, (std::vector<Word>{Word(VK_F2)}));
}

TEST(StdComboBox, AutoCompleteTakesTheFirstMatchingItem) {
  ShownForm f;
  auto* c = Make<TComboBox>(f.get());
  c->GetItems()->SetCommaText(L"Apfel,Birne,Birke");
  EventLog log;
  log.Bind(c, false);
  HWND edit = c->GetEditHandle();
  SendMessageW(edit, WM_CHAR, L'b', 1);
  EXPECT_EQ(c->GetText(), L"Birne");
  EXPECT_EQ(c->GetItemIndex(), 1);
  EXPECT_EQ(c->GetSelStart(), 1);
  EXPECT_EQ(c->GetSelLength(), 4);
  EXPECT_EQ(log.events, (std::vector<std::string>{"click", "change"}));
  for (wchar_t ch : std::wstring(L"irk")) SendMessageW(edit, WM_CHAR, ch, 1);
  EXPECT_EQ(c->GetText(), L"Birke");
  EXPECT_EQ(c->GetItemIndex(), 2);
  // No item matches: the text is what was typed.
  SendMessageW(edit, EM_SETSEL, 5, 5);
  SendMessageW(edit, WM_CHAR, L'x', 1);
  EXPECT_EQ(c->GetText(), L"Birkex");
}

TEST(StdComboBox, DroppedDownListHasRoomForItsItems) {
  ShownForm f;
  auto* c = Make<TComboBox>(f.get());
  c->GetItems()->SetCommaText(L"a,b,c,d,e,f,g,h,i,j,k");
  c->SetDropDownCount(5);
  EventLog log;
  log.Bind(c, true);
  c->SetDroppedDown(true);
  Pump();
  EXPECT_TRUE(c->GetDroppedDown());
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &info));
  RECT lr{};
  GetWindowRect(info.hwndList, &lr);
  Integer itemH = Integer(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 0, 0));
  EXPECT_GE(lr.bottom - lr.top, itemH * 5) << "the list shows DropDownCount items";
  EXPECT_LT(lr.bottom - lr.top, itemH * 7);
  c->SetDroppedDown(false);
  Pump();
  EXPECT_FALSE(c->GetDroppedDown());
  EXPECT_EQ(log.events, (std::vector<std::string>{"dropdown", "closeup"}));
  // The control's own height stays the edit part's, also when the height
  // given includes the list.
  Integer editH = c->GetHeight();
  EXPECT_LT(editH, itemH * 3);
  c->SetBounds(c->GetLeft(), c->GetTop(), c->GetWidth(), editH + itemH * 9);
  EXPECT_EQ(c->GetHeight(), editH);
}

TEST(StdComboBox, OwnerDrawAsksForHeightsAndDrawing) {
  ShownForm f;
  auto* c = new TComboBox(f.get());
  c->SetStyle(csOwnerDrawVariable);
  c->GetItems()->SetCommaText(L"klein,gross");
  std::vector<Integer> measured;
  c->OnMeasureItem = [&](TWinControl* sender, Integer index, Integer& h) {
    EXPECT_EQ(sender, c);
    measured.push_back(index);
    h = index == 1 ? 30 : 12;
  };
  std::vector<Integer> drawn;
  c->OnDrawItem = [&](TWinControl*, Integer index, const TRect& r, TOwnerDrawState s) {
    drawn.push_back(index);
    if (s.Contains(odComboBoxEdit)) EXPECT_GT(r.Width(), 0);
    c->Canvas()->TextOut(r.Left, r.Top, c->GetItems()->Get(index));
  };
  c->SetParent(f.get());
  c->SetItemIndex(1);
  EXPECT_EQ(measured, (std::vector<Integer>{0, 1}));
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 1, 0), 30);
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 0, 0), 12);
  InvalidateRect(c->Handle(), nullptr, TRUE);
  UpdateWindow(c->Handle());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end()) << "the selected item is drawn in the edit part";
}

TEST(StdListBox, ItemsSelectionAndNotifications) {
  ShownForm f;
  auto* lb = Make<TListBox>(f.get());
  lb->GetItems()->SetCommaText(L"rot,gruen,blau");
  int clicks = 0;
  lb->OnClick = [&](TObject*) { ++clicks; };
  // A mouse click on the second item selects it and reports the click once.
  TRect r = lb->ItemRect(1);
  LPARAM at = MAKELPARAM(r.Left + 5, r.Top + 2);
  SendMessageW(lb->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(lb->Handle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(lb->GetItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(lb->ItemAtPos(TPoint(r.Left + 5, r.Top + 2), true), 1);
  EXPECT_TRUE(lb->GetSelected(1));
  EXPECT_THROW(lb->GetSelected(3), EListError);
  // Multi-select keeps each item's selection, also over a new window.
  lb->SetMultiSelect(true);
  EXPECT_TRUE(lb->GetSelected(1));
  lb->SetSelected(1, false);
  lb->SetSelected(2, true);
  EXPECT_EQ(lb->GetSelCount(), 1);
  // Sorting (a new window) moves the items; the selection stays with "blau".
  lb->SetSorted(true);
  EXPECT_EQ(Items(lb->GetItems()), (std::vector<UnicodeString>{L"blau", L"gruen", L"rot"}));
  EXPECT_TRUE(lb->GetSelected(0));
  EXPECT_EQ(lb->GetSelCount(), 1);
  lb->GetItems()->Add(L"achat");
  EXPECT_EQ(lb->GetItems()->Get(0), L"achat");
  lb->ClearSelection();
  EXPECT_EQ(lb->GetSelCount(), 0);
  lb->Clear();
  EXPECT_EQ(lb->GetCount(), 0);
  EXPECT_EQ(lb->GetItemIndex(), -1);
}

TEST(StdListBox, MultiSelectionKeptWhenTheWindowIsRecreated) {
  ShownForm f;
  auto* lb = Make<TListBox>(f.get());
  lb->SetMultiSelect(true);
  lb->GetItems()->SetCommaText(L"a,b,c,d");
  lb->SetSelected(1, true);
  lb->SetSelected(3, true);
  lb->SetBorderStyle(bsNone);  // new window
  std::vector<bool> sel;
  for (Integer i = 0; i < 4; ++i) sel.push_back(lb->GetSelected(i));
  EXPECT_EQ(sel, (std::vector<bool>{false, true, false, true}));
}

TEST(StdListBox, OwnerDrawFixedDrawsEachVisibleItem) {
  ShownForm f;
  auto* lb = new TListBox(f.get());
  lb->SetStyle(lbOwnerDrawFixed);
  lb->SetItemHeight(20);
  lb->GetItems()->SetCommaText(L"a,b,c");
  std::vector<Integer> drawn;
  lb->OnDrawItem = [&](TWinControl*, Integer index, const TRect& r, TOwnerDrawState) {
    drawn.push_back(index);
    EXPECT_EQ(r.Height(), 20);
  };
  lb->SetParent(f.get());
  InvalidateRect(lb->Handle(), nullptr, TRUE);
  UpdateWindow(lb->Handle());
  std::sort(drawn.begin(), drawn.end());
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
  EXPECT_EQ(drawn, (std::vector<Integer>{0, 1, 2}));
  EXPECT_EQ(lb->GetItemHeight(), 20);
}

TEST(StdCheckListBox, ChecksToggleByClickAndSpaceAndStayWithTheirItems) {
  ShownForm f;
  auto* cl = new TCheckListBox(f.get());
  TObject tag;
  cl->GetItems()->SetCommaText(L"Birne,Apfel,Kiwi");
  cl->GetItems()->SetObjects(0, &tag);
  cl->SetChecked(2, true);  // before the window exists
  cl->SetParent(f.get());
  EXPECT_TRUE(GetWindowLongW(cl->Handle(), GWL_STYLE) & LBS_OWNERDRAWFIXED);
  EXPECT_TRUE(cl->GetChecked(2));
  EXPECT_EQ(cl->GetItems()->GetObject(0), &tag);
  int clickChecks = 0;
  cl->OnClickCheck = [&](TObject*) { ++clickChecks; };
  // A click on the box toggles; a click on the text only selects.
  TRect r = cl->ItemRect(0);
  auto click = [&](Integer x) {
    LPARAM at = MAKELPARAM(x, r.Top + 2);
    SendMessageW(cl->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(cl->Handle(), WM_LBUTTONUP, 0, at);
  };
  click(r.Left + 3);
  EXPECT_TRUE(cl->GetChecked(0));
  click(r.Left + cl->GetCheckWidth() + 20);
  EXPECT_TRUE(cl->GetChecked(0));
  EXPECT_EQ(cl->GetItemIndex(), 0);
  SendMessageW(cl->Handle(), WM_CHAR, L' ', 1);
  EXPECT_FALSE(cl->GetChecked(0));
  EXPECT_EQ(clickChecks, 2);
  // Disabled items do not toggle; grayed is part of the cycle when allowed.
  cl->SetItemEnabled(1, false);
  cl->SetItemIndex(1);
  SendMessageW(cl->Handle(), WM_CHAR, L' ', 1);
  EXPECT_FALSE(cl->GetChecked(1));
  cl->SetAllowGrayed(true);
  cl->SetItemIndex(0);
  SendMessageW(cl->Handle(), WM_CHAR, L' ', 1);
  EXPECT_EQ(cl->GetState(0), cbGrayed);
  // Sorting makes a new window: states, objects and enabling move with the items.
  cl->SetSorted(true);
  EXPECT_EQ(Items(cl->GetItems()), (std::vector<UnicodeString>{L"Apfel", L"Birne", L"Kiwi"}));
  EXPECT_EQ(cl->GetState(1), cbGrayed);
  EXPECT_EQ(cl->GetItems()->GetObject(1), &tag);
  EXPECT_FALSE(cl->GetItemEnabled(0));
  EXPECT_TRUE(cl->GetChecked(2));
  // New and deleted items.
  cl->GetItems()->Add(L"Banane");
  EXPECT_FALSE(cl->GetChecked(1)) << "Banane is new";
  cl->GetItems()->Delete(0);
  EXPECT_EQ(cl->GetState(1), cbGrayed);
  EXPECT_THROW(cl->GetChecked(9), EStringListError);
  InvalidateRect(cl->Handle(), nullptr, TRUE);
  UpdateWindow(cl->Handle());  // drawing the boxes must not fail
}
