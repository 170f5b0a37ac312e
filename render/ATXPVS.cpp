#include "render/ATXPVS.h"

#include "render/UxThemeBinding.h"

namespace ATXPVS {
#include "render/UxThemeUnit.inc"
}  // namespace ATXPVS
