// The clock's look: the appearance and settings objects, the unit's GDI+
// routines and the five drawing steps of the face (background, marks,
// numbers, AM/PM box, needles).
#include <cmath>

#include "dropdowns/ZuvTimePickerDropDown.h"
#include "render/ZuvGDIP.h"
#include "vcl/Classes.h"
#include "vcl/DateUtils.h"
#include "vcl/Math.h"

namespace {
// Holds the clock's look and live-mode settings and draws its face from them. The setters of both
// settings classes report real changes through OnChange, while Assign copies most fields silently
// and leaves the report to a few setters at its end. The drawing methods read the appearance
// afresh and share one geometry from GetCenterPoint and GetRadius: background and border, then
// marks and numbers, then the AM/PM box and the needles. Marks, needles and shapes go through
// GDI+, the numbers and the AM/PM frame through the canvas. The free routines for text, rounded
// shapes and pictures serve these steps.
constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180; }
Integer Nearest(double v) { return Integer(Round(v)); }

// The raw bytes of a colour value, system colours not resolved.
ARGB RawColor(TColor c, Byte alpha) {
  // A TColor keeps red in its low byte, then green, then blue. For a system colour those bytes
  // hold its index: clBtnShadow, index 16, gives red 16, green 0, blue 0.
  const uint32_t v = uint32_t(c);
  return ZuvGDIP::MakeColor(alpha, Byte(v), Byte(v >> 8), Byte(v >> 16));
}
}  // namespace

// ---- Appearance -------------------------------------------------------------------------

TWatchAppearance::TWatchAppearance()
    : FAMPMFont(std::make_unique<TFont>()), FHourFont(std::make_unique<TFont>()),
      FPicture(std::make_unique<TPicture>()) {
  // A picture altered in place reports through this object. The fonts have no such link, so a
  // change to them is reported when it comes through SetAMPMFont or SetHourFont.
  FPicture->OnChange = [this](TObject*) { Changed(); };
  InitializeDefault();
}

// The handler captures this, so it is removed before the members go and the picture's own
// destruction cannot call Changed.
TWatchAppearance::~TWatchAppearance() { FPicture->OnChange = nullptr; }

// Writes the fields directly, so that the whole reset gives one report at the end instead of one
// per property. The picture is left as it is. The same values stand in the member initialisers and
// as defaults in DeclareProperties; keep the three in step.
void TWatchAppearance::InitializeDefault() {
  FAMPMFont->SetName(L"Tahoma");
  FAMPMFont->SetSize(10);
  FAMPMBorderColor = clBlack;
  FAMPMColor = clWhite;
  FAMPMFrame = apRect;
  FBorderColor = clBlack;
  FBorderWidth = 4;
  FBackgroundColor = clWhite;
  FBackgroundColorTo = clNone;
  FBackgroundGradient = wgVertical;
  FCenterPointBorderColor = clNone;
  FCenterPointOuterBorderColor = clNone;
  FCenterPointColor = clBlack;
  FCenterPointSize = 4;
  FHourFont->SetName(L"Tahoma");
  FHourFont->SetSize(8);
  FHourColor = clBlack;
  FHourMarkLength = 0;
  FHourMarkWidth = 1;
  FHourMarkStyle = hmsLine;
  FHourPointer = clBlack;
  FHourPointerShadow = clBtnShadow;
  FHourPointerSize = 4;
  FMinuteColor = clGray;
  FMinutePointer = clBlack;
  FMinutePointerShadow = clBtnShadow;
  FMinutePointerSize = 3;
  FMinuteMarkLength = 0;
  FMinuteMarkWidth = 1;
  FPointerStyle = psLine;
  FSecondPointer = clRed;
  FSecondPointerSize = 1;
  FShape = wsCircle;
  FSize = 0;
  FTickMarks = tmAll;
  Changed();
}

void TWatchAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TWatchAppearance*>(Source);
  // A source of another class is left to the base.
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  const TColor outer = FCenterPointOuterBorderColor;
  const TTickMarks ticks = FTickMarks;
  const THourMarkStyle markStyle = FHourMarkStyle;
  const TNotifyEvent pictureChange = FPicture->OnChange;
  // Silenced during the copy, so that the picture's change does not reach a listener while most
  // fields still hold old values.
  FPicture->OnChange = nullptr;
  FAMPMFont->Assign(s->FAMPMFont.get());
  FHourFont->Assign(s->FHourFont.get());
  FPicture->Assign(s->FPicture.get());
  FPicture->OnChange = pictureChange;
  FAMPMBorderColor = s->FAMPMBorderColor;
  FAMPMColor = s->FAMPMColor;
  FAMPMFrame = s->FAMPMFrame;
  FBorderColor = s->FBorderColor;
  FBorderWidth = s->FBorderWidth;
  FBackgroundColor = s->FBackgroundColor;
  FBackgroundColorTo = s->FBackgroundColorTo;
  FBackgroundGradient = s->FBackgroundGradient;
  FCenterPointBorderColor = s->FCenterPointBorderColor;
  FCenterPointColor = s->FCenterPointColor;
  FCenterPointSize = s->FCenterPointSize;
  FHourColor = s->FHourColor;
  FHourMarkLength = s->FHourMarkLength;
  FHourMarkWidth = s->FHourMarkWidth;
  FHourPointer = s->FHourPointer;
  FHourPointerShadow = s->FHourPointerShadow;
  FHourPointerSize = s->FHourPointerSize;
  FMinuteColor = s->FMinuteColor;
  FMinutePointer = s->FMinutePointer;
  FMinutePointerShadow = s->FMinutePointerShadow;
  FMinutePointerSize = s->FMinutePointerSize;
  FMinuteMarkLength = s->FMinuteMarkLength;
  FMinuteMarkWidth = s->FMinuteMarkWidth;
  FPointerStyle = s->FPointerStyle;
  FSecondPointer = s->FSecondPointer;
  FSecondPointerSize = s->FSecondPointerSize;
  FShape = s->FShape;
  FSize = s->FSize;
  // These three go through their setters, which report a change.
  FCenterPointOuterBorderColor = outer;
  FTickMarks = ticks;
  FHourMarkStyle = markStyle;
  // Called last, so a listener they notify finds the directly copied fields already new.
  SetCenterPointOuterBorderColor(s->FCenterPointOuterBorderColor);
  SetTickMarks(s->FTickMarks);
  SetHourMarkStyle(s->FHourMarkStyle);
}

// ---- Settings -----------------------------------------------------------------------------

void TWatchSettings::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TWatchSettings*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  // Stored before SetAuto, so a listener it notifies already reads the new offset and
  // second-needle flag.
  FSeconds = s->FSeconds;
  FTimeOffset = s->FTimeOffset;
  SetAuto(s->FAuto);
}

void TWatchSettings::SetAuto(bool Value) {
  // An equal value is not reported, which spares listeners needless work and ends loops in which a
  // listener sets the same value again.
  if (FAuto == Value) return;
  FAuto = Value;
  Changed();
}

void TWatchSettings::SetSecond(bool Value) {
  if (FSeconds == Value) return;
  FSeconds = Value;
  Changed();
}

void TWatchSettings::SetTimeOffset(Integer Value) {
  if (FTimeOffset == Value) return;
  FTimeOffset = Value;
  Changed();
}

// ---- Routines of the unit ----------------------------------------------------------------

namespace ZuvTimePickerDropDown {

// Measures the text and, with RealDraw, draws it with the same font, layout and format, so the
// returned box fits what is drawn. With nothing to work on, such as no surface, no text or no
// font, it returns an empty rectangle.
TRect DrawGDIPText(TCanvas* Canvas, TGPGraphics* g, TAlignment Alignment, const TRect& r,
                   const UnicodeString& Caption, const UnicodeString& WideCaption, TFont* AFont, bool Enabled,
                   bool RealDraw, TAntiAlias AntiAlias) {
  TRect result(0, 0, 0, 0);
  if ((!g && !Canvas) || (Caption.empty() && WideCaption.empty()) || !AFont) return result;
  std::unique_ptr<TGPGraphics> own;
  if (!g) {
    // Without a GDI+ surface a temporary one is made on the canvas; own frees it on return.
    own = std::make_unique<TGPGraphics>(Canvas->GetHandle());
    g = own.get();
  }
  auto family = std::make_unique<TGPFontFamily>(AFont->GetName());
  // A missing family shows up as a status, not as an exception, so it has to be asked for before
  // the font is built.
  const Status fs = family->GetLastStatus();
  if (fs == Gdiplus::FontFamilyNotFound || fs == Gdiplus::FontStyleNotFound)
    family = std::make_unique<TGPFontFamily>(L"Arial");
  // The bits are GDI+ font style values and add up: bold italic is 1 + 2 = 3. Strikeout is not
  // carried over.
  Integer style = 0;
  const TFontStyles st = AFont->GetStyle();
  if (st.Contains(fsBold)) style |= 1;
  if (st.Contains(fsItalic)) style |= 2;
  if (st.Contains(fsUnderline)) style |= 4;
  // The size is given in points, so GDI+ scales it to the surface's resolution.
  TGPFont font(family.get(), float(AFont->GetSize()), style, Gdiplus::UnitPoint);
  g->SetSmoothingMode(4);
  const TGPRectF layout = ZuvGDIP::MakeRect(float(r.Left), float(r.Top), float(r.Width()), float(r.Height()));
  TGPStringFormat format(0, 0);
  format.SetAlignment(Alignment == taRightJustify ? Gdiplus::StringAlignmentFar
                      : Alignment == taCenter     ? Gdiplus::StringAlignmentCenter
                                                  : Gdiplus::StringAlignmentNear);
  // Text starts at the top of the rectangle; Alignment affects the horizontal position alone.
  format.SetLineAlignment(Gdiplus::StringAlignmentNear);
  // An ampersand is not printed but underlines the character after it.
  format.SetHotkeyPrefix(Gdiplus::HotkeyPrefixShow);
  format.SetTrimming(Gdiplus::StringTrimmingNone);
  TGPSolidBrush brush(ZuvGDIP::ColorToARGB(Enabled ? AFont->GetColor() : clGray));
  // Other modes keep the surface's present hint. On a caller's surface the hint and the smoothing
  // mode set here remain in force afterwards.
  if (AntiAlias == aaClearType) g->SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
  if (AntiAlias == aaAntiAlias) g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  // WideCaption is a fallback, used when Caption is empty.
  const UnicodeString text = Caption.empty() ? WideCaption : Caption;
  TGPRectF box;
  g->MeasureString(text, Integer(text.size()), &font, layout, &format, box);
  // The far edges are rounded from the exact sums: X 2.4 and width 3.3 give a right edge of 5.7,
  // so 6, where rounding the parts first would give 5.
  result = TRect(Nearest(box.X), Nearest(box.Y), Nearest(box.X + box.Width), Nearest(box.Y + box.Height));
  if (RealDraw) g->DrawString(text, Integer(text.size()), &font, layout, &format, &brush);
  return result;
}

namespace {
// The rounded outline that DrawRoundRect and FillRoundRect share.
void RoundPath(TGPGraphicsPath& p, float X, float Y, float W, float H, float r) {
  // The straight edges stop short of the arcs and GDI+ joins the gap. With X 0, W 100 and r 8 the
  // top line ends at 84, while the arc starts at 92, and the joining piece runs along the same
  // edge.
  p.AddLine(X + r, Y, X + W - 2 * r, Y);
  p.AddArc(X + W - 2 * r, Y, 2 * r, 2 * r, 270, 90);
  p.AddLine(X + W, Y + r, X + W, Y + H - 2 * r);
  p.AddArc(X + W - 2 * r, Y + H - 2 * r, 2 * r, 2 * r, 0, 90);
  p.AddLine(X + W - 2 * r, Y + H, X + r, Y + H);
  p.AddArc(X, Y + H - 2 * r, 2 * r, 2 * r, 90, 90);
  p.AddLine(X, Y + H - 2 * r, X, Y + r);
  p.AddArc(X, Y, 2 * r, 2 * r, 180, 90);
  // Joins the end to the start, so a pen draws a proper corner there instead of two line ends.
  p.CloseFigure();
}
}  // namespace

void DrawRoundRect(TGPGraphics* graphics, TGPPen* Pen, float X, float Y, float Width, float Height, float Radius) {
  TGPGraphicsPath p(Gdiplus::FillModeAlternate);
  RoundPath(p, X, Y, Width, Height, Radius);
  graphics->DrawPath(Pen, &p);
}

void FillRoundRect(TGPGraphics* graphics, TGPBrush* Brush, float X, float Y, float Width, float Height,
                   float Radius) {
  TGPGraphicsPath p(Gdiplus::FillModeAlternate);
  RoundPath(p, X, Y, Width, Height, Radius);
  graphics->FillPath(Brush, &p);
}

TGPGraphicsPath* CreateRoundRectangle(float l, float t, float w, float h, float r) {
  auto* p = new TGPGraphicsPath(Gdiplus::FillModeAlternate);
  // Goes clockwise from the left edge. An arc's box is 2 * r wide, and the start angles 180, 270,
  // 0 and 90 name the left, top, right and bottom points, so the lines between them begin and end
  // exactly r from the corners.
  p->AddArc(l, t, 2 * r, 2 * r, 180, 90);
  p->AddLine(l + r, t, l + w - r, t);
  p->AddArc(l + w - 2 * r, t, 2 * r, 2 * r, 270, 90);
  p->AddLine(l + w, t + r, l + w, t + h - r);
  p->AddArc(l + w - 2 * r, t + h - 2 * r, 2 * r, 2 * r, 0, 90);
  p->AddLine(l + w - r, t + h, l + r, t + h);
  p->AddArc(l, t + h - 2 * r, 2 * r, 2 * r, 90, 90);
  p->AddLine(l, t + h - r, l, t + r);
  p->CloseFigure();
  return p;
}

TGPGraphicsPath* CreateGDIPRectangle(float l, float t, float w, float h) {
  auto* p = new TGPGraphicsPath(Gdiplus::FillModeAlternate);
  p->AddLine(l, t, l + w, t);
  p->AddLine(l + w, t, l + w, t + h);
  p->AddLine(l + w, t + h, l, t + h);
  // Adds the left edge, which has no AddLine of its own.
  p->CloseFigure();
  return p;
}

// Passes the picture to GDI+ as bytes: it is saved to memory, copied into a COM stream and decoded
// from there, so the graphic must save itself in a format that GDI+ reads.
void DrawGDIPImage(TGPGraphics* gr, TCanvas* Canvas, const TRect& R, TGraphic* bmp, bool Stretch, bool Transparent) {
  if ((!gr && !Canvas) || !bmp) return;
  std::unique_ptr<TGPGraphics> own;
  if (!gr) {
    own = std::make_unique<TGPGraphics>(Canvas->GetHandle());
    own->SetSmoothingMode(4);
    gr = own.get();
  }
  TMemoryStream ms;
  bmp->SaveToStream(&ms);
  const SIZE_T size = SIZE_T(ms.GetSize());
  // CreateStreamOnHGlobal requires a movable block.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!mem) throw Exception(L"Could not allocate memory for image");
  IStream* stream = nullptr;
  // The stream owns the block from here on and frees it with itself.
  if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream)) || !stream) {
    // No stream took the block over, so it has to be freed here.
    GlobalFree(mem);
    return;
  }
  ULONG written = 0;
  stream->Write(ms.GetMemory(), ULONG(size), &written);
  // After a short write the bytes would be an incomplete picture, so nothing is drawn.
  if (written == size) {
    LARGE_INTEGER zero{};
    // Writing left the position at the end; the decoder must start at the first byte.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    // Lives inside this block, so it is destroyed before the stream it reads from is released
    // below.
    TGPImage image(stream);
    if (image.GetLastStatus() == Gdiplus::Ok) {
      // A PNG brings its own transparency and needs no colour key. On this path the picture is
      // placed by its top-left corner and Stretch has no effect.
      if (!Transparent || image.GetFormat() == ifPNG) {
        gr->DrawImage(&image, Integer(R.Left), Integer(R.Top));
      } else {
        // The colour key is the top-left pixel, read through a second view
        // of the same bytes so the image keeps its own.
        ARGB key = 0;
        IStream* view = nullptr;
        if (SUCCEEDED(stream->Clone(&view)) && view) {
          view->Seek(zero, STREAM_SEEK_SET, nullptr);
          TGPBitmap probe(view);
          probe.GetPixel(0, 0, key);
          view->Release();
        }
        // The key is made opaque to match opaque pixels: 0x00FF00FF becomes 0xFFFF00FF.
        key |= 0xFF000000;
        TGPImageAttributes attrs;
        // The low and high bounds are equal, so exactly one colour vanishes and close shades stay
        // visible.
        attrs.SetColorKey(key, key, Gdiplus::ColorAdjustTypeDefault);
        const float w = float(image.GetWidth()), h = float(image.GetHeight());
        const TGPRectF dest = Stretch ? ZuvGDIP::MakeRect(float(R.Left), float(R.Top), float(R.Width()), float(R.Height()))
                                      : ZuvGDIP::MakeRect(float(R.Left), float(R.Top), w, h);
        gr->DrawImage(&image, dest, 0, 0, w, h, Gdiplus::UnitPixel, &attrs);
      }
    }
  }
  // Releasing the stream also frees the memory block handed to it.
  stream->Release();
}

bool PtInEllipse(const TPoint& P, const TRect& R) {
  HRGN rgn = CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom);
  // The answer is stored first, because the region must be deleted before the return or its GDI
  // handle would leak.
  const bool in = PtInRegion(rgn, P.X, P.Y) != 0;
  DeleteObject(rgn);
  return in;
}

}  // namespace ZuvTimePickerDropDown

using namespace ZuvTimePickerDropDown;

// ---- The face ----------------------------------------------------------------------------

void TZuvWatch::DrawBackground(TGPGraphics* g, TCanvas*, const TRect& B) {
  if (!g) return;
  const TWatchAppearance* a = FAppearance.get();
  const TColor c1 = a->GetBackgroundColor();
  // clNone as the second colour means a plain fill: the gradient then runs from c1 to c1.
  const TColor c2 = a->GetBackgroundColorTo() == clNone ? c1 : a->GetBackgroundColorTo();
  const TPoint c = GetCenterPoint();
  const float R = float(GetRadius());
  const float l = float(B.Left), t = float(B.Top), w = float(B.Width()), h = float(B.Height());
  // The circle is placed by centre and radius, not by B: its box starts at the centre minus R and
  // is 2 * R wide. The other shapes fill B itself.
  const float ex = float(c.X) - R, ey = float(c.Y) - R;
  const TWatchShape shape = a->GetShape();
  TGraphic* picture = a->GetPicture()->GetGraphic();
  // A picture takes the place of the colour fill, but the border below is still drawn over it.
  if (picture && !picture->Empty()) {
    DrawGDIPImage(g, nullptr, B, picture, true, true);
  } else if (c1 != clNone && a->GetBackgroundGradient() != wgRadial) {
    const Gdiplus::LinearGradientMode mode = a->GetBackgroundGradient() == wgVertical ? Gdiplus::LinearGradientModeVertical
                                             : a->GetBackgroundGradient() == wgDiagonalForward
                                                 ? Gdiplus::LinearGradientModeForwardDiagonal
                                                 : Gdiplus::LinearGradientModeBackwardDiagonal;
    // GDI+ cannot build a linear gradient over an empty rectangle, so a clock without any area
    // skips the fill.
    if (w > 0 && h > 0) {
      TGPLinearGradientBrush brush(ZuvGDIP::MakeRect(l, t, w, h), ZuvGDIP::ColorToARGB(c1), ZuvGDIP::ColorToARGB(c2),
                                   mode);
      if (shape == wsCircle)
        g->FillEllipse(&brush, ex, ey, 2 * R, 2 * R);
      else if (shape == wsRect)
        g->FillRectangle(&brush, l, t, w, h);
      else
        FillRoundRect(g, &brush, l, t, w, h, 8);
    }
  } else if (c1 != clNone) {
    // The radial fill needs a path, since its brush shades from the centre point outwards to that
    // path's edge. The pointer owns the path, including those the Create functions return.
    std::unique_ptr<TGPGraphicsPath> path;
    if (shape == wsCircle) {
      path = std::make_unique<TGPGraphicsPath>(Gdiplus::FillModeAlternate);
      path->AddEllipse(ex, ey, 2 * R, 2 * R);
    } else if (shape == wsRect) {
      path.reset(CreateGDIPRectangle(l, t, w, h));
    } else {
      path.reset(CreateRoundRectangle(l, t, w, h, 8));
    }
    TGPPathGradientBrush brush(path.get());
    brush.SetCenterColor(ZuvGDIP::ColorToARGB(c1));
    brush.SetCenterPoint(ZuvGDIP::MakePoint(Integer(c.X), Integer(c.Y)));
    const ARGB surround = RawColor(c2, 255);
    // The call takes the count by reference, hence the variable; one colour serves the entire
    // edge.
    Integer count = 1;
    brush.SetSurroundColors(&surround, count);
    if (shape == wsCircle)
      g->FillEllipse(&brush, ex, ey, 2 * R, 2 * R);
    else
      g->FillPath(&brush, path.get());
  }
  if (a->GetBorderWidth() >= 1 && a->GetBorderColor() != clNone) {
    // GDI+ centres a pen on the outline, so half of the circle's border lies inside the radius.
    // DrawTickMarks and DrawNumbers subtract that half.
    TGPPen pen(ZuvGDIP::ColorToARGB(a->GetBorderColor()), float(a->GetBorderWidth()));
    if (shape == wsCircle)
      g->DrawEllipse(&pen, ex, ey, 2 * R, 2 * R);
    else if (shape == wsRect)
      g->DrawRectangle(&pen, l, t, w - 1, h - 1);
    else
      DrawRoundRect(g, &pen, l, t, w - 1, h - 1, 8);
  }
}

void TZuvWatch::DrawTickMarks(TGPGraphics* g, TCanvas*) {
  const TWatchAppearance* a = FAppearance.get();
  if (!g || a->GetTickMarks() == tmNone) return;
  const TPoint c = GetCenterPoint();
  // The outer end of the marks, at the border's inner edge: radius 85 and border 4 give 85 - 2 =
  // 83. The halving is a whole-number division, so a border of 3 takes off 1.
  const double q = double(Integer(GetRadius()) - a->GetBorderWidth() / 2);
  // Length 0 means automatic, a tenth of q: with q at 83 the mark starts at 74.7, whereas a length
  // of 6 starts it at 77.
  const double r1 = a->GetHourMarkLength() ? q - a->GetHourMarkLength() : q * 0.9;
  // Angles start at three o'clock and run clockwise, because y grows downwards: 0 is three o'clock
  // and 90 is six. DrawNeedles counts from twelve instead.
  auto P = [&](double rho, double deg, float dx = 0, float dy = 0) {
    return ZuvGDIP::MakePoint(float(c.X + rho * std::cos(Rad(deg))) + dx, float(c.Y + rho * std::sin(Rad(deg))) + dy);
  };
  auto mark = [&](double from, double deg, TColor colour, Byte width, float dx = 0, float dy = 0) {
    TGPGraphicsPath path(Gdiplus::FillModeAlternate);
    path.AddLine(P(from, deg, dx, dy), P(q, deg, dx, dy));
    TGPPen pen(ZuvGDIP::ColorToARGB(colour), float(width));
    g->DrawPath(&pen, &path);
  };
  // The four quarter marks are drawn for every setting except tmNone, which has already returned;
  // the blocks below add the rest.
  for (Integer k = 0; k < 4; ++k) {
    const double deg = 90.0 * k;
    if (a->GetHourMarkStyle() == hmsLine) {
      mark(r1, deg, a->GetHourColor(), a->GetHourMarkWidth());
    } else {
      // Two lines 4 pixels apart, across the mark's direction.
      const bool horizontalMark = k == 0 || k == 2;
      for (float o : {-2.0f, 2.0f})
        mark(r1, deg, a->GetHourColor(), a->GetHourMarkWidth(), horizontalMark ? 0 : o, horizontalMark ? o : 0);
    }
  }
  if (a->GetTickMarks() == tmAll || a->GetTickMarks() == tmHours)
    for (Integer k = 0; k < 12; ++k)
      if (k % 3 != 0) mark(r1, 30.0 * k, a->GetHourColor(), a->GetHourMarkWidth());
  if (a->GetTickMarks() == tmAll) {
    // Automatic minute marks are half as long as hour marks: a twentieth of q, so they start at
    // 78.85 for q 83. Multiples of 5 are skipped, as the hour marks stand there.
    const double r2 = a->GetMinuteMarkLength() ? q - a->GetMinuteMarkLength() : q * 0.95;
    for (Integer k = 0; k < 60; ++k)
      if (k % 5 != 0) mark(r2, 6.0 * k, a->GetMinuteColor(), a->GetMinuteMarkWidth());
  }
}

void TZuvWatch::DrawNumbers(TGPGraphics*, TCanvas* Canvas) {
  if (!Canvas || !FShowNumbers) return;
  const TWatchAppearance* a = FAppearance.get();
  Canvas->GetFont()->Assign(a->GetHourFont());
  Canvas->GetBrush()->SetStyle(bsClear);
  const TPoint c = GetCenterPoint();
  // The same outer end as in DrawTickMarks; change both together, or numbers and marks drift
  // apart.
  const double q = double(Integer(GetRadius()) - a->GetBorderWidth() / 2);
  // The room reserved for the marks: their set length, or the automatic tenth plus 2. With q at 83
  // that is 8 + 2 = 10.
  const Integer L = a->GetHourMarkLength() ? a->GetHourMarkLength() : Nearest(q - q * 0.9) + 2;
  // For q 83 and L 10 this is 83 - 20 - 2 = 61; adding L / 2 below puts the numbers' centres at
  // 66, inside marks that start at 74.7.
  const double rho0 = q - 2 * L - 2;
  for (Integer n = 1; n <= 12; ++n) {
    // With quarter marks alone, 3, 6, 9 and 12 are the numbers shown.
    if (a->GetTickMarks() == tmQuartHours && n % 3 != 0) continue;
    const UnicodeString text = IntToStr(n);
    RECT tr{0, 0, 1000, 500};
    // DT_CALCRECT measures without drawing and shrinks tr to the text.
    DrawTextW(Canvas->GetHandle(), text.c_str(), Integer(text.size()), &tr, DT_CALCRECT | DT_SINGLELINE);
    const Integer tw = tr.right - tr.left, th = tr.bottom - tr.top;
    // The wide 10 and 11 are drawn in a little from the marks: a text height of 13 gives 3 for the
    // 10 and 2 for the 11.
    const Integer k = n == 10 ? Nearest(th * 0.2) : n == 11 ? Nearest(th * 0.15) : 0;
    const double rho = rho0 - k + L / 2;
    const double phi = Rad(30.0 * n);
    // Measured from twelve o'clock, clockwise: n = 3 is 90 degrees, so the number lies rho to the
    // right of the centre. TextOut wants the top-left corner, hence half the text's size is taken
    // off.
    Canvas->TextOut(c.X + Nearest(rho * std::sin(phi)) - tw / 2, c.Y - Nearest(rho * std::cos(phi)) - th / 2, text);
  }
}

void TZuvWatch::DrawContent(TGPGraphics* g, TCanvas* Canvas) {
  // Marks go first, so a number that overlaps one stays readable on top.
  DrawTickMarks(g, Canvas);
  DrawNumbers(g, Canvas);
}

void TZuvWatch::DrawAMPM(TGPGraphics* g, TCanvas* Canvas) {
  if (!Canvas || !FShowAMPM) return;
  const TWatchAppearance* a = FAppearance.get();
  const TRect r = GetAMPMRect();
  // For the fill and the border alike, clNone means not drawn; the canvas gets a clear brush or
  // pen so that the other part can still appear alone.
  if (a->GetAMPMColor() == clNone) {
    Canvas->GetBrush()->SetStyle(bsClear);
  } else {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(a->GetAMPMColor());
  }
  if (a->GetAMPMBorderColor() == clNone) {
    Canvas->GetPen()->SetStyle(psClear);
  } else {
    Canvas->GetPen()->SetStyle(psSolid);
    Canvas->GetPen()->SetColor(a->GetAMPMBorderColor());
  }
  Canvas->GetPen()->SetWidth(1);
  if (a->GetAMPMColor() != clNone || a->GetAMPMBorderColor() != clNone) {
    if (a->GetAMPMFrame() == apRect)
      Canvas->Rectangle(r);
    else
      Canvas->RoundRect(r, 5, 5);
  }
  // Undoes a clear pen and a solid fill, so that later drawing on this canvas does not inherit
  // them.
  Canvas->GetPen()->SetStyle(psSolid);
  Canvas->GetBrush()->SetStyle(bsClear);
  // With no GDI+ surface given, the text routine makes its own on the canvas.
  DrawGDIPText(Canvas, g, taCenter, r, FAM ? L"AM" : L"PM", UnicodeString(), a->GetAMPMFont(), true, true,
               aaAntiAlias);
}

void TZuvWatch::DrawNeedles(TGPGraphics* g, TCanvas*) {
  if (!g) return;
  const TWatchAppearance* a = FAppearance.get();
  Word h, m, s, ms;
  DecodeTime(GetDisplayTime(), h, m, s, ms);
  if (FSettings->GetAuto() && FAM != (h < 12)) {
    // The live clock's box follows the hour, without sliding.
    FInternalSet = true;
    // Must run before the hour is reduced to twelve below: at 13:00 h < 12 is false and the box
    // turns to PM, while the reduced hour 1 would read as AM.
    SetAM(h < 12);
    FInternalSet = false;
  }
  h %= 12;
  const TPoint c = GetCenterPoint();
  const double R = GetRadius();
  // Turns a distance and an angle from twelve o'clock, clockwise, into a point; dx and dy shift it
  // for shadows.
  auto Q = [&](double rho, double deg, float dx = 0, float dy = 0) {
    return ZuvGDIP::MakePoint(float(c.X + rho * std::sin(Rad(deg))) + dx, float(c.Y - rho * std::cos(Rad(deg))) + dy);
  };
  // The hour needle creeps with the minutes: 3:30 gives 90 + 15 = 105 degrees, and the minute
  // needle stands at 180. The minute needle ignores the seconds and so moves in whole steps of 6
  // degrees.
  const double alpha = 30.0 * h + m / 2.0, beta = 6.0 * m, gamma = 6.0 * s;
  auto line = [&](ARGB colour, Byte width, TGPPointF p1, TGPPointF p2) {
    TGPPen pen(colour, float(width));
    g->DrawLine(&pen, p1.X, p1.Y, p2.X, p2.Y);
  };
  if (a->GetPointerStyle() == psPointer) {
    auto needle = [&](double deg, double tip, TColor colour, TColor shadow) {
      auto poly = [&](ARGB argb, float dx, float dy) {
        // A slim kite: a tail 0.1 R behind the centre, two sides 0.05 R out and the tip.
        const TGPPointF pts[4] = {Q(0.1 * R, deg + 180, dx, dy), Q(0.05 * R, deg - 90, dx, dy), Q(tip, deg, dx, dy),
                                  Q(0.05 * R, deg + 90, dx, dy)};
        TGPGraphicsPath path(Gdiplus::FillModeAlternate);
        path.AddPolygon(pts, 4);
        path.CloseFigure();
        TGPSolidBrush brush(argb);
        g->FillPath(&brush, &path);
      };
      // The shadow comes first, so the needle covers it; it is mostly transparent (80 of 255) and
      // lies 1 pixel right and 3 down.
      if (shadow != clNone) poly(RawColor(shadow, 80), 1, 3);
      poly(ZuvGDIP::ColorToARGB(colour), 0, 0);
    };
    // The hour needle is drawn before the longer minute needle, which therefore lies on top where
    // they cross.
    needle(alpha, 0.5 * R, a->GetHourPointer(), a->GetHourPointerShadow());
    needle(beta, 0.7 * R, a->GetMinutePointer(), a->GetMinutePointerShadow());
  } else {
    // The share of the radius by which a needle extends behind the centre; psShortLine starts at
    // the centre itself.
    const double tau = a->GetPointerStyle() == psShortLine ? 0 : 0.1;
    const ARGB hour = ZuvGDIP::ColorToARGB(a->GetHourPointer()), minute = ZuvGDIP::ColorToARGB(a->GetMinutePointer());
    const Byte hw = a->GetHourPointerSize(), mw = a->GetMinutePointerSize();
    // The line shadow ends at 0.46 R, a little short of the needle's 0.5 R. It is drawn before the
    // needle, so it stays underneath.
    if (a->GetHourPointerShadow() != clNone)
      line(RawColor(a->GetHourPointerShadow(), 80), hw, Q(tau * R, alpha + 180, -1, 3), Q(0.46 * R, alpha, -1, 3));
    line(hour, hw, Q(tau * R, alpha + 180), Q(0.5 * R, alpha));
    // The arrow head is two strokes meeting at the tip, from points 10 degrees to either side at
    // 0.4 R.
    if (a->GetPointerStyle() == psLineArrow) {
      line(hour, hw, Q(0.4 * R, alpha + 10), Q(0.5 * R, alpha));
      line(hour, hw, Q(0.5 * R, alpha), Q(0.4 * R, alpha - 10));
    }
    if (a->GetMinutePointerShadow() != clNone)
      line(RawColor(a->GetMinutePointerShadow(), 80), mw, Q(tau * R, beta + 180, 0, 3), Q(0.65 * R, beta, 0, 3));
    line(minute, mw, Q(tau * R, beta + 180), Q(0.7 * R, beta));
    if (a->GetPointerStyle() == psLineArrow) {
      // These points lie farther out than the hour needle's, so 7 degrees give nearly the same
      // half width: 0.6 R * sin 7 is 0.073 R, against 0.4 R * sin 10, which is 0.069 R.
      line(minute, mw, Q(0.6 * R, beta + 7), Q(0.7 * R, beta));
      line(minute, mw, Q(0.7 * R, beta), Q(0.6 * R, beta - 7));
    }
  }
  // The second needle belongs to the live clock; a set time shows none. It is drawn after the
  // other needles and so lies over them.
  if (FSettings->GetAuto() && FSettings->GetSecond())
    line(ZuvGDIP::ColorToARGB(a->GetSecondPointer()), a->GetSecondPointerSize(), Q(0.2 * R, gamma + 180),
         Q(0.9 * R, gamma));
  const float S = float(a->GetCenterPointSize());
  // Size 0 drops the centre point together with both of its borders.
  if (S <= 0) return;
  const float x = float(c.X) - S / 2, y = float(c.Y) - S / 2;
  if (a->GetCenterPointColor() != clNone) {
    TGPSolidBrush brush(ZuvGDIP::ColorToARGB(a->GetCenterPointColor()));
    g->FillEllipse(&brush, x, y, S, S);
  }
  float o = 0;
  if (a->GetCenterPointOuterBorderColor() != clNone) {
    // The outer ring's width, a fifth of the point: size 10 gives 2. It stays 0 without a ring,
    // and the inner border then sits on the point's own edge.
    o = float(Nearest(S * 0.2));
    TGPPen pen(ZuvGDIP::ColorToARGB(a->GetCenterPointOuterBorderColor()), o);
    g->DrawEllipse(&pen, x, y, S, S);
  }
  if (a->GetCenterPointBorderColor() != clNone) {
    TGPPen pen(ZuvGDIP::ColorToARGB(a->GetCenterPointBorderColor()), float(Nearest(S * 0.1)));
    // Drawn on a circle smaller by the ring's width, so it follows the ring's inner side: size 10
    // with ring 2 gives a diameter of 8.
    g->DrawEllipse(&pen, float(c.X) - (S - o) / 2, float(c.Y) - (S - o) / 2, S - o, S - o);
  }
}

// ---- Streaming --------------------------------------------------------------------------------

void TWatchAppearance::DeclareProperties(TPropertyList& P) {
  TPersistent::DeclareProperties(P);
  using A = TWatchAppearance;
  // The fonts and the picture are declared by their getters, without a setter or a default. The
  // other defaults must equal what InitializeDefault sets.
  P.Add(L"AMPMFont", &A::GetAMPMFont);
  P.AddColor(L"AMPMBorderColor", &A::GetAMPMBorderColor, &A::SetAMPMBorderColor).SetDefault(clBlack);
  P.AddColor(L"AMPMColor", &A::GetAMPMColor, &A::SetAMPMColor).SetDefault(clWhite);
  P.Add(L"AMPMFrame", &A::GetAMPMFrame, &A::SetAMPMFrame).SetDefault(apRect);
  P.AddColor(L"BorderColor", &A::GetBorderColor, &A::SetBorderColor).SetDefault(clBlack);
  P.Add(L"BorderWidth", &A::GetBorderWidth, &A::SetBorderWidth).SetDefault(4);
  P.AddColor(L"BackgroundColor", &A::GetBackgroundColor, &A::SetBackgroundColor).SetDefault(clWhite);
  P.AddColor(L"BackgroundColorTo", &A::GetBackgroundColorTo, &A::SetBackgroundColorTo).SetDefault(clNone);
  P.Add(L"BackgroundGradient", &A::GetBackgroundGradient, &A::SetBackgroundGradient).SetDefault(wgVertical);
  P.AddColor(L"CenterPointBorderColor", &A::GetCenterPointBorderColor, &A::SetCenterPointBorderColor)
      .SetDefault(clNone);
  P.AddColor(L"CenterPointOuterBorderColor", &A::GetCenterPointOuterBorderColor,
             &A::SetCenterPointOuterBorderColor)
      .SetDefault(clNone);
  P.AddColor(L"CenterPointColor", &A::GetCenterPointColor, &A::SetCenterPointColor).SetDefault(clBlack);
  P.Add(L"CenterPointSize", &A::GetCenterPointSize, &A::SetCenterPointSize).SetDefault(4);
  P.Add(L"HourFont", &A::GetHourFont);
  P.AddColor(L"HourColor", &A::GetHourColor, &A::SetHourColor).SetDefault(clBlack);
  P.Add(L"HourMarkLength", &A::GetHourMarkLength, &A::SetHourMarkLength).SetDefault(0);
  P.Add(L"HourMarkWidth", &A::GetHourMarkWidth, &A::SetHourMarkWidth).SetDefault(1);
  P.Add(L"HourMarkStyle", &A::GetHourMarkStyle, &A::SetHourMarkStyle).SetDefault(hmsLine);
  P.AddColor(L"HourPointer", &A::GetHourPointer, &A::SetHourPointer).SetDefault(clBlack);
  P.AddColor(L"HourPointerShadow", &A::GetHourPointerShadow, &A::SetHourPointerShadow).SetDefault(clBtnShadow);
  P.Add(L"HourPointerSize", &A::GetHourPointerSize, &A::SetHourPointerSize).SetDefault(4);
  P.AddColor(L"MinuteColor", &A::GetMinuteColor, &A::SetMinuteColor).SetDefault(clGray);
  P.AddColor(L"MinutePointer", &A::GetMinutePointer, &A::SetMinutePointer).SetDefault(clBlack);
  P.AddColor(L"MinutePointerShadow", &A::GetMinutePointerShadow, &A::SetMinutePointerShadow)
      .SetDefault(clBtnShadow);
  P.Add(L"MinutePointerSize", &A::GetMinutePointerSize, &A::SetMinutePointerSize).SetDefault(3);
  P.Add(L"MinuteMarkLength", &A::GetMinuteMarkLength, &A::SetMinuteMarkLength).SetDefault(0);
  P.Add(L"MinuteMarkWidth", &A::GetMinuteMarkWidth, &A::SetMinuteMarkWidth).SetDefault(1);
  P.Add(L"Picture", &A::GetPicture);
  P.Add(L"PointerStyle", &A::GetPointerStyle, &A::SetPointerStyle).SetDefault(psLine);
  P.AddColor(L"SecondPointer", &A::GetSecondPointer, &A::SetSecondPointer).SetDefault(clRed);
  P.Add(L"SecondPointerSize", &A::GetSecondPointerSize, &A::SetSecondPointerSize).SetDefault(1);
  P.Add(L"Shape", &A::GetShape, &A::SetShape).SetDefault(wsCircle);
  P.Add(L"Size", &A::GetSize, &A::SetSize).SetDefault(0);
  P.Add(L"TickMarks", &A::GetTickMarks, &A::SetTickMarks).SetDefault(tmAll);
}

void TWatchSettings::DeclareProperties(TPropertyList& P) {
  TPersistent::DeclareProperties(P);
  // These defaults match the member initialisers of the class: not automatic, no offset, second
  // needle on.
  P.Add(L"Auto", &TWatchSettings::GetAuto, &TWatchSettings::SetAuto).SetDefault(0);
  P.Add(L"TimeOffset", &TWatchSettings::GetTimeOffset, &TWatchSettings::SetTimeOffset).SetDefault(0);
  P.Add(L"Second", &TWatchSettings::GetSecond, &TWatchSettings::SetSecond).SetDefault(1);
}
