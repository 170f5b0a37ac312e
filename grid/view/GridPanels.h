// Small windows the grid makes for itself: the borderless popup form that
// never takes the activation (the hover buttons sit in it), the thin
// scrollers of the metro scroll type, and the floating header image that
// follows the mouse while a column is dragged.
#pragma once

#include "grid/model/GridTypes.h"
#include "vcl/Forms.h"

class TZorOdudazEviv;

class TNoActiveForm : public TForm {
 public:
  explicit TNoActiveForm(TComponent* AOwner) : TForm(AOwner) {}
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  // False: the window is created bordered and disabled.
  bool Enabled = true;
};

class TScrollControl : public TCustomControl {
 public:
  explicit TScrollControl(TComponent* AOwner);
  ~TScrollControl() override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;

  TColor GetColor() const { return FThumbColor; }
  void SetColor(TColor Value);
  Integer ScrollWidth = 4;
  TScrollDirection Direction = sdVertical;

  // The thumb's start and length along the track (pixels of the control).
  void ThumbExtent(Integer& Start, Integer& Length);
  bool GetThumbDragging() const { return FDragging; }

 private:
  // The grid this scroller belongs to; nullptr when the parent is no grid.
  TZorOdudazEviv* Grid();
  // The grid's first visible line (row or column) and its setter.
  Integer First();
  void SetFirst(Integer Value);
  // Lines that are fixed at the start, all lines, lines in view.
  Integer FixedCount();
  Integer Count();
  Integer VisibleCount();
  TColor FThumbColor = 0x00C0C0C0;
  bool FDragging = false;
  Integer FDragPos = 0, FDragFirst = 0;
};

class THeaderDragButton : public TCustomControl {
 public:
  explicit THeaderDragButton(TComponent* AOwner);
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  TZorOdudazEviv* Grid = nullptr;
  bool Flat = false;
};
