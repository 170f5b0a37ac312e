// The image picker: items and their pictures, filling from a folder or the
// image list, the selector in the popup, keys, wheel and the chosen image
// painted in the edit.
#include "dropdowns/ZuvImagePickerDropDown.h"
#include "dropdowns/ZuvPickerKeys.h"

#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

// ---- Items ---------------------------------------------------------------------------------

TImageItem::TImageItem(TCollection* Collection)
    : TCollectionItem(Collection), FImage(std::make_unique<TPicture>()) {}

TImageItem::~TImageItem() = default;

// An unchanged caption is not reported. Otherwise Changed leads to TImageItems::Update, which
// raises the collection's OnChange.
void TImageItem::SetCaption(const UnicodeString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Changed(false);
}

void TImageItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed(false);
}

// Caption and image index go through their setters and so report a change; picture, enabled flag
// and hint are copied directly. A source of another class, or null, is left to the base class.
void TImageItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TImageItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetImageIndex(s->FImageIndex);
  FImage->Assign(s->FImage.get());
  FEnabled = s->FEnabled;
  FHint = s->FHint;
}

// The item class given here is what makes the static casts in TImageItems::Add, Insert and
// GetItems valid.
TImageItems::TImageItems(TPersistent* AOwner) : TCollection(CollectionItemClass<TImageItem>()), FMyOwner(AOwner) {}

// ---- The drop-down ------------------------------------------------------------------------------

TZuvImagePickerDropDown::TZuvImagePickerDropDown(TComponent* AOwner)
    : TZuvCustomDropDown(AOwner),
      FItems(std::make_unique<TImageItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)) {
  // Item changes show at the next opening.
  FItems->OnChange = [](TObject*) {};
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  SetCursor(crArrow);
  // The component owns the timer, so the destructor only stops it and does not delete it.
  FKeyTimer = new TTimer(this);
  FKeyTimer->SetEnabled(false);
  FKeyTimer->SetInterval(500);
  // Fires once per search: it switches itself off and forgets the typed letters. B followed by E
  // before it fires looks up BE; an E typed after it has fired looks up E alone.
  FKeyTimer->OnTimer = [this](TObject*) {
    FKeyTimer->SetEnabled(false);
    FCurSearch.clear();
  };
  // In the designer no popup is built and FItemSelector stays null, which is one reason why the
  // methods below test it. Called from the constructor, the virtual call runs this class's version
  // even for a derived object.
  if (!IsDesigning()) CreateDropDownForm();
  // A virtual call made while the base constructor runs cannot reach the override in this class,
  // so the current style is applied again now that FItemAppearance exists.
  SetComponentStyle(GetComponentStyle());
}

// The timer and selector handlers capture this, so they are detached before the members go away.
// The selector is tested because Notification may already have cleared the pointer.
TZuvImagePickerDropDown::~TZuvImagePickerDropDown() {
  FKeyTimer->SetEnabled(false);
  FKeyTimer->OnTimer = nullptr;
  DestroyingWindowed();
  if (FItemSelector) FItemSelector->OnItemSelect = nullptr;
}

// Drops the pointer when the selector is destroyed before the drop-down, so that later null tests
// are reliable.
void TZuvImagePickerDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TZuvCustomDropDown::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FItemSelector) FItemSelector = nullptr;
}

// Sets FInternalCall while f runs and restores the earlier value on leaving, also when f throws.
// Meanwhile OnSelectorItemSelect takes over the new index but does not close the popup.
template <class F>
void TZuvImagePickerDropDown::Internal(F f) {
  auto internal = SetForScope(FInternalCall, true);
  f();
}

// ---- Filling ------------------------------------------------------------------------------------

void TZuvImagePickerDropDown::AddImagesFromFolder(const UnicodeString& AFolder, bool SetImageCaption) {
  // The search returns bare file names, so the folder part is kept for loading. From C:\Pics\*.png
  // it is C:\Pics\, and a hit a.png is loaded as C:\Pics\a.png.
  const UnicodeString folder = ExtractFilePath(AFolder);
  TSearchRec sr;
  // A nonzero result means nothing was found or the search failed. There is no search to close
  // then, so the guard is set up only after this test.
  if (FindFirst(AFolder, faAnyFile, sr) != 0) return;
  auto close = ScopeExit([&] { FindClose(sr); });
  do {
    // Folders (also "." and "..") are no pictures.
    if (sr.Attr & faDirectory) continue;
    TPicture picture;
    // The picture is loaded before an item is added, so a file that fails leaves no empty item
    // behind. The continue statements in this do loop jump to the FindNext condition, so the
    // search still moves on.
    try {
      picture.LoadFromFile(folder + sr.Name);
    } catch (const Exception&) {
      continue;  // not a picture this program reads: no item
    }
    TImageItem* item = FItems->Add();
    // The item copies the picture, so the local one may be destroyed at the end of the pass.
    item->SetImage(&picture);
    if (SetImageCaption) item->SetCaption(sr.Name);
  } while (FindNext(sr) == 0);
}

// Appends without clearing: with three images in the list, two calls give six items with the
// indexes 0, 1, 2, 0, 1, 2.
void TZuvImagePickerDropDown::AddImagesFromImageList() {
  if (!GetImages()) return;
  const Integer n = GetImages()->GetCount();
  for (Integer i = 0; i < n; ++i) FItems->Add()->SetImageIndex(i);
}

// ---- Selection ----------------------------------------------------------------------------------

Integer TZuvImagePickerDropDown::GetImageIndex() {
  // The upper bound matters when items were removed after the selection was made, since FItemIndex
  // is not adjusted here.
  if (FItemIndex < 0 || FItemIndex >= FItems->GetCount()) return -1;
  return FItems->GetItems(FItemIndex)->GetImageIndex();
}

// The first item with this image index wins; a later duplicate is not reached. If no item matches,
// the selection is cleared.
void TZuvImagePickerDropDown::SetImageIndex(Integer Value) {
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (FItems->GetItems(i)->GetImageIndex() == Value) {
      SetItemIndex(i);
      return;
    }
  SetItemIndex(-1);
}

// An index past the end is ignored, while -1 passes and clears the selection: with three items, 3
// does nothing. The field is set before the events, so OnChange and then OnSelect already read the
// new index.
void TZuvImagePickerDropDown::SetItemIndex(Integer Value) {
  if (Value == FItemIndex || Value >= FItems->GetCount()) return;
  FItemIndex = Value;
  if (HandleAllocated()) Invalidate();
  if (OnChange) OnChange(this);
  if (OnSelect) OnSelect(this);
}

void TZuvImagePickerDropDown::Step(Integer Delta) {
  const Integer i = ZivEduzAzod::SteppedIndex(FItemIndex, FItems->GetCount(), Delta);
  if (i >= 0) SetItemIndex(i);
}

void TZuvImagePickerDropDown::SelectFirst() {
  if (FItems->GetCount() > 0) SetItemIndex(0);
}

// The test is needed because an empty list would otherwise turn into SetItemIndex(-1) and clear
// the selection.
void TZuvImagePickerDropDown::SelectLast() {
  if (FItems->GetCount() > 0) SetItemIndex(FItems->GetCount() - 1);
}

void TZuvImagePickerDropDown::SelectNext() { Step(1); }
void TZuvImagePickerDropDown::SelectPrevious() { Step(-1); }

// ---- The selector in the popup ------------------------------------------------------------------

void TZuvImagePickerDropDown::CreateDropDownForm() {
  TZuvCustomDropDown::CreateDropDownForm();
  if (!FDropDownForm) return;
  // The selector is created once; a later call only refreshes its colour and layout. It is owned
  // by the drop-down but has the popup form as its parent.
  if (!FItemSelector) {
    FItemSelector = new TZuvCustomItemSelector(this);
    FItemSelector->SetParent(FDropDownForm);
    FItemSelector->SetSelectorType(stImage);
    FItemSelector->SetBounds(0, 0, FItemSelector->GetWidth(), 150);
  }
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->UpdateSelectorPanel();
  SetControl(FItemSelector);
}

// Rebuilds the selector's list in the same order, so position i there is position i in FItems.
// OnSelectorItemSelect depends on this when it takes over the selector's index unchanged.
void TZuvImagePickerDropDown::AssignedItemsToItemSelector() {
  if (!FItemSelector) return;
  TSelectorItems* items = FItemSelector->GetItems();
  items->Clear();
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    TImageItem* src = FItems->GetItems(i);
    TSelectorItem* s = items->Add();
    s->SetCaption(src->GetCaption());
    s->SetImage(src->GetImage());
    s->SetImageIndex(src->GetImageIndex());
    s->SetHint(src->GetHint());
  }
}

void TZuvImagePickerDropDown::SetSelectorProperties() {
  if (!FItemSelector) return;
  // The handler is off while the selector is filled, because restoring the index below raises
  // OnItemSelect, and that would close the popup.
  FItemSelector->OnItemSelect = nullptr;
  FItemSelector->SetColumns(FColumns);
  FItemSelector->SetImages(GetImages());
  FItemSelector->SetItemLayout(FLayout);
  FItemSelector->SetColor(GetDropDownColor());
  FItemSelector->SetItemAppearance(FItemAppearance.get());
  AssignedItemsToItemSelector();
  FItemSelector->UpdateSelectorPanel();
  // Must follow the copying and the layout: the selector refuses an index beyond its items, and it
  // scrolls to the cell by the rectangle the layout gave it.
  FItemSelector->SetItemIndex(FItemIndex);
  FItemSelector->OnItemSelect = [this](TObject* s) { OnSelectorItemSelect(s); };
  FItemSelector->SetShowHint(GetShowHint());
}

void TZuvImagePickerDropDown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  SetSelectorProperties();
  if (FItemSelector) {
    // The panel draws no picture or caption once OnDrawItem is set, so the wrapper is installed
    // only when there is a handler to forward to. The wrapper passes the drop-down as Sender
    // instead of the panel.
    if (OnDrawItem)
      FItemSelector->OnDrawItem = [this](TObject*, TCanvas* c, TRect r, Integer i) { OnDrawItem(this, c, r, i); };
    else
      FItemSelector->OnDrawItem = nullptr;
  }
  // Kept so that DoHideDropDown can put the selection back when the popup is cancelled.
  FOldItemIndex = FItemIndex;
}

void TZuvImagePickerDropDown::UpdateDropDownSize() {
  if (!FItemSelector) {
    TZuvCustomDropDown::UpdateDropDownSize();
    return;
  }
  // Alignment would override the width and height set below.
  FItemSelector->SetAlign(alNone);
  const TSize ps = FItemSelector->GetItemPanelSize();
  // Without a fixed drop-down width the selector takes the width of the item panel, and likewise
  // for the height: a panel of 220 by 90 with both settings at 0 gives a selector of 220 by 90.
  if (GetDropDownWidth() <= 0) FItemSelector->SetWidth(ps.cx);
  if (GetDropDownHeight() <= 0) FItemSelector->SetHeight(ps.cy);
  TZuvCustomDropDown::UpdateDropDownSize();
  // The scroll bar takes its room from the client area, so the form is widened by the same amount
  // to keep the cells fully visible.
  if (FItemSelector->GetVertScrollBar()->IsScrollBarVisible())
    FDropDownForm->SetWidth(FDropDownForm->GetWidth() + GetSystemMetrics(SM_CXVSCROLL));
}

// The selector raises its event even when the same item is chosen again. SetItemIndex then does
// nothing, but the popup still closes, as a user expects from a click.
void TZuvImagePickerDropDown::OnSelectorItemSelect(TObject*) {
  if (!FItemSelector) return;
  SetItemIndex(FItemSelector->GetItemIndex());
  if (!FInternalCall) DoHideDropDown(false);
}

// If the popup opened on item 2 and typing moved the selection to 4, cancelling returns to 2, and
// the change events are raised once more for that step.
void TZuvImagePickerDropDown::DoHideDropDown(bool Cancel) {
  TZuvCustomDropDown::DoHideDropDown(Cancel);
  if (Cancel && FItemSelector) SetItemIndex(FOldItemIndex);
}

// ---- Wheel and keys --------------------------------------------------------------------------------

TSelectorPicker TZuvImagePickerDropDown::SelectorPicker() {
  // Gathers the state and callbacks that the shared wheel and key helpers work with. In the last
  // callback -2 and 2 stand for first and last, and -1 and 1 for one step back or forward. The
  // state is copied at the call, so build a new one for each event.
  return {FItemSelector,
          FColumns,
          FItems->GetCount(),
          FDroppedDown,
          GetEditorEnabled(),
          [this](const std::function<void()>& f) { Internal(f); },
          [this] { SetSelectorProperties(); },
          [this](Integer step) {
            if (step == -2) SelectFirst();
            if (step == 2) SelectLast();
            if (step == -1 || step == 1) Step(step);
          }};
}

void TZuvImagePickerDropDown::WheelStep(bool Down) {
  if (!GetEnabled() || GetReadOnly()) return;
  SelectorWheelStep(SelectorPicker(), Down);
}

void TZuvImagePickerDropDown::HandleMouseWheelDown() {
  TZuvCustomDropDown::HandleMouseWheelDown();
  WheelStep(true);
}

void TZuvImagePickerDropDown::HandleMouseWheelUp() {
  TZuvCustomDropDown::HandleMouseWheelUp();
  WheelStep(false);
}

void TZuvImagePickerDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  bool handled = false;
  // The hot item is taken before the base class sees Enter, since its handling may close the
  // popup. The handled flag then keeps the switch below from raising OnSelect a second time for
  // the same key press.
  if (key == VK_RETURN && GetEnabled() && FDroppedDown && FItemSelector && FItemSelector->GetItemHot() >= 0) {
    FItemSelector->SetItemIndex(FItemSelector->GetItemHot());
    handled = true;
  }
  TZuvCustomDropDown::WMKeyDown(Message);
  // A negative key state means the key is down, so combinations with Alt are left to the base
  // class.
  if (!GetEnabled() || KeyState(VK_MENU) < 0) return;
  if (SelectorNavigationKey(SelectorPicker(), key)) return;
  switch (key) {
    case VK_RETURN:
      if (!handled && OnSelect) OnSelect(this);
      break;
    default:
      // Letters and digits search the captions; other keys would spoil it.
      if (KeyState(VK_CONTROL) < 0 || !FItemSelector || !IsTypeAheadKey(key) || key == VK_SPACE) break;
      // The virtual key codes of letters and digits equal their upper-case characters, so the A
      // key adds A with or without Shift. LookupItem compares its argument as given and needs it
      // in that form.
      FCurSearch += wchar_t(key);
      // Runs through Internal so that the popup stays open while the user types on.
      Internal([this] { FItemSelector->LookupItem(FCurSearch); });
      FKeyTimer->SetEnabled(true);
      break;
  }
}

// ---- Painting the chosen image -------------------------------------------------------------------

void TZuvImagePickerDropDown::WMPaint(TWMPaint& Message) {
  // The base class paints first; the image would be covered in the other order.
  TZuvCustomDropDown::WMPaint(Message);
  DrawSelectedImage();
}

void TZuvImagePickerDropDown::DrawBackGround() {
  TZuvCustomDropDown::DrawBackGround();
  DrawSelectedImage();
}

void TZuvImagePickerDropDown::DrawSelectedImage() {
  if (!HandleAllocated()) return;
  ZivEduzAzod::TWindowCanvas c(FHandle);
  const TRect R = GetEditRect();
  // A handler replaces the default drawing completely and is also called when nothing is selected.
  if (OnDrawSelectedImage) {
    OnDrawSelectedImage(this, &c, R);
    return;
  }
  if (FItemIndex < 0 || FItemIndex >= FItems->GetCount()) return;
  TImageItem* item = FItems->GetItems(FItemIndex);
  TGraphic* g = item->GetImage()->GetGraphic();
  // The item's own picture takes precedence over its image list index. Both are centred in the
  // edit: a picture 32 wide in a rectangle 100 wide starts 34 from the left edge, and a larger one
  // overhangs equally on both sides.
  if (g && !g->GetEmpty()) {
    c.Draw(R.Left + (R.Width() - g->GetWidth()) / 2, R.Top + (R.Height() - g->GetHeight()) / 2, g);
  } else if (GetImages() && item->GetImageIndex() >= 0) {
    TCustomImageList* il = GetImages();
    il->Draw(&c, R.Left + (R.Width() - il->GetWidth()) / 2, R.Top + (R.Height() - il->GetHeight()) / 2,
             item->GetImageIndex(), true);
  }
}

// ---- Styles ----------------------------------------------------------------------------------------

void TZuvImagePickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TZuvCustomDropDown::SetSelectionColorStyle(Value);
  if (FItemSelector) FItemSelector->GetItemAppearance()->SetColorStyle(Value);
}

void TZuvImagePickerDropDown::SetComponentStyle(TWYNStyle AStyle) {
  TZuvCustomDropDown::SetComponentStyle(AStyle);
  if (FItemAppearance) SetAppearanceStyle(FItemAppearance.get(), AStyle);
}

// ---- Streaming -------------------------------------------------------------------------------------

void TImageItem::DeclareProperties(TPropertyList& P) {
  TCollectionItem::DeclareProperties(P);
  P.Add(L"Caption", &TImageItem::GetCaption, &TImageItem::SetCaption);
  // The default matches the field's initial value, so an item without a list image needs no stored
  // index.
  P.Add(L"ImageIndex", &TImageItem::GetImageIndex, &TImageItem::SetImageIndex).SetDefault(-1);
  P.Add(L"Image", &TImageItem::GetImage);
  P.Add(L"Hint", &TImageItem::GetHint, &TImageItem::SetHint);
}

void TZuvImagePickerDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using I = TZuvImagePickerDropDown;
  P.Add(L"Columns", &I::GetColumns, &I::SetColumns).SetDefault(1);
  // Items comes before ItemIndex because SetItemIndex ignores an index that has no item yet.
  P.Add(L"Items", &I::GetItems);
  P.Add(L"ItemIndex", &I::GetItemIndex, &I::SetItemIndex).SetDefault(-1);
  P.Add(L"Layout", &I::GetLayout, &I::SetLayout).SetDefault(ilCaptionRight);
  P.Add(L"ItemAppearance", &I::GetItemAppearance);
}
