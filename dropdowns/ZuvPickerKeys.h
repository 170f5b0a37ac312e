// Key rules that several pickers share.
#pragma once

#include "vcl/Controls.h"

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
