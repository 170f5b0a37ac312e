// Colour helpers of the grid's painting that callers outside the grid use
// too (printing, export, editors): blending the selection colour into a
// cell's own background.
#pragma once

#include "vcl/Graphics.h"

namespace ZevIror {

// Col1 weighted by BlendFactor percent over Col2: 100 or more gives Col1,
// 0 or less Col2 (both unresolved); a clNone side gives the other one.
// Otherwise a plain RGB colour, each channel rounded half to even.
TColor BlendColor(TColor Col1, TColor Col2, Integer BlendFactor);
// BlendColor(Color1, Color2, Factor) with the mixer on, else Color1.
TColor ColorMixer(TColor Color1, TColor Color2, bool UseMixer, Integer Factor);

}  // namespace ZevIror
