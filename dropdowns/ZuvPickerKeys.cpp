// Key rules that several pickers share: the navigation of pickers that list
// their items in an item selector.
#include "dropdowns/ZuvPickerKeys.h"

#include "dropdowns/ZuvItemSelector.h"

// True means the key belongs to the navigation, even when nothing moved, as with Left and Right in
// a closed picker.
bool SelectorNavigationKey(const TSelectorPicker& P, WORD Key) {
  TZuvCustomItemSelector* sel = P.Selector;
  if (!sel) return false;
  const Integer cur = sel->GetItemIndex();
  auto pick = [&](Integer v) {
    // Targets outside the list are ignored, not clamped: with 5 columns, Up from item 2 aims at -3
    // and the selection stays.
    if (v < 0 || v >= sel->GetItems()->GetCount()) return;
    P.Internal([&] { sel->SetItemIndex(v); });
    sel->ScrollItemInView(v);
  };
  auto page = [&](bool down) {
    // The refill comes first, since the visible count and the current index are read from the
    // refilled selector.
    if (sel->GetItems()->GetCount() != P.ItemCount) P.Refill();
    const Integer n = sel->GetVisibleItemCount();
    if (n <= 0) return;
    const Integer now = sel->GetItemIndex();
    // Paging is clamped, unlike the arrows: with 20 items and 8 visible, PgDn from 15 goes to 19.
    pick(down ? std::min(now + n, P.ItemCount - 1) : std::max(now - n, 0));
  };
  switch (Key) {
    case VK_PRIOR: page(false); return true;
    case VK_NEXT: page(true); return true;
    case VK_UP:
      if (P.Open) pick(cur < 0 ? 0 : cur - P.Columns); else P.Step(-1);
      return true;
    case VK_DOWN:
      if (P.Open) pick(cur < 0 ? 0 : cur + P.Columns); else P.Step(1);
      return true;
    case VK_LEFT:
      if (P.Open && !P.EditorEnabled) P.Internal([&] { sel->SelectPrevious(); });
      return true;
    case VK_RIGHT:
      if (P.Open && !P.EditorEnabled) P.Internal([&] { sel->SelectNext(); });
      return true;
    case VK_HOME:
      if (P.Open) P.Internal([&] { sel->SelectFirst(); }); else P.Step(-2);
      return true;
    case VK_END:
      if (P.Open) P.Internal([&] { sel->SelectLast(); }); else P.Step(2);
      return true;
  }
  return false;
}

void SelectorWheelStep(const TSelectorPicker& P, bool Down) {
  TZuvCustomItemSelector* sel = P.Selector;
  // A picker without a selector ignores the wheel.
  if (!sel) return;
  if (P.Open)
    Down ? sel->HotNext() : sel->HotPrevious();
  else
    P.Internal([&] { Down ? sel->SelectNext() : sel->SelectPrevious(); });
}
