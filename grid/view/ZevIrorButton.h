// The search footer's speed button: a windowless button with a glyph, a
// caption, colour sets (plain or two-colour gradients) for its normal, hot,
// pressed and checked looks, square or rounded frames, an optional drop-down
// part, radio-style grouping, an action link and seven preset looks that can
// follow the Windows XP colour scheme. Also the unit routines it draws with.
#pragma once

#include <memory>

#include "grid/model/GridTypes.h"
#include "render/ZuvStyleIF.h"
#include "vcl/Buttons.h"

class TPopupMenu;

namespace DarEza {
// Windows 5.1 or later.
bool IsWinXP();
// The XP colour scheme of the active theme (xpNone without one).
XPColorScheme CurrentXPTheme();
// Steps bands from FromColor to ToColor (0 steps count as 1), left to right
// when Direction, else top to bottom, each band one pixel longer than its
// share; a frame in PenColor unless clNone.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, TColor PenColor, Integer Steps, const TRect& R,
                  bool Direction);
}  // namespace DarEza

class TZevIrorButton : public TGraphicControl {
 public:
  explicit TZevIrorButton(TComponent* AOwner);
  ~TZevIrorButton() override;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Click() override;
  TControlActionLinkClass GetActionLinkClass() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMSysColorChange(TMessage& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  virtual void CMButtonPressed(TMessage& Message);
  virtual void CMDialogChar(TWMChar& Message);

  // Preset looks 0 to 6; any other value changes nothing.
  void SetLook(Integer Value);
  // The look of the XP colour scheme: blue 2, green 3, grey 4, else 1.
  void ThemeAdapt();
  // The grey shade drawn under a hot glyph.
  void GenerateShade();

  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
  void SetAutoThemeAdapt(bool Value);
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor GetColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value);
  TColor GetColorChecked() const { return FColorChecked; }
  void SetColorChecked(TColor Value);
  TColor GetColorCheckedTo() const { return FColorCheckedTo; }
  void SetColorCheckedTo(TColor Value);
  Integer GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer Value);
  bool GetDown() const { return FDown; }
  void SetDown(bool Value);
  bool GetDropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(bool Value);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool Value);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  TBitmap* GetGlyphHot() const { return FGlyphHot.get(); }
  void SetGlyphHot(TBitmap* Value) { FGlyphHot->Assign(Value); }
  TBitmap* GetGlyphDown() const { return FGlyphDown.get(); }
  void SetGlyphDown(TBitmap* Value) { FGlyphDown->Assign(Value); }
  TBitmap* GetGlyphDisabled() const { return FGlyphDisabled.get(); }
  void SetGlyphDisabled(TBitmap* Value) { FGlyphDisabled->Assign(Value); }
  TBitmap* GetGlyphShade() const { return FGlyphShade.get(); }
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  Integer GetMargin() const { return FMargin; }
  void SetMargin(Integer Value);
  bool GetRounded() const { return FRounded; }
  void SetRounded(bool Value);
  bool GetShaded() const { return FShaded; }
  void SetShaded(bool Value);
  bool GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  Integer GetSpacing() const { return FSpacing; }
  void SetSpacing(Integer Value);
  TZevIrorButtonStyle GetStyle() const { return FStyle; }
  void SetStyle(TZevIrorButtonStyle Value);
  TButtonState GetState() const { return FState; }
  bool GetMouseInControl() const { return FMouseInControl; }

  // Plain settings.
  bool AutoXPStyle = false;
  TColor BorderDownColor = clNone;
  TColor BorderHotColor = clNone;
  TColor ColorDown = 0xD8D3D2;
  TColor ColorDownTo = clNone;
  TColor ColorHot = 0xCAC7C7;
  TColor ColorHotTo = clNone;
  TPopupMenu* DropDownMenu = nullptr;

  TNotifyEvent OnDropDown;

  // Glyph and caption placement inside Client for the given caption:
  // GlyphPos and TextBounds, offset by Client's corner and Offset.
  void CalcButtonLayout(TCanvas* Canvas, const TRect& Client, const TPoint& Offset, const UnicodeString& Caption,
                        TButtonLayout Layout, Integer Margin, Integer Spacing, TPoint& GlyphPos, TRect& TextBounds,
                        UINT BiDiFlags);

 protected:
  void DrawButton(TCanvas* Canvas, const TRect& Client, const TPoint& Offset, TButtonState State, UINT BiDiFlags);
  void DrawButtonGlyph(TCanvas* Canvas, const TPoint& GlyphPos, TButtonState State, bool HasCaption);
  void DrawButtonText(TCanvas* Canvas, TRect TextBounds, TButtonState State, UINT BiDiFlags);
  void UpdateExclusive();
  void UpdateTracking();
  bool Inside(Integer X, Integer Y);
  bool Hot();

  bool FAllowAllUp = false;
  bool FAutoThemeAdapt = false;
  TColor FBorderColor = clNone;
  TColor FColorTo = clNone;
  TColor FColorChecked = 0x808080;
  TColor FColorCheckedTo = clNone;
  Integer FGroupIndex = 0;
  bool FDown = false;
  bool FDropDownButton = false;
  bool FFlat = true;
  std::unique_ptr<TBitmap> FGlyph, FGlyphHot, FGlyphDown, FGlyphDisabled, FGlyphShade;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  bool FRounded = false;
  bool FShaded = true;
  bool FShowCaption = true;
  Integer FSpacing = 4;
  TZevIrorButtonStyle FStyle = tasButton;
  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FIsComCtl6 = false;
};

// Links a TCustomAction to the button: caption while equal, Checked (Down)
// for a grouped button that may go up, and the group index.
class TZevIrorButtonActionLink : public TControlActionLink {
 public:
  explicit TZevIrorButtonActionLink(TControl* Client);
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsGroupIndexLinked() override;
  void SetChecked(bool Value) override;
  void SetGroupIndex(Integer Value) override;

 private:
  TZevIrorButton* Button() const;
};
