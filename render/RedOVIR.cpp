#include "render/RedOVIR.h"

#include "render/UxThemeBinding.h"

namespace RedOVIR {
#include "render/UxThemeUnit.inc"
}  // namespace RedOVIR
