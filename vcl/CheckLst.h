// A list box with a check box in front of every item.
#pragma once

#include "vcl/StdCtrls.h"

class TCheckListBox : public TCustomListBox {
 public:
  explicit TCheckListBox(TComponent* AOwner);
  bool GetChecked(Integer Index);
  void SetChecked(Integer Index, bool v);
  TCheckBoxState GetState(Integer Index);
  void SetState(Integer Index, TCheckBoxState v);
  bool GetItemEnabled(Integer Index);
  void SetItemEnabled(Integer Index, bool v);
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v) { FAllowGrayed = v; }
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool v);
  // Width of the check box column.
  Integer GetCheckWidth() const;
  void CheckAll(TCheckBoxState AState, bool AllowGrayed = true, bool AllowDisabled = true);

  // The user changed an item's check (click on the box, space bar).
  virtual void ClickCheck();
  void CreateParams(TCreateParams& Params) override;
  void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyPress(wchar_t& Key) override;

  TNotifyEvent OnClickCheck;

 protected:
  void ToggleClickCheck(Integer Index);
  void InvalidateItem(Integer Index);
  bool FAllowGrayed = false;
  bool FFlat = true;
};
