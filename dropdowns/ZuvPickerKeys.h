// Key rules that several pickers share.
#pragma once

#include <functional>

#include "vcl/Controls.h"

class TZuvCustomItemSelector;

// Letters, digits and the space extend a type-ahead search: their key codes
// are the upper-case characters the search compares with; other keys (F4,
// Esc, Tab, arrows) would only spoil the burst.
inline bool IsTypeAheadKey(WORD Key) {
  return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') || Key == VK_SPACE;
}

// PgUp, PgDn, Up and Down without Alt stay with the control in the popup
// instead of going to the edit (with Alt, Up and Down close the popup).
inline bool StaysInPopup(WORD Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt) || KeyState(VK_MENU) < 0;
  return (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) && !alt;
}

// The navigation keys of a picker whose popup lists its items in an item
// selector. Open: PgUp, PgDn, Home, End and the arrows move the selector's
// selection (Up and Down by a row of Columns items; Left and Right only when
// the edit takes no typing) through Internal, which runs a selection the
// picker makes itself and that must not close the popup. Closed: the
// picker's own selection moves (Step: -1 previous, 1 next, -2 first, 2
// last); PgUp and PgDn move the selector either way, after Refill gave it
// the picker's ItemCount items when their numbers differ. False for other
// keys.
struct TSelectorPicker {
  TZuvCustomItemSelector* Selector;
  Integer Columns;
  Integer ItemCount;
  bool Open;
  bool EditorEnabled;
  std::function<void(const std::function<void()>&)> Internal;
  std::function<void()> Refill;
  std::function<void(Integer)> Step;
};
bool SelectorNavigationKey(const TSelectorPicker& P, WORD Key);
// The wheel over such a picker: open, the hot item moves; closed, the
// selection (through Internal).
void SelectorWheelStep(const TSelectorPicker& P, bool Down);
