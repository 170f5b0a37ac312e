// The filter drop-down's two value lists, and the borderless edit and combo
// that the grid places over a fixed cell or a filter-edit cell to edit it.
// Bodies: grid/view/FilterControls.cpp.
#pragma once

#include "grid/model/GridTypes.h"
#include "vcl/CheckLst.h"
#include "vcl/StdCtrls.h"

using TDropListSelectEvent = std::function<void(TObject* Sender, Integer ItemIndex)>;

// Ends the grid's filter column with its list when modal states are
// cancelled with the mouse outside Area (the list's own coordinates); true
// when it closed the list.
bool CloseDropListOnCancelMode(TWinControl* List, TZorOdudazEviv* Grid, const TRect& Area);

// What both value lists share: the grid they belong to and their events.
template <class Base>
class TDropListOf : public Base {
 public:
  explicit TDropListOf(TComponent* AOwner) : Base(AOwner) {}
  TZorOdudazEviv* Grid = nullptr;
  TDropListSelectEvent OnSelect;
  TNotifyEvent OnClose;

 protected:
  // The list hides and reports the item picked, or its closing.
  void Pick() {
    this->SetVisible(false);
    if (OnSelect) OnSelect(this, this->GetItemIndex());
  }
  void Close() {
    this->SetVisible(false);
    if (OnClose) OnClose(this);
  }
};

// Pick one value: Enter or a mouse release picks the selected item, Esc
// closes.
class TDropList : public TDropListOf<TListBox> {
 public:
  using TDropListOf::TDropListOf;
  void WMCancelMode(TWMCancelMode& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
};

// Tick several values: each tick reports its item, Esc closes.
class TDropCheckList : public TDropListOf<TCheckListBox> {
 public:
  using TDropListOf::TDropListOf;
  void WMCancelMode(TWMCancelMode& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void ClickCheck() override;
};

// The editors of fixed cells and filter-edit cells: they validate and store
// their text when they lose the focus (the edit also on Enter).
class TGridTransEdit : public TEdit {
 public:
  explicit TGridTransEdit(TComponent* AOwner);
  // True when editing ended (the control is hidden); false when the grid's
  // validation refused the text (the control stays, focused, with a balloon
  // when the grid has invalid-entry texts).
  bool StopEdit();
  void WMKillFocus(TWMKillFocus& Message) override;
  void KeyPress(wchar_t& Key) override;

  TZorOdudazEviv* Grid = nullptr;
  Integer Col = -1;  // real column
  Integer Row = -1;
  bool FilterEdit = false;
};

class TGridTransCombo : public TComboBox {
 public:
  explicit TGridTransCombo(TComponent* AOwner);
  bool StopEdit();
  // Widens the drop-down list to its widest item.
  void SizeDropDownWidth();
  Integer GetDropWidth();
  void SetDropWidth(Integer Value);
  void CNCommand(TWMCommand& Message) override;
  void KeyPress(wchar_t& Key) override;

  TZorOdudazEviv* Grid = nullptr;
  Integer Col = -1;
  Integer Row = -1;

 private:
  Integer FDropWidth = 0;
};
