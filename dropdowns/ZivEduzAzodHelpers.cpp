/*
 * Mixes colours, fills button faces, draws captions and bitmaps, and measures or shortens text on
 * a canvas handed in by the caller. The colour functions resolve a colour with ColorToRGB, split
 * it into channels, compute on each and pack the result again. GetTextOfSize relies on
 * GetTextSize, so both measure with the font selected in the canvas at that moment. Nothing is
 * kept between calls, but brush and pen changes stay on the caller's canvas.
 */
#include "dropdowns/ZivEduzAzodHelpers.h"

#include <memory>

#include "render/RazHTMLE.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/ImgList.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace ZivEduzAzod {

namespace {
// TColor keeps red in the lowest byte, then green, then blue; a system colour has to be resolved
// before its channels are read.
Integer RVal(TColor c) { return c & 0xFF; }
Integer GVal(TColor c) { return (c >> 8) & 0xFF; }
Integer BVal(TColor c) { return (c >> 16) & 0xFF; }
TColor Pack(Integer r, Integer g, Integer b) { return RGBToColor(Byte(r), Byte(g), Byte(b)); }
}  // namespace

TColor BlendColor(TColor Col1, TColor Col2, Integer BlendFactor) {
  if (BlendFactor >= 100) return Col1;
  if (BlendFactor <= 0) return Col2;
  const double f = BlendFactor / 100.0;
  const TColor c1 = ColorToRGB(Col1), c2 = ColorToRGB(Col2);
  // With factor 25, channels 200 and 100 mix to 0.25 * 200 + 0.75 * 100 = 125.
  auto mix = [f](Integer a, Integer b) { return Integer(Round(f * a + (1.0 - f) * b)); };
  return Pack(mix(RVal(c1), RVal(c2)), mix(GVal(c1), GVal(c2)), mix(BVal(c1), BVal(c2)));
}

TColor BrightnessColor(TColor Col, Integer BR, Integer BG, Integer BB) {
  const TColor c = ColorToRGB(Col);
  auto scale = [](Integer ch, Integer p) -> Integer {
    if (ch == 0) return p >= 0 ? p : 0;
    // At p = -30 a channel of 200 becomes 140; at p = 50 the cap of 100 percent leaves it at 200.
    return Integer(Round(ch * std::min(p + 100, 100) / 100.0));
  };
  return Pack(scale(RVal(c), BR) & 0xFF, scale(GVal(c), BG) & 0xFF, scale(BVal(c), BB) & 0xFF);
}

void DrawGradientBackGround(TCanvas* Canvas, const TRect& R, TColor Clr, TColor ClrTo, TColor BrClr,
                            Integer BrWidth, TGradientDirection Grad) {
  if (!Canvas) return;
  if (ClrTo != clNone) {
    DrawGradient(Canvas, Clr, ClrTo, 80, R, Grad == gdHorizontal);
  } else if (Clr != clNone) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Clr);
    Canvas->FillRect(R);
  }
  if (BrClr != clNone && BrWidth > 0) {
    // The clear brush keeps Rectangle from painting over the fill just made.
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->GetPen()->SetWidth(BrWidth);
    Canvas->GetPen()->SetColor(BrClr);
    Canvas->Rectangle(R);
  }
}

void DrawButtonContent(TCanvas* Canvas, const TRect& R, const UnicodeString& Caption,
                       TCustomImageList* Images, Integer ImageIndex) {
  if (!Canvas) return;
  TRect text = R;
  bool image = false;
  if (ImageIndex >= 0 && Images) {
    Images->Draw(Canvas, R.Left + 4, R.Top + (R.Height() - Images->GetHeight()) / 2, ImageIndex, true);
    // The image starts 4 pixels in, so one 16 pixels wide ends at 20 and the text starts at 24.
    text.Left = R.Left + Images->GetWidth() + 8;
    image = true;
  }
  if (Caption.empty()) return;
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (image ? DT_LEFT : DT_CENTER);
  RECT r = text;
  DrawTextW(Canvas->GetHandle(), Caption.c_str(), Integer(Caption.size()), &r, flags);
}

void DrawBitmapTransp(TCanvas* Canvas, TBitmap* bmp, TColor bkcolor, const TRect& r) {
  if (!Canvas || !bmp || bmp->GetEmpty()) return;
  auto tmp = std::make_unique<TBitmap>(bmp->GetWidth(), bmp->GetHeight());
  tmp->GetCanvas()->GetBrush()->SetColor(bkcolor);
  const TColor key = bmp->GetCanvas()->GetPixels(0, 0);
  // Source and target have the same size, so nothing is scaled and a small r shows only the
  // top-left part of bmp.
  const TRect part(0, 0, r.Width(), r.Height());
  tmp->GetCanvas()->BrushCopy(part, bmp, part, key);
  Canvas->CopyRect(r, tmp->GetCanvas(), part);
}

TPoint GetTextSize(TCanvas* Canvas, const UnicodeString& Text) {
  if (Text.empty() || !Canvas) return TPoint(0, 0);
  // DT_CALCRECT only resizes the rectangle; as it starts at (0, 0), right and bottom are the
  // extent.
  RECT r{0, 0, 1000, 500};
  DrawTextW(Canvas->GetHandle(), Text.c_str(), Integer(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return TPoint(r.right, r.bottom);
}

UnicodeString GetTextOfSize(TCanvas* Canvas, const UnicodeString& Text, Integer cx, bool AddEllipsis) {
  if (GetTextSize(Canvas, Text).X <= cx) return Text;
  // Measures prefix after prefix, from one character shorter down to the empty one; the dots count
  // towards the width.
  for (size_t n = Text.size(); n-- > 0;) {
    UnicodeString candidate = Text.substr(0, n);
    if (AddEllipsis) candidate += L"...";
    if (GetTextSize(Canvas, candidate).X < cx) return candidate;
  }
  return Text;
}

TPoint DrawHTMLEX(TCanvas* Canvas, const UnicodeString& s, const TRect& R, TCustomImageList* Images,
                  bool RealDraw, HWND WinHandle) {
  if (s.empty() || !Canvas) return TPoint(0, 0);
  UnicodeString anchor, strip, focusAnchor, anchorHint, cid, cv, ct;
  int xs = 0, ys = 0, links = 0, mouseLink = 0;
  TRect hoverRect, controlRect;
  // Only the size outputs are passed on; the link, hover and control results are dropped.
  RazHTMLE::HTMLDrawEx(Canvas, s, R, Images, 0, 0, -1, 0, 1, false, !RealDraw, false, true, true, false, false,
             false, UnicodeString(), 0.0, clBlue, clNone, clNone, clGray, anchor, strip, focusAnchor,
             anchorHint, xs, ys, links, mouseLink, hoverRect, controlRect, cid, cv, ct, nullptr, nullptr,
             WinHandle, bdLeftToRight);
  return TPoint(xs, ys);
}

UnicodeString upstr(const UnicodeString& s, bool docase) { return docase ? s : AnsiUpperCase(s); }

}  // namespace ZivEduzAzod
