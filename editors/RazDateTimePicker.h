// The platform's date-time picker with a frame and a drop-down button it can
// draw itself: a flat frame in a chosen colour, and a "metro" look with its
// own flat drop button in chosen colours that follows hover, pressing and
// the drop-down state. Values, calendar, check box, formats and keys stay the
// platform picker's.
#pragma once

#include <initializer_list>

#include "editors/ButtonColors.h"
#include "vcl/ComCtrls.h"

namespace RazDateTimePicker {
bool IsVista();
Integer GetFileVersion(const UnicodeString& FileName);
bool IsComCtl6();
bool IsMouseButtonDown();
}  // namespace RazDateTimePicker

// Of its button colours ButtonTextColorHot is kept but not drawn; writing the
// colours does not repaint.
class TRazDateTimePicker : public TDateTimePicker, public TButtonColors {
 public:
  explicit TRazDateTimePicker(TComponent* AOwner);

  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor v);
  bool GetMetroStyle() const { return FMetroStyle; }
  void SetMetroStyle(bool v);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  virtual void SetBorderStyle(TBorderStyle v);
  bool GetMetroStyleShowing();
  bool GetHasFocus() const { return FHasFocus; }
  bool GetButtonHover() const { return FButtonHover; }
  Integer GetButtonWidth() const { return FButtonWidth; }
  // Where a click selects the first field (past the check box).
  LPARAM FirstFieldAt() { return MAKELPARAM(GetShowCheckbox() ? 24 : 2, 2); }
  // Selects the first field now, as a click on it does: the platform's
  // picker may hold no field selected until a key or a click chooses one,
  // and a digit typed meanwhile goes nowhere. It lays its fields out when
  // it paints, so it paints first.
  virtual void SelectFirstField();

  // "1.0.0.0", packed major first.
  virtual Integer GetVersionNr() const;
  UnicodeString GetVersion() const;
  void SetVersion(const UnicodeString&) {}

  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void WMPaint(TWMPaint& Message) override;
  void WMNCPaint(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMCtl3DChanged(TMessage& Message) override;

 protected:
  bool DoVisualStyles() const;
  bool Is3DBorderButton();
  void DrawBorders();
  void DrawControlBorder(HDC DC);
  void DrawButtonBorder(HDC DC);
  void NCPaintProc();
  void DrawButton(HDC DC);
  // The points where the picker of the date-time unit draws differently.
  // The inner time part of a combined picker (draws no frame of its own).
  virtual bool IsInnerCtrl() { return false; }
  // Whether the non-client frame is drawn.
  virtual bool PaintsNCFrame() { return !GetCtl3D() && FBorderColor != clNone; }
  // How far left of the button the cover of the native button starts under
  // an active visual style.
  virtual Integer NativeButtonCover() const { return 15; }
  // Drawn after the self-drawn button.
  virtual void PaintAfterButton(HDC) {}
  // The pen colour of the non-client frame's outer rectangle.
  TColor NCFrameColor();
  void FramePolyline(HDC DC, TColor Color, std::initializer_list<POINT> Points);

  TColor FBorderColor = clNone;
  bool FMetroStyle = false;
  TBorderStyle FBorderStyle = bsNone;
  Integer FButtonWidth;
  bool FButtonHover = false;
  bool FHasFocus = false;
  bool FIsWinXP = false;
  bool FIsThemed = false;
};
