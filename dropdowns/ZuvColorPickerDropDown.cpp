// The colour picker drop-down: the colour and its text in the edit, the four
// views of the popup, choosing, keys and the wheel.
#include "dropdowns/ZuvColorPickerDropDown.h"

#include "dropdowns/ZivEduzAzodHelpers.h"
#include "dropdowns/ZuvPickerKeys.h"
#include "vcl/ExtCtrls.h"
#include "vcl/SysUtils.h"

// ---- Colour entries -------------------------------------------------------------------------

void TColorItem::ItemChanged() {
  // An entry that sits in no collection, or in one that is not a TColorItems, gives null here, so
  // the change is simply not reported.
  if (auto* c = dynamic_cast<TColorItems*>(GetCollection())) c->Change();
}

// An equal caption returns early, so setting the same value again raises no change in the
// collection.
void TColorItem::SetCaption(const UnicodeString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  ItemChanged();
}

void TColorItem::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  ItemChanged();
}

// Caption and colour go through their setters, so each of them reports a change only when it
// really differs. A source that is not a TColorItem is left to the base class.
void TColorItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColorItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetColor(s->FColor);
  FEnabled = s->FEnabled;
  FHint = s->FHint;
}

TColorItems::TColorItems(TPersistent* AOwner) : TCollection(CollectionItemClass<TColorItem>()), FOwner(AOwner) {}

// Looks the colour up by exact RGB value and falls back to a hex string. Both results are in web
// order, red first, while a TColor keeps red in its lowest byte.
UnicodeString ColorToWebColorName(TColor Color) {
  struct TWebName {
    const wchar_t* Name;
    uint32_t Rgb;  // 0xRRGGBB
  };
  static const TWebName kNames[] = {
      {L"aliceblue", 0xF0F8FF}, {L"antiquewhite", 0xFAEBD7}, {L"aqua", 0x00FFFF}, {L"aquamarine", 0x7FFFD4},
      {L"azure", 0xF0FFFF}, {L"beige", 0xF5F5DC}, {L"bisque", 0xFFE4C4}, {L"black", 0x000000},
      {L"blanchedalmond", 0xFFEBCD}, {L"blue", 0x0000FF}, {L"blueviolet", 0x8A2BE2}, {L"brown", 0xA52A2A},
      {L"burlywood", 0xDEB887}, {L"cadetblue", 0x5F9EA0}, {L"chartreuse", 0x7FFF00}, {L"chocolate", 0xD2691E},
      {L"coral", 0xFF7F50}, {L"cornflowerblue", 0x6495ED}, {L"cornsilk", 0xFFF8DC}, {L"crimson", 0xDC143C},
      {L"darkblue", 0x00008B}, {L"darkcyan", 0x008B8B}, {L"darkgoldenrod", 0xB8860B}, {L"darkgray", 0xA9A9A9},
      {L"darkgreen", 0x006400}, {L"darkkhaki", 0xBDB76B}, {L"darkmagenta", 0x8B008B},
      {L"darkolivegreen", 0x556B2F}, {L"darkorange", 0xFF8C00}, {L"darkorchid", 0x9932CC},
      {L"darkred", 0x8B0000}, {L"darksalmon", 0xE9967A}, {L"darkseagreen", 0x8FBC8F},
      {L"darkslateblue", 0x483D8B}, {L"darkslategray", 0x2F4F4F}, {L"darkturquoise", 0x00CED1},
      {L"darkviolet", 0x9400D3}, {L"deeppink", 0xFF1493}, {L"deepskyblue", 0x00BFFF}, {L"dimgray", 0x696969},
      {L"dodgerblue", 0x1E90FF}, {L"firebrick", 0xB22222}, {L"floralwhite", 0xFFFAF0},
      {L"forestgreen", 0x228B22}, {L"fuchsia", 0xFF00FF}, {L"gainsboro", 0xDCDCDC}, {L"ghostwhite", 0xF8F8FF},
      {L"gold", 0xFFD700}, {L"goldenrod", 0xDAA520}, {L"gray", 0x808080}, {L"green", 0x008000},
      {L"greenyellow", 0xADFF2F}, {L"honeydew", 0xF0FFF0}, {L"hotpink", 0xFF69B4}, {L"indianred", 0xCD5C5C},
      {L"indigo", 0x4B0082}, {L"ivory", 0xFFFFF0}, {L"khaki", 0xF0E68C}, {L"lavender", 0xE6E6FA},
      {L"lavenderblush", 0xFFF0F5}, {L"lawngreen", 0x7CFC00}, {L"lemonchiffon", 0xFFFACD},
      {L"lightblue", 0xADD8E6}, {L"lightcoral", 0xF08080}, {L"lightcyan", 0xE0FFFF},
      {L"lightgoldenrodyellow", 0xFAFAD2}, {L"lightgreen", 0x90EE90}, {L"lightgrey", 0xD3D3D3},
      {L"lightpink", 0xFFB6C1}, {L"lightsalmon", 0xFFA07A}, {L"lightseagreen", 0x20B2AA},
      {L"lightskyblue", 0x87CEFA}, {L"lightslategray", 0x778899}, {L"lightsteelblue", 0xB0C4DE},
      {L"lightyellow", 0xFFFFE0}, {L"lime", 0x00FF00}, {L"limegreen", 0x32CD32}, {L"linen", 0xFAF0E6},
      {L"maroon", 0x800000}, {L"mediumaquamarine", 0x66CDAA}, {L"mediumblue", 0x0000CD},
      {L"mediumorchid", 0xBA55D3}, {L"mediumpurple", 0x9370DB}, {L"mediumseagreen", 0x3CB371},
      {L"mediumslateblue", 0x7B68EE}, {L"mediumspringgreen", 0x00FA9A}, {L"mediumturquoise", 0x48D1CC},
      {L"mediumvioletred", 0xC71585}, {L"midnightblue", 0x191970}, {L"mintcream", 0xF5FFFA},
      {L"mistyrose", 0xFFE4E1}, {L"moccasin", 0xFFE4B5}, {L"navajowhite", 0xFFDEAD}, {L"navy", 0x000080},
      {L"oldlace", 0xFDF5E6}, {L"olive", 0x808000}, {L"olivedrab", 0x6B8E23}, {L"orange", 0xFFA500},
      {L"orangered", 0xFF4500}, {L"orchid", 0xDA70D6}, {L"palegoldenrod", 0xEEE8AA}, {L"palegreen", 0x98FB98},
      {L"paleturquoise", 0xAFEEEE}, {L"palevioletred", 0xDB7093}, {L"papayawhip", 0xFFEFD5},
      {L"peachpuff", 0xFFDAB9}, {L"peru", 0xCD853F}, {L"pink", 0xFFC0CB}, {L"plum", 0xDDA0DD},
      {L"powderblue", 0xB0E0E6}, {L"purple", 0x800080}, {L"red", 0xFF0000}, {L"rosybrown", 0xBC8F8F},
      {L"royalblue", 0x4169E1}, {L"saddlebrown", 0x8B4513}, {L"salmon", 0xFA8072}, {L"sandybrown", 0xF4A460},
      {L"seagreen", 0x2E8B57}, {L"seashell", 0xFFF5EE}, {L"sienna", 0xA0522D}, {L"silver", 0xC0C0C0},
      {L"skyblue", 0x87CEEB}, {L"slateblue", 0x6A5ACD}, {L"slategray", 0x708090}, {L"snow", 0xFFFAFA},
      {L"springgreen", 0x00FF7F}, {L"steelblue", 0x4682B4}, {L"tan", 0xD2B48C}, {L"teal", 0x008080},
      {L"thistle", 0xD8BFD8}, {L"tomato", 0xFF6347}, {L"turquoise", 0x40E0D0}, {L"violet", 0xEE82EE},
      {L"wheat", 0xF5DEB3}, {L"white", 0xFFFFFF}, {L"whitesmoke", 0xF5F5F5}, {L"yellow", 0xFFFF00},
      {L"yellowgreen", 0x9ACD32},
  };
  // System colours have to be resolved to real RGB first, as their constants match nothing in the
  // table.
  const uint32_t c = uint32_t(ColorToRGB(Color));
  // Swaps the red and blue bytes. The TColor 0x000080 has 0x80 in its red byte, becomes 0x800000
  // and is found as maroon.
  const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  for (const TWebName& n : kNames)
    if (n.Rgb == rgb) return n.Name;
  // The TColor 0x0080FF turns into 0xFF8000, which has no name in the table, so the result is
  // "#FF8000". Six digits keep the leading zeros of dark reds.
  return L"#" + IntToHex(Integer(rgb), 6);
}

// ---- Construction -----------------------------------------------------------------------------

TZuvColorPickerDropDown::TZuvColorPickerDropDown(TComponent* AOwner) : TZuvCustomDropDown(AOwner) {
  // In the designer no popup is built here. At run time the call reaches this class's
  // CreateDropDownForm, which also creates the first view.
  if (!IsDesigning()) CreateDropDownForm();
  FColorSelectionStyle = csList;
  FColorBoxWidth = FColorBoxHeight = 14;
  FColorBoxBorderColor = clBlack;
  FColors = std::make_unique<TColorItems>(this);
  // Edits to the entries do not reach the popup by themselves. The list is refilled by
  // AssignedItemsToItemSelector, for instance from EndUpdate or when the list is prepared for
  // opening.
  FColors->OnChange = [](TObject*) {};
  FItemAppearance = std::make_unique<TItemAppearance>(this);
  FColumns = 1;
  // -1 stands for no chosen entry, both in the current index and in the one kept for a cancel.
  FItemIndex = FOldItemIndex = -1;
  FLayout = ilCaptionRight;
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  // With clNone as the colour DrawSelectedItem leaves the edit empty, unless OnDrawSelectedColor
  // paints it.
  FSelectedColor = FOldSelectedColor = clNone;
  FShowText = true;
  FKeyTimer = new TTimer(this);
  FKeyTimer->SetEnabled(false);
  FKeyTimer->SetInterval(500);
  // The search text collects the keys of one burst.
  FKeyTimer->OnTimer = [this](TObject*) {
    // Switching itself off makes the timer fire once per burst. The next typed character enables
    // it again.
    FKeyTimer->SetEnabled(false);
    FSearch.clear();
  };
  FDesignTime = false;
  SetDropDownHeight(200);
  FDropDownHeader->SetVisible(false);
  FDropDownFooter->SetVisible(false);
  SetCursor(crArrow);
}

TZuvColorPickerDropDown::~TZuvColorPickerDropDown() {
  // The timer's handler captures this control and touches FSearch, so it is stopped and detached
  // before the teardown goes on.
  FKeyTimer->SetEnabled(false);
  FKeyTimer->OnTimer = nullptr;
  DestroyingWindowed();
  // The views have this control as their owner and may still exist after this body has run. Their
  // callbacks capture this, so they are detached to keep a late selection from reaching a
  // half-destroyed object.
  if (FItemSelector) FItemSelector->OnItemSelect = nullptr;
  if (FColorSelector) FColorSelector->OnItemSelect = nullptr;
  if (FCubePanel) FCubePanel->OnSelect = nullptr;
  if (FSpectrumPanel) FSpectrumPanel->OnSelect = nullptr;
}

// Runs f with FInternalCall set. The list and palette handlers test that flag and then take over
// the selection without closing the popup, which is what browsing by key or wheel needs.
template <class F>
void TZuvColorPickerDropDown::Internal(F f) {
  auto internal = SetForScope(FInternalCall, true);
  f();
}

void TZuvColorPickerDropDown::Repaint_() {
  // Properties can be set before the window exists. Then there is nothing to repaint yet.
  if (HandleAllocated()) Invalidate();
}

// ---- The colour ------------------------------------------------------------------------------

void TZuvColorPickerDropDown::SetSelectedColor(TColor Value) {
  if (Value == FSelectedColor) return;
  // The colour is stored resolved, and the entries are resolved too before comparing, so an entry
  // holding a system colour can match a plain RGB value.
  FSelectedColor = ColorToRGB(Value);
  bool found = false;
  for (Integer i = 0; i < FColors->GetCount() && !found; ++i)
    if (ColorToRGB(FColors->GetItems(i)->GetColor()) == FSelectedColor) {
      // The first matching entry wins, since found ends the loop. SetItemIndex also raises
      // OnSelect, whereas a colour without an entry changes silently here.
      SetItemIndex(i);
      found = true;
    }
  // A colour without an entry has no caption to show.
  if (!found) FItemIndex = -1;
  Repaint_();
}

// An index at or past the end is ignored and a negative one becomes -1, which keeps the current
// colour. There is no test for an unchanged index: each accepted call raises OnSelect, and the
// choosing handlers use SetItemIndex(-1) to announce a colour that has no entry.
void TZuvColorPickerDropDown::SetItemIndex(Integer Value) {
  if (Value >= FColors->GetCount()) return;
  FItemIndex = Value < 0 ? -1 : Value;
  if (FItemIndex >= 0) FSelectedColor = FColors->GetItems(FItemIndex)->GetColor();
  Repaint_();
  if (OnSelect) OnSelect(this);
}

UnicodeString TZuvColorPickerDropDown::GetSelectedColorText() {
  // The upper bound matters because clearing or refilling FColors does not adjust FItemIndex. An
  // index that no longer fits falls through to the colour value text.
  if (FColorSelectionStyle == csList && FItemIndex >= 0 && FItemIndex < FColors->GetCount())
    return FColors->GetItems(FItemIndex)->GetCaption();
  const uint32_t c = uint32_t(ColorToRGB(FSelectedColor));
  const Integer r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  // For the TColor 0x0080FF, where r is 255, g is 128 and b is 0, cvtHex gives "0080FF" in the
  // stored byte order, cvtRGB gives "Red:255,Green:128,Blue:0" and cvtHTML gives "#FF8000".
  switch (FColorValueText) {
    case cvtHex: return UpperCase(IntToHex(Integer(FSelectedColor), 6));
    case cvtWebName: return ColorToWebColorName(FSelectedColor);
    case cvtRGB: return Format(L"Red:%d,Green:%d,Blue:%d", {r, g, b});
    case cvtHTML: return L"#" + IntToHex(r, 2) + IntToHex(g, 2) + IntToHex(b, 2);
    default: return UnicodeString();
  }
}

void TZuvColorPickerDropDown::SetShowText(bool Value) {
  if (FShowText == Value) return;
  FShowText = Value;
  Repaint_();
}

// The new width shows in the edit at once. The list receives it the next time
// SetSelectorProperties runs.
void TZuvColorPickerDropDown::SetColorBoxWidth(Integer Value) {
  if (FColorBoxWidth == Value) return;
  FColorBoxWidth = Value;
  Repaint_();
}

void TZuvColorPickerDropDown::SetColorBoxHeight(Integer Value) {
  if (FColorBoxHeight == Value) return;
  FColorBoxHeight = Value;
  Repaint_();
}

void TZuvColorPickerDropDown::SetColorBoxBorderColor(TColor Value) {
  if (FColorBoxBorderColor == Value) return;
  FColorBoxBorderColor = Value;
  Repaint_();
}

void TZuvColorPickerDropDown::AddDefaultColors() {
  // The values are TColor constants with blue in the high byte, so Maroon is 0x000080 and Navy is
  // 0x800000, the reverse of the web notation used in ColorToWebColorName.
  static const struct {
    const wchar_t* Caption;
    TColor Color;
  } kDefaults[] = {
      {L"Black", 0x000000},  {L"Maroon", 0x000080}, {L"Green", 0x008000}, {L"Olive", 0x008080},
      {L"Navy", 0x800000},   {L"Purple", 0x800080}, {L"Teal", 0x808000},  {L"Gray", 0x808080},
      {L"Silver", 0xC0C0C0}, {L"Red", 0x0000FF},    {L"Lime", 0x00FF00},  {L"Yellow", 0x00FFFF},
      {L"Blue", 0xFF0000},   {L"Fuchsia", 0xFF00FF}, {L"Aqua", 0xFFFF00}, {L"White", 0xFFFFFF},
  };
  // The defaults replace whatever entries exist. They are not appended.
  FColors->Clear();
  for (const auto& d : kDefaults) {
    TColorItem* it = FColors->Add();
    it->SetCaption(d.Caption);
    it->SetColor(d.Color);
  }
}

// Only the call that brings the count to zero refills the list. With a count of 2 the first call
// leaves 1 and does nothing more, the second refills. A surplus call at zero is ignored, so the
// count cannot go negative.
void TZuvColorPickerDropDown::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) AssignedItemsToItemSelector();
}

// Rebuilds the list from FColors, one item per entry in the same order. That order must hold,
// because the list's item index is used directly as an index into FColors.
void TZuvColorPickerDropDown::AssignedItemsToItemSelector() {
  if (!FItemSelector) return;
  TSelectorItems* items = FItemSelector->GetItems();
  items->BeginUpdate();
  items->Clear();
  for (Integer i = 0; i < FColors->GetCount(); ++i) {
    TColorItem* c = FColors->GetItems(i);
    TSelectorItem* s = items->Add();
    s->SetCaption(c->GetCaption());
    s->SetColor(c->GetColor());
    s->SetHint(c->GetHint());
  }
  items->EndUpdate();
  FItemSelector->UpdateSelectorPanel();
}

void TZuvColorPickerDropDown::SetSelectorProperties() {
  if (!FItemSelector) return;
  // The handler is detached while the list is set up. Otherwise setting the index below could come
  // back as a user's choice, raise OnSelect and close the popup.
  FItemSelector->OnItemSelect = nullptr;
  FItemSelector->SetColumns(FColumns);
  FItemSelector->SetImages(GetImages());
  FItemSelector->SetItemLayout(FLayout);
  FItemSelector->SetColor(GetDropDownColor());
  // The items have to be in place before SetItemIndex below, which refers to a position among
  // them.
  AssignedItemsToItemSelector();
  FItemSelector->SetColorBoxHeight(FColorBoxHeight);
  FItemSelector->SetColorBoxWidth(FColorBoxWidth);
  FItemSelector->SetItemAppearance(FItemAppearance.get());
  // A second layout pass, as the box size and the appearance were set after the refill had already
  // laid out the panel.
  FItemSelector->UpdateSelectorPanel();
  FItemSelector->SetItemIndex(FItemIndex);
  FItemSelector->OnItemSelect = [this](TObject* s) { OnSelectorItemSelect(s); };
  FItemSelector->SetShowHint(GetShowHint());
}

void TZuvColorPickerDropDown::Loaded() {
  TZuvCustomDropDown::Loaded();
  if (FDesignTime) AddDefaultColors();
  AssignedItemsToItemSelector();
  SetSelectorProperties();
}

void TZuvColorPickerDropDown::CreateWnd() {
  TZuvCustomDropDown::CreateWnd();
  // Defaults are added only to an empty collection, so loaded entries survive. Clearing the flag
  // keeps a window that is created again from bringing back defaults the user has removed.
  if (FDesignTime && FColors->GetCount() == 0) {
    FDesignTime = false;
    AddDefaultColors();
    AssignedItemsToItemSelector();
  }
}

// ---- Views ------------------------------------------------------------------------------------

template <class T>
T* TZuvColorPickerDropDown::PlaceView(T*& View) {
  // Without a popup there is no parent for a view. The null result tells the callers to skip their
  // own setup.
  if (!FDropDownForm) return nullptr;
  if (!View) {
    // View is a reference to the member pointer, so the new view is stored in the field and reused
    // by later calls. This control owns it, while the popup is its parent.
    View = new T(this);
    View->SetParent(FDropDownForm);
  }
  // Every view sits at the popup's top-left in its colour and becomes its control.
  View->SetBounds(0, 0, View->GetWidth(), View->GetHeight());
  View->SetColor(GetDropDownColor());
  SetControl(View);
  return View;
}

void TZuvColorPickerDropDown::CreateItemListPanel() {
  if (!PlaceView(FItemSelector)) return;
  FItemSelector->SetSelectorType(stColor);
  // A starting height only. SizeForView replaces it with the height of the item panel when
  // GetDropDownHeight is below 1.
  FItemSelector->SetHeight(150);
  FItemSelector->UpdateSelectorPanel();
}

void TZuvColorPickerDropDown::CreateColorSelectorPanel() {
  // This has to be read before PlaceView, which fills the pointer. Read afterwards, it would never
  // be true and the palette would stay without its default colours.
  const bool fresh = !FColorSelector;
  if (!PlaceView(FColorSelector)) return;
  if (fresh) FColorSelector->CreateDefaultColors();
  FColorSelector->UpdateRectAndSize();
}

void TZuvColorPickerDropDown::CreateColorCubePanel() { PlaceView(FCubePanel); }

void TZuvColorPickerDropDown::CreateSpectrumPanel() { PlaceView(FSpectrumPanel); }

void TZuvColorPickerDropDown::CreateDropDownForm() {
  // The base class goes first because PlaceView needs the form. Only the view of the current style
  // is built here, and PrepareView makes another one when its style is first used.
  TZuvCustomDropDown::CreateDropDownForm();
  switch (FColorSelectionStyle) {
    case csList: CreateItemListPanel(); break;
    case csDiscrete: CreateColorSelectorPanel(); break;
    case csColorCube: CreateColorCubePanel(); break;
    case csSpectrum: CreateSpectrumPanel(); break;
  }
}

void TZuvColorPickerDropDown::SetCenterControl() {
  TZuvCustomDropDown::SetCenterControl();
  // Only the list can make use of a resized popup. The other views give the popup their own size
  // in SizeForView.
  if (FDropDownForm && FColorSelectionStyle != csList) FDropDownForm->SetSizeable(false);
}

void TZuvColorPickerDropDown::OnDestroyDropDownForm() {
  TZuvCustomDropDown::OnDestroyDropDownForm();
  // The views are children of the form and go with it. Setting the pointers to null makes
  // PlaceView create new ones for the next form, instead of touching dead views. When the control
  // itself is being destroyed, the pointers are left alone.
  if (IsDestroying()) return;
  FItemSelector = nullptr;
  FCubePanel = nullptr;
  FSpectrumPanel = nullptr;
  FColorSelector = nullptr;
}

// Makes the view of the current style exist, hides the others and hands it the current colour and
// callbacks. Switching is false when the popup is about to open and true when the style changes
// while a form exists. In the second case the view is also released from its alignment so it can
// take its own size.
void TZuvColorPickerDropDown::PrepareView(bool Switching) {
  auto hideOthers = [this](TControl* keep) {
    // Views that were never needed are still null in this list, hence the test of c.
    for (TControl* c : std::initializer_list<TControl*>{FItemSelector, FCubePanel, FSpectrumPanel, FColorSelector})
      if (c && c != keep) c->SetVisible(false);
  };
  switch (FColorSelectionStyle) {
    case csList:
      CreateItemListPanel();
      if (!FItemSelector) return;
      hideOthers(FItemSelector);
      if (Switching) {
        // An aligned control takes its size from its parent. The alignment is lifted until
        // SizeForView has measured the panel, then the list fills the popup again.
        FItemSelector->SetAlign(alNone);
        FItemSelector->SetVisible(true);
      }
      SetSelectorProperties();
      // The event is tested again inside the lambda, because the handler may be removed while the
      // list still holds this callback.
      if (OnDrawColor)
        FItemSelector->OnDrawItem = [this](TObject*, TCanvas* c, TRect r, Integer i) {
          if (OnDrawColor) OnDrawColor(this, c, r, i);
        };
      else
        FItemSelector->OnDrawItem = nullptr;
      // Kept so that DoHideDropDown can return to this entry on a cancel.
      FOldItemIndex = FItemIndex;
      if (Switching) {
        SizeForView();
        FItemSelector->SetAlign(alClient);
      }
      break;
    case csDiscrete:
      CreateColorSelectorPanel();
      if (!FColorSelector) return;
      hideOthers(FColorSelector);
      if (Switching) FColorSelector->SetAlign(alNone);
      // Detached while the current colour is marked in the palette, so that this preset does not
      // count as a choice and close the popup.
      FColorSelector->OnItemSelect = nullptr;
      FColorSelector->SetSelectedColor(FSelectedColor);
      FColorSelector->UpdateRectAndSize();
      FColorSelector->OnItemSelect = [this](TObject* s) { ColorSelectorOnItemSelect(s); };
      FColorSelector->SetItemColorStyle(GetSelectionColorStyle());
      if (!FColorSelector->GetVisible()) FColorSelector->SetVisible(true);
      break;
    case csColorCube:
      CreateColorCubePanel();
      if (!FCubePanel) return;
      hideOthers(FCubePanel);
      if (Switching) FCubePanel->SetAlign(alNone);
      FCubePanel->SetSelectedColor(FSelectedColor);
      FCubePanel->Initialize();
      FCubePanel->SetItemsPosition();
      FCubePanel->OnSelect = [this](TObject* s) { CubePanelOnSelect(s); };
      if (!FCubePanel->GetVisible()) FCubePanel->SetVisible(true);
      break;
    case csSpectrum:
      CreateSpectrumPanel();
      if (!FSpectrumPanel) return;
      hideOthers(FSpectrumPanel);
      if (Switching) FSpectrumPanel->SetAlign(alNone);
      FSpectrumPanel->SetSelectedColor(FSelectedColor);
      FSpectrumPanel->SetItemsPosition();
      FSpectrumPanel->OnSelect = [this](TObject* s) { SpectrumPanelOnSelect(s); };
      if (!FSpectrumPanel->GetVisible()) FSpectrumPanel->SetVisible(true);
      break;
  }
}

void TZuvColorPickerDropDown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  PrepareView(false);
  // The colour to return to if the popup is cancelled. It is taken before the user can browse.
  FOldSelectedColor = FSelectedColor;
}

void TZuvColorPickerDropDown::SizeForView() {
  if (!FDropDownForm) return;
  if (FColorSelectionStyle == csList) {
    if (!FItemSelector) {
      TZuvCustomDropDown::UpdateDropDownSize();
      return;
    }
    // The panel must be free of alignment here, or the width and height set below would be
    // overridden by the form.
    FItemSelector->SetAlign(alNone);
    const TSize ps = FItemSelector->GetItemPanelSize();
    // A drop-down width or height below 1 means that the size follows the content. A positive one
    // is left to the base class.
    if (GetDropDownWidth() < 1) FItemSelector->SetWidth(ps.cx);
    if (GetDropDownHeight() < 1) FItemSelector->SetHeight(ps.cy);
    TZuvCustomDropDown::UpdateDropDownSize();
    // Whether the scroll bar shows is known only after the base class has sized the form. The form
    // then grows by the bar's width, so the bar does not cover the entries.
    if (FItemSelector->GetVertScrollBar()->IsScrollBarVisible())
      FDropDownForm->SetWidth(FDropDownForm->GetWidth() + GetSystemMetrics(SM_CXVSCROLL));
    return;
  }
  // The palette, cube and spectrum size the popup to themselves.
  const bool control = FControl && FControl->GetVisible();
  const Integer bw = GetDropDownBorderWidth();
  // With a border of 1, a view of 150 by 180, no header and a footer of 20, the width is 150 + 2 =
  // 152 and the height 2 + 20 + 180 = 202. Without a visible view the popup is as wide as the
  // edit.
  const Integer w = control ? FControl->GetWidth() + 2 * bw : GetWidth();
  Integer h = 2 * bw;
  if (FDropDownHeader->GetVisible()) h += FDropDownHeader->GetHeight();
  if (FDropDownFooter->GetVisible()) h += FDropDownFooter->GetHeight();
  if (control) h += FControl->GetHeight();
  FDropDownForm->SetWidth(w);
  FDropDownForm->SetHeight(h);
}

// SizeForView calls the base version by its qualified name, so this override does not recurse.
void TZuvColorPickerDropDown::UpdateDropDownSize() { SizeForView(); }

void TZuvColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle Value) {
  if (Value == FColorSelectionStyle) return;
  FColorSelectionStyle = Value;
  ResetDropSize();
  // Without a form there is nothing to rearrange. BeforeDropDown prepares the view of the new
  // style at the next opening.
  if (IsDesigning() || !FDropDownForm) return;
  PrepareView(true);
  FOldSelectedColor = FSelectedColor;
  // The list has already been sized inside PrepareView. The other views are measured here
  // unaligned and then stretched over the popup.
  if (Value != csList && FControl) {
    FControl->SetAlign(alNone);
    SizeForView();
    FControl->SetAlign(alClient);
  }
  FDropDownForm->Invalidate();
}

// ---- Choosing ----------------------------------------------------------------------------------

void TZuvColorPickerDropDown::OnSelectorItemSelect(TObject*) {
  if (!FItemSelector) return;
  SetItemIndex(FItemSelector->GetItemIndex());
  // A click closes the popup as an accepted choice. Browsing by key runs inside Internal and
  // leaves it open.
  if (!FInternalCall) DoHideDropDown(false);
}

void TZuvColorPickerDropDown::ColorSelectorOnItemSelect(TObject*) {
  if (!FColorSelector) return;
  SetSelectedColor(FColorSelector->GetSelectedColor());
  // This must follow SetSelectedColor, which may have picked an entry of the same colour. Index -1
  // drops that entry, keeps the colour and raises OnSelect.
  SetItemIndex(-1);
  if (!FInternalCall) DoHideDropDown(false);
}

void TZuvColorPickerDropDown::CubePanelOnSelect(TObject*) {
  if (!FCubePanel) return;
  SetSelectedColor(FCubePanel->GetSelectedColor());
  SetItemIndex(-1);
  // There is no test of FInternalCall as in the palette handler, since keys and wheel do not
  // browse the cube or the spectrum in this class.
  DoHideDropDown(false);
}

void TZuvColorPickerDropDown::SpectrumPanelOnSelect(TObject*) {
  if (!FSpectrumPanel) return;
  SetSelectedColor(FSpectrumPanel->GetSelectedColor());
  SetItemIndex(-1);
  DoHideDropDown(false);
}

void TZuvColorPickerDropDown::DoHideDropDown(bool Cancel) {
  // Read before the base class hides the popup, because afterwards it could not be told whether
  // there was anything to cancel.
  const bool open = FDropDownForm && FDropDownForm->GetVisible();
  TZuvCustomDropDown::DoHideDropDown(Cancel);
  if (!Cancel || !open) return;
  if (FColorSelectionStyle == csList && FItemSelector) {
    // Raises OnSelect, so listeners that followed the browsing learn of the return. If the old
    // index is -1, this call leaves the browsed colour in place, which is why colour and index are
    // also written directly below.
    SetItemIndex(FOldItemIndex);
  } else if (FColorSelectionStyle == csDiscrete && FColorSelector) {
    // Internal keeps the palette's handler from calling DoHideDropDown again from within the
    // hiding.
    Internal([this] { FColorSelector->SetSelectedColor(FOldSelectedColor); });
  } else {
    // The cube and the spectrum change the colour only with a choice that closes the popup, so a
    // cancel has nothing to undo.
    return;
  }
  // Keys browse the list and the palette: a cancel goes back to the colour
  // and the entry of the opening.
  FSelectedColor = FOldSelectedColor;
  FItemIndex = FOldItemIndex;
  Repaint_();
}

// ---- Selection by code and keys --------------------------------------------------------------

void TZuvColorPickerDropDown::SelectFirst() {
  // The index is compared first because SetItemIndex would raise OnSelect even for the entry
  // already chosen.
  if (FColors->GetCount() > 0 && FItemIndex != 0) SetItemIndex(0);
}

void TZuvColorPickerDropDown::SelectLast() {
  const Integer last = FColors->GetCount() - 1;
  if (last >= 0 && FItemIndex != last) SetItemIndex(last);
}

void TZuvColorPickerDropDown::SelectNext() {
  if (FColors->GetCount() == 0) return;
  // With nothing chosen the first step lands on entry 0. With 16 entries and index 15, v is 16 and
  // the selection stays, so there is no wrapping round.
  const Integer v = FItemIndex < 0 ? 0 : FItemIndex + 1;
  if (v < FColors->GetCount()) SetItemIndex(v);
}

void TZuvColorPickerDropDown::SelectPrevious() {
  if (FColors->GetCount() == 0) return;
  // Nothing chosen also leads to entry 0. From entry 0, v is -1 and is refused, so stepping back
  // never clears the selection.
  const Integer v = FItemIndex < 0 ? 0 : FItemIndex - 1;
  if (v >= 0) SetItemIndex(v);
}

void TZuvColorPickerDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  const bool list = FColorSelectionStyle == csList && FItemSelector;
  const bool palette = FColorSelectionStyle == csDiscrete && FColorSelector;
  bool handled = false;
  // Enter takes the hot entry through the view before the base class sees the key. The handled
  // flag then keeps the code further down from raising OnSelect again for the same key.
  if (key == VK_RETURN && GetEnabled() && FDroppedDown) {
    if (list && FItemSelector->GetItemHot() >= 0) {
      FItemSelector->SetItemIndex(FItemSelector->GetItemHot());
      handled = true;
    } else if (palette && FColorSelector->GetItemHot() >= 0) {
      FColorSelector->SetItemIndex(FColorSelector->GetItemHot());
      handled = true;
    }
  }
  TZuvCustomDropDown::WMKeyDown(Message);
  // A negative key state means the key is down. Combinations with Alt are left to the base class,
  // which has already run.
  if (!GetEnabled() || KeyState(VK_MENU) < 0) return;
  const bool open = FDroppedDown;
  if (list) {
    if (SelectorNavigationKey(SelectorPicker(), key)) return;
    switch (key) {
      case VK_RETURN:
        // Enter without a hot entry confirms the current selection, so OnSelect is raised although
        // the index did not change.
        if (!handled && OnSelect) OnSelect(this);
        break;
      default:
        // Only characters search: F4, Esc or Tab would spoil the burst.
        if (KeyState(VK_CONTROL) < 0 || !IsTypeAheadKey(key)) break;
        // Typing B and then L within one burst searches for "B" and then for "BL". Virtual key
        // codes of letters are the capital letters themselves.
        FSearch += wchar_t(key);
        // Internal keeps the popup open if the lookup reports its hit through OnItemSelect. In
        // that case the indices already agree, and comparing them avoids a second OnSelect.
        Internal([this] {
          if (FItemSelector->LookupItem(FSearch) && FItemSelector->GetItemIndex() != FItemIndex)
            SetItemIndex(FItemSelector->GetItemIndex());
        });
        FKeyTimer->SetEnabled(true);
        break;
    }
  } else if (palette) {
    // The palette browses under the flag, so moving through it changes the colour without closing
    // the popup.
    Internal([&] { FColorSelector->HandleKey(key, GetEditorEnabled(), open); });
    if (key == VK_RETURN && !handled && OnSelect) OnSelect(this);
  }
}

// Packs the list's state and the actions on it for the shared key and wheel helpers. The column
// count, entry count and open state are those of the moment, so a new one is made for each key or
// wheel step. Callers check FItemSelector first.
TSelectorPicker TZuvColorPickerDropDown::SelectorPicker() {
  return {FItemSelector,
          FColumns,
          FColors->GetCount(),
          FDroppedDown,
          GetEditorEnabled(),
          [this](const std::function<void()>& f) { Internal(f); },
          [this] { SetSelectorProperties(); },
          [this](Integer step) {
            // The steps run from -2 for the first entry to 2 for the last, with -1 and 1 for the
            // neighbours. Another value does nothing.
            if (step == -2) SelectFirst();
            if (step == -1) SelectPrevious();
            if (step == 1) SelectNext();
            if (step == 2) SelectLast();
          }};
}

void TZuvColorPickerDropDown::WheelStep(bool Down) {
  // A disabled or read-only control ignores the wheel, open or closed.
  if (!GetEnabled() || GetReadOnly()) return;
  // Open: the hot entry moves; closed: the selection.
  if (FColorSelectionStyle == csList && FItemSelector) {
    SelectorWheelStep(SelectorPicker(), Down);
  } else if (FColorSelectionStyle == csDiscrete && FColorSelector) {
    if (FDroppedDown)
      Down ? FColorSelector->HotNext() : FColorSelector->HotPrevious();
    else
      Internal([&] { Down ? FColorSelector->SelectNext() : FColorSelector->SelectPrevious(); });
  }
}

void TZuvColorPickerDropDown::HandleMouseWheelDown() {
  TZuvCustomDropDown::HandleMouseWheelDown();
  WheelStep(true);
}

void TZuvColorPickerDropDown::HandleMouseWheelUp() {
  TZuvCustomDropDown::HandleMouseWheelUp();
  WheelStep(false);
}

// ---- Painting the edit -------------------------------------------------------------------------

void TZuvColorPickerDropDown::WMPaint(TWMPaint& Message) {
  TZuvCustomDropDown::WMPaint(Message);
  // Drawn after the base class, which would otherwise paint over the colour box and the text.
  DrawSelectedItem();
}

void TZuvColorPickerDropDown::DrawBackGround() {
  TZuvCustomDropDown::DrawBackGround();
  DrawSelectedItem();
}

void TZuvColorPickerDropDown::DrawSelectedItem() {
  if (!HandleAllocated()) return;
  ZivEduzAzod::TWindowCanvas c(FHandle);
  // Leaves out the drop-down button and the frame. With a width of 120 and a button of 17 the
  // right edge is 120 - 17 - 2 = 101.
  TRect R(1, 1, GetWidth() - GetDropDownButtonWidth() - 2, GetHeight() - 2);
  // A handler replaces the whole drawing. It is asked before the test for clNone, so it can also
  // paint the state without a colour.
  if (OnDrawSelectedColor) {
    OnDrawSelectedColor(this, &c, R);
    return;
  }
  if (FSelectedColor == clNone) return;
  // The highlight appears only when the text cannot be edited. With an enabled editor the focus is
  // not shown this way.
  const bool focused = Focused() && !GetEditorEnabled();
  if (focused) {
    c.GetPen()->SetColor(clHighlight);
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(clHighlight);
    c.Rectangle(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
  }
  // Centres the box in the height of the control. At a height of 22 and a box of 14 the top is (22
  // - 14) / 2 + 1 = 5.
  const Integer boxLeft = R.Left + 4, boxTop = (GetHeight() - FColorBoxHeight) / 2 + R.Top;
  c.GetPen()->SetColor(FColorBoxBorderColor);
  c.GetBrush()->SetStyle(bsSolid);
  c.GetBrush()->SetColor(FSelectedColor);
  c.Rectangle(boxLeft, boxTop, boxLeft + FColorBoxWidth, boxTop + FColorBoxHeight);
  if (FShowText) {
    c.GetFont()->Assign(GetFont());
    if (focused) c.GetFont()->SetColor(clHighlightText);
    const UnicodeString text = GetSelectedColorText();
    const TRect tr(boxLeft + FColorBoxWidth + 4, R.Top, R.Right, R.Bottom);
    c.GetBrush()->SetColor(focused ? clHighlight : GetColor());
    // A closing tag marks the caption as HTML. Plain text with a lone "<" is still drawn as it is.
    if (text.find(L"</") != UnicodeString::npos) {
      ZivEduzAzod::DrawHTMLEX(&c, text, tr, GetImages(), true, FHandle);
    } else {
      RECT r = tr;
      HDC h = c.GetHandle();
      // DrawTextW fills behind the letters with the device context's background colour, so it has
      // to match the highlight or the edit's own colour.
      SetBkColor(h, ColorToRGB(focused ? clHighlight : GetColor()));
      // DT_VCENTER works only together with DT_SINGLELINE, and text too long for the rectangle
      // ends in an ellipsis.
      DrawTextW(h, text.c_str(), Integer(text.size()), &r, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    }
  }
}

// ---- Styles -------------------------------------------------------------------------------------

void TZuvColorPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TZuvCustomDropDown::SetSelectionColorStyle(Value);
  if (FItemSelector) FItemSelector->GetItemAppearance()->SetColorStyle(Value);
}

void TZuvColorPickerDropDown::SetComponentStyle(TWYNStyle AStyle) {
  TZuvCustomDropDown::SetComponentStyle(AStyle);
  // The appearance object is created partway through the constructor, so a style set before that
  // point has nothing to pass on.
  if (FItemAppearance) SetAppearanceStyle(FItemAppearance.get(), AStyle);
}

// ---- Streaming ----------------------------------------------------------------------------------

void TColorItem::DeclareProperties(TPropertyList& P) {
  TCollectionItem::DeclareProperties(P);
  P.Add(L"Caption", &TColorItem::GetCaption, &TColorItem::SetCaption);
  P.AddColor(L"Color", &TColorItem::GetColor, &TColorItem::SetColor).SetDefault(clNone);
  P.Add(L"Hint", &TColorItem::GetHint, &TColorItem::SetHint);
}

void TZuvColorPickerDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using C = TZuvColorPickerDropDown;
  P.Add(L"Colors", &C::GetColors);
  // SetItemIndex ignores an index beyond the current count, so the entries must be there before
  // the index is set. Colors is declared first.
  P.Add(L"ItemIndex", &C::GetItemIndex, &C::SetItemIndex).SetDefault(-1);
  P.Add(L"ColorSelectionStyle", &C::GetColorSelectionStyle, &C::SetColorSelectionStyle).SetDefault(csList);
  P.Add(L"ColorValueText", &C::GetColorValueText, &C::SetColorValueText).SetDefault(cvtNone);
  P.Add(L"ShowText", &C::GetShowText, &C::SetShowText).SetDefault(1);
  // The defaults here and below repeat the values set in the constructor. VCL streaming leaves out
  // a property that equals its default, so the two must be changed together or a saved value would
  // come back different.
  P.Add(L"ColorBoxWidth", &C::GetColorBoxWidth, &C::SetColorBoxWidth).SetDefault(14);
  P.Add(L"ColorBoxHeight", &C::GetColorBoxHeight, &C::SetColorBoxHeight).SetDefault(14);
  P.AddColor(L"ColorBoxBorderColor", &C::GetColorBoxBorderColor, &C::SetColorBoxBorderColor).SetDefault(clBlack);
  P.Add(L"Columns", &C::GetColumns, &C::SetColumns).SetDefault(1);
  P.Add(L"Layout", &C::GetLayout, &C::SetLayout).SetDefault(ilCaptionRight);
  P.Add(L"ItemAppearance", &C::GetItemAppearance);
}
