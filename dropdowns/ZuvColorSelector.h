// The colour picker's own views: the palette of colour boxes
// (TCustomColorSelector), the hexagonal colour cube (TZuvColorCubePanel) and
// the spectrum picture (TZuvColorSpectrumPanel). Each can also stand alone.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TImage;

// The base of the three views; the cube and the spectrum fire OnShouldHide
// on every mouse release.
class TZuvCustomColorSelectorPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // The palette does not raise this itself; a choice there is reported through OnItemSelect.
  TNotifyEvent OnShouldHide;

 protected:
  // For the derived views to call; without a handler it does nothing.
  void ShouldHide() {
    if (OnShouldHide) OnShouldHide(this);
  }
};

// ---- Palette --------------------------------------------------------------------------

// A box's place in a vertical strip of shades.
enum TItemPos { ipStandAlone, ipTop, ipMiddle, ipBottom };

// One box of the palette. The colour, position and enabled flag are set from outside, while the
// rectangle is written by UpdateRectAndSize and then read for drawing and hit testing. Only a
// changed colour notifies the collection.
class TColorBoxItem : public TCollectionItem {
 public:
  explicit TColorBoxItem(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TItemPos GetColorBoxPos() const { return FColorBoxPos; }
  // Takes effect in two places: the gap below the row changes at the next UpdateRectAndSize, and
  // the border lines at the next drawing.
  void SetColorBoxPos(TItemPos Value) { FColorBoxPos = Value; }
  bool GetEnabled() const { return FEnabled; }
  // Does not repaint or deselect. A disabled box is drawn like the others, but cannot become hot
  // or selected from then on.
  void SetEnabled(bool Value) { FEnabled = Value; }
  TRect GetItemRect() const { return FItemRect; }
  void SetItemRect(const TRect& Value) { FItemRect = Value; }

 private:
  TColor FColor = clNone;
  TItemPos FColorBoxPos = ipStandAlone;
  bool FEnabled = true;
  // Means "not placed yet". DrawItem compares against exactly this value, and as an empty
  // rectangle it is never hit by ItemAtPos.
  TRect FItemRect{-1, -1, -1, -1};
};

// Typed access to the boxes. The casts are plain static ones, so a collection of this type must
// hold nothing but TColorBoxItem objects, as its constructor arranges.
class TColorBoxItems : public TCollection {
 public:
  explicit TColorBoxItems(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FOwner; }
  TColorBoxItem* Add() { return static_cast<TColorBoxItem*>(TCollection::Add()); }
  TColorBoxItem* Insert(Integer Index) { return static_cast<TColorBoxItem*>(TCollection::Insert(Index)); }
  TColorBoxItem* GetItems(Integer Index) const { return static_cast<TColorBoxItem*>(GetItem(Index)); }
  void SetItems(Integer Index, TColorBoxItem* Value) { SetItem(Index, Value); }
  // Called by a box after its colour has really changed; without a handler nothing happens.
  void Change() {
    if (OnChange) OnChange(this);
  }
  // A changed position or enabled flag does not raise this, so a handler cannot rely on it to
  // follow those.
  TNotifyEvent OnChange;

 private:
  // A plain back pointer, not deleted here. For the palette's own boxes it is the palette, which
  // holds this collection and so outlives it.
  TPersistent* FOwner;
};

// The frame colours DrawItem reads. A hot or selected box gets two nested frames, outer and inner;
// other boxes get lines in BorderColor only. Changing a field does not repaint, so the new colour
// shows at the next drawing.
class TColorBoxAppearance : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  // These defaults are the same values that SetItemColorStyle loads for a style other than
  // scCustom.
  TColor BorderColor = 0xC5C5C5;
  TColor OuterBorderColorHot = 0x3694F2;
  TColor InnerBorderColorHot = 0x94E2FF;
  TColor OuterBorderColorSelected = 0x0000FF;
  TColor InnerBorderColorSelected = 0x94E2FF;
  // Never raised: the colours are plain values.
  TNotifyEvent OnChange;
};

// The palette keeps each box's rectangle in the box: UpdateRectAndSize works them out, and
// painting, invalidating and hit testing only read them. After boxes are added, removed or moved,
// UpdateRectAndSize must therefore run before they show correctly. The selected and the hot box
// are tracked apart, so the highlight can move without changing the choice.
class TCustomColorSelector : public TZuvCustomColorSelectorPanel {
 public:
  explicit TCustomColorSelector(TComponent* AOwner);
  ~TCustomColorSelector() override;

  Integer GetItemIndex() const { return FItemIndex; }
  // Accepts -1 to clear. Choosing a box also stores its colour and fires OnItemSelect, whether the
  // call comes from the mouse, a key or code.
  void SetItemIndex(Integer Value);
  Integer GetItemHot() const { return FItemHot; }
  void SetItemHot(Integer Value);
  TColor GetSelectedColor() const { return FSelectedColor; }
  // Looks the colour up among the boxes and selects the first that has it. An unchanged colour
  // returns at once, without an event.
  void SetSelectedColor(TColor Value);
  Integer GetColumns() const { return FColumns; }
  // This and the gap and box size setters lay the boxes out again at once, because the stored
  // rectangles would otherwise be out of date.
  void SetColumns(Integer Value);
  Integer GetColumnGap() const { return FColumnGap; }
  void SetColumnGap(Integer Value);
  Integer GetColorBoxWidth() const { return FColorBoxWidth; }
  void SetColorBoxWidth(Integer Value);
  Integer GetColorBoxHeight() const { return FColorBoxHeight; }
  void SetColorBoxHeight(Integer Value);
  TColorBoxAppearance* GetColorBoxAppearance() const { return FColorBoxAppearance.get(); }
  // Copies the values into the palette's own object; the caller keeps the one passed in.
  void SetColorBoxAppearance(TColorBoxAppearance* Value) { FColorBoxAppearance->Assign(Value); }
  TColorBoxItems* GetItems() const { return FItems.get(); }
  // Copies the boxes but does not lay them out, so call UpdateRectAndSize afterwards.
  void SetItems(TColorBoxItems* Value) { FItems->Assign(Value); }
  TSelectionColorStyle GetItemColorStyle() const { return FItemColorStyle; }
  // Overwrites the appearance colours unless the style is scCustom. To keep colours of your own,
  // set the style first and the colours after it.
  void SetItemColorStyle(TSelectionColorStyle Value);

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void HotNext();
  void HotPrevious();
  // EditorEnabled and DroppedDown describe the drop-down the key came from. They decide whether
  // Left and Right act and whether Up and Down move by a box or a row.
  void HandleKey(Word Key, bool EditorEnabled, bool DroppedDown);
  // The 60 colours: ten base colours and five shades of each below.
  void CreateDefaultColors();
  Integer ItemAtPos(Integer X, Integer Y);
  // Gives the (-1, -1, -1, -1) rectangle for an index without a box, the same as for a box not
  // placed yet.
  TRect GetItemRect(Integer Index);

  virtual void DrawItem(Integer Index, TCanvas* aCanvas);
  virtual TRect GetInnerRect();
  virtual TSize GetItemSize();
  // Also resizes the panel. With no boxes it settles for 100 by 50, so an empty palette still has
  // an area.
  virtual void UpdateRectAndSize();
  virtual void InvalidateItem(Integer Index);

  // Fires after the index and colour are stored and the box is drawn, so a handler can read both.
  // Clearing the selection does not fire it.
  TNotifyEvent OnItemSelect;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 private:
  // The range test behind the public calls; -1 and StepFrom's -2 both fail it.
  bool Valid(Integer Index) const { return Index >= 0 && Index < FItems->GetCount(); }
  // The box Step away from Current (the first from none), or -2 past the ends.
  Integer StepFrom(Integer Current, Integer Step) const;
  Integer FItemIndex = -1;
  Integer FItemHot = -1;
  // The margin at the left and top of the boxes, added again at the right and bottom when the
  // panel is sized.
  Integer FOffSetX = 4, FOffSetY = 4;
  // Matches the ten colours in each row of CreateDefaultColors.
  Integer FColumns = 10;
  Integer FColumnGap = 4;
  Integer FColorBoxHeight = 12, FColorBoxWidth = 12;
  std::unique_ptr<TColorBoxAppearance> FColorBoxAppearance;
  std::unique_ptr<TColorBoxItems> FItems;
  // Has to differ from the style the constructor sets, or that first call would return early.
  TSelectionColorStyle FItemColorStyle = scCustom;
  // Can hold a colour that no box has, and it survives a cleared index, so it need not match
  // FItemIndex.
  TColor FSelectedColor = clNone;
};

// ---- Colour cube --------------------------------------------------------------------------

struct TColorCubeCell {
  TPoint P;
  TColor Color = clNone;
};

class TZuvColorCubePanel : public TZuvCustomColorSelectorPanel {
 public:
  static constexpr Integer CellCount = 127;
  explicit TZuvColorCubePanel(TComponent* AOwner);

  TColor GetSelectedColor() const { return FSelectedColor; }
  // Passes -1, which is no valid cell number, because only the colour is known here.
  void SetSelectedColor(TColor Value) { SetSelectedIndexAndColor(Value, -1); }
  void SetSelectedIndexAndColor(TColor clr, Integer index);
  Integer GetSelectedIndex() const { return FSelectedIndex; }
  Integer GetHotIndex() const { return FHotIndex; }
  bool GetShowRGBHint() const { return FShowRGBHint; }
  void SetShowRGBHint(bool Value);
  TPoint GetCubeSize() const { return FCubeSize; }

  // Cells are numbered 1 to 127; other numbers mean no cell.
  void Initialize();
  void SetItemsPosition();
  void SetPanelSize();
  TColor GetCubeCellColor(Integer i) const;
  void SetCubeCellColor(Integer i, TColor Value);
  TPoint GetCubeCellCenter(Integer i) const;
  Integer IndexOfCellAt(Integer X, Integer Y);
  bool PtInCell(Integer Index, const TPoint& P);

  TNotifyEvent OnSelect;

  void Paint() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  // Guards the 1-based numbering: 0, -1 and 128 are all refused.
  static bool ValidCell(Integer i) { return i >= 1 && i <= CellCount; }
  void DrawHexagon(TCanvas* aCanvas, const TPoint& P, Integer X, Integer Y);
  void DrawColorCube(Integer i);
  void DrawAllColorCube();
  void DrawHotBorder();
  void DrawSelectedBorder();
  void DrawFrame(Integer i, TColor Outer);

  // One element more than there are cells, so that cell 127 can be reached by its own number.
  // Element 0 is not a cell.
  TColorCubeCell FCells[CellCount + 1];
  TPoint FCubeSize{6, 3};
  TColor FSelectedColor = clNone;
  // Starts at -1 like the hot index; ValidCell refuses that value, so it stands for no cell.
  Integer FSelectedIndex = -1;
  Integer FHotIndex = -1;
  bool FShowRGBHint = false;
  TCanvas* FPaintCanvas = nullptr;
};

// ---- Spectrum ------------------------------------------------------------------------------

class TZuvColorSpectrumPanel : public TZuvCustomColorSelectorPanel {
 public:
  explicit TZuvColorSpectrumPanel(TComponent* AOwner);
  ~TZuvColorSpectrumPanel() override;

  TColor GetSelectedColor() const { return FSelectedColor; }
  // Only stores the colour: it moves no rectangle, repaints nothing and does not fire OnSelect.
  void SetSelectedColor(TColor Value) { FSelectedColor = Value; }
  TColor GetHotColor() const { return FHotColor; }
  TImage* GetImage() const { return FImage; }
  TRect GetSelectedRect() const { return FSelectedRect; }
  TRect GetHotRect() const { return FHotRect; }
  void SetPanelSize();
  void SetItemsPosition();

  TNotifyEvent OnSelect;

  void Paint() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  // The 128 by 128 colour circle: hue from left to right, white at the top,
  // the pure colours at row 64, black at the bottom.
  static void PaintSpectrum(TBitmap* Bitmap);
  // The cursor the spectrum uses, installed in the screen's table.
  static constexpr Integer crSpectrumPointer = 54;

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  void SpectrumImageMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  void SpectrumImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void SpectrumImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void DrawSelectedRect(TCanvas* Canvas);
  void DrawHotRect(TCanvas* Canvas);
  void DrawBox(TCanvas* Canvas, const TRect& R, TColor Colour);
  // What is painted on the screen at a point of the panel.
  TColor ScreenColorAt(Integer X, Integer Y);

  TImage* FImage = nullptr;
  TColor FHotColor = clNone;
  // Starts as white, unlike the palette and the cube, whose selected colour starts as clNone.
  TColor FSelectedColor = clWhite;
  TRect FHotRect, FSelectedRect;
};
