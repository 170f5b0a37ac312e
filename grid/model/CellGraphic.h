// The per-cell graphic: bitmaps, icons, image-list images, check boxes,
// radio buttons, progress bars, pictures, node signs, buttons, shapes and
// the other kinds of TCellType, kept in the cell's properties.
// Bodies: grid/model/CellGraphic.cpp.
#pragma once

#include <memory>

#include "grid/model/CellPool.h"
#include "grid/model/GridTypes.h"
#include "vcl/Variants.h"

class TBitmap;
class TIcon;
class TGraphic;
class TPicture;
class TFilePicture;
class TIntList;
class TInterfacedPersistent;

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

// What the fields hold depends on the kind (CellType):
//   FCellBitmap  the object of the kind (bitmap, picture, file picture,
//                string list of options or of a balloon, integer list of
//                images, interfaced object) or, for progress, pie, range,
//                shape and rating kinds, a colour (GetBitmapColor);
//   FCellIcon    the icon, or the background colour of progress kinds and
//                the positive colour of a range indicator (GetIconColor);
//   FCellIndex   image index, padding, button size (height << 16 | width),
//                shape fill colour, option index, balloon icon, row height;
//   FCellAngle   angle, stretch mode, option count, number of stars, page
//                size, radio-button group, 1 while a balloon is attached.
// Destroying a graphic frees what it owns: the list of an image strip and
// of a balloon always; a bitmap, icon, picture, file picture, option list or
// button glyph when the grid created it (CellCreated) or the objects are
// copies of the graphic's own (OwnsSlotCopies); the balloon list attached to an icon or a check box.
class TBaseCellGraphic : public TPersistent {
 public:
  PT_CELL_POOLED
  TBaseCellGraphic();
  ~TBaseCellGraphic() override;
  // Copies type, alignments, index, transparency, value, angle, Boolean,
  // error range, text and the created flag; not the two object slots, the
  // variant and the tri-state.
  void Assign(TPersistent* Source) override;

  void SetInterfacedCell(TObject* AObject);
  void SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  void SetButton(Integer bw, Integer bh, const UnicodeString& caption, TCellHAlign hal, TCellVAlign val);
  void SetBitButton(Integer bw, Integer bh, const UnicodeString& caption, TBitmap* Glyph, TCellHAlign hal,
                    TCellVAlign val);
  void SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, Integer padding,
                  TCellHAlign hal, TCellVAlign val);
  void SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, Integer padding,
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
  // ctRotated; the angle brought into 0..360 (360 stays 360).
  void SetAngle(SmallInt AAngle);
  // The kind and its placement.
  void SetKind(TCellType Kind, TCellHAlign hal, TCellVAlign val) {
    FCellType = Kind;
    FCellHAlign = hal;
    FCellVAlign = val;
  }
  // The drawn size of a picture in an area of cw x rh (see TStretchMode).
  TPoint GetPictureSize(Integer cw, Integer rh, TGraphic* Graph, bool hastext);

  // Typed views of the slots, each for its own kinds (GetBitmap: ctBitmap
  // and ctBitButton; GetIcon: ctIcon; GetPicture: ctPicture;
  // GetFilePicture: ctFilePicture); nullptr for any other kind, whatever
  // its slots hold (another object, or the colours of a progress bar).
  TBitmap* GetBitmap() const;
  TIcon* GetIcon() const;
  TPicture* GetPicture() const;
  TFilePicture* GetFilePicture() const;
  TStrings* GetStrings() const;   // radio options or balloon title and text
  TIntList* GetImages() const;    // ctImages only
  // The interface of a ctInterface object, nullptr when it has none.
  ICellGraphicInterface* GetCellInterface() const;
  // Colours kept in the slots by the colour-carrying kinds.
  TColor GetBitmapColor() const { return TColor(reinterpret_cast<intptr_t>(FCellBitmap)); }
  void SetBitmapColor(TColor Value) { FCellBitmap = reinterpret_cast<TObject*>(intptr_t(Value)); }
  TColor GetIconColor() const { return TColor(reinterpret_cast<intptr_t>(FCellIcon)); }
  void SetIconColor(TColor Value) { FCellIcon = reinterpret_cast<TObject*>(intptr_t(Value)); }
  // Button size kept in CellIndex.
  Integer GetButtonWidth() const { return FCellIndex & 0xFFFF; }
  Integer GetButtonHeight() const { return (FCellIndex >> 16) & 0xFFFF; }
  // Whether a balloon list is attached to this graphic of another kind.
  bool HasAttachedBalloon() const;
  // Frees what the graphic owns in its slots and clears them.
  void FreeOwned();
  // Which slots hold objects the graphic owns (freed with it).
  struct TOwnedSlots {
    bool Bitmap = false, Icon = false;
  };
  TOwnedSlots OwnedSlots() const;

  TCellType FCellType = ctNone;
  TObject* FCellBitmap = nullptr;
  TObject* FCellIcon = nullptr;
  TCellVAlign FCellVAlign = vaTop;
  TCellHAlign FCellHAlign = haLeft;
  Integer FCellIndex = 0;
  bool FCellTransparent = false;
  bool FCellCreated = false;
  // The objects in the slots are copies of the graphic's own: a reader made
  // them from a stream (a binary file, a paste of the cell format) or a copy
  // of another graphic did (the undo history). The graphic owns and frees
  // them, while CellCreated stays as the source had it, so that the grid
  // writes them again as the source was written. Not copied by Assign,
  // which copies no slot.
  bool FOwnsSlotCopies = false;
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
  // Also copies the comment and its colour.
  void Assign(TPersistent* Source) override;
  // A copy of everything a user sees of the graphic, tri-state and variant
  // included, that owns copies of the objects in its slots (whoever owned
  // the originals), so it lives on whatever happens to this one or to the
  // program's objects. An image strip's copy is of cell (Col, Row) and
  // reports its changes to Notifier. Nil when the graphic is an outline
  // node's sign (the node is more than its sign) or holds an object that
  // cannot be copied (an interfaced cell's).
  std::unique_ptr<TCellGraphic> Copy(Integer Col = -1, Integer Row = -1,
                                     const TImageChangeEvent& Notifier = nullptr) const;
  // A radio group's choice is its text: where the group keeps an index, it
  // becomes the option of Text (none when no option has it); and whether
  // the index agrees with Text.
  void FollowOption(const UnicodeString& Text);
  bool FollowsOption(const UnicodeString& Text) const;
  UnicodeString FCellComment;
  TColor FCommentColor = clNone;
};
