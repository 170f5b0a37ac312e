// Menus: the form's menu bar, popups through the TrackPopupMenu seam, clicks
// through WM_COMMAND, shortcuts and the item tree.
#include "test_controls_util.h"

#include "vcl/Menus.h"

using namespace ControlsTest;

namespace {

// With a null owner the item belongs to no component, and its lifetime is up to the menu it is
// added to or the caller.
TMenuItem* NewItem(TComponent* owner, const UnicodeString& caption, TNotifyEvent onClick = nullptr) {
  auto* i = new TMenuItem(owner);
  i->SetCaption(caption);
  i->OnClick = std::move(onClick);
  return i;
}

// Reads the text Windows holds for the item at that position, including the shortcut after the
// tab. The buffer starts zeroed, so a failed call gives an empty string.
UnicodeString MenuString(HMENU m, UINT pos) {
  wchar_t buf[128] = {};
  GetMenuStringW(m, pos, buf, 127, MF_BYPOSITION);
  return buf;
}

// Replaces the popup seam for one scope.
class PopupAnswer {
 public:
  // The installed function keeps a pointer to this object for recording position and owner window,
  // so the object must stay in place while the seam is in use. pick stands for the user: it
  // returns the command number of the chosen item, or 0 for a cancelled popup.
  explicit PopupAnswer(std::function<UINT(HMENU)> pick) {
    saved_ = TrackPopupMenuFunc;
    TrackPopupMenuFunc = [this, pick](HMENU m, UINT, Integer x, Integer y, HWND owner) {
      shownAt = TPoint(x, y);
      ownerWnd = owner;
      return pick(m);
    };
  }
  // Restores the function found at construction, so nested answers must end in reverse order, as
  // locals do.
  ~PopupAnswer() { TrackPopupMenuFunc = saved_; }
  TPoint shownAt;
  HWND ownerWnd = nullptr;

 private:
  TTrackPopupMenuFunc saved_;
};

}  // namespace

TEST(Menus, FormMenuBarClicksThroughWMCommand) {
  ShownForm f;
  auto* mm = new TMainMenu(f.get());
  std::vector<std::string> log;
  auto* file = NewItem(f.get(), L"&Datei");
  auto* open = NewItem(f.get(), L"Ö&ffnen...", [&](TObject* s) {
    EXPECT_TRUE(s);
    log.push_back("open");
  });
  open->SetShortCut(ShortCut(L'O', TShiftState{ssCtrl}));
  // The handler logs a word of its own, so a click that wrongly gets through shows up in the log.
  auto* off = NewItem(f.get(), L"Gesperrt", [&](TObject*) { log.push_back("disabled"); });
  off->SetEnabled(false);
  file->Add({open, NewItem(f.get(), L"-"), off});
  mm->GetItems()->Add(file);
  f->SetMenu(mm);

  HMENU bar = GetMenu(f->Handle());
  ASSERT_EQ(bar, mm->GetHandle());
  EXPECT_EQ(MenuString(bar, 0), L"&Datei");
  HMENU sub = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(sub), 3);
  // The shortcut is shown after a tab, with the German key name.
  EXPECT_EQ(MenuString(sub, 0), L"Ö&ffnen...\tStrg+O");
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIIM_FTYPE | MIIM_STATE;
  // TRUE means that the number is a position, not a command number.
  GetMenuItemInfoW(sub, 1, TRUE, &mi);
  EXPECT_TRUE(mi.fType & MFT_SEPARATOR);
  GetMenuItemInfoW(sub, 2, TRUE, &mi);
  EXPECT_TRUE(mi.fState & MFS_GRAYED);

  SendMessageW(f->Handle(), WM_COMMAND, MAKEWPARAM(open->GetCommand(), 0), 0);
  // Windows itself sends no command for a greyed item. Sending the message directly shows that the
  // menu code checks the enabled state as well.
  SendMessageW(f->Handle(), WM_COMMAND, MAKEWPARAM(off->GetCommand(), 0), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"open"}));
  {
    // The item's shortcut, typed on the form, runs it before any key handling.
    KeyStateScope ctrl({VK_CONTROL});
    SendMessageW(f->Handle(), WM_KEYDOWN, L'O', 0);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"open", "open"}));

  // Changes reach the live menu bar.
  file->Add(NewItem(f.get(), L"&Beenden"));
  open->SetChecked(true);
  // sub is the handle fetched before the changes, so the new item must appear in that same
  // submenu: 3 entries become 4.
  EXPECT_EQ(GetMenuItemCount(sub), 4);
  EXPECT_EQ(MenuString(sub, 3), L"&Beenden");
  EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
  // A hidden item leaves the Windows menu altogether, unlike a disabled one, which stays greyed;
  // the count drops from 4 to 3.
  off->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(sub), 3);
}

TEST(Menus, PopupClicksTheItemChosenThroughTheSeam) {
  ShownForm f;
  auto* pm = new TPopupMenu(f.get());
  std::vector<std::string> log;
  auto* a = NewItem(f.get(), L"&Kopieren", [&](TObject*) { log.push_back("copy"); });
  auto* b = NewItem(f.get(), L"&Einfügen", [&](TObject*) { log.push_back("paste"); });
  b->SetAutoCheck(true);
  pm->GetItems()->Add({a, b});
  pm->OnPopup = [&](TObject*) { log.push_back("popup"); };
  std::vector<UnicodeString> shown;
  // Notes the texts while the menu is up, then chooses the second entry by its command number.
  PopupAnswer answer([&](HMENU m) -> UINT {
    for (int i = 0; i < GetMenuItemCount(m); ++i) shown.push_back(MenuString(m, UINT(i)));
    return GetMenuItemID(m, 1);
  });
  pm->Popup(120, 80);
  // OnPopup runs before the menu is shown, and the click has been delivered by the time Popup
  // returns.
  EXPECT_EQ(log, (std::vector<std::string>{"popup", "paste"}));
  EXPECT_EQ(shown, (std::vector<UnicodeString>{L"&Kopieren", L"&Einfügen"}));
  EXPECT_EQ(answer.shownAt, TPoint(120, 80));
  EXPECT_TRUE(b->GetChecked()) << "AutoCheck toggles before OnClick";
  // Cancelled popup: nothing clicked.
  log.clear();
  // Sits on top of answer, which is still alive; leaving the test first restores answer's
  // function, then the original one.
  PopupAnswer none([](HMENU) -> UINT { return 0; });
  pm->Popup(0, 0);
  // OnPopup comes before the choice, so it is logged even when nothing is picked.
  EXPECT_EQ(log, (std::vector<std::string>{"popup"}));
}

TEST(Menus, ControlContextMenuShowsItsPopup) {
  ShownForm f;
  auto* panel = new TTestPanel(f.get());
  panel->SetParent(f.get());
  auto* pm = new TPopupMenu(f.get());
  pm->GetItems()->Add(NewItem(f.get(), L"X"));
  panel->SetPopupMenu(pm);
  bool asked = false;
  PopupAnswer answer([&](HMENU) -> UINT {
    asked = true;
    return 0;
  });
  // WM_CONTEXTMENU carries screen coordinates, so the point inside the panel is converted first.
  TPoint p = panel->ClientToScreen(TPoint(5, 5));
  SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()), MAKELPARAM(p.X, p.Y));
  EXPECT_TRUE(asked);
  EXPECT_EQ(pm->GetPopupComponent(), panel);
  // The menu is shown for the form's window, although the message went to the panel and the panel
  // is the popup component.
  EXPECT_EQ(answer.ownerWnd, f->Handle());
}

TEST(Menus, ItemTreeOwnershipAndErrors) {
  TComponent owner(nullptr);
  auto* root = NewItem(&owner, L"root");
  auto* a = NewItem(&owner, L"&Alpha");
  auto* b = NewItem(&owner, L"Beta");
  auto* c = NewItem(&owner, L"Gamma");
  root->Add({a, b});
  // Goes in between the two, giving a, c, b; hence b is at index 2 below.
  root->Insert(1, c);
  EXPECT_EQ(root->GetCount(), 3);
  EXPECT_EQ(root->GetItems(1), c);
  // The search ignores case and the ampersand: "alpha" finds "&Alpha".
  EXPECT_EQ(root->Find(L"alpha"), a);
  EXPECT_EQ(root->Find(L"Delta"), nullptr);
  EXPECT_EQ(b->GetMenuIndex(), 2);
  // Moves b to the front within the same parent, giving b, a, c.
  b->SetMenuIndex(0);
  EXPECT_EQ(root->IndexOf(b), 0);
  EXPECT_THROW(root->Add(a), EMenuError) << "already in a menu";
  // a is already below root, so taking root in would close a circle.
  EXPECT_THROW(a->Add(root), EMenuError) << "would contain itself";
  // With three items the valid indexes are 0 to 2.
  EXPECT_THROW(root->GetItems(3), EMenuError);
  EXPECT_THROW(root->Insert(9, NewItem(&owner, L"x")), EMenuError);
  // Delete takes the item out without freeing it; freeing an item takes it
  // out of its menu.
  root->Delete(root->IndexOf(c));
  EXPECT_EQ(c->GetParent(), nullptr);
  EXPECT_EQ(root->GetCount(), 2);
  delete a;
  EXPECT_EQ(root->GetCount(), 1);
  // The command number of a freed item no longer reaches anyone.
  TMainMenu menu(nullptr);
  auto* item = new TMenuItem(nullptr);
  int clicks = 0;
  item->OnClick = [&](TObject*) { ++clicks; };
  menu.GetItems()->Add(item);
  // Fetched before Clear, so that the check afterwards does not have to touch item.
  Word cmd = item->GetCommand();
  EXPECT_TRUE(menu.DispatchCommand(cmd));
  menu.GetItems()->Clear();
  EXPECT_FALSE(menu.DispatchCommand(cmd));
  // Only the first dispatch reached the handler; the refused one left the count at 1.
  EXPECT_EQ(clicks, 1);
}

TEST(Menus, ShortCutTextRoundTripAndDispatch) {
  // Each pair is checked in both directions, so the texts must match exactly, including the order
  // of the modifiers.
  struct Case {
    TShortCut sc;
    const wchar_t* text;
  } cases[] = {{ShortCut(L'S', TShiftState{ssCtrl}), L"Strg+S"},
               {ShortCut(VK_F5, TShiftState{ssShift}), L"Umsch+F5"},
               {ShortCut(VK_DELETE, TShiftState{}), L"Entf"},
               {ShortCut(VK_RETURN, TShiftState{ssCtrl, ssAlt}), L"Strg+Alt+Eingabe"},
               {ShortCut(L'1', TShiftState{ssAlt}), L"Alt+1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.sc), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.sc) << c.text;
  }
  // One unknown key name makes the whole text no shortcut, 0, even though "Strg" is known.
  EXPECT_EQ(TextToShortCut(L"Strg+Unbekannt"), 0);
  EXPECT_EQ(ShortCutToText(0), L"");
  // A single ampersand marks the hotkey and is dropped; a doubled one stands for a real ampersand.
  EXPECT_EQ(StripHotkey(L"&Speichern && Schließen"), L"Speichern & Schließen");

  TMainMenu menu(nullptr);
  auto* file = NewItem(nullptr, L"&Datei");
  int saves = 0;
  auto* save = NewItem(nullptr, L"&Speichern", [&](TObject*) { ++saves; });
  save->SetShortCut(ShortCut(L'S', TShiftState{ssCtrl}));
  file->Add(save);
  menu.GetItems()->Add(file);
  TMessage m(WM_KEYDOWN, L'S', 0);
  TWMKey key(m);
  {
    // The key message names only the S key. Whether Ctrl is down comes from the key state, which
    // this scope sets.
    KeyStateScope ctrl({VK_CONTROL});
    // IsShortCut does more than ask: on a match it also runs the item, which is the one save
    // counted at the end.
    EXPECT_TRUE(menu.IsShortCut(key));
    file->SetEnabled(false);  // a disabled parent hides its shortcuts
    EXPECT_FALSE(menu.IsShortCut(key));
  }
  EXPECT_FALSE(menu.IsShortCut(key)) << "no Ctrl held";
  EXPECT_EQ(saves, 1);
}
