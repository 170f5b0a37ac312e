// Run-time binding of the visual-styles library used by the drop-down controls.
// Each function variable is named after the library function and has its
// signature; call it only while DLLLoaded (it reports failure otherwise).
#pragma once

#include <string>
#include <vector>

#include "vcl/WinApi.h"

namespace ATXPVS {
#include "render/UxThemeUnitDecl.inc"
}  // namespace ATXPVS
