// The filter drop-down's two value lists, and the borderless edit and combo
// that the grid places over a fixed cell or a filter-edit cell to edit it.
// Bodies: grid/view/FilterControls.cpp.
#pragma once

#include "grid/model/GridTypes.h"
#include "vcl/CheckLst.h"
#include "vcl/StdCtrls.h"

using TDropListSelectEvent = std::function<void(TObject* Sender, Integer ItemIndex)>;

// Pick one value: Enter or a mouse release picks the item under the
// selection, Esc closes.
class TDropList : public TListBox {
 public:
  explicit TDropList(TComponent* AOwner);
  void WMCancelMode(TWMCancelMode& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;

  // The grid whose filter column the list belongs to.
  TZorOdudazEviv* Grid = nullptr;
  TDropListSelectEvent OnSelect;
  TNotifyEvent OnClose;
};

// Tick several values: each tick reports its item, Esc closes.
class TDropCheckList : public TCheckListBox {
 public:
  explicit TDropCheckList(TComponent* AOwner);
  void WMCancelMode(TWMCancelMode& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void ClickCheck() override;

  TZorOdudazEviv* Grid = nullptr;
  TDropListSelectEvent OnSelect;
  TNotifyEvent OnClose;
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
