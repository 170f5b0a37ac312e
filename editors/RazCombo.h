// A combo box that can be drawn flat, with custom border, focus and
// drop-button colours and a themed or self-drawn drop button, that changes
// colour while focused, can focus itself when the mouse enters, and carries
// an attached caption label.
#pragma once

#include "editors/ButtonColors.h"
#include "editors/LabelledControl.h"
#include "vcl/StdCtrls.h"

namespace RazCombo {
// The first 13 label positions of the edits ("lpRighBottom" as stored forms
// spell it).
enum TLabelPosition {
  lpLeftTop,
  lpLeftCenter,
  lpLeftBottom,
  lpTopLeft,
  lpBottomLeft,
  lpLeftTopLeft,
  lpLeftCenterLeft,
  lpLeftBottomLeft,
  lpTopCenter,
  lpBottomCenter,
  lpRightTop,
  lpRightCenter,
  lpRighBottom
};
bool IsMouseButtonDown();
}  // namespace RazCombo

class TRazCustomCombo : public TCustomComboBox,
                        public TLabelledControl<RazCombo::TLabelPosition>,
                        public TButtonColors {
 public:
  explicit TRazCustomCombo(TComponent* AOwner);
  ~TRazCustomCombo() override;

  // Takes the present colour as the one to return to after the focus.
  void Init();
  // Selects the item equal to s; without one the selection stays.
  void SelectItem(const UnicodeString& s);

  Integer GetButtonWidth() const { return FButtonWidth; }
  // Taken only from 14 to 32.
  void SetButtonWidth(Integer v);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool v);
  TColor GetFlatLineColor() const { return FFlatLineColor; }
  void SetFlatLineColor(TColor v);
  bool GetFlatParentColor() const { return FFlatParentColor; }
  void SetFlatParentColor(bool v);
  bool GetFocusBorder() const { return FFocusBorder; }
  void SetFocusBorder(bool v) { FFocusBorder = v; }
  TColor GetFocusBorderColor() const { return FFocusBorderColor; }
  void SetFocusBorderColor(TColor v) { FFocusBorderColor = v; }
  TColor GetFocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor v) { FFocusColor = v; }
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor v);
  bool GetDisabledBorder() const { return FDisabledBorder; }
  void SetDisabledBorder(bool v) { FDisabledBorder = v; }
  bool GetAutoFocus() const { return FAutoFocus; }
  void SetAutoFocus(bool v) { FAutoFocus = v; }
  Integer GetDropWidth() const { return FDropWidth; }
  void SetDropWidth(Integer v);
  bool GetIsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool v) { FIsWinXP = v; }
  bool GetIsVista() const { return FIsVista; }
  void SetIsVista(bool v) { FIsVista = v; }
  bool GetIsThemed() const { return FIsThemed; }
  bool GetHasFocus() const { return FHasFocus; }
  bool GetButtonHover() const { return FButtonHover; }
  TColor GetNormalColor() const { return FNormalColor; }

  // Colour, enabled state and visibility carry the label along.
  TColor GetColorEx() const { return GetColor(); }
  void SetColorEx(TColor v);
  bool GetEnabledEx() const { return GetEnabled(); }
  void SetEnabledEx(bool v);
  bool GetVisibleEx() const { return GetVisible(); }
  void SetVisibleEx(bool v) { SetVisible(v); }

  // The list has closed.
  TNotifyEvent OnDropUp;

  void SetColor(TColor v) override { SetColorEx(v); }
  void SetEnabled(bool v) override { SetEnabledEx(v); }
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Loaded() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void WMPaint(TWMPaint& Message) override;
  void WMNCPaint(TMessage& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void CNCommand(TWMCommand& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMParentFontChanged(TMessage& Message) override;

 protected:
  bool DoVisualStyles();
  bool Is3DBorderControl();
  bool Is3DBorderButton();
  void DrawBorders();
  void DrawControlBorder(HDC DC);
  void DrawButtonBorder(HDC DC);
  void DrawButton(HDC DC);
  // The focus colour or the normal colour, and the label's bold.
  void ApplyFocusLook(bool Focused);
  void UpdateLabel() { FLabel.Update(); }
  TColor ParentBrushColor();

  Integer FButtonWidth;
  bool FFlat = false;
  TColor FFlatLineColor = clNone;
  bool FFlatParentColor = true;
  bool FFocusBorder = false;
  TColor FFocusBorderColor = clNone;
  TColor FFocusColor = clNone;
  TColor FBorderColor = clNone;
  bool FDisabledBorder = true;
  bool FAutoFocus = false;
  Integer FDropWidth = 0;
  bool FIsWinXP = false;
  bool FIsVista = false;
  bool FIsThemed = false;
  TColor FLoadedColor = clWindow;
  TColor FOldColor = clWindow;
  bool FOldParentColor = false;
  TColor FNormalColor;
  bool FHasFocus = false;
  bool FButtonHover = false;
};

class TRazComboBox : public TRazCustomCombo {
 public:
  explicit TRazComboBox(TComponent* AOwner) : TRazCustomCombo(AOwner) {}
};
