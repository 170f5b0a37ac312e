// Drawing primitives on a class-library canvas: banded gradients and the
// colour interpolator, a two-part mirrored gradient, flat and pie progress
// indicators, a range indicator, a level gauge, cell shapes, a small triangle,
// a wavy error underline, and push, drop-down and spin buttons in four
// drawing styles. Every routine works on its own copy of the rectangle it is
// given; pen, brush and font of the canvas are left as the drawing set them.
// No routine raises or divides by zero for any input.
#pragma once

#include "render/ZuvStyleIF.h"
#include "vcl/Graphics.h"

namespace ZezOdor {
// Kept in the unit's namespace: the class library has a type of this name too.
enum TControlState { csNormal, csHover, csDown, csDisabled };
}  // namespace ZezOdor
using ZezOdor::csDisabled;
using ZezOdor::csDown;
using ZezOdor::csHover;
using ZezOdor::csNormal;

enum TControlDrawStyle { cdsXPTheme, cdsClassic, cdsFlat, cdsMetro };

enum TCellShape {
  csRectangle, csCircle, csTriangleLeft, csTriangleRight, csTriangleUp, csTriangleDown, csDiamond,
  csLineVert, csLineHorz, csRoundRect, csEllips, csSquare, csRoundSquare, csStar, csArrowUp,
  csArrowDown, csArrowLeft, csArrowRight, csHalfStar
};

enum TGaugeOrientation { goHorizontal, goVertical };

// A plain record: every field starts at zero (nullptr for the font).
struct TGaugeSettings {
  TColor Level0Color{}, Level0ColorTo{};
  TColor Level1Color{}, Level1ColorTo{};
  TColor Level2Color{}, Level2ColorTo{};
  TColor Level3Color{}, Level3ColorTo{};
  Integer Level1Perc{}, Level2Perc{};
  TColor BorderColor{};
  bool ShowBorder{}, Stacked{}, ShowPercentage{};
  TFont* Font = nullptr;  // not owned
  TColor FontColor{};
  bool CompletionSmooth{}, ShowGradient{};
  Integer Steps{};
  Integer Position{};  // not read by DrawGauge, which takes the position as an argument
  TColor BackgroundColor{};
  TGaugeOrientation Orientation = goHorizontal;
};

namespace ZezOdor {

// Steps + 1 bands from FromColor to ToColor; Direction true: left to right.
// A clNone colour gives a solid fill in the other one.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, TRect R, bool Direction);
// Colour at offset Pos (from Left) of a gradient over Left..Right.
TColor GradientAt(TColor FromColor, TColor ToColor, Integer Left, Integer Right, Integer Pos);
void DrawVistaGradient(TCanvas* ACanvas, TRect ARect, TColor ColorFrom, TColor ColorTo, TColor ColorMirrorFrom,
                       TColor ColorMirrorTo, bool Direction, TColor BorderColor, bool LeftRightBorder = false,
                       bool Fill = true);
// The text and the done percentage (0..100) of a progress bar.
UnicodeString ProgressLinText(const UnicodeString& Fmt, double pd, Integer Min, Integer Max, Integer& p);
void DrawProgressLin(TCanvas* Canvas, TRect r, TColor Color1, TColor TColor1, TColor Color2, TColor TColor2,
                     double pd, Integer Mx, Integer My, Integer Min, Integer Max, const UnicodeString& Fmt,
                     TColor BorderColor, bool print);
void DrawProgressPie(TCanvas* Canvas, TRect r, TColor Color, Integer p, bool print);
void DrawRangeIndicator(TCanvas* Canvas, TRect r, Integer Value, Integer Range, bool ShowValue, TColor NegColor,
                        TColor PosColor);
void DrawGauge(TCanvas* Canvas, TRect R, Integer Position, const TGaugeSettings& Settings);
void DrawShape(TCanvas* Canvas, Integer X, Integer Y, Integer Width, Integer Height, TCellShape Shape,
               TColor FillColor, TColor LineColor);
void DrawTriangle(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
// Red zigzag under ErrLen characters from ErrPos (0-based) of TmpStr laid out
// as a single-line edit of Parent's font at Rect.
void DrawErrorLines(HWND Parent, TCanvas* Canvas, const UnicodeString& TmpStr, TRect Rect, Integer Height,
                    Integer ErrPos, Integer ErrLen);
void DrawComboButton(TCanvas* Canvas, HWND Handle, TRect ARect, TControlDrawStyle AControlStyle,
                     TControlState AState, const TColorTones& ATones, float DPIScale = 1.0f);
void DrawButton(TCanvas* Canvas, HWND AHandle, TRect ARect, TControlDrawStyle AControlStyle, TControlState AState,
                const TColorTones& ATones, bool Prefix, const UnicodeString& ACaption);
void DrawSpinButtons(TCanvas* Canvas, HWND Handle, TRect ARect, TControlDrawStyle AControlStyle,
                     TControlState AState, const TColorTones& ATones);
}  // namespace ZezOdor
