// The keys that extend the type-ahead search of the item pickers.
#pragma once

#include "vcl/WinApi.h"

// Letters, digits and the space: their key codes are the upper-case
// characters the search compares with; other keys (F4, Esc, Tab, arrows)
// would only spoil the burst.
inline bool IsTypeAheadKey(WORD Key) {
  return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') || Key == VK_SPACE;
}
