// The palette view of the colour picker: colour boxes in columns, with a hot
// and a selected box, keys, and a size that follows the content.
#include "dropdowns/ZuvColorSelector.h"

// ---- Boxes ------------------------------------------------------------------------------

void TColorBoxItem::SetColor(TColor Value) {
  // An equal colour is dropped here, so setting the same value twice does not notify the
  // collection again.
  if (FColor == Value) return;
  FColor = Value;
  // The cast gives null for a box outside a TColorBoxItems, and the colour is then stored with no
  // notice sent.
  if (auto* c = dynamic_cast<TColorBoxItems*>(GetCollection())) c->Change();
}

// The colour goes through SetColor, so an assignment that changes it raises the collection's
// OnChange just as a direct set does. A source of another type is handed to the base class.
void TColorBoxItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColorBoxItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetColor(s->FColor);
  FEnabled = s->FEnabled;
}

// Handing the item class to TCollection makes it create TColorBoxItem objects. The static casts in
// Add, Insert and GetItems rely on that.
TColorBoxItems::TColorBoxItems(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TColorBoxItem>()), FOwner(AOwner) {}

void TColorBoxAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColorBoxAppearance*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  BorderColor = s->BorderColor;
  OuterBorderColorHot = s->OuterBorderColorHot;
  InnerBorderColorHot = s->InnerBorderColorHot;
  OuterBorderColorSelected = s->OuterBorderColorSelected;
  InnerBorderColorSelected = s->InnerBorderColorSelected;
}

// ---- The palette ---------------------------------------------------------------------------

TCustomColorSelector::TCustomColorSelector(TComponent* AOwner)
    : TZuvCustomColorSelectorPanel(AOwner),
      FColorBoxAppearance(std::make_unique<TColorBoxAppearance>()),
      FItems(std::make_unique<TColorBoxItems>(this)) {
  // FItemColorStyle starts as scCustom, so this call passes the equality test and fills in the
  // colours. The appearance object must exist by now, which the initialiser list sees to.
  SetItemColorStyle(scOffice2007);
  SetParentColor(true);
}

// Runs while the boxes and this class's overrides still exist; in a base destructor both would
// already be gone.
TCustomColorSelector::~TCustomColorSelector() { DestroyingWindowed(); }

void TCustomColorSelector::SetItemColorStyle(TSelectionColorStyle Value) {
  if (FItemColorStyle == Value) return;
  FItemColorStyle = Value;
  // scCustom keeps the colours now in the appearance object as a starting point. Every other style
  // loads the one set below.
  if (Value == scCustom) return;
  TColorBoxAppearance* a = FColorBoxAppearance.get();
  a->BorderColor = 0xC5C5C5;
  // TColor holds blue, green, red from the high byte down: 0x3694F2 is red F2, green 94, blue 36,
  // an orange.
  a->OuterBorderColorHot = 0x3694F2;
  a->InnerBorderColorHot = 0x94E2FF;
  a->OuterBorderColorSelected = 0x0000FF;
  a->InnerBorderColorSelected = 0x94E2FF;
}

// Boxes are added row by row, ten to a row, so the shades line up under their base colour only
// while FColumns is 10. The new boxes have no rectangles yet: call UpdateRectAndSize afterwards,
// or DrawItem skips them.
void TCustomColorSelector::CreateDefaultColors() {
  static const TColor kRows[6][10] = {
      {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7},
      {0xF2F2F2, 0x7F7F7F, 0xC3D9DD, 0xDACEC2, 0xF1E5DB, 0xDBDCF2, 0xDDF1EB, 0xECE0E5, 0xF3EEDB, 0xDAEAFD},
      {0xD8D8D8, 0x595959, 0x97BDC4, 0xE2B38D, 0xE4CCB8, 0xB7B9E5, 0xBCE3D7, 0xD9C1CC, 0xE8DDB7, 0xB5D5FB},
      {0xBFBFBF, 0x3F3F3F, 0x538993, 0xD48D54, 0xD7B395, 0x9496D9, 0x9BD6C3, 0xC7A2B2, 0xDCCD92, 0x8FC0FA},
      {0xA5A5A5, 0x262626, 0x294449, 0x5D3617, 0x926036, 0x343795, 0x3C9276, 0x7A495F, 0x9B8531, 0x096CE3},
      {0x7F7F7F, 0x0C0C0C, 0x101B1D, 0x3E240F, 0x614024, 0x232463, 0x28614F, 0x51313F, 0x675820, 0x064897},
  };
  static const TItemPos kPos[6] = {ipStandAlone, ipTop, ipMiddle, ipMiddle, ipMiddle, ipBottom};
  FItems->BeginUpdate();
  FItems->Clear();
  for (Integer r = 0; r < 6; ++r)
    for (TColor c : kRows[r]) {
      TColorBoxItem* it = FItems->Add();
      it->SetColor(c);
      it->SetColorBoxPos(kPos[r]);
    }
  FItems->EndUpdate();
  // The old indexes pointed at boxes that are gone. They are reset directly, so OnItemSelect does
  // not fire, and FSelectedColor keeps its value.
  FItemIndex = FItemHot = -1;
}

// UpdateRectAndSize uses only Left and Top of this, so the layout does not depend on the size the
// panel has at the moment.
TRect TCustomColorSelector::GetInnerRect() {
  const TRect c = GetClientRect();
  return TRect(c.Left + FOffSetX, c.Top + FOffSetY, c.Right - FOffSetX, c.Bottom - FOffSetY);
}

TSize TCustomColorSelector::GetItemSize() { return TSize{FColorBoxWidth, FColorBoxHeight}; }

// Places the boxes from left to right, then fits the panel around them. With the 60 default boxes,
// x runs 4, 20 up to 148 and the rows start at y = 4, 20, 32, 44, 56 and 68. The panel becomes 148
// + 12 + 4 + 1 = 165 wide and 68 + 12 + 4 = 84 high.
void TCustomColorSelector::UpdateRectAndSize() {
  const Integer n = FItems->GetCount();
  if (n == 0) {
    SetBounds(GetLeft(), GetTop(), 100, 50);
    return;
  }
  // After a new layout another box may lie under the mouse, so the hot mark is dropped and the
  // next mouse move sets it again.
  FItemHot = -1;
  const TSize sz = GetItemSize();
  const Integer w = sz.cx, h = sz.cy;
  const TRect inner = GetInnerRect();
  const Integer left = inner.Left, top = inner.Top;
  Integer x = left, y = top, counter = 0, maxX = 0;
  bool standAloneRow = false;
  for (Integer i = 0; i < n; ++i) {
    TColorBoxItem* it = FItems->GetItems(i);
    it->SetItemRect(TRect(x, y, x + w, y + h));
    ++counter;
    // Leaving before the wrap keeps x and y on the last box. A full last row would otherwise add
    // an empty row to the height.
    if (i == n - 1) break;
    if (it->GetColorBoxPos() == ipStandAlone) standAloneRow = true;
    if (counter >= FColumns) {
      maxX = std::max(maxX, x);
      x = left;
      // One stand-alone box is enough to put a gap below its row. Rows without one touch, which
      // joins the shades into strips.
      y += h + (standAloneRow ? FColumnGap : 0);
      counter = 0;
      standAloneRow = false;
    } else {
      x += w + FColumnGap;
    }
  }
  // Counts a last row that never wrapped. Three boxes in ten columns end at x = 36, giving a width
  // of 36 + 12 + 4 + 1 = 53.
  maxX = std::max(maxX, x);
  SetBounds(GetLeft(), GetTop(), maxX + w + left + 1, y + h + top);
}

void TCustomColorSelector::SetColumns(Integer Value) {
  // Refusing values below 1 keeps the row step that HandleKey takes from FColumns at one box or
  // more.
  if (Value == FColumns || Value < 1) return;
  FColumns = Value;
  UpdateRectAndSize();
}

void TCustomColorSelector::SetColumnGap(Integer Value) {
  if (Value == FColumnGap) return;
  FColumnGap = Value;
  UpdateRectAndSize();
}

void TCustomColorSelector::SetColorBoxWidth(Integer Value) {
  if (Value == FColorBoxWidth) return;
  FColorBoxWidth = Value;
  UpdateRectAndSize();
}

void TCustomColorSelector::SetColorBoxHeight(Integer Value) {
  if (Value == FColorBoxHeight) return;
  FColorBoxHeight = Value;
  UpdateRectAndSize();
}

// Right and bottom edges are exclusive, so touching boxes share no point: with rows at 20 to 32
// and 32 to 44, y = 32 belongs to the lower one. Gaps give -1. Disabled boxes are returned too, so
// callers test GetEnabled themselves.
Integer TCustomColorSelector::ItemAtPos(Integer X, Integer Y) {
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    const TRect r = FItems->GetItems(i)->GetItemRect();
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
  }
  return -1;
}

TRect TCustomColorSelector::GetItemRect(Integer Index) {
  return Valid(Index) ? FItems->GetItems(Index)->GetItemRect() : TRect(-1, -1, -1, -1);
}

void TCustomColorSelector::InvalidateItem(Integer Index) {
  // Without a window there is nothing to repaint, and asking for the handle's area would be
  // pointless.
  if (!Valid(Index) || !HandleAllocated()) return;
  RECT r = GetItemRect(Index);
  InvalidateRect(FHandle, &r, TRUE);
}

// ---- Selection ----------------------------------------------------------------------------

void TCustomColorSelector::SetItemIndex(Integer Value) {
  // Values outside the boxes select nothing.
  if (Value >= FItems->GetCount() || Value < -1) return;
  // A disabled box is refused before anything changes, so the earlier selection stays.
  if (Valid(Value) && !FItems->GetItems(Value)->GetEnabled()) return;
  if (FItemIndex >= 0 && Value != FItemIndex) {
    const Integer old = FItemIndex;
    // The index is cleared before the old box is invalidated, so its repaint no longer draws the
    // selected frame.
    FItemIndex = -1;
    InvalidateItem(old);
  }
  FItemIndex = Value;
  // Clearing the selection ends here: FSelectedColor is kept and OnItemSelect does not fire.
  if (Value < 0) return;
  FSelectedColor = FItems->GetItems(Value)->GetColor();
  if (HandleAllocated()) DrawItem(Value, GetCanvas());
  // There is no test for an unchanged index, so choosing the selected box again fires the event
  // again.
  if (OnItemSelect) OnItemSelect(this);
}

void TCustomColorSelector::SetSelectedColor(TColor Value) {
  if (Value == FSelectedColor) return;
  FSelectedColor = Value;
  if (Value == clNone) SetItemIndex(-1);
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (FItems->GetItems(i)->GetColor() == Value) {
      // The first match wins. Among the default colours 0x7F7F7F is at 11 and 50, and box 11 is
      // taken. The call fires OnItemSelect as a click would.
      SetItemIndex(i);
      return;
    }
  // A colour without a box stays in FSelectedColor while no box is marked.
  SetItemIndex(-1);
}

void TCustomColorSelector::SetItemHot(Integer Value) {
  if (Value == FItemHot) return;
  // A disabled box is refused and the old hot box stays hot, which is why MouseMove passes -1 when
  // it is over one.
  if (Valid(Value) && !FItems->GetItems(Value)->GetEnabled()) return;
  if (FItemHot >= 0) {
    const Integer old = FItemHot;
    FItemHot = -1;
    InvalidateItem(old);
  }
  FItemHot = Value;
  if (Valid(Value) && HandleAllocated()) DrawItem(Value, GetCanvas());
}

void TCustomColorSelector::SelectFirst() {
  if (FItems->GetCount() > 0) SetItemIndex(0);
}

void TCustomColorSelector::SelectLast() {
  if (FItems->GetCount() > 0) SetItemIndex(FItems->GetCount() - 1);
}

// The failure value is -2 because -1 means "no box" to the setters and would clear the selection.
// With 60 boxes, 55 + 10 gives -2 and the callers stay put, while 12 - 10 gives 2.
Integer TCustomColorSelector::StepFrom(Integer Current, Integer Step) const {
  // From none the first box; past either end nothing.
  const Integer v = Current < 0 ? 0 : Current + Step;
  return Valid(v) ? v : -2;
}

void TCustomColorSelector::SelectNext() {
  if (const Integer v = StepFrom(FItemIndex, 1); v != -2) SetItemIndex(v);
}

void TCustomColorSelector::SelectPrevious() {
  if (const Integer v = StepFrom(FItemIndex, -1); v != -2) SetItemIndex(v);
}

// Moves only the highlight; the selection and its event are left alone until SetItemIndex is
// called.
void TCustomColorSelector::HotNext() {
  if (const Integer v = StepFrom(FItemHot, 1); v != -2) SetItemHot(v);
}

void TCustomColorSelector::HotPrevious() {
  if (const Integer v = StepFrom(FItemHot, -1); v != -2) SetItemHot(v);
}

// Left and Right do nothing while the edit is enabled and the popup closed. With the popup open,
// Up and Down move a whole row: from box 12 in ten columns to 2 or 22. From box 5, Up would give
// -5, so nothing moves.
void TCustomColorSelector::HandleKey(Word Key, bool EditorEnabled, bool DroppedDown) {
  if (!GetEnabled()) return;
  auto row = [&](Integer step) {
    if (const Integer v = StepFrom(FItemIndex, step); v != -2) SetItemIndex(v);
  };
  switch (Key) {
    case VK_PRIOR:
    case VK_HOME: SelectFirst(); break;
    case VK_NEXT:
    case VK_END: SelectLast(); break;
    case VK_LEFT:
      if (!(EditorEnabled && !DroppedDown)) SelectPrevious();
      break;
    case VK_RIGHT:
      if (!(EditorEnabled && !DroppedDown)) SelectNext();
      break;
    case VK_UP:
      if (DroppedDown)
        row(-FColumns);
      else
        SelectPrevious();
      break;
    case VK_DOWN:
      if (DroppedDown)
        row(FColumns);
      else
        SelectNext();
      break;
  }
}

// ---- Painting and mouse ---------------------------------------------------------------------

void TCustomColorSelector::Paint() {
  // The base paints first, so the boxes land on top of whatever it draws.
  TZuvCustomColorSelectorPanel::Paint();
  for (Integer i = 0; i < FItems->GetCount(); ++i) DrawItem(i, GetCanvas());
}

void TCustomColorSelector::DrawItem(Integer Index, TCanvas* aCanvas) {
  if (!aCanvas || !Valid(Index)) return;
  TColorBoxItem* it = FItems->GetItems(Index);
  TRect r = it->GetItemRect();
  // This rectangle marks a box that UpdateRectAndSize has not placed yet.
  if (r == TRect(-1, -1, -1, -1)) return;
  const TColorBoxAppearance* a = FColorBoxAppearance.get();
  TColor outer = a->BorderColor, inner = clNone;
  const bool hot = Index == FItemHot, selected = Index == FItemIndex;
  if (hot) outer = a->OuterBorderColorHot, inner = a->InnerBorderColorHot;
  // Tested after hot, so a box that is both gets the selected colours.
  if (selected) outer = a->OuterBorderColorSelected, inner = a->InnerBorderColorSelected;
  TPen* pen = aCanvas->GetPen();
  TBrush* brush = aCanvas->GetBrush();
  pen->SetWidth(1);
  if (it->GetColor() != clNone) {
    // The pen takes the fill colour, so the filled rectangle shows no outline of its own. A box of
    // clNone is left unfilled.
    pen->SetColor(it->GetColor());
    brush->SetStyle(bsSolid);
    brush->SetColor(it->GetColor());
    aCanvas->Rectangle(r);
  }
  if (hot || selected) {
    // A clear brush keeps the two frames from painting over the fill. The second is drawn one
    // pixel further in, and a frame colour of clNone leaves that frame out.
    brush->SetStyle(bsClear);
    if (outer != clNone) {
      pen->SetColor(outer);
      aCanvas->Rectangle(r);
    }
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    if (inner != clNone) {
      pen->SetColor(inner);
      aCanvas->Rectangle(r);
    }
    return;
  }
  // Lines by the box's place in its strip, so a strip reads as one column.
  const Integer L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  pen->SetColor(a->BorderColor);
  switch (it->GetColorBoxPos()) {
    case ipStandAlone: aCanvas->Polyline({TPoint(L, B), TPoint(L, T), TPoint(R, T), TPoint(R, B), TPoint(L, B)}); break;
    case ipTop: aCanvas->Polyline({TPoint(L, B), TPoint(L, T), TPoint(R, T), TPoint(R, B)}); break;
    case ipMiddle:
      aCanvas->Polyline({TPoint(L, T), TPoint(L, B)});
      aCanvas->Polyline({TPoint(R, T), TPoint(R, B)});
      break;
    case ipBottom:
      aCanvas->Polyline({TPoint(L, T), TPoint(L, B), TPoint(R, B)});
      // GDI leaves out the last point of a polyline, so going to B + 1 is what paints the corner
      // at (R, B).
      aCanvas->Polyline({TPoint(R, T), TPoint(R, B + 1)});
      break;
  }
}

void TCustomColorSelector::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomColorSelectorPanel::MouseMove(Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  if (i < 0) {
    if (FItemHot >= 0) SetItemHot(-1);
    return;
  }
  if (i == FItemHot) return;
  // Passing -1 over a disabled box takes the highlight off the box the mouse came from.
  SetItemHot(FItems->GetItems(i)->GetEnabled() ? i : -1);
}

void TCustomColorSelector::CMMouseLeave(TMessage& Message) {
  TZuvCustomColorSelectorPanel::CMMouseLeave(Message);
  // No more mouse moves arrive once the pointer is outside, so the last hot box has to be cleared
  // here.
  if (FItemHot >= 0) SetItemHot(-1);
}

// The selection is made on the press, not the release. Points between boxes and disabled boxes
// leave it unchanged.
void TCustomColorSelector::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  if (Valid(i) && FItems->GetItems(i)->GetEnabled()) SetItemIndex(i);
}

// Asks a dialog to pass the arrow keys to this control instead of using them to move the focus.
void TCustomColorSelector::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS; }
