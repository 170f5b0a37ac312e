/*
 * Paints small parts of controls on a VCL canvas: colour gradients, progress bars and pies,
 * gauges, shapes, error underlines, and combo, push and spin buttons. Gradients split colours into
 * channels, interpolate them and join them again; the banded fill in ZezOdor also serves the Vista
 * fill and the gauge. The button routines first settle the style, falling back from themed to
 * classic while the theme library is not bound, and then paint through the theme, through
 * DrawFrameControl or with plain canvas calls coloured from a tone set. The canvas is the state
 * they share: pen, brush and font are set along the way and not all put back, so a caller must set
 * its own before drawing on.
 */
#include "render/ZezOdorDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/RedOVIR.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct RGBc {
  int r, g, b;
};
// ColorToRGB turns system colour codes into real ones first; red sits in the low byte, so
// $00FF8000 gives r 0, g 128, b 255.
inline RGBc Split(TColor c) {
  const uint32_t v = uint32_t(ColorToRGB(c));
  return {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
}
// Each channel is held to 0..255 before packing, so a value that overshoots cannot spill into its
// neighbour.
inline TColor Join(int r, int g, int b) {
  auto clip = [](int v) { return std::clamp(v, 0, 255); };
  return TColor(clip(r) | (clip(g) << 8) | (clip(b) << 16));
}

void PenAndBrush(TCanvas* c, TColor color) {
  c->GetPen()->SetColor(color);
  c->GetBrush()->SetColor(color);
}

// Cuts r in two halves: a top and a bottom one when Across, else a left and a
// right one.
void HalveRect(const TRect& r, bool Across, TRect& first, TRect& second) {
  // Both halves share the line mid. With an odd extent the second one gets the extra pixel: Top 0
  // and Bottom 5 give 0..2 and 2..5.
  first = second = r;
  if (Across) {
    const int mid = r.Top + (r.Bottom - r.Top) / 2;
    first.Bottom = mid;
    second.Top = mid;
  } else {
    const int mid = r.Left + (r.Right - r.Left) / 2;
    first.Right = mid;
    second.Left = mid;
  }
}

}  // namespace

namespace ZivEduzAzod {

// Fills R with Steps bands whose colour moves i/Steps of the way, so the last band stops one step
// short of ToColor: red 0 to 200 in 4 steps gives 0, 50, 100, 150. Direction true runs left to
// right, false top to bottom.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, TRect R, bool Direction) {
  // Steps is the divisor below, so zero counts as one band; a negative count paints nothing.
  if (Steps == 0) Steps = 1;
  if (Steps < 0) return;
  const RGBc a = Split(FromColor), b = Split(ToColor);
  // One pixel is taken off because each band is drawn one pixel wider than its step. For 0..101
  // and 4 steps the step is 25, and the last band covers 75..101, ending at the original edge.
  if (Direction)
    --R.Right;
  else
    --R.Bottom;
  const double rstepw = (Direction ? R.Right - R.Left : R.Bottom - R.Top) / double(Steps);
  for (Integer i = 0; i < Steps; ++i) {
    const TColor c = Join(a.r + int(Round(double(i) * (b.r - a.r) / Steps)), a.g + int(Round(double(i) * (b.g - a.g) / Steps)),
                          a.b + int(Round(double(i) * (b.b - a.b) / Steps)));
    Canvas->GetPen()->SetColor(c);
    Canvas->GetBrush()->SetColor(c);
    // Offsets are 16-bit, as the fill has always taken them.
    const int o = (Direction ? R.Left : R.Top) + int(Word(int(Round(i * rstepw))));
    if (Direction)
      Canvas->Rectangle(o, R.Top, o + int(Round(rstepw)) + 1, R.Bottom);
    else
      Canvas->Rectangle(R.Left, o, R.Right, o + int(Round(rstepw)) + 1);
  }
}

}  // namespace ZivEduzAzod

namespace ZezOdor {

// Unlike the ZivEduzAzod version, this one paints Steps + 1 bands, so the first has exactly
// FromColor and the last exactly ToColor. It also accepts reversed rectangles and missing colours,
// and cuts each band at the far edge of R.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, TRect R, bool Direction) {
  if (R.Top == R.Bottom) return;
  if (R.Bottom < R.Top) std::swap(R.Top, R.Bottom);
  // Bands run along the width from left to right: an empty width has none
  // (its one band would wrap to a 16-bit offset and paint far outside).
  if (Direction && R.Left == R.Right) return;
  if (R.Right < R.Left) std::swap(R.Left, R.Right);
  // clNone stands for no colour and cannot be interpolated, so this has to come before Split; the
  // colour that is present fills the whole rectangle.
  if (FromColor == clNone || ToColor == clNone) {
    const TColor c = FromColor == clNone ? ToColor : FromColor;
    if (c == clNone) return;  // no colour at all: nothing to fill with
    PenAndBrush(Canvas, c);
    Canvas->Rectangle(R);
    return;
  }
  const int dist = Direction ? R.Right - R.Left - 1 : R.Bottom - R.Top - 1;
  // More steps than pixels would only repaint the same places, and at least one is needed as a
  // divisor. A span of 0..11 has dist 10, so 128 steps become 10, giving 11 bands at offsets 0 to
  // 10.
  Steps = std::max(std::min(Steps, dist), 1);
  const double rstepw = double(dist) / Steps;
  const RGBc a = Split(FromColor), b = Split(ToColor);
  const double sr = double(b.r - a.r) / Steps, sg = double(b.g - a.g) / Steps, sb = double(b.b - a.b) / Steps;
  for (Integer i = 0; i <= Steps; ++i) {
    PenAndBrush(Canvas, Join(a.r + int(Round(i * sr)), a.g + int(Round(i * sg)), a.b + int(Round(i * sb))));
    // The offset is cut to 16 bits, so it wraps once a span goes beyond 65535.
    const int stepw = int(Word(int(std::trunc(i * rstepw))));
    // The extra pixel makes neighbouring bands overlap, so truncating a fractional step leaves no
    // gap; std::min below trims the last band.
    const int len = int(std::trunc(rstepw + 1));
    if (Direction)
      Canvas->Rectangle(R.Left + stepw, R.Top, std::min(R.Right, R.Left + stepw + len), R.Bottom);
    else
      Canvas->Rectangle(R.Left, R.Top + stepw, R.Right, std::min(R.Bottom, R.Top + stepw + len));
  }
}

// Gives the colour at one place of a gradient without painting. Pos counts from the start of the
// span, since Left serves only to measure its length: for 10..110, red 0 to 200 and Pos 50, red is
// 100. A Pos outside the span extrapolates until Join limits the channels.
TColor GradientAt(TColor FromColor, TColor ToColor, Integer Left, Integer Right, Integer Pos) {
  if (ToColor == clNone) return FromColor;
  // An empty span has no gradient: its only colour is the start.
  if (Right == Left) return FromColor;
  const RGBc a = Split(FromColor), b = Split(ToColor);
  const double span = Right - Left;
  return Join(a.r + int(Round((b.r - a.r) / span * Pos)), a.g + int(Round((b.g - a.g) / span * Pos)),
              a.b + int(Round((b.b - a.b) / span * Pos)));
}

// Chooses the fill by which colours are clNone: ColorFrom alone is solid, a missing
// ColorMirrorFrom gives one gradient, and otherwise two gradients meet in the middle. Direction
// true runs the colours from top to bottom, the reverse of DrawGradient's flag, hence the
// negations. The border does not depend on Fill.
void DrawVistaGradient(TCanvas* ACanvas, TRect ARect, TColor ColorFrom, TColor ColorTo, TColor ColorMirrorFrom,
                       TColor ColorMirrorTo, bool Direction, TColor BorderColor, bool LeftRightBorder, bool Fill) {
  TRect r = ARect;
  if (Fill && ColorFrom != clNone) {
    if (ColorMirrorFrom == clNone && ColorTo == clNone) {
      PenAndBrush(ACanvas, ColorFrom);
      ACanvas->GetBrush()->SetStyle(bsSolid);
      ACanvas->GetPen()->SetWidth(1);
      ACanvas->GetPen()->SetStyle(psSolid);
      // The solid fill reaches one row below ARect, and the border drawn afterwards uses this same
      // enlarged r.
      ++r.Bottom;
      ACanvas->FillRect(r);
    } else if (ColorMirrorFrom == clNone) {
      DrawGradient(ACanvas, ColorFrom, ColorTo, 128, r, !Direction);
    } else {
      TRect first, second;
      HalveRect(r, Direction, first, second);
      DrawGradient(ACanvas, ColorFrom, ColorTo, 128, first, !Direction);
      DrawGradient(ACanvas, ColorMirrorFrom, ColorMirrorTo, 128, second, !Direction);
    }
  }
  if (BorderColor != clNone) {
    if (LeftRightBorder) {
      ACanvas->GetPen()->SetColor(BorderColor);
      ACanvas->MoveTo(r.Left, r.Top);
      ACanvas->LineTo(r.Left, r.Bottom);
      // The right edge of a rectangle is exclusive, so the last column inside it is Right - 1.
      ACanvas->MoveTo(r.Right - 1, r.Top);
      ACanvas->LineTo(r.Right - 1, r.Bottom);
    } else {
      ACanvas->GetBrush()->SetColor(BorderColor);
      ACanvas->FrameRect(r);
    }
  }
}

namespace {
// The value is shown as an integer when the conversion before the first "d"
// (or, without one, the first "u") has no floating-point precision.
bool FormatTakesInteger(const UnicodeString& Fmt) {
  size_t at = Fmt.find(L'd');
  if (at == UnicodeString::npos) at = Fmt.find(L'u');
  if (at == UnicodeString::npos || at == 0) return false;
  // For "%3d" this is the 3, so the value goes in as an integer; "%.1f" has neither letter and
  // gets the double.
  const wchar_t c = Fmt[at - 1];
  return c == L'%' || c == L'*' || c == L'.' || (c >= L'0' && c <= L'9');
}
}  // namespace

// Returns the text to show and sets p to the filled share, 0 to 100. With a format, p is the place
// of pd between Min and Max: pd 30 in 20..60 with "%d" shows "30" and gives p 25. Without one, pd
// is itself the percentage and the range is ignored.
UnicodeString ProgressLinText(const UnicodeString& Fmt, double pd, Integer Min, Integer Max, Integer& p) {
  // The bounds keep the conversion inside int, and a NaN or infinite value counts as 0.
  const int v = std::isfinite(pd) ? int(Round(std::clamp(pd, -2e9, 2e9))) : 0;
  UnicodeString text;
  if (!Fmt.empty()) {
    try {
      text = FormatTakesInteger(Fmt) ? Format(Fmt, {v}) : Format(Fmt, {pd});
    } catch (const Exception&) {
      // A format that does not fit the value shows the plain percentage:
      // painting must not raise.
      text = IntToStr(v) + L"%";
    }
    // An empty range has no progress to show.
    p = (Max == Min || !std::isfinite(pd))
            ? 0
            : int(Round(std::clamp((pd - Min) * 100.0 / (double(Max) - Min), -1e6, 1e6)));
  } else {
    text = IntToStr(v) + L"%";
    p = v;
  }
  // DrawProgressLin derives the split point from p, so a value outside the range must not push the
  // filled part beyond the bar.
  p = std::clamp(p, 0, 100);
  return text;
}

// Draws the same text twice at the same place, each time clipped to one part of the bar, so
// letters crossing the boundary change colour there. Two one-pixel frames then go around the bar;
// margins Mx and My of at least 2 keep them inside the rectangle passed in.
void DrawProgressLin(TCanvas* Canvas, TRect r, TColor Color1, TColor TColor1, TColor Color2, TColor TColor2,
                     double pd, Integer Mx, Integer My, Integer Min, Integer Max, const UnicodeString& Fmt,
                     TColor BorderColor, bool print) {
  // The brush colour on entry is the surroundings' colour: it paints the outer frame and is back
  // in the brush at the end.
  const TColor SrcColor = Canvas->GetBrush()->GetColor();
  PenAndBrush(Canvas, Color1);
  Canvas->GetFont()->SetColor(TColor1);
  int p = 0;
  const UnicodeString text = ProgressLinText(Fmt, pd, Min, Max, p);
  r.Left += Mx;
  r.Right -= Mx;
  r.Top += My;
  r.Bottom -= My;
  TRect done = r;
  // With r from 10 to 110 and p 25 the filled part ends at 35; the second part starts at that same
  // column, so nothing is left uncovered.
  done.Right = r.Left + int(Round((r.Right - r.Left) * p / 100.0));
  const int x = r.Left + (r.Right - r.Left - Canvas->TextWidth(text)) / 2;
  // The sign suits a y axis that grows upward when printing. With text 12 high, a bar from 0 to 20
  // gives y 4 on screen, and one from 0 to -20 gives y -4 in print.
  const int d = print ? -1 : 1;
  const int y = r.Top + (r.Bottom - r.Top - Canvas->TextHeight(text) * d) / 2;
  Canvas->TextRect(done, x, y, text);
  PenAndBrush(Canvas, Color2);
  Canvas->GetFont()->SetColor(TColor2);
  const TRect rest = Rect(done.Right, r.Top, r.Right, r.Bottom);
  Canvas->TextRect(rest, x, y, text);
  Canvas->GetPen()->SetColor(SrcColor);
  r.Left -= 1;
  r.Top -= 1;
  r.Right += 1;
  r.Bottom += 1;
  if (BorderColor != clNone) {
    Canvas->GetBrush()->SetColor(BorderColor);
    Canvas->FrameRect(r);
  }
  Canvas->GetBrush()->SetColor(SrcColor);
  // Growing r a second time puts this frame just outside the BorderColor one.
  r.Left -= 1;
  r.Top -= 1;
  r.Right += 1;
  r.Bottom += 1;
  Canvas->FrameRect(r);
}

// Outlines a disc in grey, draws one spoke to the top and one at the angle for p, then floods the
// slice between them up to the grey lines. p is a percentage, running clockwise from the top.
void DrawProgressPie(TCanvas* Canvas, TRect r, TColor Color, Integer p, bool print) {
  const TColor grey = RGBToColor(128, 128, 128);
  Canvas->GetPen()->SetColor(grey);
  Canvas->GetPen()->SetWidth(1);
  Canvas->Ellipse(r);
  // These are offsets from r.Left and r.Top, not canvas coordinates, so each use adds the corner
  // again.
  const int cx = (r.Right - r.Left) / 2, cy = (r.Bottom - r.Top) / 2;
  Canvas->MoveTo(r.Left + cx, r.Top);
  Canvas->LineTo(r.Left + cx, r.Top + cy);
  // The previous LineTo left the pen at the centre, where this spoke starts. For p 25 the angle is
  // a quarter turn: sine 1 and cosine 0 put its end at the right, level with the centre. It has to
  // meet the outline, or the flood would escape through the gap.
  const double a = p / 100.0 * 2 * kPi;
  Canvas->LineTo(r.Left + int(Round((r.Right - r.Left + 1) * 0.5 * std::sin(a))) + cx,
                 r.Top - int(Round((r.Bottom - r.Top + 1) * 0.5 * std::cos(a))) + cy);
  Canvas->GetBrush()->SetColor(Color);
  // The fill starts just right of the top spoke, where the slice begins. At 0 both spokes coincide
  // and there is no slice, so flooding would colour the whole disc.
  if (p != 0) Canvas->FloodFill(r.Left + cx + 1, print ? r.Top - 2 : r.Top + 2, grey, fsBorder);
}

// Draws a bar from the middle of the cell, to the left for negative values and to the right for
// positive ones; the full Range takes half the width.
void DrawRangeIndicator(TCanvas* Canvas, TRect r, Integer Value, Integer Range, bool ShowValue, TColor NegColor,
                        TColor PosColor) {
  r.Left += 2;
  r.Top += 2;
  r.Right -= 2;
  r.Bottom -= 2;
  const int half = (r.Right - r.Left) / 2;
  const int range = std::abs(Range);
  // The bar and the text both use the limited value: 150 with a range of 100 shows as 100.
  Value = std::clamp(Value, -range, range);
  // Without a range there is no bar, only the value.
  const int x = range == 0 ? 0 : int(Round(double(half) * Value / range));
  if (Value < 0) {
    PenAndBrush(Canvas, NegColor);
    // x is negative here, so adding it gives the left edge: half 50, Value -30 and Range 60 make a
    // bar 25 wide that ends at the middle.
    Canvas->Rectangle(r.Left + half + x, r.Top, r.Left + half, r.Bottom);
  } else if (x != 0) {
    PenAndBrush(Canvas, PosColor);
    Canvas->Rectangle(r.Left + half, r.Top, r.Left + half + x, r.Bottom);
  }
  if (ShowValue) {
    HDC dc = Canvas->GetHandle();
    Canvas->TextExtent(L"");  // selects the canvas font
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(Canvas->GetFont()->GetColor())));
    const UnicodeString s = IntToStr(Value);
    RECT rr = *r.ptr();
    DrawTextW(dc, s.c_str(), int(s.size()), &rr, DT_CENTER);
  }
}

// Paints in layers: background, fill, percentage text, then the outline again. Position is a
// percentage and is not limited here, so the fill stays within the frame only up to 100. A
// vertical gauge fills from the bottom upward.
void DrawGauge(TCanvas* Canvas, TRect R, Integer Position, const TGaugeSettings& S) {
  const bool horizontal = S.Orientation == goHorizontal;
  int W = horizontal ? R.Right - R.Left : R.Bottom - R.Top;
  const TColor penColor = S.ShowBorder ? S.BorderColor : S.BackgroundColor;
  Canvas->GetBrush()->SetColor(S.BackgroundColor);
  Canvas->GetPen()->SetColor(penColor);
  Canvas->Rectangle(R);
  // The fill length leaves out one border pixel at each end.
  W -= 2;
  const bool GradDir = S.Orientation == goVertical;

  // With a gradient, the piece is halved along its length and the halves mirrored, so c lies in
  // the middle and cto at both long edges.
  auto paint = [&](const TRect& seg, TColor c, TColor cto) {
    if (S.ShowGradient) {
      TRect first, second;
      HalveRect(seg, horizontal, first, second);
      DrawGradient(Canvas, cto, c, S.Steps, first, GradDir);
      DrawGradient(Canvas, c, cto, S.Steps, second, GradDir);
    } else {
      Canvas->GetBrush()->SetColor(c);
      Canvas->FillRect(seg);
    }
  };

  if (Position > 0) {
    // Stacked mode lays the levels end to end, each in its own colour, and stop ends the chain at
    // the level Position falls in. With W 100, levels 30 and 70 and Position 80, the pieces are
    // 30, 40 and 10 long.
    if (S.Stacked) {
      bool stop = false;
      int w0;
      if (Position >= S.Level1Perc) {
        w0 = int(Round(S.Level1Perc / 100.0 * W));
      } else {
        w0 = int(Round(Position / 100.0 * W));
        stop = true;
      }
      const TRect seg0 = horizontal ? Rect(R.Left + 1, R.Top + 1, R.Left + 1 + w0, R.Bottom - 1)
                                    : Rect(R.Left + 1, R.Bottom - w0, R.Right - 1, R.Bottom - 1);
      paint(seg0, S.Level0Color, S.Level0ColorTo);
      if (!stop) {
        int w1;
        if (Position >= S.Level2Perc) {
          w1 = int(Round(W * (S.Level2Perc - S.Level1Perc) / 100.0));
        } else {
          w1 = int(Round(W * (Position - S.Level1Perc) / 100.0));
          stop = true;
        }
        const TRect seg1 = horizontal ? Rect(seg0.Right, R.Top + 1, seg0.Right + w1, R.Bottom - 1)
                                      : Rect(R.Left + 1, seg0.Top - w1, R.Right - 1, seg0.Top);
        paint(seg1, S.Level1Color, S.Level1ColorTo);
        if (!stop) {
          // At 100 the last piece takes whatever is left, so rounding leaves no gap: W 51 with
          // levels 30 and 70 gives 15 and 20, then 16 where rounding would give 15.
          const int w2 = Position == 100 ? W - w0 - w1 : int(Round(W * (Position - S.Level2Perc) / 100.0));
          const TRect seg2 = horizontal ? Rect(seg1.Right, R.Top + 1, seg1.Right + w2, R.Bottom - 1)
                                        : Rect(R.Left + 1, seg1.Top - 1 - w2, R.Right - 1, seg1.Top - 1);
          paint(seg2, S.Level3Color, S.Level3ColorTo);
        }
      }
    } else {
      TColor c, cto;
      // Without stacking the whole fill has one colour, picked by Position. The limits belong to
      // the higher level: with Level1Perc 30, 29 takes Level0Color and 30 takes Level1Color.
      if (Position < S.Level1Perc) {
        c = S.Level0Color;
        cto = S.Level0ColorTo;
      } else if (Position < S.Level2Perc) {
        c = S.Level1Color;
        cto = S.Level1ColorTo;
      } else if (Position < 100) {
        c = S.Level2Color;
        cto = S.Level2ColorTo;
      } else {
        c = S.Level3Color;
        cto = S.Level3ColorTo;
      }
      if (S.CompletionSmooth) {
        const int t = int(Round(Position / 100.0 * W));
        paint(horizontal ? Rect(R.Left + 1, R.Top + 1, R.Left + t + 1, R.Bottom - 1)
                         : Rect(R.Left + 1, R.Bottom - t - 1, R.Right - 1, R.Bottom - 1),
              c, cto);
      } else {
        Canvas->GetBrush()->SetColor(S.BackgroundColor);
        // The blocks are 7 pixels long with gaps of 2, hence the 9 below. An f of 50 gives five
        // blocks starting at 2, 11, 20, 29 and 38, then a part block of 4 at 47.
        const int f = int(Round(double(Position * W) / 100.0));
        auto block = [&](int start, int len) {
          // start: offset from the bar's origin edge (left, or bottom for a vertical bar)
          if (horizontal)
            paint(Rect(R.Left + start, R.Top + 2, R.Left + start + len, R.Bottom - 2), c, cto);
          else
            paint(Rect(R.Left + 2, R.Bottom - start - len, R.Right - 2, R.Bottom - start), c, cto);
        };
        if (f > 9) {
          int start = 2;
          for (int i = 0; i < f / 9; ++i) {
            block(start, 7);
            start += 9;
          }
          // A remainder of 1 or 2 falls into the gap between blocks and is not drawn.
          if (f % 9 > 2) block(start, f % 9 - 1);
          Canvas->GetBrush()->SetStyle(bsClear);
        } else if (f > 1) {
          // Up to 9 pixels make a single block, so small positions still show.
          block(2, f - 1);
        }
      }
    }
  }

  if (S.ShowPercentage) {
    Canvas->GetBrush()->SetStyle(bsClear);
    if (S.Font) {
      Canvas->GetFont()->SetName(S.Font->GetName());
      Canvas->GetFont()->SetSize(S.Font->GetSize());
      Canvas->GetFont()->SetStyle(S.Font->GetStyle());
    }
    Canvas->GetFont()->SetColor(S.FontColor);
    const UnicodeString text = IntToStr(Position) + L"%";
    if (horizontal) {
      Canvas->TextOut(R.Left + (R.Right - R.Left) / 2 - Canvas->TextWidth(text) / 2,
                      R.Top + (R.Bottom - R.Top) / 2 - Canvas->TextHeight(text) / 2, text);
    } else {
      TFont rotated;
      rotated.Assign(Canvas->GetFont());
      // The orientation is in tenths of a degree, so 900 makes the text read upward.
      rotated.SetOrientation(900);
      Canvas->SetFont(&rotated);
      // Turned text takes its height across and its width upward, so the two swap roles, and it
      // starts half its width below the middle.
      Canvas->TextOut(R.Left + (R.Right - R.Left) / 2 - Canvas->TextHeight(text) / 2,
                      R.Top + (R.Bottom - R.Top) / 2 + Canvas->TextWidth(text) / 2, text);
    }
  }
  // The outline is repeated over anything the fill or text put on it; the clear brush keeps the
  // inside intact.
  Canvas->GetPen()->SetColor(penColor);
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->Rectangle(R);
}

// Draws one shape in the box whose top-left corner is X, Y. The equal-sided shapes take the
// shorter side and stay at that corner rather than being centred.
void DrawShape(TCanvas* Canvas, Integer X, Integer Y, Integer Width, Integer Height, TCellShape Shape,
               TColor FillColor, TColor LineColor) {
  // A value outside the enumeration leaves the canvas untouched, colours included.
  if (int(Shape) < 0 || int(Shape) > int(csHalfStar)) return;
  Canvas->GetBrush()->SetColor(FillColor);
  Canvas->GetPen()->SetColor(LineColor);
  int sx = Width, sy = Height;
  if ((Shape == csCircle || Shape == csSquare || Shape == csRoundSquare) && sx != sy) sx = sy = std::min(sx, sy);
  // Angles run clockwise from the top in degrees. True puts a point on the full radius, false on a
  // third of it: in a 30 by 30 box the radii are 15 and 5.
  auto star = [&](std::initializer_list<std::pair<int, bool>> angles) {
    const int rx = sx / 2, ry = sy / 2, cx = X + rx, cy = Y + ry;
    std::vector<TPoint> pts;
    for (auto [deg, outer] : angles) {
      const double a = deg * kPi / 180.0;
      const double r1 = outer ? rx : rx / 3.0, r2 = outer ? ry : ry / 3.0;
      pts.push_back(Point(cx + int(Round(std::sin(a) * r1)), cy - int(Round(std::cos(a) * r2))));
    }
    Canvas->Polygon(pts);
  };
  switch (Shape) {
    case csRectangle:
    case csSquare: Canvas->Rectangle(X + 1, Y + 1, X + sx - 1, Y + sy - 1); break;
    case csCircle:
    case csEllips: Canvas->Ellipse(X, Y, X + sx, Y + sy); break;
    case csTriangleLeft: Canvas->Polygon({Point(X + sx, Y), Point(X + sx, Y + sy), Point(X, Y + sy / 2)}); break;
    case csTriangleRight: Canvas->Polygon({Point(X, Y), Point(X, Y + sy), Point(X + sx, Y + sy / 2)}); break;
    case csTriangleUp: Canvas->Polygon({Point(X, Y + sy), Point(X + sx, Y + sy), Point(X + sx / 2, Y)}); break;
    case csTriangleDown: Canvas->Polygon({Point(X, Y), Point(X + sx, Y), Point(X + sx / 2, Y + sy)}); break;
    case csDiamond: {
      // Doubling the halves keeps the diamond symmetric for odd sizes: a width of 11 puts its
      // corners at 0, 5 and 10.
      const int hx = sx / 2, hy = sy / 2;
      Canvas->Polygon({Point(X, Y + hy), Point(X + hx, Y), Point(X + 2 * hx, Y + hy), Point(X + hx, Y + 2 * hy)});
      break;
    }
    case csLineVert: Canvas->Rectangle(X + sx / 2, Y, X + sx / 2 + 1, Y + sy); break;
    case csLineHorz: Canvas->Rectangle(X, Y + sy / 2, X + sx, Y + sy / 2 + 1); break;
    case csRoundRect:
    case csRoundSquare: Canvas->RoundRect(X, Y, X + sx, Y + sy, 10, 10); break;
    case csStar:
      star({{0, true}, {36, false}, {72, true}, {108, false}, {144, true}, {180, false}, {216, true}, {252, false},
            {288, true}, {324, false}});
      break;
    // The points at 0 and 180 degrees both lie on the vertical axis, so closing the polygon gives
    // a straight right edge and leaves the left half of the star.
    case csHalfStar: star({{0, true}, {180, false}, {216, true}, {252, false}, {288, true}, {324, false}}); break;
    case csArrowUp:
    case csArrowDown: {
      // An even width gives the tip a whole middle column: 21 becomes 20, with the tip at 10 and
      // the shaft from 5 to 15.
      if (sx % 2) --sx;
      const int q = sx / 4;
      // Swapping tip and tail lets one list of points serve both directions.
      const int tip = Shape == csArrowUp ? Y : Y + sy, tail = Shape == csArrowUp ? Y + sy : Y;
      Canvas->Polygon({Point(X, Y + sy / 2), Point(X + sx / 2, tip), Point(X + sx, Y + sy / 2),
                       Point(X + 3 * q, Y + sy / 2), Point(X + 3 * q, tail), Point(X + q, tail),
                       Point(X + q, Y + sy / 2)});
      break;
    }
    case csArrowLeft:
    case csArrowRight: {
      if (sy % 2) --sy;
      const int q = sy / 4;
      const int tip = Shape == csArrowLeft ? X : X + sx, tail = Shape == csArrowLeft ? X + sx : X;
      Canvas->Polygon({Point(tip, Y + sy / 2), Point(X + sx / 2, Y), Point(X + sx / 2, Y + q), Point(tail, Y + q),
                       Point(tail, Y + 3 * q), Point(X + sx / 2, Y + 3 * q), Point(X + sx / 2, Y + sy)});
      break;
    }
  }
}

// X, Y is the middle of the top edge; the triangle is 6 wide and points 3 down.
void DrawTriangle(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
  PenAndBrush(Canvas, Color);
  Canvas->Polygon({Point(X - 3, Y), Point(X + 3, Y), Point(X, Y + 3)});
}

// Draws a red zigzag under ErrLen characters from ErrPos, counted from 0. A temporary edit control
// is asked where the characters lie, and those places are then moved by the corner of Rect onto
// Canvas.
void DrawErrorLines(HWND Parent, TCanvas* Canvas, const UnicodeString& TmpStr, TRect Rect, Integer Height,
                    Integer ErrPos, Integer ErrLen) {
  // A hidden edit of the parent's font lays the text out as the user sees it.
  HWND edit = CreateWindowExW(0, L"EDIT", TmpStr.c_str(), WS_CHILD | ES_AUTOHSCROLL, Rect.Left, Rect.Top,
                              Rect.Right - Rect.Left, Rect.Bottom - Rect.Top, Parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  // Without the control nothing can be measured, so no mark is drawn.
  if (!edit) return;
  if (Parent) SendMessageW(edit, WM_SETFONT, SendMessageW(Parent, WM_GETFONT, 0, 0), FALSE);
  const int len = int(TmpStr.size());
  auto pos = [edit](int index) {
    // An index below zero, such as len - 1 for an empty text, is asked as 0.
    const LRESULT r = SendMessageW(edit, EM_POSFROMCHAR, WPARAM(std::max(index, 0)), 0);
    if (r == -1) return TPoint{0, 0};
    // The two halves are signed: a character scrolled out on the left has a negative x, which
    // would turn into a large positive one without the cast to short.
    return TPoint{short(LOWORD(r)), short(HIWORD(r))};
  };
  // The edit answers nothing for the place after the last character: that is
  // the last character's place plus its width.
  auto endPos = [&]() {
    const LRESULT r = SendMessageW(edit, EM_POSFROMCHAR, WPARAM(len), 0);
    if (r != -1) return TPoint{short(LOWORD(r)), short(HIWORD(r))};
    if (len == 0) return TPoint{0, 0};
    TPoint last = pos(len - 1);
    HDC dc = GetDC(edit);
    // A fresh DC does not carry the control's font, so it is selected for measuring and the old
    // one put back before the release.
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(edit, WM_GETFONT, 0, 0)));
    SIZE sz{};
    GetTextExtentPoint32W(dc, &TmpStr[len - 1], 1, &sz);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    last.X += sz.cx;
    return last;
  };
  TPoint p1, p2;
  // An error at or past the end of the text has no character to sit under, so its mark begins 4
  // pixels after the last one.
  if (ErrPos < len) {
    p1 = pos(ErrPos);
  } else {
    p1 = endPos();
    p1.X += 4;
  }
  if (ErrPos + ErrLen < len) {
    p2 = pos(ErrPos + ErrLen - 1);
  } else {
    p2 = pos(len - 1);
    p2.X += 4;
    // Taking the start's y keeps both ends of the zigzag on the same line.
    p2.Y = p1.Y;
  }
  // Both lambdas send messages to the control, so it can go only after p1 and p2 are known.
  DestroyWindow(edit);
  Canvas->GetPen()->SetColor(clRed);
  Canvas->GetPen()->SetWidth(2);
  Canvas->MoveTo(Rect.Left + p1.X, Rect.Top + p1.Y + Height + 3);
  const int base = Rect.Top + p2.Y + Height;
  int l = p1.X, o = 3;
  // Each stroke goes 3 pixels right and flips between 0 and 3 down. From 10 to 16 it reaches 13,
  // 16 and 19, and the stroke after the loop ends at 22. That last stroke is drawn even if p2 lies
  // left of p1, so some mark appears.
  while (l <= p2.X) {
    o = o == 3 ? 0 : 3;
    Canvas->LineTo(Rect.Left + l + 3, base + o);
    l += 3;
  }
  o = o == 3 ? 0 : 3;
  Canvas->LineTo(Rect.Left + l + 3, base + o);
}

namespace {

// States without a tone of their own use Background; csDown maps to Selected.
const TColorTone& ToneFor(const TColorTones& t, TControlState s) {
  switch (s) {
    case csHover: return t.Hover;
    case csDown: return t.Selected;
    case csDisabled: return t.Disabled;
    default: return t.Background;
  }
}

// Themed drawing needs the bound library; without it the classic look is used.
TControlDrawStyle Effective(TControlDrawStyle s) {
  return (s == cdsXPTheme && !RedOVIR::DLLLoaded) ? cdsClassic : s;
}

// Opens and closes the theme within the call, so no handle outlives it. Callers reach it through
// Effective, which lets cdsXPTheme through only while the library is bound.
void Themed(HWND wnd, HDC dc, const wchar_t* cls, int part, int state, const TRect& r) {
  HTHEME th = RedOVIR::OpenThemeData(wnd, cls);
  RECT rr = *r.ptr();
  RedOVIR::DrawThemeBackground(th, dc, part, state, &rr, nullptr);
  RedOVIR::CloseThemeData(th);
}

void Frame(HDC dc, const TRect& r, UINT type, UINT state) {
  RECT rr = *r.ptr();
  DrawFrameControl(dc, &rr, type, state);
}

}  // namespace

// Draws the drop-down button at the right end of ARect. Hover and pressed looks exist only in
// cdsMetro; the other styles tell just disabled from the rest.
void DrawComboButton(TCanvas* Canvas, HWND Handle, TRect ARect, TControlDrawStyle AControlStyle,
                     TControlState AState, const TColorTones& ATones, float DPIScale) {
  TRect r = ARect;
  // A scale that is not finite counts as 1. With Right 200 and scale 2 the button starts at 166,
  // and the shift below moves it to 164..198.
  r.Left = r.Right - int(Round(17.0 * (std::isfinite(DPIScale) ? DPIScale : 1.0f)));
  r.Top += 1;
  r.Bottom -= 1;
  r.Left -= 2;
  r.Right -= 2;
  const UINT inactive = AState == csDisabled ? DFCS_INACTIVE : 0;
  switch (Effective(AControlStyle)) {
    case cdsXPTheme: Themed(Handle, Canvas->GetHandle(), L"combobox", 1, AState == csDisabled ? 4 : 1, r); break;
    case cdsClassic: Frame(Canvas->GetHandle(), r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | inactive); break;
    case cdsFlat: Frame(Canvas->GetHandle(), r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | inactive | DFCS_FLAT); break;
    case cdsMetro: {
      r.Left += 3;
      const TColorTone& tone = ToneFor(ATones, AState);
      PenAndBrush(Canvas, tone.BrushColor);
      Canvas->Rectangle(r);
      // The divider and arrow take Background colours in every state; only the button face follows
      // AState.
      Canvas->GetPen()->SetColor(ATones.Background.BorderColor);
      Canvas->MoveTo(r.Left + 1, r.Top);
      Canvas->LineTo(r.Left + 1, r.Bottom);
      PenAndBrush(Canvas, ATones.Background.TextColor);
      Canvas->Polygon({Point(r.Left + 5, r.Top + 8), Point(r.Left + 11, r.Top + 8), Point(r.Left + 8, r.Top + 11)});
      break;
    }
  }
}

// Draws the button face in the chosen style, then the caption over it in the canvas font, which
// the caller sets beforehand.
void DrawButton(TCanvas* Canvas, HWND AHandle, TRect ARect, TControlDrawStyle AControlStyle, TControlState AState,
                const TColorTones& ATones, bool Prefix, const UnicodeString& ACaption) {
  TRect r = ARect;
  UINT state = DFCS_BUTTONPUSH;
  if (AState == csHover) state |= DFCS_HOT;
  if (AState == csDown) state |= DFCS_PUSHED;
  if (AState == csDisabled) state |= DFCS_INACTIVE;
  switch (Effective(AControlStyle)) {
    case cdsXPTheme: {
      const int s = AState == csHover ? 2 : AState == csDown ? 3 : AState == csDisabled ? 4 : 1;
      Themed(AHandle, Canvas->GetHandle(), L"button", 1, s, r);
      break;
    }
    case cdsClassic: Frame(Canvas->GetHandle(), r, DFC_BUTTON, state); break;
    case cdsFlat: Frame(Canvas->GetHandle(), r, DFC_BUTTON, state | DFCS_FLAT); break;
    case cdsMetro: {
      const TColorTone& tone = ToneFor(ATones, AState);
      Canvas->GetBrush()->SetColor(tone.BrushColor);
      Canvas->GetPen()->SetColor(tone.BorderColor);
      Canvas->Rectangle(r);
      break;
    }
  }
  if (!ACaption.empty()) {
    Canvas->GetBrush()->SetStyle(bsClear);
    // The uneven trim moves the centred caption slightly down.
    r.Top += 4;
    r.Bottom -= 3;
    HDC dc = Canvas->GetHandle();
    Canvas->TextExtent(L"");  // selects the canvas font
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(Canvas->GetFont()->GetColor())));
    RECT rr = *r.ptr();
    // Without Prefix an ampersand is shown as it is; with it, it underlines the next character.
    DrawTextW(dc, ACaption.c_str(), int(ACaption.size()), &rr,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | (Prefix ? 0 : DT_NOPREFIX));
  }
}

// Splits a strip 15 pixels wide at the right end of ARect into an up and a down button; the left
// edge of ARect plays no part. AState applies to both halves alike.
void DrawSpinButtons(TCanvas* Canvas, HWND Handle, TRect ARect, TControlDrawStyle AControlStyle,
                     TControlState AState, const TColorTones& ATones) {
  TRect r = ARect;
  r.Left = r.Right - 15;
  r.Left -= 1;
  r.Right -= 1;
  r.Top -= 1;
  r.Bottom -= 1;
  const int mid = r.Top + (r.Bottom - r.Top) / 2;
  const UINT inactive = AState == csDisabled ? DFCS_INACTIVE : 0;
  const TRect up = Rect(r.Left, r.Top, r.Right, mid);
  // The resolved style is kept because the shared classic and flat branch has to test it again for
  // DFCS_FLAT.
  const TControlDrawStyle style = Effective(AControlStyle);
  switch (style) {
    case cdsXPTheme: {
      const int s = AState == csDisabled ? 4 : 1;
      Themed(Handle, Canvas->GetHandle(), L"spin", 1, s, up);
      Themed(Handle, Canvas->GetHandle(), L"spin", 2, s, Rect(r.Left, mid, r.Right, r.Bottom));
      break;
    }
    case cdsClassic:
    case cdsFlat: {
      const UINT flat = style == cdsFlat ? DFCS_FLAT : 0;
      Frame(Canvas->GetHandle(), up, DFC_SCROLL, DFCS_SCROLLUP | inactive | flat);
      // The lower button starts one row below mid, leaving a line between the two; the themed
      // halves above touch each other.
      Frame(Canvas->GetHandle(), Rect(r.Left, mid + 1, r.Right, r.Bottom), DFC_SCROLL,
            DFCS_SCROLLDOWN | inactive | flat);
      break;
    }
    case cdsMetro: {
      const TColorTone& tone = ToneFor(ATones, AState);
      PenAndBrush(Canvas, tone.BrushColor);
      Canvas->Rectangle(up);
      Canvas->Rectangle(r.Left, mid + 1, r.Right, r.Bottom);
      PenAndBrush(Canvas, clBlack);
      // The arrows have fixed offsets from each half's top edge, so they do not grow or re-centre
      // with the control's height.
      Canvas->Polygon({Point(r.Left + 5, r.Top + 5), Point(r.Left + 9, r.Top + 5), Point(r.Left + 7, r.Top + 3)});
      const int t2 = mid + 1;
      Canvas->Polygon({Point(r.Left + 5, t2 + 1), Point(r.Left + 9, t2 + 1), Point(r.Left + 7, t2 + 3)});
      break;
    }
  }
}

}  // namespace ZezOdor
