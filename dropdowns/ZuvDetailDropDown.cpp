// The detail drop-down: items with picture, caption and notes in an item
// selector, caption completion, and keys that move the selection.
#include "dropdowns/ZuvDetailDropDown.h"

#include "render/RazHTMLE.h"
#include "dropdowns/ZuvPickerKeys.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

// ---- Items ------------------------------------------------------------------------------

TDetailItem::TDetailItem(TCollection* Collection)
    : TCollectionItem(Collection), FImage(std::make_unique<TPicture>()) {}

TDetailItem::~TDetailItem() = default;

// An item outside a TDetailItems collection has nobody to tell, so the cast gives null and nothing
// happens.
void TDetailItem::ItemChanged() {
  if (auto* c = dynamic_cast<TDetailItems*>(GetCollection())) c->Change();
}

void TDetailItem::SetCaption(const UnicodeString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  ItemChanged();
}

void TDetailItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  ItemChanged();
}

// Caption and image index go through their setters, so a change in them notifies the collection;
// the other fields are written without notice. The picture's content is assigned, while
// FItemObject ends up pointing to the same object in both items.
void TDetailItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDetailItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetImageIndex(s->FImageIndex);
  FImage->Assign(s->FImage.get());
  FNotes = s->FNotes;
  FEnabled = s->FEnabled;
  FTag = s->FTag;
  FItemObject = s->FItemObject;
}

TDetailItems::TDetailItems(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TDetailItem>()), FMyOwner(AOwner) {}

// The comparison is exact, including case, and the first of several equal captions wins.
// Completion in Change ignores case instead.
Integer TDetailItems::IndexOf(const UnicodeString& AValue) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetCaption() == AValue) return i;
  return -1;
}

// ---- Construction ---------------------------------------------------------------------

TZuvDetailDropDown::TZuvDetailDropDown(TComponent* AOwner) : TZuvCustomDropDown(AOwner) {
  // This runs before the items, the appearance and the fonts below exist, so CreateDropDownForm
  // must not use them directly.
  if (!IsDesigning()) CreateDropDownForm();
  FItems = std::make_unique<TDetailItems>(this);
  FItems->OnChange = [](TObject*) {};
  FItemAppearance = std::make_unique<TItemAppearance>(this);
  // -1 stands for no selection, both for the current item and for the one remembered when the
  // popup opens.
  FItemIndex = FOldItemIndex = -1;
  FLayout = ilCaptionRight;
  SetEditorEnabled(true);
  SetDropDownEnabled(true);
  FCurSearch.clear();
  // The timer is owned by this control as a component, so the destructor only silences it and does
  // not delete it.
  FKeyTimer = new TTimer(this);
  FKeyTimer->SetEnabled(false);
  FKeyTimer->SetInterval(500);
  // The type-ahead text collects the keys of one burst.
  FKeyTimer->OnTimer = [this](TObject*) {
    // Switching itself off makes the timer fire once for each start.
    FKeyTimer->SetEnabled(false);
    FCurSearch.clear();
  };
  FItemHeight = 22;
  FCaptionFont = std::make_unique<TFont>();
  FCaptionFont->Assign(GetFont());
  FNotesFont = std::make_unique<TFont>();
  FNotesFont->Assign(GetFont());
  FWorkMode = true;
  FImageVAlign = taVerticalCenter;
}

TZuvDetailDropDown::~TZuvDetailDropDown() {
  // The handlers of the timer and the selector hold a pointer to this object, and both components
  // can outlive its members during destruction. The handlers are therefore removed first.
  FKeyTimer->SetEnabled(false);
  FKeyTimer->OnTimer = nullptr;
  DestroyingWindowed();
  if (FItemSelector) {
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->OnDrawItem = nullptr;
    FItemSelector->OnItemSize = nullptr;
  }
}

// ---- Popup ----------------------------------------------------------------------------

void TZuvDetailDropDown::CreateDropDownForm() {
  TZuvCustomDropDown::CreateDropDownForm();
  if (!FDropDownForm) return;
  // The method can run again: the selector and its handlers are made once, while the colour and
  // the control link are renewed each time.
  if (!FItemSelector) {
    FItemSelector = new TZuvCustomItemSelector(this);
    FItemSelector->SetParent(FDropDownForm);
    FItemSelector->SetSelectorType(stImage);
    FItemSelector->SetBounds(0, 0, FItemSelector->GetWidth(), 150);
    FItemSelector->SetDoubleBuffered(true);
    FItemSelector->OnDrawItem = [this](TObject* s, TCanvas* c, TRect r, Integer i) { DrawItem(s, c, r, i); };
    FItemSelector->OnItemSize = [this](TObject* s, TSize& sz) { ItemSize(s, sz); };
    FItemSelector->UpdateSelectorPanel();
    FItemSelector->OnResize = [this](TObject*) {
      if (FItemSelector) FItemSelector->UpdateSelectorPanel();
    };
  }
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->UpdateSelectorPanel();
  SetControl(FItemSelector);
}

// The selector gets its own entries in the same order, so position i means the same item in both
// lists and its index can be used for FItems. Notes are not copied; DrawItem reads them from the
// item itself.
void TZuvDetailDropDown::AssignedItemsToItemSelector() {
  if (!FItemSelector) return;
  TSelectorItems* items = FItemSelector->GetItems();
  // The update bracket keeps the selector from reacting to each single entry while it is refilled.
  items->BeginUpdate();
  items->Clear();
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    TDetailItem* d = FItems->GetItems(i);
    TSelectorItem* s = items->Add();
    s->SetCaption(d->GetCaption());
    s->SetImage(d->GetImage());
    s->SetImageIndex(d->GetImageIndex());
  }
  items->EndUpdate();
}

// Refills the selector from the current items and settings. It runs at each opening, and also when
// a page key finds that the two lists differ in length.
void TZuvDetailDropDown::SetSelectorProperties() {
  if (!FItemSelector) return;
  // Detached until the end, because setting the index below would otherwise count as the user's
  // choice and close the popup through OnSelectorItemSelect.
  FItemSelector->OnItemSelect = nullptr;
  FItemSelector->SetColumns(1);
  FItemSelector->SetImages(GetImages());
  FItemSelector->SetItemLayout(FLayout);
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->SetItemAppearance(FItemAppearance.get());
  AssignedItemsToItemSelector();
  FItemSelector->UpdateSelectorPanel();
  // Only possible after the entries have been filled in, since the index refers to them.
  FItemSelector->SetItemIndex(FItemIndex);
  FItemSelector->OnItemSelect = [this](TObject* s) { OnSelectorItemSelect(s); };
}

void TZuvDetailDropDown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  SetSelectorProperties();
  // DoHideDropDown returns to this index when the popup is cancelled.
  FOldItemIndex = FItemIndex;
}

void TZuvDetailDropDown::UpdateDropDownSize() {
  if (FItemSelector) {
    // The selector gets its size before the base class works out the popup from it. Without set
    // dimensions it takes the width of the edit and a height of 100.
    FItemSelector->SetAlign(alNone);
    if (GetDropDownWidth() <= 0) FItemSelector->SetWidth(GetWidth());
    if (GetDropDownHeight() <= 0) FItemSelector->SetHeight(100);
  }
  TZuvCustomDropDown::UpdateDropDownSize();
}

void TZuvDetailDropDown::DoShowDropDown() {
  TZuvCustomDropDown::DoShowDropDown();
  // The base class may decide not to open, so the focus moves only if the popup is really down.
  if (FItemSelector && FDroppedDown && FItemSelector->CanFocus()) FItemSelector->SetFocus();
}

void TZuvDetailDropDown::OnDropDownSizing() {
  TZuvCustomDropDown::OnDropDownSizing();
  if (FItemSelector) FItemSelector->UpdateSelectorPanel();
}

void TZuvDetailDropDown::DoHideDropDown(bool Cancel) {
  // Read before the base call, since afterwards the form is closed and its state says nothing
  // about whether there was something to cancel.
  const bool open = FDropDownForm && FDropDownForm->GetVisible();
  const UnicodeString openText = FOpenText;
  TZuvCustomDropDown::DoHideDropDown(Cancel);
  if (!Cancel || !open || !FItemSelector) return;
  // Back to the selection from the opening, also when there was none, and
  // to the text the edit had then.
  if (FOldItemIndex >= 0)
    SetItemIndex(FOldItemIndex);
  else
    FItemIndex = -1;
  // The index alone does not bring the text back. If the edit held "Ber" with no item selected and
  // the user browsed to "Bern", cancelling restores -1 and "Ber".
  if (GetText() != openText) SetText(openText);
}

// The width comes from the drop-down width if set, else from the popup form, else from the edit.
// With 200, a scroll bar of 17 and a border of 1, an item gets 200 - 17 - (2 + 4) = 177.
void TZuvDetailDropDown::ItemSize(TObject*, TSize& ASize) {
  ASize.cy = FItemHeight;
  Integer w = GetDropDownWidth() > 0 ? GetDropDownWidth() : (FDropDownForm ? FDropDownForm->GetWidth() : GetWidth());
  if (FItemSelector && FItemSelector->GetVertScrollBar()->IsScrollBarVisible()) w -= GetSystemMetrics(SM_CXVSCROLL);
  w -= 2 * GetSystemMetrics(SM_CXBORDER) + 4;
  ASize.cx = w;
}

// ---- Selection ------------------------------------------------------------------------

void TZuvDetailDropDown::SetItemIndex(Integer Value) {
  // Choosing the same index again changes nothing and raises no OnSelect, even if the text has
  // been edited since. OnSelectorItemSelect therefore sets the text itself.
  if (Value == FItemIndex) return;
  // -1 clears the text and the selection without OnSelect. Other values outside the list are
  // ignored and the old selection stays.
  if (Value >= 0 && Value < FItems->GetCount()) {
    FItemIndex = Value;
    const UnicodeString caption = FItems->GetItems(Value)->GetCaption();
    SetText(caption);
    SelectWhole();
    Invalidate();
    if (FItemSelector) FItemSelector->Invalidate();
    if (OnSelect) OnSelect(this);
  } else if (Value == -1) {
    SetText(UnicodeString());
    FItemIndex = -1;
  }
}

void TZuvDetailDropDown::SelectWhole() {
  // Without a window there is no selection to show (a control being loaded).
  if (HandleAllocated()) SetSel(0, Integer(GetTextLen()));
}

void TZuvDetailDropDown::SelectFirst() {
  if (FItems->GetCount() > 0) SetItemIndex(0);
}

void TZuvDetailDropDown::SelectLast() {
  if (FItems->GetCount() > 0) SetItemIndex(FItems->GetCount() - 1);
}

// The selection stops at the last item and does not wrap. With nothing selected, both this method
// and SelectPrevious start at the first item.
void TZuvDetailDropDown::SelectNext() {
  if (FItems->GetCount() == 0) return;
  if (FItemIndex < 0)
    SetItemIndex(0);
  else if (FItemIndex + 1 < FItems->GetCount())
    SetItemIndex(FItemIndex + 1);
}

void TZuvDetailDropDown::SelectPrevious() {
  if (FItems->GetCount() == 0) return;
  if (FItemIndex < 0)
    SetItemIndex(0);
  else if (FItemIndex - 1 >= 0)
    SetItemIndex(FItemIndex - 1);
}

// The selector reports each change of its index here, whether made by a click or by SelectInList.
// Only a change made outside an internal call closes the popup.
void TZuvDetailDropDown::OnSelectorItemSelect(TObject*) {
  if (!FItemSelector) return;
  const Integer i = FItemSelector->GetItemIndex();
  SetItemIndex(i);
  if (i >= 0 && i < FItems->GetCount()) {
    // Needed when the current item is picked again: SetItemIndex returns early then, and typed
    // text would stay instead of the caption.
    SetText(FItems->GetItems(i)->GetCaption());
    SelectWhole();
  }
  if (!FInternalCall) DoHideDropDown(false);
}

// Moves the selection in the popup; the drop-down follows through OnSelectorItemSelect. Positions
// outside the list are ignored, so callers may step past an end: with five items, 4 + 1 = 5 does
// nothing.
void TZuvDetailDropDown::SelectInList(Integer v, bool Scroll) {
  if (!FItemSelector || v < 0 || v >= FItemSelector->GetItems()->GetCount()) return;
  {
    // Marks the change as made by code, so that browsing with keys or the wheel leaves the popup
    // open. The mark ends before the list scrolls.
    auto internal = SetForScope(FInternalCall, true);
    FItemSelector->SetItemIndex(v);
  }
  if (Scroll) FItemSelector->ScrollItemInView(v);
}

// One step for the wheel as well as for Up and Down. While the popup is closed the drop-down's own
// selection moves, otherwise the selector's.
void TZuvDetailDropDown::WheelStep(bool Down) {
  if (!FDroppedDown || !FItemSelector) {
    if (Down)
      SelectNext();
    else
      SelectPrevious();
    return;
  }
  const Integer cur = FItemSelector->GetItemIndex();
  // Without a current entry either direction starts at 0. A step up from 0 gives -1, which
  // SelectInList drops.
  SelectInList(cur < 0 ? 0 : cur + (Down ? 1 : -1));
  Invalidate();
}

void TZuvDetailDropDown::HandleMouseWheelDown() {
  TZuvCustomDropDown::HandleMouseWheelDown();
  WheelStep(true);
}

void TZuvDetailDropDown::HandleMouseWheelUp() {
  TZuvCustomDropDown::HandleMouseWheelUp();
  WheelStep(false);
}

// ---- Keys -----------------------------------------------------------------------------------

void TZuvDetailDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  const bool alt = KeyState(VK_MENU) < 0;
  if (GetEnabled() && !alt) {
    const bool open = FDroppedDown && FItemSelector;
    const Integer cur = FItemSelector ? FItemSelector->GetItemIndex() : -1;
    switch (key) {
      case VK_UP:
      case VK_DOWN: WheelStep(key == VK_DOWN); break;
      case VK_LEFT:
        // In an editable drop-down Left and Right move the caret, so they walk through the list
        // only without an editor and with the popup open.
        if (!GetEditorEnabled() && open) SelectInList(cur > 0 ? cur - 1 : 0);
        break;
      case VK_RIGHT:
        if (!GetEditorEnabled() && open) SelectInList(cur >= 0 ? cur + 1 : 0);
        break;
      case VK_HOME:
        // An open list takes Home and End even when the edit can be typed in; with the popup
        // closed they select only if there is no editor.
        if (open)
          SelectInList(0);
        else if (!GetEditorEnabled())
          SelectFirst();
        break;
      case VK_END:
        if (open)
          SelectInList(FItemSelector->GetItems()->GetCount() - 1);
        else if (!GetEditorEnabled())
          SelectLast();
        break;
      case VK_PRIOR:
      case VK_NEXT:
        if (FItemSelector) {
          // The page keys also work while the popup is closed, when the selector may not have been
          // filled yet or may hold an older list.
          if (FItemSelector->GetItems()->GetCount() != FItems->GetCount()) SetSelectorProperties();
          const Integer n = FItemSelector->GetVisibleItemCount();
          if (n > 0) {
            const Integer now = FItemSelector->GetItemIndex();
            // The target is kept inside the list. With 20 items and 8 visible, Page Down from 15
            // gives min(23, 19) = 19 and Page Up from 5 gives max(-3, 0) = 0.
            const Integer v = key == VK_PRIOR ? std::max(now - n, 0) : std::min(now + n, FItems->GetCount() - 1);
            SelectInList(v);
          }
        }
        break;
      default:
        // Only characters search: F4, Esc or Tab would spoil the burst.
        if (KeyState(VK_CONTROL) >= 0 && FItemSelector && IsTypeAheadKey(key)) {
          // The codes of letter and digit keys equal the capital letters and digits, so the key
          // code can be added as a character.
          FCurSearch += wchar_t(key);
          {
            // The lookup may select its hit in the selector, which must not close the popup while
            // the user is still typing.
            auto internal = SetForScope(FInternalCall, true);
            FItemSelector->LookupItem(FCurSearch);
          }
          FKeyTimer->SetEnabled(true);
        }
        break;
    }
  }
  // Home and End are missing here, so after moving the list they still go on to the base class.
  const bool navigation = key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT || key == VK_UP ||
                          key == VK_DOWN;
  // Alt with Up or Down still closes the popup.
  if (FDroppedDown && navigation && !alt) {
    // The key has already moved the list. Emptying the message and leaving out the base call keeps
    // it from acting a second time.
    Message.SetCharCode(0);
    Message.Result = 1;
    return;
  }
  TZuvCustomDropDown::WMKeyDown(Message);
}

// Decides whether the next Change may complete the text. Without items there is nothing to
// complete or to match, so the base class handles the key alone.
void TZuvDetailDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (FItems->GetCount() == 0) {
    TZuvCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  switch (Key) {
    case VK_BACK:
    case VK_ESCAPE:
    case VK_DELETE:
      // Completion is off after a deleting key; it would put the removed characters back at once.
      FWorkMode = false;
      break;
    case VK_RETURN: {
      // Enter takes the item whose caption equals the text exactly. Other text stays as typed and
      // the selection does not change.
      const Integer i = FItems->IndexOf(GetText());
      if (i >= 0) {
        SetText(FItems->GetItems(i)->GetCaption());
        SetItemIndex(i);
        Change();
      }
      break;
    }
    default:
      FWorkMode = true;
      break;
  }
  TZuvCustomDropDown::KeyDown(Key, Shift);
  // Key is tested after the base call, so this step is left out if the base class set it to 0.
  // Otherwise the index follows the text that now stands, and text without a matching caption
  // leaves it alone.
  if (Key == VK_ESCAPE) {
    const Integer i = FItems->IndexOf(GetText());
    if (i >= 0) SetItemIndex(i);
  }
}

void TZuvDetailDropDown::Change() {
  TZuvCustomDropDown::Change();
  if (IsDesigning() || !FWorkMode) return;
  const UnicodeString text = GetText();
  SetModified(!text.empty());
  // Text set before there is a window was not typed: nothing to complete.
  if (FItems->GetCount() == 0 || !HandleAllocated()) return;
  const Integer c = GetSelStart();
  // Only the part before the caret counts as typed. What stands behind it may be the tail of an
  // earlier completion.
  const UnicodeString typed = text.substr(0, size_t(std::max(0, c)));
  const UnicodeString prefix = AnsiUpperCase(typed);
  if (!prefix.empty()) {
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
      const UnicodeString caption = FItems->GetItems(i)->GetCaption();
      const UnicodeString upper = AnsiUpperCase(caption);
      if (upper.compare(0, prefix.size(), prefix) != 0) continue;
      // The typed letters keep their case and the caption supplies the rest: "be" and "Berlin"
      // give "berlin".
      const UnicodeString completed = text.substr(0, prefix.size()) + caption.substr(prefix.size(), 255);
      SetText(completed);
      // Written directly, because SetItemIndex would replace the typed letters with the caption,
      // select the whole text and raise OnSelect. The message below selects only the added tail,
      // so the next key overwrites it.
      FItemIndex = i;
      ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(completed.size()), LPARAM(prefix.size()));
      return;
    }
  }
  // No caption fits: whatever stood behind the caret is dropped, and the caret is set to the end
  // of the typed part.
  if (!typed.empty()) {
    SetText(typed);
    ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(typed.size()), LPARAM(typed.size()));
  }
}

// ---- Drawing -----------------------------------------------------------------------------

void TZuvDetailDropDown::DrawItem(TObject*, TCanvas* Canvas, TRect R, Integer Index) {
  // A handler takes over the whole cell; nothing below is drawn then.
  if (OnDrawSelectedImage) {
    OnDrawSelectedImage(this, Canvas, R);
    return;
  }
  // The selector was filled at opening; an item removed since has nothing to show.
  if (Index < 0 || Index >= FItems->GetCount()) return;
  TDetailItem* item = FItems->GetItems(Index);
  // Distance of an image from the top of the cell: in a cell 22 high, an image 16 high gets 0 at
  // the top, 3 in the middle and 6 at the bottom.
  auto vOffset = [&](Integer h) {
    switch (FImageVAlign) {
      case taAlignTop: return 0;
      case taAlignBottom: return Integer(R.Height()) - h;
      default: return (Integer(R.Height()) - h) / 2;
    }
  };
  const bool hasCaption = !item->GetCaption().empty();
  TGraphic* g = item->GetImage()->GetGraphic();
  // The item's own picture comes first. The image list is used only when that picture is missing
  // or empty and the item has an index of 0 or more.
  if (!g || g->Empty()) {
    TCustomImageList* images = GetImages();
    if (images && item->GetImageIndex() >= 0) {
      const Integer w = images->GetWidth(), h = images->GetHeight();
      // Next to a caption the image stands at the left edge; without one it is centred across the
      // cell.
      const Integer x = hasCaption ? R.Left + 2 : R.Left + (R.Width() - w) / 2;
      images->Draw(Canvas, x, R.Top + vOffset(h), item->GetImageIndex(), true);
      // The text area begins behind the image. With a width of 16 the left edge moves by 20, and
      // by 4 more before the caption is drawn.
      R.Left += w + 4;
    }
  } else {
    const Integer w = g->GetWidth(), h = g->GetHeight();
    const Integer x = hasCaption ? R.Left + 2 : R.Left + (R.Width() - w) / 2;
    if (auto* bmp = dynamic_cast<TBitmap*>(g)) {
      bmp->SetTransparent(true);
      bmp->SetTransparentMode(tmAuto);
    }
    Canvas->Draw(x, R.Top + vOffset(h), g);
    R.Left += w + 4;
  }
  // Hot and selected cells colour caption and notes alike.
  auto stateColour = [&](TColor normal) {
    // Selected wins over hot. The test uses the drop-down's index, which follows the selector
    // while the user browses.
    if (Index == FItemIndex) return FItemAppearance->GetColorSelectedText();
    if (FItemSelector && Index == FItemSelector->GetItemHot()) return FItemAppearance->GetColorHotText();
    return normal;
  };
  Canvas->GetFont()->Assign(FCaptionFont.get());
  Canvas->GetFont()->SetColor(stateColour(FCaptionFont->GetColor()));
  // The clear brush and the transparent mode leave the background that is already in the cell
  // visible behind the text.
  Canvas->GetBrush()->SetStyle(bsClear);
  R.Left += 4;
  R.Top += 2;
  R.Right -= 4;
  const UnicodeString caption = item->GetCaption();
  // Fetched after the font is set, because a VCL canvas selects its font into the device context
  // when the handle is asked for.
  HDC dc = Canvas->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  RECT tr = R;
  DrawTextW(dc, caption.c_str(), Integer(caption.size()), &tr, DT_END_ELLIPSIS);
  const UnicodeString notes = item->GetNotes();
  if (notes.empty()) return;
  // Moves down by one caption line. This has to be measured before the notes font replaces the
  // caption font on the canvas.
  R.Top += Canvas->TextHeight(L"gh");
  Canvas->GetFont()->Assign(FNotesFont.get());
  Canvas->GetFont()->SetColor(stateColour(FNotesFont->GetColor()));
  // The renderer needs variables for these arguments; their values are not read afterwards.
  UnicodeString anchor, strip, focusAnchor, hint, cid, cv, ct;
  int xs = 0, ys = 0, links = 0, mouseLink = 0;
  TRect hover, control;
  RazHTMLE::HTMLDrawEx(Canvas, notes, R, GetImages(), -1, -1, -1, -1, 2, false, false, false, false, false, false,
                       true, false, UnicodeString(), 1.0, clBlue, clNone, clNone, clGray, anchor, strip, focusAnchor,
                       hint, xs, ys, links, mouseLink, hover, control, cid, cv, ct, nullptr, nullptr, GetHandle(),
                       bdLeftToRight);
}

// ---- Style --------------------------------------------------------------------------------

void TZuvDetailDropDown::SetComponentStyle(TWYNStyle AStyle) {
  TZuvCustomDropDown::SetComponentStyle(AStyle);
  // The check covers a style that is set before the constructor has made the appearance object.
  if (FItemAppearance) SetAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TZuvDetailDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TZuvCustomDropDown::SetSelectionColorStyle(Value);
  if (FItemSelector) FItemSelector->GetItemAppearance()->SetColorStyle(Value);
}

// ---- Streaming --------------------------------------------------------------------------------

void TDetailItem::DeclareProperties(TPropertyList& P) {
  TCollectionItem::DeclareProperties(P);
  P.Add(L"Caption", &TDetailItem::GetCaption, &TDetailItem::SetCaption);
  P.Add(L"ImageIndex", &TDetailItem::GetImageIndex, &TDetailItem::SetImageIndex).SetDefault(-1);
  // Image has no setter here: the picture belongs to the item and is changed in place.
  P.Add(L"Image", &TDetailItem::GetImage);
  P.Add(L"Notes", &TDetailItem::GetNotes, &TDetailItem::SetNotes);
  P.Add(L"Tag", &TDetailItem::GetTag, &TDetailItem::SetTag).SetDefault(0);
}

void TZuvDetailDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using D = TZuvDetailDropDown;
  // The defaults must match what the constructor sets, such as 22 for the height. In VCL streaming
  // a value equal to its default is not written, so a difference would change the control on
  // loading.
  P.Add(L"ImageVAlign", &D::GetImageVAlign, &D::SetImageVAlign).SetDefault(taVerticalCenter);
  // The items before the selection among them.
  P.Add(L"Items", &D::GetItems);
  // SetItemIndex ignores an index beyond the items present, so a stored selection would be lost if
  // it were read before them.
  P.Add(L"ItemIndex", &D::GetItemIndex, &D::SetItemIndex).SetDefault(-1);
  P.Add(L"ItemHeight", &D::GetItemHeight, &D::SetItemHeight).SetDefault(22);
  P.Add(L"Layout", &D::GetLayout, &D::SetLayout).SetDefault(ilCaptionRight);
  P.Add(L"ItemAppearance", &D::GetItemAppearance);
  P.Add(L"CaptionFont", &D::GetCaptionFont);
  P.Add(L"NotesFont", &D::GetNotesFont);
}
