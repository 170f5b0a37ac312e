/*
 * Keeps trees of menu items in step with native Windows menus and leads commands and shortcuts
 * back to the items. An item reserves a command number when it is constructed, FillMenu writes
 * that number into the native menu, and a chosen number returns through FindItem to Click. Changes
 * to an item or its list call MenuChanged, which climbs to the owning TMenu and refills its native
 * menu if one exists; handles are only created on request. A TMenu owns a root item whose children
 * form the top level, and items delete their children.
 */
#include "vcl/Menus.h"

#include <algorithm>
#include <map>

#include "vcl/Forms.h"

// TPM_RETURNCMD makes the call return the chosen command number, or 0 if nothing was chosen,
// instead of sending WM_COMMAND. Popup relies on this and dispatches the number itself.
TTrackPopupMenuFunc TrackPopupMenuFunc = [](HMENU Menu, UINT Flags, Integer X, Integer Y, HWND Owner) -> UINT {
  return UINT(::TrackPopupMenu(Menu, Flags | TPM_RETURNCMD, X, Y, 0, Owner, nullptr));
};

namespace {

// Command numbers in use, so a WM_COMMAND finds its item.
std::map<Word, TMenuItem*>& Commands() {
  // Created on the first call, so items built during start-up find it ready. AllocCommand and the
  // item destructor use it to track which numbers are taken; a chosen command is looked up by
  // TMenu::FindItem, which walks the tree.
  static std::map<Word, TMenuItem*> m;
  return m;
}
Word gNextCommand = 0;

Word AllocCommand(TMenuItem* Item) {
  auto& m = Commands();
  // 65535 tries visit each non-zero 16-bit number once, so running out of the loop proves that
  // none is free.
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    // The counter wraps from 65535 to 0, and 0 is skipped because Popup reads it as nothing
    // chosen.
    if (++gNextCommand == 0) gNextCommand = 1;
    if (m.find(gNextCommand) == m.end()) {
      m[gNextCommand] = Item;
      return gNextCommand;
    }
  }
  throw EMenuError(L"Keine freien Menübefehlsnummern mehr");
}

// The form hooks are installed the first time a menu is made (not at start-up,
// so the order of start-up code across units does not matter).
void InstallFormHooks() {
  static bool done = false;
  if (done) return;
  done = true;
  MainMenuHandleProc = [](TMainMenu* Menu) { return Menu ? Menu->GetHandle() : nullptr; };
  MainMenuCommandProc = [](TMainMenu* Menu, Word Command) { return Menu && Menu->DispatchCommand(Command); };
  MainMenuShortCutProc = [](TMainMenu* Menu, TWMKey& Message) { return Menu && Menu->IsShortCut(Message); };
  PopupMenuProc = [](TPopupMenu* Menu, TControl* Sender, const TPoint& Pos) {
    if (!Menu || !Menu->GetAutoPopup()) return;
    // Set before Popup, which picks the owner window from this component.
    Menu->SetPopupComponent(Sender);
    Menu->Popup(Pos.X, Pos.Y);
  };
}

struct KeyName {
  Word Key;
  const wchar_t* Name;
};
// The German edition's key names.
const KeyName kKeyNames[] = {
    {VK_BACK, L"Rück"},      {VK_TAB, L"Tab"},         {VK_ESCAPE, L"Esc"},      {VK_RETURN, L"Eingabe"},
    {VK_SPACE, L"Leer"},     {VK_PRIOR, L"Bild auf"},  {VK_NEXT, L"Bild ab"},    {VK_END, L"Ende"},
    {VK_HOME, L"Pos1"},      {VK_LEFT, L"Links"},      {VK_UP, L"Nach oben"},    {VK_RIGHT, L"Rechts"},
    {VK_DOWN, L"Nach unten"}, {VK_INSERT, L"Einfg"},   {VK_DELETE, L"Entf"},
};

UnicodeString KeyToText(Word Key) {
  // Virtual key codes of letters and digits equal their character codes.
  if ((Key >= L'A' && Key <= L'Z') || (Key >= L'0' && Key <= L'9')) return UnicodeString(1, wchar_t(Key));
  if (Key >= VK_F1 && Key <= VK_F24) return L"F" + std::to_wstring(Key - VK_F1 + 1);
  for (const KeyName& k : kKeyNames)
    if (k.Key == Key) return k.Name;
  return UnicodeString();
}

bool SameTextCI(const UnicodeString& a, const UnicodeString& b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), Integer(a.size()), b.c_str(),
                        Integer(b.size())) == CSTR_EQUAL;
}

}  // namespace

// ---- Shortcuts ------------------------------------------------------------------------

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // The key must fit the low byte, where ShortCutToKey reads it back; a larger code gives 0, which
  // means no shortcut.
  if (Key & 0xFF00) return 0;
  TShortCut r = Key;
  if (Shift.Contains(ssShift)) r |= scShift;
  if (Shift.Contains(ssCtrl)) r |= scCtrl;
  if (Shift.Contains(ssAlt)) r |= scAlt;
  return r;
}

void ShortCutToKey(TShortCut SC, Word& Key, TShiftState& Shift) {
  Key = SC & 0xFF;
  Shift = TShiftState();
  if (SC & scShift) Shift.Include(ssShift);
  if (SC & scCtrl) Shift.Include(ssCtrl);
  if (SC & scAlt) Shift.Include(ssAlt);
}

UnicodeString ShortCutToText(TShortCut SC) {
  UnicodeString name = KeyToText(SC & 0xFF);
  // A key without a name gives no text at all, not even its modifiers, so MenuText leaves the
  // shortcut out.
  if (name.empty()) return UnicodeString();
  UnicodeString r;
  if (SC & scShift) r += L"Umsch+";
  if (SC & scCtrl) r += L"Strg+";
  if (SC & scAlt) r += L"Alt+";
  return r + name;
}

TShortCut TextToShortCut(const UnicodeString& Text) {
  UnicodeString rest = Text;
  TShortCut flags = 0;
  struct Prefix {
    const wchar_t* Text;
    TShortCut Flag;
  } prefixes[] = {{L"Umsch+", scShift}, {L"Strg+", scCtrl}, {L"Alt+", scAlt},
                  {L"Shift+", scShift}, {L"Ctrl+", scCtrl}};
  // Repeats until a pass finds no prefix, so modifiers may come in any order: "Strg+Umsch+F5"
  // loses "Strg+" in the first pass and "Umsch+" in the second, leaving "F5".
  for (bool found = true; found;) {
    found = false;
    for (const Prefix& p : prefixes) {
      size_t n = wcslen(p.Text);
      // The strict comparison leaves at least one character for the key name.
      if (rest.size() > n && SameTextCI(rest.substr(0, n), p.Text)) {
        flags |= p.Flag;
        rest = rest.substr(n);
        found = true;
      }
    }
  }
  // Reverses KeyToText by trying the codes, so only names it produces are recognised: "Ctrl+Entf"
  // works, while "Ctrl+Del" gives 0.
  for (Word k = 8; k <= 255; ++k) {
    UnicodeString name = KeyToText(k);
    if (!name.empty() && SameTextCI(name, rest)) return TShortCut(k | flags);
  }
  return 0;
}

UnicodeString StripHotkey(const UnicodeString& Text) {
  UnicodeString r;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == L'&') {
      // A doubled "&" stands for one visible "&" and a single one is dropped: "&Laden && Ende"
      // becomes "Laden & Ende".
      if (i + 1 < Text.size() && Text[i + 1] == L'&') {
        r += L'&';
        ++i;
      }
      continue;
    }
    r += Text[i];
  }
  return r;
}

// ---- TMenuItem ------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
  InstallFormHooks();
  FCommand = AllocCommand(this);
}

TMenuItem::~TMenuItem() {
  // Set first, because MenuChanged gives up when it meets this flag on the way to the root, so
  // nothing refills a menu from an item being torn down.
  FDestroying = true;
  if (FParent) FParent->Remove(this);
  // DestroyMenu also destroys attached submenus. RemoveMenu only detaches them, which leaves those
  // handles to the children that own them.
  if (FHandle) {
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  }
  while (!FItems.empty()) {
    TMenuItem* c = FItems.back();
    FItems.pop_back();
    // Without a parent the child's destructor does not call Remove on this item, whose list no
    // longer contains it.
    c->FParent = nullptr;
    delete c;
  }
  if (FHandle) DestroyMenu(FHandle);
  Commands().erase(FCommand);
}

TMenuItem* TMenuItem::GetItems(Integer Index) const {
  if (Index < 0 || Index >= Integer(FItems.size()))
    throw EMenuError(L"Menüindex außerhalb des gültigen Bereichs (" + std::to_wstring(Index) + L")");
  return FItems[size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

void TMenuItem::Add(std::initializer_list<TMenuItem*> AItems) {
  for (TMenuItem* i : AItems) Add(i);
}

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  if (!Item) throw EMenuError(L"Menüeintrag fehlt");
  if (Item->FParent) throw EMenuError(L"Der Menüeintrag gehört schon zu einem Menü");
  // Refuses the item itself and its ancestors. A cycle would keep the loops that climb to the root
  // from ever ending.
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EMenuError(L"Ein Menüeintrag kann sich nicht selbst enthalten");
  // An index equal to the count is allowed and appends.
  if (Index < 0 || Index > GetCount())
    throw EMenuError(L"Menüindex außerhalb des gültigen Bereichs (" + std::to_wstring(Index) + L")");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged();
}

void TMenuItem::Delete(Integer Index) {
  TMenuItem* item = GetItems(Index);
  FItems.erase(FItems.begin() + Index);
  // The item is only detached, not freed; it can be inserted elsewhere, and its deletion is now up
  // to the caller.
  item->FParent = nullptr;
  MenuChanged();
}

void TMenuItem::Remove(TMenuItem* Item) {
  Integer i = IndexOf(Item);
  if (i < 0) throw EMenuError(L"Menüeintrag nicht gefunden");
  Delete(i);
}

// Unlike Delete this frees the items. The loop ends because each destructor takes its item out of
// FItems through Remove.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

Integer TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : Integer(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const UnicodeString& ACaption) const {
  // Only direct children are searched, and hotkey marks and case are ignored on both sides.
  UnicodeString want = StripHotkey(ACaption);
  for (TMenuItem* i : FItems)
    if (SameTextCI(StripHotkey(i->FCaption), want)) return i;
  return nullptr;
}

Integer TMenuItem::GetMenuIndex() const { return FParent ? FParent->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

void TMenuItem::SetMenuIndex(Integer v) {
  if (!FParent) return;
  TMenuItem* p = FParent;
  Integer cur = GetMenuIndex();
  v = std::clamp(v, 0, p->GetCount() - 1);
  if (v == cur) return;
  p->FItems.erase(p->FItems.begin() + cur);
  // The index applies to the list after the removal: moving A to 2 in A, B, C gives B, C, A.
  p->FItems.insert(p->FItems.begin() + v, this);
  p->MenuChanged();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  // FMenu is set on the root item by the TMenu constructor, so a tree that hangs in no menu
  // returns null.
  return i->FMenu;
}

void TMenuItem::SetCaption(const UnicodeString& v) {
  if (FCaption == v) return;
  FCaption = v;
  MenuChanged();
}
void TMenuItem::SetShortCut(TShortCut v) {
  if (FShortCut == v) return;
  FShortCut = v;
  MenuChanged();
}
void TMenuItem::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  // Radio items of one group: checking one unchecks the others.
  if (v && FRadioItem && FParent)
    for (TMenuItem* s : FParent->FItems)
      if (s != this && s->FRadioItem && s->FGroupIndex == FGroupIndex) s->FChecked = false;
  // The other radio items were changed directly rather than through SetChecked, so this one refill
  // shows the whole group.
  MenuChanged();
}
void TMenuItem::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  MenuChanged();
}
void TMenuItem::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  MenuChanged();
}
void TMenuItem::SetRadioItem(bool v) {
  if (FRadioItem == v) return;
  FRadioItem = v;
  MenuChanged();
}
void TMenuItem::SetDefault(bool v) {
  if (FDefault == v) return;
  FDefault = v;
  MenuChanged();
}
void TMenuItem::SetBreak(TMenuBreak v) {
  if (FBreak == v) return;
  FBreak = v;
  MenuChanged();
}

HMENU TMenuItem::GetHandle() {
  // An item without children needs no native menu, unless it is the root of a TMenu, whose handle
  // is used instead.
  if (FItems.empty() && !FMenu) return nullptr;
  if (FMenu) return FMenu->GetHandle();
  if (!FHandle) {
    FHandle = CreatePopupMenu();
    FillMenu(FHandle);
  }
  return FHandle;
}

UnicodeString TMenuItem::MenuText() const {
  UnicodeString t = FCaption;
  if (FShortCut) {
    UnicodeString sc = ShortCutToText(FShortCut);
    // Windows shows the text after a tab in a column of its own.
    if (!sc.empty()) t += L"\t" + sc;
  }
  return t;
}

void TMenuItem::FillMenu(HMENU Menu) {
  while (GetMenuItemCount(Menu) > 0) RemoveMenu(Menu, 0, MF_BYPOSITION);
  UINT pos = 0;
  for (TMenuItem* c : FItems) {
    // Hidden items are left out altogether, so native positions can differ from indexes in FItems;
    // pos counts the inserted ones.
    if (!c->FVisible) continue;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_DATA;
    UnicodeString text = c->MenuText();
    if (c->IsLine()) {
      mi.fType = MFT_SEPARATOR;
      mi.fMask &= ~UINT(MIIM_STRING);
    } else {
      mi.fType = MFT_STRING;
      mi.dwTypeData = const_cast<wchar_t*>(text.c_str());
    }
    if (c->FRadioItem) mi.fType |= MFT_RADIOCHECK;
    if (c->FBreak == mbBreak) mi.fType |= MFT_MENUBREAK;
    if (c->FBreak == mbBarBreak) mi.fType |= MFT_MENUBARBREAK;
    mi.fState = (c->FChecked ? MFS_CHECKED : 0) | (c->FEnabled ? 0 : MFS_GRAYED) | (c->FDefault ? MFS_DEFAULT : 0);
    mi.wID = c->FCommand;
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(c);
    if (!c->FItems.empty()) {
      // The submenu handle survives a refill, since the loop at the top detaches submenus without
      // destroying them. It is filled before being attached.
      if (!c->FHandle) c->FHandle = CreatePopupMenu();
      c->FillMenu(c->FHandle);
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = c->FHandle;
    } else if (c->FHandle) {
      while (GetMenuItemCount(c->FHandle) > 0) RemoveMenu(c->FHandle, 0, MF_BYPOSITION);
      // The item has lost its last child and becomes a plain command. Its former submenu is
      // emptied first so that nested handles are not destroyed with it.
      DestroyMenu(c->FHandle);
      c->FHandle = nullptr;
    }
    InsertMenuItemW(Menu, pos++, TRUE, &mi);
  }
}

void TMenuItem::MenuChanged() {
  // An ancestor being destroyed is enough to skip the update, as the whole branch is going away.
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p->FDestroying) return;
  if (TMenu* m = GetParentMenu()) {
    m->MenuChanged();
    return;
  }
  // An item not (yet) in a menu: keep its own submenu up to date.
  TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  if (root->FHandle) root->FillMenu(root->FHandle);
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  // Toggled before OnClick runs, so the handler sees the new state.
  if (FAutoCheck) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

// ---- TMenu ----------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  InstallFormHooks();
  FItems = new TMenuItem(nullptr);
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  // Emptied before the items go, because they destroy their submenu handles themselves.
  if (FHandle) {
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  }
  // Cuts the way back to this menu, so nothing in the items' teardown can call into it.
  FItems->FMenu = nullptr;
  delete FItems;
  if (FHandle) DestroyMenu(FHandle);
}

HMENU TMenu::GetHandle() {
  if (!FHandle) {
    FHandle = CreateMenuHandle();
    FItems->FillMenu(FHandle);
  }
  return FHandle;
}

void TMenu::RebuildHandle() {
  // Without a handle there is nothing to refresh; GetHandle fills it from the current items later.
  if (FHandle) FItems->FillMenu(FHandle);
}

void TMenu::MenuChanged() { RebuildHandle(); }

TMenuItem* TMenu::FindItem(UINT_PTR Value, TFindItemKind Kind) {
  // Searches depth first and returns the first match, an item before its children. Hidden and
  // disabled items are found too, so callers that care must test for that.
  std::function<TMenuItem*(TMenuItem*)> walk = [&](TMenuItem* item) -> TMenuItem* {
    for (TMenuItem* c : item->FItems) {
      switch (Kind) {
        case fkCommand:
          if (c->FCommand == Value) return c;
          break;
        case fkHandle:
          if (c->FHandle && reinterpret_cast<UINT_PTR>(c->FHandle) == Value) return c;
          break;
        case fkShortCut:
          // A stored shortcut of 0 means none and must not match.
          if (c->FShortCut && c->FShortCut == Value) return c;
          break;
      }
      if (TMenuItem* r = walk(c)) return r;
    }
    return nullptr;
  };
  return walk(FItems);
}

bool TMenu::DispatchCommand(Word ACommand) {
  TMenuItem* item = FindItem(ACommand, fkCommand);
  if (!item) return false;
  item->Click();
  // True means the number belongs to this menu, even if Click did nothing because the item is
  // disabled.
  return true;
}

bool TMenu::IsShortCut(TWMKey& Message) {
  TShiftState shift = KeyDataToShiftState(Message.KeyData());
  TShortCut sc = ShortCut(Message.CharCode(), shift);
  if (!sc) return false;
  TMenuItem* item = FindItem(sc, fkShortCut);
  // Every menu on the way must be enabled too.
  for (TMenuItem* p = item; p && p != FItems; p = p->FParent)
    if (!p->FEnabled || !p->FVisible) return false;
  // The loop above does nothing for a null item, so this test can follow it.
  if (!item) return false;
  item->Click();
  return true;
}

// ---- TMainMenu --------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TMainMenu::MenuChanged() {
  // The native menu is refilled first, so the bar is drawn with the new contents.
  TMenu::MenuChanged();
  // The menu bar of a form that shows this menu draws the change.
  if (auto* form = dynamic_cast<TCustomForm*>(GetOwner()))
    if (form->HandleAllocated() && form->GetMenu() == this) DrawMenuBar(form->GetHandle());
}

// ---- TPopupMenu -------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Popup(Integer X, Integer Y) {
  FPopupPoint = TPoint(X, Y);
  // Runs before GetHandle and the display, so a handler can still change the items that will be
  // shown.
  if (OnPopup) OnPopup(this);
  // Indexed by FAlignment, so the order here must match the values of that enumeration.
  static const UINT kAlign[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  // The application window is the fallback when no component is set or its form has no window yet.
  HWND owner = Application->GetHandle();
  if (auto* c = dynamic_cast<TControl*>(FPopupComponent)) {
    if (TCustomForm* f = GetParentForm(c); f && f->HandleAllocated()) owner = f->GetHandle();
  }
  UINT cmd = TrackPopupMenuFunc ? TrackPopupMenuFunc(GetHandle(), kAlign[FAlignment] | TPM_RIGHTBUTTON, X, Y, owner) : 0;
  if (OnClose) OnClose(this);
  // The command runs after OnClose, once the menu has gone; 0 means the menu was closed without a
  // choice.
  if (cmd) DispatchCommand(Word(cmd));
}
