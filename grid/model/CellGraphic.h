// The per-cell graphic: bitmaps, icons, image-list images, check boxes,
// radio buttons, progress bars, pictures, node signs, buttons, shapes and
// the other kinds of TCellType, kept in the cell's properties.
// Bodies: grid/model/CellGraphic.cpp.
#pragma once

#include "grid/model/GridTypes.h"
#include "vcl/Variants.h"

class TBitmap;
class TIcon;
class TGraphic;

// The interface of the object of an interfaced cell (ctInterface).
// {AA2CBCD5-5E02-4790-B6EC-EAA197D1C3B4}
struct ICellGraphicInterface : public IUnknown {
  virtual void STDMETHODCALLTYPE Draw(TCanvas* Canvas, const TRect& R, Integer Col, Integer Row, bool Selected,
                                      TZorOdudazEviv* Grid) = 0;
  virtual Integer STDMETHODCALLTYPE GetWidth() = 0;
  virtual Integer STDMETHODCALLTYPE GetHeight() = 0;
  // True: drawn over the whole cell before the text.
  virtual bool STDMETHODCALLTYPE IsFullCell() = 0;
};
extern const GUID IID_ICellGraphicInterface;
__CRT_UUID_DECL(ICellGraphicInterface, 0xAA2CBCD5, 0x5E02, 0x4790, 0xB6, 0xEC, 0xEA, 0xA1, 0x97, 0xD1, 0xC3, 0xB4)

class TBaseCellGraphic : public TPersistent {
 public:
  TBaseCellGraphic();
  ~TBaseCellGraphic() override;
  // Copies type, alignments, index, transparency, value, angle, Boolean,
  // error range, text and the created flag.
  void Assign(TPersistent* Source) override;

  void SetInterfacedCell(TObject* AObject);
  void SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  void SetButton(Integer bw, Integer bh, const UnicodeString& caption, TCellHAlign hal, TCellVAlign val);
  void SetBitButton(Integer bw, Integer bh, const UnicodeString& caption, TBitmap* Glyph, TCellHAlign hal,
                    TCellVAlign val);
  void SetPicture(TObject* APicture, bool Transparent, TStretchMode StretchMode, Integer padding, TCellHAlign hal,
                  TCellVAlign val);
  void SetFilePicture(TObject* APicture, bool Transparent, TStretchMode StretchMode, Integer padding,
                      TCellHAlign hal, TCellVAlign val);
  void SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val);
  void SetCheckBox(TCheckBoxState Value, bool Flat, TCellHAlign hal, TCellVAlign val);
  void SetRadioButton(bool Value, bool Flat, TCellHAlign hal, TCellVAlign val, TRadioButtonGroup Group);
  void SetIcon(TIcon* aicon, TCellHAlign hal, TCellVAlign val);
  void SetDataImage(Integer idx, TCellHAlign hal, TCellVAlign val);
  void SetDataPicture(TCellHAlign hal, TCellVAlign val);
  void SetMultiImage(Integer Col, Integer Row, Integer dir, TCellHAlign hal, TCellVAlign val,
                     const TImageChangeEvent& Notifier);
  void SetImageIdx(Integer idx, TCellHAlign hal, TCellVAlign val);
  void SetAngle(SmallInt AAngle);
  // The drawn size of a picture in a cell of cw x rh.
  TPoint GetPictureSize(Integer cw, Integer rh, TGraphic* Graph, bool hastext);

  TCellType FCellType = ctEmpty;
  TObject* FCellBitmap = nullptr;   // an object, or for some kinds a colour (NativeInt)
  TObject* FCellIcon = nullptr;     // an object, or a colour for progress kinds
  TCellVAlign FCellVAlign = vaTop;
  TCellHAlign FCellHAlign = haLeft;
  Integer FCellIndex = 0;
  bool FCellTransparent = false;
  bool FCellCreated = false;
  bool FCellBoolean = false;
  Integer FCellAngle = 0;
  double FCellValue = 0;
  Integer FCellErrFrom = 0;
  Integer FCellErrLen = 0;
  UnicodeString FCellText;
  Variant FCellVar;
  TCheckBoxState FCellCheckBoxState = cbUnchecked;
};

class TCellGraphic : public TBaseCellGraphic {
 public:
  void Assign(TPersistent* Source) override;
  UnicodeString FCellComment;
  TColor FCommentColor = clNone;
};
