// The item selector: a scrolling grid of equally sized cells, each a picture
// (own or from an image list) or a colour box with a mini-HTML caption. The
// detail, colour and image pickers show one in their popup and drive it from
// their keys. TZuvCustomItemSelector is the host (items, look, scrolling);
// TCustomItemSelector the panel inside it (layout, painting, mouse).
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

class TZuvCustomItemSelector;
class TCustomItemSelector;

enum TSelectorType { stImage, stColor };
VCL_ENUM_INFO(TSelectorType, L"stImage", L"stColor")
enum TItemLayout { ilCaptionLeft, ilCaptionRight, ilCaptionTop, ilCaptionBottom };
VCL_ENUM_INFO(TItemLayout, L"ilCaptionLeft", L"ilCaptionRight", L"ilCaptionTop", L"ilCaptionBottom")

// The platform's list controls use these names for other signatures.
namespace ZuvItemSelector {
using TDrawItemEvent = std::function<void(TObject* Sender, TCanvas* Canvas, TRect R, Integer Index)>;
using TItemSizeEvent = std::function<void(TObject* Sender, TSize& ASize)>;
}  // namespace ZuvItemSelector

class TSelectorItem : public TCollectionItem {
 public:
  explicit TSelectorItem(TCollection* Collection);
  ~TSelectorItem() override;
  void Assign(TPersistent* Source) override;

  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  TPicture* GetImage() const { return FImage.get(); }
  void SetImage(TPicture* Value) { FImage->Assign(Value); }
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& Value) { FHint = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // The cell in panel coordinates, from the last layout.
  TRect GetItemRect() const { return FItemRect; }
  void SetItemRect(const TRect& Value) { FItemRect = Value; }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  void ItemChanged();
  UnicodeString FCaption;
  TColor FColor = clNone;
  Integer FImageIndex = -1;
  std::unique_ptr<TPicture> FImage;
  UnicodeString FHint;
  bool FEnabled = true;
  TRect FItemRect;
};

class TSelectorItems : public TCollection {
 public:
  explicit TSelectorItems(TZuvCustomItemSelector* AOwner);
  TPersistent* GetOwner() const override;
  TSelectorItem* Add() { return static_cast<TSelectorItem*>(TCollection::Add()); }
  TSelectorItem* Insert(Integer Index) { return static_cast<TSelectorItem*>(TCollection::Insert(Index)); }
  TSelectorItem* GetItems(Integer Index) const { return static_cast<TSelectorItem*>(GetItem(Index)); }
  void Change() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;

 private:
  TZuvCustomItemSelector* FOwner;
};

// Colours of the hot and selected cells. ColorStyle loads a preset when it
// changes; the drop-downs' component styles write the rest.
class TItemAppearance : public TPersistent {
 public:
  explicit TItemAppearance(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FOwner; }
  void Assign(TPersistent* Source) override;

  TSelectionColorStyle GetColorStyle() const { return FColorStyle; }
  void SetColorStyle(TSelectionColorStyle Value);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

#define ITEM_COLOR(Name)                       \
  TColor Get##Name() const { return F##Name; } \
  void Set##Name(TColor Value) { F##Name = Value; }
  ITEM_COLOR(BorderColor)
  ITEM_COLOR(BorderColorTop)
  ITEM_COLOR(BorderColorBottom)
  ITEM_COLOR(BorderColorHot)
  ITEM_COLOR(BorderColorSelected)
  ITEM_COLOR(ColorHot)
  ITEM_COLOR(ColorHotTo)
  ITEM_COLOR(ColorHotText)
  ITEM_COLOR(ColorMirrorHot)
  ITEM_COLOR(ColorMirrorHotTo)
  ITEM_COLOR(ColorSelected)
  ITEM_COLOR(ColorSelectedTo)
  ITEM_COLOR(ColorMirrorSelected)
  ITEM_COLOR(ColorMirrorSelectedTo)
  ITEM_COLOR(ColorSelectedText)
  ITEM_COLOR(EdgeColor)
#undef ITEM_COLOR

  // Never fired by the appearance itself.
  TNotifyEvent OnChange;

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  TPersistent* FOwner;
  TSelectionColorStyle FColorStyle = scCustom;
  std::unique_ptr<TFont> FFont;
  TColor FBorderColor = clNone, FBorderColorTop = clNone, FBorderColorBottom = clNone;
  TColor FBorderColorHot = clNone, FBorderColorSelected = clNone;
  TColor FColorHot = clNone, FColorHotTo = clNone, FColorHotText = clBlack;
  TColor FColorMirrorHot = clNone, FColorMirrorHotTo = clNone;
  TColor FColorSelected = clNone, FColorSelectedTo = clNone;
  TColor FColorMirrorSelected = clNone, FColorMirrorSelectedTo = clNone;
  TColor FColorSelectedText = clBlack, FEdgeColor = clNone;
};

// The panel: lays the items out, sizes itself to them, paints them and
// follows the mouse. It lives only inside a host.
class TCustomItemSelector : public TCustomControl {
 public:
  // Raises "Invalid parent" unless AOwner is a TZuvCustomItemSelector.
  explicit TCustomItemSelector(TComponent* AOwner);

  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  Integer GetItemHot() const { return FItemHot; }
  void SetItemHot(Integer Index);
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void HotNext();
  void HotPrevious();
  bool LookupItem(const UnicodeString& s);
  Integer ItemAtPos(Integer X, Integer Y);
  TRect GetItemRect(Integer Index);
  void DrawItems(TCanvas* ACanvas);

  virtual void DrawItem(Integer Index, TCanvas* ACanvas);
  virtual void GetInnerRect(TRect& R);
  virtual void GetItemSize(TSize& ASize);
  virtual void InvalidateItem(Integer Index);
  virtual void UpdateRectAndSize();

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseLeave(TMessage& Message) override;

  Integer OffSetX = 2, OffSetY = 2;
  Integer ItemOffSetX = 4, ItemOffSetY = 4;
  Integer CaptionGap = 4;
  TNotifyEvent OnItemSelect;

 protected:
  // The content (picture, image or colour box) size of one item.
  TSize ContentSize(TSelectorItem* Item);
  // The first item when nothing is chosen, else the neighbour in Dir when
  // there is one, else Current (no wrap).
  Integer StepFrom(Integer Current, Integer Dir) const;
  TSelectorItems* Items() const;
  Integer Count() const;
  TZuvCustomItemSelector* FHost = nullptr;
  Integer FItemIndex = -1;
  Integer FItemHot = -1;
};

class TZuvCustomItemSelector : public TScrollingWinControl {
 public:
  explicit TZuvCustomItemSelector(TComponent* AOwner);
  ~TZuvCustomItemSelector() override;

  TCustomItemSelector* GetPanel() const { return FPanel; }
  TSelectorItems* GetItems() const { return FItems.get(); }
  void SetItems(TSelectorItems* Value) { FItems->Assign(Value); }
  Integer GetColumns() const { return FColumns; }
  void SetColumns(Integer Value);
  Integer GetItemIndex() const { return FPanel ? FPanel->GetItemIndex() : -1; }
  void SetItemIndex(Integer Value);
  Integer GetItemHot() const { return FPanel ? FPanel->GetItemHot() : -1; }
  TSelectorType GetSelectorType() const { return FSelectorType; }
  void SetSelectorType(TSelectorType Value);
  TItemLayout GetItemLayout() const { return FItemLayout; }
  void SetItemLayout(TItemLayout Value) { FItemLayout = Value; }
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TItemAppearance* GetItemAppearance() const { return FItemAppearance.get(); }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  Integer GetColorBoxHeight() const { return FColorBoxHeight; }
  void SetColorBoxHeight(Integer Value);
  Integer GetColorBoxWidth() const { return FColorBoxWidth; }
  void SetColorBoxWidth(Integer Value);

  void UpdateSelectorPanel();
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void HotNext();
  void HotPrevious();
  bool LookupItem(const UnicodeString& s);
  void ScrollItemInView(Integer Index);
  Integer GetVisibleItemCount();
  TSize GetItemPanelSize();

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMVScroll(TWMScroll& Message) override;

  TNotifyEvent OnItemSelect;
  ZuvItemSelector::TDrawItemEvent OnDrawItem;
  ZuvItemSelector::TItemSizeEvent OnItemSize;

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  friend class TCustomItemSelector;
  // Runs a move of the panel and scrolls the new selected (or hot) item in.
  void MoveSelection(void (TCustomItemSelector::*Move)(), bool Hot);
  std::unique_ptr<TSelectorItems> FItems;
  std::unique_ptr<TItemAppearance> FItemAppearance;
  TCustomItemSelector* FPanel = nullptr;
  Integer FColumns = 1;
  TSelectorType FSelectorType = stImage;
  TItemLayout FItemLayout = ilCaptionRight;
  TCustomImageList* FImages = nullptr;
  Integer FColorBoxHeight = 14, FColorBoxWidth = 14;
};
