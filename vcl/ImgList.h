// Image lists over the common controls' image list.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class TCustomImageList : public TComponent {
 public:
  explicit TCustomImageList(TComponent* AOwner);
  // An unowned list of the given image size.
  TCustomImageList(Integer AWidth, Integer AHeight);
  ~TCustomImageList() override;

  HIMAGELIST GetHandle();
  // Adopts a list (owned afterwards); its image size becomes ours.
  void SetHandle(HIMAGELIST Value);
  bool HandleAllocated() const { return FHandle != nullptr; }
  Integer GetWidth() const { return FWidth; }
  // Changing the image size empties the list, as the system list must be recreated.
  void SetWidth(Integer Value) { SetSize(Value, FHeight); }
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value) { SetSize(FWidth, Value); }
  void SetSize(Integer AWidth, Integer AHeight);
  Integer GetCount();

  // Each returns the new image's index. Bitmaps wider than Width add several images.
  Integer Add(TBitmap* Image, TBitmap* Mask);
  Integer AddMasked(TBitmap* Image, TColor MaskColor);
  Integer AddIcon(TIcon* Image);
  void Delete(Integer Index);
  void Clear();
  // Disabled images are drawn embossed in the 3D shadow and highlight colours.
  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true);
  // Sets Image to Width x Height and draws image Index onto it; false for a bad index.
  bool GetBitmap(Integer Index, TBitmap* Image);

  TNotifyEvent OnChange;

 protected:
  virtual void Change();

 private:
  void CreateList();
  void CheckIndex(Integer Index);
  HIMAGELIST FHandle = nullptr;
  Integer FWidth = 16, FHeight = 16;
  Integer FAllocBy = 4;
};

class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
};
