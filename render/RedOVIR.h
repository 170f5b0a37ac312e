// Run-time binding of the visual-styles library used by the grid, its cell painting, the mini-HTML renderer, the drawing primitives and the edit controls.
// Each function variable is named after the library function and has its
// signature; call it only while DLLLoaded (it reports failure otherwise).
#pragma once

#include <string>
#include <vector>

#include "vcl/WinApi.h"

namespace RedOVIR {
#include "render/UxThemeUnitDecl.inc"
}  // namespace RedOVIR
