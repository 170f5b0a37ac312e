// The colours of a self-drawn button of an edit control, set by its owner
// (the grid's colour tones). clNone, the default, leaves the system's look.
#pragma once

#include "vcl/Graphics.h"

struct TButtonColors {
  TColor ButtonColor = clNone, ButtonColorHot = clNone, ButtonColorDown = clNone;
  TColor ButtonTextColor = clNone, ButtonTextColorHot = clNone, ButtonTextColorDown = clNone;
  TColor ButtonBorderColor = clNone;
};
