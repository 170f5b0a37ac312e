// The editors the grid shows over the form controls that mini-HTML cells may
// contain (CONTROL tags): an edit and a combo box that leave the control on
// Enter and move to the next control on Tab.
// Bodies: grid/view/ControlEditors.cpp.
#pragma once

#include "grid/model/GridTypes.h"
#include "vcl/Mask.h"

class TControlEdit : public TMaskEdit {
 public:
  explicit TControlEdit(TComponent* AOwner) : TMaskEdit(AOwner) {}
  void KeyDown(Word& Key, TShiftState Shift) override;
  void CMWantSpecialKey(TWMKey& Message) override;
};

class TControlCombo : public TComboBox {
 public:
  explicit TControlCombo(TComponent* AOwner) : TComboBox(AOwner) {}
  void KeyDown(Word& Key, TShiftState Shift) override;
  void CMWantSpecialKey(TWMKey& Message) override;
};
