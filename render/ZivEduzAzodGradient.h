// The simple gradient fill that the grid and the drop-down controls share.
#pragma once

#include "vcl/Graphics.h"

namespace ZivEduzAzod {
// Steps bands (0 counts as 1) from FromColor to ToColor, each overlapping the
// next by one pixel; Direction true lays them left to right.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, TRect R, bool Direction);
}  // namespace ZivEduzAzod
