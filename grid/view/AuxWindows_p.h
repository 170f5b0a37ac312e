// The blur behind the focus frame, for the auxiliary windows' unit and its
// tests only: it is made for the frame's rounded-rectangle images.
#pragma once

#include "vcl/Graphics.h"

namespace DarEza {

// A Gaussian kernel: weights for the offsets -10 .. 10, of which -Size ..
// Size are used.
struct TKernel {
  Integer Size = 10;
  double Weights[21] = {};
  double Weight(Integer Offset) const { return Weights[Offset + 10]; }
};

// The kernel of radius, cut where the dropped tail weighs less than
// DataGranularity / (2 MaxData); never fewer than 3 taps.
void MakeGaussianKernel(TKernel& K, double radius, double MaxData, double DataGranularity);
// Blurs one row of n 24-bit pixels (the edge pixels repeat), through the
// scratch row P.
void BlurRow(Byte* theRow, Integer n, const TKernel& K, Byte* P);
// Blurs a 24-bit bitmap ("Blur only works for 24-bit bitmaps" for any other).
// Only the outer 21 rows and columns and row and column 15 are computed; the
// inner ones repeat row and column 15, as in the frame's images.
void GBlur(TBitmap* theBitmap, double radius);
Integer TrimInt(Integer Lower, Integer Upper, Integer theInteger);
// The truncated x within Lower .. Upper.
Integer TrimReal(Integer Lower, Integer Upper, double x);

}  // namespace DarEza
