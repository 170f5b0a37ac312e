/*
 * Lays out, paints and operates a scrollable grid of cells, each holding a colour box or picture
 * and a mini-HTML caption, with one selected and one hot cell. The host owns the items and the
 * appearance and scrolls a child panel that is as large as the whole grid. A reported item change
 * makes the host lay the panel out again, which stores a rectangle in each item; painting, hit
 * testing and scrolling read those rectangles, so layout has to come first. Selections end in the
 * panel's SetItemIndex, which redraws and raises the events, and the host's own selection and step
 * methods then scroll the cell into view.
 */
#include "dropdowns/ZuvItemSelector.h"

#include "render/RazHTMLE.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

// ---- Items ------------------------------------------------------------------------

TSelectorItem::TSelectorItem(TCollection* Collection)
    : TCollectionItem(Collection), FImage(std::make_unique<TPicture>()) {}

TSelectorItem::~TSelectorItem() = default;

// Reaches the host through the collection's OnChange, which measures and places the whole grid
// again. An item outside a TSelectorItems collection reports nothing.
void TSelectorItem::ItemChanged() {
  if (auto* c = dynamic_cast<TSelectorItems*>(GetCollection())) c->Change();
}

// The equality test spares a complete layout, because each reported change measures all captions
// again.
void TSelectorItem::SetCaption(const UnicodeString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  ItemChanged();
}

void TSelectorItem::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  ItemChanged();
}

void TSelectorItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  ItemChanged();
}

// The setters report caption, colour and image index changes one by one, so a single Assign may
// cause up to three layouts. Sources of another class go to the base implementation.
void TSelectorItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSelectorItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetColor(s->FColor);
  SetImageIndex(s->FImageIndex);
  FImage->Assign(s->FImage.get());
  FEnabled = s->FEnabled;
  FHint = s->FHint;
}

TSelectorItems::TSelectorItems(TZuvCustomItemSelector* AOwner)
    : TCollection(CollectionItemClass<TSelectorItem>()), FOwner(AOwner) {}

TPersistent* TSelectorItems::GetOwner() const { return FOwner; }

// ---- Appearance --------------------------------------------------------------------

TItemAppearance::TItemAppearance(TPersistent* AOwner) : FOwner(AOwner), FFont(std::make_unique<TFont>()) {
  FFont->SetName(L"Tahoma");
  SetColorStyle(scOffice2007);
}

// Loads a complete set of colours for a preset style and overwrites colours set singly before.
// Setting the style already in force returns early and leaves such colours alone.
void TItemAppearance::SetColorStyle(TSelectionColorStyle Value) {
  if (FColorStyle == Value) return;
  FColorStyle = Value;
  struct Preset {
    TColor Hot, HotTo, MirrorHot, MirrorHotTo, Top, Bottom, Border, Edge, Sel, SelTo, MirrorSel, MirrorSelTo;
  };
  // The rows are picked by the distance from scOffice2007, so the preset styles must have
  // consecutive enum values in the order of the rows. Within a row the values follow the member
  // order of Preset.
  static const Preset presets[] = {
      {0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF, 0xA6FFFB, 0x04B9F4,
       0x15C1FB, 0x68E3F9},
      {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB, 0xFAEEDE, 0xFAE3B4, clNone,
       clNone},
      {0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE, 0xF9D8B9, 0xFBCAA2, clNone,
       clNone},
  };
  // The custom style has no row in the table; it is recorded and the present colours stay.
  if (Value == scCustom) return;
  const Preset& p = presets[Value - scOffice2007];
  FColorHot = p.Hot, FColorHotTo = p.HotTo, FColorMirrorHot = p.MirrorHot, FColorMirrorHotTo = p.MirrorHotTo;
  FBorderColorTop = p.Top, FBorderColorBottom = p.Bottom, FBorderColor = p.Border, FEdgeColor = p.Edge;
  FColorSelected = p.Sel, FColorSelectedTo = p.SelTo;
  FColorMirrorSelected = p.MirrorSel, FColorMirrorSelectedTo = p.MirrorSelTo;
}

void TItemAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TItemAppearance*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FColorHot = s->FColorHot, FColorHotTo = s->FColorHotTo;
  FColorMirrorHot = s->FColorMirrorHot, FColorMirrorHotTo = s->FColorMirrorHotTo;
  FBorderColorTop = s->FBorderColorTop, FBorderColorBottom = s->FBorderColorBottom;
  FBorderColor = s->FBorderColor, FEdgeColor = s->FEdgeColor;
  FColorSelected = s->FColorSelected, FColorSelectedTo = s->FColorSelectedTo;
  FColorMirrorSelected = s->FColorMirrorSelected, FColorMirrorSelectedTo = s->FColorMirrorSelectedTo;
  FFont->Assign(s->FFont.get());
  // For a source with the custom style this only records the style, so the colours copied above
  // stay as they are.
  SetColorStyle(s->FColorStyle);
  FColorSelectedText = s->FColorSelectedText;
  FColorHotText = s->FColorHotText;
  FBorderColorHot = s->FBorderColorHot;
  FBorderColorSelected = s->FBorderColorSelected;
}

// ---- Panel ---------------------------------------------------------------------------

TCustomItemSelector::TCustomItemSelector(TComponent* AOwner) : TCustomControl(AOwner) {
  // Items, appearance and settings live in the host, so the panel cannot work under another owner.
  // The cast succeeds although the host creates the panel in its own constructor, because the
  // host's type is already established in the constructor body.
  FHost = dynamic_cast<TZuvCustomItemSelector*>(AOwner);
  if (!FHost) throw Exception(L"Invalid parent");
  SetParentColor(true);
}

TSelectorItems* TCustomItemSelector::Items() const { return FHost ? FHost->GetItems() : nullptr; }
// Zero without a collection, so loops over Count never touch a missing item list.
Integer TCustomItemSelector::Count() const { return Items() ? Items()->GetCount() : 0; }

// The order of precedence is colour box, own picture, list image, nothing. DrawItem picks the
// content by the same order and uses this size, so the two must be changed together. A size of 0
// by 0 marks a cell with caption only.
TSize TCustomItemSelector::ContentSize(TSelectorItem* Item) {
  if (FHost->FSelectorType == stColor) return TSize{FHost->FColorBoxWidth, FHost->FColorBoxHeight};
  if (Item->GetImage()->GetGraphic() && !Item->GetImage()->GetGraphic()->GetEmpty())
    return TSize{Item->GetImage()->GetWidth(), Item->GetImage()->GetHeight()};
  if (FHost->FImages && Item->GetImageIndex() >= 0)
    return TSize{FHost->FImages->GetWidth(), FHost->FImages->GetHeight()};
  return TSize{0, 0};
}

// Finds one size for all cells. The widest content and the widest caption are searched separately
// and may come from different items, so each combination fits.
void TCustomItemSelector::GetItemSize(TSize& ASize) {
  // Measured on the panel, or on the screen while the panel has no window
  // (a selector not yet placed on a form, or being read from a stream).
  TCanvas screen;
  HDC screenDC = nullptr;
  TCanvas* c = GetCanvas();
  if (!HandleAllocated()) {
    screenDC = GetDC(nullptr);
    screen.SetHandle(screenDC);
    c = &screen;
  }
  // Runs on each way out, also on an exception. The canvas gives up the handle before the screen
  // DC is released, so it is not left holding a released one.
  auto release = ScopeExit([&] {
    if (!screenDC) return;
    screen.SetHandle(nullptr);
    ReleaseDC(nullptr, screenDC);
  });
  const HWND wnd = HandleAllocated() ? FHandle : nullptr;
  // DrawItem uses the same font; measuring with another would make the cells too small or too
  // large.
  c->GetFont()->Assign(FHost->FItemAppearance->GetFont());
  Integer cw = 0, ch = 0, tw = 0, th = 0;
  for (Integer i = 0; i < Count(); ++i) {
    TSelectorItem* it = Items()->GetItems(i);
    const TSize cs = ContentSize(it);
    cw = std::max<Integer>(cw, cs.cx);
    ch = std::max<Integer>(ch, cs.cy);
    // The false argument makes this a measuring call; the captions are drawn later with true. The
    // rectangle bounds the measurement to 1000 by 500.
    const TPoint ts = ZivEduzAzod::DrawHTMLEX(c, it->GetCaption(), TRect(0, 0, 1000, 500), FHost->FImages, false, wnd);
    tw = std::max<Integer>(tw, ts.X);
    th = std::max<Integer>(th, ts.Y);
  }
  if (tw > 0) tw += 4;
  if (FHost->FItemLayout == ilCaptionLeft || FHost->FItemLayout == ilCaptionRight) {
    // Side by side, widths add and the larger height counts. Content of 32 by 32 and a caption of
    // 60 by 13 give a width of 32 + 64 + CaptionGap and a height of 32, plus the cell offsets on
    // both sides. The gap is left out when either part is missing.
    ASize.cx = 2 * ItemOffSetX + (cw > 0 ? cw : 0) + (cw > 0 && tw > 0 ? CaptionGap : 0) + (tw > 0 ? tw : 0);
    ASize.cy = 2 * ItemOffSetY + std::max(ch, th);
  } else {
    ASize.cx = 2 * ItemOffSetX + std::max(cw, tw);
    // Stacked, the heights add instead: 32 and 13 give 45 plus CaptionGap and the two vertical
    // offsets.
    ASize.cy = 2 * ItemOffSetY + (ch > 0 ? ch : 0) + (ch > 0 && th >= 1 ? CaptionGap : 0) + (th >= 1 ? th : 0);
  }
  // The handler gets the size the panel would use and may change it.
  if (FHost->OnItemSize) FHost->OnItemSize(this, ASize);
}

// The layout uses only Left and Top, which do not depend on the panel's present size, so resizing
// the panel does not influence the next layout.
void TCustomItemSelector::GetInnerRect(TRect& R) {
  TRect c = GetClientRect();
  R = TRect(c.Left + OffSetX, c.Top + OffSetY, c.Right - OffSetX, c.Bottom - OffSetY);
}

// Fills the grid row by row, then fits the panel around it. Five items in two columns with cells
// of 50 by 20 make three rows; the panel becomes 100 wide and 60 high, plus OffSetX and OffSetY on
// each side. Without items it gets a fixed 100 by 50.
void TCustomItemSelector::UpdateRectAndSize() {
  if (Count() == 0) {
    SetBounds(GetLeft(), GetTop(), 100, 50);
    return;
  }
  // The cells may move away from under the mouse, so the hot index is dropped; the next mouse move
  // finds it again.
  FItemHot = -1;
  TSize sz;
  GetItemSize(sz);
  TRect inner;
  GetInnerRect(inner);
  Integer x = inner.Left, y = inner.Top, c = 0, m = 0;
  const Integer n = Count();
  for (Integer i = 0; i < n; ++i) {
    Items()->GetItems(i)->SetItemRect(TRect(x, y, x + sz.cx, y + sz.cy));
    ++c;
    // Stops before x and y move on. Otherwise a last row that is exactly full would add the height
    // of an empty row to the panel.
    if (i == n - 1) break;
    if (c < FHost->FColumns) {
      x += sz.cx;
    } else {
      m = std::max(m, x);
      x = inner.Left;
      y += sz.cy;
      c = 0;
    }
  }
  // Needed when no row was ever completed, as with three items in five columns: the branch above
  // never ran, and the widest x is that of the last item.
  m = std::max(m, x);
  SetBounds(GetLeft(), GetTop(), m + sz.cx + inner.Left, y + sz.cy + inner.Top);
}

TRect TCustomItemSelector::GetItemRect(Integer Index) {
  if (Index < 0 || Index >= Count()) return TRect();
  return Items()->GetItems(Index)->GetItemRect();
}

// Right and bottom edges do not belong to a cell, so neighbours never both match: with cells
// starting at 0 and 50, X = 50 hits the second. Margins and empty places give -1.
Integer TCustomItemSelector::ItemAtPos(Integer X, Integer Y) {
  for (Integer i = 0; i < Count(); ++i) {
    const TRect r = Items()->GetItems(i)->GetItemRect();
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
  }
  return -1;
}

// Only queues the cell for the next paint, unlike the direct DrawItem calls in SetItemIndex and
// SetItemHot.
void TCustomItemSelector::InvalidateItem(Integer Index) {
  if (Index < 0 || Index >= Count() || !HandleAllocated()) return;
  RECT r = GetItemRect(Index);
  InvalidateRect(FHandle, &r, TRUE);
}

void TCustomItemSelector::DrawItems(TCanvas* ACanvas) {
  for (Integer i = 0; i < Count(); ++i) DrawItem(i, ACanvas);
}

void TCustomItemSelector::Paint() {
  TCustomControl::Paint();
  DrawItems(GetCanvas());
}

// Besides Paint, SetItemIndex and SetItemHot call this directly for a single cell, so it has to
// repaint the whole rectangle, background included, and cannot rely on an erased window.
void TCustomItemSelector::DrawItem(Integer Index, TCanvas* ACanvas) {
  if (Index < 0 || Index >= Count() || !ACanvas || !FHost) return;
  TSelectorItem* item = Items()->GetItems(Index);
  TItemAppearance* ia = FHost->FItemAppearance.get();
  const TRect R = item->GetItemRect();
  TColor border = ia->GetBorderColor(), top = ia->GetBorderColorTop(), bottom = ia->GetBorderColorBottom();
  TColor edge = ia->GetEdgeColor(), fill = clNone, fillTo = clNone, mirror = clNone, mirrorTo = clNone;
  bool highlighted = false;
  // Takes over the fill colours of a state. A state border colour replaces the general border and
  // sets top, bottom and edge to clNone, which selects the simpler gradient below.
  auto takeState = [&](TColor f, TColor fTo, TColor m, TColor mTo, TColor stateBorder) {
    fill = f, fillTo = fTo, mirror = m, mirrorTo = mTo;
    if (stateBorder != clNone) {
      border = stateBorder;
      top = bottom = edge = clNone;
    }
    highlighted = true;
  };
  if (Index == FItemHot)
    takeState(ia->GetColorHot(), ia->GetColorHotTo(), ia->GetColorMirrorHot(), ia->GetColorMirrorHotTo(),
              ia->GetBorderColorHot());
  // Tested after the hot state so that the selected colours win when a cell is both. The font
  // colour further down follows the same order.
  if (Index == FItemIndex)
    takeState(ia->GetColorSelected(), ia->GetColorSelectedTo(), ia->GetColorMirrorSelected(),
              ia->GetColorMirrorSelectedTo(), ia->GetBorderColorSelected());
  if (highlighted && top == clNone) {
    ZivEduzAzod::DrawGradientBackGround(ACanvas, R, fill, fillTo, border, 1, gdVertical);
  } else if (highlighted) {
    ZezOdor::DrawSelectionGradient(ACanvas, fill, fillTo, mirror, mirrorTo, top, bottom, border, edge, GetColor(), R,
                                   gpFull);
  } else {
    // The plain fill also wipes out the highlight a cell had before.
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(GetColor());
    ACanvas->FillRect(R);
  }
  // The handler takes over after the background: it draws the whole content, and picture and
  // caption below are skipped.
  if (FHost->OnDrawItem) {
    FHost->OnDrawItem(this, ACanvas, R, Index);
    return;
  }

  const TSize cs = ContentSize(item);
  const Integer w = cs.cx, h = cs.cy;
  // T is the room for the caption and D the room for the content. Both start as the cell less its
  // offsets, and each layout then moves one according to the space the other takes.
  TRect T(R.Left + ItemOffSetX, R.Top + ItemOffSetY, R.Right - ItemOffSetX, R.Bottom - ItemOffSetY);
  TRect D = T;
  ACanvas->GetFont()->Assign(ia->GetFont());
  if (Index == FItemHot) ACanvas->GetFont()->SetColor(ia->GetColorHotText());
  if (Index == FItemIndex) ACanvas->GetFont()->SetColor(ia->GetColorSelectedText());
  // With a clear brush the text does not paint a box over the highlight.
  ACanvas->GetBrush()->SetStyle(bsClear);
  const UnicodeString caption = item->GetCaption();
  const bool color = FHost->FSelectorType == stColor;
  // At most one of color, picture and image is true, in the precedence used by ContentSize, which
  // supplied w and h.
  const bool picture = !color && item->GetImage()->GetGraphic() && !item->GetImage()->GetGraphic()->GetEmpty();
  const bool image = !color && !picture && FHost->FImages && item->GetImageIndex() >= 0;
  const bool content = color || picture || image;

  auto drawContent = [&](Integer x, Integer y) {
    if (color) {
      ACanvas->GetPen()->SetColor(clBlack);
      ACanvas->GetBrush()->SetStyle(bsSolid);
      ACanvas->GetBrush()->SetColor(item->GetColor());
      ACanvas->Rectangle(x, y, x + w, y + h);
      // The caption may be drawn after the box, so the brush goes back to clear.
      ACanvas->GetBrush()->SetStyle(bsClear);
    } else if (picture) {
      ACanvas->Draw(x, y, item->GetImage()->GetGraphic());
    } else if (image) {
      FHost->FImages->Draw(ACanvas, x, y, item->GetImageIndex(), item->GetEnabled());
    }
  };
  // Measures first, then draws the caption in the vertical middle: text 14 high in a rectangle 40
  // high moves down by 13. Text taller than the rectangle starts at its top. The measured size is
  // returned for placing the content beside it.
  auto centredCaption = [&](TRect& rect) {
    const TPoint sz = ZivEduzAzod::DrawHTMLEX(ACanvas, caption, rect, FHost->FImages, false, GetHandle());
    if (sz.Y < rect.Height()) rect.Top += (rect.Height() - sz.Y) / 2;
    ZivEduzAzod::DrawHTMLEX(ACanvas, caption, rect, FHost->FImages, true, GetHandle());
    return sz;
  };
  // Colour boxes stay at the top of the content area; pictures are centred, so one 16 high in an
  // area of 40 starts 12 lower.
  auto contentTop = [&](Integer y) { return color ? y : y + (D.Height() - h) / 2; };

  switch (FHost->FItemLayout) {
    case ilCaptionLeft:
      if (!caption.empty()) {
        // Keeps the content's width free on the right before the caption is measured, so a long
        // caption cannot claim that room. The content then follows directly after the caption's
        // measured width, not at a common column.
        T.Right -= w;
        const TPoint sz = centredCaption(T);
        D.Left = T.Left + sz.X + CaptionGap;
      }
      drawContent(D.Left, contentTop(D.Top));
      break;
    case ilCaptionRight:
      drawContent(D.Left, contentTop(D.Top));
      // Without content the caption starts at the left edge and no gap is left.
      if (content) T.Left = D.Left + w + CaptionGap;
      if (!caption.empty()) centredCaption(T);
      break;
    case ilCaptionTop:
      if (!caption.empty()) {
        // Reserves the content's height below the caption. The content goes under the measured
        // text and is centred across the cell; without a caption it is centred in both directions.
        T.Bottom -= h;
        const TPoint sz = ZivEduzAzod::DrawHTMLEX(ACanvas, caption, T, FHost->FImages, true, GetHandle());
        D.Top = T.Top + sz.Y + CaptionGap;
      } else {
        D.Top += (D.Height() - h) / 2;
      }
      D.Left += (D.Width() - w) / 2;
      drawContent(D.Left, D.Top);
      break;
    case ilCaptionBottom:
      // A lone picture or box is centred vertically; with a caption it stays at the top, and the
      // caption starts below it.
      if (caption.empty()) D.Top += (D.Height() - h) / 2;
      D.Left += (D.Width() - w) / 2;
      drawContent(D.Left, D.Top);
      if (content) T.Top = D.Top + h + CaptionGap;
      if (!caption.empty()) ZivEduzAzod::DrawHTMLEX(ACanvas, caption, T, FHost->FImages, true, GetHandle());
      break;
  }
}

// A disabled item is refused and the old selection stays. Choosing the selected item again still
// redraws it and raises the events, which the drop-down uses to close its popup on a click.
void TCustomItemSelector::SetItemIndex(Integer Value) {
  // An index beyond the items would send its readers out of range.
  if (Value >= Count()) return;
  // Negative values all become -1, so readers have a single value for no selection.
  if (Value < 0) Value = -1;
  if (Value >= 0 && !Items()->GetItems(Value)->GetEnabled()) return;
  if (FItemIndex >= 0 && Value != FItemIndex) {
    const Integer old = FItemIndex;
    FItemIndex = -1;
    InvalidateItem(old);
  }
  FItemIndex = Value;
  // The new cell is drawn at once, while the old one waits for the next paint message.
  if (Value >= 0 && HandleAllocated()) DrawItem(Value, GetCanvas());
  if (OnItemSelect) OnItemSelect(this);
  // The second event is the host's own and names the host as sender; drop-downs attach to this
  // one.
  if (FHost && FHost->OnItemSelect) FHost->OnItemSelect(FHost);
}

// Works like SetItemIndex but raises no event. A disabled item is refused and the old hot cell
// stays, so MouseMove passes -1 for disabled items to clear it.
void TCustomItemSelector::SetItemHot(Integer Index) {
  if (Index == FItemHot) return;
  if (Index >= 0 && Index < Count() && !Items()->GetItems(Index)->GetEnabled()) return;
  if (FItemHot >= 0) {
    const Integer old = FItemHot;
    FItemHot = -1;
    InvalidateItem(old);
  }
  FItemHot = Index;
  if (Index >= 0 && Index < Count() && HandleAllocated()) DrawItem(Index, GetCanvas());
}

void TCustomItemSelector::SelectFirst() {
  if (Count() > 0) SetItemIndex(0);
}

// If the last item is disabled, SetItemIndex refuses it and the selection does not change; the
// search does not go on to an enabled one.
void TCustomItemSelector::SelectLast() {
  if (Count() > 0) SetItemIndex(Count() - 1);
}

// Steps without wrapping round. With five items, 4 plus 1 stays 4 and 0 minus 1 stays 0; from no
// selection both directions lead to 0, and an empty list gives -1.
Integer TCustomItemSelector::StepFrom(Integer Current, Integer Dir) const {
  if (Current < 0) return Count() > 0 ? 0 : -1;
  const Integer next = Current + Dir;
  return next >= 0 && next < Count() ? next : Current;
}

// At the end of the list the step gives the same index. The comparison then avoids the call, since
// SetItemIndex would raise its events again even without a change.
void TCustomItemSelector::SelectNext() {
  if (Integer t = StepFrom(FItemIndex, 1); t != FItemIndex) SetItemIndex(t);
}

void TCustomItemSelector::SelectPrevious() {
  if (Integer t = StepFrom(FItemIndex, -1); t != FItemIndex) SetItemIndex(t);
}

// The hot cell moves by the same rule as the selection, starting at item 0 when none is hot, but
// the selection and its events are left alone.
void TCustomItemSelector::HotNext() {
  if (Integer t = StepFrom(FItemHot, 1); t != FItemHot) SetItemHot(t);
}

void TCustomItemSelector::HotPrevious() {
  if (Integer t = StepFrom(FItemHot, -1); t != FItemHot) SetItemHot(t);
}

// Selects the next item whose caption begins with s. Captions are compared without tags and outer
// blanks and after upstr; s is taken as it is, so the caller must supply it in matching case. The
// result tells whether a caption matched, which is also true for a disabled item that is not
// selected.
bool TCustomItemSelector::LookupItem(const UnicodeString& s) {
  const Integer n = Count();
  if (n == 0 || s.empty()) return false;
  auto matches = [&](Integer i) {
    const UnicodeString key = ZivEduzAzod::upstr(Trim(RazHTMLE::HTMLStrip(Items()->GetItems(i)->GetCaption())), false);
    return key.compare(0, s.size(), s) == 0;
  };
  auto pick = [&](Integer i) {
    if (Items()->GetItems(i)->GetEnabled()) SetItemIndex(i);
    return true;
  };
  // The search begins at the selection and skips it, so repeating a letter walks through the
  // matches. With item 2 of 0 to 4 selected, 3 and 4 are tried first, then the list from 0, so
  // item 2 itself comes up only when no other matches.
  const Integer start = FItemIndex >= 0 ? FItemIndex : 0;
  for (Integer i = start; i < n; ++i)
    if (i != FItemIndex && matches(i)) return pick(i);
  if (start > 0)
    for (Integer i = 0; i < n; ++i)
      if (matches(i)) return pick(i);
  return false;
}

void TCustomItemSelector::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  if (i >= 0 && Items()->GetItems(i)->GetEnabled()) SetItemIndex(i);
}

void TCustomItemSelector::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  if (i < 0) {
    SetItemHot(-1);
    return;
  }
  // Within one cell nothing more is done, so the hint is not cancelled at each small mouse
  // movement.
  if (i == FItemHot) return;
  TSelectorItem* it = Items()->GetItems(i);
  SetItemHot(it->GetEnabled() ? i : -1);
  SetHint(it->GetHint());
  // Ends the hint still showing for the previous cell, so the text just set can appear for the new
  // one.
  Application->CancelHint();
}

// MouseMove no longer arrives once the mouse has left, so the highlight is removed here.
void TCustomItemSelector::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  SetItemHot(-1);
}

// ---- Host ------------------------------------------------------------------------------

TZuvCustomItemSelector::TZuvCustomItemSelector(TComponent* AOwner)
    : TScrollingWinControl(AOwner),
      FItems(std::make_unique<TSelectorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)) {
  SetColor(clWindow);
  SetParentColor(false);
  FItems->OnChange = [this](TObject*) { UpdateSelectorPanel(); };
  // A change of appearance starts no layout or repaint by itself; GetItemSize and DrawItem read
  // the new values when they next run.
  FItemAppearance->OnChange = [](TObject*) {};
  // The host is both owner and parent: the panel's constructor demands the owner, and as a child
  // window the panel scrolls with the host.
  FPanel = new TCustomItemSelector(this);
  FPanel->SetParent(this);
  SetAutoScroll(true);
}

TZuvCustomItemSelector::~TZuvCustomItemSelector() {
  DestroyingWindowed();
  // The item collection is destroyed after this body. Should it still report a change,
  // UpdateSelectorPanel finds no panel and does nothing.
  FPanel = nullptr;
}

void TZuvCustomItemSelector::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) {
    // Cleared before the layout, because ContentSize would otherwise still ask the vanished image
    // list for its size.
    FImages = nullptr;
    UpdateSelectorPanel();
  }
  if (AComponent == FPanel) FPanel = nullptr;
}

void TZuvCustomItemSelector::SetColumns(Integer Value) {
  if (Value <= 0 || Value == FColumns) return;
  FColumns = Value;
  UpdateSelectorPanel();
}

void TZuvCustomItemSelector::SetItemIndex(Integer Value) {
  if (!FPanel) return;
  FPanel->SetItemIndex(Value);
  // Asks the panel for its index instead of using Value, because the panel may have refused Value
  // and kept the old selection.
  ScrollItemInView(FPanel->GetItemIndex());
}

// Content size depends on the type: a colour selector measures its fixed boxes, an image selector
// its pictures.
void TZuvCustomItemSelector::SetSelectorType(TSelectorType Value) {
  if (FSelectorType == Value) return;
  FSelectorType = Value;
  UpdateSelectorPanel();
}

void TZuvCustomItemSelector::SetImages(TCustomImageList* Value) {
  if (ZivEduzAzod::SetReference(this, FImages, Value)) UpdateSelectorPanel();
}

void TZuvCustomItemSelector::SetColorBoxHeight(Integer Value) {
  if (FColorBoxHeight == Value) return;
  FColorBoxHeight = Value;
  UpdateSelectorPanel();
}

void TZuvCustomItemSelector::SetColorBoxWidth(Integer Value) {
  if (FColorBoxWidth == Value) return;
  FColorBoxWidth = Value;
  UpdateSelectorPanel();
}

void TZuvCustomItemSelector::UpdateSelectorPanel() {
  if (FPanel) FPanel->UpdateRectAndSize();
}

// Runs one of the panel's step methods and then scrolls to the cell it ended on. Hot must agree
// with the method passed, as it decides which of the two indexes is followed.
void TZuvCustomItemSelector::MoveSelection(void (TCustomItemSelector::*Move)(), bool Hot) {
  if (!FPanel) return;
  (FPanel->*Move)();
  ScrollItemInView(Hot ? FPanel->GetItemHot() : FPanel->GetItemIndex());
}

void TZuvCustomItemSelector::SelectFirst() { MoveSelection(&TCustomItemSelector::SelectFirst, false); }
void TZuvCustomItemSelector::SelectLast() { MoveSelection(&TCustomItemSelector::SelectLast, false); }
void TZuvCustomItemSelector::SelectNext() { MoveSelection(&TCustomItemSelector::SelectNext, false); }
void TZuvCustomItemSelector::SelectPrevious() { MoveSelection(&TCustomItemSelector::SelectPrevious, false); }
void TZuvCustomItemSelector::HotNext() { MoveSelection(&TCustomItemSelector::HotNext, true); }
void TZuvCustomItemSelector::HotPrevious() { MoveSelection(&TCustomItemSelector::HotPrevious, true); }

bool TZuvCustomItemSelector::LookupItem(const UnicodeString& s) { return FPanel && FPanel->LookupItem(s); }

void TZuvCustomItemSelector::ScrollItemInView(Integer Index) {
  if (!FPanel || Index < 0 || Index >= FItems->GetCount()) return;
  TControlScrollBar* vs = GetVertScrollBar();
  // Without a vertical scroll bar there is nothing to scroll.
  if (!vs->IsScrollBarVisible()) return;
  TRect r = FPanel->GetItemRect(Index);
  r.Top -= vs->GetMargin();
  r.Bottom += vs->GetMargin();
  // Turns panel coordinates into coordinates of the visible area. The panel's Top goes negative as
  // it is scrolled, so a cell at 20 with the panel at -40 lies at -20, above the visible part.
  r = TRect(r.Left + FPanel->GetLeft(), r.Top + FPanel->GetTop(), r.Right + FPanel->GetLeft(),
            r.Bottom + FPanel->GetTop());
  const Integer ch = GetClientHeight();
  // Scrolls by the smallest amount needed. In the last example the position goes back by 20; a
  // cell ending at 140 in an area 100 high moves it forward by 40.
  if (r.Top < 0) {
    vs->SetPosition(vs->GetPosition() + r.Top);
  } else if (r.Bottom > ch) {
    // A cell taller than the visible area is aligned by its top, since aligning its bottom would
    // push its beginning out of view.
    if (r.Height() > ch) r.Bottom = ch + r.Top;
    vs->SetPosition(vs->GetPosition() + r.Bottom - ch);
  }
}

// Counts whole rows times columns: a height of 105 with cells 20 high and three columns gives 15.
// The first cell stands for the rest because the layout gives them one size. The result is
// capacity and may exceed the number of items.
Integer TZuvCustomItemSelector::GetVisibleItemCount() {
  if (!FPanel || FItems->GetCount() == 0) return 0;
  const Integer ih = FItems->GetItems(0)->GetItemRect().Height();
  // Before the first layout the cells have no height yet.
  if (ih <= 0) return 0;
  Integer h = GetHeight();
  // Leaves out a fixed 20 for the horizontal scroll bar.
  if (GetHorzScrollBar()->IsScrollBarVisible()) h -= 20;
  return h / ih * FColumns;
}

// The size of the whole grid, not of the visible part; the image picker fits its popup to it. The
// fallback equals the size of an empty panel.
TSize TZuvCustomItemSelector::GetItemPanelSize() {
  if (!FPanel) return TSize{100, 50};
  return TSize{FPanel->GetWidth(), FPanel->GetHeight()};
}

void TZuvCustomItemSelector::Dispatch(TMessage& Message) { TScrollingWinControl::Dispatch(Message); }

void TZuvCustomItemSelector::WMGetDlgCode(TWMGetDlgCode& Message) {
  // Claims the arrow keys and the other keys a dialog would otherwise use itself, such as Tab,
  // Enter and Escape.
  Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

void TZuvCustomItemSelector::WMVScroll(TWMScroll& Message) {
  // Follows the thumb while it is being dragged; the other scroll codes get the base handling.
  if (Message.ScrollCode() == SB_THUMBTRACK) {
    GetVertScrollBar()->SetPosition(Message.Pos());
    return;
  }
  TScrollingWinControl::WMVScroll(Message);
}

// ---- Streaming ---------------------------------------------------------------------------

void TSelectorItem::DeclareProperties(TPropertyList& P) {
  TCollectionItem::DeclareProperties(P);
  P.Add(L"Caption", &TSelectorItem::GetCaption, &TSelectorItem::SetCaption);
  P.AddColor(L"Color", &TSelectorItem::GetColor, &TSelectorItem::SetColor).SetDefault(clNone);
  P.Add(L"ImageIndex", &TSelectorItem::GetImageIndex, &TSelectorItem::SetImageIndex).SetDefault(-1);
  // Has no setter because the item owns its picture for good; its content is read into the
  // existing object.
  P.Add(L"Image", &TSelectorItem::GetImage);
  P.Add(L"Hint", &TSelectorItem::GetHint, &TSelectorItem::SetHint);
}

void TItemAppearance::DeclareProperties(TPropertyList& P) {
  TPersistent::DeclareProperties(P);
  using A = TItemAppearance;
  // The general colours have no declared default, because their starting values come from the
  // style preset.
  P.AddColor(L"BorderColor", &A::GetBorderColor, &A::SetBorderColor);
  P.AddColor(L"BorderColorTop", &A::GetBorderColorTop, &A::SetBorderColorTop);
  P.AddColor(L"BorderColorBottom", &A::GetBorderColorBottom, &A::SetBorderColorBottom);
  // The default clNone means that the state brings no border of its own, so DrawItem keeps the
  // general border, top, bottom and edge colours.
  P.AddColor(L"BorderColorHot", &A::GetBorderColorHot, &A::SetBorderColorHot).SetDefault(clNone);
  P.AddColor(L"BorderColorSelected", &A::GetBorderColorSelected, &A::SetBorderColorSelected).SetDefault(clNone);
  P.AddColor(L"ColorHot", &A::GetColorHot, &A::SetColorHot);
  P.AddColor(L"ColorHotTo", &A::GetColorHotTo, &A::SetColorHotTo);
  P.AddColor(L"ColorHotText", &A::GetColorHotText, &A::SetColorHotText).SetDefault(clBlack);
  P.AddColor(L"ColorMirrorHot", &A::GetColorMirrorHot, &A::SetColorMirrorHot);
  P.AddColor(L"ColorMirrorHotTo", &A::GetColorMirrorHotTo, &A::SetColorMirrorHotTo);
  P.AddColor(L"ColorSelected", &A::GetColorSelected, &A::SetColorSelected);
  P.AddColor(L"ColorSelectedTo", &A::GetColorSelectedTo, &A::SetColorSelectedTo);
  P.AddColor(L"ColorMirrorSelected", &A::GetColorMirrorSelected, &A::SetColorMirrorSelected);
  P.AddColor(L"ColorMirrorSelectedTo", &A::GetColorMirrorSelectedTo, &A::SetColorMirrorSelectedTo);
  P.AddColor(L"ColorSelectedText", &A::GetColorSelectedText, &A::SetColorSelectedText).SetDefault(clBlack);
  P.AddColor(L"EdgeColor", &A::GetEdgeColor, &A::SetEdgeColor);
}

void TZuvCustomItemSelector::DeclareProperties(TPropertyList& P) {
  TScrollingWinControl::DeclareProperties(P);
  using S = TZuvCustomItemSelector;
  P.Add(L"Columns", &S::GetColumns, &S::SetColumns).SetDefault(1);
  P.Add(L"Items", &S::GetItems);
  P.Add(L"SelectorType", &S::GetSelectorType, &S::SetSelectorType).SetDefault(stImage);
  P.Add(L"ItemLayout", &S::GetItemLayout, &S::SetItemLayout).SetDefault(ilCaptionRight);
  P.Add(L"Images", &S::GetImages, &S::SetImages);
  P.Add(L"ItemAppearance", &S::GetItemAppearance);
  P.Add(L"ColorBoxHeight", &S::GetColorBoxHeight, &S::SetColorBoxHeight);
  P.Add(L"ColorBoxWidth", &S::GetColorBoxWidth, &S::SetColorBoxWidth);
  // Declared after Items, because the panel ignores an index for which there is no item yet.
  P.Add(L"ItemIndex", &S::GetItemIndex, &S::SetItemIndex).SetDefault(-1);
}
