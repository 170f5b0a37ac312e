// Speed buttons: flat or raised buttons painted by their parent, with a glyph
// and a caption; buttons with the same GroupIndex work like radio buttons.
#pragma once

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = Integer;  // 1..4

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // The glyph strip holds NumGlyphs images side by side: up, disabled, down,
  // exclusive. The bottom-left pixel's colour is transparent.
  TBitmap* GetGlyph() { return FGlyph.get(); }
  void SetGlyph(TBitmap* v);
  TNumGlyphs GetNumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs v);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool v);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout v);
  Integer GetMargin() const { return FMargin; }
  void SetMargin(Integer v);
  Integer GetSpacing() const { return FSpacing; }
  void SetSpacing(Integer v);
  bool GetDown() const { return FDown; }
  void SetDown(bool v);
  Integer GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer v);
  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  TButtonState GetState() const { return FState; }
  bool GetMouseInControl() const { return FMouseInControl; }

  void Click() override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Dispatch(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  virtual void CMButtonPressed(TMessage& Message);
  virtual void CMDialogChar(TWMChar& Message);

 protected:
  // Tells the other buttons of the group that this one went down.
  void UpdateExclusive();
  void DrawGlyph(TCanvas* Canvas, Integer X, Integer Y, TButtonState State);
  std::unique_ptr<TBitmap> FGlyph;
  TNumGlyphs FNumGlyphs = 1;
  bool FFlat = false;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  Integer FSpacing = 4;
  bool FDown = false;
  Integer FGroupIndex = 0;
  bool FAllowAllUp = false;
  TButtonState FState = bsUp;
  bool FDragging = false;
};
