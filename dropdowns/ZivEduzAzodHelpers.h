// Colour, gradient, button-face, glyph, text-measuring and item-text helpers
// shared by the drop-down controls, their popup bars and their pickers.
// Stateless; system colours are resolved wherever channels are mixed.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"

class TCustomImageList;

// Which way a two-colour fill runs: gdHorizontal changes the colour from left
// to right, gdVertical from top to bottom.
enum TGradientDirection { gdHorizontal, gdVertical };
VCL_ENUM_INFO(TGradientDirection, L"gdHorizontal", L"gdVertical")

namespace ZivEduzAzod {

// BlendFactor percent of Col1 and the rest of Col2, channel by channel
// (100 or more: Col1 as given, 0 or less: Col2 as given).
TColor BlendColor(TColor Col1, TColor Col2, Integer BlendFactor);
// Each channel scaled by min(p + 100, 100) percent (a negative p darkens, a
// positive one keeps it); a zero channel becomes max(p, 0).
TColor BrightnessColor(TColor Col, Integer BR, Integer BG, Integer BB);
// A gradient (or, with ClrTo clNone, a plain fill) over R in 80 bands, then a
// frame of BrWidth pixels in BrClr unless BrClr is clNone.
void DrawGradientBackGround(TCanvas* Canvas, const TRect& R, TColor Clr, TColor ClrTo, TColor BrClr,
                            Integer BrWidth, TGradientDirection Grad);
// An image at the left (vertically centred) and the caption: centred without
// an image, left-aligned 8 pixels after it otherwise; cut with an ellipsis.
void DrawButtonContent(TCanvas* Canvas, const TRect& R, const UnicodeString& Caption,
                       TCustomImageList* Images, Integer ImageIndex);
// bmp copied to r with its top-left pixel's colour painted in bkcolor.
void DrawBitmapTransp(TCanvas* Canvas, TBitmap* bmp, TColor bkcolor, const TRect& r);
// Single-line extent of Text in the canvas's font; (0, 0) for an empty text.
TPoint GetTextSize(TCanvas* Canvas, const UnicodeString& Text);
// The longest prefix of Text (followed by "..." with AddEllipsis) narrower
// than cx; Text itself when it fits or when nothing shorter does.
UnicodeString GetTextOfSize(TCanvas* Canvas, const UnicodeString& Text, Integer cx, bool AddEllipsis);
// Draws (RealDraw) or only measures a mini-HTML item text on one line;
// answers the width and height.
TPoint DrawHTMLEX(TCanvas* Canvas, const UnicodeString& s, const TRect& R, TCustomImageList* Images,
                  bool RealDraw, HWND WinHandle);
// s as given when docase (case-sensitive comparisons), else upper-cased.
UnicodeString upstr(const UnicodeString& s, bool docase);

// Points Field at Value and moves Self's free notification along, so Self
// hears when the referenced component goes. False when nothing changed.
template <class T>
bool SetReference(TComponent* Self, T*& Field, T* Value) {
  if (Field == Value) return false;
  if (Field) Field->RemoveFreeNotification(Self);
  Field = Value;
  if (Field) Field->FreeNotification(Self);
  return true;
}

// A canvas on the whole window of a control (its frame included), released
// with the object.
class TWindowCanvas : public TCanvas {
 public:
  explicit TWindowCanvas(HWND Wnd) : FWnd(Wnd), FDC(GetWindowDC(Wnd)) { SetHandle(FDC); }
  ~TWindowCanvas() override {
    SetHandle(nullptr);
    ReleaseDC(FWnd, FDC);
  }

 private:
  HWND FWnd;
  HDC FDC;
};

// The item a selection key leads to among Count items: Delta steps from
// Current, kept inside the list; from no selection, the first item. -1
// without items.
inline Integer SteppedIndex(Integer Current, Integer Count, Integer Delta) {
  if (Count <= 0) return -1;
  if (Current < 0) return 0;
  const Integer v = Current + Delta;
  return v < 0 ? 0 : v >= Count ? Count - 1 : v;
}

// Lets the popup bars' buttons paint a window's graphic children onto a
// device context of their own.
class TWinCtrl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  void PaintCtrls(HDC DC, TControl* First) { PaintControls(DC, First); }
};

}  // namespace ZivEduzAzod
