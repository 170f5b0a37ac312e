/*
 * Draws selection boxes and small bitmaps straight onto a canvas. A box is built from outside in:
 * inner edge lines and border first, then the corner pixels over them, and last the fill of the
 * area they leave. The bitmap routines compose the picture off screen and copy it over in one
 * step, the resource routine only loading the bitmap before handing it on.
 */
#include "render/ZezOdorSelection.h"

#include <memory>

#include "render/ZezOdorDraw.h"

namespace ZezOdor {

void DrawSelectionGradient(TCanvas* Canvas, TColor color1, TColor color2, TColor mircolor1,
                           TColor mircolor2, TColor linecolortop, TColor linecolorbottom,
                           TColor bordercolor, TColor edgecolor, TColor bkgcolor, const TRect& r,
                           TGradientPart part) {
  if (!Canvas) return;
  TRect rc = r;
  // The last column and the last row of r stay unpainted. With r (0, 0, 20, 22), R is 19 and B is
  // 20, so the right border lies at x 18 and the bottom border at y 20.
  rc.Bottom -= 2;
  rc.Right -= 1;
  const int L = rc.Left, T = rc.Top, R = rc.Right, B = rc.Bottom;
  const int mid = T + (B - T) / 2;
  const bool bothLeft = part == gpFull || part == gpLeft;
  const bool bothRight = part == gpFull || part == gpRight;
  auto line = [&](int x1, int y1, int x2, int y2) {
    Canvas->MoveTo(x1, y1);
    Canvas->LineTo(x2, y2);
  };

  Canvas->GetPen()->SetColor(linecolortop);
  line(L, T + 1, R, T + 1);
  if (bothLeft) line(L + 1, T + 1, L + 1, mid);
  if (bothRight) line(R - 2, T + 1, R - 2, mid);

  Canvas->GetPen()->SetColor(linecolorbottom);
  line(L, B - 1, R, B - 1);
  if (bothLeft) line(L + 1, mid, L + 1, B - 1);
  if (bothRight) line(R - 2, mid, R - 2, B - 1);

  // The border stops two pixels short of a rounded end, while an end that joins a neighbour has no
  // inset.
  int dl = 2, dr = 2;
  if (part == gpLeft || part == gpMiddle) dr = 0;
  if (part == gpRight || part == gpMiddle) dl = 0;

  Canvas->GetPen()->SetColor(bordercolor);
  line(L + dl, T, R - dr, T);
  line(L + dl, B, R - dr, B);
  if (bothRight) line(R - 1, T + 2, R - 1, B - 1);
  if (bothLeft) line(L, T + 2, L, B - 1);

  // Must follow the lines, since these pixels overwrite their ends to round the corners.
  if (bothLeft) {
    for (auto p : {TPoint(L + 1, T), TPoint(L + 1, T + 1), TPoint(L, T + 1), TPoint(L + 1, B),
                   TPoint(L + 1, B - 1), TPoint(L, B - 1)})
      Canvas->SetPixels(p.X, p.Y, edgecolor);
    Canvas->SetPixels(L, T, bkgcolor);
    Canvas->SetPixels(L, B, bkgcolor);
  }
  if (bothRight) {
    for (auto p : {TPoint(R - 2, T), TPoint(R - 2, T + 1), TPoint(R - 1, T + 1), TPoint(R - 2, B),
                   TPoint(R - 2, B - 1), TPoint(R - 1, B - 1)})
      Canvas->SetPixels(p.X, p.Y, edgecolor);
    Canvas->SetPixels(R - 1, T, bkgcolor);
    Canvas->SetPixels(R - 1, B, bkgcolor);
  }

  const TRect inner(L + dl, T + 2, R - dr, B - 1);
  if (color2 == clNone) {
    Canvas->GetBrush()->SetColor(color1);
    Canvas->GetPen()->SetColor(color1);
    Canvas->FillRect(inner);
  } else if (mircolor1 != clNone) {
    // Both gradients share the row h as an exclusive bottom and an inclusive top, so the halves
    // meet without gap or overlap.
    const int h = inner.Top + (inner.Bottom - inner.Top) / 2;
    DrawGradient(Canvas, color1, color2, 16, TRect(inner.Left, inner.Top, inner.Right, h), false);
    DrawGradient(Canvas, mircolor1, mircolor2, 16, TRect(inner.Left, h, inner.Right, inner.Bottom), false);
  } else {
    DrawGradient(Canvas, color1, color2, 16, inner, false);
  }
}

void DrawBitmapTransp(TCanvas* Canvas, TBitmap* bmp, TColor bkcolor, const TRect& r) {
  if (!Canvas || !bmp || bmp->GetEmpty()) return;
  const int w = bmp->GetWidth(), h = bmp->GetHeight();
  auto tmp = std::make_unique<TBitmap>(w, h);
  tmp->GetCanvas()->GetBrush()->SetColor(bkcolor);
  // The key colour is read from the bitmap itself, so its top-left pixel must belong to the
  // background.
  const TColor key = bmp->GetCanvas()->GetPixels(0, 0);
  const TRect all(0, 0, w, h);
  tmp->GetCanvas()->BrushCopy(all, bmp, all, key);
  // The copy is opaque and takes its size from the bitmap; r's right and bottom are not used.
  Canvas->CopyRect(TRect(r.Left, r.Top, r.Left + w, r.Top + h), tmp->GetCanvas(), all);
}

void DrawBitmapResourceTransp(TCanvas* Canvas, TColor bkColor, const TRect& r, const UnicodeString& ResName) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->LoadFromResourceName(GetModuleHandleW(nullptr), ResName);
  DrawBitmapTransp(Canvas, bmp.get(), bkColor, r);
}

}  // namespace ZezOdor
