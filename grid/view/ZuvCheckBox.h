// The search footer's match-case box: an owner-drawn check box with its own
// window, a themed or classic box, a caption with an optional end ellipsis,
// a read-only mode, the box on the left or right, three vertical box
// positions and a transparent mode that shows the parent beneath it.
#pragma once

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

// Whether check boxes draw through the visual styles: Windows 5.1 or later,
// an active theme and common controls above version 5.
bool DoThemeDrawing();

class TZuvCheckBox : public TCustomControl {
 public:
  explicit TZuvCheckBox(TComponent* AOwner);
  ~TZuvCheckBox() override;

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Paint() override;
  // Flips Checked unless read-only.
  virtual void Toggle();
  // Paints the parent's background and content under Control onto Dest.
  static void DrawParentImage(TControl* Control, TCanvas* Dest);

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  void CMEnabledChanged(TMessage& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  void CMDialogChar(TWMChar& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

  TLeftRight GetAlignment() const { return FAlignment; }
  void SetAlignment(TLeftRight Value);
  TTextLayout GetButtonVertAlign() const { return FButtonVertAlign; }
  void SetButtonVertAlign(TTextLayout Value);
  bool GetChecked() const { return FState == cbChecked; }
  void SetChecked(bool Value);
  TCheckBoxState GetState() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool GetEllipsis() const { return FEllipsis; }
  void SetEllipsis(bool Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetDown() const { return FDown; }
  bool GetHot() const { return FHot; }
  bool GetFocusedState() const { return FFocused; }

  bool ReadOnly = false;
  bool ReturnIsTab = false;

 private:
  // The left or right 20 pixels of the client area.
  TRect BoxStrip();
  void InvalidateStrip(bool Erase);
  bool Inside(Integer X, Integer Y);
  TLeftRight FAlignment = taLeftJustify;
  TTextLayout FButtonVertAlign = tlTop;
  TCheckBoxState FState = cbUnchecked;
  bool FEllipsis = false;
  bool FTransparent = false;
  bool FDown = false, FHot = false, FFocused = false, FMouseDown = false;
  bool FIsWinXP = false;
};
