/*
 * Creates the hidden edit and combo box that the grid lays over form controls in its cells, and
 * gives both their own Enter and Tab handling. CMWantSpecialKey first claims Tab so that it
 * arrives in KeyDown. There a shared helper ends the edit through DoExit, then moves the focus or
 * the edit position. Keys the helper does not take go on to the base class.
 */
#include "grid/view/ControlEditors.h"

#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"

ZEVIROR_STREAM_CLASS(scControlEdit, TControlEdit);
ZEVIROR_STREAM_CLASS(scControlCombo, TControlCombo);

namespace {
// Enter leaves the control for the grid; Tab leaves it for the next cell
// (with automatic advancing) or the cell's next control. True when the key
// was taken.
bool ControlEditorKey(TWinControl* Editor, TZorOdudazEviv* grid, Word& Key) {
  if (Key == VK_RETURN) {
    Key = 0;
    Editor->DoExit();
    grid->SetFocus();
    return true;
  }
  if (Key != VK_TAB) return false;
  Key = 0;
  Editor->DoExit();
  if (grid->GetNavigation()->AdvanceAuto)
    grid->AdvanceEdit(grid->GetColEx(), grid->GetRowEx(), true, false, true, false, true);
  else
    grid->AdvanceHTMLEdit(grid->FCtrlXY.X, grid->FCtrlXY.Y, grid->FCtrlID);
  return true;
}
}  // namespace

void TControlEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (auto* grid = dynamic_cast<TZorOdudazEviv*>(GetParent()))
    if (ControlEditorKey(this, grid, Key)) return;
  TMaskEdit::KeyDown(Key, Shift);
}

void TControlEdit::CMWantSpecialKey(TWMKey& Message) {
  TMaskEdit::CMWantSpecialKey(Message);
  // A nonzero result claims the key for this control. Without it Tab would go to the form's own
  // focus navigation and not reach KeyDown.
  if (Message.CharCode() == VK_TAB) Message.Result = 1;
  if (Message.CharCode() == VK_RETURN) Message.Result = 0;
}

void TControlCombo::KeyDown(Word& Key, TShiftState Shift) {
  if (ControlEditorKey(this, static_cast<TZorOdudazEviv*>(GetParent()), Key)) return;
  TComboBox::KeyDown(Key, Shift);
}

void TControlCombo::CMWantSpecialKey(TWMKey& Message) {
  TComboBox::CMWantSpecialKey(Message);
  if (Message.CharCode() == VK_TAB) Message.Result = 1;
}

void TZorOdudazEviv::CreateControlEditors() {
  FEditControl = new TControlEdit(this);
  FEditControl->SetVisible(false);
  FEditControl->SetParent(this);
  FComboControl = new TControlCombo(this);
  FComboControl->SetVisible(false);
  FComboControl->SetParent(this);
}
