// The image picker: a drop-down that shows the chosen image in its edit and
// lists the images in an item selector in the popup. Items carry a picture
// of their own (loaded from a file or assigned) or an index into the image
// list; they are filled in code, from the image list or from picture files.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "dropdowns/ZuvItemSelector.h"
#include "dropdowns/ZuvPickerKeys.h"
#include "vcl/Classes.h"
#include "vcl/ExtCtrls.h"

class TZuvImagePickerDropDown;

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

class TImageItem : public TCollectionItem {
 public:
  explicit TImageItem(TCollection* Collection);
  ~TImageItem() override;
  void Assign(TPersistent* Source) override;

  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  TPicture* GetImage() const { return FImage.get(); }
  void SetImage(TPicture* Value) { FImage->Assign(Value); }
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& Value) { FHint = Value; }
  bool GetEnabled() const { return FEnabled; }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  UnicodeString FCaption;
  Integer FImageIndex = -1;
  bool FEnabled = true;
  std::unique_ptr<TPicture> FImage;
  TRect FRect;
  UnicodeString FHint;
};

class TImageItems : public TCollection {
 public:
  explicit TImageItems(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FMyOwner; }
  TImageItem* Add() { return static_cast<TImageItem*>(TCollection::Add()); }
  TImageItem* Insert(Integer Index) { return static_cast<TImageItem*>(TCollection::Insert(Index)); }
  TImageItem* GetItems(Integer Index) const { return static_cast<TImageItem*>(GetItem(Index)); }
  void SetItems(Integer Index, TImageItem* Value) { SetItem(Index, Value); }
  void Change() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;

 protected:
  void Update(TCollectionItem*) override { Change(); }

 private:
  TPersistent* FMyOwner;
};

class TZuvImagePickerDropDown : public TZuvCustomDropDown {
 public:
  explicit TZuvImagePickerDropDown(TComponent* AOwner);
  ~TZuvImagePickerDropDown() override;

  // Adds an item per picture file that matches the path pattern AFolder
  // (a folder followed by a file pattern); folders and files that are no
  // readable picture are left out.
  void AddImagesFromFolder(const UnicodeString& AFolder, bool SetImageCaption);
  // One item per image of Images, with its index; the items there stay.
  void AddImagesFromImageList();

  Integer GetImageIndex();
  void SetImageIndex(Integer Value);
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();

  Integer GetColumns() const { return FColumns; }
  void SetColumns(Integer Value) { FColumns = Value; }
  TItemLayout GetLayout() const { return FLayout; }
  void SetLayout(TItemLayout Value) { FLayout = Value; }
  TImageItems* GetItems() const { return FItems.get(); }
  void SetItems(TImageItems* Value) { FItems->Assign(Value); }
  TItemAppearance* GetItemAppearance() const { return FItemAppearance.get(); }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  TZuvCustomItemSelector* GetItemSelector() const { return FItemSelector; }

  // Configures the selector from the drop-down; copies the items into it.
  void SetSelectorProperties();
  void AssignedItemsToItemSelector();

  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedImage;
  ZuvItemSelector::TDrawItemEvent OnDrawItem;

  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TWYNStyle AStyle) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void DeclareProperties(TPropertyList& P) override;
  bool IsTextStored() override { return false; }
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void HandleMouseWheelDown() override;
  void HandleMouseWheelUp() override;
  void DrawBackGround() override;
  void WMKeyDown(TWMKey& Message) override;
  void WMPaint(TWMPaint& Message) override;

 private:
  void OnSelectorItemSelect(TObject* Sender);
  // A selection made here in the selector keeps the popup open.
  template <class F>
  void Internal(F f);
  void DrawSelectedImage();
  // Selects the item Delta steps away (the first from no selection).
  void Step(Integer Delta);
  void WheelStep(bool Down);
  TSelectorPicker SelectorPicker();

  TZuvCustomItemSelector* FItemSelector = nullptr;
  Integer FColumns = 1;
  TItemLayout FLayout = ilCaptionRight;
  std::unique_ptr<TImageItems> FItems;
  Integer FItemIndex = -1;
  std::unique_ptr<TItemAppearance> FItemAppearance;
  bool FInternalCall = false;
  TTimer* FKeyTimer = nullptr;
  UnicodeString FCurSearch;
  Integer FOldItemIndex = -1;
};
