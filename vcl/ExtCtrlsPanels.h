// Panels, bevels, images and shapes: containers and graphic controls that draw
// themselves.
#pragma once

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

// ---- Panel ----------------------------------------------------------------------

using TPanelBevel = TBevelCut;

// The accessors work on plain fields that already hold usable defaults: centred caption, raised
// outer bevel one unit wide, no border. CreateParams, Paint, AdjustClientRect and CMTextChanged
// override the base control's virtual methods, so their signatures must stay in step with it.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  // The panel's own bevels (raised outer edge by default).
  TPanelBevel GetBevelInner() const { return FPanelBevelInner; }
  void SetBevelInner(TPanelBevel v);
  TPanelBevel GetBevelOuter() const { return FPanelBevelOuter; }
  void SetBevelOuter(TPanelBevel v);
  Integer GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(Integer v);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment v);
  bool GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool v);

  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void AdjustClientRect(TRect& Rect) override;
  void CMTextChanged(TMessage& Message) override;

 protected:
  Integer BevelSize() const;
  TPanelBevel FPanelBevelInner = bvNone;
  TPanelBevel FPanelBevelOuter = bvRaised;
  Integer FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
 public:
  // Adds no behaviour of its own, so a change to TCustomPanel applies to TPanel as well.
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// ---- Bevel ----------------------------------------------------------------------

enum TBevelStyle { bsLowered, bsRaised };
// These enums are unscoped, so their bs names share one scope with others such as bsNone used by
// the panel above; a new value must not repeat any of them.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape GetShape() const { return FShape; }
  void SetShape(TBevelShape v);
  TBevelStyle GetStyle() const { return FStyle; }
  void SetStyle(TBevelStyle v);
  void Paint() override;

 protected:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// ---- Image ----------------------------------------------------------------------

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  // The picture stays owned by the image. Callers may change it through this pointer but must not
  // delete it or keep it beyond the control's life.
  TPicture* GetPicture() { return FPicture.get(); }
  // Hands v to Assign on the owned picture instead of taking the pointer, so the caller keeps
  // ownership of v and pointers from GetPicture stay valid.
  void SetPicture(TPicture* v) { FPicture->Assign(v); }
  bool GetStretch() const { return FStretch; }
  void SetStretch(bool v);
  bool GetCenter() const { return FCenter; }
  void SetCenter(bool v);
  bool GetProportional() const { return FProportional; }
  void SetProportional(bool v);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  // Where the picture is drawn, in client coordinates.
  TRect DestRect();
  void Paint() override;

 protected:
  void PictureChanged(TObject* Sender);
  // Null until the constructor fills it. SetPicture dereferences it without a test, so it must
  // exist before that setter can run.
  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FAutoSize = false;
};

// ---- Shape ----------------------------------------------------------------------

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* AOwner);
  TShapeType GetShape() const { return FShape; }
  void SetShape(TShapeType v);
  TPen* GetPen() { return FPen.get(); }
  // As with the brush, the argument goes to Assign on the owned object; the caller still owns what
  // it passed in.
  void SetPen(TPen* v) { FPen->Assign(v); }
  TBrush* GetBrush() { return FBrush.get(); }
  void SetBrush(TBrush* v) { FBrush->Assign(v); }
  void Paint() override;

 protected:
  TShapeType FShape = stRectangle;
  // Pen and brush are both dereferenced by their setters without a null test, so the constructor
  // has to create them.
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
};
