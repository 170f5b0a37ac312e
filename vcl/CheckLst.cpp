/*
 * Puts a check state and an enabled flag on the items of a list box and paints the boxes itself.
 * Both values live in the item list FItems, so the setters read an item's record, change it, write
 * it back and repaint that one row. Clicks in the box column and the space bar meet in
 * ToggleClickCheck, which picks the next state and then fires OnClickCheck. State changes made
 * from code through SetState, SetChecked or CheckAll do not fire that event.
 */
#include "vcl/CheckLst.h"

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner, true) {}

void TCheckListBox::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  // The check boxes are drawn here, so the items are always owner drawn.
  if (!(Params.Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) Params.Style |= LBS_OWNERDRAWFIXED;
}

Integer TCheckListBox::GetCheckWidth() const { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }

bool TCheckListBox::GetChecked(Integer Index) { return GetState(Index) == cbChecked; }

void TCheckListBox::SetChecked(Integer Index, bool v) { SetState(Index, v ? cbChecked : cbUnchecked); }

TCheckBoxState TCheckListBox::GetState(Integer Index) {
  return TCheckBoxState(FItems->GetItemState(Index).State);
}

void TCheckListBox::SetState(Integer Index, TCheckBoxState v) {
  auto st = FItems->GetItemState(Index);
  if (st.State == Integer(v)) return;
  st.State = Integer(v);
  FItems->SetItemState(Index, st);
  InvalidateItem(Index);
}

bool TCheckListBox::GetItemEnabled(Integer Index) { return FItems->GetItemState(Index).Enabled; }

void TCheckListBox::SetItemEnabled(Integer Index, bool v) {
  auto st = FItems->GetItemState(Index);
  if (st.Enabled == v) return;
  st.Enabled = v;
  FItems->SetItemState(Index, st);
  InvalidateItem(Index);
}

void TCheckListBox::SetFlat(bool v) {
  FFlat = v;
  Invalidate();
}

// AllowGrayed and AllowDisabled choose which items are touched, not which state may be set: with
// AllowGrayed false, an item that is grayed now keeps its state.
void TCheckListBox::CheckAll(TCheckBoxState AState, bool AllowGrayed, bool AllowDisabled) {
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    if (!AllowDisabled && !GetItemEnabled(i)) continue;
    if (!AllowGrayed && GetState(i) == cbGrayed) continue;
    SetState(i, AState);
  }
}

void TCheckListBox::InvalidateItem(Integer Index) {
  // Without a window there is nothing to repaint, and InvalidateRect with a null handle would
  // redraw all windows.
  if (!HandleAllocated()) return;
  RECT r = ItemRect(Index);
  InvalidateRect(FHandle, &r, FALSE);
}

// With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, a grayed item
// still moves on to checked. An index of -1 (no selection) or a disabled item does nothing and
// fires no event.
void TCheckListBox::ToggleClickCheck(Integer Index) {
  if (Index < 0 || Index >= FItems->GetCount() || !GetItemEnabled(Index)) return;
  TCheckBoxState s = GetState(Index);
  switch (s) {
    case cbUnchecked: s = FAllowGrayed ? cbGrayed : cbChecked; break;
    case cbChecked: s = cbUnchecked; break;
    case cbGrayed: s = cbChecked; break;
  }
  SetState(Index, s);
  ClickCheck();
}

void TCheckListBox::ClickCheck() {
  if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    Integer i = ItemAtPos(TPoint(X, Y), true);
    if (i >= 0) {
      TRect r = ItemRect(i);
      if (X >= r.Left && X < r.Left + GetCheckWidth()) ToggleClickCheck(i);
    }
  }
  TCustomListBox::MouseDown(Button, Shift, X, Y);
}

void TCheckListBox::KeyPress(wchar_t& Key) {
  if (Key == L' ') ToggleClickCheck(GetItemIndex());
  TCustomListBox::KeyPress(Key);
}

void TCheckListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  TRect box(Rect.Left, Rect.Top, Rect.Left + GetCheckWidth(), Rect.Bottom);
  bool enabled = GetEnabled() && GetItemEnabled(Index);
  // The box sits on the window colour, not on the selection colour.
  TBrush saved;
  saved.Assign(FCanvas->GetBrush());
  FCanvas->GetBrush()->SetColor(GetColor());
  FCanvas->FillRect(box);
  FCanvas->GetBrush()->Assign(&saved);
  Integer size = GetSystemMetrics(SM_CXMENUCHECK) - 2;
  // With a menu check width of 15 the column is 19 wide and the box 13; in a row 17 high it starts
  // 2 from the left and 2 from the top.
  RECT r{box.Left + 2, box.Top + (box.Height() - size) / 2, 0, 0};
  r.right = r.left + size;
  r.bottom = r.top + size;
  UINT flags = DFCS_BUTTONCHECK;
  switch (GetState(Index)) {
    case cbChecked: flags |= DFCS_CHECKED; break;
    // Replaces the flags instead of adding to them, since the grayed look needs the three-state
    // button type.
    case cbGrayed: flags = DFCS_BUTTON3STATE | DFCS_CHECKED; break;
    default: break;
  }
  if (!enabled) flags |= DFCS_INACTIVE;
  if (FFlat) flags |= DFCS_FLAT;
  DrawFrameControl(FCanvas->GetHandle(), &r, DFC_BUTTON, flags);
  TRect rest(Rect.Left + GetCheckWidth(), Rect.Top, Rect.Right, Rect.Bottom);
  if (!enabled) FCanvas->GetFont()->SetColor(clGrayText);
  TCustomListBox::DrawItem(Index, rest, State);
}
