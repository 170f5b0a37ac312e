// The detail drop-down: an edit for one entry of a list of detail items
// (caption, mini-HTML notes, picture or image-list image, tag, object). The
// popup is the item selector in one column, whose cells show picture,
// caption and notes. Typing completes a caption from the list; keys move the
// selection with the popup open or closed; letters look captions up.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "dropdowns/ZuvItemSelector.h"
#include "vcl/Classes.h"

// A forward declaration is enough here because the header only stores and returns a TTimer
// pointer; code that calls into the timer needs the full class.
class TTimer;

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

// The inline setters for enabled, notes, object and tag only store the value. They tell the
// collection nothing, so changing one of them does not by itself raise TDetailItems::OnChange.
class TDetailItem : public TCollectionItem {
 public:
  explicit TDetailItem(TCollection* Collection);
  ~TDetailItem() override;
  void Assign(TPersistent* Source) override;

  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  TPicture* GetImage() const { return FImage.get(); }
  // Copies the picture's content into the item's own TPicture. The caller keeps Value, and a
  // pointer taken earlier from GetImage still refers to the same object after this call.
  void SetImage(TPicture* Value) { FImage->Assign(Value); }
  UnicodeString GetNotes() const { return FNotes; }
  void SetNotes(const UnicodeString& Value) { FNotes = Value; }
  TObject* GetItemObject() const { return FItemObject; }
  void SetItemObject(TObject* Value) { FItemObject = Value; }
  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  void ItemChanged();
  UnicodeString FCaption;
  // -1 stands for no image from the image list.
  Integer FImageIndex = -1;
  bool FEnabled = true;
  std::unique_ptr<TPicture> FImage;
  UnicodeString FNotes;
  TObject* FItemObject = nullptr;
  Integer FTag = 0;
};

// The static casts in this class hold only while the collection creates nothing but TDetailItem
// objects, so the item class handed to TCollection and these casts must change together.
class TDetailItems : public TCollection {
 public:
  explicit TDetailItems(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FMyOwner; }
  TDetailItem* Add() { return static_cast<TDetailItem*>(TCollection::Add()); }
  TDetailItem* Insert(Integer Index) { return static_cast<TDetailItem*>(TCollection::Insert(Index)); }
  TDetailItem* GetItems(Integer Index) const { return static_cast<TDetailItem*>(GetItem(Index)); }
  // TCollection::SetItem assigns Value's content to the item at Index; it does not put the Value
  // object itself into the list.
  void SetItems(Integer Index, TDetailItem* Value) { SetItem(Index, Value); }
  // The first item whose caption is exactly AValue (case-sensitive), or -1.
  Integer IndexOf(const UnicodeString& AValue) const;
  void Change() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;

 private:
  TPersistent* FMyOwner;
};

// Items, appearance and both fonts are owned through unique_ptr, and their setters copy into the
// existing objects, so callers keep what they pass in. The setters for item height, layout and
// image alignment only store the value; nothing is laid out or repainted until code that reads it
// runs again.
class TZuvDetailDropDown : public TZuvCustomDropDown {
 public:
  explicit TZuvDetailDropDown(TComponent* AOwner);
  ~TZuvDetailDropDown() override;

  TDetailItems* GetItems() const { return FItems.get(); }
  void SetItems(TDetailItems* Value) { FItems->Assign(Value); }
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  Integer GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value) { FItemHeight = Value; }
  TItemLayout GetLayout() const { return FLayout; }
  void SetLayout(TItemLayout Value) { FLayout = Value; }
  TItemAppearance* GetItemAppearance() const { return FItemAppearance.get(); }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  TFont* GetCaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* Value) { FCaptionFont->Assign(Value); }
  TFont* GetNotesFont() const { return FNotesFont.get(); }
  void SetNotesFont(TFont* Value) { FNotesFont->Assign(Value); }
  TVerticalAlignment GetImageVAlign() const { return FImageVAlign; }
  void SetImageVAlign(TVerticalAlignment Value) { FImageVAlign = Value; }
  TZuvCustomItemSelector* GetItemSelector() const { return FItemSelector; }
  TTimer* GetKeyTimer() const { return FKeyTimer; }

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();

  TNotifyEvent OnSelect;
  // The alias TOnDrawSelectedItem is also declared in ZuvImagePickerDropDown.h. C++ accepts the
  // repetition only while both declarations name the same type, so change them together.
  TOnDrawSelectedItem OnDrawSelectedImage;

  void SetComponentStyle(TWYNStyle AStyle) override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;

 protected:
  void DeclareProperties(TPropertyList& P) override;
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void DoShowDropDown() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void OnDropDownSizing() override;
  void HandleMouseWheelDown() override;
  void HandleMouseWheelUp() override;
  void WMKeyDown(TWMKey& Message) override;

  void SetSelectorProperties();
  void AssignedItemsToItemSelector();
  // Has the signature of the selector's OnDrawItem. When that event is raised the cell background
  // and highlight are already painted, and the panel draws neither picture nor caption afterwards.
  void DrawItem(TObject* Sender, TCanvas* Canvas, TRect R, Integer Index);
  // Has the signature of the selector's OnItemSize. ASize arrives holding the size measured from
  // captions and pictures, and what the handler leaves in it becomes the size of each cell.
  void ItemSize(TObject* Sender, TSize& ASize);
  void OnSelectorItemSelect(TObject* Sender);

 private:
  // Selects v in the open list, keeping the popup open.
  void SelectInList(Integer v, bool Scroll = true);
  // The whole text selected.
  void SelectWhole();
  // One step down or up: in the open list, else of the selection.
  void WheelStep(bool Down);

  // Null until a selector has been created, so callers of GetItemSelector must be ready for a null
  // result.
  TZuvCustomItemSelector* FItemSelector = nullptr;
  TItemLayout FLayout = ilCaptionRight;
  std::unique_ptr<TDetailItems> FItems;
  // -1 means that no item is selected.
  Integer FItemIndex = -1;
  std::unique_ptr<TItemAppearance> FItemAppearance;
  bool FInternalCall = false;
  TTimer* FKeyTimer = nullptr;
  UnicodeString FCurSearch;
  Integer FOldItemIndex = -1;
  Integer FItemHeight = 22;
  std::unique_ptr<TFont> FCaptionFont, FNotesFont;
  bool FWorkMode = true;
  TVerticalAlignment FImageVAlign = taVerticalCenter;
};
