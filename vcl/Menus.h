// Menus: menu items in a tree (TMenuItem), the form's menu bar (TMainMenu) and
// context menus (TPopupMenu), each backed by a system menu that is rebuilt
// whenever an item changes. Clicks come back as WM_COMMAND with the item's
// Command number; popups return the chosen command through a replaceable
// TrackPopupMenu function so tests can choose an item.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/ImgList.h"

// Key combinations: virtual key plus these flags.
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Strg+S", "Umsch+F5", "Entf"; empty for no shortcut.
UnicodeString ShortCutToText(TShortCut ShortCut);
// The inverse of ShortCutToText; 0 when the text names no key.
TShortCut TextToShortCut(const UnicodeString& Text);
// The caption without "&" markers ("&&" stays one "&").
UnicodeString StripHotkey(const UnicodeString& Text);

class TMenu;
class TMenuItem;

VCL_EXCEPTION(EMenuError, Exception);

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& v);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut v);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool v);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool v);
  bool GetRadioItem() const { return FRadioItem; }
  void SetRadioItem(bool v);
  Byte GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Byte v) { FGroupIndex = v; }
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool v);
  TMenuBreak GetBreak() const { return FBreak; }
  void SetBreak(TMenuBreak v);
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& v) { FHint = v; }
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer v) { FImageIndex = v; }
  bool IsLine() const { return FCaption == L"-"; }

  // Children.
  Integer GetCount() const { return Integer(FItems.size()); }
  Integer Count() const { return GetCount(); }
  TMenuItem* GetItems(Integer Index) const;
  TMenuItem* Items(Integer Index) const { return GetItems(Index); }
  void Add(TMenuItem* Item);
  void Add(std::initializer_list<TMenuItem*> AItems);
  void Insert(Integer Index, TMenuItem* Item);
  // Takes the item out of this menu without freeing it (its owner frees it).
  void Delete(Integer Index);
  void Remove(TMenuItem* Item);
  // Frees every child.
  void Clear();
  Integer IndexOf(TMenuItem* Item) const;
  // The child whose caption without "&" equals ACaption (case ignored).
  TMenuItem* Find(const UnicodeString& ACaption) const;
  TMenuItem* GetParent() const { return FParent; }
  Integer GetMenuIndex() const;
  void SetMenuIndex(Integer v);
  TMenu* GetParentMenu() const;

  // The WM_COMMAND number; unique among all menu items.
  Word GetCommand() const { return FCommand; }
  // A submenu's handle (items with children), else nullptr.
  HMENU GetHandle();

  // Toggles an AutoCheck item, then OnClick. Disabled items do nothing.
  virtual void Click();
  void InitiateAction() {}

  TNotifyEvent OnClick;

 protected:
  void MenuChanged();
  // Fills Menu with this item's visible children (recursively).
  void FillMenu(HMENU Menu);
  void SetParentItem(TMenuItem* p) { FParent = p; }
  UnicodeString MenuText() const;

  UnicodeString FCaption;
  TShortCut FShortCut = 0;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FRadioItem = false;
  Byte FGroupIndex = 0;
  bool FAutoCheck = false;
  bool FDefault = false;
  TMenuBreak FBreak = mbNone;
  UnicodeString FHint;
  Integer FImageIndex = -1;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root item
  HMENU FHandle = nullptr;
  Word FCommand = 0;
  bool FDestroying = false;

  friend class TMenu;
  friend class TMainMenu;
  friend class TPopupMenu;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* GetItems() const { return FItems; }
  TMenuItem* Items() const { return FItems; }
  HMENU GetHandle();
  HMENU Handle() { return GetHandle(); }
  bool HandleAllocated() const { return FHandle != nullptr; }
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* v) { FImages = v; }
  TMenuItem* FindItem(UINT_PTR Value, TFindItemKind Kind);
  // Clicks the item with this command number; false when there is none.
  bool DispatchCommand(Word ACommand);
  // A key message matching an enabled item's shortcut clicks it.
  bool IsShortCut(TWMKey& Message);

  // The items changed: the system menu is rebuilt.
  virtual void MenuChanged();

 protected:
  virtual HMENU CreateMenuHandle() { return CreatePopupMenu(); }
  void RebuildHandle();
  TMenuItem* FItems;
  HMENU FHandle = nullptr;
  TCustomImageList* FImages = nullptr;
  friend class TMenuItem;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner);
  void MenuChanged() override;

 protected:
  HMENU CreateMenuHandle() override { return CreateMenu(); }
};

enum TPopupAlignment { paLeft, paRight, paCenter };

// Shows a popup menu and answers the chosen command (0 = none). Tests replace
// it to pick an item without a person; the default is TrackPopupMenu with
// TPM_RETURNCMD.
using TTrackPopupMenuFunc = std::function<UINT(HMENU Menu, UINT Flags, Integer X, Integer Y, HWND Owner)>;
extern TTrackPopupMenuFunc TrackPopupMenuFunc;

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  TPopupAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment v) { FAlignment = v; }
  bool GetAutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool v) { FAutoPopup = v; }
  TComponent* GetPopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* v) { FPopupComponent = v; }
  TPoint GetPopupPoint() const { return FPopupPoint; }
  // Shows the menu at a screen position and clicks the chosen item.
  virtual void Popup(Integer X, Integer Y);

  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

 protected:
  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint;
};
