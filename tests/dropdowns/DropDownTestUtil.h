// A small drop-down member of the tests' own (a list of colour names in
// the popup) and helpers that drive drop-downs through posted messages.
#pragma once

#include <algorithm>

#include "vcl/test_controls_util.h"

#include "dropdowns/ZivEduzAzod.h"
#include "dropdowns/ZuvItemSelector.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace DropDownTest {

using namespace ControlsTest;

// Hosts a list box; value in selects the edit's value in the list, value
// out writes the selected item back. With LiveUpdate each selection is also
// stored at once through SetText, as some pickers do while open.
class TTestListDropDown : public TZuvCustomDropDown {
 public:
  explicit TTestListDropDown(TComponent* AOwner) : TZuvCustomDropDown(AOwner) {
    if (!IsDesigning()) CreateDropDownForm();
  }
  TListBox* List = nullptr;
  bool LiveUpdate = false;
  int ValueIn = 0, ValueOut = 0;

  using TZuvCustomDropDown::GetFocusControl;
  using TZuvCustomDropDown::SetFocusControl;

 protected:
  void CreateDropDownForm() override {
    TZuvCustomDropDown::CreateDropDownForm();
    if (!List && FDropDownForm) {
      List = new TListBox(this);
      List->SetParent(FDropDownForm);
      List->SetBounds(0, 0, 150, 80);
      for (const wchar_t* s : {L"Red", L"Green", L"Blue"}) List->GetItems()->Add(s);
      List->OnClick = [this](TObject*) {
        if (LiveUpdate && List->GetItemIndex() >= 0) SetText(List->GetItems()->Get(List->GetItemIndex()));
      };
    }
    SetControl(List);
  }
  void BeforeDropDown() override {
    TZuvCustomDropDown::BeforeDropDown();
    ++ValueIn;
    List->SetItemIndex(List->GetItems()->IndexOf(GetText()));
  }
  void OnHideDropDown() override {
    TZuvCustomDropDown::OnHideDropDown();
    ++ValueOut;
    if (List->GetItemIndex() >= 0) SetText(List->GetItems()->Get(List->GetItemIndex()));
  }
};

// A picker in the manner of the detail and colour pickers: a selector in the
// popup, driven from the keys the framework routes to the member.
class TTestSelectorDropDown : public TZuvCustomDropDown {
 public:
  explicit TTestSelectorDropDown(TComponent* AOwner) : TZuvCustomDropDown(AOwner) { CreateDropDownForm(); }
  TZuvCustomItemSelector* Selector = nullptr;

 protected:
  void CreateDropDownForm() override {
    TZuvCustomDropDown::CreateDropDownForm();
    if (!Selector && FDropDownForm) {
      Selector = new TZuvCustomItemSelector(this);
      Selector->SetParent(FDropDownForm);
      Selector->SetBounds(0, 0, 120, 120);
      for (auto* c : {L"Red", L"Green", L"Grey", L"Blue"}) Selector->GetItems()->Add()->SetCaption(c);
      Selector->UpdateSelectorPanel();
      Selector->GetPanel()->OnItemSelect = [this](TObject*) {
        if (FDroppedDown && !FKeying) HideDropDown(false);
      };
    }
    SetControl(Selector);
  }
  void BeforeDropDown() override {
    TZuvCustomDropDown::BeforeDropDown();
    for (Integer i = 0; i < Selector->GetItems()->GetCount(); ++i)
      if (Selector->GetItems()->GetItems(i)->GetCaption() == GetText()) Selector->SetItemIndex(i);
  }
  void OnHideDropDown() override {
    TZuvCustomDropDown::OnHideDropDown();
    if (Selector->GetItemIndex() >= 0) SetText(Selector->GetItems()->GetItems(Selector->GetItemIndex())->GetCaption());
  }
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override {
    FKeying = true;
    switch (Key) {
      case VK_DOWN: Selector->SelectNext(); break;
      case VK_UP: Selector->SelectPrevious(); break;
      case VK_HOME: Selector->SelectFirst(); break;
      case VK_END: Selector->SelectLast(); break;
      default: TZuvCustomDropDown::OnDropDownControlKeyDown(Key, Shift);
    }
    FKeying = false;
  }
  void OnDropDownControlKeyPress(wchar_t& Key) override {
    FKeying = true;
    if (IsCharAlphaW(Key)) Selector->LookupItem(AnsiUpperCase(UnicodeString(1, Key)));
    FKeying = false;
  }
  bool FKeying = false;
};

// Drives time for the reopen guard.
class TickScope {
 public:
  explicit TickScope(DWORD start) : now(start) {
    TickCountHook = [this] { return now; };
  }
  ~TickScope() { TickCountHook = nullptr; }
  DWORD now;
};

inline void PostKey(HWND h, WPARAM vk, LPARAM data = 1) {
  PostMessageW(h, WM_KEYDOWN, vk, data);
  PostMessageW(h, WM_KEYUP, vk, data | 0xC0000000);
  Pump();
}

inline void PostChars(HWND h, const std::wstring& text) {
  for (wchar_t ch : text) PostMessageW(h, WM_CHAR, WPARAM(ch), 1);
  Pump();
}

// A left click at a client point of a window.
inline void PostClick(HWND h, int x, int y) {
  PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Pump();
}

// Clicks the drop button of a drop-down.
inline void ClickDropButton(TZuvCustomDropDown* dd) {
  TDropDownEditButton* b = dd->GetDropDownButton();
  PostClick(b->GetHandle(), b->GetWidth() / 2, b->GetHeight() / 2);
}

inline bool PopupOpen(TZuvCustomDropDown* dd) {
  return dd->GetDroppedDown() && dd->GetDropDownForm()->HandleAllocated() &&
         IsWindowVisible(dd->GetDropDownForm()->GetHandle());
}

// The part of a drop-down's text its edit has selected.
inline UnicodeString SelectedText(TZuvCustomDropDown* dd) {
  DWORD s = 0, e = 0;
  SendMessageW(dd->GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return dd->GetText().substr(std::min(s, e), e > s ? e - s : s - e);
}

// The popup's window rectangle on the screen.
inline TRect PopupRect(TZuvCustomDropDown* dd) {
  RECT r{};
  GetWindowRect(dd->GetDropDownForm()->GetHandle(), &r);
  return TRect(r);
}

// The edit's window rectangle on the screen.
inline TRect EditRect(TWinControl* c) {
  RECT r{};
  GetWindowRect(c->GetHandle(), &r);
  return TRect(r);
}

}  // namespace DropDownTest
